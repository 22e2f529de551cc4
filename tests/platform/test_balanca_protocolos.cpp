// The scale protocols: first each reader on its own, fed byte strings, then
// every model of the list over a real serial line (a pseudo-terminal, 8N1)
// against a simulated scale: a weight, unstable, negative, overweight,
// silence, garbage before the answer, an answer cut in two, and garbage
// alone (a wrong speed or a wrong model).

#include "BalancaSimulada.h"
#include "balanca/Balanca.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Leitura = std::optional<double>;

// The single request byte sent by every model in Protocolos except Magna ("P"), Magellan ("S14\r")
// and Digitron (nothing).
const QByteArray ENQ("\x05");

// Wraps a field between the bytes 0x02 and 0x03. For example, STX(" 1250") is 7 bytes. The field
// must not hold a NUL, because QByteArray(const char*) stops at the first one.
QByteArray STX(const char* campo)
{
    return "\x02" + QByteArray(campo) + "\x03";
}

// A "Urano 12" label of 46 bytes, laid out as the reader takes it.
QByteArray EtiquetaUrano(const char* peso6, char unidade = 'k', bool estavel = true, bool negativo = false)
{
    // The explicit length 20 is needed because the literal holds a NUL after the escapes. Without
    // it the header would end there and lose its 15-byte text (5 + 15 = 20). Padding to 24 places
    // the stability mark at offset 24, so 24 + 1 + 6 + 1 + 6 + 2 + 6 = 46 bytes.
    QByteArray etiqueta = QByteArray("\x1B@\x1B!\x00"
                                     "UDC 12 ETIQUETA",
                                     20)
                              .leftJustified(24, ' ');
    // '*' marks a stable weight. The space left by estavel=false is what urano_instavel expects to
    // read as Instavel.
    etiqueta += estavel ? '*' : ' ';
    etiqueta += "PESO: ";
    // The sign byte: '-' for negativo, else a space.
    etiqueta += negativo ? '-' : ' ';
    // Truncating to 6 and padding on the left keep the label at its fixed size. For example, "150"
    // becomes "   150", and a longer field would be cut to its first 6 bytes.
    etiqueta += QByteArray(peso6).rightJustified(6, ' ', true);
    // 'k' gives "kg" and ' ' gives " g". urano_gramas passes ' ' with "150" and expects 0.15.
    etiqueta += unidade;
    etiqueta += 'g';
    // The closing escapes. urano_sem_fim chops 2 bytes off this tail and expects nullopt, so the
    // reader needs the whole tail before it answers.
    etiqueta += "\x1B"
                "E"
                "\x1B"
                "P01";
    return etiqueta;
}

// One Digitron frame: the status byte, the weight text, then CR. The status is built with
// QByteArray(1, ...) so that a status of 0 or 0x0D stays in the frame as a byte.
QByteArray QuadroDigitron(unsigned char estado, const char* peso6)
{
    return QByteArray(1, static_cast<char>(estado)) + QByteArray(peso6) + '\r';
}

// One byte string handed to one model's reader, with what it must return. nullopt means the reader
// found no finished frame in it.
struct CasoLeitor {
    const char* nome;
    TModeloBalanca modelo;
    QByteArray recebido;
    Leitura esperado;
};

