// "Testar balança" on the real main window: the outcome under the button
// for each kind of reading, the settings on screen handed to the scale
// object, errors going to the standard report, and the scale object freed
// every time. First with a scale object of the test's own (to give readings
// no real scale gives), then with the real one over a real serial line.

#include "BalancaSimulada.h"
#include "Controles.h"
#include "Excecoes.h"
#include "JanelaTeste.h"
#include "PortaSerialGravadora.h"
#include "PortasCom.h"
#include "balanca/Balanca.h"
#include "formularios/TNumericEdit.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

[[maybe_unused]] static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// Expected label for a reading of zero or of a fraction between -1 and 0, and for a real line that
// never answers. Labels are compared character for character, so the CR LF pair inside must stay.
const QString TextoTempoEsgotado = u"TimeOut !\r\nColoque o produto sobre a Balança!"_s;
// The time-out on screen: short, as no answer is awaited in the tests that use it.
constexpr int TempoLimite = 300;

// What the scale objects of one test were given and did.
struct RegistroBalanca {
    // Raised by the constructor and by the destructor of BalancaRoteiro, so equal counts after a
    // press show that each scale object made was also destroyed.
    int criadas = 0;
    int liberadas = 0;
    // Raised on entry to Ativar, before any scripted failure is thrown, so a failed activation
    // still counts.
    int ativacoes = 0;
    // Raised only by an explicit Desativar call. Destroying the object does not raise it.
    int desativacoes = 0;
    // The settings as they were when it was activated.
    TModeloBalanca modelo = TModeloBalanca::balNenhum;
    // Copied from the base object inside Ativar, so it holds what the window set before
    // activating.
    bool monitorar = false;
    TDispositivoSerial device;
    // Written by LePeso. It stays -1 when a press never reaches a reading.
    int tempoLimite = -1;

    // Script.
    double peso = 0;
    // When set, Ativar throws Exception with this text. The throw comes after the settings are
    // recorded and after aoAtivar has run, so settings checks still hold on a failing press.
    std::optional<QString> falhaAoAtivar;
    // When set, LePeso throws with this text after recording the time-out and before any weight is
    // kept.
    std::optional<QString> falhaAoLer;
    // Runs inside Ativar while the button's press is still under way, so a test can look at the
    // window mid-press.
    std::function<void()> aoAtivar;
};

// Scripted scale. Every instance writes into the same RegistroBalanca through a reference, so the
// record must outlive each instance. Here the record is a member of the fixture that also owns the
// factory.
class BalancaRoteiro final : public TBalanca {
public:
    // Hands the base a recording port over a RegistroPorta of its own, which these tests never
    // read.
    explicit BalancaRoteiro(RegistroBalanca& registro)
        : TBalanca(std::make_unique<PortaSerialGravadora>(std::make_shared<RegistroPorta>())), m_registro(registro)
    {
        ++m_registro.criadas;
    }
    ~BalancaRoteiro() override { ++m_registro.liberadas; }

    // True only after an Ativar that did not throw, until Desativar.
    bool Ativo() const override { return m_ativa; }
    void Ativar() override
    {
        ++m_registro.ativacoes;
        // Modelo, MonitorarBalanca and Device are read from the base at activation time, when the
        // window has already copied the screen's settings into them.
        m_registro.modelo = Modelo;
        m_registro.monitorar = MonitorarBalanca;
        m_registro.device = Device;
        if (m_registro.aoAtivar)
            m_registro.aoAtivar();
        // Thrown last, so the counters, the settings and aoAtivar's snapshot are all in place
        // before the press fails.
        if (m_registro.falhaAoAtivar)
            throw Exception(*m_registro.falhaAoAtivar);
        // Reached only when no activation failure is scripted.
        m_ativa = true;
    }
    void Desativar() override
    {
        ++m_registro.desativacoes;
        m_ativa = false;
    }
    double LePeso(int MillisecTimeOut) override
    {
        // Recorded before the failure check, so a failing read still shows the time-out it was
        // given.
        m_registro.tempoLimite = MillisecTimeOut;
        if (m_registro.falhaAoLer)
            throw Exception(*m_registro.falhaAoLer);
        // Kept so UltimoPesoLido returns the last good reading. A failed read leaves the previous
        // value.
        m_lido = m_registro.peso;
        return m_lido;
    }
    double UltimoPesoLido() const override { return m_lido; }

private:
    // Not owned; points into the fixture's record.
    RegistroBalanca& m_registro;
    bool m_ativa = false;
    double m_lido = 0;
};

