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
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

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
        // Without the end, the box and the dialog would stay until this
        // closes both: an end that fails to reach them fails the test here,
        // rather than hanging it.
        QTimer::singleShot(8000, &dialogo, [&dialogo] {
            if (QWidget* caixa = QApplication::activeModalWidget(); caixa && caixa != &dialogo)
                caixa->close();
            dialogo.reject();
        });
        try {
            resposta = DialogosQt().MessageBox(&dialogo, QStringLiteral("Banco local?"), QStringLiteral("Confirmação"),
                                               Caixa::MB_YESNO);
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

// The modal dialogs of the seam, each run through the real dialogs.
struct DialogoDoSeam {
    const char* nome;
    std::function<void(DialogosQt&)> abre;
};

std::vector<DialogoDoSeam> DialogosModais()
{
    return {
        {"caixa OK",
         [](DialogosQt& d) {
             d.MessageBox(nullptr, QStringLiteral("Conectado com sucesso!"), QStringLiteral("Informação"),
                          Caixa::MB_OK);
         }},
        {"caixa Sim/Não",
         [](DialogosQt& d) {
             d.MessageBox(nullptr, QStringLiteral("Banco local?"), QStringLiteral("Confirmação"), Caixa::MB_YESNO);
         }},
        {"mensagem simples", [](DialogosQt& d) { d.ShowMessage(QStringLiteral("O sistema será fechado")); }},
        {"arquivo",
         [](DialogosQt& d) {
             d.SelecionaArquivo(nullptr, QStringLiteral("Logotipo"), {QStringLiteral("Imagens (*.png)")},
                                QDir::tempPath());
         }},
        {"pasta", [](DialogosQt& d) { d.SelecionaPasta(nullptr, QStringLiteral("Pasta"), QDir::tempPath()); }},
    };
}

// Counts the dialogs that come up on the screen while it lives.
class ContaDialogosMostrados : public QObject {
public:
    ContaDialogosMostrados() { qApp->installEventFilter(this); }
    ~ContaDialogosMostrados() override { qApp->removeEventFilter(this); }
    int mostrados = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && qobject_cast<QDialog*>(objeto))
            ++mostrados;
        return false;
    }
};

// After an end, no dialog of the seam comes up and none gives an answer:
// the caller unwinds. The error report, the last stop of an error at a
// handler's edge, shows nothing and returns.
TEST_F(AmbienteReal, DepoisDoFimNenhumDialogoAparece)
{
    for (const DialogoDoSeam& dialogo : DialogosModais()) {
        SCOPED_TRACE(dialogo.nome);
        Novo().Termina();
        ContaDialogosMostrados contagem;
        DialogosQt dialogos;
        EXPECT_THROW(dialogo.abre(dialogos), EAbort);
        EXPECT_EQ(contagem.mostrados, 0);
        RetomaLacos();
    }
    Novo().Termina();
    ContaDialogosMostrados contagem;
    EXPECT_NO_THROW(DialogosQt().ReportaErro(QStringLiteral("Erro desconhecido")));
    EXPECT_EQ(contagem.mostrados, 0);
}

// An end while a dialog is open closes it, and what it would give (a
// cancelled picker, a box's default) is not taken as the user's answer.
TEST_F(AmbienteReal, FimComODialogoAbertoOFechaSemResposta)
{
    for (const DialogoDoSeam& dialogo : DialogosModais()) {
        SCOPED_TRACE(dialogo.nome);
        AmbienteQt& ambiente = Novo();
        QString aberto;
        QTimer::singleShot(300, qApp, [&] {
            if (QWidget* modal = QApplication::activeModalWidget())
                aberto = QString::fromLatin1(modal->metaObject()->className());
            ambiente.Termina();
        });
        // Closes what the end left open, so that a fault fails here.
        QObject guarda;
        QTimer::singleShot(8000, &guarda, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        DialogosQt dialogos;
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_THROW(dialogo.abre(dialogos), EAbort);
        EXPECT_LT(relogio.elapsed(), 5000);
        EXPECT_FALSE(aberto.isEmpty()) << "the dialog never came up";
        RetomaLacos();
    }
}

// Input that waits to be handled is dropped, but for what goes to a spared
// control; input made afterwards is handled as usual.
TEST_F(AmbienteReal, EntradaPendenteDescartadaMenosAPoupada)
{
    AmbienteQt& ambiente = Novo();
    QWidget janela;
    auto* poupado = new QPushButton(QStringLiteral("&Sair"), &janela);
    auto* outro = new QPushButton(QStringLiteral("&Gravar"), &janela);
    auto* edicao = new QLineEdit(&janela);
    outro->move(0, 40);
    edicao->move(0, 80);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    edicao->setFocus();
    int cliquesPoupado = 0, cliquesOutro = 0;
    QObject::connect(poupado, &QPushButton::clicked, [&] { ++cliquesPoupado; });
    QObject::connect(outro, &QPushButton::clicked, [&] { ++cliquesOutro; });

    // As the window system queues them while the program does not answer.
    const auto Enfileira = [&] {
        for (QPushButton* botao : {poupado, outro}) {
            const QPointF centro = QRectF(botao->rect()).center();
            for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(botao, new QMouseEvent(tipo, centro, botao->mapToGlobal(centro),
                                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        }
        QCoreApplication::postEvent(edicao,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    };

    Enfileira();
    ambiente.DescartaEntradaPendente({poupado});
    EXPECT_EQ(cliquesPoupado, 1);
    EXPECT_EQ(cliquesOutro, 0);
    EXPECT_EQ(edicao->text(), QString());

    Enfileira();
    QCoreApplication::processEvents();
    EXPECT_EQ(cliquesPoupado, 2);
    EXPECT_EQ(cliquesOutro, 1);
    EXPECT_EQ(edicao->text(), QStringLiteral("x"));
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
