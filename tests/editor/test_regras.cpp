// The rules of dependent options, driven as a user drives them: clicks on
// the boxes and options of a real window.

#include "Controles.h"
#include "JanelaTeste.h"
#include "formularios/TNumericEdit.h"
#include "formularios/TRadioGroup.h"
#include "formularios/TShape.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace {

// Each test starts from the window that JanelaAberta has opened as janela. The helpers below drive
// it through mouse input and read back state, colours and visibility.
class Regras : public JanelaAberta {
protected:
    // Presses and releases the left button 5 pixels in from the left edge at half the height,
    // where the indicator of a check box or radio button sits. Being real mouse input, it emits
    // clicked as well as toggled, so rules connected to either signal run. A disabled button
    // ignores it.
    void Clica(QAbstractButton* caixa) { QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(5, caixa->height() / 2)); }
    // Clicks the group's button at index opcao, so the choice runs the same rules a user's click
    // would.
    void Escolhe(TRadioGroup* grupo, int opcao) { Clica(grupo->botao(opcao)); }
    // The Base role of the widget's own palette is the fill of an edit or combo field. The tests
    // expect white when the rule enables the field and FaceBotao when it disables it.
    static QColor Fundo(QWidget* w) { return w->palette().color(QPalette::Base); }
    // Read from the application's Active group, so it does not depend on whether a given widget is
    // enabled.
    static QColor FaceBotao() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
    // isHidden is true only for a widget that was itself hidden, so the check holds even when the
    // page holding it is not on screen.
    bool Oculto(QWidget* w) { return w->isHidden(); }
};

TEST_F(Regras, ModoFiscalExclusivoComPaginas)
{
    auto& ui = *Controles(janela);
    // Ticking SAT disables the other two fiscal boxes, turns both page controls to index 1 and
    // shows the web service panel with its environment choice enabled.
    Clica(ui.SAT);
    EXPECT_TRUE(ui.SAT->isChecked());
    EXPECT_FALSE(ui.NFCe->isEnabled());
    EXPECT_FALSE(ui.POSSUI_IF->isEnabled());
    EXPECT_EQ(ui.NbNFCeECF->currentIndex(), 1);
    EXPECT_EQ(ui.NFCeOrSAT->currentIndex(), 1);
    EXPECT_FALSE(Oculto(ui.pnlWebService));
    EXPECT_TRUE(ui.NFeWebServ_TpAmb->isEnabled());

    // With no fiscal box ticked, all three are enabled again and NbNFCeECF sits at index 3.
    Clica(ui.SAT);
    for (QWidget* caixa : {ui.SAT, ui.NFCe, ui.POSSUI_IF})
        EXPECT_TRUE(caixa->isEnabled());
    EXPECT_EQ(ui.NbNFCeECF->currentIndex(), 3);

    Clica(ui.NFCe);
    EXPECT_EQ(ui.NFCeOrSAT->currentIndex(), 0);
    EXPECT_FALSE(ui.SAT->isEnabled());
    // Unticks NFCe before the next step. Otherwise POSSUI_IF would still be disabled and the click
    // on it would do nothing.
    Clica(ui.NFCe);

    // Ticking POSSUI_IF turns NbNFCeECF to index 0, enables the aliquot group and the Vidalink
    // folder with white fields, and hides the web service panel again.
    Clica(ui.POSSUI_IF);
    EXPECT_EQ(ui.NbNFCeECF->currentIndex(), 0);
    EXPECT_TRUE(ui.GrupBoxAliquotas->isEnabled());
    EXPECT_TRUE(ui.edDiretorioVidalink->isEnabled());
    EXPECT_EQ(Fundo(ui.ICMS_7), QColor(Qt::white));
    EXPECT_EQ(Fundo(ui.MSG_IF), QColor(Qt::white));
    EXPECT_TRUE(Oculto(ui.pnlWebService));
    EXPECT_FALSE(ui.NFeWebServ_TpAmb->isEnabled());
}

