// The evaluation request's body, the reading of the device's answer, the
// amount's format and the device query text: pure functions, table tests.
#include "Biblioteca.MobileAvaliador.Formatacao.h"
#include "EscritaJson.h"
#include "LeituraJson.h"
#include "LocalidadePadrao.h"
#include "WebServ.MobileAvaliador.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// One row of the escaping table: the UTF-16 input and the exact bytes TextoJson must return,
// surrounding quotes included.
struct CasoTexto {
    const char16_t* texto;
    const char* json;
};

class TextoJsonEscrito : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(TextoJsonEscrito, SegueAsRegrasDeEscape)
{
    EXPECT_EQ(TextoJson(QStringView(GetParam().texto)), QByteArray(GetParam().json));
}

INSTANTIATE_TEST_SUITE_P(Classes, TextoJsonEscrito,
                         ::testing::Values(CasoTexto{u"", R"("")"}, CasoTexto{u"Tavilo 09 ~!#$", R"("Tavilo 09 ~!#$")"},
                                           CasoTexto{u"a\"b", R"("a\"b")"}, CasoTexto{u"c:\\x", R"("c:\\x")"},
                                           CasoTexto{u"1/2", R"("1\/2")"}, CasoTexto{u"\b\t\n\f\r", R"("\b\t\n\f\r")"},
                                           CasoTexto{u"\u0001\u000B\u001F", R"("\u0001\u000B\u001F")"},
                                           CasoTexto{u"\u007F", "\"\x7F\""}, CasoTexto{u"\u0080", R"("\u0080")"},
                                           CasoTexto{u"Jo\u00E3o Gon\u00E7alves", R"("Jo\u00E3o Gon\u00E7alves")"},
                                           CasoTexto{u"\u20AC\uFFFF", R"("\u20AC\uFFFF")"},
                                           CasoTexto{u"\U0001F600", R"("\uD83D\uDE00")"}));

// The explicit length of 4 keeps the NUL inside the view rather than ending it. The lone high
// surrogate 0xD800 is written as a single unit, with no pairing check.
TEST(TextoJsonEscrito, NulNoMeioEhEscapadoESurrogateSozinhoPassaComoUnidade)
{
    const QChar unidades[] = {u'a', QChar(0), u'b', QChar(0xD800)};
    EXPECT_EQ(TextoJson(QStringView(unidades, 4)), QByteArray(R"("a\u0000b\uD800")"));
}

// Every UTF-16 code unit on its own: pure ASCII out, and a JSON reader gets
// the same text back.
TEST(TextoJsonEscrito, CadaUnidadeDoPlanoBasicoVoltaIgualPorUmLeitor)
{
    // The counter is char32_t rather than char16_t so that ++ at 0xFFFF reaches 0x10000 and the
    // loop ends; a 16-bit counter would wrap to 0 and never stop.
    for (char32_t codigo = 0; codigo <= 0xFFFF; ++codigo) {
        // A surrogate alone is not a character, so the reader round trip is checked only for the
        // other units; the lone case has its own test above.
        if (codigo >= 0xD800 && codigo <= 0xDFFF)
            continue;
        const QString texto{QChar(char16_t(codigo))};
        const QByteArray json = TextoJson(texto);
        // Whether char is signed or not, any byte of 0x80 or above fails one of the two bounds.
        // 127 is allowed because 0x7F passes unescaped.
        for (const char byte : json)
            ASSERT_TRUE(byte >= 32 && byte <= 127) << std::hex << unsigned(codigo);
        // The text is wrapped in an array because QJsonDocument::fromJson only accepts an object
        // or an array at the top level, not a bare string.
        const QJsonDocument lido = QJsonDocument::fromJson('[' + json + ']');
        ASSERT_EQ(lido.array().at(0).toString(), texto) << std::hex << unsigned(codigo);
    }
}

// Members come out in the order they were added, with no spaces. A pair whose value is empty, like
// nomeCliente here, is left out completely, name and all.
TEST(ObjetoJsonEscrito, MembrosNaOrdemSemOsVaziosECompacto)
{
    ObjetoJsonTexto objeto;
    objeto.AdicionaPar(u"pedidoVenda", u"0123456789");
    objeto.AdicionaPar(u"nomeCliente", u"");
    objeto.AdicionaPar(u"nomeVendedor", u"Vendedor teste");
    objeto.AdicionaPar(u"valorVenda", u"101.99");
    objeto.AdicionaPar(u"status", u"avaliar");
    EXPECT_EQ(objeto.Texto(),
              QByteArray(R"({"pedidoVenda":"0123456789","nomeVendedor":"Vendedor teste","valorVenda":"101.99",)"
                         R"("status":"avaliar"})"));

    // An object with no members still writes its braces.
    EXPECT_EQ(ObjetoJsonTexto().Texto(), QByteArray("{}"));
}

struct CasoRetorno {
    const char* corpo;
    LeituraRetorno esperado;
};

class RetornoLido : public ::testing::TestWithParam<CasoRetorno> {};

// The code is fixed at 200 so that only the body decides the outcome.
TEST_P(RetornoLido, SoUmObjetoComStatusEhLegivel)
{
    EXPECT_EQ(LeRetornoAvaliador(200, QByteArray(GetParam().corpo)), GetParam().esperado) << GetParam().corpo;
}

constexpr auto Certo = LeituraRetorno::DeuCerto;
constexpr auto Outro = LeituraRetorno::OutroStatus;
constexpr auto Ilegivel = LeituraRetorno::Ilegivel;

// A body counts only when it is a single object with a top-level "status" member, matched by its
// decoded name and case-sensitively. DeuCerto needs the string "deu certo" exactly. Any other
// value, or a wrong case or extra space, gives OutroStatus. A status only nested or inside a
// string, trailing bytes, or bad syntax gives Ilegivel.
INSTANTIATE_TEST_SUITE_P(
    Corpos, RetornoLido,
    ::testing::Values(
        CasoRetorno{R"({"status":"deu certo"})", Certo},
        CasoRetorno{" \r\n\t{ \"status\" :\n \"deu certo\" }\n", Certo},
        CasoRetorno{R"({"a":1,"b":[{"status":"x"}],"status":"deu certo"})", Certo},
        CasoRetorno{R"({"st\u0061tus":"deu\u0020certo"})", Certo},
        CasoRetorno{R"({"a":"\"status\":\"x\",","status":"deu certo"})", Certo},
        // the first member of the name counts
        CasoRetorno{R"({"status":"deu certo","status":"falhou"})", Certo},
        CasoRetorno{R"({"status":"falhou","status":"deu certo"})", Outro},
        CasoRetorno{R"({"status":"Deu certo"})", Outro}, CasoRetorno{R"({"status":"deu certo "})", Outro},
        CasoRetorno{R"({"status":""})", Outro}, CasoRetorno{R"({"status":1})", Outro},
        CasoRetorno{R"({"status":null})", Outro}, CasoRetorno{R"({"status":{"status":"deu certo"}})", Outro},
        CasoRetorno{R"({"status":["deu certo"]})", Outro},
        // unreadable
        CasoRetorno{"", Ilegivel}, CasoRetorno{"deu certo", Ilegivel}, CasoRetorno{R"("deu certo")", Ilegivel},
        CasoRetorno{R"([{"status":"deu certo"}])", Ilegivel}, CasoRetorno{"{}", Ilegivel},
        CasoRetorno{"null", Ilegivel}, CasoRetorno{R"({"Status":"deu certo"})", Ilegivel},
        CasoRetorno{R"({"outro":{"status":"deu certo"}})", Ilegivel},
        CasoRetorno{R"({"a":"\"status\":\"deu certo\""})", Ilegivel},
        CasoRetorno{R"({"status":"deu certo"} x)", Ilegivel}, CasoRetorno{R"({"status":"deu certo")", Ilegivel},
        CasoRetorno{R"({"status":"deu certo",})", Ilegivel}, CasoRetorno{R"({status:"deu certo"})", Ilegivel}));

