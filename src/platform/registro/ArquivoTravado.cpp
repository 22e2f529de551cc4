#include "ArquivoTravado.h"

#include "Ambiente.h"
#include "SistemaArquivos.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A program that hangs while holding the lock must not hang this one. Set
// and read on the program's one thread, the one that shows the cursor.
int g_esperaMaximaTravaMs = EsperaMaximaTravaRegistroMs;

// The slice of the lock wait between two looks at the lock.
constexpr qint64 FatiaEsperaTravaMs = 5;

// Links followed, at most, to find where the file is (the system's own
// limit on a path).
constexpr int MaximoSaltosDeLink = 40;

[[noreturn]] void FalhaGravacao(const QString& destino, const QString& razao)
{
    throw ERegistryException(
        QStringLiteral("O arquivo de configurações '%1' não pode ser gravado: %2.").arg(destino, razao));
}

[[noreturn]] void FalhaLeitura(const QString& destino, const QString& razao)
{
    throw ErroLeituraArquivo(QStringLiteral("O arquivo de configurações '%1' não pode ser lido: %2; ele não foi "
                                            "alterado.")
                                 .arg(destino, razao));
}

[[noreturn]] void TamanhoExcessivo(const QString& destino, qint64 tamanho)
{
    throw ErroLeituraArquivo(QStringLiteral("O arquivo de configurações '%1' está danificado: tem %2 bytes, mais "
                                            "que os %3 MiB que um arquivo de configurações pode ter; ele não foi "
                                            "alterado.")
                                 .arg(destino)
                                 .arg(tamanho)
                                 .arg(TamanhoMaximoArquivoRegistro / (1024 * 1024)));
}

QByteArray Nativo(const QString& caminho)
{
    return QFile::encodeName(caminho);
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

// Whether the entry `nome` of the folder is what a save that crashed
// before its rename left (see RemoveSobrasDeGravacoes).
bool SobraDeGravacao(int fdPasta, const char* nome, const QByteArray& prefixo, const QByteArray& inicio)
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
    QByteArray lido(inicio.size(), Qt::Uninitialized);
    bool sobra = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        const ssize_t n = ::read(fd, lido.data(), static_cast<size_t>(lido.size()));
        sobra = n >= 0 && inicio.startsWith(QByteArrayView(lido.constData(), n));
    }
    ::close(fd);
    return sobra;
}

// One try at the lock, never blocking: 0 when taken, else the errno
// (EWOULDBLOCK while another program holds it).
int TentaTravar(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

// While a save waits for another program: the hourglass, and a notice that
// says why (at the first showing's save no window is on the screen, and the
// cursor alone would show nothing). The normal cursor again however the
// wait ends: the seam cannot tell which cursor was up before, and no save
// runs under a wait cursor of its caller's.
class AvisoDeEspera {
public:
    AvisoDeEspera()
    {
        Ambiente().DefineCursor(Cursor::Ampulheta);
        Ambiente().MostraAviso(TextoAvisoEsperaTravaRegistro);
    }
    ~AvisoDeEspera()
    {
        Ambiente().MostraAviso(QString());
        Ambiente().DefineCursor(Cursor::Padrao);
    }
    AvisoDeEspera(const AvisoDeEspera&) = delete;
    AvisoDeEspera& operator=(const AvisoDeEspera&) = delete;
};

// The folder of a path: "." when it names none.
QString PastaDoArquivo(const QString& caminho)
{
    const qsizetype barra = caminho.lastIndexOf(u'/');
    if (barra < 0)
        return QStringLiteral(".");
    if (barra == 0)
        return QStringLiteral("/");
    return caminho.left(barra);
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
    const QString mae = PastaDoArquivo(pasta);
    if (mae != pasta) {
        if (const int erro = CriaPastas(mae))
            return erro;
    }
    if (::mkdir(nativo.constData(), 0700) != 0)
        return errno == EEXIST ? 0 : errno;
    ::chmod(nativo.constData(), 0700); // whatever the umask took away
    return 0;
}

} // namespace

QString TextoErroSistema(int erro)
{
    switch (erro) {
    case EACCES:
    case EPERM: return QStringLiteral("permissão negada");
    case ENOSPC: return QStringLiteral("não há espaço livre no disco");
    case EDQUOT: return QStringLiteral("a cota de disco do usuário se esgotou");
    case EROFS: return QStringLiteral("o sistema de arquivos só permite leitura");
    case ENOENT: return QStringLiteral("a pasta não existe");
    case ENOTDIR: return QStringLiteral("parte do caminho não é uma pasta");
    case EISDIR: return QStringLiteral("é uma pasta, não um arquivo");
    case ELOOP: return QStringLiteral("links simbólicos demais no caminho, talvez em ciclo");
    case ENAMETOOLONG: return QStringLiteral("o caminho é longo demais");
    case EIO: return QStringLiteral("erro de entrada e saída no disco");
    default: return QStringLiteral("erro %1 do sistema").arg(erro);
    }
}

QString DestinoDoArquivo(const QString& caminho)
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

int PreparaPastaGravavel(const QString& destino)
{
    const QString pasta = PastaDoArquivo(destino);
    if (const int erro = CriaPastas(pasta))
        return erro;
    if (::access(Nativo(pasta).constData(), W_OK | X_OK) != 0)
        return errno;
    return 0;
}

