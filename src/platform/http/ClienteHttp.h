#pragma once
// The HTTP seam: one blocking request and its answer. The real client is
// libcurl's easy interface; tests may install another.

#include "Excecoes.h"

#include <QByteArray>
#include <QList>

struct RequisicaoHttp {
    QByteArray metodo = "GET";
    // Taken as it is: already encoded.
    QByteArray url;
    // Whole header lines, "Nome: valor".
    QList<QByteArray> cabecalhos;
    // Sent with every method but GET.
    QByteArray corpo;
    // For the whole request, the connection included.
    int tempoLimiteMs = 30000;
    bool seguirRedirecionamentos = true;
};

struct RespostaHttp {
    int codigo = 0;
    // The reason phrase of the status line ("Not Found"); empty when the
    // server sent none.
    QByteArray razao;
    QByteArray tipoConteudo;
    QByteArray corpo;
};

// A request that got no answer: no connection, the time-out, a refused
// address, an answer too large. The text is Portuguese, for the user as it stands.
class EHttpErro : public Exception {
public:
    using Exception::Exception;
};

class IClienteHttp {
public:
    virtual ~IClienteHttp() = default;
    // Blocks until the answer (of any status), an error or the time-out.
    // Throws EHttpErro when there is no answer, and EAbort when an end of
    // the run was asked for meanwhile.
    virtual RespostaHttp Executa(const RequisicaoHttp& requisicao) = 0;
};

// libcurl's client, unless a test installed a double (Costura.h).
IClienteHttp& ClienteHttp();

class ClienteHttpCurl final : public IClienteHttp {
public:
    // `tempoLimiteMaximoMs` above 0 shortens every request's time-out to at
    // most that. Only tests of a slow device set it; the program never does.
    explicit ClienteHttpCurl(int tempoLimiteMaximoMs = 0) : m_tempoLimiteMaximoMs(tempoLimiteMaximoMs) {}
    RespostaHttp Executa(const RequisicaoHttp& requisicao) override;

    // The largest answer body kept; a larger one is an error rather than
    // memory spent without bound on a misbehaving device.
    static constexpr qsizetype TamanhoMaximoCorpo = 16 * 1024 * 1024;
    // The same for the header lines of one answer, all together: libcurl
    // stops a single line there, but lets many lines add up to three times
    // as much before it fails with a text that does not say why.
    static constexpr qsizetype TamanhoMaximoCabecalho = 100 * 1024;

private:
    int m_tempoLimiteMaximoMs;
};