// Makes gtest print the case name instead of dumping the struct's bytes.
void PrintTo(const CasoLeitor& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class Leitores : public ::testing::TestWithParam<CasoLeitor> {};

TEST_P(Leitores, Interpretam)
{
    const CasoLeitor& caso = GetParam();
    // A fresh reader per case, so nothing buffered from one case carries into the next.
    const std::unique_ptr<ILeitorBalanca> leitor = CriaLeitorBalanca(caso.modelo);
    ASSERT_TRUE(leitor);
    const Leitura lida = leitor->Interpreta(caso.recebido);
    // Presence is checked before the value. On a mismatch the input is printed as spaced hex,
    // since it is mostly control bytes.
    ASSERT_EQ(lida.has_value(), caso.esperado.has_value()) << caso.recebido.toHex(' ').toStdString();
    if (lida) {
        // The CodigoPeso results are compared as doubles too, so an error code must come back as
        // exactly that value.
        EXPECT_DOUBLE_EQ(*lida, *caso.esperado);
    }
}

using M = TModeloBalanca;
// A short name for the Digitron stable bit, used in the frames below and in the Protocolos table.
constexpr unsigned char Estavel = LeitorDigitron::Estavel;

// Each case's nome becomes its test name, so the names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Quadros, Leitores,
    ::testing::Values(
        // The common frame: five digits, three of them decimals.
        CasoLeitor{"bp_peso", M::balFilizola, STX(" 1250"), 1.25},
        CasoLeitor{"bp_zeros", M::balFilizola, STX("00500"), 0.5},
        CasoLeitor{"bp_vazio", M::balFilizola, STX("    0"), 0.0},
        CasoLeitor{"bp_negativo", M::balFilizola, STX("-0150"), CodigoPeso::Negativo},
        CasoLeitor{"bp_instavel", M::balFilizola, STX("IIIII"), CodigoPeso::Instavel},
        CasoLeitor{"bp_abaixo_de_zero", M::balFilizola, STX("NNNNN"), CodigoPeso::Negativo},
        CasoLeitor{"bp_sobrecarga", M::balFilizola, STX("SSSSS"), CodigoPeso::Sobrepeso},
        CasoLeitor{"bp_largura_errada", M::balFilizola, STX("1250"), CodigoPeso::ErroLeitura},
        CasoLeitor{"bp_letras", M::balFilizola, STX("12a50"), CodigoPeso::ErroLeitura},
        CasoLeitor{"bp_letras_misturadas", M::balFilizola, STX("IISSS"), CodigoPeso::ErroLeitura},
        CasoLeitor{"bp_incompleto", M::balFilizola, "\x02 12", std::nullopt},
        CasoLeitor{"bp_so_lixo", M::balFilizola, "\xFF\x03lixo", std::nullopt},
        CasoLeitor{"bp_lixo_antes", M::balFilizola, "\xFF\x03zz" + STX(" 1250"), 1.25},
        CasoLeitor{"bp_quadro_cortado_antes", M::balFilizola, "\x02 12" + STX(" 0750"), 0.75},
        CasoLeitor{"bp_primeiro_quadro_vale", M::balFilizola, STX(" 1250") + STX("SSSSS"), 1.25},
        // Filizola MF and Toledo "Prt2": the point in the frame.
        CasoLeitor{"mf_peso", M::balFilizola, STX(" 01.250"), 1.25},
        CasoLeitor{"mf_negativo", M::balFilizola, STX("-00.150"), CodigoPeso::Negativo},
        CasoLeitor{"mf_instavel", M::balFilizola, STX("IIIIII"), CodigoPeso::Instavel},
        CasoLeitor{"filizola_nao_termina_em_cr", M::balFilizola,
                   "\x02"
                   "01.250\r",
                   std::nullopt},
        CasoLeitor{"toledo_linha_cr", M::balToledo,
                   "\x02"
                   "01.250\r",
                   1.25},
        CasoLeitor{"toledo2090_linha_cr", M::balToledo2090,
                   "\x02"
                   "01.250\r",
                   1.25},
        CasoLeitor{"magna", M::balMagna, STX("02000"), 2.0},
        CasoLeitor{"lucastec", M::balLucasTec, STX("SSSSS"), CodigoPeso::Sobrepeso},
        CasoLeitor{"lider", M::balLider, STX(" 0333"), 0.333},
        // Urano: the label text.
        CasoLeitor{"urano_kg", M::balUrano, EtiquetaUrano("1,250"), 1.25},
        CasoLeitor{"urano_gramas", M::balUrano, EtiquetaUrano("150", ' '), 0.15},
        CasoLeitor{"urano_instavel", M::balUrano, EtiquetaUrano("1,250", 'k', false), CodigoPeso::Instavel},
        CasoLeitor{"urano_negativo", M::balUrano, EtiquetaUrano("0,150", 'k', true, true), CodigoPeso::Negativo},
        CasoLeitor{"urano_sem_fim", M::balUrano, EtiquetaUrano("1,250").chopped(2), std::nullopt},
        CasoLeitor{"urano_sem_rotulo", M::balUrano,
                   "\x1B@ lixo \x1B"
                   "E"
                   "\x1B"
                   "P01",
                   CodigoPeso::ErroLeitura},
        CasoLeitor{"urano_liquido_e_tara", M::balUrano,
                   "\x1B@"
                   "PESO(L):  2,000kg TARA:  0,100kg\x1B"
                   "E"
                   "\x1B"
                   "P01",
                   2.0},
        CasoLeitor{"urano_peso_ilegivel", M::balUrano, EtiquetaUrano("1;250"), CodigoPeso::ErroLeitura},
        // UranoPOP: a line of text.
        CasoLeitor{"pop_peso", M::balUranoPOP, "  0,166 kg    12,90     2,14\r\n", 0.166},
        CasoLeitor{"pop_negativo", M::balUranoPOP, " -0,020 kg     0,00     0,00\r", CodigoPeso::Negativo},
        CasoLeitor{"pop_cabecalho_antes", M::balUranoPOP, "URANO POP\r\n  1,500 kg  9,99  14,99\r", 1.5},
        CasoLeitor{"pop_linha_incompleta", M::balUranoPOP, "  0,166 kg    12,90", std::nullopt},
        CasoLeitor{"pop_sem_numero", M::balUranoPOP, "kg\r", CodigoPeso::ErroLeitura},
        // Magellan: "S1x" lines.
        CasoLeitor{"magellan_peso_metrico", M::balMagellan, "S14401250\r", 1.25},
        CasoLeitor{"magellan_peso_libras", M::balMagellan, "S1440275\r", 2.75},
        CasoLeitor{"magellan_s11", M::balMagellan, "S1100500\r", 0.5},
        CasoLeitor{"magellan_instavel", M::balMagellan, "S141\r", CodigoPeso::Instavel},
        CasoLeitor{"magellan_sobrecarga", M::balMagellan, "S142\r", CodigoPeso::Sobrepeso},
        CasoLeitor{"magellan_zero_estavel", M::balMagellan, "S143\r", 0.0},
        CasoLeitor{"magellan_abaixo_de_zero", M::balMagellan, "S145\r", CodigoPeso::Negativo},
        CasoLeitor{"magellan_zero_nao_ajustado", M::balMagellan, "S140\r", CodigoPeso::ErroLeitura},
        CasoLeitor{"magellan_digitos_demais", M::balMagellan, "S144012500\r", CodigoPeso::ErroLeitura},
        CasoLeitor{"magellan_lixo_antes", M::balMagellan, "\xFFxx\rS1S14401250\r", 1.25},
        // Digitron: a stream of status, weight, CR.
        CasoLeitor{"digitron_peso", M::balDigitron, QuadroDigitron(Estavel, "01.250"), 1.25},
        CasoLeitor{"digitron_instavel", M::balDigitron, QuadroDigitron(0, "01.250"), CodigoPeso::Instavel},
        CasoLeitor{"digitron_negativo", M::balDigitron, QuadroDigitron(Estavel | LeitorDigitron::Negativo, "00.150"),
                   CodigoPeso::Negativo},
        CasoLeitor{"digitron_sinal", M::balDigitron, QuadroDigitron(Estavel, "-0.150"), CodigoPeso::Negativo},
        CasoLeitor{"digitron_sobrecarga", M::balDigitron, QuadroDigitron(LeitorDigitron::Sobrecarga, "99.999"),
                   CodigoPeso::Sobrepeso},
        // A status byte equal to CR (overload, stable, zero) does not end the frame early.
        CasoLeitor{"digitron_estado_igual_a_cr", M::balDigitron, QuadroDigitron(0x0D, "99.999"), CodigoPeso::Sobrepeso},
        CasoLeitor{"digitron_meio_quadro_antes", M::balDigitron, ".250\r" + QuadroDigitron(Estavel, "02.500"), 2.5},
        CasoLeitor{"digitron_sem_ponto", M::balDigitron, QuadroDigitron(Estavel, "001250"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.nome); });

// A model with no protocol, and a number outside the listed models, both give no reader.
TEST(Leitores, NenhumModeloNaoTemLeitor)
{
    EXPECT_EQ(CriaLeitorBalanca(TModeloBalanca::balNenhum), nullptr);
    EXPECT_EQ(CriaLeitorBalanca(static_cast<TModeloBalanca>(99)), nullptr);
}

// --- Every model over a real serial line -------------------------------------

enum class Situacao { Peso, Instavel, Negativo, Sobrepeso, Silencio, LixoAntes, Partida, SoLixo };

// How one model behaves on the line: what it is asked with, whether it sends unasked, and its
// frame in each Situacao.
struct Protocolo {
    const char* nome;
    TModeloBalanca modelo;
    // Also the exact bytes the simulated scale must have received by the end of each line test.
    QByteArray enviado; // what the program sends to ask
    // When set, the test leaves the simulator's pedido empty.
    bool continua;      // the scale sends frame after frame without being asked
    // The answer in a state, or nothing when the protocol has no answer for it.
    std::function<std::optional<QByteArray>(Situacao)> quadro;
};

// The frame shared by the STX-framed models. Silencio, LixoAntes, Partida and SoLixo all fall to
// the plain weight frame, because the line test itself decides what happens to it.
std::optional<QByteArray> QuadroComum(Situacao situacao)
{
    switch (situacao) {
    case Situacao::Instavel: return STX("IIIII");
    case Situacao::Negativo: return STX("NNNNN");
    case Situacao::Sobrepeso: return STX("SSSSS");
    default: return STX(" 1250");
    }
}

// An entry's quadro returning nullopt for a Situacao drops that pairing from CasosDeLinha. The
// table has static storage, so CasoLinha can point into it.
const Protocolo Protocolos[] = {
    {"Filizola", M::balFilizola, ENQ, false, QuadroComum},
    {"Toledo", M::balToledo, ENQ, false, QuadroComum},
    {"Toledo2090", M::balToledo2090, ENQ, false, QuadroComum},
    {"LucasTec", M::balLucasTec, ENQ, false, QuadroComum},
    {"Lider", M::balLider, ENQ, false, QuadroComum},
    {"Magna", M::balMagna, "P", false, QuadroComum},
    // A Toledo set to send its weight line by line ("Prt2"): only stable
    // weights above zero are sent.
    {"ToledoContinua", M::balToledo, ENQ, true,
     [](Situacao s) -> std::optional<QByteArray> {
         // These three situations have no line in this mode, so they produce no case for
         // ToledoContinua.
         if (s == Situacao::Instavel || s == Situacao::Negativo || s == Situacao::Sobrepeso)
             return std::nullopt;
         // This frame ends in CR, not 0x03. That is the form toledo_linha_cr reads as 1.25.
         return QByteArray("\x02"
                           "01.250\r");
     }},
    {"Urano", M::balUrano, ENQ, false,
     [](Situacao s) -> std::optional<QByteArray> {
         switch (s) {
         case Situacao::Instavel: return EtiquetaUrano("1,250", 'k', false);
         case Situacao::Negativo: return EtiquetaUrano("0,150", 'k', true, true);
         // No overload label is built for Urano, so it gets no Sobrepeso case.
         case Situacao::Sobrepeso: return std::nullopt;
         default: return EtiquetaUrano("1,250");
         }
     }},
    {"UranoPOP", M::balUranoPOP, ENQ, false,
     [](Situacao s) -> std::optional<QByteArray> {
         switch (s) {
         case Situacao::Instavel:
         // UranoPOP gets neither an Instavel nor a Sobrepeso case.
         case Situacao::Sobrepeso: return std::nullopt;
         case Situacao::Negativo: return QByteArray(" -0,150 kg     0,00      0,00\r\n");
         default: return QByteArray("  1,250 kg    12,90     16,13\r\n");
         }
     }},
    {"Magellan", M::balMagellan, "S14\r", false,
     [](Situacao s) -> std::optional<QByteArray> {
         switch (s) {
         case Situacao::Instavel: return QByteArray("S141\r");
         case Situacao::Negativo: return QByteArray("S145\r");
         case Situacao::Sobrepeso: return QByteArray("S142\r");
         // The weight line that magellan_peso_metrico reads as 1.25.
         default: return QByteArray("S14401250\r");
         }
     }},
    {"Digitron",
     M::balDigitron,
     {},
     true,
     [](Situacao s) -> std::optional<QByteArray> {
         switch (s) {
         case Situacao::Instavel: return QuadroDigitron(0, "01.250");
         case Situacao::Negativo: return QuadroDigitron(Estavel | LeitorDigitron::Negativo, "00.150");
         case Situacao::Sobrepeso: return QuadroDigitron(LeitorDigitron::Sobrecarga, "99.999");
         default: return QuadroDigitron(Estavel, "01.250");
         }
     }},
};

// One line test: a protocol, a situation, the frame it produces, and the value LePeso must return.
struct CasoLinha {
    const Protocolo* protocolo;
    Situacao situacao;
    QByteArray quadro;
    double esperado;
};

// Prints the protocol name and the situation's number when a parameter is shown.
void PrintTo(const CasoLinha& caso, std::ostream* saida)
{
    *saida << caso.protocolo->nome << '/' << static_cast<int>(caso.situacao);
}

std::vector<CasoLinha> CasosDeLinha()
{
    // Silence must read as 0.0, while garbage alone must read as ErroLeitura. Both LixoAntes and
    // Partida must still recover the 1.25 frame.
    const std::pair<Situacao, double> situacoes[] = {
        {Situacao::Peso, 1.25},
        {Situacao::Instavel, CodigoPeso::Instavel},
        {Situacao::Negativo, CodigoPeso::Negativo},
        {Situacao::Sobrepeso, CodigoPeso::Sobrepeso},
        {Situacao::Silencio, 0.0},
        {Situacao::LixoAntes, 1.25},
        {Situacao::Partida, 1.25},
        {Situacao::SoLixo, CodigoPeso::ErroLeitura},
    };
    std::vector<CasoLinha> casos;
    // The cross product minus the dropped pairings. Six ENQ/"P" models × 8 situations + 5 + 7 + 6
    // + 8 + 8 gives 82 cases.
    for (const Protocolo& protocolo : Protocolos)
        for (const auto& [situacao, esperado] : situacoes)
            if (const std::optional<QByteArray> quadro = protocolo.quadro(situacao))
                casos.push_back({&protocolo, situacao, *quadro, esperado});
    return casos;
}

// Short where no answer comes (silence, garbage alone); an answer ends the
// reading as soon as it is whole, so the others can wait long on a loaded
// machine without slowing the run.
constexpr int TempoLimiteCurto = 300;
// The wait for cases that do produce a frame.
constexpr int TempoLimiteResposta = 5000;

// Bytes of a line at the wrong speed: never a frame of any model.
const QByteArray Lixo("\xFF\x7F\xE0\x1C\x80#lixo\r\n");

// gtest builds the fixture anew for each case, so every case gets its own simulated scale and
// port.
class Linha : public ::testing::TestWithParam<CasoLinha> {
protected:
    BalancaSimulada simulada;
};

TEST_P(Linha, TodoModeloLeSuaBalanca)
{
    const CasoLinha& caso = GetParam();
    const Protocolo& protocolo = *caso.protocolo;

    BalancaSimulada::Resposta resposta;
    // A continuous protocol gets an empty pedido. Otherwise the protocol's request bytes are
    // passed as pedido.
    resposta.pedido = protocolo.continua ? QByteArray() : protocolo.enviado;
    resposta.continua = protocolo.continua;
    resposta.intervaloMs = 10;
    switch (caso.situacao) {
    // partes stays empty, so no frame is sent at all.
    case Situacao::Silencio: break;
    // The garbage and the frame go in one part, back to back.
    case Situacao::LixoAntes: resposta.partes = {Lixo + caso.quadro}; break;
    case Situacao::SoLixo: resposta.partes = {Lixo}; break;
    case Situacao::Partida:
        // The frame is split after 3 bytes with a longer interval. For example, STX(" 1250") goes
        // as "\x02 1" and then "250\x03", so the reader must join two pieces.
        resposta.partes = {caso.quadro.left(3), caso.quadro.mid(3)};
        resposta.intervaloMs = 40;
        break;
    default: resposta.partes = {caso.quadro}; break;
    }
    simulada.Responde(resposta);

    TBalanca balanca;
    balanca.Modelo = protocolo.modelo;
    balanca.Device.Porta = simulada.Porta();
    // Activated only after the model and the simulator's port are set.
    balanca.Ativar();
    const bool semQuadro = caso.situacao == Situacao::Silencio || caso.situacao == Situacao::SoLixo;
    // The limit is passed both to LimiteDaLeitura and to LePeso.
    const int tempoLimite = semQuadro ? TempoLimiteCurto : TempoLimiteResposta;
    QElapsedTimer relogio;
    // The timer starts after Ativar, so only the reading itself is measured.
    relogio.start();
    double lido = 0;
    {
        // Scoped to this block, so it lives only for the one LePeso call.
        const LimiteDaLeitura limite(tempoLimite);
        lido = balanca.LePeso(tempoLimite);
    }
    const qint64 decorrido = relogio.elapsed();

    EXPECT_DOUBLE_EQ(lido, caso.esperado);
    // UltimoPesoLido must hold the same value, error codes included.
    EXPECT_DOUBLE_EQ(balanca.UltimoPesoLido(), caso.esperado);
    // For ToledoContinua this is still ENQ, even though the simulator's pedido was left empty.
    EXPECT_EQ(simulada.Recebido(), protocolo.enviado);
    // With no frame the reading waits for the whole time-out.
    if (semQuadro) {
        // Only a lower bound; a reading with no frame may not return before the short limit.
        EXPECT_GE(decorrido, TempoLimiteCurto);
    }
}

std::string NomeDoCaso(const ::testing::TestParamInfo<CasoLinha>& info)
{
    // Indexed by the enum's value, so this list must keep Situacao's order. A case is named like
    // "Filizola_Peso".
    static const char* const nomes[] = {"Peso",     "Instavel",  "Negativo", "Sobrepeso",
                                        "Silencio", "LixoAntes", "Partida",  "SoLixo"};
    return std::string(info.param.protocolo->nome) + "_" + nomes[static_cast<int>(info.param.situacao)];
}

// CasosDeLinha runs once here, building every line case before any test runs.
INSTANTIATE_TEST_SUITE_P(TodosOsModelos, Linha, ::testing::ValuesIn(CasosDeLinha()), NomeDoCaso);

} // namespace
