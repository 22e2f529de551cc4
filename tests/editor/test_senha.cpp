// The access password dialog as a person uses it: typing, OK, Enter,
// Escape, wrong tries and the fourth try that closes it.

#include "Controles.h"
#include "Duplas.h"
#include "ProgramaXvfb.h"
#include "ufrmSenha.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Senha : public ::testing::Test {
protected:
    // TentativasSenha is counted for the whole execution and not per dialog, so each test starts
    // again from zero tries.
    void SetUp() override { TentativasSenha = 0; }

    // Shows the dialog modally and lets `acao` act on it as a user would.
    TModalResult Mostra(const std::function<void()>& acao)
    {
        // A zero-delay timer fires only once the modal loop of ShowModal is running, so acao sees
        // the dialog on screen. The second timer runs after anything acao queued; if the dialog is
        // still open, it sets ficouAberto and cancels, so ShowModal returns. The captures by
        // reference stay valid because ShowModal blocks until then.
        QTimer::singleShot(0, &dialogo, [&] {
            acao();
            // Whatever the user did, never leave the test hanging in the loop.
            if (dialogo.isVisible())
                QTimer::singleShot(0, &dialogo, [&] {
                    if (dialogo.isVisible()) {
                        ficouAberto = true;
                        dialogo.btnCancelarClick(&dialogo);
                    }
                });
        });
        return dialogo.ShowModal();
    }

    // keyClicks sends one key press and release per character to the edit, as typing would.
    void Digita(const QString& texto) { QTest::keyClicks(Controles(dialogo)->edSenha, texto); }

    // The tests read the boxes the dialog asked for from dialogos.mostradas. It is declared before
    // dialogo, so it is built first and destroyed last.
    DialogosRoteiro dialogos;
    TfrmSenha dialogo;
    bool ficouAberto = false;
};

TEST_F(Senha, LayoutDoDialogo)
{
    EXPECT_EQ(dialogo.size(), QSize(362, 167));
    EXPECT_TRUE(dialogo.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Controles(dialogo)->lblFormCaption->text(), QStringLiteral("Pravix Config [Senha de acesso]"));
    EXPECT_EQ(Controles(dialogo)->edSenha->echoMode(), QLineEdit::Password);
    QStyleOption opcao;
    opcao.initFrom(Controles(dialogo)->edSenha);
    // The style hint gives the character that stands in for each typed one; here it must be '#'.
    EXPECT_EQ(Controles(dialogo)->edSenha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &opcao,
                                                              Controles(dialogo)->edSenha),
              u'#');
}

TEST_F(Senha, TextoDigitadoDecideOResultado)
{
    struct Caso {
        QString digitado;
        bool aceito;
    };
    const Caso casos[] = {
        {QStringLiteral("MIRE740"), true},   {QStringLiteral("mire740"), true}, // shown and compared as capitals
        {QStringLiteral("Mire740"), true},   {QString(), false},
        {QStringLiteral(" MIRE740"), false}, {QStringLiteral("MIRE740 "), false},
        {QStringLiteral("MIRE74"), false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado.toStdString());
        // The fixture lives across the loop, so the counter, the recorded boxes and the field are
        // reset for each case.
        TentativasSenha = 0;
        dialogos.mostradas.clear();
        Controles(dialogo)->edSenha->clear();
        const TModalResult resultado = Mostra([&] {
            Digita(caso.digitado);
            QTest::mouseClick(Controles(dialogo)->btnOK, Qt::LeftButton);
        });
        EXPECT_EQ(resultado, caso.aceito ? mrOk : mrCancel);
        // A rejected case shows exactly one box and counts one try; an accepted case shows none
        // and counts none.
        EXPECT_EQ(dialogos.mostradas.size(), caso.aceito ? 0u : 1u);
        EXPECT_EQ(TentativasSenha, caso.aceito ? 0 : 1);
    }
}

TEST_F(Senha, SenhaErradaMostraCaixaMantemTextoEFoco)
{
    bool focadoDepois = false;
    QString textoDepois;
    Mostra([&] {
        Digita(QStringLiteral("abc"));
        QTest::mouseClick(Controles(dialogo)->btnOK, Qt::LeftButton);
        focadoDepois = dialogo.focusWidget() == Controles(dialogo)->edSenha;
        textoDepois = Controles(dialogo)->edSenha->text();
    });
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_EQ(dialogos.mostradas[0].texto, QStringLiteral("Senha inválida - Acesso negado!"));
    EXPECT_EQ(dialogos.mostradas[0].legenda, QStringLiteral("erro"));
    EXPECT_EQ(dialogos.mostradas[0].flags, Caixa::MB_OK | Caixa::MB_ICONERROR);
    EXPECT_TRUE(focadoDepois);
    // The field holds "ABC" after "abc" was typed, so input is shown in capitals, and a wrong try
    // keeps it.
    EXPECT_EQ(textoDepois, QStringLiteral("ABC"));
    // The action did not close the dialog, so the fallback in Mostra did, and that sets this flag.
    EXPECT_TRUE(ficouAberto);
}

