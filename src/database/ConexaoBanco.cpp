#include "ConexaoBanco.h"

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace {

// An IPv6 address written bare ("::1", "fe80::1%eth0"). The client reads a
// host up to the first ":", so unbracketed it would take the whole text for
// the path of a local database.
bool EnderecoIpv6(QStringView host)
{
    if (!host.contains(u':'))
        return false;
    const qsizetype escopo = host.indexOf(u'%');
    const QByteArray endereco = (escopo < 0 ? host : host.left(escopo)).toLatin1();
    in6_addr binario{};
    return ::inet_pton(AF_INET6, endereco.constData(), &binario) == 1;
}

// The refusal of a numeric port that no connection can use: the client
// takes the number modulo 65536 and would reach another port ("99999" goes
// to 34463). "" for a usable one and for a service name ("gds_db").
QString ErroDaPorta(QStringView servico)
{
    if (servico.isEmpty()
        || !std::all_of(servico.begin(), servico.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return QString();
    int valor = 0;
    for (const QChar c : servico) {
        valor = valor * 10 + (c.unicode() - u'0');
        if (valor > 65535)
            break;
    }
    if (valor >= 1 && valor <= 65535)
        return QString();
    return QStringLiteral("A porta \"%1\" não é válida: informe um número de 1 a 65535.").arg(servico);
}

}

TConexaoBanco::TConexaoBanco(QObject* parent) : QObject(parent) {}

TConexaoBanco::~TConexaoBanco()
{
    Close();
    for (TConsultaBanco* consulta : m_consultas)
        consulta->m_conexao = nullptr;
}

QString TConexaoBanco::NoDoServidor() const
{
    QString servidor = Server;
    if (!servidor.isEmpty() && !Port.isEmpty() && AcrescentaPorta(servidor, Port))
        servidor += u'/' + Port;
    // No host is this machine, named outright: a bare path would let the
    // client read a drive letter ("C:\Pravix\...") as the name of a host.
    if (servidor.isEmpty() || servidor.startsWith(u'/'))
        servidor.prepend(QStringLiteral("localhost"));
    const QString host = servidor.left(servidor.indexOf(u'/'));
    if (EnderecoIpv6(host))
        servidor = u'[' + host + u']' + servidor.mid(host.size());
    return servidor;
}

QString TConexaoBanco::StringConexao() const
{
    return NoDoServidor() + u':' + Database;
}

void TConexaoBanco::Connect()
{
    if (m_conectada)
        return;
    if (BeforeConnect)
        BeforeConnect(this);
    if (!AutoCommit)
        throw EErroBanco(QStringLiteral("Only auto-commit connections are supported"));
    const QString no = NoDoServidor();
    const qsizetype barra = no.indexOf(u'/');
    const QString erroPorta = ErroDaPorta(barra < 0 ? QStringView() : QStringView(no).mid(barra + 1));
    if (!erroPorta.isEmpty())
        throw EErroBanco(erroPorta);
    m_parametros = {ClientLibrary, Username, Password, no + u':' + Database};
    m_pool = {Pooling, PoolingOptions.MaxPoolSize, PoolingOptions.MinPoolSize, PoolingOptions.Validate};
    m_sessao = ClienteBanco().Conecta(m_parametros, m_pool);
    m_conectada = true;
}

void TConexaoBanco::Close()
{
    if (!m_conectada)
        return;
    Desanexa(false);
    m_conectada = false;
}

void TConexaoBanco::Desanexa(bool perdida)
{
    // Statements first: none may outlive the attachment they were made on.
    for (TConsultaBanco* consulta : m_consultas)
        consulta->LiberaComando();
    if (m_sessao && perdida)
        m_sessao->Descarta();
    m_sessao.reset();
}

ISessaoBanco& TConexaoBanco::Sessao()
{
    if (!m_conectada)
        throw EErroBanco(QStringLiteral("Connection is not active"));
    if (!m_sessao)
        m_sessao = ClienteBanco().Conecta(m_parametros, m_pool);
    return *m_sessao;
}

template <typename Acao>
auto TConexaoBanco::ComFailover(Acao&& acao) -> decltype(acao(std::declval<ISessaoBanco&>()))
{
    try {
        return acao(Sessao());
    } catch (const EErroBanco& e) {
        if (!e.ConexaoPerdida())
            throw;
        Desanexa(true);
        if (!Options.LocalFailover)
            throw;
    }
    // Outside the handler: a failing re-attach raises its own error.
    return acao(Sessao());
}

void TConexaoBanco::Registra(TConsultaBanco* consulta)
{
    if (std::find(m_consultas.begin(), m_consultas.end(), consulta) == m_consultas.end())
        m_consultas.push_back(consulta);
}

void TConexaoBanco::Esquece(TConsultaBanco* consulta)
{
    m_consultas.erase(std::remove(m_consultas.begin(), m_consultas.end(), consulta), m_consultas.end());
}

TConsultaBanco::TConsultaBanco(QObject* parent) : QObject(parent) {}

TConsultaBanco::~TConsultaBanco()
{
    setConnection(nullptr);
}

void TConsultaBanco::setConnection(TConexaoBanco* conexao)
{
    if (conexao == m_conexao)
        return;
    LiberaComando();
    if (m_conexao)
        m_conexao->Esquece(this);
    m_conexao = conexao;
    if (m_conexao)
        m_conexao->Registra(this);
}

void TConsultaBanco::LiberaComando()
{
    m_comando.reset();
    m_sqlPreparado.clear();
}

void TConsultaBanco::Prepare()
{
    if (!m_conexao)
        throw EErroBanco(QStringLiteral("Connection is not defined"));
    if (!AutoCommit)
        throw EErroBanco(QStringLiteral("Only auto-commit queries are supported"));
    if (m_comando && m_sqlPreparado == SQL)
        return;
    LiberaComando();
    const QString sql = SQL;
    const int dialeto = m_conexao->SQLDialect;
    m_comando = m_conexao->ComFailover([&](ISessaoBanco& sessao) { return sessao.Prepara(sql, dialeto); });
    m_sqlPreparado = sql;
}

void TConsultaBanco::Open()
{
    if (m_ativa)
        return;
    Prepare();
    const QString sql = m_sqlPreparado;
    const int dialeto = m_conexao->SQLDialect;
    m_resultado = m_conexao->ComFailover([&](ISessaoBanco& sessao) {
        // Losing the attachment released the statement (Desanexa), so after a
        // failover it is prepared again on the new one.
        if (!m_comando)
            m_comando = sessao.Prepara(sql, dialeto);
        return m_comando->Executa();
    });
    // All rows are read: nothing of the statement is needed any more.
    LiberaComando();
    m_ativa = true;
    m_linha = 0;
}

void TConsultaBanco::Close()
{
    LiberaComando();
    m_resultado = {};
    m_linha = 0;
    m_ativa = false;
}

void TConsultaBanco::First()
{
    m_linha = 0;
}

void TConsultaBanco::Last()
{
    m_linha = std::max<qsizetype>(0, static_cast<qsizetype>(m_resultado.linhas.size()) - 1);
}

bool TConsultaBanco::IsEmpty() const
{
    return m_resultado.linhas.empty();
}

QString TConsultaBanco::CampoTexto(const QString& pNome) const
{
    const qsizetype coluna = [&] {
        for (qsizetype i = 0; i < m_resultado.colunas.size(); ++i)
            if (m_resultado.colunas.at(i).compare(pNome, Qt::CaseInsensitive) == 0)
                return i;
        return qsizetype(-1);
    }();
    if (coluna < 0)
        throw EErroBanco(QStringLiteral("Field '%1' not found").arg(pNome));
    // With no current row (an empty result) every field reads as NULL.
    if (m_linha >= static_cast<qsizetype>(m_resultado.linhas.size()))
        return QString();
    const auto& valor = m_resultado.linhas[static_cast<std::size_t>(m_linha)][static_cast<std::size_t>(coluna)];
    return valor.value_or(QString());
}
