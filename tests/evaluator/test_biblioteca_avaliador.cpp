// The main window's evaluator routines, on the real main window: the switch
// "Ativar" read at every call, one client per press, the fixed test request.
#include "Biblioteca.MobileAvaliador.h"
#include "Controles.h"
#include "JanelaComDispositivo.h"
#include "LocalidadePadrao.h"
#include "PedidosAvaliador.h"

#include <QCheckBox>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class RotinasAvaliador : public JanelaComDispositivo {
protected:
    // The client is released before the base fixture tears the window down, so no client outlives
    // its owner.
    void TearDown() override
    {
        MobileAvaliadorLiberar(janela.get());
        JanelaComDispositivo::TearDown();
    }

    // Sets the "Ativar" switch on the real window; the routines read it themselves.
    void Ativa(bool ligado) { Controles(janela)->cbMobileAvaliador_Ativar->setChecked(ligado); }
};

TEST_F(RotinasAvaliador, DesligadoNadaECriadoNemEnviado)
{
    Ativa(false);
    EXPECT_FALSE(MobileAvaliadorAtivo());

    MobileAvaliadorCriar(janela.get());
    EXPECT_TRUE(vMobileAvaliador.isNull());
    // With the switch off, Testar and AvaliarVenda report success without opening a connection,
    // sending a request or showing a box.
    EXPECT_TRUE(MobileAvaliadorTestar(janela.get()));
    EXPECT_TRUE(
        MobileAvaliadorAvaliarVenda(janela.get(), QStringLiteral("1"), QStringLiteral("c"), QStringLiteral("v"), 1));
    MobileAvaliadorLiberar(janela.get());

    EXPECT_TRUE(banco.cliente.conexoes.empty());
    EXPECT_TRUE(dispositivo.Recebidas().empty());
    EXPECT_TRUE(dialogos.mostradas.empty());
}

TEST_F(RotinasAvaliador, LigadoUmClientePorPressaoCriadoUsadoELiberado)
{
    Ativa(true);
    EXPECT_TRUE(MobileAvaliadorAtivo());

    MobileAvaliadorCriar(janela.get());
    ASSERT_FALSE(vMobileAvaliador.isNull());
    const QPointer<TMobileAvaliador> cliente = vMobileAvaliador;
    // The client is parented to the window and made with one database query, which supplies the
    // device address.
    EXPECT_EQ(cliente->parent(), janela.get());
    EXPECT_EQ(vFormChamador, janela.get());
    EXPECT_EQ(banco.Consultas(), 1);
    EXPECT_EQ(cliente->getCelularIP(), dispositivo.Ip());

    EXPECT_TRUE(MobileAvaliadorTestar(janela.get()));
    MobileAvaliadorLiberar(janela.get());

    EXPECT_TRUE(vMobileAvaliador.isNull());
    // The QPointer taken before the release becomes null, which shows the client object itself was
    // deleted.
    EXPECT_TRUE(cliente.isNull());
    const auto recebidas = dispositivo.Recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].corpo, CorpoDoTeste);
}

TEST_F(RotinasAvaliador, VendaPassaOsValoresComTresRepeticoes)
{
    Ativa(true);
    dispositivo.Responde(RespostaRoteiro::Json("[]"));
    MobileAvaliadorCriar(janela.get());

    EXPECT_FALSE(MobileAvaliadorAvaliarVenda(janela.get(), QStringLiteral("0123456789"),
                                             QStringLiteral("Cliente teste"), QStringLiteral("Vendedor teste"),
                                             101.99));

    const auto recebidas = dispositivo.Recebidas();
    // A reply of "[]" makes the sale fail. The device receives four requests, the simulation body
    // and three repeats, with a wait of 2000 ms before each repeat.
    ASSERT_EQ(recebidas.size(), 4u);
    EXPECT_EQ(recebidas[0].corpo, CorpoDaSimulacao);
    EXPECT_EQ(ambiente.esperas, (std::vector<int>{2000, 2000, 2000}));
}

