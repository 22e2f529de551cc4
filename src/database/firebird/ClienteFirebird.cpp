#include "ClienteFirebird.h"

#include "BibliotecaFirebird.h"
#include "Conversoes.h"
#include "PaginaCodigoAnsi.h"
#include "SondaRede.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <mutex>
#include <set>

namespace {

using Relogio = std::chrono::steady_clock;

// Only the network providers: a path with no server goes to the local server
// through loopback, where the password is checked.
constexpr char kProvedores[] = "Providers = Remote, Loopback";
constexpr char kConjuntoCaracteres[] = "WIN1252";

class ComandoFirebird;

// One attachment and the statements alive on it.
struct Anexo {
    BibliotecaFirebird* biblioteca = nullptr;
    ParametrosConexao chave;
    isc_db_handle db = 0;
    std::vector<ComandoFirebird*> comandos;
};

class SessaoFirebird;

// Everything the client holds between calls, under one lock: the pool and
// the attachments in use (so that the end of the program can detach them).
struct Estado {
    std::recursive_mutex mutex;
    std::vector<std::unique_ptr<Anexo>> livres;
    std::set<SessaoFirebird*> emUso;
    bool finalizado = false;
    bool saidaRegistrada = false;
};

Estado& Cliente()
{
    static Estado* estado = new Estado; // lives until exit, after the exit hook
    return *estado;
}

bool Falhou(const ISC_STATUS* status)
{
    return status[0] == 1 && status[1] != 0;
}

[[noreturn]] void Lanca(const BibliotecaFirebird& biblioteca, const ISC_STATUS* status)
{
    throw EErroBanco(biblioteca.TextoStatus(status), biblioteca.ConexaoPerdida(status));
}

void AdicionaTexto(QByteArray& dpb, char item, const QByteArray& valor)
{
    if (valor.size() > 255)
        throw EErroBanco(QStringLiteral("Connection parameter too long"));
    dpb.append(item);
    dpb.append(static_cast<char>(valor.size()));
    dpb.append(valor);
}

QByteArray Dpb(const ParametrosConexao& parametros, int segundosDeEspera)
{
    QByteArray dpb;
    dpb.append(static_cast<char>(isc_dpb_version1));
    AdicionaTexto(dpb, isc_dpb_user_name, parametros.usuario.toUtf8());
    AdicionaTexto(dpb, isc_dpb_password, parametros.senha.toUtf8());
    AdicionaTexto(dpb, isc_dpb_lc_ctype, kConjuntoCaracteres);
    AdicionaTexto(dpb, isc_dpb_utf8_filename, {});
    AdicionaTexto(dpb, isc_dpb_config, kProvedores);
    dpb.append(static_cast<char>(isc_dpb_connect_timeout));
    dpb.append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(static_cast<char>((segundosDeEspera >> (8 * i)) & 0xFF));
    return dpb;
}

void Desanexa(Anexo& anexo)
{
    if (!anexo.db)
        return;
    ISC_STATUS_ARRAY status;
    anexo.biblioteca->isc_detach_database(status, &anexo.db);
    // A lost attachment may refuse the detach; its handle is of no use either way.
    anexo.db = 0;
}

bool Responde(Anexo& anexo)
{
    ISC_STATUS_ARRAY status;
    return anexo.biblioteca->fb_ping(status, &anexo.db) == 0 && !Falhou(status);
}

std::unique_ptr<Anexo> AnexaNovo(BibliotecaFirebird& biblioteca, const ParametrosConexao& parametros)
{
    const auto inicio = Relogio::now();
    const DestinoRede destino = DestinoDaStringConexao(parametros.stringConexao);
    if (SondaDestino(destino, inicio + kPrazoSonda) == ResultadoSonda::SemResposta) {
        // Worded as the library words a connection it could not make, so the
        // caller treats it as the network failure it is.
        throw EErroBanco(QStringLiteral("Unable to complete network request to host \"%1\".\r"
                                        "Failed to establish a connection.")
                             .arg(destino.host));
    }
    const auto resta = std::chrono::duration_cast<std::chrono::seconds>(kPrazoTentativa - (Relogio::now() - inicio));
    const int segundos = std::max<int>(1, static_cast<int>(resta.count()));

    const QByteArray dpb = Dpb(parametros, segundos);
    const QByteArray banco = parametros.stringConexao.toUtf8();
    if (banco.size() > SHRT_MAX)
        throw EErroBanco(QStringLiteral("Connection parameter too long"));
    auto anexo = std::make_unique<Anexo>();
    anexo->biblioteca = &biblioteca;
    anexo->chave = parametros;
    ISC_STATUS_ARRAY status;
    {
        SinaisPreservados sinais;
        biblioteca.isc_attach_database(status, static_cast<short>(banco.size()), banco.constData(), &anexo->db,
                                       static_cast<short>(dpb.size()), dpb.constData());
    }
    if (Falhou(status)) {
        anexo->db = 0;
        throw EErroBanco(biblioteca.TextoStatus(status));
    }
    return anexo;
}

// ---------------------------------------------------------------------------
// Statements

struct Descritor {
    explicit Descritor(int colunas)
        : sqlda(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(std::max(colunas, 1)))))
    {
        if (!sqlda)
            throw std::bad_alloc();
        sqlda->version = SQLDA_VERSION1;
        sqlda->sqln = static_cast<ISC_SHORT>(std::max(colunas, 1));
    }
    ~Descritor() { std::free(sqlda); }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    XSQLDA* sqlda;
};