// The window on the "Balança" tab, in a Brazilian locale, with a short time-out.
class TesteBalanca : public JanelaAberta {
protected:
    void SetUp() override
    {
        // The base opens the window first; the tab, model and time-out below are set on that
        // window.
        JanelaAberta::SetUp();
        // Saves the default locale before it is changed, so TearDown can put it back.
        m_localidade = QLocale();
        // Makes the window format numbers the Brazilian way: a reading of 0.5 shows as "0,5" in
        // the label.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        janela->MostraGuia(2);
        ui().PageControl2->setCurrentWidget(ui().TabSheet5);
        // Position 1 maps to balFilizola (see the ModeloDaLista table), so every press has a model
        // unless a test changes it.
        ui().BalancaModelo->setCurrentIndex(1);
        ui().BalancaTimeOut->setValue(TempoLimite);
        // Lets the window handle the events queued by the changes above before any test touches
        // it.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Restored before the base TearDown, the reverse of SetUp.
        QLocale::setDefault(m_localidade);
        JanelaAberta::TearDown();
    }

    Ui::TfrmPrincipal& ui() { return *Controles(janela); }
    QString Etiqueta() { return ui().LblBalancaTeste->text(); }
    // A press of the button; a reading that never returns fails the test
    // program in seconds instead of hanging it.
    void Testa()
    {
        // The spin-box value is cut to an int, so 250.9 gives a limit of 250. The limit lives only
        // until the click returns.
        const LimiteDaLeitura limite(static_cast<int>(ui().BalancaTimeOut->value()));
        // The click runs the whole test of the scale before returning, so the label and the record
        // can be checked right after.
        QTest::mouseClick(ui().btnBalancaTeste, Qt::LeftButton);
    }

private:
    QLocale m_localidade;
};

// With the test's scale object in place of the real one.
class TesteBalancaRoteiro : public TesteBalanca {
protected:
    void SetUp() override
    {
        TesteBalanca::SetUp();
        // Installs the factory for the life of the test. TearDown removes it before the window is
        // torn down.
        instalada.emplace(fabrica);
    }
    void TearDown() override
    {
        // Undone first, in the reverse order of SetUp.
        instalada.reset();
        TesteBalanca::TearDown();
    }

    // Each call makes a new BalancaRoteiro over the same record, so counts add up across presses:
    // two presses give criadas 2.
    FabricaBalanca fabrica = [this] { return std::make_unique<BalancaRoteiro>(balanca); };
    std::optional<SubstituiCostura<FabricaBalanca>> instalada;

    // The lambda above reads this member only when called, long after construction.
    RegistroBalanca balanca;
};

// --- What the reading shows ---------------------------------------------------

struct CasoLeitura {
    // Also used as the gtest test name, so it may hold only letters, digits and underscores.
    const char* nome;
    double peso;
    QString etiqueta;
};

