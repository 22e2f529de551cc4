/*
 * A small HTTP/1.1 server for tests, on a random loopback address. The constructor binds the
 * listener and starts one thread that accepts connections one at a time. For each connection it
 * reads the headers and body, records the request, asks the current script for the answer, and
 * writes it with Connection: close. m_trava guards the script and the record. The destructor stops
 * the thread by setting m_parar and shutting the listener down.
 */
#include "DispositivoHttpTeste.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>

namespace {

// A random 127.x.y.z (never the 127.0.0.x that other services of the
// machine usually take) bound on port 8080; -1 after many addresses in use.
int AbreEscuta(QString& ip)
{
    std::random_device semente;
    std::mt19937 gerador(semente());
    std::uniform_int_distribution<int> byte(1, 254);
    for (int tentativa = 0; tentativa < 200; ++tentativa) {
        const QString candidato =
            QStringLiteral("127.%1.%2.%3").arg(byte(gerador)).arg(byte(gerador)).arg(byte(gerador));
        const int escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A socket that cannot be created ends the search at once.
        if (escuta < 0)
            return -1;
        const int sim = 1;
        ::setsockopt(escuta, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_port = htons(DispositivoHttpTeste::Porta);
        ::inet_pton(AF_INET, candidato.toLatin1().constData(), &endereco.sin_addr);
        // When bind or listen fails, the socket is closed and another address is tried.
        if (::bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 && ::listen(escuta, 16) == 0) {
            ip = candidato;
            return escuta;
        }
        ::close(escuta);
    }
    return -1;
}

bool EnviaTudo(int conexao, const QByteArray& dados)
{
    qsizetype enviados = 0;
    while (enviados < dados.size()) {
        // MSG_NOSIGNAL turns a peer that has closed into an error result instead of a SIGPIPE that
        // would end the test program.
        const ssize_t n = ::send(conexao, dados.constData() + enviados, size_t(dados.size() - enviados), MSG_NOSIGNAL);
        // A zero result is also failure, so the loop cannot spin.
        if (n <= 0)
            return false;
        enviados += n;
    }
    return true;
}

} // namespace

void DispensaProxies()
{
    for (const char* nome : VariaveisDeProxy)
        unsetenv(nome);
}

QByteArray RequisicaoRecebida::Cabecalho(const QByteArray& nome) const
{
    // Names compare case-insensitively and the first match wins; an absent header gives empty, so
    // TemCabecalho tells absent from empty.
    for (const auto& [chave, valor] : cabecalhos)
        if (chave.compare(nome, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

bool RequisicaoRecebida::TemCabecalho(const QByteArray& nome) const
{
    for (const auto& par : cabecalhos)
        if (par.first.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Any code not listed, such as 500, gets "OK" as its reason.
QByteArray RazaoHttp(int codigo)
{
    switch (codigo) {
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 503: return "Service Unavailable";
    default: return "OK";
    }
}

RespostaRoteiro RespostaRoteiro::Json(const QByteArray& corpo, int codigo, const QByteArray& razao)
{
    RespostaRoteiro resposta;
    resposta.codigo = codigo;
    resposta.razao = razao;
    resposta.corpo = corpo;
    return resposta;
}

RespostaRoteiro RespostaRoteiro::Redireciona(int codigo, const QByteArray& destino)
{
    RespostaRoteiro resposta;
    resposta.codigo = codigo;
    resposta.razao = RazaoHttp(codigo);
    resposta.tipoConteudo = "text/plain";
    // A full header line, appended verbatim after the fixed headers of the answer.
    resposta.cabecalhos << "Location: " + destino;
    return resposta;
}

DispositivoHttpTeste::DispositivoHttpTeste()
{
    m_escuta = AbreEscuta(m_ip);
    if (m_escuta < 0)
        throw std::runtime_error("no free loopback address for the test device");
    // Default script: every request gets this JSON body until a test calls Responde.
    Responde(RespostaRoteiro::Json(R"({"status":"deu certo"})"));
    m_linha = std::thread([this] { Atende(); });
}

DispositivoHttpTeste::~DispositivoHttpTeste()
{
    {
        std::lock_guard trava(m_trava);
        m_parar = true;
    }
    // Wakes an answer that is waiting out its delay; the flag is set first, so the loop sees it
    // once accept4 fails.
    m_acorda.notify_all();
    // Wakes the accept() of the serving thread.
    ::shutdown(m_escuta, SHUT_RDWR);
    m_linha.join();
    ::close(m_escuta);
}

QString DispositivoHttpTeste::Url() const
{
    return QStringLiteral("http://%1:%2").arg(m_ip).arg(Porta);
}

void DispositivoHttpTeste::Responde(const RespostaRoteiro& resposta)
{
    // The fixed answer is copied into the function and returned unchanged for every request.
    Responde([resposta](const RequisicaoRecebida&) { return resposta; });
}

void DispositivoHttpTeste::Responde(std::function<RespostaRoteiro(const RequisicaoRecebida&)> roteiro)
{
    // Under the lock, because the serving thread calls m_roteiro while holding it.
    std::lock_guard trava(m_trava);
    m_roteiro = std::move(roteiro);
}

std::vector<RequisicaoRecebida> DispositivoHttpTeste::Recebidas() const
{
    std::lock_guard trava(m_trava);
    // A copy, so the caller can read it while the thread appends.
    return m_recebidas;
}

QString DispositivoHttpTeste::IpSemServidor()
{
    QString ip;
    // The address is bound and then released, so nothing listens on it and a connection there is
    // refused.
    const int escuta = AbreEscuta(ip);
    if (escuta < 0)
        throw std::runtime_error("no free loopback address");
    ::close(escuta);
    return ip;
}

void DispositivoHttpTeste::Atende()
{
    while (!m_parar) {
        // One connection at a time: others wait in the listen backlog of 16 until this one is
        // closed.
        const int conexao = ::accept4(m_escuta, nullptr, nullptr, SOCK_CLOEXEC);
        if (conexao < 0) {
            if (errno == EINTR)
                continue;
            return; // shut down
        }
        // A client that stops talking does not hold the device for ever.
        timeval limite{5, 0};
        ::setsockopt(conexao, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
        AtendeConexao(conexao);
        ::close(conexao);
    }
}

void DispositivoHttpTeste::AtendeConexao(int conexao)
{
    QByteArray dados;
    char bloco[4096];
    qsizetype fimCabecalhos = -1;
    // A peer that closes or times out before the blank line leaves the request unrecorded.
    while ((fimCabecalhos = dados.indexOf("\r\n\r\n")) < 0) {
        const ssize_t n = ::recv(conexao, bloco, sizeof bloco, 0);
        if (n <= 0)
            return;
        dados.append(bloco, n);
    }

    RequisicaoRecebida requisicao;
    // Lines are split on '\n', and trimmed() later strips their '\r'.
    const QList<QByteArray> linhas = dados.left(fimCabecalhos).split('\n');
    // "GET /a HTTP/1.1" gives metodo "GET" and caminho "/a".
    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
    requisicao.metodo = inicio.value(0);
    requisicao.caminho = inicio.value(1);
    qsizetype tamanho = 0;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArray linha = linhas[i].trimmed();
        const qsizetype doisPontos = linha.indexOf(':');
        if (doisPontos < 0)
            continue;
        const QByteArray nome = linha.left(doisPontos).trimmed();
        const QByteArray valor = linha.mid(doisPontos + 1).trimmed();
        requisicao.cabecalhos.append({nome, valor});
        // The last Content-Length wins; a non-numeric value gives 0, so no body is awaited.
        if (nome.compare("Content-Length", Qt::CaseInsensitive) == 0)
            tamanho = valor.toLongLong();
    }
    requisicao.corpo = dados.mid(fimCabecalhos + 4);
    while (requisicao.corpo.size() < tamanho) {
        const ssize_t n = ::recv(conexao, bloco, sizeof bloco, 0);
        if (n <= 0)
            return;
        requisicao.corpo.append(bloco, n);
    }

    RespostaRoteiro resposta;
    {
        // The request is recorded and the script is consulted under the lock, so Recebidas shows a
        // request before its answer is sent.
        std::unique_lock trava(m_trava);
        m_recebidas.push_back(requisicao);
        resposta = m_roteiro(requisicao);
        // wait_for releases the lock while it waits. When the destructor sets m_parar during the
        // delay, nothing is sent.
        if (resposta.atrasoMs > 0 && m_acorda.wait_for(trava, std::chrono::milliseconds(resposta.atrasoMs), [this] {
                return m_parar.load();
            }))
            return;
    }
    // The connection is closed by Atende with nothing written.
    if (resposta.semResposta)
        return;

    // Code 404 with reason "Not Found" gives "HTTP/1.1 404 Not Found".
    QByteArray texto = "HTTP/1.1 " + QByteArray::number(resposta.codigo) + ' ' + resposta.razao + "\r\n";
    if (!resposta.tipoConteudo.isEmpty())
        texto += "Content-Type: " + resposta.tipoConteudo + "\r\n";
    // Always derived from the body, so an empty body sends "Content-Length: 0".
    texto += "Content-Length: " + QByteArray::number(resposta.corpo.size()) + "\r\n";
    texto += "Connection: close\r\n";
    for (const QByteArray& linha : resposta.cabecalhos)
        texto += linha + "\r\n";
    texto += "\r\n" + resposta.corpo;
    EnviaTudo(conexao, texto);
}
