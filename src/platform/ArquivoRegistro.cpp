/*
 * Reads and writes settings files in the registry-export text layout: a header line, then [key]
 * lines, each followed by name=value lines. LeDocumentoRegistro decodes the bytes as UTF-8, walks
 * the lines and fills a DocumentoRegistro through Obtem and Grava. EscreveDocumentoRegistro walks
 * the same keys and values back out in their stored order. Keys and values are indexed by a
 * case-insensitive lookup text (ChaveDeBusca) that maps to a position in a list, so a lookup
 * ignores case while the order of first appearance and the first spelling are kept. Text values
 * are held as UTF-16 little-endian bytes with a terminating NUL (BytesDeTexto, TextoDeBytes), and
 * every syntax fault throws ErroSintaxeRegistro with the 1-based line.
 */
#include "ArquivoRegistro.h"

#include <QStringDecoder>
#include <QStringView>

namespace {

// The writer always puts out the first header; the reader accepts either one.
const QString CabecalhoVersao5 = QStringLiteral("Windows Registry Editor Version 5.00");
const QString CabecalhoRegedit4 = QStringLiteral("REGEDIT4");

// Regedit keeps a wrapped hex line, its trailing backslash included, within
// this width; the reader accepts any width.
constexpr qsizetype LarguraLinhaHex = 80;

// Names are compared ignoring letter case. Nearly every name is ASCII, and
// folding that by hand keeps the load of a full key cheap.
QString ChaveDeBusca(const QString& nome)
{
    QString chave(nome.size(), Qt::Uninitialized);
    QChar* q = chave.data();
    for (const QChar c : nome) {
        const char16_t u = c.unicode();
        // On the first code unit at or above 0x80 the partial copy is dropped and the whole name
        // is case-folded; otherwise only A–Z are lowered by adding 32, e.g. 'K' (0x4B) becomes 'k'
        // (0x6B).
        if (u >= 0x80)
            return nome.toCaseFolded();
        *q++ = QChar(u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + 32) : u);
    }
    return chave;
}

bool EhEspaco(QChar c)
{
    return c == u' ' || c == u'\t';
}

