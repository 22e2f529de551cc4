#pragma once
// A real HTTP/1.1 device for the tests: a small server in the test process,
// on its own thread, listening on port 8080 of a loopback address of its own
// (127.x.y.z, chosen free), so parallel test programs never share a port.
// Each request is recorded and answered as the test scripts it.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The environment's proxy settings, which libcurl honours: a proxy there
// would stand between the client and the test device.
inline constexpr const char* VariaveisDeProxy[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                                   "HTTPS_PROXY", "all_proxy",  "ALL_PROXY"};

// Removes them from this process's environment.
void DispensaProxies();

struct RequisicaoRecebida {
    QByteArray metodo;
    QByteArray caminho;
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    QByteArray corpo;

    // The value of a header, its name compared case-insensitively; empty when absent.
    QByteArray Cabecalho(const QByteArray& nome) const;
    bool TemCabecalho(const QByteArray& nome) const;
};

// The reason phrase a server sends with a status code; "OK" for a code
// without one here.
QByteArray RazaoHttp(int codigo);

struct RespostaRoteiro {
    int codigo = 200;
    QByteArray razao = "OK";
    QByteArray tipoConteudo = "application/json";
    QByteArray corpo;
    QList<QByteArray> cabecalhos; // extra whole lines, "Nome: valor"
    int atrasoMs = 0;             // waits this long before answering
    bool semResposta = false;     // reads the request, then closes without a word

    static RespostaRoteiro Json(const QByteArray& corpo, int codigo = 200, const QByteArray& razao = "OK");
    static RespostaRoteiro Redireciona(int codigo, const QByteArray& destino);
};

class DispositivoHttpTeste {
public:
    static constexpr int Porta = 8080;

    // Starts listening at once; answers 200 {"status":"deu certo"} until told otherwise.
    DispositivoHttpTeste();
    // Stops at once, also in the middle of a slow answer.
    ~DispositivoHttpTeste();
    DispositivoHttpTeste(const DispositivoHttpTeste&) = delete;
    DispositivoHttpTeste& operator=(const DispositivoHttpTeste&) = delete;

    QString Ip() const { return m_ip; }
    // "http://" + Ip() + ":8080"
    QString Url() const;

    // Every request from now on gets this answer.
    void Responde(const RespostaRoteiro& resposta);
    void Responde(std::function<RespostaRoteiro(const RequisicaoRecebida&)> roteiro);

    std::vector<RequisicaoRecebida> Recebidas() const;

    // A loopback address where nothing listens on port 8080.
    static QString IpSemServidor();

private:
    void Atende();
    void AtendeConexao(int conexao);

    QString m_ip;
    int m_escuta = -1;
    std::thread m_linha;
    std::atomic<bool> m_parar{false};

    mutable std::mutex m_trava;
    std::condition_variable m_acorda;
    std::function<RespostaRoteiro(const RequisicaoRecebida&)> m_roteiro;
    std::vector<RequisicaoRecebida> m_recebidas;
};
