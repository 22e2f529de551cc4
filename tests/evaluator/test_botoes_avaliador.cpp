// "Testar avaliador" and "Simular avaliação" pressed on the real main window
// with the real pieces behind them: the device looked up in a database on
// the test run's Firebird server, the request sent by libcurl to a real HTTP
// device on 127.x.y.z:8080 that records what it gets. The dialogs and the
// surroundings are scripted, so every box and every wait is seen.
#include "Biblioteca.MobileAvaliador.h"
#include "CaixasReais.h"
#include "Controles.h"
#include "Costura.h"
#include "Dialogos.h"
#include "DispositivoHttpTeste.h"
#include "EscutaTcp.h"
#include "JanelaComBanco.h"
#include "PedidosAvaliador.h"
#include "ServidorFirebird.h"
#include "http/ClienteHttp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QString Enviada = QStringLiteral("Informação: Sua requisição foi enviada para dispositivo Mobile!");
const QString NaoComunicou = QStringLiteral("Informação: Não foi possível comunicar com o dispositivo Mobile!");
const QString SemDispositivoVisto = QStringLiteral("Informação: ") + SemDispositivo;
const QString NaoConectou =
    QStringLiteral("Erro: Não foi possível conectar:\r\n\r\nUnable to complete network request to host ");
const QString FalhaDaQuery = QStringLiteral("Mensagem: Não foi possível executar uma query,\r\n");

const QString RotuloAntes = QStringLiteral("antes");

class BotoesAvaliador : public JanelaComBanco {
protected:
    void SetUp() override
    {
        DispensaProxies();
        JanelaComBanco::SetUp();
        ui = Controles(janela);
        ui->cbMobileAvaliador_Ativar->setChecked(true);
        ui->cbxLoja->setCurrentIndex(0); // "01"
        ui->Caixa_Num->setValue(1);
        ui->LblMobielIP->setText(RotuloAntes);
        dialogos.aoMostrar = [this](const CaixaMostrada&) { rotuloNasCaixas << ui->LblMobielIP->text(); };
    }

    // The device registered for store "01", till 1, at `ip`.
    QString Registra(const QString& ip)
    {
        return UsaBanco(LinhaCelular(QStringLiteral("a"), ip, QStringLiteral("01"), 1));
    }

    // Every box as "caption: text", the plain message dialog as "Mensagem: text".
    QStringList Vistas() const
    {
        QStringList vistas;
        for (const CaixaMostrada& caixa : dialogos.mostradas)
            vistas << (caixa.tipo == CaixaMostrada::Mensagem ? QStringLiteral("Mensagem") : caixa.legenda)
                          + QStringLiteral(": ") + caixa.texto;
        return vistas;
    }

    // The boxes shown, each compared with the start of its expected text.
    void EsperaVistas(const QStringList& inicios)
    {
        const QStringList vistas = Vistas();
        ASSERT_EQ(vistas.size(), inicios.size()) << vistas.join(u'|').toStdString();
        for (qsizetype i = 0; i < vistas.size(); ++i)
            EXPECT_TRUE(vistas[i].startsWith(inicios[i])) << vistas[i].toStdString();
    }

    // After every press: no client left, the database closed, the boxes
    // shown before the label changed.
    void EsperaFimDaPressao()
    {
        EXPECT_TRUE(vMobileAvaliador.isNull());
        EXPECT_TRUE(janela->findChildren<TMobileAvaliador*>().isEmpty());
        EXPECT_FALSE(DmMaster->IBServer->Connected());
        for (const QString& rotulo : rotuloNasCaixas)
            EXPECT_EQ(rotulo, RotuloAntes);
    }

    static void EsperaPedidos(const DispositivoHttpTeste& dispositivo, size_t quantos, const QByteArray& corpo)
    {
        const auto recebidas = dispositivo.Recebidas();
        ASSERT_EQ(recebidas.size(), quantos);
        for (const RequisicaoRecebida& recebida : recebidas) {
            EXPECT_EQ(recebida.metodo, "POST");
            EXPECT_EQ(recebida.caminho, "/");
            EXPECT_EQ(recebida.Cabecalho("Content-Type"), "application/json");
            EXPECT_EQ(recebida.Cabecalho("Content-Length"), QByteArray::number(corpo.size()));
            EXPECT_EQ(recebida.corpo, corpo);
        }
    }

    QString Rotulo() const { return ui->LblMobielIP->text(); }

    Ui::TfrmPrincipal* ui = nullptr;
    QStringList rotuloNasCaixas;
    DispositivoHttpTeste dispositivo;
};