// As in a shop: under pt_BR the amounts still reach the device with a point.
TEST_F(RotinasAvaliador, NaLocalidadeBrasileiraOsValoresSaemComPonto)
{
    const LocalidadeBrasileira brasil;
    // The pt_BR locale stays active while brasil lives; when the system lacks it, the ASSERT fails
    // with a message instead of letting the test run without it.
    ASSERT_TRUE(brasil.Ativa()) << LocalidadeBrasileiraAusente;
    Ativa(true);
    MobileAvaliadorCriar(janela.get());

    EXPECT_TRUE(MobileAvaliadorTestar(janela.get()));
    EXPECT_TRUE(MobileAvaliadorAvaliarVenda(janela.get(), QStringLiteral("0123456789"), QStringLiteral("Cliente teste"),
                                            QStringLiteral("Vendedor teste"), 101.99));

    const auto recebidas = dispositivo.Recebidas();
    ASSERT_EQ(recebidas.size(), 2u);
    EXPECT_EQ(recebidas[0].corpo, CorpoDoTeste);
    EXPECT_EQ(recebidas[1].corpo, CorpoDaSimulacao);
}

TEST_F(RotinasAvaliador, ChaveLidaACadaChamadaELiberacaoMesmoDepoisDeDesligar)
{
    Ativa(true);
    MobileAvaliadorCriar(janela.get());
    const QPointer<TMobileAvaliador> cliente = vMobileAvaliador;
    ASSERT_FALSE(cliente.isNull());

    Ativa(false);
    // The switch is read again on this call, so once it is off no request is sent even though a
    // client exists, and the release still frees the client.
    EXPECT_TRUE(MobileAvaliadorTestar(janela.get()));
    EXPECT_TRUE(dispositivo.Recebidas().empty());

    MobileAvaliadorLiberar(janela.get());
    EXPECT_TRUE(vMobileAvaliador.isNull());
    EXPECT_TRUE(cliente.isNull());
}

TEST_F(RotinasAvaliador, SemClienteOTesteNaoAlcancaODispositivo)
{
    Ativa(true);
    // With the switch on but no client made, both calls fail and nothing is sent.
    EXPECT_FALSE(MobileAvaliadorTestar(janela.get()));
    EXPECT_FALSE(MobileAvaliadorAvaliarVenda(janela.get(), {}, {}, {}, 0));
    EXPECT_TRUE(dispositivo.Recebidas().empty());
}

TEST_F(RotinasAvaliador, FalhaNaCriacaoPassaAdianteSemCliente)
{
    Ativa(true);
    banco.consultaFalha = true;

    // EAbort from the failing query reaches the caller, and no client is left, neither in the
    // global nor as a child of the window.
    EXPECT_THROW(MobileAvaliadorCriar(janela.get()), EAbort);

    EXPECT_TRUE(vMobileAvaliador.isNull());
    EXPECT_TRUE(janela->findChildren<TMobileAvaliador*>().isEmpty());
}

TEST_F(RotinasAvaliador, SemDispositivoOClienteExisteComEnderecoVazio)
{
    Ativa(true);
    banco.ip.reset();

    MobileAvaliadorCriar(janela.get());

    ASSERT_FALSE(vMobileAvaliador.isNull());
    EXPECT_EQ(vMobileAvaliador->getCelularIP(), QString());
    // Without an address, one box is shown and the client is still made with an empty address, so
    // the test call fails.
    EXPECT_EQ(dialogos.Textos().size(), 1);
    EXPECT_FALSE(MobileAvaliadorTestar(janela.get()));
}

// The no-device box runs while the client is made; a form freed then does
// not take the client still being made with it: the client lives on with
// no owner, and the release frees it.
TEST_F(RotinasAvaliador, FormaLiberadaDuranteACriacao)
{
    Ativa(true);
    banco.ip.reset();
    QPointer<QWidget> forma = new QWidget;
    // The box hook deletes the form while MobileAvaliadorCriar is still running, and the QPointer
    // forma becomes null.
    dialogos.aoMostrar = [&](const CaixaMostrada&) { delete forma.data(); };

    MobileAvaliadorCriar(forma);

    EXPECT_TRUE(forma.isNull());
    ASSERT_FALSE(vMobileAvaliador.isNull());
    EXPECT_EQ(vMobileAvaliador->parent(), nullptr);
    // The release is passed null because the form no longer exists; it still frees the global
    // client.
    MobileAvaliadorLiberar(nullptr);
    EXPECT_TRUE(vMobileAvaliador.isNull());
}

} // namespace
