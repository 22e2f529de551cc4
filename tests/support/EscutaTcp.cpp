/*
 * Opens IPv4 sockets on the loopback address to give tests peers that never answer, hang up at
 * once, or refuse. Each listener binds port 0 so the kernel picks a free port, then reads that
 * port back with getsockname. EscutaTcp keeps its listener and any client sockets it opened until
 * it is destroyed. EscutaQueFecha runs an accept loop on a thread of its own, which ends when the
 * destructor shuts the socket down.
 */
#include "EscutaTcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

sockaddr_in Loopback(int porta)
{
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    // Port 0 asks bind for any free port; htons puts the number in network byte order.
    endereco.sin_port = htons(static_cast<unsigned short>(porta));
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return endereco;
}

}

EscutaTcp::EscutaTcp(int fila)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco = Loopback(0);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
    ::listen(m_fd, fila);
    socklen_t tamanho = sizeof endereco;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    // getsockname filled sin_port with the port the kernel chose, so this is never the 0 passed to
    // bind.
    m_porta = ntohs(endereco.sin_port);
}

EscutaTcp::~EscutaTcp()
{
    for (int fd : m_clientes)
        ::close(fd);
    ::close(m_fd);
}

void EscutaTcp::EnchaFila()
{
    // More connects than any queue holds; the ones past it stay half-open.
    for (int i = 0; i < 8; ++i) {
        // Non-blocking, so connect returns at once even when the queue is full and the handshake
        // cannot finish; the sockets stay in m_clientes, keeping the connections up until
        // destruction.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const sockaddr_in endereco = Loopback(m_porta);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco);
        m_clientes.push_back(fd);
    }
    ::usleep(100000);
}

EscutaQueFecha::EscutaQueFecha()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco = Loopback(0);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
    ::listen(m_fd, 16);
    socklen_t tamanho = sizeof endereco;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    m_porta = ntohs(endereco.sin_port);
    // The thread captures the descriptor by value and does not touch the object.
    m_linha = std::thread([fd = m_fd] {
        for (;;) {
            // An accept interrupted by a signal is retried; any other error ends the loop, which
            // is how the shutdown in the destructor stops it.
            const int conexao = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (conexao >= 0)
                ::close(conexao);
            else if (errno != EINTR)
                return; // shut down
        }
    });
}

EscutaQueFecha::~EscutaQueFecha()
{
    // Wakes the accept() of the thread.
    ::shutdown(m_fd, SHUT_RDWR);
    // Joined before close, so the thread never calls accept on a closed descriptor.
    m_linha.join();
    ::close(m_fd);
}

int PortaLivre()
{
    // Bound and closed at once: nobody listens there afterwards.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
    socklen_t tamanho = sizeof endereco;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    ::close(fd);
    // The port the kernel chose, read back before the socket was closed.
    return ntohs(endereco.sin_port);
}