QString Numero(qint64 valor, int escala)
{
    if (escala == 0)
        return QString::number(valor);
    return FloatToStr(static_cast<double>(valor) * std::pow(10.0, escala));
}

QString DataHora(const QDate& data, const QTime& hora)
{
    QString texto = QLocale().toString(data, QLocale::ShortFormat);
    if (hora != QTime(0, 0))
        texto += u' ' + hora.toString(QStringLiteral("HH:mm:ss"));
    return texto;
}

QDate Data(const tm& t)
{
    return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

QTime Hora(const tm& t)
{
    return QTime(t.tm_hour, t.tm_min, t.tm_sec);
}

class ComandoFirebird final : public IComandoBanco {
public:
    ComandoFirebird(Anexo& anexo, const QString& sql, int dialeto);
    ~ComandoFirebird() override { Libera(); }
    ResultadoConsulta Executa() override;

    // Drops the statement and rolls its transaction back, if still there;
    // after this the command is inert.
    void Libera();

private:
    BibliotecaFirebird& Biblioteca() const { return *m_anexo->biblioteca; }
    void Confere(const ISC_STATUS* status) const
    {
        if (Falhou(status))
            Lanca(Biblioteca(), status);
    }
    void PreparaColunas();
    std::optional<QString> Valor(const XSQLVAR& coluna);
    QString TextoDoBlob(ISC_QUAD* id);

    Anexo* m_anexo;
    int m_dialeto;
    isc_tr_handle m_transacao = 0;
    isc_stmt_handle m_comando = 0;
    std::unique_ptr<Descritor> m_saida;
    std::vector<std::vector<char>> m_dados;
    std::vector<ISC_SHORT> m_nulos;
};

ComandoFirebird::ComandoFirebird(Anexo& anexo, const QString& sql, int dialeto) : m_anexo(&anexo), m_dialeto(dialeto)
{
    m_anexo->comandos.push_back(this);
    try {
        ISC_STATUS_ARRAY status;
        static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_wait};
        Biblioteca().isc_start_transaction(status, &m_transacao, 1, &m_anexo->db, static_cast<unsigned short>(sizeof tpb),
                                           tpb);
        Confere(status);
        Biblioteca().isc_dsql_allocate_statement(status, &m_anexo->db, &m_comando);
        Confere(status);
        // The statement in the connection's character set.
        const QByteArray texto = ParaAnsi(sql);
        m_saida = std::make_unique<Descritor>(1);
        Biblioteca().isc_dsql_prepare(status, &m_transacao, &m_comando, 0, texto.constData(),
                                      static_cast<unsigned short>(m_dialeto), m_saida->sqlda);
        Confere(status);
        if (m_saida->sqlda->sqld > m_saida->sqlda->sqln) {
            m_saida = std::make_unique<Descritor>(m_saida->sqlda->sqld);
            Biblioteca().isc_dsql_describe(status, &m_comando, static_cast<unsigned short>(m_dialeto), m_saida->sqlda);
            Confere(status);
        }
        PreparaColunas();
    } catch (...) {
        Libera();
        throw;
    }
}

