#include "ClienteHttp.h"

#include "Ambiente.h"
#include "Costura.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

namespace {

// libcurl's process-wide set-up, once, whichever thread asks first; it is
// never undone, since a request may come at any time until the program ends.
void IniciaCurl()
{
    static const CURLcode inicio = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (inicio != CURLE_OK)
        throw EHttpErro(QStringLiteral("Falha ao iniciar o cliente HTTP (erro %1 da libcurl)").arg(int(inicio)));
}

// What went wrong inside a callback, kept for after the transfer: nothing
// may leave a callback while libcurl is on the stack.
enum class FalhaNaRecepcao { Nenhuma, GrandeDemais, CabecalhoGrandeDemais, Memoria, Inesperada };

struct Recepcao {
    RespostaHttp resposta;
    FalhaNaRecepcao falha = FalhaNaRecepcao::Nenhuma;
    // The header block of the last status line has ended (its blank line
    // came); a failure before that happened while headers were read.
    bool cabecalhosCompletos = false;
    // Bytes of the header block being read.
    qsizetype bytesDeCabecalho = 0;
};

// Runs a callback's work; an error stops the transfer (a count other than
// the one given) and is kept for the caller instead of crossing libcurl.
template <typename F>
size_t NaBorda(Recepcao& recepcao, size_t bytes, F&& trabalho) noexcept
{
    try {
        trabalho();
        return bytes;
    } catch (const std::bad_alloc&) {
        recepcao.falha = FalhaNaRecepcao::Memoria;
    } catch (...) {
        recepcao.falha = FalhaNaRecepcao::Inesperada;
    }
    return 0;
}

// Called by libcurl about once a second while it waits, and more often while
// bytes flow: an end asked for meanwhile (a signal) stops the request, so
// the program never waits out the time-out of a device it no longer needs.
int AcompanhaTransferencia(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept
{
    try {
        return Ambiente().TerminoPedido() ? 1 : 0;
    } catch (...) {
        return 1;
    }
}

size_t RecebeCorpo(char* dados, size_t tamanho, size_t quantidade, void* contexto) noexcept
{
    auto& recepcao = *static_cast<Recepcao*>(contexto);
    const size_t bytes = tamanho * quantidade;
    if (recepcao.resposta.corpo.size() + qsizetype(bytes) > ClienteHttpCurl::TamanhoMaximoCorpo) {
        recepcao.falha = FalhaNaRecepcao::GrandeDemais;
        return 0; // libcurl stops the transfer
    }
    return NaBorda(recepcao, bytes, [&] { recepcao.resposta.corpo.append(dados, qsizetype(bytes)); });
}

// Keeps the reason phrase of the last status line: after a redirect, or an
// interim "100 Continue", the last one is the answer's.
size_t RecebeCabecalho(char* dados, size_t tamanho, size_t quantidade, void* contexto) noexcept
{
    auto& recepcao = *static_cast<Recepcao*>(contexto);
    const size_t bytes = tamanho * quantidade;
    recepcao.bytesDeCabecalho += qsizetype(bytes);
    if (recepcao.bytesDeCabecalho > ClienteHttpCurl::TamanhoMaximoCabecalho) {
        recepcao.falha = FalhaNaRecepcao::CabecalhoGrandeDemais;
        return 0;
    }
    return NaBorda(recepcao, bytes, [&] {
        const QByteArray linha = QByteArray(dados, qsizetype(bytes)).trimmed();
        if (linha.isEmpty()) {
            recepcao.cabecalhosCompletos = true;
            recepcao.bytesDeCabecalho = 0;
        } else if (linha.startsWith("HTTP/")) {
            recepcao.cabecalhosCompletos = false;
            // "HTTP/1.1 404 Not Found": the reason is what follows the code.
            const qsizetype codigo = linha.indexOf(' ');
            const qsizetype razao = codigo < 0 ? -1 : linha.indexOf(' ', codigo + 1);
            recepcao.resposta.razao = razao < 0 ? QByteArray() : linha.mid(razao + 1);
        }
    });
}

const QString CabecalhoGrandeDemais = QStringLiteral("O cabeçalho da resposta do servidor é grande demais");

// What the user is told when a transfer ends without an answer: the
// library's own texts are English and sometimes misleading.
QString TextoDoErro(CURLcode codigo, CURL* curl, const Recepcao& recepcao)
{
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("O endereço do servidor não foi encontrado");
    case CURLE_COULDNT_RESOLVE_PROXY: return QStringLiteral("O endereço do proxy não foi encontrado");
    case CURLE_COULDNT_CONNECT: {
        long erroDoSistema = 0;
        if (curl && curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &erroDoSistema) == CURLE_OK
            && erroDoSistema == ECONNREFUSED)
            return QStringLiteral("O servidor recusou a conexão");
        return QStringLiteral("Não foi possível conectar ao servidor");
    }
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("O servidor não respondeu dentro do tempo limite");
    case CURLE_GOT_NOTHING: return QStringLiteral("O servidor fechou a conexão sem responder");
    case CURLE_TOO_MANY_REDIRECTS: return QStringLiteral("O servidor redirecionou a requisição vezes demais");
    case CURLE_OUT_OF_MEMORY: {
        // libcurl reports a header line past its limit as lack of memory.
        char* ip = nullptr;
        const bool conectado = curl && curl_easy_getinfo(curl, CURLINFO_PRIMARY_IP, &ip) == CURLE_OK && ip && *ip;
        if (conectado && !recepcao.cabecalhosCompletos)
            return CabecalhoGrandeDemais;
        return QStringLiteral("Memória insuficiente para receber a resposta do servidor");
    }
#if LIBCURL_VERSION_NUM >= 0x080600
    case CURLE_TOO_LARGE: return CabecalhoGrandeDemais;
#endif
    case CURLE_URL_MALFORMAT: return QStringLiteral("O endereço do servidor é inválido");
    case CURLE_UNSUPPORTED_PROTOCOL: return QStringLiteral("O endereço usa um protocolo não permitido");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return QStringLiteral("A conexão com o servidor foi interrompida");
    case CURLE_PARTIAL_FILE: return QStringLiteral("A resposta do servidor chegou incompleta");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING: return QStringLiteral("O servidor enviou uma resposta inválida");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED: return QStringLiteral("Falha na conexão segura (TLS) com o servidor");
    default: return QStringLiteral("Falha na comunicação com o servidor (erro %1 da libcurl)").arg(int(codigo));
    }
}

