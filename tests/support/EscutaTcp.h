#pragma once
// Servers that do not answer, on 127.0.0.1, for the tests of time bounds.

#include <thread>
#include <vector>

// A listening socket on a free port of 127.0.0.1 that never accepts: a
// client's TCP connect succeeds and then nothing is ever said. With its
// queue filled (EnchaFila), the kernel drops further SYNs instead, as a host
// behind a firewall does.
class EscutaTcp {
public:
    explicit EscutaTcp(int fila = 16);
    ~EscutaTcp();
    EscutaTcp(const EscutaTcp&) = delete;
    EscutaTcp& operator=(const EscutaTcp&) = delete;

    int Porta() const { return m_porta; }
    void EnchaFila();

private:
    int m_fd = -1;
    int m_porta = 0;
    std::vector<int> m_clientes;
};

// A listener on a free port of 127.0.0.1 that accepts every connection and
// closes it at once, on a thread of its own, without reading a byte: a peer
// that hangs up before saying anything.
class EscutaQueFecha {
public:
    EscutaQueFecha();
    ~EscutaQueFecha();
    EscutaQueFecha(const EscutaQueFecha&) = delete;
    EscutaQueFecha& operator=(const EscutaQueFecha&) = delete;

    int Porta() const { return m_porta; }

private:
    int m_fd = -1;
    int m_porta = 0;
    std::thread m_linha;
};

// A port of 127.0.0.1 on which nothing listens (a connect is refused).
int PortaLivre();