std::optional<QByteArray> LeArquivoLimitado(const QString& destino)
{
    const int fd = ::open(Nativo(destino).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        FalhaLeitura(destino, TextoErroSistema(errno));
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
        TamanhoExcessivo(destino, info.st_size);
    } else {
        // Never more than just past the limit, whatever the size said.
        conteudo.resize(static_cast<qsizetype>(qMin<qint64>(info.st_size, TamanhoMaximoArquivoRegistro + 1)));
        if (const int erro = LeAteOFim(fd, conteudo))
            razao = TextoErroSistema(erro);
    }
    ::close(fd);
    if (!razao.isEmpty())
        FalhaLeitura(destino, razao);
    if (conteudo.size() > TamanhoMaximoArquivoRegistro)
        TamanhoExcessivo(destino, conteudo.size());
    return conteudo;
}

TravaExclusiva::TravaExclusiva(const QString& destino)
{
    if (const int erro = CriaPastas(PastaDoArquivo(destino)))
        FalhaGravacao(destino, TextoErroSistema(erro));
    const QString caminhoTrava = destino + QStringLiteral(".lock");
    m_fd = ::open(Nativo(caminhoTrava).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        FalhaGravacao(destino, TextoErroSistema(errno));
    int erro = TentaTravar(m_fd);
    if (erro == EWOULDBLOCK) {
        // Another program is saving. The wait is no message loop (nothing
        // the user does runs in the middle of this save), but an end of the
        // run, a signal too, cuts it short: the file is left untouched and
        // the callers unwind silently.
        const int espera = g_esperaMaximaTravaMs;
        const QDeadlineTimer prazo(espera);
        const AvisoDeEspera aviso;
        for (;;) {
            const qint64 resta = prazo.remainingTime(); // -1: no end
            Ambiente().Espera(static_cast<int>(resta < 0 ? FatiaEsperaTravaMs : qMin(resta, FatiaEsperaTravaMs)));
            if (Ambiente().TerminoPedido()) {
                ::close(m_fd);
                throw EAbort();
            }
            erro = TentaTravar(m_fd);
            if (erro != EWOULDBLOCK)
                break;
            if (prazo.hasExpired()) {
                ::close(m_fd);
                FalhaGravacao(destino, QStringLiteral("outro programa ainda mantém o arquivo de trava '%1' após %2 "
                                                      "segundos de espera")
                                           .arg(caminhoTrava, Segundos(espera)));
            }
        }
    }
    if (erro != 0) {
        ::close(m_fd);
        FalhaGravacao(destino, TextoErroSistema(erro));
    }
}

TravaExclusiva::~TravaExclusiva()
{
    ::close(m_fd);
}

int TravaExclusiva::DefineEsperaMaxima(int milissegundos)
{
    return std::exchange(g_esperaMaximaTravaMs, milissegundos);
}

void SubstituiAtomicamente(const QString& destino, const QByteArray& bytes)
{
    ISistemaArquivos& sistema = SistemaArquivos();
    const QString pasta = PastaDoArquivo(destino);
    QByteArray modelo = Nativo(pasta + u'/' + PrefixoTemporario(destino) + QString(SufixoTemporario, u'X'));
    const int fd = sistema.CriaTemporario(modelo.data(), O_CLOEXEC);
    if (fd < 0)
        FalhaGravacao(destino, TextoErroSistema(errno));

    QString razao;
    if (sistema.DefineModo(fd, S_IRUSR | S_IWUSR) != 0)
        razao = TextoErroSistema(errno);
    const char* p = bytes.constData();
    qsizetype falta = bytes.size();
    while (razao.isEmpty() && falta > 0) {
        const ssize_t escritos = sistema.Escreve(fd, p, static_cast<size_t>(falta));
        if (escritos < 0) {
            if (errno != EINTR)
                razao = TextoErroSistema(errno);
            continue;
        }
        if (escritos == 0) {
            // No error and no progress: another round would do the same.
            razao = QStringLiteral("o sistema não gravou nada");
            break;
        }
        p += escritos;
        falta -= escritos;
    }
    if (razao.isEmpty() && sistema.Sincroniza(fd) != 0)
        razao = TextoErroSistema(errno);
    if (sistema.Fecha(fd) != 0 && razao.isEmpty())
        razao = TextoErroSistema(errno);
    if (razao.isEmpty() && sistema.Renomeia(modelo.constData(), Nativo(destino).constData()) != 0)
        razao = TextoErroSistema(errno);
    if (!razao.isEmpty()) {
        sistema.Remove(modelo.constData());
        FalhaGravacao(destino, razao);
    }
    // The rename is done; a folder that cannot be flushed (some file
    // systems refuse) does not undo it.
    const int fdPasta = sistema.AbrePasta(Nativo(pasta).constData());
    if (fdPasta >= 0) {
        sistema.Sincroniza(fdPasta);
        sistema.Fecha(fdPasta);
    }
}

void RemoveSobrasDeGravacoes(const QString& destino, const QByteArray& inicio)
{
    const QByteArray prefixo = Nativo(PrefixoTemporario(destino));
    DIR* pasta = ::opendir(Nativo(PastaDoArquivo(destino)).constData());
    if (!pasta)
        return; // the save itself says what is wrong with the folder
    const int fdPasta = ::dirfd(pasta);
    while (const dirent* entrada = ::readdir(pasta)) {
        if (SobraDeGravacao(fdPasta, entrada->d_name, prefixo, inicio))
            ::unlinkat(fdPasta, entrada->d_name, 0);
    }
    ::closedir(pasta);
}