TEST_F(Regras, SemModoFiscalEscondeEDesabilitaMasMantemValores)
{
    auto& ui = *Controles(janela);
    // The values are typed into controls that the empty key left hidden. The checks below show
    // that hiding and disabling leave them untouched.
    ui.COPIAS_TEF->setText(QStringLiteral("3"));
    ui.Caixa_Num->setValue(12);
    for (QWidget* w :
         {static_cast<QWidget*>(ui.pnlNumCaixa), static_cast<QWidget*>(ui.rgTipoTEF), static_cast<QWidget*>(ui.Label16),
          static_cast<QWidget*>(ui.COPIAS_TEF), static_cast<QWidget*>(ui.pnlWebService)})
        EXPECT_TRUE(Oculto(w)) << w->objectName().toStdString();
    EXPECT_FALSE(ui.cbPossuiGaveta->isEnabled());
    EXPECT_FALSE(ui.GrupBoxAliquotas->isEnabled());
    EXPECT_EQ(Fundo(ui.ICMS_7), FaceBotao());
    EXPECT_EQ(ui.COPIAS_TEF->text(), QStringLiteral("3"));
    EXPECT_EQ(ui.Caixa_Num->value(), 12);
}

TEST_F(Regras, TiposDeTEF)
{
    auto& ui = *Controles(janela);
    // Shows tab 2 first, the tab holding the TEF controls.
    janela->MostraGuia(2);
    Clica(ui.POSSUI_IF); // makes the TEF group visible
    ui.COPIAS_TEF->setText(QStringLiteral("2"));
    Clica(ui.ACBrTipoTEF);
    EXPECT_TRUE(ui.ACBrTefGP->isEnabled());
    EXPECT_EQ(Fundo(ui.ACBrTefGP), QColor(Qt::white));

    // "Nenhum" disables the copy count but keeps its text "2", unticks and disables ACBrTipoTEF,
    // and greys both ACBr combos and their label.
    Escolhe(ui.rgTipoTEF, 2); // Nenhum
    EXPECT_FALSE(ui.Label16->isEnabled());
    EXPECT_FALSE(ui.COPIAS_TEF->isEnabled());
    EXPECT_EQ(ui.COPIAS_TEF->text(), QStringLiteral("2"));
    EXPECT_FALSE(ui.ACBrTipoTEF->isChecked());
    EXPECT_FALSE(ui.ACBrTipoTEF->isEnabled());
    for (QWidget* combo : {ui.ACBrTefGP, ui.ACBrTefQRCode}) {
        EXPECT_FALSE(combo->isEnabled());
        EXPECT_EQ(Fundo(combo), FaceBotao());
    }
    EXPECT_FALSE(ui.lblACBrTefGP->isEnabled());

    Escolhe(ui.rgTipoTEF, 1); // Dedicado
    EXPECT_TRUE(ui.COPIAS_TEF->isEnabled());
    EXPECT_FALSE(ui.ACBrTipoTEF->isEnabled());
    EXPECT_FALSE(ui.ACBrTipoTEF->isChecked());

    Escolhe(ui.rgTipoTEF, 0); // Discado
    EXPECT_TRUE(ui.ACBrTipoTEF->isEnabled());
    EXPECT_FALSE(ui.ACBrTipoTEF->isChecked());
    EXPECT_FALSE(ui.ACBrTefGP->isEnabled());
    Clica(ui.ACBrTipoTEF);
    EXPECT_TRUE(ui.ACBrTefQRCode->isEnabled());
    EXPECT_TRUE(ui.lblACBrTefQRCode->isEnabled());
}

TEST_F(Regras, OffLineEVariosBancos)
{
    auto& ui = *Controles(janela);
    // Ticking cbUsarVarBan also turns pgConfiguracao to its page of databases.
    Clica(ui.cbUsarVarBan);
    EXPECT_EQ(ui.pgConfiguracao->currentWidget(), ui.tsVarBancos);
    // Offline mode unticks and disables cbUsarVarBan, returns to tsPadrao and disables folders B
    // to D, leaving only A.
    Clica(ui.cbUsarBancoOffline);
    EXPECT_FALSE(ui.cbUsarVarBan->isChecked());
    EXPECT_FALSE(ui.cbUsarVarBan->isEnabled());
    EXPECT_EQ(ui.pgConfiguracao->currentWidget(), ui.tsPadrao);
    for (QWidget* pasta : {ui.edDiretorioB, ui.edDiretorioC, ui.edDiretorioD})
        EXPECT_FALSE(pasta->isEnabled());
    EXPECT_TRUE(ui.edDiretorioA->isEnabled());

    // Unticking offline re-enables cbUsarVarBan, but leaves it unticked as the offline rule left
    // it.
    Clica(ui.cbUsarBancoOffline);
    EXPECT_TRUE(ui.cbUsarVarBan->isEnabled());
    EXPECT_FALSE(ui.cbUsarVarBan->isChecked());
    EXPECT_TRUE(ui.edDiretorioB->isEnabled());
}

