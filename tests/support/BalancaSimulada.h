#pragma once
// A scale on the far side of a real serial line: a pseudo-terminal pair whose
// slave the program opens as its port, and a thread on the master side that
// plays the scale by a script. The thread is needed because the program
// blocks its own thread while it waits for the answer.
//
// Header only, so the benchmarks use the same scale as the tests.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

class BalancaSimulada {
public:
    struct Resposta {
        // The request it answers; empty: it sends without being asked.
        QByteArray pedido;
        // The answer, written part by part; no part: it stays silent.
        QByteArrayList partes;
        int atrasoMs = 0;    // before the first part
        int intervaloMs = 0; // between parts, and between answers of a stream
        // Without a request: sends the answer again and again, `intervaloMs`
        // apart (at least 1 ms), until another script is set.
        bool continua = false;
    };

    BalancaSimulada()
    {
        m_mestre = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char nome[128] = {};
        if (m_mestre < 0 || ::grantpt(m_mestre) != 0 || ::unlockpt(m_mestre) != 0
            || ::ptsname_r(m_mestre, nome, sizeof nome) != 0)
            throw std::runtime_error("pseudo-terminal");
        // A scale that nobody reads must never block its thread.
        ::fcntl(m_mestre, F_SETFL, ::fcntl(m_mestre, F_GETFL) | O_NONBLOCK);
        m_porta = QString::fromLocal8Bit(nome);
        // One slave descriptor stays open for the pair's whole life, or the
        // master sees a hang-up whenever the program closes its port; raw, so
        // the line echoes nothing back.
        m_escravo = ::open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios modo{};
        if (m_escravo < 0 || ::tcgetattr(m_escravo, &modo) != 0)
            throw std::runtime_error("pseudo-terminal slave");
        ::cfmakeraw(&modo);
        ::tcsetattr(m_escravo, TCSANOW, &modo);
        m_aviso = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        m_fio = std::thread([this] { Executa(); });
    }

    ~BalancaSimulada()
    {
        {
            std::lock_guard trava(m_mutex);
            m_parar = true;
        }
        m_fimDaEspera.notify_all();
        Avisa();
        m_fio.join();
        ::close(m_aviso);
        ::close(m_escravo);
        ::close(m_mestre);
    }

    BalancaSimulada(const BalancaSimulada&) = delete;
    BalancaSimulada& operator=(const BalancaSimulada&) = delete;

    // The slave's path: the port the program opens.
    const QString& Porta() const { return m_porta; }
    int Mestre() const { return m_mestre; }
    int Escravo() const { return m_escravo; }

    // The script from now on.
    void Responde(Resposta resposta)
    {
        {
            std::lock_guard trava(m_mutex);
            m_resposta = std::move(resposta);
            m_pendente.clear();
            m_enviarSemPedido = m_resposta.pedido.isEmpty();
        }
        Avisa();
    }

    // Every byte the program sent.
    QByteArray Recebido() const
    {
        std::lock_guard trava(m_mutex);
        return m_recebido;
    }

    // How many answers were sent.
    int Respostas() const { return m_respostas; }

private:
    void Avisa()
    {
        const uint64_t um = 1;
        [[maybe_unused]] const ssize_t escrito = ::write(m_aviso, &um, sizeof um);
    }

