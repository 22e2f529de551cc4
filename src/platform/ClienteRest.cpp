/*
 * Turns a TRESTRequest into one call of the HTTP client in place and copies the answer into its
 * response object. AddBody or ClearBody set the body and its content type before Execute, which
 * needs both Client and Response. The response is filled for every status, and only after that may
 * a 5xx throw.
 */
#include "ClienteRest.h"

#include "ClienteHttp.h"

void TRESTRequest::ClearBody()
{
    m_corpo.clear();
    m_tipoConteudo.clear();
}

void TRESTRequest::AddBody(const QByteArray& corpo, const QByteArray& tipoConteudo)
{
    m_corpo = corpo;
    m_tipoConteudo = tipoConteudo;
}

void TRESTRequest::Execute()
{
    if (!Client || !Response)
        throw Exception(QStringLiteral("A requisição não tem cliente ou resposta"));

    RequisicaoHttp requisicao;
    // Every method other than POST is sent as GET.
    requisicao.metodo = Method == Metodo::POST ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET");
    requisicao.url = Client->BaseURL.toUtf8();
    if (!m_tipoConteudo.isEmpty())
        requisicao.cabecalhos << "Content-Type: " + m_tipoConteudo;
    requisicao.corpo = m_corpo;
    requisicao.tempoLimiteMs = Timeout;
    // Redirects are followed only when both the client and this request allow them.
    requisicao.seguirRedirecionamentos = Client->HandleRedirects && HandleRedirects;

    const RespostaHttp resposta = ClienteHttp().Executa(requisicao);
    Response->StatusCode = resposta.codigo;
    Response->StatusText = QString::fromLatin1(resposta.razao);
    Response->ContentType = QString::fromLatin1(resposta.tipoConteudo);
    Response->RawBytes = resposta.corpo;

    if (Client->RaiseExceptionOn500 && resposta.codigo >= 500) {
        QString texto = QStringLiteral("O servidor respondeu com o erro HTTP %1").arg(resposta.codigo);
        if (!resposta.razao.isEmpty())
            texto += u' ' + Response->StatusText;
        throw EHttpErro(texto);
    }
}