int ValorHex(QChar c)
{
    // Callers take -1 as "not a hex digit"; any other result is 0 to 15.
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

QStringView Apara(QStringView s)
{
    // Only spaces and tabs are trimmed; the reader removes a trailing CR before calling this.
    qsizetype ini = 0;
    qsizetype fim = s.size();
    while (ini < fim && EhEspaco(s[ini]))
        ++ini;
    while (fim > ini && EhEspaco(s[fim - 1]))
        --fim;
    return s.sliced(ini, fim - ini);
}

// Reads the text between double quotes that starts at `pos` (on the quote),
// undoing the \\ and \" escapes; `pos` ends after the closing quote.
QString LeEntreAspas(QStringView linha, qsizetype& pos, int numLinha, const QString& oQue)
{
    QString texto;
    ++pos; // opening quote
    // Unescaped runs are copied as whole slices, so "a\"b" costs three appends and gives a"b.
    qsizetype trecho = pos; // start of the run not yet copied
    while (pos < linha.size()) {
        const QChar c = linha[pos];
        if (c == u'"') {
            texto.append(linha.sliced(trecho, pos - trecho));
            ++pos;
            return texto;
        }
        if (c == u'\\') {
            // A backslash as the last character leaves the loop and ends in the no-closing-quote
            // error.
            if (pos + 1 >= linha.size())
                break;
            const QChar seguinte = linha[pos + 1];
            if (seguinte != u'\\' && seguinte != u'"')
                throw ErroSintaxeRegistro(numLinha, QStringLiteral("invalid escape \"\\%1\" in the %2").arg(seguinte, oQue));
            texto.append(linha.sliced(trecho, pos - trecho));
            texto.append(seguinte);
            pos += 2;
            trecho = pos;
            continue;
        }
        // A raw control character in a quoted text is a damaged file, not
        // data: the writer never puts one there.
        if (c.unicode() < 0x20 && c != u'\t')
            throw ErroSintaxeRegistro(numLinha, QStringLiteral("control character U+%1 in the %2")
                                                    .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                                    .arg(oQue));
        ++pos;
    }
    throw ErroSintaxeRegistro(numLinha, QStringLiteral("the %1 has no closing quote").arg(oQue));
}

// Appends the bytes of one physical line of a hex list. Returns true when
// the line ends with a backslash, i.e. the list goes on on the next line.
bool LeListaHex(QStringView linha, qsizetype pos, QByteArray& dados, int numLinha)
{
    // The list alternates byte and comma: "01,02" reads 0x01 and 0x02, and an empty list after
    // "hex:" gives no bytes and no continuation.
    bool esperaByte = true; // at the start, or right after a comma
    for (;;) {
        while (pos < linha.size() && EhEspaco(linha[pos]))
            ++pos;
        if (pos >= linha.size())
            return false;
        const QChar c = linha[pos];
        if (c == u'\\') {
            ++pos;
            while (pos < linha.size() && EhEspaco(linha[pos]))
                ++pos;
            if (pos < linha.size())
                throw ErroSintaxeRegistro(numLinha, QStringLiteral("text after the line-continuation backslash"));
            // A continued line must end "xx,\", which is how EscreveHex wraps; "01\" is refused.
            if (!esperaByte)
                throw ErroSintaxeRegistro(numLinha, QStringLiteral("missing comma before the line-continuation backslash"));
            return true;
        }
        if (!esperaByte) {
            if (c != u',')
                throw ErroSintaxeRegistro(numLinha, QStringLiteral("expected a comma in the hex list, found \"%1\"").arg(c));
            ++pos;
            esperaByte = true;
            continue;
        }
        const int alto = ValorHex(c);
        if (alto < 0)
            throw ErroSintaxeRegistro(numLinha, QStringLiteral("invalid hex byte in the list at \"%1\"").arg(c));
        int valor = alto;
        ++pos;
        if (pos < linha.size()) {
            const int baixo = ValorHex(linha[pos]);
            if (baixo >= 0) {
                // Two digits "4a" give 4*16+10 = 74; a lone digit "f" gives 0x0f, and a third
                // digit is refused.
                valor = alto * 16 + baixo;
                ++pos;
                if (pos < linha.size() && ValorHex(linha[pos]) >= 0)
                    throw ErroSintaxeRegistro(numLinha, QStringLiteral("a hex byte has more than two digits"));
            }
        }
        dados.append(static_cast<char>(valor));
        esperaByte = false;
    }
}

bool ComecaSemCaixa(QStringView s, qsizetype pos, QLatin1StringView prefixo)
{
    return s.sliced(pos).startsWith(prefixo, Qt::CaseInsensitive);
}

// A value line being read; a hex list may continue over several lines.
struct ValorEmLeitura {
    QString nome;
    quint32 tipo = 0;
    QByteArray dados;
};

// Parses one value line. Returns true when its hex list continues.
bool LeLinhaValor(QStringView linha, int numLinha, ValorEmLeitura& valor)
{
    qsizetype pos = 0;
    // The caller passes only lines that start with a quote or '@', so the first character exists;
    // '@' is the unnamed value.
    if (linha[0] == u'@') {
        valor.nome.clear();
        pos = 1;
    } else {
        valor.nome = LeEntreAspas(linha, pos, numLinha, QStringLiteral("value name"));
    }
    while (pos < linha.size() && EhEspaco(linha[pos]))
        ++pos;
    if (pos >= linha.size() || linha[pos] != u'=')
        throw ErroSintaxeRegistro(numLinha, QStringLiteral("expected \"=\" after the value name"));
    ++pos;
    while (pos < linha.size() && EhEspaco(linha[pos]))
        ++pos;
    if (pos >= linha.size())
        throw ErroSintaxeRegistro(numLinha, QStringLiteral("the value has no data"));

    valor.dados.clear();
    if (linha[pos] == u'"') {
        const QString texto = LeEntreAspas(linha, pos, numLinha, QStringLiteral("text"));
        if (pos < linha.size())
            throw ErroSintaxeRegistro(numLinha, QStringLiteral("text after the closing quote"));
        valor.tipo = TipoDado::Texto;
        valor.dados = BytesDeTexto(texto);
        return false;
    }
    if (ComecaSemCaixa(linha, pos, QLatin1StringView("dword:"))) {
        // The digits run to the end of the already trimmed line; at most 8 of them cannot overflow
        // quint32.
        const QStringView digitos = linha.sliced(pos + 6);
        if (digitos.isEmpty() || digitos.size() > 8)
            throw ErroSintaxeRegistro(numLinha, QStringLiteral("a dword needs 1 to 8 hex digits"));
        quint32 numero = 0;
        for (const QChar c : digitos) {
            const int d = ValorHex(c);
            if (d < 0)
                throw ErroSintaxeRegistro(numLinha, QStringLiteral("invalid hex digit \"%1\" in the dword").arg(c));
            numero = numero * 16 + static_cast<quint32>(d);
        }
        valor.tipo = TipoDado::Dword;
        for (int i = 0; i < 4; ++i)
            valor.dados.append(static_cast<char>((numero >> (8 * i)) & 0xFF));
        return false;
    }
    if (ComecaSemCaixa(linha, pos, QLatin1StringView("hex:"))) {
        valor.tipo = TipoDado::Binario;
        return LeListaHex(linha, pos + 4, valor.dados, numLinha);
    }
    if (ComecaSemCaixa(linha, pos, QLatin1StringView("hex("))) {
        qsizetype p = pos + 4;
        quint64 tipo = 0;
        int digitos = 0;
        // The type is gathered in 64 bits, so nine or more digits cannot wrap before the digit
        // count refuses them; hex(2a): gives type 42.
        while (p < linha.size() && ValorHex(linha[p]) >= 0) {
            tipo = tipo * 16 + static_cast<quint64>(ValorHex(linha[p]));
            ++p;
            ++digitos;
        }
        // p + 1 < size makes sure both the ')' and the ':' are present before they are compared.
        if (digitos == 0 || digitos > 8 || p + 1 >= linha.size() || linha[p] != u')' || linha[p + 1] != u':')
            throw ErroSintaxeRegistro(numLinha, QStringLiteral("invalid data type; expected hex(N): with N in hex"));
        valor.tipo = static_cast<quint32>(tipo);
        return LeListaHex(linha, p + 2, valor.dados, numLinha);
    }
    if (linha[pos] == u'-')
        throw ErroSintaxeRegistro(numLinha, QStringLiteral("a value deletion (=-) has no place in a settings file"));
    throw ErroSintaxeRegistro(numLinha, QStringLiteral("unknown data; expected \"text\", dword:, hex: or hex(N):"));
}

// The line (1-based) of the first byte sequence that is not UTF-8.
int LinhaUtf8Invalida(const QByteArray& conteudo)
{
    // Each '\n'-ended line is decoded alone with a fresh decoder, so the count matches the
    // reader's, which also splits on '\n'; a newline byte never sits inside a multibyte UTF-8
    // sequence.
    int numLinha = 1;
    qsizetype inicio = 0;
    while (inicio <= conteudo.size()) {
        qsizetype fim = conteudo.indexOf('\n', inicio);
        if (fim < 0)
            fim = conteudo.size();
        QStringDecoder decodificador(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString ignorado = decodificador(QByteArrayView(conteudo).sliced(inicio, fim - inicio));
        if (decodificador.hasError())
            return numLinha;
        inicio = fim + 1;
        ++numLinha;
    }
    return numLinha;
}

QString NomeEntreAspas(const QString& nome)
{
    // An empty name is written as @, the form LeLinhaValor reads back as the unnamed value.
    if (nome.isEmpty())
        return QStringLiteral("@");
    QString saida;
    saida.reserve(nome.size() + 2);
    saida.append(u'"');
    for (const QChar c : nome) {
        if (c == u'\\' || c == u'"')
            saida.append(u'\\');
        saida.append(c);
    }
    saida.append(u'"');
    return saida;
}

// True when the REG_SZ bytes hold exactly one text plus its NUL and that
// text can stand between quotes: no code unit below U+0020 (no line break,
// no NUL) and no unpaired surrogate, which UTF-8 cannot carry.
bool TextoCabeEntreAspas(const QByteArray& dados, QString& texto)
{
    // At least one code unit (the NUL) and an even length are needed: "ab" is stored as 61 00 62
    // 00 00 00.
    if (dados.size() < 2 || dados.size() % 2 != 0)
        return false;
    texto = TextoDeBytes(dados);
    if (texto.back() != QChar(u'\0'))
        return false;
    texto.chop(1);
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        // A second NUL inside the data also fails here, so such a value is written as a hex list.
        if (c.unicode() < 0x20)
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= n || !texto[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

void EscreveHex(QString& saida, const QString& prefixo, const QByteArray& dados)
{
    static const char16_t digitos[] = u"0123456789abcdef";
    saida.append(prefixo);
    qsizetype coluna = prefixo.size();
    qsizetype naLinha = 0;
    for (qsizetype i = 0; i < dados.size(); ++i) {
        const bool ultimo = i + 1 == dados.size();
        // The prefix counts toward the first line. With prefix "x"=hex: (8 columns) byte i starts
        // at column 8+3i, so 23 bytes fit before the wrap, and each following line holds 25 bytes
        // after its two-space indent. naLinha > 0 puts at least one byte on a line even after a
        // long prefix.
        if (naLinha > 0 && coluna + 3 >= LarguraLinhaHex) {
            saida.append(QStringLiteral("\\\n  "));
            coluna = 2;
            naLinha = 0;
        }
        const auto b = static_cast<unsigned char>(dados[i]);
        saida.append(QChar(digitos[b >> 4]));
        saida.append(QChar(digitos[b & 0x0F]));
        coluna += 2;
        // The last byte gets no comma, and every wrapped line ends in "xx,\", as LeListaHex
        // requires.
        if (!ultimo) {
            saida.append(u',');
            ++coluna;
        }
        ++naLinha;
    }
    // Empty data gives just the prefix, which the reader takes back as an empty list.
    saida.append(u'\n');
}

void EscreveValor(QString& saida, const ValorRegistro& valor)
{
    const QString nome = NomeEntreAspas(valor.nome);
    if (valor.tipo == TipoDado::Texto) {
        QString texto;
        if (TextoCabeEntreAspas(valor.dados, texto)) {
            saida.append(nome);
            saida.append(QStringLiteral("=\""));
            for (const QChar c : std::as_const(texto)) {
                if (c == u'\\' || c == u'"')
                    saida.append(u'\\');
                saida.append(c);
            }
            saida.append(QStringLiteral("\"\n"));
            return;
        }
    }
    if (valor.tipo == TipoDado::Dword && valor.dados.size() == 4) {
        quint32 numero = 0;
        // The four bytes are rebuilt from the high end down: 02 01 00 00 gives 0x102, written as
        // 00000102.
        for (int i = 3; i >= 0; --i)
            numero = (numero << 8) | static_cast<unsigned char>(valor.dados[i]);
        saida.append(nome);
        saida.append(QStringLiteral("=dword:"));
        saida.append(QString::number(numero, 16).rightJustified(8, u'0'));
        saida.append(u'\n');
        return;
    }
    // Text that cannot stand between quotes, a dword not of 4 bytes, and any other type are
    // written as hex(N): with N in hex, so reading gives back the same type and bytes.
    const QString tipo = valor.tipo == TipoDado::Binario
                             ? QStringLiteral("hex:")
                             : QStringLiteral("hex(%1):").arg(valor.tipo, 0, 16);
    EscreveHex(saida, nome + u'=' + tipo, valor.dados);
}

} // namespace

const ValorRegistro* ChaveRegistro::Localiza(const QString& nome) const
{
    const auto it = m_indice.constFind(ChaveDeBusca(nome));
    // The pointer is into the value list, so an append by Grava may move what it points to.
    return it == m_indice.cend() ? nullptr : &m_valores[*it];
}

void ChaveRegistro::Grava(const QString& nome, quint32 tipo, const QByteArray& dados)
{
    const QString chave = ChaveDeBusca(nome);
    const auto it = m_indice.constFind(chave);
    // A name seen again in any letter case keeps its first spelling and position; only its type
    // and data are replaced, so in a file the last line for a name wins.
    if (it != m_indice.cend()) {
        ValorRegistro& existente = m_valores[*it];
        existente.tipo = tipo;
        existente.dados = dados;
        return;
    }
    m_indice.insert(chave, m_valores.size());
    m_valores.append(ValorRegistro{nome, tipo, dados});
}

const ChaveRegistro* DocumentoRegistro::Localiza(const QString& nomeChave) const
{
    const auto it = m_indice.constFind(ChaveDeBusca(nomeChave));
    return it == m_indice.cend() ? nullptr : &m_chaves[*it];
}

ChaveRegistro* DocumentoRegistro::Localiza(const QString& nomeChave)
{
    const auto it = m_indice.constFind(ChaveDeBusca(nomeChave));
    return it == m_indice.cend() ? nullptr : &m_chaves[*it];
}

ChaveRegistro& DocumentoRegistro::Obtem(const QString& nomeChave)
{
    if (ChaveRegistro* existente = Localiza(nomeChave))
        return *existente;
    // A key named twice in a file merges into the first. The reader takes a fresh pointer from
    // each call, since an append may move earlier keys.
    m_indice.insert(ChaveDeBusca(nomeChave), m_chaves.size());
    m_chaves.append(ChaveRegistro(nomeChave));
    return m_chaves.back();
}

QByteArray BytesDeTexto(const QString& texto)
{
    QByteArray dados;
    // Low byte first for each code unit, then two zero bytes: "Hi" becomes 48 00 69 00 00 00.
    dados.resize((texto.size() + 1) * 2);
    char* p = dados.data();
    for (const QChar c : texto) {
        *p++ = static_cast<char>(c.unicode() & 0xFF);
        *p++ = static_cast<char>(c.unicode() >> 8);
    }
    *p++ = 0;
    *p = 0;
    return dados;
}

QString TextoDeBytes(const QByteArray& dados)
{
    // An odd trailing byte is ignored, and NULs are kept in the text.
    const qsizetype n = dados.size() / 2;
    QString texto(n, Qt::Uninitialized);
    QChar* q = texto.data();
    for (qsizetype i = 0; i < n; ++i) {
        const auto baixo = static_cast<unsigned char>(dados[2 * i]);
        const auto alto = static_cast<unsigned char>(dados[2 * i + 1]);
        q[i] = QChar(static_cast<char16_t>(baixo | (alto << 8)));
    }
    return texto;
}

DocumentoRegistro LeDocumentoRegistro(const QByteArray& bruto)
{
    QByteArrayView conteudo(bruto);
    if (conteudo.startsWith("\xEF\xBB\xBF"))
        conteudo = conteudo.sliced(3);

    QStringDecoder decodificador(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString texto = decodificador(conteudo);
    // The whole file is decoded first; only when that fails is it rescanned to name the line.
    if (decodificador.hasError())
        throw ErroSintaxeRegistro(LinhaUtf8Invalida(conteudo.toByteArray()), QStringLiteral("the line is not UTF-8 text"));

    DocumentoRegistro documento;
    ChaveRegistro* chaveAtual = nullptr;
    bool cabecalhoVisto = false;
    bool continua = false;
    ValorEmLeitura valor;
    int numLinha = 0;

    const auto concluiValor = [&] {
        // chaveAtual is set here: a value line is refused before the first key.
        chaveAtual->Grava(valor.nome, valor.tipo, valor.dados);
        continua = false;
    };

    for (const QStringView bruta : QStringView(texto).tokenize(u'\n')) {
        // Blank and comment lines are counted too, so error numbers match the file.
        ++numLinha;
        QStringView linha = bruta;
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        linha = Apara(linha);

        if (continua) {
            // A blank line ends a continued list; any other line, a comment included, is read as
            // more hex and fails if it is not.
            if (linha.isEmpty()) {
                concluiValor();
                continue;
            }
            continua = LeListaHex(linha, 0, valor.dados, numLinha);
            if (!continua)
                concluiValor();
            continue;
        }
        if (linha.isEmpty() || linha.startsWith(u';'))
            continue;
        // Only blank and comment lines may come before the header.
        if (!cabecalhoVisto) {
            if (linha != CabecalhoVersao5 && linha != CabecalhoRegedit4)
                throw ErroSintaxeRegistro(numLinha, QStringLiteral("expected the header \"%1\"").arg(CabecalhoVersao5));
            cabecalhoVisto = true;
            continue;
        }
        if (linha.startsWith(u'[')) {
            // Size 3 is the least a name can have: "[]" is refused.
            if (!linha.endsWith(u']') || linha.size() < 3)
                throw ErroSintaxeRegistro(numLinha, QStringLiteral("a key line must be [name]"));
            const QStringView nome = linha.sliced(1, linha.size() - 2);
            if (nome.startsWith(u'-'))
                throw ErroSintaxeRegistro(numLinha, QStringLiteral("a key deletion ([-...]) has no place in a settings file"));
            chaveAtual = &documento.Obtem(nome.toString());
            continue;
        }
        if (linha.startsWith(u'"') || linha.startsWith(u'@')) {
            if (!chaveAtual)
                throw ErroSintaxeRegistro(numLinha, QStringLiteral("a value before the first key"));
            continua = LeLinhaValor(linha, numLinha, valor);
            if (!continua)
                concluiValor();
            continue;
        }
        throw ErroSintaxeRegistro(numLinha, QStringLiteral("not a key, value or comment line"));
    }
    // A list that reaches the end of the file still ending in a backslash keeps the bytes read so
    // far.
    if (continua)
        concluiValor(); // a continued list that meets the end of the file
    return documento;
}

QByteArray EscreveDocumentoRegistro(const DocumentoRegistro& documento)
{
    QString saida;
    saida.reserve(8192);
    // The version-5 header is always written, whichever one the file was read with, and a blank
    // line follows each key.
    saida.append(CabecalhoVersao5);
    saida.append(QStringLiteral("\n\n"));
    for (const ChaveRegistro& chave : documento.Chaves()) {
        saida.append(u'[');
        saida.append(chave.Nome());
        saida.append(QStringLiteral("]\n"));
        for (const ValorRegistro& valor : chave.Valores())
            EscreveValor(saida, valor);
        saida.append(u'\n');
    }
    // Written as UTF-8 without a byte-order mark.
    return saida.toUtf8();
}