    void Executa()
    {
        using Relogio = std::chrono::steady_clock;
        Relogio::time_point proximoEnvio = Relogio::now();
        while (!m_parar) {
            Resposta resposta;
            bool semPedido = false;
            {
                std::lock_guard trava(m_mutex);
                resposta = m_resposta;
                semPedido = m_enviarSemPedido;
            }
            int espera = -1;
            if (semPedido) {
                const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(proximoEnvio - Relogio::now());
                espera = std::max<int>(0, static_cast<int>(falta.count()));
            }
            pollfd fds[2] = {{m_mestre, POLLIN, 0}, {m_aviso, POLLIN, 0}};
            ::poll(fds, 2, espera);
            if (m_parar)
                break;
            if (fds[1].revents & POLLIN) {
                uint64_t lido = 0;
                [[maybe_unused]] const ssize_t n = ::read(m_aviso, &lido, sizeof lido);
                proximoEnvio = Relogio::now();
                continue; // a new script, or the end
            }
            if (fds[0].revents & POLLIN) {
                char bytes[256];
                const ssize_t n = ::read(m_mestre, bytes, sizeof bytes);
                if (n > 0) {
                    std::lock_guard trava(m_mutex);
                    m_recebido.append(bytes, n);
                    m_pendente.append(bytes, n);
                }
            }
            if (semPedido) {
                if (Relogio::now() < proximoEnvio)
                    continue;
                Envia(resposta);
                std::lock_guard trava(m_mutex);
                if (!m_resposta.continua)
                    m_enviarSemPedido = false;
                proximoEnvio = Relogio::now() + std::chrono::milliseconds(std::max(1, resposta.intervaloMs));
                continue;
            }
            while (!resposta.pedido.isEmpty()) {
                {
                    std::lock_guard trava(m_mutex);
                    const qsizetype achado = m_pendente.indexOf(resposta.pedido);
                    if (achado < 0)
                        break;
                    m_pendente.remove(0, achado + resposta.pedido.size());
                }
                Envia(resposta);
            }
        }
    }

    void Envia(const Resposta& resposta)
    {
        if (resposta.partes.isEmpty())
            return;
        Dorme(resposta.atrasoMs);
        for (qsizetype i = 0; i < resposta.partes.size() && !m_parar; ++i) {
            if (i > 0)
                Dorme(resposta.intervaloMs);
            if (!m_parar)
                Escreve(resposta.partes.at(i));
        }
        ++m_respostas;
    }

    void Escreve(const QByteArray& bytes)
    {
        qsizetype feito = 0;
        while (feito < bytes.size()) {
            const ssize_t n = ::write(m_mestre, bytes.constData() + feito, static_cast<size_t>(bytes.size() - feito));
            if (n > 0)
                feito += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                return; // the line is full: nobody reads, the bytes are lost as on a real line
        }
    }

    // A pause of the scale's that ends early when the scale is switched off.
    void Dorme(int milissegundos)
    {
        std::unique_lock trava(m_mutex);
        m_fimDaEspera.wait_for(trava, std::chrono::milliseconds(milissegundos), [this] { return m_parar.load(); });
    }

    int m_mestre = -1;
    int m_escravo = -1;
    int m_aviso = -1;
    QString m_porta;
    std::thread m_fio;
    std::atomic<bool> m_parar{false};
    std::atomic<int> m_respostas{0};

    mutable std::mutex m_mutex;
    std::condition_variable m_fimDaEspera;
    Resposta m_resposta;
    bool m_enviarSemPedido = false;
    QByteArray m_recebido;
    QByteArray m_pendente;
};

// A bound on one reading that catches a hang: when the guard is still alive
// `margemMs` after the reading's own time-out, the test program ends at once
// with a message, instead of waiting for CTest's time-out. A bound, not a
// speed check: the margin holds on a loaded machine.
class LimiteDaLeitura {
public:
    static constexpr int MargemMs = 3000;

    explicit LimiteDaLeitura(int tempoLimiteMs, int margemMs = MargemMs)
        : m_vigia([this, limite = tempoLimiteMs + margemMs] {
              std::unique_lock trava(m_mutex);
              if (!m_fim.wait_for(trava, std::chrono::milliseconds(limite), [this] { return m_acabou; })) {
                  std::fprintf(stderr, "FAILURE: the scale reading did not return within %d ms\n", limite);
                  std::fflush(stderr);
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {
    }
    ~LimiteDaLeitura()
    {
        {
            std::lock_guard trava(m_mutex);
            m_acabou = true;
        }
        m_fim.notify_all();
        m_vigia.join();
    }
    LimiteDaLeitura(const LimiteDaLeitura&) = delete;
    LimiteDaLeitura& operator=(const LimiteDaLeitura&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_fim;
    bool m_acabou = false;
    std::thread m_vigia; // last: starts once the members it waits on exist
};
