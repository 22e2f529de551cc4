/*
 * Checks, within a deadline, whether the server a connect string names can be reached before the
 * client library attaches to it. DestinoDaStringConexao reads the string into a host and a
 * service, and fills in localhost and the default port when they are missing. SondaDestino then
 * calls Resolve, which answers a numeric address at once and otherwise runs getaddrinfo on a
 * detached thread. That thread shares a reference-counted Resolucao with the caller. The probe
 * then makes a non-blocking connect to each address in turn until one connects, one runs out the
 * deadline, or all fail.
 */
#include "SondaRede.h"

#include "PortaFirebird.h"

#include <cerrno>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kLocal = QStringLiteral("localhost");

QString SemColchetes(const QString& host)
{
    // A bracketed IPv6 host such as "[::1]" becomes "::1", the form getaddrinfo takes.
    if (host.startsWith(u'[') && host.endsWith(u']'))
        return host.mid(1, host.size() - 2);
    return host;
}

DestinoRede Destino(const QString& host, const QString& servico)
{
    // An empty host becomes localhost and an empty service becomes the default Firebird port, so a
    // path alone probes the local machine.
    return {host.isEmpty() ? kLocal : SemColchetes(host),
            servico.isEmpty() ? kPortaFirebirdPadrao.toUtf8() : servico.toUtf8()};
}

// A node "host" or "host<separador>port"; a separator inside the brackets of
// an IPv6 address is part of the host.
DestinoRede DestinoDoNo(const QString& no, QChar separador)
{
    const qsizetype fimColchete = no.startsWith(u'[') ? no.indexOf(u']') : -1;
    // For "[fe80::1]:3051" the closing bracket is at 8, so the search starts there and finds ':'
    // at 9, giving host "[fe80::1]" and service "3051". With no bracket, or one that is never
    // closed, the search starts at 0.
    const qsizetype posicao = no.indexOf(separador, fimColchete < 0 ? 0 : fimColchete);
    return posicao < 0 ? Destino(no, {}) : Destino(no.left(posicao), no.mid(posicao + 1));
}

// "inet://host[:port]/path", also inet4:// and inet6://.
bool DestinoUrl(const QString& texto, DestinoRede& destino)
{
    for (const QStringView prefixo : {u"inet://", u"inet4://", u"inet6://"}) {
        if (!texto.startsWith(prefixo, Qt::CaseInsensitive))
            continue;
        const QString resto = texto.mid(prefixo.size());
        const qsizetype barra = resto.indexOf(u'/');
        destino = DestinoDoNo(barra < 0 ? resto : resto.left(barra), u':');
        return true;
    }
    return false;
}

// Name resolution in a thread of its own, so that a resolver that does not
// answer costs the deadline and no more. The state outlives an abandoned wait.
struct Resolucao {
    // The resolver thread fills the fields below while the caller waits on them.
    std::mutex mutex;
    std::condition_variable pronta;
    bool terminou = false;
    int erro = 0;
    addrinfo* enderecos = nullptr;
    // Runs on whichever side drops the last reference, so the list is freed even when the caller
    // gave up before the thread finished.
    ~Resolucao()
    {
        if (enderecos)
            freeaddrinfo(enderecos);
    }
};

std::shared_ptr<Resolucao> Resolve(const DestinoRede& destino, std::chrono::steady_clock::time_point prazo)
{
    auto resolucao = std::make_shared<Resolucao>();
    const std::string host = destino.host.toStdString();
    const std::string servico = destino.servico.toStdString();

    addrinfo dicas{};
    dicas.ai_socktype = SOCK_STREAM;
    dicas.ai_family = AF_UNSPEC;
    // An address needs no resolver.
    dicas.ai_flags = AI_NUMERICHOST;
    if (getaddrinfo(host.c_str(), servico.c_str(), &dicas, &resolucao->enderecos) == 0) {
        resolucao->terminou = true;
        return resolucao;
    }
    // Cleared so that the destructor frees only a list that the resolver thread stores.
    resolucao->enderecos = nullptr;

    // The thread holds its own reference and copies of the strings, so it can outlive this call.
    // AI_ADDRCONFIG keeps only the address families the machine has configured.
    std::thread([resolucao, host, servico] {
        addrinfo dicas{};
        dicas.ai_socktype = SOCK_STREAM;
        dicas.ai_family = AF_UNSPEC;
        dicas.ai_flags = AI_ADDRCONFIG;
        addrinfo* enderecos = nullptr;
        const int erro = getaddrinfo(host.c_str(), servico.c_str(), &dicas, &enderecos);
        // The lock is taken only after the lookup returns, so a waiting caller is never blocked by
        // the lookup itself.
        std::lock_guard trava(resolucao->mutex);
        resolucao->erro = erro;
        resolucao->enderecos = erro == 0 ? enderecos : nullptr;
        resolucao->terminou = true;
        resolucao->pronta.notify_all();
    }).detach();

    std::unique_lock trava(resolucao->mutex);
    // Returns when the thread reports or at the deadline, whichever comes first. The caller tells
    // the two apart by terminou.
    resolucao->pronta.wait_until(trava, prazo, [&] { return resolucao->terminou; });
    return resolucao;
}

