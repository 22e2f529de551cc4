// The settings file syntax on its own: the written form byte for byte, the
// variants other tools may leave in the file, and the damaged files that
// must be refused with their line.
#include "ExportacaoRegedit.h"
#include "registro/ArquivoRegistro.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <span>

namespace {

const QString ChavePravix = QStringLiteral("HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix");

QByteArray Hex(const char* texto)
{
    return QByteArray::fromHex(texto);
}

QByteArray Dword(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}

QByteArray EscreveUmValor(TipoRegistro tipo, const QByteArray& dados, const QString& nome = QStringLiteral("V"))
{
    DocumentoRegistro doc;
    doc.Obtem(ChavePravix).Grava(nome, tipo, dados);
    return EscreveDocumentoRegistro(doc);
}

// The value line(s) between the section line and the closing blank line.
QByteArray LinhasDoValor(const QByteArray& arquivo)
{
    const QByteArray inicio = "[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n";
    const qsizetype p = arquivo.indexOf(inicio);
    EXPECT_GE(p, 0);
    QByteArray resto = arquivo.mid(p + inicio.size());
    EXPECT_TRUE(resto.endsWith("\n\n"));
    resto.chop(1);
    return resto;
}

// The header and the program's key, which most files here begin with.
const QByteArray CabecalhoPravix =
    "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n";

// A file the reader must refuse, and the line its error must name.
struct ArquivoRecusado {
    const char* descricao;
    QByteArray arquivo;
    int linha;
};

void EsperaRecusados(std::span<const ArquivoRecusado> casos)
{
    for (const ArquivoRecusado& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        try {
            LeDocumentoRegistro(caso.arquivo);
            ADD_FAILURE() << "accepted";
        } catch (const ErroSintaxeRegistro& erro) {
            EXPECT_EQ(erro.Linha(), caso.linha) << erro.Motivo().toStdString();
            EXPECT_FALSE(erro.Motivo().isEmpty());
        }
    }
}

} // namespace

TEST(ArquivoRegistro, EscreveOFormatoFixoDeCadaTipo)
{
    DocumentoRegistro doc;
    ChaveRegistro& chave = doc.Obtem(ChavePravix);
    chave.Grava(QStringLiteral("Servidor"), TipoRegistro::Texto, BytesDeTexto(QStringLiteral("SERVIDOR")));
    chave.Grava(QStringLiteral("Caminho"), TipoRegistro::Texto, BytesDeTexto(QStringLiteral("c:\\Pravix \"x\"")));
    chave.Grava(QStringLiteral("Vazio"), TipoRegistro::Texto, BytesDeTexto(QString()));
    chave.Grava(QStringLiteral("Acentos"), TipoRegistro::Texto, BytesDeTexto(QStringLiteral("Usuário € \U0001F600")));
    chave.Grava(QStringLiteral("Segmento"), TipoRegistro::Dword, Dword(2));
    chave.Grava(QStringLiteral("Negativo"), TipoRegistro::Dword, Dword(static_cast<quint32>(-1)));
    chave.Grava(QStringLiteral("Margem"), TipoRegistro::Binario, Hex("9a9999999999e93f")); // 0.8
    chave.Grava(QStringLiteral("Expandido"), TipoRegistro::TextoExpandido, BytesDeTexto(QStringLiteral("%A%")));
    chave.Grava(QStringLiteral("Multi"), TipoRegistro{7}, Hex("410000000000"));
    chave.Grava(QStringLiteral("Qword"), TipoRegistro{11}, Hex("0102030405060708"));
    chave.Grava(QStringLiteral("Nada"), TipoRegistro::Nenhum, QByteArray());
    chave.Grava(QStringLiteral("DwordCurto"), TipoRegistro::Dword, Hex("0102"));
    chave.Grava(QStringLiteral("Bi\\na\"rio"), TipoRegistro::Binario, QByteArray());
    chave.Grava(QString(), TipoRegistro::Texto, BytesDeTexto(QStringLiteral("padrão")));
    doc.Obtem(QStringLiteral("HKEY_CURRENT_USER\\Software\\Outro"));

    const QByteArray esperado = "Windows Registry Editor Version 5.00\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n"
                                "\"Servidor\"=\"SERVIDOR\"\n"
                                "\"Caminho\"=\"c:\\\\Pravix \\\"x\\\"\"\n"
                                "\"Vazio\"=\"\"\n"
                                "\"Acentos\"=\"Usu\xC3\xA1rio \xE2\x82\xAC \xF0\x9F\x98\x80\"\n"
                                "\"Segmento\"=dword:00000002\n"
                                "\"Negativo\"=dword:ffffffff\n"
                                "\"Margem\"=hex:9a,99,99,99,99,99,e9,3f\n"
                                "\"Expandido\"=hex(2):25,00,41,00,25,00,00,00\n"
                                "\"Multi\"=hex(7):41,00,00,00,00,00\n"
                                "\"Qword\"=hex(b):01,02,03,04,05,06,07,08\n"
                                "\"Nada\"=hex(0):\n"
                                "\"DwordCurto\"=hex(4):01,02\n"
                                "\"Bi\\\\na\\\"rio\"=hex:\n"
                                "@=\"padr\xC3\xA3o\"\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software\\Outro]\n"
                                "\n";
    const QByteArray escrito = EscreveDocumentoRegistro(doc);
    EXPECT_EQ(escrito.toStdString(), esperado.toStdString());

    // And it reads back to the same keys, values, types and bytes.
    const DocumentoRegistro relido = LeDocumentoRegistro(escrito);
    ASSERT_EQ(relido.Chaves().size(), 2);
    const auto& originais = doc.Chaves()[0].Valores();
    const auto& lidos = relido.Chaves()[0].Valores();
    ASSERT_EQ(lidos.size(), originais.size());
    for (qsizetype i = 0; i < lidos.size(); ++i) {
        SCOPED_TRACE(originais[i].nome.toStdString());
        EXPECT_EQ(lidos[i].nome, originais[i].nome);
        EXPECT_EQ(lidos[i].tipo, originais[i].tipo);
        EXPECT_EQ(lidos[i].dados.toHex(), originais[i].dados.toHex());
    }
    EXPECT_EQ(EscreveDocumentoRegistro(relido), escrito);
}