// Prints only the name, so failure output stays short.
void PrintTo(const CasoLeitura& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class Leitura : public TesteBalancaRoteiro, public ::testing::WithParamInterface<CasoLeitura> {};

TEST_P(Leitura, MostraOResultadoSobOBotao)
{
    balanca.peso = GetParam().peso;
    Testa();
    EXPECT_EQ(Etiqueta(), GetParam().etiqueta);
    // The time-out from the screen reaches the reading unchanged: 300 here.
    EXPECT_EQ(balanca.tempoLimite, TempoLimite);
    EXPECT_EQ(balanca.criadas, 1);
    EXPECT_EQ(balanca.liberadas, 1);
    // Deactivated after a weight; freeing ends the rest.
    EXPECT_EQ(balanca.desativacoes, GetParam().peso > 0 ? 1 : 0);
    // Any reading, good or bad, is shown in the label, never in a dialog.
    EXPECT_TRUE(dialogos.mostradas.empty());
}

// The label is chosen by the reading cut toward zero: -2.9 counts as -2 (negative), -10.5 as -10
// (overweight), -0.5 as 0 (time-out). Codes other than -1, -2 and -10, such as -3, -9 or -11, give
// the read error. Positive weights print all their digits: 1234.5678 becomes "1234,5678".
INSTANTIATE_TEST_SUITE_P(
    Balanca, Leitura,
    ::testing::Values(
        CasoLeitura{"meio_quilo", 0.5, u"Peso recuperado 0,5"_s},
        CasoLeitura{"forma_geral", 1234.5678, u"Peso recuperado 1234,5678"_s},
        CasoLeitura{"um_grama", 0.001, u"Peso recuperado 0,001"_s}, CasoLeitura{"zero", 0, TextoTempoEsgotado},
        CasoLeitura{"entre_menos_um_e_zero", -0.5, TextoTempoEsgotado},
        CasoLeitura{"instavel", -1, u"Peso Instavel ! \r\nTente Nova Leitura"_s},
        CasoLeitura{"instavel_fracao", -1.5, u"Peso Instavel ! \r\nTente Nova Leitura"_s},
        CasoLeitura{"negativo", -2, u"Peso Negativo !"_s}, CasoLeitura{"negativo_fracao", -2.9, u"Peso Negativo !"_s},
        CasoLeitura{"sobrepeso", -10, u"Sobrepeso !"_s}, CasoLeitura{"sobrepeso_fracao", -10.5, u"Sobrepeso !"_s},
        CasoLeitura{"outro_codigo", -3, u"Erro na leitura"_s}, CasoLeitura{"erro_de_leitura", -9, u"Erro na leitura"_s},
        CasoLeitura{"abaixo_de_sobrepeso", -11, u"Erro na leitura"_s}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- The settings on screen -----------------------------------------------------

class ModeloDaLista : public TesteBalancaRoteiro,
                      public ::testing::WithParamInterface<std::pair<int, TModeloBalanca>> {};

// The list position selected on screen is sent as the model. Both no selection (-1) and position 0
// arrive as balNenhum.
TEST_P(ModeloDaLista, ChegaComoOModeloDoMapa)
{
    ui().BalancaModelo->setCurrentIndex(GetParam().first);
    Testa();
    EXPECT_EQ(balanca.modelo, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Balanca, ModeloDaLista,
    ::testing::Values(std::pair{-1, TModeloBalanca::balNenhum}, std::pair{0, TModeloBalanca::balNenhum},
                      std::pair{1, TModeloBalanca::balFilizola}, std::pair{2, TModeloBalanca::balToledo},
                      std::pair{3, TModeloBalanca::balToledo2090}, std::pair{4, TModeloBalanca::balUrano},
                      std::pair{5, TModeloBalanca::balLucasTec}, std::pair{6, TModeloBalanca::balMagna},
                      std::pair{7, TModeloBalanca::balDigitron}, std::pair{8, TModeloBalanca::balMagellan},
                      std::pair{9, TModeloBalanca::balUranoPOP}, std::pair{10, TModeloBalanca::balLider}));

TEST_F(TesteBalancaRoteiro, AjustesDaTelaChegamComoEstao)
{
    // A precondition of the fixture, checked so a changed default shows up here rather than as a
    // puzzling failure below.
    ASSERT_FALSE(ui().cbPossuiBalanca->isChecked()) << "the test works whether the scale is ticked or not";
    ui().BalancaHandShake->setCurrentIndex(3);
    ui().BalancaParity->setCurrentIndex(4);
    ui().BalancaStop->setCurrentIndex(1);
    // Selected by text so the case does not depend on where "7" sits in the list.
    ui().BalancaData->setCurrentIndex(ui().BalancaData->findText(u"7"_s));
    ui().BalancaBaud->setCurrentIndex(ui().BalancaBaud->findText(u"19200"_s));
    ui().BalancaPorta->setEditText(u" /dev/ttyUSB0 "_s);
    ui().BalancaMonitorar->setChecked(false);
    // A fractional time-out. It reaches the reading cut to 250, not rounded.
    ui().BalancaTimeOut->setValue(250.9);
    const QByteArray armazenado = [this] {
        QFile arquivo(CaminhoRegistro());
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }();

    Testa();

    EXPECT_EQ(balanca.device.HandShake, TControleFluxo::hsDTR_DSR);
    EXPECT_EQ(balanca.device.Parity, TParidade::pSpace);
    EXPECT_EQ(balanca.device.Stop, TBitsParada::s1eMeio);
    EXPECT_EQ(balanca.device.Data, 7);
    EXPECT_EQ(balanca.device.Baud, 19200);
    EXPECT_EQ(balanca.device.Porta, u" /dev/ttyUSB0 "_s);
    EXPECT_FALSE(balanca.monitorar);
    EXPECT_EQ(balanca.tempoLimite, 250);

    // Positions with no meaning are handed over as they are, for the scale to refuse.
    ui().BalancaHandShake->setCurrentIndex(-1);
    // Position 3 of the stop-bits list; the real scale refuses it (see the parada_item_vazio
    // case).
    ui().BalancaStop->setCurrentIndex(3);
    ui().BalancaMonitorar->setChecked(true);
    Testa();
    // Cast because -1 names no enumerator; the raw value is what arrives.
    EXPECT_EQ(static_cast<int>(balanca.device.HandShake), -1);
    EXPECT_EQ(static_cast<int>(balanca.device.Stop), 3);
    EXPECT_TRUE(balanca.monitorar);

    // Nothing is stored.
    QFile arquivo(CaminhoRegistro());
    // The store file must exist after the presses, and its bytes must match the snapshot.
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), armazenado);
}

// --- While it runs, and when it fails ---------------------------------------------

TEST_F(TesteBalancaRoteiro, SegundoToqueLimpaEPintaAEtiquetaAntesDeLer)
{
    balanca.peso = 0.5;
    Testa();
    // The first press leaves a weight in the label, so the second press has text to clear.
    ASSERT_EQ(Etiqueta(), u"Peso recuperado 0,5"_s);

    // What the label showed on the screen, paint by paint.
    QStringList pintadas;
    // Records the label's text at each paint event. Returning false lets the paint go ahead.
    struct Observador : QObject {
        QStringList& pintadas;
        QLabel* etiqueta;
        Observador(QStringList& p, QLabel* e) : pintadas(p), etiqueta(e) {}
        bool eventFilter(QObject* objeto, QEvent* evento) override
        {
            if (objeto == etiqueta && evento->type() == QEvent::Paint)
                pintadas << etiqueta->text();
            return false;
        }
    } observador(pintadas, ui().LblBalancaTeste);
    // Installed after the first press, so only the second press's paints are recorded.
    ui().LblBalancaTeste->installEventFilter(&observador);

    QString naLeitura;
    QStringList pintadasNaLeitura;
    // Runs inside Ativar, so it captures the label and the paints made before the scale object is
    // reached.
    balanca.aoAtivar = [&] {
        naLeitura = Etiqueta();
        pintadasNaLeitura = pintadas;
    };
    // A reading that gives a different label from the first press, so the final check tells the
    // two apart.
    balanca.peso = -1;
    Testa();
    // Removed before the observer, a local object, goes out of scope.
    ui().LblBalancaTeste->removeEventFilter(&observador);

    // The label was already empty when activation began.
    EXPECT_EQ(naLeitura, QString());
    ASSERT_FALSE(pintadasNaLeitura.isEmpty());
    EXPECT_EQ(pintadasNaLeitura.last(), QString()) << "painted empty at once, before the scale was reached";
    EXPECT_EQ(Etiqueta(), u"Peso Instavel ! \r\nTente Nova Leitura"_s);
}

TEST_F(TesteBalancaRoteiro, BitsDeDadosSemItemVaiAoRelatorioPadrao)
{
    balanca.peso = 0.5;
    // A good first press, so activation has happened once before the failing press.
    Testa();
    ui().BalancaData->setCurrentIndex(-1);
    Testa();
    EXPECT_EQ(dialogos.Erros(), QStringList{u"'' is not a valid integer value"_s});
    EXPECT_EQ(Etiqueta(), QString());
    EXPECT_EQ(balanca.ativacoes, 1) << "the second test stopped before activating";
    // The scale object is made even on the press that fails before activation, and it is freed as
    // well.
    EXPECT_EQ(balanca.criadas, 2);
    EXPECT_EQ(balanca.liberadas, 2);
}

TEST_F(TesteBalancaRoteiro, ErroAoAtivarOuAoLerVaiAoRelatorioPadrao)
{
    // The first press fails at activation. The second, with that failure cleared, fails at the
    // reading.
    balanca.falhaAoAtivar = u"Porta ocupada"_s;
    Testa();
    balanca.falhaAoAtivar.reset();
    balanca.falhaAoLer = u"Linha caiu"_s;
    Testa();
    // Errors reach the standard report in press order, one per press.
    EXPECT_EQ(dialogos.Erros(), (QStringList{u"Porta ocupada"_s, u"Linha caiu"_s}));
    // A failing press leaves the label empty, not holding the previous outcome.
    EXPECT_EQ(Etiqueta(), QString());
    EXPECT_EQ(balanca.criadas, 2);
    EXPECT_EQ(balanca.liberadas, 2);
}

// --- The real scale object over a real serial line --------------------------------

class TesteBalancaReal : public TesteBalanca {
protected:
    void SetUp() override
    {
        TesteBalanca::SetUp();
        // Points the screen at the simulated scale's line, so the real scale object opens it.
        ui().BalancaPorta->setEditText(simulada.Porta());
    }

    // The ports opened, each a real Qt port behind a recording one.
    const RegistroPorta& Porta()
    {
        // Each call also checks that exactly one port was opened during the test.
        EXPECT_EQ(portas.registros.size(), 1u);
        // Empty record returned when no port was opened, so callers can read its fields without
        // failing on access.
        static const RegistroPorta nenhuma;
        return portas.registros.empty() ? nenhuma : *portas.registros.front();
    }

    // A simulated scale at the far end of a serial line. Its name is written into the screen by
    // SetUp.
    BalancaSimulada simulada;
    PortasGravadasInstaladas portas{true};
};

TEST_F(TesteBalancaReal, PesoDaBalancaNaLinha)
{
    ui().BalancaTimeOut->setValue(5000); // ends as soon as the answer is whole
    simulada.Responde({"\x05", {"\x02 1250\x03"}});
    Testa();
    EXPECT_EQ(Etiqueta(), u"Peso recuperado 1,25"_s);
    // The real scale object sent only that request, once.
    EXPECT_EQ(simulada.Recebido(), QByteArray("\x05"));
    // One opening, on the simulated scale's path. The port was closed once and destroyed after the
    // press.
    EXPECT_EQ(Porta().aberturas.size(), 1u);
    EXPECT_EQ(Porta().aberturas.front().caminho, simulada.Porta());
    EXPECT_EQ(Porta().fechamentos, 1);
    EXPECT_TRUE(Porta().destruida);
    EXPECT_TRUE(dialogos.mostradas.empty());
}

TEST_F(TesteBalancaReal, BalancaMudaEsgotaOTempo)
{
    simulada.Responde({"\x05", {}});
    {
        // Held only around the press; it ends before the checks below.
        const LimiteDaLeitura limite(TempoLimite);
        Testa();
    }
    // A silent line ends in the same label as a zero reading.
    EXPECT_EQ(Etiqueta(), TextoTempoEsgotado);
    EXPECT_EQ(Porta().fechamentos, 1);
    EXPECT_TRUE(Porta().destruida);
}

// What a scale at another speed sends: bytes, never a frame.
TEST_F(TesteBalancaReal, LixoNaLinhaEhErroDeLeitura)
{
    // The bytes are only meant never to form a valid answer.
    simulada.Responde({"\x05", {"\xFF\x7F\xE0\x1C\x80#lixo\r\n"}});
    {
        const LimiteDaLeitura limite(TempoLimite);
        Testa();
    }
    // Bytes that never form an answer give the read error, not the time-out, and no dialog.
    EXPECT_EQ(Etiqueta(), u"Erro na leitura"_s);
    EXPECT_EQ(simulada.Recebido(), QByteArray("\x05"));
    EXPECT_EQ(Porta().fechamentos, 1);
    EXPECT_TRUE(Porta().destruida);
    EXPECT_TRUE(dialogos.mostradas.empty());
}

struct CasoErroReal {
    const char* nome;
    // Sets the screen up; a COMn link it makes goes into `link`, to be
    // removed when the test ends.
    std::function<void(Ui::TfrmPrincipal&, std::optional<LinkCom>& link)> ajusta;
    // May hold "$XDG", which is replaced at run time by the value of XDG_CONFIG_HOME.
    QString erro;
    // Whether the press got as far as opening the port before failing.
    bool abriu;
};

void PrintTo(const CasoErroReal& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class ErroReal : public TesteBalancaReal, public ::testing::WithParamInterface<CasoErroReal> {};

TEST_P(ErroReal, RelatorioPadraoEtiquetaVaziaPortaLiberada)
{
    // Lives to the end of the test body, so any link made by the case is removed then.
    std::optional<LinkCom> link;
    // Changes the screen after SetUp, so each case starts from the fixture's model and port.
    GetParam().ajusta(ui(), link);
    QString erro = GetParam().erro;
    // Builds the expected message from the environment, so it matches the path that the error
    // names.
    erro.replace(u"$XDG"_s, QFile::decodeName(qgetenv("XDG_CONFIG_HOME")));
    Testa();
    EXPECT_EQ(dialogos.Erros(), QStringList{erro});
    EXPECT_EQ(Etiqueta(), QString());
    // Cases that fail on the screen's settings open nothing. The missing device case tries one
    // opening.
    EXPECT_EQ(Porta().aberturas.size(), GetParam().abriu ? 1u : 0u);
    // The port object is destroyed even on a failed press.
    EXPECT_TRUE(Porta().destruida);
}

// The first three cases fail on settings, before any port is opened. The last gets as far as the
// open.
INSTANTIATE_TEST_SUITE_P(
    Balanca, ErroReal,
    ::testing::Values(
        CasoErroReal{"nenhuma", [](Ui::TfrmPrincipal& ui, auto&) { ui.BalancaModelo->setCurrentIndex(0); },
                     u"Nenhum modelo de balança escolhido. Escolha o modelo da balança e tente de novo."_s, false},
        CasoErroReal{"parada_item_vazio", [](Ui::TfrmPrincipal& ui, auto&) { ui.BalancaStop->setCurrentIndex(3); },
                     u"Bits de parada da balança não escolhidos ou inválidos."_s, false},
        CasoErroReal{"sem_handshake", [](Ui::TfrmPrincipal& ui, auto&) { ui.BalancaHandShake->setCurrentIndex(-1); },
                     u"Handshaking da balança não escolhido ou inválido."_s, false},
        CasoErroReal{"dispositivo_ausente",
                     [](Ui::TfrmPrincipal& ui, std::optional<LinkCom>& link) {
                         // A COM9 link to a path that does not exist, so the open fails after the
                         // name has been resolved.
                         link.emplace(9, u"/nao/existe"_s);
                         ui.BalancaPorta->setEditText(u"COM9"_s);
                     },
                     u"Não foi possível abrir a porta serial COM9 ($XDG/Kestramor/dosdevices/com9): o dispositivo "
                     u"não existe. Verifique se a balança está conectada e se o nome da porta está certo."_s,
                     true}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
