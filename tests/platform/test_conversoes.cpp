// The general number format shared by the scale test and the evaluator.
#include "Conversoes.h"
#include "LocalidadePadrao.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// One row of the table: the value and the exact text expected with '.' as the mark. The ',' form
// is derived from it by swapping the mark.
struct CasoGeral {
    double valor;
    const char* esperado;
};

// Holds no state of its own; each CasoGeral in the table below becomes a separate test instance.
class FormatoGeral : public ::testing::TestWithParam<CasoGeral> {};

// The same digits whatever the C library's locale: under pt_BR its own
// formatting writes "," as the decimal mark.
TEST_P(FormatoGeral, FicaNaFormaCurtaComQuinzeDigitos)
{
    for (const char* nome : {"C", "pt_BR.UTF-8"}) {
        SCOPED_TRACE(nome);
        const LocalidadeBibliotecaC bibliotecaC(nome);
        // ASSERT_TRUE returns from the test body, so if a locale cannot be set, the passes after
        // it are not run.
        ASSERT_TRUE(bibliotecaC.Ativa()) << LocalidadeBrasileiraAusente;
        const QString esperado = QString::fromLatin1(GetParam().esperado);
        // One expected string serves both separators: 101.99 must give "101.99" with '.' and
        // "101,99" with ','.
        EXPECT_EQ(FloatToStrGeral(GetParam().valor, u'.'), esperado);
        // replace works on the temporary copy, so esperado stays intact. For texts with no dot,
        // such as "1E15" or "INF", both forms are the same.
        EXPECT_EQ(FloatToStrGeral(GetParam().valor, u','), QString(esperado).replace(u'.', u','));
    }
}

// Each case is traced through the 15-digit rule. 1234567890123456.0 has 16 digits, so it becomes
// "1.23456789012346E15". 999999999999999.9 rounds up to "1E15". The error in 0.1 + 0.2 lies past
// 15 digits, so it shows "0.3". 0.0001 stays plain while 5e-5 takes the exponent form. -0.0 loses
// its sign.
INSTANTIATE_TEST_SUITE_P(
    Tabela, FormatoGeral,
    ::testing::Values(CasoGeral{1000, "1000"}, CasoGeral{101.99, "101.99"}, CasoGeral{0.5, "0.5"},
                      CasoGeral{-3.25, "-3.25"}, CasoGeral{0, "0"}, CasoGeral{-0.0, "0"}, CasoGeral{1e15, "1E15"},
                      CasoGeral{5e-5, "5E-5"}, CasoGeral{-5e-5, "-5E-5"}, CasoGeral{0.0001, "0.0001"},
                      CasoGeral{0.00012345, "0.00012345"}, CasoGeral{123456789012345.0, "123456789012345"},
                      CasoGeral{1234567890123456.0, "1.23456789012346E15"}, CasoGeral{999999999999999.9, "1E15"},
                      CasoGeral{0.1 + 0.2, "0.3"}, CasoGeral{1.0 / 3, "0.333333333333333"},
                      CasoGeral{2.0 / 3, "0.666666666666667"}, CasoGeral{-2.0 / 3, "-0.666666666666667"},
                      CasoGeral{1.5e300, "1.5E300"}, CasoGeral{-1e-10, "-1E-10"}, CasoGeral{12345.678, "12345.678"},
                      CasoGeral{std::numeric_limits<double>::infinity(), "INF"},
                      CasoGeral{-std::numeric_limits<double>::infinity(), "-INF"}, CasoGeral{std::nan(""), "NAN"}));

// With ',' the exponent keeps its 'E' and only the mark changes. A whole number gets no mark at
// all.
TEST(FormatoGeral, UsaOSeparadorPedido)
{
    EXPECT_EQ(FloatToStrGeral(12.5, u','), QStringLiteral("12,5"));
    EXPECT_EQ(FloatToStrGeral(1.25e-7, u','), QStringLiteral("1,25E-7"));
    EXPECT_EQ(FloatToStrGeral(7, u','), QStringLiteral("7"));
}

// The inner braces end brasil's scope before c is made, so each check sees only one default
// locale.
TEST(FormatoGeral, FloatToStrSegueALocalidadeDoUsuario)
{
    {
        const LocalidadePadrao brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
        EXPECT_EQ(FloatToStr(1234.5), QStringLiteral("1234,5"));
    }
    const LocalidadePadrao c(QLocale::c());
    EXPECT_EQ(FloatToStr(1234.5), QStringLiteral("1234.5"));
}

// On a Brazilian desktop, weights as the scale test shows them: one comma,
// no stray separators among the digits.
TEST(FormatoGeral, NaLocalidadeBrasileiraUmaVirgulaSo)
{
    const LocalidadeBrasileira brasil;
    ASSERT_TRUE(brasil.Ativa()) << LocalidadeBrasileiraAusente;
    // 1234567.125 and 1000 check that no group separator appears among the digits.
    const std::pair<double, const char*> casos[] = {
        {1.25, "1,25"},     {10, "10"},
        {0.15, "0,15"},     {0.5, "0,5"},
        {101.99, "101,99"}, {1000, "1000"},
        {-3.25, "-3,25"},   {1234567.125, "1234567,125"},
        {1e15, "1E15"},     {-1.25e-7, "-1,25E-7"},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(FloatToStr(valor), QString::fromLatin1(esperado)) << valor;
}

// Numbers typed or stored as text are read in the user's format only.
TEST(NumeroDoUsuario, SoNoFormatoDaLocalidade)
{
    struct Caso {
        QLocale::Language lingua;
        QLocale::Territory territorio;
        const char* texto;
        std::optional<double> esperado;
    };
    // Under pt_BR, "1.500" is rejected rather than read as 1500, and "1.500,25" is rejected as
    // well. Surrounding spaces are accepted. An empty text and a word give nullopt.
    const Caso casos[] = {
        {QLocale::Portuguese, QLocale::Brazil, "7,5", 7.5},
        {QLocale::Portuguese, QLocale::Brazil, " -2,25 ", -2.25},
        {QLocale::Portuguese, QLocale::Brazil, "1500", 1500},
        {QLocale::Portuguese, QLocale::Brazil, "7.5", std::nullopt},
        {QLocale::Portuguese, QLocale::Brazil, "1.500", std::nullopt},
        {QLocale::Portuguese, QLocale::Brazil, "1.500,25", std::nullopt},
        {QLocale::C, QLocale::AnyTerritory, "7.5", 7.5},
        {QLocale::C, QLocale::AnyTerritory, "7,5", std::nullopt},
        {QLocale::C, QLocale::AnyTerritory, "1,500", std::nullopt},
        {QLocale::C, QLocale::AnyTerritory, "", std::nullopt},
        {QLocale::C, QLocale::AnyTerritory, "dez", std::nullopt},
    };
    // The user's QLocale is crossed with both C library locales, so only the QLocale may decide
    // the result.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << QLocale::languageToString(caso.lingua).toStdString() << " '" << caso.texto
                                        << "'");
        const LocalidadePadrao localidade(QLocale(caso.lingua, caso.territorio));
        for (const char* nome : {"C", "pt_BR.UTF-8"}) {
            const LocalidadeBibliotecaC bibliotecaC(nome);
            ASSERT_TRUE(bibliotecaC.Ativa()) << LocalidadeBrasileiraAusente;
            // Comparing the optionals makes a value returned for a text that should fail count as
            // a failure.
            EXPECT_EQ(TentaStrToFloat(QString::fromLatin1(caso.texto)), caso.esperado) << nome;
        }
    }
}

} // namespace
