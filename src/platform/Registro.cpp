#include "Registro.h"

#include "Excecoes.h"
#include "SistemaArquivos.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString RaizUsuario = QStringLiteral("HKEY_CURRENT_USER");

// A program that hangs while holding the lock must not hang this one.
std::atomic<int> g_esperaMaximaTravaMs{EsperaMaximaTravaRegistroMs};

// Links followed, at most, to find where the file is (the system's own
// limit on a path).
constexpr int MaximoSaltosDeLink = 40;

// Files found invalid in this process, with the error they gave.
QMutex g_mutexQuarentena;
QHash<QString, QString> g_quarentena;

QString ChaveQuarentena(const QString& caminho)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(caminho));
}

void VerificaQuarentena(const QString& caminho)
{
    QMutexLocker trava(&g_mutexQuarentena);
    const auto it = g_quarentena.constFind(ChaveQuarentena(caminho));
    if (it != g_quarentena.cend())
        throw ERegistryException(*it);
}

[[noreturn]] void PoeEmQuarentena(const QString& caminho, const QString& mensagem)
{
    {
        QMutexLocker trava(&g_mutexQuarentena);
        g_quarentena.insert(ChaveQuarentena(caminho), mensagem);
    }
    throw ERegistryException(mensagem);
}

[[noreturn]] void FalhaGravacao(const QString& caminho, const QString& razao)
{
    throw ERegistryException(
        QStringLiteral("O arquivo de configurações '%1' não pode ser gravado: %2.").arg(caminho, razao));
}

[[noreturn]] void FalhaLeituraArquivo(const QString& caminho, const QString& destino, const QString& razao)
{
    PoeEmQuarentena(caminho, QStringLiteral("O arquivo de configurações '%1' não pode ser lido: %2; ele não foi "
                                            "alterado.")
                                 .arg(destino, razao));
}

QByteArray Nativo(const QString& caminho)
{
    return QFile::encodeName(caminho);
}

QString PastaDe(const QString& caminho)
{
    const qsizetype barra = caminho.lastIndexOf(u'/');
    if (barra < 0)
        return QStringLiteral(".");
    if (barra == 0)
        return QStringLiteral("/");
    return caminho.left(barra);
}

// Where the file really is: a store kept behind a symbolic link is read
// and replaced at the link's target, not by a file in place of the link,
// also when the target does not exist yet (it is then created there).
QString Destino(const QString& caminho)
{
    QByteArray atual = Nativo(caminho);
    for (int saltos = 0; saltos <= MaximoSaltosDeLink; ++saltos) {
        char real[PATH_MAX];
        if (::realpath(atual.constData(), real))
            return QFile::decodeName(real);
        char alvo[PATH_MAX];
        const ssize_t tamanho = ::readlink(atual.constData(), alvo, sizeof alvo);
        if (tamanho < 0 || tamanho == static_cast<ssize_t>(sizeof alvo))
            break; // not a link: a file still to be made, or a path that fails later with its reason
        QByteArray proximo(alvo, tamanho);
        if (!proximo.startsWith('/')) {
            const qsizetype barra = atual.lastIndexOf('/');
            if (barra >= 0)
                proximo.prepend(atual.left(barra + 1));
        }
        atual = proximo;
    }
    return QFile::decodeName(atual);
}