struct LiberaCurl {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct LiberaLista {
    void operator()(curl_slist* lista) const { curl_slist_free_all(lista); }
};

} // namespace

IClienteHttp& ClienteHttp()
{
    return Costura<IClienteHttp>::Atual<ClienteHttpCurl>();
}

RespostaHttp ClienteHttpCurl::Executa(const RequisicaoHttp& requisicao)
{
    IniciaCurl();
    std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    if (!curl)
        throw EHttpErro(QStringLiteral("Falha ao iniciar o cliente HTTP"));
    CURL* const c = curl.get();

    std::unique_ptr<curl_slist, LiberaLista> cabecalhos;
    const auto adiciona = [&cabecalhos](const QByteArray& linha) {
        curl_slist* nova = curl_slist_append(cabecalhos.get(), linha.constData());
        if (!nova)
            throw EHttpErro(QStringLiteral("Memória insuficiente para montar a requisição"));
        (void)cabecalhos.release();
        cabecalhos.reset(nova);
    };
    for (const QByteArray& linha : requisicao.cabecalhos)
        adiciona(linha);
    // No "Expect: 100-continue" round trip for larger bodies: a small
    // device may not know it, and would cost a second of waiting each time.
    adiciona("Expect:");

    int tempoLimite = requisicao.tempoLimiteMs;
    if (m_tempoLimiteMaximoMs > 0)
        tempoLimite = std::min(tempoLimite, m_tempoLimiteMaximoMs);

    Recepcao recepcao;
    curl_easy_setopt(c, CURLOPT_URL, requisicao.url.constData());
    // Only the web: neither the address nor a redirect may lead elsewhere.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(std::max(tempoLimite, 1)));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, RecebeCorpo);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcao);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, RecebeCabecalho);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &recepcao);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, AcompanhaTransferencia);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    if (requisicao.metodo == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
    } else if (requisicao.metodo != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, requisicao.metodo.constData());
    }
    if (requisicao.metodo != "GET") {
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, requisicao.corpo.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(requisicao.corpo.size()));
    }

    if (requisicao.seguirRedirecionamentos) {
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
        // A device that moved (301, 302, 307, 308) gets the same POST with
        // the same body at its new address: what is sent is a sale to
        // evaluate, and silently turning it into a bodiless GET would lose
        // it. A 303 ("see other") is the server saying the request was taken
        // and its result is elsewhere, so that one is fetched with a GET.
        curl_easy_setopt(c, CURLOPT_POSTREDIR, long(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
    }

    const CURLcode resultado = curl_easy_perform(c);
    switch (recepcao.falha) {
    case FalhaNaRecepcao::Nenhuma: break;
    case FalhaNaRecepcao::GrandeDemais:
        throw EHttpErro(QStringLiteral("A resposta passou de %1 MB").arg(TamanhoMaximoCorpo / (1024 * 1024)));
    case FalhaNaRecepcao::CabecalhoGrandeDemais: throw EHttpErro(CabecalhoGrandeDemais);
    case FalhaNaRecepcao::Memoria:
        throw EHttpErro(QStringLiteral("Memória insuficiente para receber a resposta do servidor"));
    case FalhaNaRecepcao::Inesperada:
        throw EHttpErro(QStringLiteral("Erro inesperado ao receber a resposta do servidor"));
    }
    // Stopped for the end of the run: the caller unwinds silently.
    if (resultado == CURLE_ABORTED_BY_CALLBACK)
        throw EAbort();
    if (resultado != CURLE_OK)
        throw EHttpErro(TextoDoErro(resultado, c, recepcao));

    long codigo = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &codigo);
    recepcao.resposta.codigo = int(codigo);
    char* tipo = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &tipo) == CURLE_OK && tipo)
        recepcao.resposta.tipoConteudo = QByteArray(tipo);
    return std::move(recepcao.resposta);
}
