// The real program as a process on a virtual X display, with the evaluator
// switched on and its settings pointing at a database on the test run's
// Firebird server where a device is registered for the store and till: on
// page "Vendas", "Testar avaliador" and then "Simular avaliação" are
// clicked, each sends its request to the real device, and each success box
// of the real dialogs is answered with its button.
#include "DispositivoHttpTeste.h"
#include "PedidosAvaliador.h"
#include "ProgramaXvfb.h"
#include "ServidorFirebird.h"
#include "registro/Registro.h"

#include <QElapsedTimer>
#include <QThread>

#include <csignal>

namespace {

class ProgramaAvaliador : public ProgramaXvfb {
protected:
    // A database where the device is registered for store "01", till 1, and
    // settings that point the program at it with the evaluator on.
    void ComDispositivoRegistrado(const ServidorFirebird& servidor, const DispositivoHttpTeste& dispositivo)
    {
        const QString pasta = servidor.CriaBanco(
            ServidorFirebird::SqlTabelaCelular()
            + QStringLiteral("INSERT INTO Celular (UuId, Ip, Loja, Caixa) VALUES ('a', '%1', '01', 1);")
                  .arg(dispositivo.Ip()));
        GravaConfiguracoes(servidor, pasta, [](TRegistry& registro) {
            registro.WriteBool(QStringLiteral("MobileAvaliador_Ativar"), true);
            registro.WriteString(QStringLiteral("LOJA"), QStringLiteral("01"));
            registro.WriteInteger(QStringLiteral("Caixa_Num"), 1);
        });
    }

    // Starts the program, opens "Vendas", presses "Testar avaliador" and
    // waits until its first request reaches the device. Call with
    // ASSERT_NO_FATAL_FAILURE.
    void TestaAvaliadorAtePrimeiroPedido(const DispositivoHttpTeste& dispositivo)
    {
        const QPoint vendas = PosicaoNaJanela("btnMenuVendas", 0);
        const QPoint testar = PosicaoNaJanela("btnCelularTestarAvaliador", 4);
        principal = IniciaEEntra();
        ASSERT_FALSE(principal.isEmpty()) << Saida();
        Clica(principal, vendas);
        Clica(principal, testar);
        QElapsedTimer relogio;
        relogio.start();
        while (dispositivo.Recebidas().empty() && relogio.elapsed() < 20000)
            QThread::msleep(20);
        ASSERT_EQ(dispositivo.Recebidas().size(), 1u) << Saida();
    }

    // The main window's id once the program runs.
    QString principal;
};

TEST_F(ProgramaAvaliador, BotoesDoAvaliadorComACaixaDeVerdade)
{
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    DispositivoHttpTeste dispositivo;
    ComDispositivoRegistrado(servidor, dispositivo);
    const QPoint vendas = PosicaoNaJanela("btnMenuVendas", 0);
    const QPoint testar = PosicaoNaJanela("btnCelularTestarAvaliador", 4);
    const QPoint simular = PosicaoNaJanela("btnCelularSimularAvaliacao", 4);

    principal = IniciaEEntra();
    ASSERT_FALSE(principal.isEmpty()) << Saida();
    Clica(principal, vendas);

    struct Botao {
        const char* nome;
        QPoint ponto;
        QByteArray corpo;
    };
    const Botao botoes[] = {
        {"Testar avaliador", testar, CorpoDoTeste},
        {"Simular avaliação", simular, CorpoDaSimulacao},
    };
    for (size_t i = 0; i < std::size(botoes); ++i) {
        SCOPED_TRACE(botoes[i].nome);
        Clica(principal, botoes[i].ponto);
        // The outcome box, made by the real dialogs over the disabled window.
        const QString caixa = EsperaJanela(QStringLiteral("Informação"));
        ASSERT_FALSE(caixa.isEmpty()) << Saida();
        const auto recebidas = dispositivo.Recebidas();
        ASSERT_EQ(recebidas.size(), i + 1);
        EXPECT_EQ(recebidas[i].metodo, "POST");
        EXPECT_EQ(recebidas[i].Cabecalho("Content-Type"), "application/json");
        EXPECT_EQ(recebidas[i].corpo, botoes[i].corpo);
        Tecla(caixa, QStringLiteral("Return"));
        ASSERT_TRUE(JanelaSumiu(caixa)) << "the box's button did not close it";
    }

    ASSERT_NO_FATAL_FAILURE(TerminaPorSinal(SIGTERM));
    EXPECT_EQ(dispositivo.Recebidas().size(), std::size(botoes));
}

// The device answers what cannot be read, so the press repeats its request
// every 2 s: a signal during such a wait ends the program at once, and no
// request follows it.
TEST_F(ProgramaAvaliador, SinalNaEsperaDaRepeticaoTerminaSemNovoPedido)
{
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    DispositivoHttpTeste dispositivo;
    dispositivo.Responde(RespostaRoteiro::Json("ilegível"));
    ComDispositivoRegistrado(servidor, dispositivo);
    ASSERT_NO_FATAL_FAILURE(TestaAvaliadorAtePrimeiroPedido(dispositivo));
    // Well inside the first wait.
    QThread::msleep(300);
    ASSERT_NO_FATAL_FAILURE(TerminaPorSinal(SIGTERM, 3000));
    EXPECT_EQ(dispositivo.Recebidas().size(), 1u);
}

// "Sair" clicked while a press waits for a device that answers slowly and
// unreadably: the click runs once the request is back (the window answers
// only then), and closing the window ends the run as a signal does. The
// press stops there: no repeat, no wait, no box answered on the user's
// behalf, and the program ends by itself.
TEST_F(ProgramaAvaliador, SairDuranteARequisicaoTerminaSemMaisNada)
{
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    DispositivoHttpTeste dispositivo;
    RespostaRoteiro lenta = RespostaRoteiro::Json("ilegível");
    lenta.atrasoMs = 1500;
    dispositivo.Responde(lenta);
    ComDispositivoRegistrado(servidor, dispositivo);
    const QPoint sair = PosicaoNaJanela("scButton1", 4);
    ASSERT_NO_FATAL_FAILURE(TestaAvaliadorAtePrimeiroPedido(dispositivo));
    // While the device still holds its answer.
    Clica(principal, sair);

    // The answer comes 1.5 s after the request; then at most a moment more.
    ASSERT_NO_FATAL_FAILURE(EsperaFimLimpo(6000));
    EXPECT_EQ(dispositivo.Recebidas().size(), 1u) << "a request left after the window was closed";
}

} // namespace
