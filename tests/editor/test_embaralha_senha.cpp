// The password scrambler: one routine for both directions, keyed by the
// length of the text, with the bytes turned into characters through
// Windows-1252. The code page comes from the C library's converter here, so
// a wrong entry in the program's code page table (PaginaCodigoAnsi) shows.
#include "EmbaralhaSenha.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <iconv.h>
#include <optional>

using namespace Qt::StringLiterals;

// Readable failure messages for Qt texts.
[[maybe_unused]] static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// A text from its code units, lone surrogates included.
QString Unidades(std::initializer_list<char16_t> unidades)
{
    QString texto;
    for (char16_t u : unidades)
        texto.append(QChar(u));
    return texto;
}

// The character Windows-1252 gives a byte, as glibc's converter knows it;
// nothing for the five bytes the code page leaves unassigned.
std::optional<char16_t> Win1252PeloIconv(unsigned char byte)
{
    iconv_t conversor = iconv_open("UTF-16LE", "CP1252");
    if (conversor == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char entrada[1] = {static_cast<char>(byte)};
    unsigned char saida[4] = {};
    char* pEntrada = entrada;
    char* pSaida = reinterpret_cast<char*>(saida);
    size_t restaEntrada = 1;
    size_t restaSaida = sizeof saida;
    const size_t r = iconv(conversor, &pEntrada, &restaEntrada, &pSaida, &restaSaida);
    iconv_close(conversor);
    if (r == static_cast<size_t>(-1) || sizeof saida - restaSaida != 2)
        return std::nullopt;
    return static_cast<char16_t>(saida[0] | (saida[1] << 8));
}

// Every byte's character: the assigned ones from the converter, the five
// unassigned ones as the C1 control of the same value.
std::array<char16_t, 256> TabelaWin1252()
{
    std::array<char16_t, 256> tabela{};
    for (int byte = 0; byte < 256; ++byte)
        tabela[byte] = Win1252PeloIconv(static_cast<unsigned char>(byte)).value_or(static_cast<char16_t>(byte));
    return tabela;
}

QString TodosOsCaracteresWin1252()
{
    QString texto;
    for (char16_t c : TabelaWin1252())
        texto.append(QChar(c));
    return texto;
}

} // namespace

TEST(CodigoWin1252, OracleSeesExactlyTheFiveUnassignedBytes)
{
    ASSERT_TRUE(Win1252PeloIconv(0x80).has_value()) << "the C library has no CP1252 converter";
    QList<int> semCaractere;
    for (int byte = 0; byte < 256; ++byte)
        if (!Win1252PeloIconv(static_cast<unsigned char>(byte)))
            semCaractere.append(byte);
    EXPECT_EQ(semCaractere, (QList<int>{0x81, 0x8D, 0x8F, 0x90, 0x9D}));
}

TEST(CodigoWin1252, EveryCharacterOfTheCodePageGivesItsByte)
{
    const auto tabela = TabelaWin1252();
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(CodigoWin1252(tabela[byte]), byte) << "U+" << std::hex << int(tabela[byte]);
}

TEST(CodigoWin1252, CharactersOutsideTheCodePageKeepTheirValue)
{
    // C1 controls that the code page replaces, letters beyond Latin-1 that
    // are not among its 27, surrogate halves and the top code unit.
    for (char16_t c : {char16_t(0x80), char16_t(0x85), char16_t(0x9F), char16_t(0x100), char16_t(0x410),
                       char16_t(0x20AB), char16_t(0xD83D), char16_t(0xDE00), char16_t(0xFFFF)})
        EXPECT_EQ(CodigoWin1252(c), int(c)) << "U+" << std::hex << int(c);
}

TEST(EmbaralhaTexto, EmptyTextGivesEmptyText)
{
    EXPECT_TRUE(EmbaralhaTexto(QString(), ChaveEmbaralhamento(0)).isEmpty());
}

