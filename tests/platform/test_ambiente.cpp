// The real surroundings seam ending the run: a signal wakes a wait at once,
// an end closes the loops that run (a box's, nested in a dialog's) and one
// that starts later, and a box asked for after the end, or closed by it,
// gives no answer. The whole process takes SIGTERM here, so these tests
// have a program of their own.

#include "Ambiente.h"
#include "Costura.h"
#include "Dialogos.h"
#include "Excecoes.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

// The end reaches every loop of the thread until the main loop runs: a
// main loop run here starts afresh, and the next test gets working loops.
void RetomaLacos()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// What a box shows: its text when one is up, else empty.
QString CaixaAberta()
{
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (auto* caixa = qobject_cast<QMessageBox*>(janela); caixa && caixa->isVisible())
            return caixa->text();
    return {};
}

class AmbienteReal : public ::testing::Test {
protected:
    void TearDown() override
    {
        RetomaLacos();
        m_instalado.reset();
        m_ambiente.reset();
    }
    // A fresh real seam, so each test starts with no end asked for.
    AmbienteQt& Novo()
    {
        m_instalado.reset();
        m_ambiente = std::make_unique<AmbienteQt>();
        m_instalado.emplace(*m_ambiente);
        return *m_ambiente;
    }

private:
    std::unique_ptr<AmbienteQt> m_ambiente;
    std::optional<SubstituiCostura<IAmbiente>> m_instalado;
};

TEST_F(AmbienteReal, SinalAcordaAEsperaNaHora)
{
    TerminaComSinais();
    for (int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        AmbienteQt& atual = Novo();
        std::thread envia([sinal] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::kill(::getpid(), sinal);
        });
        QElapsedTimer relogio;
        relogio.start();
        atual.Espera(20000);
        envia.join();
        EXPECT_LT(relogio.elapsed(), 3000);
        EXPECT_TRUE(atual.TerminoPedido());

        // Once ended, a wait does not wait.
        relogio.restart();
        atual.Espera(5000);
        EXPECT_LT(relogio.elapsed(), 1000);
        RetomaLacos();
    }
}

// A box open in a dialog's loop: the end closes both, the box with no
// answer (the caller unwinds), and a later box is not shown at all.
TEST_F(AmbienteReal, FimFechaOsLacosAninhadosESemResposta)
{
    AmbienteQt& ambiente = Novo();
    QDialog dialogo;
    int resposta = -1;
    bool abortou = false;
    QString vista;
    QTimer::singleShot(0, &dialogo, [&] {
        QTimer::singleShot(300, qApp, [&] {
            vista = CaixaAberta();
            ambiente.Termina();
        });
        // Without the end, the box would stay until this closes it with No.
        QTimer::singleShot(8000, qApp, [] {
            if (QWidget* caixa = QApplication::activeModalWidget())
                caixa->close();
        });
        try {
            resposta = DialogosQt().MessageBox(&dialogo, QStringLiteral("Banco local?"),
                                               QStringLiteral("Confirmação"), Caixa::MB_YESNO);
        } catch (const EAbort&) {
            abortou = true;
        }
    });
    QElapsedTimer relogio;
    relogio.start();
    dialogo.exec();
    EXPECT_LT(relogio.elapsed(), 5000) << "the dialog's loop outlived the end";
    EXPECT_EQ(vista, QStringLiteral("Banco local?"));
    EXPECT_TRUE(abortou) << "answered " << resposta;

    // Asked after the end: nothing is shown, nothing is answered.
    EXPECT_THROW(DialogosQt().MessageBox(nullptr, QStringLiteral("Conectado com sucesso!"),
                                         QStringLiteral("Informação"), Caixa::MB_OK),
                 EAbort);
    EXPECT_TRUE(CaixaAberta().isEmpty());

    // A loop that starts after the end returns at once.
    QEventLoop laco;
    QTimer::singleShot(3000, &laco, [&] { laco.exit(1); });
    relogio.restart();
    laco.exec();
    EXPECT_LT(relogio.elapsed(), 1000);
}

// An end asked before the main loop runs (during the start's dialog) ends
// the main loop too, once it starts.
TEST_F(AmbienteReal, FimAntesDoLacoPrincipalOTermina)
{
    AmbienteQt& ambiente = Novo();
    ambiente.Termina();
    // A loop that runs before the main one (a start-up dialog's) must not
    // use the end up.
    QEventLoop antes;
    QTimer::singleShot(1000, &antes, [&] { antes.exit(1); });
    antes.exec();
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_LT(relogio.elapsed(), 3000);
}

} // namespace
