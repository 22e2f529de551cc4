#include "ClienteRest.h"

#include "ClienteHttp.h"
#include "PaginaCodigoAnsi.h"

#include <QStringDecoder>

namespace {

// The value of the parameter "charset" of a content type, without quotes
// and in lower case; empty when there is none.
QByteArray CharsetDe(QByteArrayView tipoConteudo)
{
    const QList<QByteArray> partes = tipoConteudo.toByteArray().split(';');
    for (qsizetype i = 1; i < partes.size(); ++i) {
        const qsizetype igual = partes[i].indexOf('=');
        if (igual < 0 || partes[i].left(igual).trimmed().toLower() != "charset")
            continue;
        QByteArray valor = partes[i].mid(igual + 1).trimmed();
        if (valor.size() >= 2 && valor.startsWith('"') && valor.endsWith('"'))
            valor = valor.sliced(1, valor.size() - 2).trimmed();
        return valor.toLower();
    }
    return {};
}

bool EhWindows1252(const QByteArray& charset)
{
    // The names browsers read as Windows-1252.
    static const QByteArray Nomes[] = {"windows-1252", "cp1252", "x-cp1252",  "iso-8859-1", "iso8859-1",
                                       "iso_8859-1",   "latin1", "l1",        "us-ascii",   "ascii",
                                       "cp819",        "ibm819", "iso-ir-100"};
    for (const QByteArray& nome : Nomes)
        if (charset == nome)
            return true;
    return false;
}

// A reason phrase is meant to be ASCII, but devices write their own
// language in it: in UTF-8 when its bytes are valid UTF-8, else in Latin-1,
// the phrase's encoding by the older HTTP rules.
QString TextoDaRazao(const QByteArray& razao)
{
    // Stateless: a sequence cut off at the end is an error too, not a wait
    // for more bytes; and a leading mark is kept, as Latin-1 would keep it.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString texto = utf8.decode(razao);
    return utf8.hasError() ? QString::fromLatin1(razao) : texto;
}

} // namespace

QString TextoDoCorpo(const QByteArray& corpo, QByteArrayView tipoConteudo)
{
    // Qt's UTF-8 decoding drops the one mark at the start.
    if (corpo.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(corpo);
    const QByteArray charset = CharsetDe(tipoConteudo);
    if (EhWindows1252(charset))
        return DeAnsi(corpo);
    if (!charset.isEmpty() && charset != "utf-8" && charset != "utf8") {
        QStringDecoder decodificador(charset.constData());
        if (decodificador.isValid())
            return decodificador.decode(corpo);
    }
    return QString::fromUtf8(corpo);
}

QString TRESTResponse::Content() const
{
    return TextoDoCorpo(RawBytes, ContentType.toLatin1());
}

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
    requisicao.metodo = Method == Metodo::POST ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET");
    requisicao.url = Client->BaseURL.toUtf8();
    if (!m_tipoConteudo.isEmpty())
        requisicao.cabecalhos << "Content-Type: " + m_tipoConteudo;
    requisicao.corpo = m_corpo;
    requisicao.tempoLimiteMs = Timeout;
    requisicao.seguirRedirecionamentos = Client->HandleRedirects && HandleRedirects;

    const RespostaHttp resposta = ClienteHttp().Executa(requisicao);
    Response->StatusCode = resposta.codigo;
    Response->StatusText = TextoDaRazao(resposta.razao);
    Response->ContentType = QString::fromLatin1(resposta.tipoConteudo);
    Response->RawBytes = resposta.corpo;

    if (Client->RaiseExceptionOn500 && resposta.codigo >= 500) {
        QString texto = QStringLiteral("O servidor respondeu com o erro HTTP %1").arg(resposta.codigo);
        if (!resposta.razao.isEmpty())
            texto += u' ' + Response->StatusText;
        throw EHttpErro(texto);
    }
}