int MilissegundosAte(std::chrono::steady_clock::time_point prazo)
{
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - std::chrono::steady_clock::now());
    // A deadline already past gives 0, so poll returns at once instead of getting a negative
    // timeout, which would wait without end.
    return resta.count() > 0 ? static_cast<int>(resta.count()) : 0;
}

// Closes the descriptor on every return path of ConectaAntesDe. Copying is deleted so that it is
// closed only once.
class Soquete {
public:
    explicit Soquete(int fd) : m_fd(fd) {}
    ~Soquete()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Soquete(const Soquete&) = delete;
    Soquete& operator=(const Soquete&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Connects to one address; true when connected, `semResposta` when the
// deadline passed first.
bool ConectaAntesDe(const addrinfo& endereco, std::chrono::steady_clock::time_point prazo, bool& semResposta)
{
    Soquete soquete(
        ::socket(endereco.ai_family, endereco.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, endereco.ai_protocol));
    if (soquete.fd() < 0)
        return false;
    // A connection can complete at once, as a loopback one may.
    if (::connect(soquete.fd(), endereco.ai_addr, endereco.ai_addrlen) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    pollfd espera{soquete.fd(), POLLOUT, 0};
    int prontos;
    do {
        // A retry after a signal recomputes the time left, so the total wait stays within the
        // deadline.
        prontos = ::poll(&espera, 1, MilissegundosAte(prazo));
    } while (prontos < 0 && errno == EINTR);
    if (prontos == 0) {
        semResposta = true;
        return false;
    }
    int erro = 0;
    socklen_t tamanho = sizeof erro;
    // A writable socket has only finished trying; SO_ERROR tells whether the connection succeeded.
    // A poll error other than EINTR also gives false.
    return prontos > 0 && ::getsockopt(soquete.fd(), SOL_SOCKET, SO_ERROR, &erro, &tamanho) == 0 && erro == 0;
}

}

DestinoRede DestinoDaStringConexao(const QString& stringConexao)
{
    DestinoRede destino;
    if (DestinoUrl(stringConexao, destino))
        return destino;
    // "host[/port]:path": the node ends at the first ":" (after the closing
    // bracket of an IPv6 address); one at the start, or none, is a local path.
    qsizetype doisPontos;
    // "srv/3051:/d.fdb" yields the node "srv/3051". "[::1]/3051:/d" skips the colons inside the
    // brackets and yields "[::1]/3051". An unclosed bracket is treated as a local path.
    if (stringConexao.startsWith(u'[')) {
        const qsizetype fim = stringConexao.indexOf(u']');
        doisPontos = fim < 0 ? -1 : stringConexao.indexOf(u':', fim);
    } else {
        doisPontos = stringConexao.indexOf(u':');
    }
    if (doisPontos <= 0)
        return Destino({}, {});
    return DestinoDoNo(stringConexao.left(doisPontos), u'/');
}

ResultadoSonda SondaDestino(const DestinoRede& destino, std::chrono::steady_clock::time_point prazo)
{
    const auto resolucao = Resolve(destino, prazo);
    // Taken before reading, because the resolver thread may still be writing.
    std::unique_lock trava(resolucao->mutex);
    if (!resolucao->terminou)
        return ResultadoSonda::SemResposta;
    if (!resolucao->enderecos)
        return ResultadoSonda::FalhouLogo;
    const addrinfo* enderecos = resolucao->enderecos;
    // Once terminou is set, the thread writes no more, and the list lives as long as resolucao
    // does, so it is read without the lock.
    trava.unlock();

    bool semResposta = false;
    // A refused or unreachable address moves on to the next. A timeout ends the probe, since the
    // deadline is spent.
    for (const addrinfo* endereco = enderecos; endereco; endereco = endereco->ai_next) {
        if (ConectaAntesDe(*endereco, prazo, semResposta))
            return ResultadoSonda::Alcancado;
        if (semResposta)
            return ResultadoSonda::SemResposta;
    }
    return ResultadoSonda::FalhouLogo;
}