// Text that cannot stand between quotes goes out as hex(1): its UTF-16LE
// bytes with the terminating NUL.
TEST(ArquivoRegistro, TextoQueNaoCabeEntreAspasViraHex1)
{
    struct Caso {
        const char* descricao;
        QString texto;
        QByteArray linha;
    };
    const Caso casos[] = {
        {"memo with CRLF", QStringLiteral("A\r\nB"), "\"V\"=hex(1):41,00,0d,00,0a,00,42,00,00,00\n"},
        {"scrambled text with U+0000", QString::fromUtf16(u"x\0y", 3), "\"V\"=hex(1):78,00,00,00,79,00,00,00\n"},
        {"trailing U+0000", QString::fromUtf16(u"x\0", 2), "\"V\"=hex(1):78,00,00,00,00,00\n"},
        {"tab", QStringLiteral("a\tb"), "\"V\"=hex(1):61,00,09,00,62,00,00,00\n"},
        {"lone high surrogate", QString(QChar(0xD800)), "\"V\"=hex(1):00,d8,00,00\n"},
        {"lone low surrogate", QString(QChar(0xDC00)) + u'a', "\"V\"=hex(1):00,dc,61,00,00,00\n"},
        {"U+001F", QString(QChar(0x1F)), "\"V\"=hex(1):1f,00,00,00\n"},
        {"U+0020 is plain", QStringLiteral(" "), "\"V\"=\" \"\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const QByteArray arquivo = EscreveUmValor(TipoRegistro::Texto, BytesDeTexto(caso.texto));
        EXPECT_EQ(LinhasDoValor(arquivo).toStdString(), caso.linha.toStdString());
        const DocumentoRegistro relido = LeDocumentoRegistro(arquivo);
        const ValorRegistro* v = relido.Localiza(ChavePravix)->Localiza(QStringLiteral("V"));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->tipo, TipoRegistro::Texto);
        EXPECT_EQ(TextoDeBytes(v->dados), caso.texto + QChar(u'\0'));
    }
    // REG_SZ data that is not one text plus its NUL keeps its exact bytes.
    for (const QByteArray& dados : {Hex("4100"), Hex("410042"), QByteArray()}) {
        const QByteArray arquivo = EscreveUmValor(TipoRegistro::Texto, dados);
        EXPECT_TRUE(LinhasDoValor(arquivo).startsWith("\"V\"=hex(1):")) << arquivo.toStdString();
        EXPECT_EQ(LeDocumentoRegistro(arquivo).Chaves()[0].Valores()[0].dados, dados);
    }
}

