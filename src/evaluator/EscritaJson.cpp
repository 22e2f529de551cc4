/*
 * Turns text into JSON: TextoJson quotes and escapes one string into ASCII bytes, and
 * ObjetoJsonTexto joins such members with commas in a byte buffer that Texto wraps in braces.
 */
#include "EscritaJson.h"

QByteArray TextoJson(QStringView texto)
{
    static constexpr char hexa[] = "0123456789ABCDEF";
    QByteArray saida;
    saida.reserve(texto.size() + 2);
    saida += '"';
    for (const QChar caractere : texto) {
        const char16_t unidade = caractere.unicode();
        switch (unidade) {
        case u'"': saida += "\\\""; break;
        case u'\\': saida += "\\\\"; break;
        case u'/': saida += "\\/"; break;
        case u'\b': saida += "\\b"; break;
        case u'\t': saida += "\\t"; break;
        case u'\n': saida += "\\n"; break;
        case u'\f': saida += "\\f"; break;
        case u'\r': saida += "\\r"; break;
        default:
            if (unidade < 32 || unidade > 127) {
                saida += "\\u";
                saida += hexa[(unidade >> 12) & 0xF];
                saida += hexa[(unidade >> 8) & 0xF];
                saida += hexa[(unidade >> 4) & 0xF];
                saida += hexa[unidade & 0xF];
            } else {
                saida += char(unidade);
            }
        }
    }
    saida += '"';
    return saida;
}

void ObjetoJsonTexto::AdicionaPar(QStringView nome, QStringView valor)
{
    // Skipping empty values keeps the comma rule right: a comma goes before every written member
    // but the first.
    if (valor.isEmpty())
        return;
    if (!m_membros.isEmpty())
        m_membros += ',';
    m_membros += TextoJson(nome);
    m_membros += ':';
    m_membros += TextoJson(valor);
}

QByteArray ObjetoJsonTexto::Texto() const
{
    return '{' + m_membros + '}';
}
