#include "ArquivoRegistro.h"

#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>

// The writer of the settings file, in its fixed form.

namespace {

// Regedit keeps a wrapped hex line, its trailing backslash included, within
// this width (counted in UTF-16 code units, as regedit counts); the reader
// accepts any width.
constexpr qsizetype LarguraLinhaHex = 80;

// The writer runs twice: once over a Contador, to learn the size of the
// file, and once over the QByteArray reserved to that size, which then
// never grows (growing a large buffer would hold two of them at once).
class Contador {
public:
    void append(char) { ++m_tamanho; }
    void append(const char*, qsizetype n) { m_tamanho += n; }
    void append(QByteArrayView texto) { m_tamanho += texto.size(); }
    qsizetype size() const { return m_tamanho; }

private:
    qsizetype m_tamanho = 0;
};

// Appends a text as UTF-8, with \ and " escaped when asked. An unpaired
// surrogate (never in a name this program writes) goes out as U+FFFD.
template <typename Saida>
void AcrescentaTexto(Saida& saida, QStringView texto, bool escapa)
{
    QStringEncoder codificador(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QVarLengthArray<char, 256> utf8(codificador.requiredSpace(texto.size()));
    utf8.resize(codificador.appendToBuffer(utf8.data(), texto) - utf8.data());
    const QByteArrayView bytes(utf8.data(), utf8.size());
    if (!escapa) {
        saida.append(bytes);
        return;
    }
    // \ and " are single bytes in UTF-8, never part of another character.
    qsizetype trecho = 0; // start of the run not yet copied
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' || bytes[i] == '"') {
            saida.append(bytes.sliced(trecho, i - trecho));
            saida.append('\\');
            trecho = i; // the character itself goes with the next run
        }
    }
    saida.append(bytes.sliced(trecho));
}

// The value's name as written; returns its width in UTF-16 code units.
template <typename Saida>
qsizetype EscreveNome(Saida& saida, const QString& nome)
{
    if (nome.isEmpty()) {
        saida.append('@');
        return 1;
    }
    saida.append('"');
    AcrescentaTexto(saida, nome, true);
    saida.append('"');
    return nome.size() + 2 + nome.count(u'\\') + nome.count(u'"');
}

// The text of REG_SZ bytes that hold exactly one text plus its NUL, when
// that text can stand between quotes: no code unit below U+0020 (no line
// break, no NUL) and no unpaired surrogate, which UTF-8 cannot carry.
std::optional<QString> TextoEntreAspas(const QByteArray& dados)
{
    if (dados.size() < 2 || dados.size() % 2 != 0)
        return std::nullopt;
    QString texto = TextoDeBytes(dados);
    if (texto.back() != u'\0')
        return std::nullopt;
    texto.chop(1);
    if (std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x20; })
        || !QStringView(texto).isValidUtf16())
        return std::nullopt;
    return texto;
}

template <typename Saida>
void EscreveHex(Saida& saida, qsizetype larguraPrefixo, const QByteArray& dados)
{
    static const char digitos[] = "0123456789abcdef";
    qsizetype coluna = larguraPrefixo;
    qsizetype naLinha = 0;
    for (qsizetype i = 0; i < dados.size(); ++i) {
        const bool ultimo = i + 1 == dados.size();
        if (naLinha > 0 && coluna + 3 >= LarguraLinhaHex) {
            saida.append("\\\n  ");
            coluna = 2;
            naLinha = 0;
        }
        const auto b = static_cast<unsigned char>(dados[i]);
        const char par[] = {digitos[b >> 4], digitos[b & 0x0F], ','};
        saida.append(par, ultimo ? 2 : 3);
        coluna += ultimo ? 2 : 3;
        ++naLinha;
    }
    saida.append('\n');
}

// Appends `numero` in lower-case hexadecimal, at least `largura` digits
// (std::to_chars, which no locale touches); returns how many it wrote.
template <typename Saida>
qsizetype AcrescentaHexadecimal(Saida& saida, quint32 numero, qsizetype largura)
{
    char digitos[8];
    const qsizetype quantos = std::to_chars(digitos, digitos + sizeof digitos, numero, 16).ptr - digitos;
    for (qsizetype i = quantos; i < largura; ++i)
        saida.append('0');
    saida.append(digitos, quantos);
    return qMax(quantos, largura);
}

template <typename Saida>
void EscreveValor(Saida& saida, const ValorRegistro& valor)
{
    const qsizetype larguraNome = EscreveNome(saida, valor.nome);
    if (valor.tipo == TipoRegistro::Texto) {
        if (const std::optional<QString> texto = TextoEntreAspas(valor.dados)) {
            saida.append("=\"");
            AcrescentaTexto(saida, *texto, true);
            saida.append("\"\n");
            return;
        }
    }
    if (valor.tipo == TipoRegistro::Dword && valor.dados.size() == 4) {
        quint32 numero = 0;
        for (int i = 3; i >= 0; --i)
            numero = (numero << 8) | static_cast<unsigned char>(valor.dados[i]);
        saida.append("=dword:");
        AcrescentaHexadecimal(saida, numero, 8);
        saida.append('\n');
        return;
    }
    qsizetype larguraTipo = 5; // =hex:
    if (valor.tipo == TipoRegistro::Binario) {
        saida.append("=hex:");
    } else {
        saida.append("=hex(");
        larguraTipo = 7 + AcrescentaHexadecimal(saida, static_cast<quint32>(valor.tipo), 1);
        saida.append("):");
    }
    EscreveHex(saida, larguraNome + larguraTipo, valor.dados);
}

template <typename Saida>
void EscreveDocumento(Saida& saida, const DocumentoRegistro& documento)
{
    saida.append(CabecalhoArquivoRegistro);
    saida.append("\n\n");
    for (const ChaveRegistro& chave : documento.Chaves()) {
        saida.append('[');
        AcrescentaTexto(saida, chave.Nome(), false);
        saida.append("]\n");
        for (const ValorRegistro& valor : chave.Valores())
            EscreveValor(saida, valor);
        saida.append('\n');
    }
}

} // namespace

QByteArray EscreveDocumentoRegistro(const DocumentoRegistro& documento)
{
    Contador contador;
    EscreveDocumento(contador, documento);
    QByteArray saida;
    saida.reserve(contador.size());
    EscreveDocumento(saida, documento);
    Q_ASSERT(saida.size() == contador.size());
    return saida;
}