TEST(ArquivoRegistro, ListaHexLongaQuebraComoORegedit)
{
    QByteArray dados;
    for (int i = 0; i < 300; ++i)
        dados.append(static_cast<char>(i));
    const QByteArray arquivo = EscreveUmValor(TipoRegistro::Binario, dados, QStringLiteral("MSG_IF"));
    const QList<QByteArray> linhas = LinhasDoValor(arquivo).split('\n');
    ASSERT_GT(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].startsWith("\"MSG_IF\"=hex:00,01,"));
    for (qsizetype i = 0; i + 2 < linhas.size(); ++i) {
        EXPECT_LE(linhas[i].size(), 80) << i;
        EXPECT_TRUE(linhas[i].endsWith(",\\")) << i;
        if (i > 0) {
            EXPECT_TRUE(linhas[i].startsWith("  ")) << i;
        }
    }
    EXPECT_EQ(LeDocumentoRegistro(arquivo).Chaves()[0].Valores()[0].dados, dados);
}

// Everything another tool may leave in the file and that reads with one
// meaning only.
TEST(ArquivoRegistro, AceitaAsVariantesDeEntrada)
{
    struct Caso {
        const char* descricao;
        QByteArray arquivo;
        const char* nome;
        TipoRegistro tipo;
        QByteArray dados;
    };
    const QByteArray cab = CabecalhoPravix;
    const Caso casos[] = {
        {"CRLF line ends",
         "Windows Registry Editor Version "
         "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\r\n\"A\"=\"x\"\r\n\r\n",
         "A", TipoRegistro::Texto, BytesDeTexto(QStringLiteral("x"))},
        {"byte-order mark", "\xEF\xBB\xBF" + cab + "\"A\"=dword:00000001\n", "A", TipoRegistro::Dword, Dword(1)},
        {"blank lines and comments anywhere",
         "\n; written by hand\nWindows Registry Editor Version "
         "5.00\n\n\n[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n; note\n\n\"A\"=\"x\"\n  ; indented\n",
         "A", TipoRegistro::Texto, BytesDeTexto(QStringLiteral("x"))},
        {"REGEDIT4 header", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n\"A\"=dword:0000000a\n", "A",
         TipoRegistro::Dword, Dword(10)},
        {"hex continued regedit style", cab + "\"A\"=hex:01,02,\\\n  03,04\n", "A", TipoRegistro::Binario,
         Hex("01020304")},
        {"hex continued with CRLF and no indent", cab + "\"A\"=hex:01,02,\\\r\n03,04\r\n", "A", TipoRegistro::Binario,
         Hex("01020304")},
        {"hex continued over three lines", cab + "\"A\"=hex(1):41,00,\\\n  42,00,\\\n  00,00\n", "A",
         TipoRegistro::Texto, BytesDeTexto(QStringLiteral("AB"))},
        {"continuation that meets a blank line", cab + "\"A\"=hex:01,\\\n\n\"B\"=dword:00000000\n", "A",
         TipoRegistro::Binario, Hex("01")},
        {"continuation that meets the end of file", cab + "\"A\"=hex:01,\\\n", "A", TipoRegistro::Binario, Hex("01")},
        {"upper-case hex digits and prefixes", cab + "\"A\"=HEX:9A,FF\n", "A", TipoRegistro::Binario, Hex("9aff")},
        {"upper-case dword", cab + "\"A\"=DWORD:FFFFFFFE\n", "A", TipoRegistro::Dword, Dword(0xFFFFFFFE)},
        {"short dword", cab + "\"A\"=dword:7\n", "A", TipoRegistro::Dword, Dword(7)},
        {"hex(2) is expandable text", cab + "\"A\"=hex(2):25,00,41,00,00,00\n", "A", TipoRegistro::TextoExpandido,
         BytesDeTexto(QStringLiteral("%A"))},
        {"other types kept by number", cab + "\"A\"=hex(B):01,00,00,00,00,00,00,00\n", "A", TipoRegistro{11},
         Hex("0100000000000000")},
        {"empty hex list", cab + "\"A\"=hex:\n", "A", TipoRegistro::Binario, QByteArray()},
        {"spaces around = and bytes", cab + "\"A\" = hex: 01 , 02 \n", "A", TipoRegistro::Binario, Hex("0102")},
        {"trailing comma", cab + "\"A\"=hex:01,02,\n", "A", TipoRegistro::Binario, Hex("0102")},
        {"one-digit byte", cab + "\"A\"=hex:1,2\n", "A", TipoRegistro::Binario, Hex("0102")},
        {"default value", cab + "@=\"x\"\n", "", TipoRegistro::Texto, BytesDeTexto(QStringLiteral("x"))},
        {"escapes in name and text", cab + "\"A\\\\\\\"\"=\"c:\\\\P \\\"q\\\"\"\n", "A\\\"", TipoRegistro::Texto,
         BytesDeTexto(QStringLiteral("c:\\P \"q\""))},
        {"tab inside quotes", cab + "\"A\"=\"a\tb\"\n", "A", TipoRegistro::Texto, BytesDeTexto(QStringLiteral("a\tb"))},
        {"other keys around",
         "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=\"no\"\n\n" + cab.mid(38)
             + "\"A\"=\"yes\"\n\n[HKEY_LOCAL_MACHINE\\Y]\n\"A\"=\"no\"\n",
         "A", TipoRegistro::Texto, BytesDeTexto(QStringLiteral("yes"))},
        {"key repeated with other letter case merges",
         cab + "\"A\"=\"first\"\n\n[hkey_current_user\\software\\kestramor\\PRAVIX]\n\"a\"=\"second\"\n", "A",
         TipoRegistro::Texto, BytesDeTexto(QStringLiteral("second"))},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        DocumentoRegistro doc;
        try {
            doc = LeDocumentoRegistro(caso.arquivo);
        } catch (const ErroSintaxeRegistro& erro) {
            ADD_FAILURE() << "line " << erro.Linha() << ": " << erro.Motivo().toStdString();
            continue;
        }
        const ChaveRegistro* chave = doc.Localiza(ChavePravix);
        ASSERT_NE(chave, nullptr);
        const ValorRegistro* valor = chave->Localiza(QString::fromUtf8(caso.nome));
        ASSERT_NE(valor, nullptr);
        EXPECT_EQ(valor->tipo, caso.tipo);
        EXPECT_EQ(valor->dados.toHex().toStdString(), caso.dados.toHex().toStdString());
    }
}