// The rows of what the user sees after "Testar avaliador".
struct Situacao {
    const char* nome;
    enum Onde { NoDispositivo, PortaFechada, SemLinha, BancoFora } onde;
    int codigo;
    const char* corpo;
    int atrasoMs;
    QStringList vistas;
    enum Rotulo { ComEndereco, SoIP } rotulo;
    size_t pedidos;
    std::vector<int> esperas;
};

class OQueOUsuarioVe : public BotoesAvaliador, public ::testing::WithParamInterface<Situacao> {};

TEST_P(OQueOUsuarioVe, MensagensRotuloEPedidos)
{
    const Situacao& caso = GetParam();
    RespostaRoteiro resposta = RespostaRoteiro::Json(caso.corpo, caso.codigo, RazaoHttp(caso.codigo));
    resposta.atrasoMs = caso.atrasoMs;
    dispositivo.Responde(resposta);
    const QString ip = caso.onde == Situacao::PortaFechada ? DispositivoHttpTeste::IpSemServidor() : dispositivo.Ip();
    Registra(ip);
    if (caso.onde == Situacao::SemLinha)
        ui->Caixa_Num->setValue(2);
    if (caso.onde == Situacao::BancoFora)
        ui->edDbPorta->setText(QString::number(PortaLivre()));
    // The product waits 30000 ms for an answer; here a slow device is cut at 1 s.
    ClienteHttpCurl curto(1000);
    std::optional<SubstituiCostura<IClienteHttp>> curtoInstalado;
    if (caso.atrasoMs > 0)
        curtoInstalado.emplace(curto);

    ui->btnCelularTestarAvaliador->click();

    EsperaVistas(caso.vistas);
    EXPECT_EQ(Rotulo(), QStringLiteral("IP: ") + (caso.rotulo == Situacao::ComEndereco ? ip : QString()));
    EsperaFimDaPressao();
    EXPECT_EQ(ambiente.esperas, caso.esperas);
    if (caso.atrasoMs == 0)
        EsperaPedidos(dispositivo, caso.pedidos, CorpoDoTeste);
    EXPECT_FALSE(ambiente.terminoPedido);
}

const std::vector<int> TresEsperas{2000, 2000, 2000};

INSTANTIATE_TEST_SUITE_P(
    Tabela, OQueOUsuarioVe,
    ::testing::Values(
        Situacao{"DeuCerto",
                 Situacao::NoDispositivo,
                 200,
                 R"({"status":"deu certo"})",
                 0,
                 {Enviada},
                 Situacao::ComEndereco,
                 1,
                 {}},
        Situacao{"OutroStatus",
                 Situacao::NoDispositivo,
                 200,
                 R"({"status":"recusada"})",
                 0,
                 {Enviada},
                 Situacao::ComEndereco,
                 1,
                 {}},
        Situacao{"StatusRepetidoValeOPrimeiro",
                 Situacao::NoDispositivo,
                 200,
                 R"({"status":"Deu certo","status":"deu certo"})",
                 0,
                 {Enviada},
                 Situacao::ComEndereco,
                 1,
                 {}},
        Situacao{"NaoEncontrado404",
                 Situacao::NoDispositivo,
                 404,
                 "<html>nada aqui</html>",
                 0,
                 {Enviada},
                 Situacao::ComEndereco,
                 1,
                 {}},
        Situacao{"ListaJson",
                 Situacao::NoDispositivo,
                 200,
                 R"([{"status":"deu certo"}])",
                 0,
                 {NaoComunicou},
                 Situacao::ComEndereco,
                 4,
                 TresEsperas},
        Situacao{"TextoPuro",
                 Situacao::NoDispositivo,
                 200,
                 "deu certo",
                 0,
                 {NaoComunicou},
                 Situacao::ComEndereco,
                 4,
                 TresEsperas},
        Situacao{
            "CorpoVazio", Situacao::NoDispositivo, 200, "", 0, {NaoComunicou}, Situacao::ComEndereco, 4, TresEsperas},
        Situacao{"SemDispositivoRegistrado",
                 Situacao::SemLinha,
                 200,
                 "",
                 0,
                 {SemDispositivoVisto, NaoComunicou},
                 Situacao::SoIP,
                 0,
                 {}},
        Situacao{"BancoInacessivel",
                 Situacao::BancoFora,
                 200,
                 "",
                 0,
                 {NaoConectou, NaoConectou, NaoComunicou},
                 Situacao::SoIP,
                 0,
                 {}},
        Situacao{"PortaFechada",
                 Situacao::PortaFechada,
                 200,
                 "",
                 0,
                 {QStringLiteral("Mensagem: O servidor recusou a conexão"), NaoComunicou},
                 Situacao::ComEndereco,
                 0,
                 {}},
        Situacao{"TempoEsgotado",
                 Situacao::NoDispositivo,
                 200,
                 R"({"status":"deu certo"})",
                 30000,
                 {QStringLiteral("Mensagem: O servidor não respondeu dentro do tempo limite"), NaoComunicou},
                 Situacao::ComEndereco,
                 1,
                 {}},
        Situacao{
            "ErroDoServidor503",
            Situacao::NoDispositivo,
            503,
            R"({"status":"deu certo"})",
            0,
            {QStringLiteral("Mensagem: O servidor respondeu com o erro HTTP 503 Service Unavailable"), NaoComunicou},
            Situacao::ComEndereco,
            1,
            {}}),
    [](const auto& info) { return std::string(info.param.nome); });