// Every code other than 200 yields CodigoNao200 even with a valid body, including 2xx codes such
// as 201 and 204, and 0.
TEST(RetornoLido, CodigoDiferenteDe200NaoELido)
{
    for (const int codigo : {0, 100, 201, 204, 301, 404, 499, 500, 503})
        EXPECT_EQ(LeRetornoAvaliador(codigo, R"({"status":"deu certo"})"), LeituraRetorno::CodigoNao200) << codigo;
}

TEST(RetornoLido, ValorDoPrimeiroMembroDeQualquerTipo)
{
    // The nested "x":{"status":0} is skipped because it is not top-level. The "]" inside a string
    // does not close the array, and the later "status":2 is ignored because the first member wins.
    const auto valor = PrimeiroMembro(R"({"x":{"status":0},"status":[1,{"a":"]"}],"status":2})", u"status");
    ASSERT_TRUE(valor.has_value());
    ASSERT_TRUE(valor->isArray());
    EXPECT_EQ(valor->toArray().size(), 2);
    EXPECT_EQ(valor->toArray().at(1).toObject().value(QStringLiteral("a")).toString(), QStringLiteral("]"));
}

TEST(RetornoLido, AninhamentoProfundoNaoDerruba)
{
    // The deep nesting comes before status, yet Ilegivel is expected rather than DeuCerto. The
    // whole body is rejected, and the call has to come back instead of running out of stack.
    const QByteArray fundo = QByteArray(100000, '[') + QByteArray(100000, ']');
    EXPECT_EQ(LeRetornoAvaliador(200, "{\"a\":" + fundo + ",\"status\":\"deu certo\"}"), Ilegivel);
}

