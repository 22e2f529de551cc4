#include "Registro.h"

#include "ArquivoTravado.h"
#include "Excecoes.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QtEndian>

#include <bit>
#include <optional>

namespace {

const QString RaizUsuario = QStringLiteral("HKEY_CURRENT_USER");

// Files found invalid in this process, with the error they gave. The
// program's one thread keeps it (a save shows the cursor: it runs on that
// thread), so no lock.
QHash<QString, QString> g_quarentena;

QString ChaveQuarentena(const QString& caminho)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(caminho));
}

void VerificaQuarentena(const QString& caminho)
{
    const auto it = g_quarentena.constFind(ChaveQuarentena(caminho));
    if (it != g_quarentena.cend())
        throw ERegistryException(*it);
}

[[noreturn]] void PoeEmQuarentena(const QString& caminho, const QString& mensagem)
{
    g_quarentena.insert(ChaveQuarentena(caminho), mensagem);
    throw ERegistryException(mensagem);
}

// The file's content; nullopt when there is no file. A file that exists
// but cannot be read, or that is too large, puts the path in quarantine.
std::optional<QByteArray> LeConteudo(const QString& caminho, const QString& destino)
{
    try {
        return LeArquivoLimitado(destino);
    } catch (const ErroLeituraArquivo& erro) {
        PoeEmQuarentena(caminho, erro.Message());
    }
}

[[noreturn]] void Danificado(const QString& caminho, const QString& destino, const ErroSintaxeRegistro& erro)
{
    PoeEmQuarentena(caminho, QStringLiteral("O arquivo de configurações '%1' está danificado na linha %2: %3; ele "
                                            "não foi alterado.")
                                 .arg(destino)
                                 .arg(erro.Linha())
                                 .arg(erro.Motivo()));
}

// The whole file; an empty document when there is none.
DocumentoRegistro LeDocumento(const QString& caminho, const QString& destino)
{
    std::optional<QByteArray> conteudo = LeConteudo(caminho, destino);
    if (!conteudo)
        return {};
    try {
        return LeDocumentoRegistro(std::move(*conteudo));
    } catch (const ErroSintaxeRegistro& erro) {
        Danificado(caminho, destino, erro);
    }
}

// One key of the file (the whole file checked); nullopt when there is no
// file or no such key.
std::optional<ChaveRegistro> LeChave(const QString& caminho, const QString& destino, const QString& nomeChave)
{
    std::optional<QByteArray> conteudo = LeConteudo(caminho, destino);
    if (!conteudo)
        return std::nullopt;
    try {
        return LeChaveRegistro(std::move(*conteudo), nomeChave);
    } catch (const ErroSintaxeRegistro& erro) {
        Danificado(caminho, destino, erro);
    }
}

// The file's own key name for a path under HKEY_CURRENT_USER; empty when
// the path is not a key name.
QString NomeCompletoChave(const QString& chave)
{
    QStringView relativo(chave);
    while (relativo.startsWith(u'\\'))
        relativo = relativo.sliced(1);
    while (relativo.endsWith(u'\\'))
        relativo.chop(1);
    if (relativo.isEmpty() || relativo.contains(QStringLiteral("\\\\")))
        return {};
    for (const QChar c : relativo) {
        if (c.unicode() < 0x20 || c.isSurrogate())
            return {};
    }
    return RaizUsuario + u'\\' + relativo.toString();
}

// A name the file can carry: no control character but tab, no unpaired
// surrogate.
bool NomeGravavel(const QString& nome)
{
    const qsizetype n = nome.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = nome[i];
        if (c.unicode() < 0x20 && c != u'\t')
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= n || !nome[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void FalhaLeitura(const QString& nome)
{
    throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(nome));
}

[[noreturn]] void TipoInvalido(const QString& nome)
{
    throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(nome));
}

template <typename T>
QByteArray BytesLittleEndian(T valor)
{
    QByteArray dados(sizeof(T), Qt::Uninitialized);
    qToLittleEndian(valor, dados.data());
    return dados;
}