void ComandoFirebird::PreparaColunas()
{
    XSQLDA& sqlda = *m_saida->sqlda;
    m_dados.assign(static_cast<std::size_t>(sqlda.sqld), {});
    m_nulos.assign(static_cast<std::size_t>(sqlda.sqld), 0);
    for (int i = 0; i < sqlda.sqld; ++i) {
        XSQLVAR& coluna = sqlda.sqlvar[i];
        const int tipo = coluna.sqltype & ~1;
        const std::size_t tamanho = static_cast<std::size_t>(coluna.sqllen) + (tipo == SQL_VARYING ? 2 : 0);
        m_dados[static_cast<std::size_t>(i)].assign(std::max<std::size_t>(tamanho, 1), 0);
        coluna.sqldata = m_dados[static_cast<std::size_t>(i)].data();
        // Ask for the null indicator of every column.
        coluna.sqltype = static_cast<ISC_SHORT>(coluna.sqltype | 1);
        coluna.sqlind = &m_nulos[static_cast<std::size_t>(i)];
    }
}

void ComandoFirebird::Libera()
{
    if (!m_anexo)
        return;
    ISC_STATUS_ARRAY status;
    if (m_comando && m_anexo->db)
        Biblioteca().isc_dsql_free_statement(status, &m_comando, DSQL_drop);
    m_comando = 0;
    if (m_transacao && m_anexo->db)
        Biblioteca().isc_rollback_transaction(status, &m_transacao);
    m_transacao = 0;
    auto& comandos = m_anexo->comandos;
    comandos.erase(std::remove(comandos.begin(), comandos.end(), this), comandos.end());
    m_anexo = nullptr;
}

ResultadoConsulta ComandoFirebird::Executa()
{
    if (!m_anexo || !m_comando)
        throw EErroBanco(QStringLiteral("Statement is not prepared"));
    ISC_STATUS_ARRAY status;
    Biblioteca().isc_dsql_execute(status, &m_transacao, &m_comando, static_cast<unsigned short>(m_dialeto), nullptr);
    Confere(status);

    ResultadoConsulta resultado;
    const XSQLDA& sqlda = *m_saida->sqlda;
    for (int i = 0; i < sqlda.sqld; ++i) {
        const XSQLVAR& coluna = sqlda.sqlvar[i];
        resultado.colunas << QString::fromUtf8(coluna.aliasname, coluna.aliasname_length);
    }
    if (sqlda.sqld > 0) {
        for (;;) {
            const ISC_STATUS fim =
                Biblioteca().isc_dsql_fetch(status, &m_comando, static_cast<unsigned short>(m_dialeto), &sqlda);
            if (fim == 100)
                break;
            Confere(status);
            std::vector<std::optional<QString>> linha;
            linha.reserve(static_cast<std::size_t>(sqlda.sqld));
            for (int i = 0; i < sqlda.sqld; ++i)
                linha.push_back(Valor(sqlda.sqlvar[i]));
            resultado.linhas.push_back(std::move(linha));
        }
    }
    Biblioteca().isc_dsql_free_statement(status, &m_comando, DSQL_drop);
    m_comando = 0;
    Confere(status);
    Biblioteca().isc_commit_transaction(status, &m_transacao);
    Confere(status);
    m_transacao = 0;
    return resultado;
}