TEST_F(Senha, QuartaTentativaMostraAsDuasCaixasEFecha)
{
    std::vector<bool> abertoAposTentativa;
    const TModalResult resultado = Mostra([&] {
        // With the field empty, every click is a wrong try. After three tries the dialog is still
        // open; the fourth adds a box saying the tries are used up and closes it, giving the five
        // texts below.
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(Controles(dialogo)->btnOK, Qt::LeftButton);
            abertoAposTentativa.push_back(dialogo.isVisible());
        }
    });
    EXPECT_EQ(resultado, mrCancel);
    EXPECT_EQ(abertoAposTentativa, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(dialogos.Textos(), (QStringList{QStringLiteral("Senha inválida - Acesso negado!"),
                                              QStringLiteral("Senha inválida - Acesso negado!"),
                                              QStringLiteral("Senha inválida - Acesso negado!"),
                                              QStringLiteral("Senha inválida - Acesso negado!"),
                                              QStringLiteral("Número de tentativas esgotado !")}));
    EXPECT_EQ(dialogos.mostradas.back().legenda, QStringLiteral("erro"));
    EXPECT_FALSE(ficouAberto);
}

TEST_F(Senha, TentativasContamPelaExecucaoInteira)
{
    // Starting at 3, the single click is the fourth try, so it shows the wrong-password box and
    // the closing box and gives mrCancel.
    TentativasSenha = 3;
    const TModalResult resultado = Mostra([&] { QTest::mouseClick(Controles(dialogo)->btnOK, Qt::LeftButton); });
    EXPECT_EQ(resultado, mrCancel);
    EXPECT_EQ(dialogos.Textos().size(), 2);
}

TEST_F(Senha, EnterFuncionaComoOkSemChegarAoEdit)
{
    QSignalSpy enterNoEdit(Controles(dialogo)->edSenha, &QLineEdit::returnPressed);
    const TModalResult resultado = Mostra([&] {
        Digita(QStringLiteral("MIRE740"));
        QTest::keyClick(Controles(dialogo)->edSenha, Qt::Key_Return);
    });
    EXPECT_EQ(resultado, mrOk);
    // The dialog handles Return before the edit sees it, so returnPressed never fires. The second
    // part checks the keypad Enter the same way, with a wrong text.
    EXPECT_EQ(enterNoEdit.count(), 0);

    Controles(dialogo)->edSenha->clear();
    Mostra([&] {
        Digita(QStringLiteral("X"));
        QTest::keyClick(Controles(dialogo)->edSenha, Qt::Key_Enter);
    });
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Senha inválida - Acesso negado!")});
    EXPECT_EQ(enterNoEdit.count(), 0);
}

TEST_F(Senha, EscapeNaoFechaNemLimpa)
{
    QString textoDepois;
    bool abertoDepois = false;
    Mostra([&] {
        Digita(QStringLiteral("AB"));
        // Escape is sent to the edit and then to the dialog, which QDialog would normally take as
        // reject; here the dialog must stay open with its text.
        QTest::keyClick(Controles(dialogo)->edSenha, Qt::Key_Escape);
        QTest::keyClick(&dialogo, Qt::Key_Escape);
        textoDepois = Controles(dialogo)->edSenha->text();
        abertoDepois = dialogo.isVisible();
    });
    EXPECT_TRUE(abertoDepois);
    EXPECT_EQ(textoDepois, QStringLiteral("AB"));
}

TEST_F(Senha, CancelarEFecharPeloSistemaDaoCancel)
{
    EXPECT_EQ(Mostra([&] { QTest::mouseClick(Controles(dialogo)->btnCancelar, Qt::LeftButton); }), mrCancel);
    EXPECT_EQ(Mostra([&] { dialogo.close(); }), mrCancel);
    // Cancel and a close from the system give mrCancel without counting a try or showing a box.
    EXPECT_EQ(TentativasSenha, 0);
    EXPECT_TRUE(dialogos.mostradas.empty());
}

TEST_F(Senha, FocoComecaNoEdit)
{
    bool focado = false;
    Mostra([&] { focado = dialogo.focusWidget() == Controles(dialogo)->edSenha; });
    EXPECT_TRUE(focado);
}

}

// The real program on a display with a window manager: a tap on the
// dialog's caption (press and release with nothing between them) moves
// nothing, and the dialog keeps taking the keyboard.
class SenhaNaTela : public ProgramaXvfb {};

TEST_F(SenhaNaTela, ToqueRapidoNoTituloNaoPrendeODialogo)
{
    IniciaGerenciadorDeJanelas();
    // A skip or fatal failure inside a helper ends only that helper, so the test body has to
    // return by itself.
    if (IsSkipped() || HasFatalFailure())
        return;
    Inicia();
    const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
    ASSERT_FALSE(senha.isEmpty()) << Saida();
    const QRect antes = Geometria(senha);
    // On the caption label, then the tap: both button events in one call.
    const QPoint titulo = antes.topLeft() + QPoint(4 + 150, 4 + 15);
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(titulo.x()),
             QString::number(titulo.y())});
    // Press and release go in one xdotool call, so no motion comes between them.
    Xdotool({QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mouseup"), QStringLiteral("1")});
    QThread::msleep(200);
    // Four steps of (25, 20) take the pointer (100, 80) away. A press left held or a drag begun by
    // the tap would move the dialog with it, and the geometry check after the pause would fail.
    for (int passo = 1; passo <= 4; ++passo) {
        Xdotool({QStringLiteral("mousemove"), QString::number(titulo.x() + 25 * passo),
                 QString::number(titulo.y() + 20 * passo)});
        QThread::msleep(60);
    }
    QThread::msleep(300);
    EXPECT_EQ(Geometria(senha), antes);
    // The keyboard still reaches the dialog: the password lets the user in.
    EXPECT_FALSE(Entra(senha).isEmpty()) << Saida();
}