// A moved device gets the same POST at its new address: the press succeeds.
TEST_F(BotoesAvaliador, RedirecionamentoLevaOMesmoPedidoAoNovoEndereco)
{
    DispositivoHttpTeste novo;
    dispositivo.Responde(RespostaRoteiro::Redireciona(302, novo.Url().toUtf8()));
    Registra(dispositivo.Ip());

    ui->btnCelularTestarAvaliador->click();

    EsperaVistas({Enviada});
    EXPECT_EQ(Rotulo(), QStringLiteral("IP: ") + dispositivo.Ip());
    EsperaPedidos(dispositivo, 1, CorpoDoTeste);
    EsperaPedidos(novo, 1, CorpoDoTeste);
}

TEST_F(BotoesAvaliador, SimularAvaliacaoEnviaAVendaFixa)
{
    Registra(dispositivo.Ip());

    ui->btnCelularSimularAvaliacao->click();

    EsperaVistas({Enviada});
    EXPECT_EQ(Rotulo(), QStringLiteral("IP: ") + dispositivo.Ip());
    EsperaFimDaPressao();
    EsperaPedidos(dispositivo, 1, CorpoDaSimulacao);
}

// What the device and the database send is shown as text: a reason phrase
// with markup and a link, in the real boxes, and an address with markup in
// the label.
TEST_F(BotoesAvaliador, TextoDoDispositivoEDoBancoApareceComoTexto)
{
    const QByteArray razao = "<b>x</b><a href='file:///etc'>y</a><img src='file:///etc/a.png'>";
    dispositivo.Responde(RespostaRoteiro::Json(R"({"status":"deu certo"})", 503, razao));
    Registra(dispositivo.Ip());
    {
        DialogosQt reais;
        SubstituiCostura<IDialogos> comReais(reais);
        RespondeCaixas respostas;
        ui->btnCelularTestarAvaliador->click();
        const std::vector<CaixaReal>& vistas = respostas.Vistas();
        ASSERT_EQ(vistas.size(), 2u);
        EXPECT_EQ(vistas[0].texto,
                  QStringLiteral("O servidor respondeu com o erro HTTP 503 ") + QString::fromLatin1(razao));
        for (const CaixaReal& vista : vistas) {
            EXPECT_EQ(vista.formato, Qt::PlainText) << vista.texto.toStdString();
            EXPECT_FALSE(vista.abreLinks) << vista.texto.toStdString();
        }
    }

    const QString ipDeFora = QStringLiteral("<b>10.0.0.1</b>");
    Registra(ipDeFora);
    ui->btnCelularTestarAvaliador->click();
    EXPECT_EQ(Rotulo(), QStringLiteral("IP: ") + ipDeFora);
    EXPECT_EQ(ui->LblMobielIP->textFormat(), Qt::PlainText);
}

// The switch counts as it is on screen at the press, saved or not: with it
// off nothing is looked up, sent or shown, and the label stays.
TEST_F(BotoesAvaliador, ChaveDesligadaNadaAcontece)
{
    Registra(dispositivo.Ip());
    {
        // Unticked without its rule, which would disable the buttons.
        const QSignalBlocker bloqueio(ui->cbMobileAvaliador_Ativar);
        ui->cbMobileAvaliador_Ativar->setChecked(false);
    }
    ASSERT_TRUE(ui->btnCelularTestarAvaliador->isEnabled());

    ui->btnCelularTestarAvaliador->click();
    ui->btnCelularSimularAvaliacao->click();

    EXPECT_TRUE(dialogos.mostradas.empty());
    EXPECT_EQ(Rotulo(), RotuloAntes);
    EXPECT_TRUE(dispositivo.Recebidas().empty());
    EXPECT_TRUE(ambiente.cursores.empty());
    EsperaFimDaPressao();
}