std::optional<QString> ComandoFirebird::Valor(const XSQLVAR& coluna)
{
    if (*coluna.sqlind < 0)
        return std::nullopt;
    const char* dados = coluna.sqldata;
    const auto le = [dados](auto valor) {
        std::memcpy(&valor, dados, sizeof valor);
        return valor;
    };
    switch (coluna.sqltype & ~1) {
    case SQL_TEXT: {
        // Fixed-length text comes padded with blanks; they are not the value.
        qsizetype tamanho = coluna.sqllen;
        while (tamanho > 0 && dados[tamanho - 1] == ' ')
            --tamanho;
        return DeAnsi(QByteArray(dados, tamanho));
    }
    case SQL_VARYING: {
        const auto tamanho = le(ISC_USHORT{});
        return DeAnsi(QByteArray(dados + 2, std::min<qsizetype>(tamanho, coluna.sqllen)));
    }
    case SQL_SHORT: return Numero(le(ISC_SHORT{}), coluna.sqlscale);
    case SQL_LONG: return Numero(le(ISC_LONG{}), coluna.sqlscale);
    case SQL_INT64: return Numero(le(ISC_INT64{}), coluna.sqlscale);
    case SQL_FLOAT: return FloatToStr(le(float{}));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FloatToStr(le(double{}));
    case SQL_BOOLEAN: return le(char{}) ? QStringLiteral("True") : QStringLiteral("False");
    case SQL_TIMESTAMP: {
        const auto valor = le(ISC_TIMESTAMP{});
        tm t{};
        Biblioteca().isc_decode_timestamp(&valor, &t);
        return DataHora(Data(t), Hora(t));
    }
    case SQL_TYPE_DATE: {
        const auto valor = le(ISC_DATE{});
        tm t{};
        Biblioteca().isc_decode_sql_date(&valor, &t);
        return QLocale().toString(Data(t), QLocale::ShortFormat);
    }
    case SQL_TYPE_TIME: {
        const auto valor = le(ISC_TIME{});
        tm t{};
        Biblioteca().isc_decode_sql_time(&valor, &t);
        return Hora(t).toString(QStringLiteral("HH:mm:ss"));
    }
    case SQL_BLOB: {
        auto id = le(ISC_QUAD{});
        return TextoDoBlob(&id);
    }
    case SQL_ARRAY: return QStringLiteral("(Array)");
    default: return QString();
    }
}

QString ComandoFirebird::TextoDoBlob(ISC_QUAD* id)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    Biblioteca().isc_open_blob2(status, &m_anexo->db, &m_transacao, &blob, id, 0, nullptr);
    Confere(status);
    QByteArray bytes;
    char trecho[32768];
    for (;;) {
        unsigned short lidos = 0;
        const ISC_STATUS resultado = Biblioteca().isc_get_segment(status, &blob, &lidos, sizeof trecho, trecho);
        if (resultado != 0 && resultado != isc_segment)
            break;
        bytes.append(trecho, lidos);
    }
    const bool terminou = status[1] == isc_segstr_eof;
    ISC_STATUS_ARRAY fechamento;
    if (!terminou) {
        const QString erro = Biblioteca().TextoStatus(status);
        const bool perdida = Biblioteca().ConexaoPerdida(status);
        Biblioteca().isc_close_blob(fechamento, &blob);
        throw EErroBanco(erro, perdida);
    }
    Biblioteca().isc_close_blob(fechamento, &blob);
    return DeAnsi(bytes);
}

// ---------------------------------------------------------------------------
// Attachments in use and the pool

void Libera(Anexo& anexo)
{
    // A copy: each command takes itself off the list.
    const auto comandos = anexo.comandos;
    for (ComandoFirebird* comando : comandos)
        comando->Libera();
}

class SessaoFirebird final : public ISessaoBanco {
public:
    SessaoFirebird(std::unique_ptr<Anexo> anexo, const OpcoesPool& pool) : m_anexo(std::move(anexo)), m_pool(pool)
    {
        Cliente().emUso.insert(this);
    }