struct CasoValor {
    double valor;
    const char* texto;
};

// Each case changes the process-wide default locale; TearDown puts back the system one so that
// tests run later are not affected.
class ValorComPonto : public ::testing::TestWithParam<std::tuple<QLocale::Language, QLocale::Territory, CasoValor>> {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(ValorComPonto, SempreComPontoQualquerQueSejaALocalidade)
{
    const auto& [lingua, territorio, caso] = GetParam();
    QLocale::setDefault(QLocale(lingua, territorio));
    // German and Portuguese write "," as the decimal mark, so the expected texts prove that
    // FloatToStrPonto ignores the default QLocale.
    EXPECT_EQ(FloatToStrPonto(caso.valor), QString::fromLatin1(caso.texto));
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ValorComPonto,
    ::testing::Combine(::testing::Values(QLocale::Portuguese, QLocale::German, QLocale::English),
                       ::testing::Values(QLocale::Brazil, QLocale::AnyTerritory),
                       ::testing::Values(CasoValor{1000, "1000"}, CasoValor{101.99, "101.99"}, CasoValor{0.5, "0.5"},
                                         CasoValor{-3.25, "-3.25"}, CasoValor{0, "0"}, CasoValor{1e15, "1E15"},
                                         CasoValor{5e-5, "5E-5"}, CasoValor{-1.25e-7, "-1.25E-7"},
                                         CasoValor{0.0001, "0.0001"}, CasoValor{123456789012345, "123456789012345"},
                                         CasoValor{1234567890123456, "1.23456789012346E15"},
                                         CasoValor{999999999999999.9, "1E15"}, CasoValor{2.0 / 3, "0.666666666666667"},
                                         CasoValor{0.1 + 0.2, "0.3"}, CasoValor{-1000000.5, "-1000000.5"})));

// A Brazilian desktop: the user's locale and the C library's locale both
// write "," as the decimal mark; the device still gets one point.
TEST(ValorComPonto, LocalidadeBrasileiraDaUmPontoSo)
{
    // The test stops unless the Brazilian locale could be made active.
    const LocalidadeBrasileira brasil;
    ASSERT_TRUE(brasil.Ativa()) << LocalidadeBrasileiraAusente;
    // This check makes sure the comma really is active, so the point in each result can only come
    // from FloatToStrPonto itself.
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    const CasoValor casos[] = {{1000, "1000"}, {101.99, "101.99"}, {1.25, "1.25"}, {0.15, "0.15"},
                               {0, "0"},       {-3.25, "-3.25"},   {1e15, "1E15"}, {-1.25e-7, "-1.25E-7"}};
    for (const CasoValor& caso : casos)
        EXPECT_EQ(FloatToStrPonto(caso.valor), QString::fromLatin1(caso.texto)) << caso.valor;
}

TEST(ConsultaDoCelular, TextoExatoComLojaEntreAspasECaixaEmDecimal)
{
    // The lines end in CRLF, the store is single-quoted, and the till is a plain decimal integer.
    EXPECT_EQ(CelularSQL(QStringLiteral("01"), 5), QStringLiteral("select cl.UuId, cl.Ip,\r\n"
                                                                  "       cl.Plataforma, cl.Versao, cl.Operador,\r\n"
                                                                  "       cl.Loja, cl.Caixa,\r\n"
                                                                  "       cl.Status\r\n"
                                                                  "from Celular cl\r\n"
                                                                  "where (cl.Loja='01')\r\n"
                                                                  "  and (cl.Caixa=5)\r\n"));
    // An empty store still gives a quoted empty text, '' .
    EXPECT_TRUE(CelularSQL(QString(), 0).endsWith(QStringLiteral("where (cl.Loja='')\r\n  and (cl.Caixa=0)\r\n")));
    // Each quote in the store is doubled: 0'1'' has three quotes, which become 0''1'''', and with
    // the outer quotes this is '0''1'''''.
    EXPECT_TRUE(CelularSQL(QStringLiteral("0'1''"), 120)
                    .endsWith(QStringLiteral("where (cl.Loja='0''1''''')\r\n  and (cl.Caixa=120)\r\n")));
}

// One row: the recorded message, the request type, and the status and label text expected for that
// pair.
struct CasoMensagem {
    const char* mensagem;
    TMobileAvaliador_TipoReq tipo;
    TMobileAvaliador_Status status;
    const char* rotulo;
};

class MensagemGravada : public ::testing::TestWithParam<CasoMensagem> {};

TEST_P(MensagemGravada, EstadoETextoDoRotulo)
{
    const QString mensagem = QString::fromUtf8(GetParam().mensagem);
    EXPECT_EQ(MobileAvaliadorStatusDaMensagem(mensagem, GetParam().tipo), GetParam().status);
    EXPECT_EQ(MobileAvaliadorTextoDaMensagem(mensagem, GetParam().tipo), QString::fromUtf8(GetParam().rotulo));
}

// Only the upper-case words are recognised. QRCODE maps to ZapStQrCodeNsoGerado only for
// MobAval_TestarAvaliador; with MobAval_AvaliarVenda it gives ZapStOutros. Every ZapStOutros case
// shows the message unchanged as its label, the empty one included.
INSTANTIATE_TEST_SUITE_P(
    Tabela, MensagemGravada,
    ::testing::Values(CasoMensagem{"STARTING", MobAval_TestarAvaliador, ZapStStarting, "Conectando ao WhatsApp"},
                      CasoMensagem{"CONNECTED", MobAval_AvaliarVenda, ZapStConnected, "WhatsApp Conectado"},
                      CasoMensagem{"PAIRING", MobAval_TestarAvaliador, ZapStPairing, "Houve interrupção"},
                      CasoMensagem{"CLOSED", MobAval_AvaliarVenda, ZapStClosed, "WhatsApp desconectado"},
                      CasoMensagem{"QRCODE", MobAval_TestarAvaliador, ZapStQrCodeNsoGerado, "Gerando QrCode"},
                      CasoMensagem{"QRCODE", MobAval_AvaliarVenda, ZapStOutros, "QRCODE"},
                      CasoMensagem{"starting", MobAval_TestarAvaliador, ZapStOutros, "starting"},
                      CasoMensagem{"Erro 404", MobAval_TestarAvaliador, ZapStOutros, "Erro 404"},
                      CasoMensagem{"", MobAval_AvaliarVenda, ZapStOutros, ""}));

} // namespace