TEST_F(Regras, ServidorSegueALocalizacao)
{
    auto& ui = *Controles(janela);
    // The empty key loaded "Local" in both groups.
    EXPECT_FALSE(ui.edServidor->isEnabled());
    EXPECT_FALSE(ui.lbServidor->isEnabled());
    EXPECT_FALSE(ui.edServidorLetra->isEnabled());
    // Each location group drives only its own edit: index 1 here enables edServidor and its label,
    // while edServidorLetra waits for its own group.
    Escolhe(ui.rgLocalizacao, 1);
    EXPECT_TRUE(ui.edServidor->isEnabled());
    EXPECT_TRUE(ui.lbServidor->isEnabled());
    Escolhe(ui.rgLocalizacaoLetra, 1);
    EXPECT_TRUE(ui.edServidorLetra->isEnabled());

    // Clicks on the database choice or the evaluator's place re-run the
    // same rules, which then change nothing.
    Escolhe(ui.rgSelBanco, 2);
    Escolhe(ui.MobileAvaliador_Local, 1);
    EXPECT_TRUE(ui.edServidor->isEnabled());
    EXPECT_TRUE(ui.edServidorLetra->isEnabled());

    // No choice at all counts as remote when the rule runs.
    Escolhe(ui.rgLocalizacao, 0);
    // Index 0 has just disabled the field, and clearing to -1 leaves it disabled until some rule
    // runs again.
    ui.rgLocalizacao->setItemIndex(-1);
    EXPECT_FALSE(ui.edServidor->isEnabled()); // clearing runs nothing
    // The rgSelBanco click re-runs the location rule with index -1, which enables the field just
    // as index 1 would.
    Escolhe(ui.rgSelBanco, 3);
    EXPECT_TRUE(ui.edServidor->isEnabled());
}

TEST_F(Regras, ContadorDePedidos)
{
    auto& ui = *Controles(janela);
    // The empty key unticked it: counter 0 and disabled.
    EXPECT_FALSE(ui.eContador->isEnabled());
    // Ticking enables the counter and moves focus to it.
    Clica(ui.cbContador);
    EXPECT_TRUE(ui.eContador->isEnabled());
    EXPECT_TRUE(ui.eContador->hasFocus());
    ui.eContador->setValue(150);
    // Unticking resets the value typed before it to 0, not just disables it.
    Clica(ui.cbContador);
    EXPECT_EQ(ui.eContador->value(), 0);
    EXPECT_FALSE(ui.eContador->isEnabled());

    // Setting the value the box already has runs nothing.
    ui.eContador->setValue(7);
    // The box is already unticked, so setChecked emits no toggled signal and the rule that would
    // reset the counter never runs.
    ui.cbContador->setChecked(false);
    EXPECT_EQ(ui.eContador->value(), 7);
}

TEST_F(Regras, ConsistirEstoque)
{
    auto& ui = *Controles(janela);
    Clica(ui.ckbxCE);
    EXPECT_TRUE(ui.edSenhaLiberacao->isEnabled());
    EXPECT_TRUE(ui.lbSenhaLiberacao->isEnabled());
    EXPECT_EQ(Fundo(ui.edSenhaLiberacao), QColor(Qt::white));
    ui.edSenhaLiberacao->setText(QStringLiteral("ABC12"));
    // Unticking clears the typed password as well as disabling the field and painting it with the
    // button face.
    Clica(ui.ckbxCE);
    EXPECT_TRUE(ui.edSenhaLiberacao->text().isEmpty());
    EXPECT_FALSE(ui.edSenhaLiberacao->isEnabled());
    EXPECT_EQ(Fundo(ui.edSenhaLiberacao), FaceBotao());
    // Both stay hidden whatever the rule does.
    EXPECT_TRUE(Oculto(ui.edSenhaLiberacao));
}

