#pragma once
// Servers that do not answer, on 127.0.0.1, for the tests of time bounds.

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

// A port of 127.0.0.1 on which nothing listens (a connect is refused).
int PortaLivre();