QByteArray BytesDeDouble(double valor)
{
    return BytesLittleEndian<quint64>(std::bit_cast<quint64>(valor));
}

} // namespace

QString CaminhoArquivoRegistro()
{
    QString base = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (base.isEmpty()) {
        QString casa = QFile::decodeName(qgetenv("HOME"));
        if (casa.isEmpty())
            casa = QDir::homePath();
        base = casa + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/Kestramor/Pravix.reg");
}

TRegistry::TRegistry(QString caminhoArquivo) : m_caminho(std::move(caminhoArquivo)) {}

TRegistry::~TRegistry()
{
    if (m_liberado)
        return;
    try {
        CloseKey();
    } catch (...) {
        // Releasing never fails, not even on an end of the run (EAbort)
        // while it waits for the lock; Liberar is the way to hear about it.
    }
}

void TRegistry::EsquecerArquivosInvalidos()
{
    g_quarentena.clear();
}

int TRegistry::DefineEsperaMaximaTrava(int milissegundos)
{
    return TravaExclusiva::DefineEsperaMaxima(milissegundos);
}

bool TRegistry::OpenKey(const QString& chave, bool criar)
{
    m_ultimoErro.clear();
    CloseKey();
    m_liberado = false; // in use again: the destructor must not drop its writes
    VerificaQuarentena(m_caminho);
    const QString nome = NomeCompletoChave(chave);
    if (nome.isEmpty()) {
        m_ultimoErro = QStringLiteral("nome de chave inválido '%1'").arg(chave);
        return false;
    }

    const QString destino = DestinoDoArquivo(m_caminho);
    m_chave = LeChave(m_caminho, destino, nome);
    if (m_chave) {
        m_chaveAberta = nome;
        return true;
    }
    if (!criar) {
        m_ultimoErro = QStringLiteral("a chave não existe");
        return false;
    }

    // The key is created with the first flush; whether that can happen is
    // known now, as the registry tells it at the creation.
    if (const int erro = PreparaPastaGravavel(destino)) {
        m_ultimoErro = TextoErroSistema(erro);
        return false;
    }
    m_chave.emplace(nome);
    m_pendentes.append(Escrita{nome, true, {}, TipoRegistro::Nenhum, {}});
    m_chaveAberta = nome;
    return true;
}

void TRegistry::CloseKey()
{
    m_chaveAberta.clear();
    m_chave.reset();
    Descarrega();
}

void TRegistry::Liberar()
{
    if (m_liberado)
        return;
    m_liberado = true;
    CloseKey();
}

void TRegistry::Descarrega()
{
    if (m_pendentes.isEmpty())
        return;
    const QList<Escrita> pendentes = std::move(m_pendentes);
    m_pendentes.clear();

    VerificaQuarentena(m_caminho);
    const QString destino = DestinoDoArquivo(m_caminho);
    TravaExclusiva trava(destino);
    // Under the lock, what is in the file now is what the others saved:
    // this accessor's writes go on top of it, nothing else is touched.
    QByteArray novo;
    {
        DocumentoRegistro atual = LeDocumento(m_caminho, destino);
        for (const Escrita& escrita : pendentes) {
            ChaveRegistro& chave = atual.Obtem(escrita.chave);
            if (!escrita.soCriaChave)
                chave.Grava(escrita.nome, escrita.tipo, escrita.dados);
        }
        novo = EscreveDocumentoRegistro(atual);
    }
    SubstituiAtomicamente(destino, novo);
    // Only once this save is in place: until then a stale copy may be the
    // last good one of a file found damaged.
    RemoveSobrasDeGravacoes(destino, EscreveDocumentoRegistro(DocumentoRegistro()));
}

const ValorRegistro* TRegistry::Localiza(const QString& nome) const
{
    return m_chave ? m_chave->Localiza(nome) : nullptr;
}

bool TRegistry::ValueExists(const QString& nome) const
{
    return Localiza(nome) != nullptr;
}

TipoRegistro TRegistry::TipoDoValor(const QString& nome) const
{
    const ValorRegistro* valor = Localiza(nome);
    return valor ? valor->tipo : TipoRegistro::Nenhum;
}

// The class library reads into a buffer of the type's size: more data than
// that fails the read itself, before the type is looked at.
const ValorRegistro& TRegistry::ValorParaLer(const QString& nome, qsizetype tamanhoBuffer) const
{
    const ValorRegistro* valor = Localiza(nome);
    if (!valor || valor->dados.size() > tamanhoBuffer)
        FalhaLeitura(nome);
    return *valor;
}

// The code units of a text value, every NUL kept; empty for an absent
// value or one without data, as the class library reads them.
QString TRegistry::TextoParaLer(const QString& nome) const
{
    const ValorRegistro* valor = Localiza(nome);
    if (!valor || valor->dados.isEmpty())
        return {};
    if (valor->tipo != TipoRegistro::Texto && valor->tipo != TipoRegistro::TextoExpandido)
        TipoInvalido(nome);
    return TextoDeBytes(valor->dados);
}

QString TRegistry::ReadString(const QString& nome)
{
    QString texto = TextoParaLer(nome);
    const qsizetype nul = texto.indexOf(QChar(u'\0'));
    if (nul >= 0)
        texto.truncate(nul);
    return texto;
}

QString TRegistry::ReadStringInteiro(const QString& nome)
{
    QString texto = TextoParaLer(nome);
    if (texto.endsWith(QChar(u'\0')))
        texto.chop(1);
    return texto;
}

qint32 TRegistry::ReadInteger(const QString& nome)
{
    const ValorRegistro& valor = ValorParaLer(nome, 4);
    // A DWORD shorter than 4 bytes would leave part of the number undefined.
    if (valor.tipo != TipoRegistro::Dword || valor.dados.size() != 4)
        TipoInvalido(nome);
    return qFromLittleEndian<qint32>(valor.dados.constData());
}

bool TRegistry::ReadBool(const QString& nome)
{
    return ReadInteger(nome) != 0;
}

double TRegistry::ReadFloat(const QString& nome)
{
    const ValorRegistro& valor = ValorParaLer(nome, 8);
    if (valor.tipo != TipoRegistro::Binario || valor.dados.size() != 8)
        TipoInvalido(nome);
    return std::bit_cast<double>(qFromLittleEndian<quint64>(valor.dados.constData()));
}

qint64 TRegistry::ReadCurrency(const QString& nome)
{
    const ValorRegistro& valor = ValorParaLer(nome, 8);
    if (valor.tipo != TipoRegistro::Binario || valor.dados.size() != 8)
        TipoInvalido(nome);
    return qFromLittleEndian<qint64>(valor.dados.constData());
}

void TRegistry::Grava(const QString& nome, TipoRegistro tipo, const QByteArray& dados)
{
    if (!m_chave || !NomeGravavel(nome))
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(nome));
    m_chave->Grava(nome, tipo, dados);
    m_pendentes.append(Escrita{m_chaveAberta, false, nome, tipo, dados});
}

void TRegistry::WriteString(const QString& nome, const QString& valor)
{
    Grava(nome, TipoRegistro::Texto, BytesDeTexto(valor));
}

void TRegistry::WriteInteger(const QString& nome, qint32 valor)
{
    Grava(nome, TipoRegistro::Dword, BytesLittleEndian<qint32>(valor));
}

void TRegistry::WriteBool(const QString& nome, bool valor)
{
    WriteInteger(nome, valor ? 1 : 0);
}

void TRegistry::WriteFloat(const QString& nome, double valor)
{
    Grava(nome, TipoRegistro::Binario, BytesDeDouble(valor));
}

void TRegistry::WriteCurrency(const QString& nome, qint64 valorVezes10000)
{
    Grava(nome, TipoRegistro::Binario, BytesLittleEndian<qint64>(valorVezes10000));
}