// mkdir -p; the folders it creates get 0700 (the file holds passwords).
// Returns 0 or the errno of the failure.
int CriaPastas(const QString& pasta)
{
    const QByteArray nativo = Nativo(pasta);
    struct stat info {};
    if (::stat(nativo.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const QString mae = PastaDe(pasta);
    if (mae != pasta) {
        if (const int erro = CriaPastas(mae))
            return erro;
    }
    if (::mkdir(nativo.constData(), 0700) != 0)
        return errno == EEXIST ? 0 : errno;
    ::chmod(nativo.constData(), 0700); // whatever the umask took away
    return 0;
}

[[noreturn]] void TamanhoExcessivo(const QString& caminho, const QString& destino, qint64 tamanho)
{
    PoeEmQuarentena(caminho, QStringLiteral("O arquivo de configurações '%1' está danificado: tem %2 bytes, mais "
                                            "que os %3 MiB que um arquivo de configurações pode ter; ele não foi "
                                            "alterado.")
                                 .arg(destino)
                                 .arg(tamanho)
                                 .arg(TamanhoMaximoArquivoRegistro / (1024 * 1024)));
}

// Reads the file into `conteudo`, sized beforehand to the file's size; a
// file that grew since then grows it, up to just past the limit. Returns 0
// or the errno.
int LeAteOFim(int fd, QByteArray& conteudo)
{
    qsizetype lidos = 0;
    while (lidos < conteudo.size()) {
        const ssize_t n = ::read(fd, conteudo.data() + lidos, static_cast<size_t>(conteudo.size() - lidos));
        if (n > 0) {
            lidos += n;
        } else if (n == 0) {
            conteudo.truncate(lidos); // it shrank
            return 0;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    char bloco[16384];
    while (conteudo.size() <= TamanhoMaximoArquivoRegistro) {
        const ssize_t n = ::read(fd, bloco, sizeof bloco);
        if (n > 0)
            conteudo.append(bloco, n);
        else if (n == 0)
            return 0;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

// The file's content, read once into one buffer of its size; nullopt when
// there is no file. A file that exists but cannot be read, or that is too
// large, puts the path in quarantine.
std::optional<QByteArray> LeConteudo(const QString& caminho, const QString& destino)
{
    const int fd = ::open(Nativo(destino).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        FalhaLeituraArquivo(caminho, destino, TextoErroSistema(errno));
    }
    QByteArray conteudo;
    QString razao;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        razao = TextoErroSistema(errno);
    } else if (S_ISDIR(info.st_mode)) {
        razao = TextoErroSistema(EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        razao = QStringLiteral("não é um arquivo comum");
    } else if (info.st_size > TamanhoMaximoArquivoRegistro) {
        // Known from its size alone: nothing of it is read or allocated.
        ::close(fd);
        TamanhoExcessivo(caminho, destino, info.st_size);
    } else {
        // Never more than just past the limit, whatever the size said.
        conteudo.resize(static_cast<qsizetype>(qMin<qint64>(info.st_size, TamanhoMaximoArquivoRegistro + 1)));
        if (const int erro = LeAteOFim(fd, conteudo))
            razao = TextoErroSistema(erro);
    }
    ::close(fd);
    if (!razao.isEmpty())
        FalhaLeituraArquivo(caminho, destino, razao);
    if (conteudo.size() > TamanhoMaximoArquivoRegistro)
        TamanhoExcessivo(caminho, destino, conteudo.size());
    return conteudo;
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

QString NomeDoArquivo(const QString& caminho)
{
    return caminho.mid(caminho.lastIndexOf(u'/') + 1);
}

// A save writes the new file beside the store as ".<name>.XXXXXX" (six
// letters or digits chosen by mkostemp) and renames it over the store.
QString PrefixoTemporario(const QString& destino)
{
    return u'.' + NomeDoArquivo(destino) + u'.';
}
constexpr qsizetype SufixoTemporario = 6;

// In the user's own number format: the text is read by the user.
QString Segundos(int milissegundos)
{
    return QLocale().toString(milissegundos / 1000.0);
}

// Exclusive lock on a lock file beside the store. The store itself cannot
// carry the lock: it is replaced by rename, and a program waiting on the
// old file would then lock a file that is no longer the store.
class TravaExclusiva {
public:
    explicit TravaExclusiva(const QString& destino)
    {
        const QString caminhoTrava = destino + QStringLiteral(".lock");
        m_fd = ::open(Nativo(caminhoTrava).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            FalhaGravacao(destino, TextoErroSistema(errno));
        const int espera = g_esperaMaximaTravaMs.load();
        QDeadlineTimer prazo(espera);
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return;
            const int erro = errno;
            if (erro == EINTR)
                continue;
            if (erro != EWOULDBLOCK) {
                ::close(m_fd);
                FalhaGravacao(destino, TextoErroSistema(erro));
            }
            if (prazo.hasExpired()) {
                ::close(m_fd);
                FalhaGravacao(destino, QStringLiteral("outro programa ainda mantém o arquivo de trava '%1' após %2 "
                                                      "segundos de espera")
                                           .arg(caminhoTrava, Segundos(espera)));
            }
            QThread::msleep(5);
        }
    }
    ~TravaExclusiva() { ::close(m_fd); } // closing releases the lock
    TravaExclusiva(const TravaExclusiva&) = delete;
    TravaExclusiva& operator=(const TravaExclusiva&) = delete;

private:
    int m_fd = -1;
};

// Temporary file in the same folder, flushed to disk, renamed over the
// store, folder flushed: a crash leaves the old file or the new one, never
// a torn one. The file holds passwords: whatever mode the store had, or the
// umask allows, the new one is the owner's alone (0600).
void SubstituiAtomicamente(const QString& destino, const QByteArray& bytes)
{
    ISistemaArquivos& sistema = SistemaArquivos();
    const QString pasta = PastaDe(destino);
    QByteArray modelo = Nativo(pasta + u'/' + PrefixoTemporario(destino) + QString(SufixoTemporario, u'X'));
    const int fd = sistema.CriaTemporario(modelo.data(), O_CLOEXEC);
    if (fd < 0)
        FalhaGravacao(destino, TextoErroSistema(errno));

    int erro = 0;
    if (sistema.DefineModo(fd, S_IRUSR | S_IWUSR) != 0)
        erro = errno;
    const char* p = bytes.constData();
    qsizetype falta = bytes.size();
    while (erro == 0 && falta > 0) {
        const ssize_t escritos = sistema.Escreve(fd, p, static_cast<size_t>(falta));
        if (escritos < 0) {
            if (errno != EINTR)
                erro = errno;
            continue;
        }
        p += escritos;
        falta -= escritos;
    }
    if (erro == 0 && sistema.Sincroniza(fd) != 0)
        erro = errno;
    if (sistema.Fecha(fd) != 0 && erro == 0)
        erro = errno;
    if (erro == 0 && sistema.Renomeia(modelo.constData(), Nativo(destino).constData()) != 0)
        erro = errno;
    if (erro != 0) {
        sistema.Remove(modelo.constData());
        FalhaGravacao(destino, TextoErroSistema(erro));
    }
    // The rename is done; a folder that cannot be flushed (some file
    // systems refuse) does not undo it.
    const int fdPasta = sistema.AbrePasta(Nativo(pasta).constData());
    if (fdPasta >= 0) {
        sistema.Sincroniza(fdPasta);
        sistema.Fecha(fdPasta);
    }
}

// What a save that crashed before its rename left beside the store: a
// temporary file named as SubstituiAtomicamente names them, a regular file
// of this user that holds (the start of) the written form, i.e. a full copy
// of the store with its scrambled password. Called under the lock, when no
// save of any program can be in progress; anything else is left alone.
bool SobraDeGravacao(int fdPasta, const char* nome, const QByteArray& prefixo)
{
    const qsizetype tamanho = static_cast<qsizetype>(std::strlen(nome));
    if (tamanho != prefixo.size() + SufixoTemporario || std::strncmp(nome, prefixo.constData(), prefixo.size()) != 0)
        return false;
    for (qsizetype i = prefixo.size(); i < tamanho; ++i) {
        const char c = nome[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    const int fd = ::openat(fdPasta, nome, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    const QByteArray inicio = EscreveDocumentoRegistro(DocumentoRegistro());
    QByteArray lido(inicio.size(), Qt::Uninitialized);
    bool sobra = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        const ssize_t n = ::read(fd, lido.data(), static_cast<size_t>(lido.size()));
        sobra = n >= 0 && inicio.startsWith(QByteArrayView(lido.constData(), n));
    }
    ::close(fd);
    return sobra;
}

void RemoveSobrasDeGravacoes(const QString& destino)
{
    const QByteArray prefixo = Nativo(PrefixoTemporario(destino));
    DIR* pasta = ::opendir(Nativo(PastaDe(destino)).constData());
    if (!pasta)
        return; // the save itself says what is wrong with the folder
    const int fdPasta = ::dirfd(pasta);
    while (const dirent* entrada = ::readdir(pasta)) {
        if (SobraDeGravacao(fdPasta, entrada->d_name, prefixo))
            ::unlinkat(fdPasta, entrada->d_name, 0);
    }
    ::closedir(pasta);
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

QString TextoErroSistema(int erro)
{
    switch (erro) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário se esgotou");
    case EROFS:
        return QStringLiteral("o sistema de arquivos só permite leitura");
    case ENOENT:
        return QStringLiteral("a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("parte do caminho não é uma pasta");
    case EISDIR:
        return QStringLiteral("é uma pasta, não um arquivo");
    case ELOOP:
        return QStringLiteral("links simbólicos demais no caminho, talvez em ciclo");
    case ENAMETOOLONG:
        return QStringLiteral("o caminho é longo demais");
    case EIO:
        return QStringLiteral("erro de entrada e saída no disco");
    default:
        return QStringLiteral("erro %1 do sistema").arg(erro);
    }
}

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
        // Releasing never fails; Liberar is the way to hear about it.
    }
}

void TRegistry::EsquecerArquivosInvalidos()
{
    QMutexLocker trava(&g_mutexQuarentena);
    g_quarentena.clear();
}

int TRegistry::DefineEsperaMaximaTrava(int milissegundos)
{
    return g_esperaMaximaTravaMs.exchange(milissegundos);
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

    const QString destino = Destino(m_caminho);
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
    const QString pasta = PastaDe(destino);
    int erro = CriaPastas(pasta);
    if (erro == 0 && ::access(Nativo(pasta).constData(), W_OK | X_OK) != 0)
        erro = errno;
    if (erro != 0) {
        m_ultimoErro = TextoErroSistema(erro);
        return false;
    }
    m_chave.emplace(nome);
    m_pendentes.append(Escrita{nome, true, {}, 0, {}});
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
    const QString destino = Destino(m_caminho);
    if (const int erro = CriaPastas(PastaDe(destino)))
        FalhaGravacao(destino, TextoErroSistema(erro));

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
    RemoveSobrasDeGravacoes(destino);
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
    return valor ? static_cast<TipoRegistro>(valor->tipo) : TipoRegistro::Nenhum;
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
    if (valor->tipo != TipoDado::Texto && valor->tipo != TipoDado::TextoExpandido)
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
    if (valor.tipo != TipoDado::Dword || valor.dados.size() != 4)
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
    if (valor.tipo != TipoDado::Binario || valor.dados.size() != 8)
        TipoInvalido(nome);
    return std::bit_cast<double>(qFromLittleEndian<quint64>(valor.dados.constData()));
}

qint64 TRegistry::ReadCurrency(const QString& nome)
{
    const ValorRegistro& valor = ValorParaLer(nome, 8);
    if (valor.tipo != TipoDado::Binario || valor.dados.size() != 8)
        TipoInvalido(nome);
    return qFromLittleEndian<qint64>(valor.dados.constData());
}

void TRegistry::Grava(const QString& nome, quint32 tipo, const QByteArray& dados)
{
    if (!m_chave || !NomeGravavel(nome))
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(nome));
    m_chave->Grava(nome, tipo, dados);
    m_pendentes.append(Escrita{m_chaveAberta, false, nome, tipo, dados});
}

void TRegistry::WriteString(const QString& nome, const QString& valor)
{
    Grava(nome, TipoDado::Texto, BytesDeTexto(valor));
}

void TRegistry::WriteInteger(const QString& nome, qint32 valor)
{
    Grava(nome, TipoDado::Dword, BytesLittleEndian<qint32>(valor));
}

void TRegistry::WriteBool(const QString& nome, bool valor)
{
    WriteInteger(nome, valor ? 1 : 0);
}

void TRegistry::WriteFloat(const QString& nome, double valor)
{
    Grava(nome, TipoDado::Binario, BytesDeDouble(valor));
}

void TRegistry::WriteCurrency(const QString& nome, qint64 valorVezes10000)
{
    Grava(nome, TipoDado::Binario, BytesLittleEndian<qint64>(valorVezes10000));
}
