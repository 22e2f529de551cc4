// The scale object and its serial port: settings that have no meaning, how
// the settings reach the port (a recording double, and the line settings of
// a real pseudo-terminal), ports that cannot be opened, a device that goes
// away, and the reading loop's edges over a real line.

#include "AmbienteQueTermina.h"
#include "BalancaSimulada.h"
#include "Costura.h"
#include "Excecoes.h"
#include "PortaSerialGravadora.h"
#include "PortasCom.h"
#include "balanca/Balanca.h"
#include "balanca/PortaSerialQt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Gives gtest a readable form for QString values in failed expectations: the text converted with
// toStdString and put in quotes.
[[maybe_unused]] static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// The request the tests expect the scale to send: one byte, compared with what the recording port
// saw and handed to the simulated scale as the request it answers.
const QByteArray ENQ("\x05");
// A whole answer frame, with the digits between a start byte and an end byte, which every test
// that sends it expects to read as 1.25.
const QByteArray QuadroPeso("\x02 1250\x03");

// Runs the action and returns the Message of an Exception it throws, or an empty text if it
// returns normally, so a comparison with an expected text also fails when no error is raised;
// other exception types pass through.
QString TextoDoErro(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// A scale over a recording port, with settings that are all valid.
class BalancaGravada : public ::testing::Test {
protected:
    // The scale owns the recording port, and the test keeps only the shared record, which is how
    // it sees the opens, writes, discards and closes done through a port it no longer holds.
    BalancaGravada()
        : registro(std::make_shared<RegistroPorta>()), balanca(std::make_unique<PortaSerialGravadora>(registro))
    {
        balanca.Modelo = TModeloBalanca::balFilizola;
        balanca.Device.Porta = u"/dev/ttyUSB0"_s;
    }

    // The readings of one test call the scale directly: a reading that
    // never returns fails the test program in seconds instead of hanging it.
    // First, so that it outlives the scale's own clean-up.
    const LimiteDaLeitura limite{10000};
    // Declared before balanca because members are built in declaration order and the constructor
    // builds the scale from this pointer; declared after it, the port would get an empty pointer.
    std::shared_ptr<RegistroPorta> registro;
    TBalanca balanca;
};

// --- Settings with no meaning ----------------------------------------------

struct CasoInvalido {
    // Names the gtest instance and is what PrintTo shows.
    const char* nome;
    // Breaks exactly one setting of an otherwise valid scale.
    std::function<void(TBalanca&)> ajusta;
    // The exact text Ativar must raise for that broken setting.
    QString erro;
};

// Prints a case by its name in failure messages instead of gtest's byte dump of the struct.
void PrintTo(const CasoInvalido& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class AjustesSemSentido : public BalancaGravada, public ::testing::WithParamInterface<CasoInvalido> {};

// Each case's setting must be refused by Ativar with its own text before any open is tried,
// leaving the scale inactive.
TEST_P(AjustesSemSentido, DaoErroClaroSemAbrirAPorta)
{
    GetParam().ajusta(balanca);
    EXPECT_EQ(TextoDoErro([&] { balanca.Ativar(); }), GetParam().erro);
    EXPECT_FALSE(balanca.Ativo());
    // An empty list of opens proves the check came before the port was touched.
    EXPECT_TRUE(registro->aberturas.empty());
}

// Each case starts from the fixture's valid scale; values cast from numbers fall outside the named
// enumerators, and the model value -1 must appear as typed in the message.
INSTANTIATE_TEST_SUITE_P(
    Balanca, AjustesSemSentido,
    ::testing::Values(
        CasoInvalido{"nenhum_modelo", [](TBalanca& b) { b.Modelo = TModeloBalanca::balNenhum; },
                     u"Nenhum modelo de balança escolhido. Escolha o modelo da balança e tente de novo."_s},
        CasoInvalido{"modelo_fora_da_lista", [](TBalanca& b) { b.Modelo = static_cast<TModeloBalanca>(-1); },
                     u"Modelo de balança desconhecido: -1."_s},
        CasoInvalido{"porta_vazia", [](TBalanca& b) { b.Device.Porta.clear(); },
                     u"Nenhuma porta serial informada para a balança."_s},
        CasoInvalido{"velocidade_zero", [](TBalanca& b) { b.Device.Baud = 0; },
                     u"Velocidade inválida para a balança: 0."_s},
        CasoInvalido{"bits_de_dados_9", [](TBalanca& b) { b.Device.Data = 9; },
                     u"Bits de dados inválidos para a balança: 9. Use 5, 6, 7 ou 8."_s},
        CasoInvalido{"paridade_nao_escolhida", [](TBalanca& b) { b.Device.Parity = static_cast<TParidade>(-1); },
                     u"Paridade da balança não escolhida ou inválida."_s},
        CasoInvalido{"handshake_nao_escolhido",
                     [](TBalanca& b) { b.Device.HandShake = static_cast<TControleFluxo>(-1); },
                     u"Handshaking da balança não escolhido ou inválido."_s},
        CasoInvalido{"parada_nao_escolhida", [](TBalanca& b) { b.Device.Stop = static_cast<TBitsParada>(-1); },
                     u"Bits de parada da balança não escolhidos ou inválidos."_s},
        CasoInvalido{"parada_item_vazio", [](TBalanca& b) { b.Device.Stop = static_cast<TBitsParada>(3); },
                     u"Bits de parada da balança não escolhidos ou inválidos."_s},
        CasoInvalido{"um_e_meio_com_8_bits", [](TBalanca& b) { b.Device.Stop = TBitsParada::s1eMeio; },
                     u"1,5 bit de parada só é possível com 5 bits de dados."_s},
        CasoInvalido{"dois_com_5_bits",
                     [](TBalanca& b) {
                         // Both fields change before Ativar, where the check runs, so their order
                         // here does not matter.
                         b.Device.Stop = TBitsParada::s2;
                         b.Device.Data = 5;
                     },
                     u"2 bits de parada não são possíveis com 5 bits de dados."_s}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- Settings reaching the port ----------------------------------------------

TEST_F(BalancaGravada, AjustesChegamAPortaComONomeCOMResolvido)
{
    // Fields in order: port name, speed, data bits, parity, stop bits, handshake.
    balanca.Device = {u"COM3"_s, 19200, 7, TParidade::pEven, TBitsParada::s2, TControleFluxo::hsDTR_DSR};
    balanca.Ativar();
    ASSERT_EQ(registro->aberturas.size(), 1u);
    const AjustesSerial& aberta = registro->aberturas.front();
    EXPECT_EQ(aberta.nome, u"COM3"_s);
    // A name "COMn" with no mapping resolves to /dev/ttyS with n minus one: COM3 gives /dev/ttyS2,
    // as COM1 gives /dev/ttyS0 below.
    EXPECT_EQ(aberta.caminho, u"/dev/ttyS2"_s);
    EXPECT_EQ(aberta.velocidade, 19200);
    EXPECT_EQ(aberta.bitsDados, 7);
    EXPECT_EQ(aberta.paridade, TParidade::pEven);
    EXPECT_EQ(aberta.parada, TBitsParada::s2);
    EXPECT_EQ(aberta.fluxo, TControleFluxo::hsDTR_DSR);
    EXPECT_TRUE(balanca.Ativo());

    // The shop's own mapping wins over the default device.
    balanca.Desativar();
    // With a mapping for number 3 alive until the end of the test, the same COM3 must now open
    // link.Caminho() instead of /dev/ttyS2.
    const LinkCom link(3, u"/dev/ttyUSB1"_s);
    balanca.Ativar();
    EXPECT_EQ(registro->aberturas.back().caminho, link.Caminho());

    // A name that is not "COMn" is a path exactly as typed.
    balanca.Desativar();
    // The leading space keeps the name from matching "COMn", and it is not trimmed, so the path
    // reaches the port byte for byte.
    balanca.Device.Porta = u" COM3"_s;
    balanca.Ativar();
    EXPECT_EQ(registro->aberturas.back().caminho, u" COM3"_s);
}

// One and a half stop bits with 5 data bits is the pairing the invalid list leaves allowed, and it
// must reach the port unchanged.
TEST_F(BalancaGravada, UmEMeioBitDeParadaCom5BitsDeDados)
{
    balanca.Device.Data = 5;
    balanca.Device.Stop = TBitsParada::s1eMeio;
    balanca.Ativar();
    ASSERT_EQ(registro->aberturas.size(), 1u);
    EXPECT_EQ(registro->aberturas.front().parada, TBitsParada::s1eMeio);
}

// A setting in the program's own terms and the QSerialPort setting it must become.
struct CasoQt {
    AjustesSerial ajustes;
    AjustesQSerialPort esperado;
};

class MapeamentoQt : public ::testing::TestWithParam<CasoQt> {};

TEST_P(MapeamentoQt, AjustesEmTermosDoQt)
{
    // A pure conversion: no port is opened, so the expectations need no device.
    const AjustesQSerialPort qt = ParaQSerialPort(GetParam().ajustes);
    const AjustesQSerialPort& esperado = GetParam().esperado;
    EXPECT_EQ(qt.nomePorta, esperado.nomePorta);
    EXPECT_EQ(qt.velocidade, esperado.velocidade);
    EXPECT_EQ(qt.dados, esperado.dados);
    EXPECT_EQ(qt.paridade, esperado.paridade);
    EXPECT_EQ(qt.parada, esperado.parada);
    EXPECT_EQ(qt.fluxo, esperado.fluxo);
}

// The Qt port name always comes from the resolved path, never from the typed name; one and a half
// stop bits is expected as TwoStop and DTR/DSR as NoFlowControl, and a bare "balanca" gets "./"
// while "../tty" already holds a slash and is kept.
INSTANTIATE_TEST_SUITE_P(
    Porta, MapeamentoQt,
    ::testing::Values(
        CasoQt{{u"COM1"_s, u"/dev/ttyS0"_s, 9600, 8, TParidade::pNone, TBitsParada::s1, TControleFluxo::hsNenhum},
               {u"/dev/ttyS0"_s, 9600, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop,
                QSerialPort::NoFlowControl}},
        CasoQt{{u"x"_s, u"/dev/ttyUSB0"_s, 2400, 7, TParidade::pOdd, TBitsParada::s2, TControleFluxo::hsXON_XOFF},
               {u"/dev/ttyUSB0"_s, 2400, QSerialPort::Data7, QSerialPort::OddParity, QSerialPort::TwoStop,
                QSerialPort::SoftwareControl}},
        CasoQt{{u"x"_s, u"/dev/ttyUSB0"_s, 4800, 6, TParidade::pEven, TBitsParada::s1, TControleFluxo::hsRTS_CTS},
               {u"/dev/ttyUSB0"_s, 4800, QSerialPort::Data6, QSerialPort::EvenParity, QSerialPort::OneStop,
                QSerialPort::HardwareControl}},
        CasoQt{{u"x"_s, u"/dev/ttyUSB0"_s, 110, 5, TParidade::pMark, TBitsParada::s1eMeio, TControleFluxo::hsDTR_DSR},
               {u"/dev/ttyUSB0"_s, 110, QSerialPort::Data5, QSerialPort::MarkParity, QSerialPort::TwoStop,
                QSerialPort::NoFlowControl}},
        CasoQt{{u"x"_s, u"/dev/ttyUSB0"_s, 56000, 8, TParidade::pSpace, TBitsParada::s1, TControleFluxo::hsNenhum},
               {u"/dev/ttyUSB0"_s, 56000, QSerialPort::Data8, QSerialPort::SpaceParity, QSerialPort::OneStop,
                QSerialPort::NoFlowControl}},
        // Qt would look for a bare name under /dev; the path is taken where it was typed.
        CasoQt{{u"balanca"_s, u"balanca"_s, 9600, 8, TParidade::pNone, TBitsParada::s1, TControleFluxo::hsNenhum},
               {u"./balanca"_s, 9600, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop,
                QSerialPort::NoFlowControl}},
        CasoQt{{u"../tty"_s, u"../tty"_s, 9600, 8, TParidade::pNone, TBitsParada::s1, TControleFluxo::hsNenhum},
               {u"../tty"_s, 9600, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop,
                QSerialPort::NoFlowControl}}));

// The fields not given keep their defaults; only the parity is pushed outside its enumeration, and
// the conversion must throw our generic text instead of passing a value Qt would not know.
TEST(MapeamentoQt, ValorForaDaEnumeracaoEhErro)
{
    AjustesSerial ajustes{u"x"_s, u"/dev/x"_s};
    ajustes.paridade = static_cast<TParidade>(7);
    EXPECT_EQ(TextoDoErro([&] { ParaQSerialPort(ajustes); }), u"Ajuste de porta serial inválido."_s);
}

// The line settings as the kernel holds them, read from the other side of
// the pseudo-terminal while the scale holds it open.
struct CasoLinhaReal {
    // The speed in bauds given to the scale.
    qint32 velocidade;
    // The termios speed constant cfgetospeed must report for that speed.
    speed_t codigo;
    TBitsParada parada;
    TControleFluxo fluxo;
};

class LinhaReal : public ::testing::TestWithParam<CasoLinhaReal> {};

// BalancaSimulada supplies a pseudo-terminal: the scale opens Porta(), and the test inspects the
// line from the Mestre() side.
TEST_P(LinhaReal, AjustesChegamAoDispositivo)
{
    BalancaSimulada simulada;
    TBalanca balanca;
    balanca.Modelo = TModeloBalanca::balToledo;
    balanca.Device = {simulada.Porta(), GetParam().velocidade, 8,
                      TParidade::pNone, GetParam().parada,     GetParam().fluxo};
    balanca.Ativar();
    termios modo{};
    // The test relies on tcgetattr on the master reporting the termios the scale set on its side.
    ASSERT_EQ(::tcgetattr(simulada.Mestre(), &modo), 0);
    EXPECT_EQ(::cfgetospeed(&modo), GetParam().codigo);
    // CSTOPB must be set only for two stop bits, and CRTSCTS only for RTS/CTS.
    EXPECT_EQ((modo.c_cflag & CSTOPB) != 0, GetParam().parada == TBitsParada::s2);
    EXPECT_EQ((modo.c_cflag & CRTSCTS) != 0, GetParam().fluxo == TControleFluxo::hsRTS_CTS);
    // IXON and IXOFF must both be set only for XON/XOFF, so DTR/DSR leaves all three flow flags
    // clear.
    EXPECT_EQ((modo.c_iflag & IXON) != 0, GetParam().fluxo == TControleFluxo::hsXON_XOFF);
    EXPECT_EQ((modo.c_iflag & IXOFF) != 0, GetParam().fluxo == TControleFluxo::hsXON_XOFF);
    EXPECT_EQ(modo.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(modo.c_cflag & PARENB, 0u);
}

// Stop bits and flow vary so that, across the four cases, each checked flag is seen both set and
// clear.
INSTANTIATE_TEST_SUITE_P(Porta, LinhaReal,
                         ::testing::Values(CasoLinhaReal{9600, B9600, TBitsParada::s1, TControleFluxo::hsNenhum},
                                           CasoLinhaReal{19200, B19200, TBitsParada::s2, TControleFluxo::hsRTS_CTS},
                                           CasoLinhaReal{2400, B2400, TBitsParada::s1, TControleFluxo::hsXON_XOFF},
                                           CasoLinhaReal{57600, B57600, TBitsParada::s2, TControleFluxo::hsDTR_DSR}));

// --- Ports that cannot be opened -----------------------------------------------

// The user reads our own Portuguese texts, never Qt's (English) nor a
// system text left over from an earlier call.
const QString TextoNaoExiste =
    u"Não foi possível abrir a porta serial %1: o dispositivo não existe. Verifique se a balança está conectada e "
    u"se o nome da porta está certo."_s;
// %1 takes the port as the user sees it, for a COM name "COM5 (path)".
const QString TextoEmUso = u"Não foi possível abrir a porta serial %1: a porta está em uso por outro programa."_s;
const QString TextoDesconectada = u"A balança foi desconectada da porta serial %1."_s;

// Three failures: a path that does not exist, a plain file that is not a serial line, and a COM
// name whose mapping points to nothing; in each case the message names the port, and the scale
// stays unusable.
TEST(PortaQueNaoAbre, DizQualPortaEPorQue)
{
    QTemporaryDir pasta;
    const QString ausente = pasta.filePath(u"ttyAusente"_s);
    const QString arquivo = pasta.filePath(u"arquivo"_s);
    // An empty regular file, so the path exists but cannot be set up as a serial line.
    QFile comum(arquivo);
    ASSERT_TRUE(comum.open(QIODevice::WriteOnly));
    comum.close();
    // Maps COM5 to a path inside the folder that is never created, so it is reported as missing
    // with both names.
    const LinkCom quebrado(5, pasta.filePath(u"nada"_s));

    const struct {
        QString porta;
        QString erro;
    } casos[] = {
        {ausente, TextoNaoExiste.arg(ausente)},
        {arquivo, u"Não foi possível abrir a porta serial %1: o dispositivo não é uma porta serial ou não aceita "
                  u"os ajustes escolhidos."_s.arg(arquivo)},
        {u"COM5"_s, TextoNaoExiste.arg(u"COM5 (%1)"_s.arg(quebrado.Caminho()))},
    };
    // A fresh scale for each case, so one failed Ativar leaves no state for the next.
    for (const auto& caso : casos) {
        TBalanca balanca;
        balanca.Modelo = TModeloBalanca::balFilizola;
        balanca.Device.Porta = caso.porta;
        EXPECT_EQ(TextoDoErro([&] { balanca.Ativar(); }), caso.erro);
        EXPECT_FALSE(balanca.Ativo());
        // A reading after a failed Ativar must be refused with its own text instead of touching a
        // port.
        EXPECT_EQ(TextoDoErro([&] { balanca.LePeso(10); }), u"A balança não está ativa."_s);
    }
}

// Qt keeps a lock file for an open port: a second user of the port is
// refused while the first holds it, and can open it once it is let go.
TEST(PortaQueNaoAbre, EmUsoPorOutroPrograma)
{
    // Builds two scales set to the same simulated port, each owning its own port object.
    BalancaSimulada simulada;
    const auto balanca = [&] {
        auto nova = std::make_unique<TBalanca>();
        nova->Modelo = TModeloBalanca::balFilizola;
        nova->Device.Porta = simulada.Porta();
        return nova;
    };
    const auto primeira = balanca();
    primeira->Ativar();
    const auto segunda = balanca();
    // The second open is refused by the first one's lock, and the message says the port is in use.
    EXPECT_EQ(TextoDoErro([&] { segunda->Ativar(); }), TextoEmUso.arg(simulada.Porta()));
    EXPECT_FALSE(segunda->Ativo());
    // Letting the first scale go must release the lock, or the second Ativar below would still be
    // refused.
    primeira->Desativar();
    segunda->Ativar();
    EXPECT_TRUE(segunda->Ativo());
}

// Every error of Qt SerialPort has a text of ours, whatever Qt said.
struct CasoTextoErro {
    // The Qt error as reported for the operation.
    QSerialPort::SerialPortError erro;
    OperacaoPorta operacao;
    // Splits PermissionError in two: false means another holder, so the text is "in use"; true
    // means the user lacks rights to the device.
    bool semPermissao;
    QString texto;
};

class TextoErroQt : public ::testing::TestWithParam<CasoTextoErro> {};

TEST_P(TextoErroQt, EmPortugues)
{
    const CasoTextoErro& caso = GetParam();
    // The port description given to the call is the same one put in place of %1 in the expected
    // text.
    EXPECT_EQ(TextoErroPorta(caso.erro, caso.operacao, u"COM2 (/dev/ttyS1)"_s, caso.semPermissao),
              caso.texto.arg(u"COM2 (/dev/ttyS1)"_s));
}

using Q = QSerialPort;
using O = OperacaoPorta;

// On opening, each Qt error gets its own cause; while reading, read, resource and not-found
// errors, and while writing, write and resource errors, all mean the device went away; other
// errors fall back to a generic text naming the operation.
INSTANTIATE_TEST_SUITE_P(
    Porta, TextoErroQt,
    ::testing::Values(
        CasoTextoErro{Q::DeviceNotFoundError, O::Abrir, false, TextoNaoExiste},
        CasoTextoErro{Q::PermissionError, O::Abrir, false, TextoEmUso},
        CasoTextoErro{Q::PermissionError, O::Abrir, true,
                      u"Não foi possível abrir a porta serial %1: o usuário não tem permissão para usar o "
                      u"dispositivo."_s},
        CasoTextoErro{Q::UnsupportedOperationError, O::Abrir, false,
                      u"Não foi possível abrir a porta serial %1: o dispositivo não é uma porta serial ou não aceita "
                      u"os ajustes escolhidos."_s},
        CasoTextoErro{Q::ResourceError, O::Abrir, false,
                      u"Não foi possível abrir a porta serial %1: o dispositivo não responde. Verifique se a balança "
                      u"está conectada."_s},
        CasoTextoErro{Q::OpenError, O::Abrir, false, u"Não foi possível abrir a porta serial %1."_s},
        CasoTextoErro{Q::UnknownError, O::Abrir, false, u"Não foi possível abrir a porta serial %1."_s},
        CasoTextoErro{Q::ReadError, O::Ler, false, TextoDesconectada},
        CasoTextoErro{Q::ResourceError, O::Ler, false, TextoDesconectada},
        CasoTextoErro{Q::DeviceNotFoundError, O::Ler, false, TextoDesconectada},
        CasoTextoErro{Q::WriteError, O::Escrever, false, TextoDesconectada},
        CasoTextoErro{Q::ResourceError, O::Escrever, false, TextoDesconectada},
        CasoTextoErro{Q::UnknownError, O::Ler, false, u"Não foi possível ler da porta serial %1."_s},
        CasoTextoErro{Q::NotOpenError, O::Escrever, false,
                      u"Não foi possível enviar o pedido à balança pela porta serial %1."_s}));

// --- The reading ---------------------------------------------------------------

TEST_F(BalancaGravada, PedeUmaVezDepoisDeDescartarOQueSobrou)
{
    // The answer arrives in three pieces; the reading joins them up to the end byte, and the
    // digits 1250 read as 1.25.
    registro->leituras = {"\x02 1", "25", "0\x03"};
    balanca.Ativar();
    EXPECT_DOUBLE_EQ(balanca.LePeso(2000), 1.25);
    EXPECT_EQ(registro->escrito, ENQ);
    // Exactly one discard and one request: leftovers are thrown away once, and the scale is asked
    // once.
    EXPECT_EQ(registro->descartes, 1);
    EXPECT_TRUE(registro->leituras.empty());
}

TEST_F(BalancaGravada, RespostaIlegivelEhErroDeLeitura)
{
    // The first frame is whole but its digits are letters; the good frame queued after it must not
    // be reached.
    registro->leituras = {"\x02"
                          "ABCDE\x03",
                          QuadroPeso};
    balanca.Ativar();
    EXPECT_DOUBLE_EQ(balanca.LePeso(2000), CodigoPeso::ErroLeitura);
    EXPECT_DOUBLE_EQ(balanca.UltimoPesoLido(), CodigoPeso::ErroLeitura);
    EXPECT_EQ(registro->leituras.size(), 1u) << "the reading ends at the first whole answer";
}

TEST_F(BalancaGravada, UmaLeituraNovaApagaAAnterior)
{
    // One frame only, so the second reading finds nothing queued.
    registro->leituras = {QuadroPeso};
    balanca.Ativar();
    EXPECT_DOUBLE_EQ(balanca.LePeso(200), 1.25);
    // The second reading, with nothing to read in 20, gives 0.0 and replaces the 1.25 as the last
    // weight.
    EXPECT_DOUBLE_EQ(balanca.LePeso(20), 0.0);
    EXPECT_DOUBLE_EQ(balanca.UltimoPesoLido(), 0.0);
}

// A second Ativar on an active scale must not reopen the port, and Desativar closes it once.
TEST_F(BalancaGravada, AtivarDuasVezesAbreUmaVezEODestrutorFecha)
{
    balanca.Ativar();
    balanca.Ativar();
    EXPECT_EQ(registro->aberturas.size(), 1u);
    balanca.Desativar();
    EXPECT_FALSE(balanca.Ativo());
    EXPECT_EQ(registro->fechamentos, 1);
    EXPECT_EQ(TextoDoErro([&] { balanca.LePeso(10); }), u"A balança não está ativa."_s);

    // A separate record, so the fixture's scale and its counts stay out of this half.
    auto outro = std::make_shared<RegistroPorta>();
    {
        // The inner block ends the scale's life before the checks, so its destructor must close
        // the port it left open and destroy it.
        TBalanca ativa(std::make_unique<PortaSerialGravadora>(outro));
        ativa.Modelo = TModeloBalanca::balMagna;
        ativa.Device.Porta = u"COM1"_s;
        ativa.Ativar();
    }
    EXPECT_EQ(outro->fechamentos, 1);
    EXPECT_TRUE(outro->destruida);
}

// Over the real line.
class LeituraReal : public ::testing::Test {
protected:
    // Builds and activates a scale, runs the optional hook, then times only LePeso, giving back
    // the weight and, when asked, the elapsed time.
    double Le(int tempoLimite, qint64* decorrido = nullptr)
    {
        TBalanca balanca;
        balanca.Modelo = TModeloBalanca::balFilizola;
        // An empty porta means the simulated line's own path; tests set it to reach the same line
        // through a COM mapping or a relative path.
        balanca.Device.Porta = porta.isEmpty() ? simulada.Porta() : porta;
        balanca.Ativar();
        // The hook runs after Ativar and before the request, so it can put bytes on the line that
        // the reading must discard.
        if (antesDoPedido)
            antesDoPedido();
        // Started after activation and the hook, so the elapsed time covers only the reading.
        QElapsedTimer relogio;
        relogio.start();
        const LimiteDaLeitura limite(tempoLimite);
        const double lido = balanca.LePeso(tempoLimite);
        if (decorrido)
            *decorrido = relogio.elapsed();
        return lido;
    }

    BalancaSimulada simulada;
    QString porta;
    std::function<void()> antesDoPedido;
};

TEST_F(LeituraReal, RespostaVelhaNaLinhaNaoContaComoLeitura)
{
    // The scale sent an overload before it was asked; then it answers the request.
    antesDoPedido = [this] {
        // The first response carries no request, standing for the overload the scale sent before
        // it was asked.
        simulada.Responde({{}, {"\x02SSSSS\x03"}});
        // Waits until the bytes are in the line's input, without taking them.
        pollfd linha{simulada.Escravo(), POLLIN, 0};
        // Waits up to 5000 for the stale frame to be in the scale's input, so the discard before
        // the request is what must remove it.
        ASSERT_EQ(::poll(&linha, 1, 5000), 1);
        // Then the real answer to the request; the reading must give 1.25, not the stale frame's
        // error.
        simulada.Responde({ENQ, {QuadroPeso}});
    };
    EXPECT_DOUBLE_EQ(Le(2000), 1.25);
}

TEST_F(LeituraReal, RespostaDemoradaDentroDoTempoLimite)
{
    // The answer comes 150 after the request, well inside the 5000 allowed, and the elapsed time
    // must show the wait.
    simulada.Responde({ENQ, {QuadroPeso}, 150});
    qint64 decorrido = 0;
    EXPECT_DOUBLE_EQ(Le(5000, &decorrido), 1.25);
    EXPECT_GE(decorrido, 150);
}

TEST_F(LeituraReal, BalancaMudaEsgotaOTempo)
{
    // The request is taken but nothing comes back, so the reading gives SemResposta only after its
    // full 200.
    simulada.Responde({ENQ, {}});
    qint64 decorrido = 0;
    EXPECT_DOUBLE_EQ(Le(200, &decorrido), CodigoPeso::SemResposta);
    EXPECT_GE(decorrido, 200);
}

// Bytes came but no whole answer: a reading error, which sends the
// technician to the speed and the model, not to the pan.
TEST_F(LeituraReal, RespostaCortadaPeloTempoLimiteEhErroDeLeitura)
{
    // Only the start of the frame arrives within the 200; the bound of 4000 below the 5000 given
    // here shows the reading does not wait for the rest.
    simulada.Responde({ENQ, {"\x02 12", "50\x03"}, 0, 5000});
    qint64 decorrido = 0;
    EXPECT_DOUBLE_EQ(Le(200, &decorrido), CodigoPeso::ErroLeitura);
    EXPECT_GE(decorrido, 200);
    EXPECT_LT(decorrido, 4000) << "the reading ends at its time-out, not at the scale's";
}

TEST_F(LeituraReal, FluxoSemFimDeLixoTerminaNoTempoLimite)
{
    // 1000 '#' bytes with a 1 ms gap, over and over: bytes never stop, and no frame ever starts.
    BalancaSimulada::Resposta lixo;
    lixo.partes = {QByteArray(1000, '#')};
    lixo.continua = true;
    lixo.intervaloMs = 1;
    simulada.Responde(lixo);
    qint64 decorrido = 0;
    // The endless stream must not keep the reading going past its own time-out, and since bytes
    // came it is a reading error.
    EXPECT_DOUBLE_EQ(Le(300, &decorrido), CodigoPeso::ErroLeitura);
    EXPECT_GE(decorrido, 300);
}

TEST_F(LeituraReal, PortaCOMPeloLinkDaLoja)
{
    // The mapping points COM7 at the simulated line, so the name is resolved and then opened for
    // real.
    const LinkCom link(7, simulada.Porta());
    porta = u"COM7"_s;
    simulada.Responde({ENQ, {QuadroPeso}});
    EXPECT_DOUBLE_EQ(Le(2000), 1.25);
}

TEST_F(LeituraReal, CaminhoRelativoComoDigitado)
{
    QTemporaryDir pasta;
    // A link in a throwaway folder, reached below only by the bare name "balanca".
    ASSERT_TRUE(QFile::link(simulada.Porta(), pasta.filePath(u"balanca"_s)));
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pasta.path()));
    porta = u"balanca"_s;
    simulada.Responde({ENQ, {QuadroPeso}});
    const double lido = Le(2000);
    // The working folder goes back before the expectation and before the temporary folder is
    // removed at the end of the test.
    QDir::setCurrent(antes);
    EXPECT_DOUBLE_EQ(lido, 1.25);
}

// A silent scale read with a long time-out: an end of the run (a signal)
// stops the reading, silently, instead of waiting the time-out out.
TEST_F(LeituraReal, FimDaExecucaoInterrompeALeitura)
{
    // The scale takes the request and never answers.
    simulada.Responde({ENQ, {}});
    TBalanca balanca;
    balanca.Modelo = TModeloBalanca::balFilizola;
    balanca.Device.Porta = simulada.Porta();
    balanca.Ativar();
    // An environment that reports the end of the run after 300, installed in place of the
    // IAmbiente seam while instalado lives.
    AmbienteQueTermina ambiente(300);
    const SubstituiCostura<IAmbiente> instalado(ambiente);
    QElapsedTimer relogio;
    relogio.start();
    // Guards the reading against hanging the test program if the abort never comes.
    const LimiteDaLeitura limite(30000);
    EXPECT_THROW(balanca.LePeso(30000), EAbort);
    // A bound that catches the whole time-out, not a speed check.
    EXPECT_LT(relogio.elapsed(), 10000);
}

// The device goes away while it is open (a pseudo-terminal whose other side
// closes, as a USB adapter pulled out): an error, at once, not a hang.
TEST(DispositivoQueSome, ErroNaLeituraENaEscrita)
{
    // Losing the device must look the same whatever the model's protocol.
    for (const TModeloBalanca modelo : {TModeloBalanca::balFilizola, TModeloBalanca::balDigitron}) {
        // A pseudo-terminal opened by hand, so the test can close the master side at the moment it
        // chooses; grantpt and unlockpt must succeed before the other side can be opened.
        const int mestre = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(mestre, 0);
        ASSERT_EQ(::grantpt(mestre), 0);
        ASSERT_EQ(::unlockpt(mestre), 0);
        // ptsname gives the path of the side the scale opens.
        const QString escravo = QString::fromLocal8Bit(::ptsname(mestre));

        TBalanca balanca;
        balanca.Modelo = modelo;
        balanca.Device.Porta = escravo;
        balanca.Ativar();
        ::close(mestre);
        QElapsedTimer relogio;
        relogio.start();
        // Guard for both readings of up to 3000 each.
        const LimiteDaLeitura limite(2 * 3000);
        EXPECT_EQ(TextoDoErro([&] { balanca.LePeso(3000); }), TextoDesconectada.arg(escravo));
        // Asked again, the line that is gone says the same.
        EXPECT_EQ(TextoDoErro([&] { balanca.LePeso(3000); }), TextoDesconectada.arg(escravo));
        // Both readings together under 2500, less than one time-out of 3000, so the error came
        // from the hang-up and not from waiting.
        EXPECT_LT(relogio.elapsed(), 2500);
        // Desativar must still work on a line that is gone and leave the scale inactive.
        balanca.Desativar();
        EXPECT_FALSE(balanca.Ativo());
    }
}

} // namespace