// A query that fails for good while the client is made: its message, the
// program ends, no outcome box, the label as it was.
TEST_F(BotoesAvaliador, FalhaDaConsultaNaCriacaoTerminaSemCaixaDeResultado)
{
    Preenche(servidor->CriaBanco()); // no table Celular

    ui->btnCelularTestarAvaliador->click();

    EsperaVistas({FalhaDaQuery});
    EXPECT_TRUE(ambiente.terminoPedido);
    EXPECT_EQ(Rotulo(), RotuloAntes);
    EXPECT_TRUE(dispositivo.Recebidas().empty());
    EXPECT_TRUE(dialogos.Erros().isEmpty());
    EsperaFimDaPressao();
}

// The same in the lookup before a repeat: the label shows what the client
// knows then, which the failed lookup has already forgotten.
TEST_F(BotoesAvaliador, FalhaDaConsultaNaRepeticaoTerminaSemCaixaDeResultado)
{
    dispositivo.Responde(RespostaRoteiro::Json("ilegível"));
    Registra(dispositivo.Ip());
    const QString semTabela = servidor->CriaBanco();
    ambiente.aoEsperar = [&](int) { ui->edDiretorio->setText(semTabela); };

    ui->btnCelularTestarAvaliador->click();

    EsperaVistas({FalhaDaQuery});
    EXPECT_TRUE(ambiente.terminoPedido);
    EXPECT_EQ(Rotulo(), QStringLiteral("IP: "));
    EsperaPedidos(dispositivo, 1, CorpoDoTeste);
    EXPECT_EQ(ambiente.esperas, std::vector<int>{2000});
    EsperaFimDaPressao();
}

// Pending input runs once after each request: presses of both buttons that
// arrive then are ignored, the running press keeps its own client, and its
// label comes from that client.
TEST_F(BotoesAvaliador, PressaoDuranteORequisicaoEmCursoEIgnorada)
{
    Registra(dispositivo.Ip());
    // The first time pending messages run with the window enabled: right
    // after the request, before the answer is read.
    bool clicou = false;
    ambiente.aoProcessarMensagens = [&] {
        if (!clicou && janela->isEnabled()) {
            clicou = true;
            ui->btnCelularTestarAvaliador->click();
            ui->btnCelularSimularAvaliacao->click();
        }
    };

    ui->btnCelularTestarAvaliador->click();

    ASSERT_TRUE(clicou);
    EsperaVistas({Enviada});
    EXPECT_EQ(Rotulo(), QStringLiteral("IP: ") + dispositivo.Ip());
    EsperaPedidos(dispositivo, 1, CorpoDoTeste);
    EsperaFimDaPressao();

    // Over: the next press runs.
    ambiente.aoProcessarMensagens = nullptr;
    ui->btnCelularSimularAvaliacao->click();
    EXPECT_EQ(dispositivo.Recebidas().size(), 2u);
    EXPECT_EQ(Vistas().size(), 2);
}

// The switch unticked while the request runs: the press still ends as it
// began, its client released and the label written.
TEST_F(BotoesAvaliador, ChaveDesligadaDuranteORequisicaoAindaLiberaOCliente)
{
    Registra(dispositivo.Ip());
    ambiente.aoProcessarMensagens = [&] { ui->cbMobileAvaliador_Ativar->setChecked(false); };

    ui->btnCelularTestarAvaliador->click();

    EsperaVistas({Enviada});
    EXPECT_EQ(Rotulo(), QStringLiteral("IP: ") + dispositivo.Ip());
    EsperaFimDaPressao();
}

} // namespace

namespace {

// While a press uses the database and the device, the other actions that
// use them are ignored when their clicks come through (pending input runs
// after the request): no nested connection test closes the shared
// connection, no save runs in the middle.
TEST_F(BotoesAvaliador, OutrasAcoesIgnoradasDuranteAPressao)
{
    Registra(dispositivo.Ip());
    bool clicou = false;
    ambiente.aoProcessarMensagens = [&] {
        if (!clicou && janela->isEnabled()) {
            clicou = true;
            for (QAbstractButton* botao :
                 {static_cast<QAbstractButton*>(ui->btnTestarConecxao), static_cast<QAbstractButton*>(ui->btnGravar),
                  static_cast<QAbstractButton*>(ui->btnBalancaTeste)})
                botao->click();
        }
    };

    ui->btnCelularTestarAvaliador->click();

    ASSERT_TRUE(clicou);
    EsperaVistas({Enviada});
    EXPECT_TRUE(ui->LblBalancaTeste->text().isEmpty());
    EsperaFimDaPressao();

    // Over: the connection test runs again.
    ambiente.aoProcessarMensagens = nullptr;
    ui->btnTestarConecxao->click();
    EXPECT_EQ(Vistas().size(), 2);
}

} // namespace
