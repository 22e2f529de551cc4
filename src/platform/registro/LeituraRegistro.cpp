#include "ArquivoRegistro.h"

#include <QStringDecoder>

// The reader of the settings file. The file is read as bytes: every line is
// checked to be UTF-8 first, and only names and texts are decoded, so
// reading holds little more than the file itself and what it describes.

namespace {

constexpr QByteArrayView CabecalhoRegedit4 = "REGEDIT4";
constexpr QByteArrayView MarcaUtf8 = "\xEF\xBB\xBF";
constexpr QByteArrayView MarcaUtf16Le = "\xFF\xFE";

bool EhEspaco(char c)
{
    return c == ' ' || c == '\t';
}

int ValorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArrayView Apara(QByteArrayView s)
{
    qsizetype ini = 0;
    qsizetype fim = s.size();
    while (ini < fim && EhEspaco(s[ini]))
        ++ini;
    while (fim > ini && EhEspaco(s[fim - 1]))
        --fim;
    return s.sliced(ini, fim - ini);
}

// ---- encodings -----------------------------------------------------------

// The line (1-based) of the first part of `texto` that `valido` refuses
// (a byte sequence that is not UTF-8, or an unpaired surrogate); 0 when it
// takes all of it. A newline never sits inside a UTF-8 sequence or a
// surrogate pair, so the first line that fails alone holds the first bad
// one: only a damaged file is scanned line by line.
template <typename Vista, typename Valido>
int LinhaInvalida(Vista texto, const Valido& valido)
{
    if (valido(texto))
        return 0;
    int linha = 1;
    qsizetype inicio = 0;
    qsizetype fim;
    while ((fim = texto.indexOf(u'\n', inicio)) >= 0) {
        if (!valido(texto.sliced(inicio, fim - inicio)))
            return linha;
        inicio = fim + 1;
        ++linha;
    }
    return linha; // every line before it is valid, so the last one is not
}

// A UTF-16LE file (its byte-order mark already taken off) as text. An
// unpaired surrogate, or a last byte that is half a code unit, is refused
// with its line.
QString TextoDeUtf16Le(QByteArrayView bytes)
{
    QString texto = TextoDeBytes(bytes);
    if (const int linha = LinhaInvalida(QStringView(texto), [](QStringView s) { return s.isValidUtf16(); }))
        throw ErroSintaxeRegistro(linha, QStringLiteral("a linha não é texto UTF-16 (um substituto sem par)"));
    if (bytes.size() % 2 != 0)
        throw ErroSintaxeRegistro(static_cast<int>(texto.count(u'\n')) + 1,
                                  QStringLiteral("o arquivo termina no meio de um caractere UTF-16"));
    return texto;
}

// Text already checked to be UTF-8. A U+FEFF at its start is a character
// of a name or a text, not a byte-order mark to drop.
QString DeUtf8(QByteArrayView bytes)
{
    QStringDecoder decodificador(QStringConverter::Utf8,
                                 QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decodificador(bytes);
}

// The character that starts at `pos`, for a message (the text is UTF-8).
QString CaractereEm(QByteArrayView linha, qsizetype pos)
{
    const auto c = static_cast<unsigned char>(linha[pos]);
    const qsizetype tamanho = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return DeUtf8(linha.sliced(pos, qMin(tamanho, linha.size() - pos)));
}

// ---- reading -------------------------------------------------------------

// Reads the text between double quotes that starts at `pos` (on the quote),
// undoing the \\ and \" escapes; `pos` ends after the closing quote.
QString LeEntreAspas(QByteArrayView linha, qsizetype& pos, int numLinha, const QString& oQue)
{
    ++pos; // opening quote
    const qsizetype inicio = pos;
    QByteArray semEscapes; // used only once an escape is met
    bool escapou = false;
    qsizetype trecho = pos; // start of the run not yet copied
    while (pos < linha.size()) {
        const char c = linha[pos];
        if (c == '"') {
            QString texto;
            if (!escapou) {
                texto = DeUtf8(linha.sliced(inicio, pos - inicio));
            } else {
                semEscapes.append(linha.sliced(trecho, pos - trecho));
                texto = DeUtf8(semEscapes);
            }
            ++pos;
            return texto;
        }
        if (c == '\\') {
            if (pos + 1 >= linha.size())
                break;
            const char seguinte = linha[pos + 1];
            if (seguinte != '\\' && seguinte != '"')
                throw ErroSintaxeRegistro(
                    numLinha, QStringLiteral("escape inválido \"\\%1\" no %2").arg(CaractereEm(linha, pos + 1), oQue));
            escapou = true;
            semEscapes.append(linha.sliced(trecho, pos - trecho));
            semEscapes.append(seguinte);
            pos += 2;
            trecho = pos;
            continue;
        }
        // A raw control character in a quoted text is a damaged file, not
        // data: the writer never puts one there.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            throw ErroSintaxeRegistro(numLinha, QStringLiteral("caractere de controle U+%1 no %2")
                                                    .arg(static_cast<unsigned char>(c), 4, 16, QLatin1Char('0'))
                                                    .arg(oQue));
        ++pos;
    }
    throw ErroSintaxeRegistro(numLinha, QStringLiteral("o %1 não tem as aspas de fechamento").arg(oQue));
}

// Appends the bytes of one physical line of a hex list. Returns true when
// the line ends with a backslash, i.e. the list goes on on the next line.
bool LeListaHex(QByteArrayView linha, qsizetype pos, QByteArray& dados, int numLinha)
{
    bool esperaByte = true; // at the start, or right after a comma
    for (;;) {
        while (pos < linha.size() && EhEspaco(linha[pos]))
            ++pos;
        if (pos >= linha.size())
            return false;
        const char c = linha[pos];
        if (c == '\\') {
            ++pos;
            while (pos < linha.size() && EhEspaco(linha[pos]))
                ++pos;
            if (pos < linha.size())
                throw ErroSintaxeRegistro(numLinha,
                                          QStringLiteral("texto depois da barra invertida que continua a linha"));
            if (!esperaByte)
                throw ErroSintaxeRegistro(
                    numLinha, QStringLiteral("falta a vírgula antes da barra invertida que continua a linha"));
            return true;
        }
        if (!esperaByte) {
            if (c != ',')
                throw ErroSintaxeRegistro(numLinha,
                                          QStringLiteral("esperava uma vírgula na lista hexadecimal, encontrou \"%1\"")
                                              .arg(CaractereEm(linha, pos)));
            ++pos;
            esperaByte = true;
            continue;
        }
        const int alto = ValorHex(c);
        if (alto < 0)
            throw ErroSintaxeRegistro(
                numLinha, QStringLiteral("byte hexadecimal inválido na lista em \"%1\"").arg(CaractereEm(linha, pos)));
        int valor = alto;
        ++pos;
        if (pos < linha.size()) {
            const int baixo = ValorHex(linha[pos]);
            if (baixo >= 0) {
                valor = alto * 16 + baixo;
                ++pos;
                if (pos < linha.size() && ValorHex(linha[pos]) >= 0)
                    throw ErroSintaxeRegistro(numLinha, QStringLiteral("um byte hexadecimal tem mais de dois dígitos"));
            }
        }
        dados.append(static_cast<char>(valor));
        esperaByte = false;
    }
}

bool ComecaSemCaixa(QByteArrayView s, qsizetype pos, QByteArrayView prefixo)
{
    const QByteArrayView resto = s.sliced(pos);
    if (resto.size() < prefixo.size())
        return false;
    for (qsizetype i = 0; i < prefixo.size(); ++i) {
        char c = resto[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        if (c != prefixo[i])
            return false;
    }
    return true;
}

// A value line being read; a hex list may continue over several lines.
struct ValorEmLeitura {
    QString nome;
    TipoRegistro tipo = TipoRegistro::Nenhum;
    QByteArray dados;
};

// Parses one value line. Returns true when its hex list continues.
bool LeLinhaValor(QByteArrayView linha, int numLinha, ValorEmLeitura& valor)
{
    qsizetype pos = 0;
    if (linha[0] == '@') {
        valor.nome.clear();
        pos = 1;
    } else {
        valor.nome = LeEntreAspas(linha, pos, numLinha, QStringLiteral("nome do valor"));
    }
    while (pos < linha.size() && EhEspaco(linha[pos]))
        ++pos;
    if (pos >= linha.size() || linha[pos] != '=')
        throw ErroSintaxeRegistro(numLinha, QStringLiteral("esperava \"=\" depois do nome do valor"));
    ++pos;
    while (pos < linha.size() && EhEspaco(linha[pos]))
        ++pos;
    if (pos >= linha.size())
        throw ErroSintaxeRegistro(numLinha, QStringLiteral("o valor não tem dados"));

    valor.dados = QByteArray();
    if (linha[pos] == '"') {
        const QString texto = LeEntreAspas(linha, pos, numLinha, QStringLiteral("texto"));
        if (pos < linha.size())
            throw ErroSintaxeRegistro(numLinha, QStringLiteral("texto depois das aspas de fechamento"));
        valor.tipo = TipoRegistro::Texto;
        valor.dados = BytesDeTexto(texto);
        return false;
    }
    if (ComecaSemCaixa(linha, pos, "dword:")) {
        const QByteArrayView digitos = linha.sliced(pos + 6);
        if (digitos.isEmpty() || digitos.size() > 8)
            throw ErroSintaxeRegistro(numLinha, QStringLiteral("um dword precisa de 1 a 8 dígitos hexadecimais"));
        quint32 numero = 0;
        for (qsizetype i = 0; i < digitos.size(); ++i) {
            const int d = ValorHex(digitos[i]);
            if (d < 0)
                throw ErroSintaxeRegistro(
                    numLinha,
                    QStringLiteral("dígito hexadecimal inválido \"%1\" no dword").arg(CaractereEm(digitos, i)));
            numero = numero * 16 + static_cast<quint32>(d);
        }
        valor.tipo = TipoRegistro::Dword;
        valor.dados = QByteArray(4, Qt::Uninitialized); // exactly 4 bytes: a file may hold millions
        for (int i = 0; i < 4; ++i)
            valor.dados[i] = static_cast<char>((numero >> (8 * i)) & 0xFF);
        return false;
    }
    if (ComecaSemCaixa(linha, pos, "hex:")) {
        valor.tipo = TipoRegistro::Binario;
        return LeListaHex(linha, pos + 4, valor.dados, numLinha);
    }
    if (ComecaSemCaixa(linha, pos, "hex(")) {
        qsizetype p = pos + 4;
        quint64 tipo = 0;
        int digitos = 0;
        while (p < linha.size() && ValorHex(linha[p]) >= 0) {
            tipo = tipo * 16 + static_cast<quint64>(ValorHex(linha[p]));
            ++p;
            ++digitos;
        }
        if (digitos == 0 || digitos > 8 || p + 1 >= linha.size() || linha[p] != ')' || linha[p + 1] != ':')
            throw ErroSintaxeRegistro(numLinha,
                                      QStringLiteral("tipo de dado inválido; esperava hex(N): com N em hexadecimal"));
        valor.tipo = static_cast<TipoRegistro>(static_cast<quint32>(tipo));
        return LeListaHex(linha, p + 2, valor.dados, numLinha);
    }
    if (linha[pos] == '-')
        throw ErroSintaxeRegistro(numLinha,
                                  QStringLiteral("a exclusão de um valor (=-) não cabe num arquivo de configurações"));
    throw ErroSintaxeRegistro(numLinha,
                              QStringLiteral("dado desconhecido; esperava \"texto\", dword:, hex: ou hex(N):"));
}

// Reads every line of the file. `abreChave` is called with the name of
// each section and gives the key its values go to, or nullptr for a
// section whose values are checked and dropped.
template <typename AbreChave>
void LeLinhas(QByteArray conteudo, const AbreChave& abreChave)
{
    if (QByteArrayView(conteudo).startsWith(MarcaUtf16Le)) {
        const QString exportacao = TextoDeUtf16Le(QByteArrayView(conteudo).sliced(MarcaUtf16Le.size()));
        conteudo = QByteArray(); // the export's bytes go before its UTF-8 copy is made
        conteudo = exportacao.toUtf8();
        conteudo.squeeze(); // made for three bytes a code unit
    }
    QByteArrayView texto(conteudo);
    if (texto.startsWith(MarcaUtf8))
        texto = texto.sliced(MarcaUtf8.size());
    if (const int linha = LinhaInvalida(texto, [](QByteArrayView s) { return s.isValidUtf8(); }))
        throw ErroSintaxeRegistro(linha, QStringLiteral("a linha não é texto UTF-8"));

    ChaveRegistro* chaveAtual = nullptr;
    bool emChave = false; // a section has begun, even one whose values are dropped
    bool cabecalhoVisto = false;
    bool continua = false;
    ValorEmLeitura valor;
    int numLinha = 0;

    const auto concluiValor = [&] {
        if (chaveAtual) {
            // A list grown byte by byte gives back what growing set aside.
            if (valor.dados.capacity() > valor.dados.size())
                valor.dados.squeeze();
            chaveAtual->Grava(std::move(valor.nome), valor.tipo, std::move(valor.dados));
        }
        valor.nome = QString();
        valor.dados = QByteArray();
        continua = false;
    };

    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        qsizetype fim = texto.indexOf('\n', inicio);
        if (fim < 0)
            fim = texto.size();
        QByteArrayView linha = texto.sliced(inicio, fim - inicio);
        inicio = fim + 1;
        ++numLinha;
        if (linha.endsWith('\r'))
            linha.chop(1);
        linha = Apara(linha);

        if (continua) {
            if (linha.isEmpty()) {
                concluiValor();
                continue;
            }
            continua = LeListaHex(linha, 0, valor.dados, numLinha);
            if (!continua)
                concluiValor();
            continue;
        }
        if (linha.isEmpty() || linha.startsWith(';'))
            continue;
        if (!cabecalhoVisto) {
            if (linha != CabecalhoArquivoRegistro && linha != CabecalhoRegedit4)
                throw ErroSintaxeRegistro(
                    numLinha,
                    QStringLiteral("esperava o cabeçalho \"%1\"").arg(QLatin1StringView(CabecalhoArquivoRegistro)));
            cabecalhoVisto = true;
            continue;
        }
        if (linha.startsWith('[')) {
            if (!linha.endsWith(']') || linha.size() < 3)
                throw ErroSintaxeRegistro(numLinha, QStringLiteral("uma linha de chave deve ser [nome]"));
            const QByteArrayView nome = linha.sliced(1, linha.size() - 2);
            if (nome.startsWith('-'))
                throw ErroSintaxeRegistro(
                    numLinha, QStringLiteral("a exclusão de uma chave ([-...]) não cabe num arquivo de configurações"));
            if (chaveAtual)
                chaveAtual->Compacta();
            chaveAtual = abreChave(DeUtf8(nome));
            emChave = true;
            continue;
        }
        if (linha.startsWith('"') || linha.startsWith('@')) {
            if (!emChave)
                throw ErroSintaxeRegistro(numLinha, QStringLiteral("um valor antes da primeira chave"));
            continua = LeLinhaValor(linha, numLinha, valor);
            if (!continua)
                concluiValor();
            continue;
        }
        throw ErroSintaxeRegistro(numLinha, QStringLiteral("a linha não é chave, valor nem comentário"));
    }
    if (continua)
        concluiValor(); // a continued list that meets the end of the file
    if (chaveAtual)
        chaveAtual->Compacta();
}

} // namespace

// ---- the file ------------------------------------------------------------

DocumentoRegistro LeDocumentoRegistro(QByteArray conteudo)
{
    DocumentoRegistro documento;
    LeLinhas(std::move(conteudo), [&](const QString& nome) { return &documento.Obtem(nome); });
    return documento;
}

std::optional<ChaveRegistro> LeChaveRegistro(QByteArray conteudo, const QString& nomeChave)
{
    const NomeDobrado procurada(nomeChave);
    std::optional<ChaveRegistro> chave;
    LeLinhas(std::move(conteudo), [&](const QString& nome) -> ChaveRegistro* {
        if (NomeDobrado(nome) != procurada)
            return nullptr;
        if (!chave)
            chave.emplace(nome);
        return &*chave;
    });
    return chave;
}
