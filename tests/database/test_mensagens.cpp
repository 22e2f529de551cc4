// The information, error and confirmation boxes: caption, icon, buttons,
// and what they do to the window they speak for.

#include "BibliotecaDB.Connection.h"
#include "Duplas.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Fixture: a shown, active window with one focused line edit, so each test can check whether a box
// leaves the window enabled and where focus ends. The DialogosRoteiro and AmbienteRoteiro members
// record the boxes shown and the passes over pending messages that the tests assert on.
class Mensagens : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&janela);
        edit = new QLineEdit(&janela);
        layout->addWidget(edit);
        janela.show();
        janela.activateWindow();
        edit->setFocus();
        // Lets the show, activation and focus take effect before any test starts, so focus checks
        // start from a focused edit.
        QApplication::processEvents();
    }

    DialogosRoteiro dialogos;
    AmbienteRoteiro ambiente;
    QWidget janela;
    // Owned by janela through its Qt parent; this pointer is only kept for the focus checks.
    QLineEdit* edit = nullptr;
};

// One row of the table-driven test: the function under test, plus the caption and flag bits its
// box must carry.
struct CasoCaixa {
    const char* nome;
    std::function<void(QWidget*, const QString&)> mostra;
    QString legenda;
    unsigned flags;
};

TEST_F(Mensagens, CaixasDeInformacaoEErroDesabilitamAJanelaEDevolvemOFoco)
{
    const CasoCaixa casos[] = {
        {"informacao", MsgInformacao, QStringLiteral("Informação"), Caixa::MB_OK | Caixa::MB_ICONINFORMATION},
        {"erro", MsgErro, QStringLiteral("Erro"), Caixa::MB_OK | Caixa::MB_ICONERROR},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The recorders live in the fixture and are shared by both iterations, so each case starts
        // from an empty list and a zero count. Otherwise the size and count checks would see the
        // previous case.
        dialogos.mostradas.clear();
        ambiente.mensagensProcessadas = 0;
        // Even a window that was disabled before ends enabled.
        janela.setEnabled(false);
        caso.mostra(&janela, QStringLiteral("linha 1\r\nlinha 2"));
        ASSERT_EQ(dialogos.mostradas.size(), 1u);
        const auto& caixa = dialogos.mostradas.front();
        EXPECT_EQ(caixa.texto, QStringLiteral("linha 1\r\nlinha 2"));
        EXPECT_EQ(caixa.legenda, caso.legenda);
        EXPECT_EQ(caixa.flags, caso.flags);
        EXPECT_EQ(caixa.dono, &janela);
        // donoHabilitado is the owner's state captured while the box was up: disabled during the
        // box, enabled again afterwards.
        EXPECT_FALSE(caixa.donoHabilitado);
        // Exactly one pass over pending messages for each information or error box; the
        // confirmation is expected to make none.
        EXPECT_EQ(ambiente.mensagensProcessadas, 1);
        EXPECT_TRUE(janela.isEnabled());
        // The edit that SetUp focused is expected not to hold focus once the box is gone.
        EXPECT_FALSE(edit->hasFocus());
    }
}

TEST_F(Mensagens, JanelaEHabilitadaMesmoQuandoACaixaFalha)
{
    // Makes the recorded show throw, to check that the window is enabled again on that path too.
    // The exception must still reach the caller.
    dialogos.aoMostrar = [](const CaixaMostrada&) { throw std::runtime_error("falhou"); };
    EXPECT_THROW(MsgErro(&janela, QStringLiteral("x")), std::runtime_error);
    EXPECT_TRUE(janela.isEnabled());
}

TEST_F(Mensagens, ConfirmacaoSoRespondeSimComSim)
{
    // Each scripted answer paired with what MsgConfirmacao must return. Only IDYES gives true;
    // IDOK counts as a refusal like IDNO and IDCANCEL.
    const std::pair<int, bool> casos[] = {
        {Caixa::IDYES, true}, {Caixa::IDNO, false}, {Caixa::IDCANCEL, false}, {Caixa::IDOK, false}};
    for (const auto& [resposta, esperado] : casos) {
        SCOPED_TRACE(resposta);
        // One scripted answer per call, replaced on each iteration.
        dialogos.respostas = {resposta};
        EXPECT_EQ(MsgConfirmacao(&janela, QString()), esperado);
    }
    // Only the last box is inspected, because every iteration passed the same empty text.
    const auto& caixa = dialogos.mostradas.back();
    EXPECT_EQ(caixa.legenda, QStringLiteral("Confirmação"));
    EXPECT_EQ(caixa.flags, Caixa::MB_YESNO | Caixa::MB_ICONINFORMATION);
    EXPECT_TRUE(caixa.texto.isEmpty());
    // The confirmation processes no pending messages first.
    EXPECT_EQ(ambiente.mensagensProcessadas, 0);
}

TEST_F(Mensagens, ConfirmacaoComJanelaHabilitadaDesabilitaSoDuranteACaixa)
{
    dialogos.respostas = {Caixa::IDYES};
    EXPECT_TRUE(MsgConfirmacao(&janela, QStringLiteral("Continuar?")));
    // The window was enabled before the call, so it is disabled while the box is up and enabled
    // again after it.
    EXPECT_FALSE(dialogos.mostradas.back().donoHabilitado);
    EXPECT_TRUE(janela.isEnabled());
    EXPECT_FALSE(edit->hasFocus());
}

TEST_F(Mensagens, ConfirmacaoComJanelaDesabilitadaNaoMexeNelaNemNoFoco)
{
    edit->setFocus();
    QApplication::processEvents();
    janela.setEnabled(false);
    // Read after disabling, so the check compares the window's focus child before and after the
    // call.
    QWidget* focoAntes = janela.focusWidget();
    // No answer is scripted here, and the call is expected to return false.
    EXPECT_FALSE(MsgConfirmacao(&janela, QStringLiteral("Continuar?")));
    EXPECT_FALSE(janela.isEnabled());
    EXPECT_EQ(janela.focusWidget(), focoAntes);
}

}