TEST(ArquivoRegistro, ArquivoSemConteudoNaoTemChaves)
{
    for (const QByteArray& conteudo :
         {QByteArray(), QByteArray("\n\n"), QByteArray("\xEF\xBB\xBF"), QByteArray("\r\n  \n")})
        EXPECT_TRUE(LeDocumentoRegistro(conteudo).Chaves().isEmpty());
    const DocumentoRegistro soCabecalho = LeDocumentoRegistro("Windows Registry Editor Version 5.00\n\n");
    EXPECT_TRUE(soCabecalho.Chaves().isEmpty());
    const DocumentoRegistro chaveVazia = LeDocumentoRegistro(
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n");
    ASSERT_NE(chaveVazia.Localiza(ChavePravix), nullptr);
    EXPECT_TRUE(chaveVazia.Localiza(ChavePravix)->Valores().isEmpty());
}

// A damaged file is refused with the line where it goes wrong; nothing in
// it is guessed at.
TEST(ArquivoRegistro, RecusaArquivoDanificadoApontandoALinha)
{
    const QByteArray cab = CabecalhoPravix;
    const ArquivoRecusado casos[] = {
        {"no header", "[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n\"A\"=\"x\"\n", 1},
        {"other header", "Windows Registry Editor Version 4.00\n", 1},
        {"zeros left by a crash", QByteArray(64, '\0'), 1},
        {"value before any key", "Windows Registry Editor Version 5.00\n\n\"A\"=\"x\"\n", 3},
        {"line that is nothing", cab + "\"A\"=\"x\"\nSegmento=2\n", 5},
        {"unterminated text", cab + "\"A\"=\"x\n", 4},
        {"unterminated name", cab + "\"A=\"x\n", 4},
        {"unknown escape", cab + "\"Caminho\"=\"c:\\Pravix\"\n", 4},
        {"text after the closing quote", cab + "\"A\"=\"x\" y\n", 4},
        {"missing =", cab + "\"A\" \"x\"\n", 4},
        {"no data", cab + "\"A\"=\n", 4},
        {"unknown data", cab + "\"A\"=qword:1\n", 4},
        {"dword with 9 digits", cab + "\"A\"=dword:000000001\n", 4},
        {"dword with a bad digit", cab + "\"A\"=dword:0000000g\n", 4},
        {"empty dword", cab + "\"A\"=dword:\n", 4},
        {"bad hex byte", cab + "\"A\"=hex:01,zz\n", 4},
        {"three-digit byte", cab + "\"A\"=hex:012\n", 4},
        {"missing comma", cab + "\"A\"=hex:01 02\n", 4},
        {"bad byte on a continuation line", cab + "\"A\"=hex:01,\\\n  02,x3\n", 5},
        {"text after the backslash", cab + "\"A\"=hex:01,\\ 02\n", 4},
        {"bad hex(N)", cab + "\"A\"=hex(zz):01\n", 4},
        {"hex(N) without colon", cab + "\"A\"=hex(1)01\n", 4},
        {"value deletion", cab + "\"A\"=-\n", 4},
        {"key deletion", cab + "[-HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n", 4},
        {"unclosed key", cab + "[HKEY_CURRENT_USER\\Software\n", 4},
        {"raw control character in text",
         cab
             + "\"A\"=\"a\x01"
               "b\"\n",
         4},
        {"not UTF-8", cab + "\"A\"=\"ok\"\n\"B\"=\"\xE9\"\n", 5},
    };
    EsperaRecusados(casos);
}

TEST(ArquivoRegistro, NomesIgnoramCaixaMasGuardamAGrafiaDaCriacao)
{
    DocumentoRegistro doc;
    ChaveRegistro& chave = doc.Obtem(ChavePravix);
    chave.Grava(QStringLiteral("Servidor"), TipoRegistro::Texto, BytesDeTexto(QStringLiteral("a")));
    chave.Grava(QStringLiteral("DbPorta"), TipoRegistro::Texto, BytesDeTexto(QStringLiteral("3050")));
    chave.Grava(QStringLiteral("SERVIDOR"), TipoRegistro::Dword, Dword(5));
    ASSERT_EQ(chave.Valores().size(), 2);
    EXPECT_EQ(chave.Valores()[0].nome, QStringLiteral("Servidor"));
    EXPECT_EQ(chave.Valores()[0].tipo, TipoRegistro::Dword);
    EXPECT_EQ(chave.Valores()[1].nome, QStringLiteral("DbPorta"));
    EXPECT_NE(chave.Localiza(QStringLiteral("servidor")), nullptr);
    EXPECT_NE(doc.Localiza(QStringLiteral("hkey_current_user\\SOFTWARE\\kestramor\\pravix")), nullptr);
    EXPECT_EQ(&doc.Obtem(QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Kestramor\\Pravix")), &chave);
    EXPECT_EQ(doc.Chaves().size(), 1);
}

namespace {

void EsperaMesmoDocumento(const DocumentoRegistro& obtido, const DocumentoRegistro& esperado)
{
    ASSERT_EQ(obtido.Chaves().size(), esperado.Chaves().size());
    for (qsizetype k = 0; k < esperado.Chaves().size(); ++k) {
        const ChaveRegistro& a = obtido.Chaves()[k];
        const ChaveRegistro& b = esperado.Chaves()[k];
        EXPECT_EQ(a.Nome(), b.Nome());
        ASSERT_EQ(a.Valores().size(), b.Valores().size()) << b.Nome().toStdString();
        for (qsizetype i = 0; i < b.Valores().size(); ++i) {
            SCOPED_TRACE(b.Valores()[i].nome.toStdString());
            EXPECT_EQ(a.Valores()[i].nome, b.Valores()[i].nome);
            EXPECT_EQ(a.Valores()[i].tipo, b.Valores()[i].tipo);
            EXPECT_EQ(a.Valores()[i].dados.toHex().toStdString(), b.Valores()[i].dados.toHex().toStdString());
        }
    }
}

// What regedit writes for a key of the program: the parent key, texts with
// escapes and accents, wrapped hex lists of every kind.
const QByteArray ExportacaoRegedit =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Kestramor]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n"
    "\"Servidor\"=\"SERVIDOR\"\n"
    "\"Caminho\"=\"C:\\\\Pravix \\\"dados\\\"\"\n"
    "\"USER\"=\"Usu\xC3\xA1rio \xE2\x82\xAC \xF0\x9F\x98\x80\"\n"
    "\"Segmento\"=dword:00000002\n"
    "\"MSG_IF\"=hex(1):4f,00,62,00,72,00,69,00,67,00,61,00,64,00,6f,00,21,00,0d,00,0a,\\\n"
    "  00,56,00,6f,00,6c,00,74,00,65,00,00,00\n"
    "\"VR_DUPLICATA\"=hex:48,e8,01,00,00,00,00,00\n"
    "\"Pasta\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,4c,\\\n"
    "  00,45,00,25,00,00,00\n"
    "\"Lista\"=hex(7):75,00,6d,00,00,00,64,00,6f,00,69,00,73,00,00,00,00,00\n"
    "\"Grande\"=hex(b):01,00,00,00,00,00,00,00\n"
    "@=\"padr\xC3\xA3o\"\n"
    "\n";

} // namespace

// An export made by the Windows registry editor reads exactly as the same
// file in UTF-8 does, and is written back in the usual form.
TEST(ArquivoRegistro, ExportacaoDoRegeditEmUtf16)
{
    const DocumentoRegistro utf8 = LeDocumentoRegistro(ExportacaoRegedit);
    const QByteArray crlf = QByteArray(ExportacaoRegedit).replace("\n", "\r\n");
    for (const QByteArray& variante : {ComoRegedit(ExportacaoRegedit), "\xEF\xBB\xBF" + crlf}) {
        DocumentoRegistro lido;
        try {
            lido = LeDocumentoRegistro(variante);
        } catch (const ErroSintaxeRegistro& erro) {
            FAIL() << "line " << erro.Linha() << ": " << erro.Motivo().toStdString();
        }
        EsperaMesmoDocumento(lido, utf8);
        EXPECT_EQ(EscreveDocumentoRegistro(lido), EscreveDocumentoRegistro(utf8));
    }

    const ChaveRegistro* chave = utf8.Localiza(ChavePravix);
    ASSERT_NE(chave, nullptr);
    EXPECT_EQ(utf8.Chaves().size(), 2);
    EXPECT_EQ(TextoDeBytes(chave->Localiza(QStringLiteral("USER"))->dados),
              QStringLiteral("Usuário € \U0001F600") + QChar(u'\0'));
    EXPECT_EQ(TextoDeBytes(chave->Localiza(QStringLiteral("Caminho"))->dados),
              QStringLiteral("C:\\Pravix \"dados\"") + QChar(u'\0'));
    EXPECT_EQ(TextoDeBytes(chave->Localiza(QStringLiteral("MSG_IF"))->dados),
              QStringLiteral("Obrigado!\r\nVolte") + QChar(u'\0'));
    EXPECT_EQ(chave->Localiza(QStringLiteral("Lista"))->tipo, TipoRegistro{7});
    EXPECT_EQ(chave->Localiza(QStringLiteral("Pasta"))->tipo, TipoRegistro::TextoExpandido);

    // Written in the usual form: UTF-8, LF, no byte-order mark.
    const QByteArray escrito = EscreveDocumentoRegistro(LeDocumentoRegistro(ComoRegedit(ExportacaoRegedit)));
    EXPECT_TRUE(
        escrito.startsWith("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Kestramor]\n"));
    EXPECT_FALSE(escrito.contains('\r'));
    EXPECT_TRUE(escrito.contains("\"USER\"=\"Usu\xC3\xA1rio \xE2\x82\xAC \xF0\x9F\x98\x80\"\n"));
}

// An export that is still not a settings file is refused at its line,
// counted as in the UTF-16 text.
TEST(ArquivoRegistro, ExportacaoDanificadaApontaALinha)
{
    const QByteArray cab = CabecalhoPravix;
    // The "Y" of line 5 replaced by one code unit.
    const auto comUnidade = [&](char16_t unidade) {
        QByteArray bytes = ComoRegedit(cab + "\"A\"=\"x\"\n\"B\"=\"Y\"\n");
        const qsizetype y = bytes.lastIndexOf(QByteArray("Y\0", 2));
        bytes[y] = static_cast<char>(unidade & 0xFF);
        bytes[y + 1] = static_cast<char>(unidade >> 8);
        return bytes;
    };
    const ArquivoRecusado casos[] = {
        {"syntax error on line 5", ComoRegedit(cab + "\"A\"=\"x\"\n\"B\"=dword:zz\n"), 5},
        {"an odd number of bytes", ComoRegedit(cab + "\"A\"=\"x\"\n") + "\x41", 5},
        {"an unpaired high surrogate", comUnidade(0xD800), 5},
        {"an unpaired low surrogate", comUnidade(0xDC00), 5},
        {"UTF-16 without its byte-order mark", ComoRegedit(cab).mid(2), 1},
        {"big-endian UTF-16", "\xFE\xFF" + ComoRegedit(cab).mid(2), 1},
    };
    EsperaRecusados(casos);
}

// A U+FEFF inside a file is a character like any other: only the file's
// first one is a byte-order mark.
TEST(ArquivoRegistro, MarcaDeOrdemDentroDoArquivoEDado)
{
    const QString bom(QChar(0xFEFF));
    const QByteArray arquivo = "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n\n[\xEF\xBB\xBFK]\n"
                               "\"\xEF\xBB\xBF"
                               "A\"=\"\xEF\xBB\xBFx\"\n";
    for (const QByteArray& variante : {arquivo, ComoRegedit(arquivo.mid(3))}) {
        const DocumentoRegistro doc = LeDocumentoRegistro(variante);
        ASSERT_EQ(doc.Chaves().size(), 1);
        EXPECT_EQ(doc.Chaves()[0].Nome(), bom + u'K');
        ASSERT_EQ(doc.Chaves()[0].Valores().size(), 1);
        EXPECT_EQ(doc.Chaves()[0].Valores()[0].nome, bom + u'A');
        EXPECT_EQ(doc.Chaves()[0].Valores()[0].dados, BytesDeTexto(bom + u'x'));
        EXPECT_EQ(EscreveDocumentoRegistro(doc), arquivo.mid(3) + "\n");
    }

    // A UTF-16 export of a file that began with a UTF-8 mark: that mark,
    // right after the UTF-16 one, is dropped as well; one more is data.
    const QByteArray duasMarcas = QByteArray("\xFF\xFE") + ComoRegedit(arquivo.mid(3));
    const DocumentoRegistro doc = LeDocumentoRegistro(duasMarcas);
    ASSERT_EQ(doc.Chaves().size(), 1);
    EXPECT_EQ(doc.Chaves()[0].Nome(), bom + u'K');
    const ArquivoRecusado recusado[] = {
        {"a third mark before the header", QByteArray("\xFF\xFE") + duasMarcas, 1},
    };
    EsperaRecusados(recusado);
}

// Reading one key checks the whole file but keeps only that key, with
// every section of it.
TEST(ArquivoRegistro, LeituraDeUmaChave)
{
    const QByteArray arquivo = "Windows Registry Editor Version 5.00\n\n"
                               "[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n\"A\"=\"1\"\n\"B\"=dword:00000001\n\n"
                               "[HKEY_CURRENT_USER\\Software\\Outro]\n\"A\"=\"outro\"\n\n"
                               "[hkey_current_user\\software\\kestramor\\pravix]\n\"a\"=\"2\"\n\"C\"=hex:01\n";
    const std::optional<ChaveRegistro> chave = LeChaveRegistro(arquivo, ChavePravix);
    ASSERT_TRUE(chave.has_value());
    EXPECT_EQ(chave->Nome(), ChavePravix);
    const DocumentoRegistro documento = LeDocumentoRegistro(arquivo);
    const ChaveRegistro* doDocumento = documento.Localiza(ChavePravix);
    ASSERT_NE(doDocumento, nullptr);
    ASSERT_EQ(chave->Valores().size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(chave->Valores()[i].nome, doDocumento->Valores()[i].nome);
        EXPECT_EQ(chave->Valores()[i].dados, doDocumento->Valores()[i].dados);
    }
    EXPECT_EQ(chave->Localiza(QStringLiteral("A"))->dados, BytesDeTexto(QStringLiteral("2")));

    EXPECT_FALSE(LeChaveRegistro(arquivo, QStringLiteral("HKEY_CURRENT_USER\\Software\\Nenhuma")).has_value());
    try {
        LeChaveRegistro(arquivo + "[HKEY_CURRENT_USER\\Software\\Outro]\n\"X\"=dword:\n", ChavePravix);
        ADD_FAILURE() << "a damaged line outside the key was accepted";
    } catch (const ErroSintaxeRegistro& erro) {
        EXPECT_EQ(erro.Linha(), 14);
    }
}

// Many names, found by any letter case, each kept once.
TEST(ArquivoRegistro, MuitosNomesSemDiferencaDeCaixa)
{
    DocumentoRegistro doc;
    constexpr int Quantos = 3000;
    for (int i = 0; i < Quantos; ++i) {
        ChaveRegistro& chave = doc.Obtem(QStringLiteral("Chave%1").arg(i % 7));
        chave.Grava(QStringLiteral("Ação_%1").arg(i), TipoRegistro::Dword, Dword(static_cast<quint32>(i)));
    }
    ASSERT_EQ(doc.Chaves().size(), 7);
    for (int i = 0; i < Quantos; ++i) {
        ChaveRegistro* chave = doc.Localiza(QStringLiteral("CHAVE%1").arg(i % 7));
        ASSERT_NE(chave, nullptr);
        const ValorRegistro* valor = chave->Localiza(QStringLiteral("AÇÃO_%1").arg(i));
        ASSERT_NE(valor, nullptr) << i;
        EXPECT_EQ(valor->dados, Dword(static_cast<quint32>(i)));
        chave->Grava(QStringLiteral("ação_%1").arg(i), TipoRegistro::Dword, Dword(0));
    }
    qsizetype total = 0;
    for (const ChaveRegistro& chave : doc.Chaves()) {
        total += chave.Valores().size();
        EXPECT_EQ(chave.Localiza(QStringLiteral("Ação_%1").arg(Quantos)), nullptr);
    }
    EXPECT_EQ(total, Quantos);
}

// Two names are the same name when their UTF-16 code units, each folded on
// its own (simple case folding), are equal: a letter outside the BMP keeps
// its case, and one letter never matches two.
TEST(ArquivoRegistro, CaixaDosNomesDobradaPorUnidade)
{
    struct Caso {
        const char* descricao;
        QString a;
        QString b;
        bool mesmo;
    };
    const Caso casos[] = {
        {"accented letters", QStringLiteral("Ação"), QStringLiteral("AÇÃO"), true},
        {"micro sign and Greek mu", QStringLiteral("\u00B5"), QStringLiteral("\u039C"), true},
        {"final sigma and capital sigma", QStringLiteral("\u03C2"), QStringLiteral("\u03A3"), true},
        {"Kelvin sign and k", QStringLiteral("\u212A"), QStringLiteral("k"), true},
        {"capital sharp s and sharp s", QStringLiteral("\u1E9E"), QStringLiteral("\u00DF"), true},
        {"sharp s and ss", QStringLiteral("\u00DF"), QStringLiteral("ss"), false},
        {"dotted capital I and i", QStringLiteral("\u0130"), QStringLiteral("i"), false},
        {"Deseret capital and small letter", QStringLiteral("\U00010400"), QStringLiteral("\U00010428"), false},
        {"a letter outside the BMP and itself", QStringLiteral("x\U00010400"), QStringLiteral("X\U00010400"), true},
        {"different length", QStringLiteral("Ab"), QStringLiteral("ab "), false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        DocumentoRegistro doc;
        ChaveRegistro& chave = doc.Obtem(caso.a);
        chave.Grava(caso.a, TipoRegistro::Dword, Dword(1));
        chave.Grava(caso.b, TipoRegistro::Dword, Dword(2));
        EXPECT_EQ(chave.Valores().size(), caso.mesmo ? 1 : 2);
        EXPECT_EQ(chave.Valores()[0].nome, caso.a); // the spelling of its creation
        EXPECT_EQ(chave.Localiza(caso.b) == &chave.Valores()[0], caso.mesmo);
        EXPECT_EQ(doc.Localiza(caso.b) != nullptr, caso.mesmo);
        doc.Obtem(caso.b);
        EXPECT_EQ(doc.Chaves().size(), caso.mesmo ? 1 : 2);
        const std::optional<ChaveRegistro> lida = LeChaveRegistro(EscreveDocumentoRegistro(doc), caso.b);
        ASSERT_TRUE(lida.has_value());
        EXPECT_EQ(lida->Nome(), caso.mesmo ? caso.a : caso.b);
    }
}

// REG_SZ bytes and their code units, each unit as it is.
TEST(ArquivoRegistro, TextoEBytesUnidadePorUnidade)
{
    struct Caso {
        const char* descricao;
        QString texto;
        QByteArray bytes; // without the NUL BytesDeTexto adds
    };
    const Caso casos[] = {
        {"empty", QString(), QByteArray()},
        {"accents and a pair", QStringLiteral("\u00E7\u20AC\U0001F600"), Hex("e700ac203dd800de")},
        {"a U+FEFF first", QStringLiteral("\uFEFFa"), Hex("fffe6100")},
        {"lone surrogates", QString(QChar(0xDC00)) + QChar(0xD800), Hex("00dc00d8")},
        {"a NUL inside", QString::fromUtf16(u"a\0b", 3), Hex("610000006200")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        EXPECT_EQ(BytesDeTexto(caso.texto).toHex(), (caso.bytes + QByteArray(2, '\0')).toHex());
        EXPECT_EQ(TextoDeBytes(caso.bytes), caso.texto);
        EXPECT_EQ(TextoDeBytes(caso.bytes + 'x'), caso.texto); // an odd last byte is dropped
    }
}

// A name with an unpaired surrogate, which only a caller can give (a file
// cannot hold one), is written with U+FFFD in its place.
TEST(ArquivoRegistro, NomeComSubstitutoSemParEscritoComoFFFD)
{
    DocumentoRegistro doc;
    doc.Obtem(QStringLiteral("K") + QChar(0xDC00)).Grava(QString(QChar(0xD800)) + u'"', TipoRegistro::Dword, Dword(1));
    EXPECT_EQ(EscreveDocumentoRegistro(doc).toStdString(),
              "Windows Registry Editor Version 5.00\n\n[K\xEF\xBF\xBD]\n\"\xEF\xBF\xBD\\\"\"=dword:00000001\n\n");
}