TEST_F(Regras, Grade)
{
    auto& ui = *Controles(janela);
    // The fixture's loaded state must have cbGrade ticked, or every expectation below would test
    // the opposite transition.
    ASSERT_TRUE(ui.cbGrade->isChecked());
    // Unticking cbGrade forces ConsultaLoja ticked and locks it.
    Clica(ui.cbGrade);
    EXPECT_TRUE(ui.cbGrade_ConsultaLoja->isChecked());
    EXPECT_FALSE(ui.cbGrade_ConsultaLoja->isEnabled());
    Clica(ui.cbGrade);
    EXPECT_FALSE(ui.cbGrade_ConsultaLoja->isChecked());
    EXPECT_TRUE(ui.cbGrade_ConsultaLoja->isEnabled());

    // Called with the window as Sender, only the enabled state follows.
    ui.cbGrade_ConsultaLoja->setChecked(true);
    {
        // Blocks cbGrade's signals, so unticking it in code runs no rule and the handler below is
        // the only one that reacts.
        const QSignalBlocker semRegra(ui.cbGrade);
        ui.cbGrade->setChecked(false);
    }
    janela->cbGradeClick(janela.get());
    EXPECT_TRUE(ui.cbGrade_ConsultaLoja->isChecked());
    EXPECT_FALSE(ui.cbGrade_ConsultaLoja->isEnabled());
}

TEST_F(Regras, ChaveDoAvaliadorPintaOsBotoes)
{
    auto& ui = *Controles(janela);
    // Turning the evaluator on enables both buttons, paints their shapes with a black pen and a
    // blue fill, and makes the button text white.
    Clica(ui.cbMobileAvaliador_Ativar);
    for (auto [forma, botao] :
         {std::pair{ui.Shape2, ui.btnCelularTestarAvaliador}, std::pair{ui.Shape3, ui.btnCelularSimularAvaliacao}}) {
        EXPECT_TRUE(botao->isEnabled());
        EXPECT_EQ(forma->penColor(), QColor(0, 0, 0));
        EXPECT_EQ(forma->brushColor(), QColor(19, 89, 149));
        EXPECT_EQ(botao->palette().color(QPalette::ButtonText), QColor(Qt::white));
    }
    EXPECT_TRUE(ui.MobileAvaliador_Local->isEnabled());

    Clica(ui.cbMobileAvaliador_Ativar);
    for (auto [forma, botao] :
         {std::pair{ui.Shape2, ui.btnCelularTestarAvaliador}, std::pair{ui.Shape3, ui.btnCelularSimularAvaliacao}}) {
        EXPECT_FALSE(botao->isEnabled());
        EXPECT_EQ(forma->penColor(), QColor(0x80, 0x80, 0x80));
        EXPECT_EQ(forma->brushColor(), QColor(219, 219, 221));
        // The buttons are disabled at this point, so the grey is read from the Disabled group of
        // their palette.
        EXPECT_EQ(botao->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(0x80, 0x80, 0x80));
    }
    EXPECT_FALSE(ui.MobileAvaliador_Local->isEnabled());
}

TEST_F(Regras, ImpressaoCompactaEBalanca)
{
    auto& ui = *Controles(janela);
    EXPECT_FALSE(ui.NFCeImpressoraWindows->isEnabled());
    EXPECT_FALSE(ui.Label59->isEnabled());
    // Economic printing enables the printer choice and its label, with a white field.
    Clica(ui.NFCeImpressaoEconomica);
    EXPECT_TRUE(ui.NFCeImpressoraWindows->isEnabled());
    EXPECT_TRUE(ui.Label59->isEnabled());
    EXPECT_EQ(Fundo(ui.NFCeImpressoraWindows), QColor(Qt::white));

    EXPECT_FALSE(ui.BalancaModelo->isEnabled());
    // Ticking the scale box enables the model, timeout and monitoring controls together with the
    // scale test button.
    Clica(ui.cbPossuiBalanca);
    for (QWidget* w : {static_cast<QWidget*>(ui.lblBalancaModelo), static_cast<QWidget*>(ui.BalancaModelo),
                       static_cast<QWidget*>(ui.BalancaTimeOut), static_cast<QWidget*>(ui.BalancaMonitorar)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(ui.btnBalancaTeste->isEnabled());
}

}
