#include "LeituraJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// Walks the top level of a text that Qt's parser has already accepted as a
// JSON object; each step still checks its bounds, and gives up (-1) on
// anything it does not expect rather than trusting that.
class Varredura {
public:
    explicit Varredura(const QByteArray& json) : m_json(json) {}

    qsizetype PulaEspacos(qsizetype i) const
    {
        while (i < m_json.size() && EhEspaco(m_json[i]))
            ++i;
        return i;
    }

    bool Eh(qsizetype i, char c) const { return i >= 0 && i < m_json.size() && m_json[i] == c; }

    // From an opening quote to just past the closing one.
    qsizetype PulaTexto(qsizetype i) const
    {
        if (!Eh(i, '"'))
            return -1;
        for (++i; i < m_json.size(); ++i) {
            if (m_json[i] == '\\')
                ++i;
            else if (m_json[i] == '"')
                return i + 1;
        }
        return -1;
    }

    // From the first character of a value to just past it.
    qsizetype PulaValor(qsizetype i) const
    {
        if (i < 0 || i >= m_json.size())
            return -1;
        const char inicio = m_json[i];
        if (inicio == '"')
            return PulaTexto(i);
        if (inicio == '{' || inicio == '[') {
            // Nesting is counted, not followed: no recursion, whatever the depth.
            qsizetype profundidade = 0;
            while (i < m_json.size()) {
                const char c = m_json[i];
                if (c == '"') {
                    i = PulaTexto(i);
                    if (i < 0)
                        return -1;
                    continue;
                }
                if (c == '{' || c == '[')
                    ++profundidade;
                else if ((c == '}' || c == ']') && --profundidade == 0)
                    return i + 1;
                ++i;
            }
            return -1;
        }
        // A number, true, false or null.
        while (i < m_json.size() && !EhEspaco(m_json[i]) && m_json[i] != ',' && m_json[i] != '}' && m_json[i] != ']')
            ++i;
        return i;
    }

private:
    static bool EhEspaco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    const QByteArray& m_json;
};

// One JSON value given as text, decoded by Qt's parser.
std::optional<QJsonValue> Decodifica(QByteArrayView valor)
{
    QByteArray envolto;
    envolto.reserve(valor.size() + 2);
    envolto += '[';
    envolto += valor;
    envolto += ']';
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(envolto, &erro);
    if (erro.error != QJsonParseError::NoError || !documento.isArray() || documento.array().size() != 1)
        return std::nullopt;
    return documento.array().at(0);
}

bool NomeIgual(QByteArrayView token, QStringView nome)
{
    // token holds the quotes; without a backslash the text is the bytes between them.
    const QByteArrayView interior = token.sliced(1, token.size() - 2);
    if (!interior.contains('\\'))
        return QString::fromUtf8(interior) == nome;
    const std::optional<QJsonValue> decodificado = Decodifica(token);
    return decodificado && decodificado->isString() && decodificado->toString() == nome;
}

} // namespace

std::optional<QJsonValue> PrimeiroMembro(const QByteArray& json, QStringView nome)
{
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(json, &erro);
    if (erro.error != QJsonParseError::NoError || !documento.isObject())
        return std::nullopt;

    const Varredura varredura(json);
    qsizetype i = varredura.PulaEspacos(0);
    if (!varredura.Eh(i, '{'))
        return std::nullopt;
    i = varredura.PulaEspacos(i + 1);
    if (varredura.Eh(i, '}'))
        return std::nullopt;
    for (;;) {
        const qsizetype fimNome = varredura.PulaTexto(i);
        if (fimNome < 0)
            return std::nullopt;
        const QByteArrayView token = QByteArrayView(json).sliced(i, fimNome - i);
        i = varredura.PulaEspacos(fimNome);
        if (!varredura.Eh(i, ':'))
            return std::nullopt;
        const qsizetype inicioValor = varredura.PulaEspacos(i + 1);
        const qsizetype fimValor = varredura.PulaValor(inicioValor);
        if (fimValor < 0)
            return std::nullopt;
        if (NomeIgual(token, nome))
            return Decodifica(QByteArrayView(json).sliced(inicioValor, fimValor - inicioValor));
        i = varredura.PulaEspacos(fimValor);
        if (!varredura.Eh(i, ','))
            return std::nullopt; // the closing brace: no such member
        i = varredura.PulaEspacos(i + 1);
    }
}

LeituraRetorno LeRetornoAvaliador(int codigo, const QString& conteudo)
{
    if (codigo != 200)
        return LeituraRetorno::CodigoNao200;
    const std::optional<QJsonValue> status = PrimeiroMembro(conteudo.toUtf8(), u"status");
    if (!status)
        return LeituraRetorno::Ilegivel;
    return status->isString() && status->toString() == QStringLiteral("deu certo") ? LeituraRetorno::DeuCerto
                                                                                   : LeituraRetorno::OutroStatus;
}
