#include "ClienteHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace {

IClienteHttp* g_cliente = nullptr;

// libcurl's process-wide set-up, once, whichever thread asks first; it is
// never undone, since a request may come at any time until the program ends.
void IniciaCurl()
{
    static const CURLcode inicio = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (inicio != CURLE_OK)
        throw EHttpErro(QString::fromUtf8(curl_easy_strerror(inicio)));
}

struct Recepcao {
    RespostaHttp resposta;
    bool grandeDemais = false;
};

size_t RecebeCorpo(char* dados, size_t tamanho, size_t quantidade, void* contexto)
{
    auto& recepcao = *static_cast<Recepcao*>(contexto);
    const size_t bytes = tamanho * quantidade;
    if (recepcao.resposta.corpo.size() + qsizetype(bytes) > ClienteHttpCurl::TamanhoMaximoCorpo) {
        recepcao.grandeDemais = true;
        return 0; // libcurl stops the transfer
    }
    recepcao.resposta.corpo.append(dados, qsizetype(bytes));
    return bytes;
}

// Keeps the reason phrase of the last status line: after a redirect, or an
// interim "100 Continue", the last one is the answer's.
size_t RecebeCabecalho(char* dados, size_t tamanho, size_t quantidade, void* contexto)
{
    auto& recepcao = *static_cast<Recepcao*>(contexto);
    const size_t bytes = tamanho * quantidade;
    const QByteArray linha = QByteArray(dados, qsizetype(bytes)).trimmed();
    if (linha.startsWith("HTTP/")) {
        // "HTTP/1.1 404 Not Found": the reason is what follows the code.
        const qsizetype codigo = linha.indexOf(' ');
        const qsizetype razao = codigo < 0 ? -1 : linha.indexOf(' ', codigo + 1);
        recepcao.resposta.razao = razao < 0 ? QByteArray() : linha.mid(razao + 1);
    }
    return bytes;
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
    static ClienteHttpCurl real;
    return g_cliente ? *g_cliente : real;
}

void DefineClienteHttp(IClienteHttp* cliente)
{
    g_cliente = cliente;
}

RespostaHttp ClienteHttpCurl::Executa(const RequisicaoHttp& requisicao)
{
    IniciaCurl();
    std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    if (!curl)
        throw EHttpErro(QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));
    CURL* const c = curl.get();

    std::unique_ptr<curl_slist, LiberaLista> cabecalhos;
    const auto adiciona = [&cabecalhos](const QByteArray& linha) {
        curl_slist* nova = curl_slist_append(cabecalhos.get(), linha.constData());
        if (!nova)
            throw EHttpErro(QString::fromUtf8(curl_easy_strerror(CURLE_OUT_OF_MEMORY)));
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
    if (recepcao.grandeDemais)
        throw EHttpErro(QStringLiteral("A resposta passou de %1 MB").arg(TamanhoMaximoCorpo / (1024 * 1024)));
    if (resultado != CURLE_OK)
        throw EHttpErro(QString::fromUtf8(curl_easy_strerror(resultado)));

    long codigo = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &codigo);
    recepcao.resposta.codigo = int(codigo);
    char* tipo = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &tipo) == CURLE_OK && tipo)
        recepcao.resposta.tipoConteudo = QByteArray(tipo);
    return std::move(recepcao.resposta);
}