    ~SessaoFirebird() override
    {
        Estado& cliente = Cliente();
        std::lock_guard trava(cliente.mutex);
        cliente.emUso.erase(this);
        if (!m_anexo->db)
            return;
        Libera(*m_anexo);
        if (!m_descartada && m_pool.ativo && !cliente.finalizado) {
            const auto mesmas = std::count_if(cliente.livres.begin(), cliente.livres.end(),
                                              [&](const auto& livre) { return livre->chave == m_anexo->chave; });
            if (mesmas < m_pool.maximo) {
                cliente.livres.push_back(std::move(m_anexo));
                return;
            }
        }
        Desanexa(*m_anexo);
    }

    std::unique_ptr<IComandoBanco> Prepara(const QString& sql, int dialeto) override
    {
        if (!m_anexo->db)
            throw EErroBanco(QStringLiteral("The database client was shut down"));
        return std::make_unique<ComandoFirebird>(*m_anexo, sql, dialeto);
    }

    void Descarta() override
    {
        m_descartada = true;
        Encerra();
    }

    // At the end of the program: nothing of it may be used again.
    void Encerra()
    {
        Libera(*m_anexo);
        Desanexa(*m_anexo);
    }

private:
    std::unique_ptr<Anexo> m_anexo;
    OpcoesPool m_pool;
    bool m_descartada = false;
};

// A kept attachment for these settings that still answers, if any.
std::unique_ptr<Anexo> TiraDoPool(Estado& cliente, const ParametrosConexao& parametros, const OpcoesPool& pool)
{
    auto& livres = cliente.livres;
    // The most recently returned first: the likeliest to be alive.
    for (auto it = livres.rbegin(); it != livres.rend();) {
        if ((*it)->chave != parametros) {
            ++it;
            continue;
        }
        std::unique_ptr<Anexo> anexo = std::move(*it);
        it = decltype(it)(livres.erase(std::next(it).base()));
        if (!pool.validar || Responde(*anexo))
            return anexo;
        Desanexa(*anexo);
    }
    return nullptr;
}

void RegistraSaida(Estado& cliente)
{
    if (cliente.saidaRegistrada)
        return;
    cliente.saidaRegistrada = true;
    std::atexit(FinalizaClienteBanco);
}

}

std::unique_ptr<ISessaoBanco> ClienteFirebird::Conecta(const ParametrosConexao& parametros, const OpcoesPool& pool)
{
    Estado& cliente = Cliente();
    std::lock_guard trava(cliente.mutex);
    if (cliente.finalizado)
        throw EErroBanco(QStringLiteral("The database client was shut down"));
    BibliotecaFirebird& biblioteca = CarregaBibliotecaFirebird(parametros.bibliotecaCliente);
    // Registered after the library was loaded, so that it runs before the
    // library's own clean-up at exit.
    RegistraSaida(cliente);
    std::unique_ptr<Anexo> anexo;
    if (pool.ativo)
        anexo = TiraDoPool(cliente, parametros, pool);
    if (!anexo)
        anexo = AnexaNovo(biblioteca, parametros);
    return std::make_unique<SessaoFirebird>(std::move(anexo), pool);
}

int AnexosNoPool()
{
    Estado& cliente = Cliente();
    std::lock_guard trava(cliente.mutex);
    return static_cast<int>(cliente.livres.size());
}

void EsvaziaPool()
{
    Estado& cliente = Cliente();
    std::lock_guard trava(cliente.mutex);
    for (auto& anexo : cliente.livres)
        Desanexa(*anexo);
    cliente.livres.clear();
}

void FinalizaClienteBanco()
{
    Estado& cliente = Cliente();
    std::lock_guard trava(cliente.mutex);
    if (cliente.finalizado)
        return;
    cliente.finalizado = true;
    for (SessaoFirebird* sessao : cliente.emUso)
        sessao->Encerra();
    EsvaziaPool(); // the mutex is recursive
    for (BibliotecaFirebird* biblioteca : BibliotecasFirebirdCarregadas()) {
        SinaisPreservados sinais;
        biblioteca->fb_shutdown(0, fb_shutrsn_app_stopped);
    }
}