TEST(EmbaralhaTexto, KnownValues)
{
    // byte = (key - byte(c) - position) mod 256, through Windows-1252.
    EXPECT_EQ(EmbaralhaTexto(u"ab"_s, 0x1234), Unidades({0xD2, 0xD0}));
    EXPECT_EQ(EmbaralhaTexto(u"A"_s, 0), Unidades({0xBE}));
    // Output bytes 0x80..0x9F come out as the code page's characters.
    EXPECT_EQ(EmbaralhaTexto(Unidades({0x7F}), 0), Unidades({0x20AC}));
    EXPECT_EQ(EmbaralhaTexto(Unidades({0x7E}), 0), Unidades({0x81}));
    EXPECT_EQ(EmbaralhaTexto(Unidades({0x62}), 0), Unidades({0x9D}));
    // And a code-page character goes in as its byte: '€' (0x80) at 1 with key 0x81 gives 0.
    EXPECT_EQ(EmbaralhaTexto(Unidades({0x20AC}), 0x81), Unidades({0}));
}

TEST(EmbaralhaTexto, EveryWin1252CharacterSurvivesScrambleAndUnscramble)
{
    const QString todos = TodosOsCaracteresWin1252();
    // Each character at many positions: the whole set, reversed, and repeated
    // past 256 so that the positions wrap.
    QString invertido = todos;
    std::reverse(invertido.begin(), invertido.end());
    const QString longo = todos + invertido + todos.left(100);
    for (const QString& senha : {todos, invertido, longo}) {
        for (quint16 chave : {ChaveEmbaralhamento(senha.size()), quint16(0), quint16(255), quint16(0xFFFF)}) {
            const QString guardada = EmbaralhaTexto(senha, chave);
            ASSERT_EQ(guardada.size(), senha.size());
            EXPECT_EQ(EmbaralhaTexto(guardada, chave), senha) << "key " << chave;
        }
        // As the save and the load do it: the key from the length on each side.
        const QString guardada = EmbaralhaTexto(senha, ChaveEmbaralhamento(senha.size()));
        EXPECT_EQ(EmbaralhaTexto(guardada, ChaveEmbaralhamento(guardada.size())), senha);
    }
}

TEST(EmbaralhaTexto, OutputIsAlwaysWin1252)
{
    // Whatever goes in, each stored character is one of the code page, so a
    // second pass reads its byte back.
    const auto tabela = TabelaWin1252();
    const QString entrada = Unidades({0x100, 0x410, 0xD83D, 0xDE00, 0xFFFF, 0x80, u's', u'e'});
    const QString guardada = EmbaralhaTexto(entrada, 0x4321);
    for (QChar c : guardada)
        EXPECT_NE(std::find(tabela.begin(), tabela.end(), c.unicode()), tabela.end())
            << "U+" << std::hex << int(c.unicode());
}

struct CasoForaDoCodigo {
    char16_t entrada;
    char16_t volta;
};

class EmbaralhaForaDoCodigo : public ::testing::TestWithParam<CasoForaDoCodigo> {};

