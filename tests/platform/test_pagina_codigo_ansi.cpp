// Windows-1252, the ANSI code page that the database routines and the
// password scrambler share: one byte per character, "?" for what it lacks.
#include "PaginaCodigoAnsi.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <optional>

using namespace Qt::StringLiterals;

[[maybe_unused]] static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

struct CasoFaixa {
    quint8 byte;
    char16_t caractere;
};

void PrintTo(const CasoFaixa& caso, std::ostream* saida)
{
    *saida << std::hex << "0x" << int(caso.byte) << " U+" << int(caso.caractere);
}

class FaixaAlta : public ::testing::TestWithParam<CasoFaixa> {};

TEST_P(FaixaAlta, ByteECaractereSeCorrespondem)
{
    const auto [byte, caractere] = GetParam();
    EXPECT_EQ(CaractereAnsi(byte), caractere);
    EXPECT_EQ(ByteAnsi(caractere), std::optional<quint8>(byte));
    const QByteArray bytes(1, static_cast<char>(byte));
    EXPECT_EQ(DeAnsi(bytes), QString(QChar(caractere)));
    EXPECT_EQ(ParaAnsi(QString(QChar(caractere))), bytes);
}

// The 27 characters the code page places at 0x80..0x9F.
INSTANTIATE_TEST_SUITE_P(
    Atribuidos, FaixaAlta,
    ::testing::Values(CasoFaixa{0x80, u'\u20AC'}, CasoFaixa{0x82, u'\u201A'}, CasoFaixa{0x83, u'\u0192'},
                      CasoFaixa{0x84, u'\u201E'}, CasoFaixa{0x85, u'\u2026'}, CasoFaixa{0x86, u'\u2020'},
                      CasoFaixa{0x87, u'\u2021'}, CasoFaixa{0x88, u'\u02C6'}, CasoFaixa{0x89, u'\u2030'},
                      CasoFaixa{0x8A, u'\u0160'}, CasoFaixa{0x8B, u'\u2039'}, CasoFaixa{0x8C, u'\u0152'},
                      CasoFaixa{0x8E, u'\u017D'}, CasoFaixa{0x91, u'\u2018'}, CasoFaixa{0x92, u'\u2019'},
                      CasoFaixa{0x93, u'\u201C'}, CasoFaixa{0x94, u'\u201D'}, CasoFaixa{0x95, u'\u2022'},
                      CasoFaixa{0x96, u'\u2013'}, CasoFaixa{0x97, u'\u2014'}, CasoFaixa{0x98, u'\u02DC'},
                      CasoFaixa{0x99, u'\u2122'}, CasoFaixa{0x9A, u'\u0161'}, CasoFaixa{0x9B, u'\u203A'},
                      CasoFaixa{0x9C, u'\u0153'}, CasoFaixa{0x9E, u'\u017E'}, CasoFaixa{0x9F, u'\u0178'}));

// The five unassigned bytes stand for the C1 control of the same value, so
// they come back as themselves.
INSTANTIATE_TEST_SUITE_P(NaoAtribuidos, FaixaAlta,
                         ::testing::Values(CasoFaixa{0x81, u'\u0081'}, CasoFaixa{0x8D, u'\u008D'},
                                           CasoFaixa{0x8F, u'\u008F'}, CasoFaixa{0x90, u'\u0090'},
                                           CasoFaixa{0x9D, u'\u009D'}));

TEST(PaginaCodigoAnsi, ForaDaFaixaAltaCadaByteEOProprioCaractere)
{
    for (int byte = 0; byte < 256; ++byte) {
        if (byte >= 0x80 && byte <= 0x9F)
            continue;
        EXPECT_EQ(CaractereAnsi(static_cast<quint8>(byte)), char16_t(byte)) << byte;
        EXPECT_EQ(ByteAnsi(char16_t(byte)), std::optional<quint8>(byte)) << byte;
    }
}

TEST(PaginaCodigoAnsi, TodoByteVoltaASiMesmo)
{
    QByteArray todos;
    for (int byte = 0; byte < 256; ++byte)
        todos.append(static_cast<char>(byte));
    EXPECT_EQ(ParaAnsi(DeAnsi(todos)), todos);
}

TEST(PaginaCodigoAnsi, CaractereQueFaltaViraInterrogacao)
{
    // The C1 controls the code page replaces, letters beyond it, lone
    // surrogate halves and the top code unit have no byte.
    for (char16_t c : {u'\u0080', u'\u0085', u'\u009F', u'\u0100', u'\u0410', u'\u20AB', char16_t(0xD83D),
                       char16_t(0xDE00), u'\uFFFF'}) {
        EXPECT_EQ(ByteAnsi(c), std::nullopt) << std::hex << int(c);
        EXPECT_EQ(ParaAnsi(QString(QChar(c))), "?"_ba) << std::hex << int(c);
    }
    EXPECT_EQ(ParaAnsi(u"Дом €5"_s), "??? \x80"
                                     "5"_ba);
}

TEST(PaginaCodigoAnsi, ParDeSubstitutosContaComoUmCaractere)
{
    const QString rosto = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, two code units
    ASSERT_EQ(rosto.size(), 2);
    EXPECT_EQ(ParaAnsi(u"a"_s + rosto + u"b"_s), "a?b"_ba);
    EXPECT_EQ(ParaAnsi(rosto + rosto), "??"_ba);
    // Halves out of order or alone are one "?" each.
    EXPECT_EQ(ParaAnsi(QString(QChar(0xDE00)) + QChar(0xD83D) + u'x'), "??x"_ba);
    EXPECT_EQ(ParaAnsi(QString(QChar(0xD83D))), "?"_ba);
}

TEST(PaginaCodigoAnsi, PelaPaginaTrocaSoOQueFalta)
{
    EXPECT_EQ(PelaPaginaAnsi(u"Ação – “ok” € Ω"_s), u"Ação – “ok” € ?"_s);
    EXPECT_EQ(PelaPaginaAnsi(QString()), QString());
}

} // namespace
