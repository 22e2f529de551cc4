#pragma once
// Request and response objects over the HTTP seam (ClienteHttp.h), in the
// shape of the class library's REST client components that the evaluator
// client was written against: a client with the base address and the
// redirect and server-error settings, a request sent through it with its
// method, body and time-out, and the response that the request fills.
// Parameters and events of those components have no counterpart here: the
// address is always sent as given, already encoded.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text of an answer's body, decoded by the charset that its content type
// declares ("application/json; charset=ISO-8859-1"); UTF-8, the encoding of
// JSON, when none is declared or the name is not known. A UTF-8 byte-order
// mark at the start is dropped and wins over the declared charset. Latin-1
// and ASCII are read as Windows-1252, as browsers do: servers that declare
// them send its bytes 0x80 to 0x9F.
QString TextoDoCorpo(const QByteArray& corpo, QByteArrayView tipoConteudo);

class TRESTClient {
public:
    QString BaseURL;
    bool HandleRedirects = true;
    // An answer with status 500 or above is raised as EHttpErro.
    bool RaiseExceptionOn500 = true;
};

class TRESTResponse {
public:
    // The content type of the last answer.
    QString ContentType;
    int StatusCode = 0;
    // The reason phrase: UTF-8 when its bytes are valid UTF-8, else Latin-1.
    QString StatusText;
    QByteArray RawBytes;
    // The body as text, by the charset of its content type (TextoDoCorpo).
    QString Content() const;
};

class TRESTRequest {
public:
    enum class Metodo { GET, POST };

    TRESTClient* Client = nullptr;
    TRESTResponse* Response = nullptr;
    Metodo Method = Metodo::GET;
    bool HandleRedirects = true;
    // Milliseconds for the whole request.
    int Timeout = 30000;

    // Drops the body.
    void ClearBody();
    // The one body of the request, with its content type.
    void AddBody(const QByteArray& corpo, const QByteArray& tipoConteudo);
    const QByteArray& Body() const { return m_corpo; }

    // Sends the request to the client's base address and fills the response.
    // Blocks until the answer, an error or the time-out; throws EHttpErro for
    // no answer and, when the client says so, for a status of 500 or above.
    // Redirects are followed when both the client and the request say so.
    void Execute();

private:
    QByteArray m_corpo;
    QByteArray m_tipoConteudo;
};