TEST_P(EmbaralhaForaDoCodigo, ComesBackAsTheCharacterOfItsLowByte)
{
    const QString senha = u"x"_s + QChar(GetParam().entrada) + u"y"_s;
    const quint16 chave = ChaveEmbaralhamento(senha.size());
    const QString volta = EmbaralhaTexto(EmbaralhaTexto(senha, chave), chave);
    EXPECT_EQ(volta, u"x"_s + QChar(GetParam().volta) + u"y"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EmbaralhaForaDoCodigo,
    ::testing::Values(CasoForaDoCodigo{u'\u0100', u'\u0000'}, CasoForaDoCodigo{u'\u0080', u'\u20AC'},
                      CasoForaDoCodigo{u'\u0085', u'\u2026'}, CasoForaDoCodigo{u'\u0410', u'\u0010'},
                      CasoForaDoCodigo{u'\u0162', u'\u0062'}, CasoForaDoCodigo{char16_t(0xD83D), u'\u003D'},
                      CasoForaDoCodigo{char16_t(0xFFFF), u'\u00FF'}));

TEST(EmbaralhaTexto, SameCharacterAtTwoPositionsGivesTwoStoredCharacters)
{
    const QString guardada = EmbaralhaTexto(u"aaaa"_s, ChaveEmbaralhamento(4));
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(guardada[i], guardada[j]) << i << "," << j;
    // 256 positions apart the position no longer tells them apart.
    const QString longa = EmbaralhaTexto(QString(257, u'a'), 7);
    EXPECT_EQ(longa[0], longa[256]);
}

TEST(EmbaralhaTexto, SameTextAndKeyAlwaysGiveTheSameStoredText)
{
    const QString senha = u"Segredo€123"_s;
    const quint16 chave = ChaveEmbaralhamento(senha.size());
    EXPECT_EQ(EmbaralhaTexto(senha, chave), EmbaralhaTexto(senha, chave));
}

TEST(EmbaralhaTexto, OnlyTheLowByteOfTheKeyMatters)
{
    const QString senha = u"Segredo€123"_s;
    const QString base = EmbaralhaTexto(senha, 0x0037);
    for (quint16 chave : {quint16(0x0137), quint16(0x1037), quint16(0xFF37)})
        EXPECT_EQ(EmbaralhaTexto(senha, chave), base) << chave;
    EXPECT_NE(EmbaralhaTexto(senha, 0x0038), base);
}

TEST(EmbaralhaTexto, StoredTextCanHoldNul)
{
    // Output byte 0 when byte(c) == (key - position) mod 256.
    const quint16 chave = 0x2A64;   // low byte 0x64
    const QString senha = u"cXa"_s; // 'c' = 0x64 - 1, 'a' = 0x64 - 3
    const QString guardada = EmbaralhaTexto(senha, chave);
    ASSERT_EQ(guardada.size(), 3);
    EXPECT_EQ(guardada[0], QChar(0));
    EXPECT_NE(guardada[1], QChar(0));
    EXPECT_EQ(guardada[2], QChar(0));
    EXPECT_EQ(EmbaralhaTexto(guardada, chave), senha);
}

TEST(ChaveEmbaralhamento, IsLengthPlusTheFixedAddendModulo65536)
{
    // The addend is part of the stored form: stores written by the program
    // elsewhere read back only with this very value.
    EXPECT_EQ(ChaveEmbaralhamento(0), 0x5C3B);
    EXPECT_EQ(ChaveEmbaralhamento(5), 0x5C40);
    EXPECT_EQ(ChaveEmbaralhamento(0xA3C5), 0);
    EXPECT_EQ(ChaveEmbaralhamento(65536 + 3), 0x5C3E);
}

// A stored password worked out by hand: "Ânsia€Já" has 8 code units, so the
// key is 0x5C3B + 8 = 0x5C43, low byte 67; each stored byte is
// (67 - byte - position) mod 256, as a Windows-1252 character:
//   'Â' 194 at 1 -> 128 '€'    'n' 110 at 2 -> 211 'Ó'    's' 115 at 3 -> 205 'Í'
//   'i' 105 at 4 -> 214 'Ö'    'a'  97 at 5 -> 221 'Ý'    '€' 128 at 6 -> 189 '½'
//   'J'  74 at 7 -> 242 'ò'    'á' 225 at 8 ->  90 'Z'
TEST(EmbaralhaTexto, KnownStoredPasswordReadsBackAndIsWrittenTheSame)
{
    const QString senha = u"Ânsia€Já"_s;
    const QString guardada = u"€ÓÍÖÝ½òZ"_s;
    EXPECT_EQ(EmbaralhaTexto(guardada, ChaveEmbaralhamento(guardada.size())), senha);
    EXPECT_EQ(EmbaralhaTexto(senha, ChaveEmbaralhamento(senha.size())), guardada);
}
