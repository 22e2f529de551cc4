// The rules that keep the dependent options of the main window consistent.
// Each reads the current values of the controls and sets what depends on
// them, so running it again changes nothing. They are bound to the change
// signals of their boxes, which fire for a change made by code as for a
// click, and only when the value changes: the loading relies on that.

#include "uConfig.h"
#include "ui_uConfig.h"

#include "formularios/ProtegeEvento.h"
#include "formularios/TRadioGroup.h"
#include "formularios/TShape.h"

#include <QApplication>

namespace {

// Enabled entries are painted this fixed white, and disabled ones take the colour from
// CorDesabilitada.
const QColor CorHabilitada = Qt::white;

// The disabled colour is read from the application palette at each call rather than stored, so it
// follows that palette as it stands when the rule runs.
QColor CorDesabilitada()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

// White when enabled, the button face colour when disabled.
void PintaEntrada(QWidget* entrada, bool habilitada)
{
    // Only the Base role changes, and it changes in all three colour groups, so the entry shows
    // the chosen background whether the widget is focused, unfocused or disabled; every other role
    // stays as it was.
    QPalette paleta = entrada->palette();
    const QColor cor = habilitada ? CorHabilitada : CorDesabilitada();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        paleta.setColor(grupo, QPalette::Base, cor);
    entrada->setPalette(paleta);
}

}

void TfrmPrincipal::LigaRegras()
{
    // The toggled flag is ignored and the box itself is passed as the sender, so each rule reads
    // its state from the controls, not from the signal.
    const auto ligaCaixa = [this](QAbstractButton* caixa, void (TfrmPrincipal::*regra)(QObject*)) {
        connect(caixa, &QAbstractButton::toggled, this,
                [this, caixa, regra] { ProtegeEvento([&] { (this->*regra)(caixa); }); });
    };
    // Radio groups forward the sender that their Click signal carries, unchanged.
    const auto ligaGrupo = [this](TRadioGroup* grupo, void (TfrmPrincipal::*regra)(QObject*)) {
        connect(grupo, &TRadioGroup::Click, this,
                [this, regra](QObject* sender) { ProtegeEvento([&] { (this->*regra)(sender); }); });
    };
    ligaCaixa(ui->NFCe, &TfrmPrincipal::NFCeClick);
    // SAT shares the NFCe handler because both lead to the same rule, which reads all three fiscal
    // boxes.
    ligaCaixa(ui->SAT, &TfrmPrincipal::NFCeClick);
    ligaCaixa(ui->POSSUI_IF, &TfrmPrincipal::POSSUI_IFClick);
    ligaCaixa(ui->NFCeImpressaoEconomica, &TfrmPrincipal::NFCeImpressaoEconomicaClick);
    ligaCaixa(ui->cbPossuiBalanca, &TfrmPrincipal::cbPossuiBalancaClick);
    ligaGrupo(ui->rgTipoTEF, &TfrmPrincipal::rgTipoTEFClick);
    ligaCaixa(ui->ACBrTipoTEF, &TfrmPrincipal::ACBrTipoTEFClick);
    ligaCaixa(ui->cbUsarBancoOffline, &TfrmPrincipal::cbUsarBancoOfflineClick);
    ligaCaixa(ui->cbUsarVarBan, &TfrmPrincipal::cbUsarVarBanClick);
    ligaGrupo(ui->rgLocalizacao, &TfrmPrincipal::rgLocalizacaoClick);
    // The bank selection group reruns the same rule, which reads only rgLocalizacao.
    ligaGrupo(ui->rgSelBanco, &TfrmPrincipal::rgLocalizacaoClick);
    ligaGrupo(ui->rgLocalizacaoLetra, &TfrmPrincipal::rgLocalizacaoLetraClick);
    // MobileAvaliador_Local reruns the letter-location rule, which reads only rgLocalizacaoLetra.
    ligaGrupo(ui->MobileAvaliador_Local, &TfrmPrincipal::rgLocalizacaoLetraClick);
    ligaCaixa(ui->cbContador, &TfrmPrincipal::cbContadorClick);
    ligaCaixa(ui->ckbxCE, &TfrmPrincipal::ckbxCEClick);
    ligaCaixa(ui->cbGrade, &TfrmPrincipal::cbGradeClick);
    ligaCaixa(ui->cbMobileAvaliador_Ativar, &TfrmPrincipal::cbMobileAvaliador_AtivarClick);
}

void TfrmPrincipal::NFCeClick(QObject*)
{
    AtualizaModoFiscal();
}
void TfrmPrincipal::POSSUI_IFClick(QObject*)
{
    AtualizaModoFiscal();
}
void TfrmPrincipal::NFCeImpressaoEconomicaClick(QObject*)
{
    AtualizaModoFiscal();
}
void TfrmPrincipal::cbPossuiBalancaClick(QObject*)
{
    // The scale box reruns the whole fiscal rule, whose last step is HabilitaBalanca.
    AtualizaModoFiscal();
}
void TfrmPrincipal::rgTipoTEFClick(QObject*)
{
    AtualizaTEF();
}
void TfrmPrincipal::ACBrTipoTEFClick(QObject*)
{
    AtualizaTEF();
}

void TfrmPrincipal::AtualizaModoFiscal()
{
    // At most one fiscal output stays ticked: SAT, then NFCe, then the
    // fiscal printer. Unticking re-enters this rule through the box's
    // handler; the nested run finds fewer boxes ticked and ends.
    if (ui->SAT->isChecked()) {
        // Unticking emits toggled, so the nested run described above happens here, before this run
        // goes on.
        ui->NFCe->setChecked(false);
        ui->POSSUI_IF->setChecked(false);
        // NbNFCeECF page 1 serves both SAT and NFCe, page 0 the fiscal printer, and page 3 no
        // output; NFCeOrSAT then picks 1 for SAT or 0 for NFCe, and the printer branch leaves
        // NFCeOrSAT unchanged.
        ui->NbNFCeECF->setCurrentIndex(1);
        ui->NFCeOrSAT->setCurrentIndex(1);
    } else if (ui->NFCe->isChecked()) {
        ui->SAT->setChecked(false);
        ui->POSSUI_IF->setChecked(false);
        ui->NbNFCeECF->setCurrentIndex(1);
        ui->NFCeOrSAT->setCurrentIndex(0);
    } else if (ui->POSSUI_IF->isChecked()) {
        ui->SAT->setChecked(false);
        ui->NFCe->setChecked(false);
        ui->NbNFCeECF->setCurrentIndex(0);
    } else {
        ui->NbNFCeECF->setCurrentIndex(3);
    }

    // The boxes are read again after the branch, since it may have unticked some. Example: SAT and
    // NFCe both ticked on load gives sat true, nfce false and impressoraFiscal false, so SAT stays
    // enabled while NFCe and POSSUI_IF are disabled.
    const bool sat = ui->SAT->isChecked();
    const bool nfce = ui->NFCe->isChecked();
    const bool impressoraFiscal = ui->POSSUI_IF->isChecked();
    // Each box is enabled only while neither of the other two is ticked, so the ticked one can
    // still be unticked.
    ui->SAT->setEnabled(!nfce && !impressoraFiscal);
    ui->NFCe->setEnabled(!impressoraFiscal && !sat);
    HabilitaNFCe();
    ui->POSSUI_IF->setEnabled(!nfce && !sat);
    HabilitaImpressoraFiscal(impressoraFiscal);

    const bool algum = sat || nfce || impressoraFiscal;
    ui->cbPossuiGaveta->setEnabled(algum);
    ui->pnlNumCaixa->setVisible(algum);
    ui->pnlWebService->setVisible(sat || nfce);
    ui->rgTipoTEF->setVisible(algum);
    ui->Label16->setVisible(algum);
    ui->COPIAS_TEF->setVisible(algum);
    HabilitaBalanca();
}

void TfrmPrincipal::HabilitaNFCe()
{
    // The web service environment serves both SAT and NFCe.
    ui->NFeWebServ_TpAmb->setEnabled(ui->NFCe->isChecked() || ui->SAT->isChecked());
    const bool compacta = ui->NFCeImpressaoEconomica->isChecked();
    // The Windows printer list depends only on compact printing, whatever the fiscal mode.
    ui->NFCeImpressoraWindows->setEnabled(compacta);
    PintaEntrada(ui->NFCeImpressoraWindows, compacta);
    // The label copies the combo's effective state, and isEnabled is also false when an ancestor
    // of the combo is disabled.
    ui->Label59->setEnabled(ui->NFCeImpressoraWindows->isEnabled());
}

void TfrmPrincipal::HabilitaImpressoraFiscal(bool ligado)
{
    // These controls follow the printer box through their enabled state.
    for (QWidget* controle : {static_cast<QWidget*>(ui->GrupBoxAliquotas), static_cast<QWidget*>(ui->cbxIF),
                              static_cast<QWidget*>(ui->cbxCOM), static_cast<QWidget*>(ui->cbImpressoraRestaurante),
                              static_cast<QWidget*>(ui->Label39), static_cast<QWidget*>(ui->edDiretorioVidalink)})
        controle->setEnabled(ligado);
    // These entries are only recoloured; their enabled state is left as it is.
    for (QWidget* entrada :
         {static_cast<QWidget*>(ui->ICMS_7), static_cast<QWidget*>(ui->ICMS_12), static_cast<QWidget*>(ui->ICMS_17),
          static_cast<QWidget*>(ui->ICMS_25), static_cast<QWidget*>(ui->SUBS_TRIB), static_cast<QWidget*>(ui->ISENTO),
          static_cast<QWidget*>(ui->MSG_IF)})
        PintaEntrada(entrada, ligado);
}

void TfrmPrincipal::HabilitaBalanca()
{
    // The scale settings follow their own box alone, not the fiscal mode.
    const bool ligado = ui->cbPossuiBalanca->isChecked();
    for (QWidget* controle : {static_cast<QWidget*>(ui->lblBalancaModelo), static_cast<QWidget*>(ui->BalancaModelo),
                              static_cast<QWidget*>(ui->lblBalancaPorta), static_cast<QWidget*>(ui->BalancaPorta),
                              static_cast<QWidget*>(ui->lblBalancaBaud), static_cast<QWidget*>(ui->BalancaBaud),
                              static_cast<QWidget*>(ui->lblBalancaData), static_cast<QWidget*>(ui->BalancaData),
                              static_cast<QWidget*>(ui->lblBalancaParity), static_cast<QWidget*>(ui->BalancaParity),
                              static_cast<QWidget*>(ui->lblBalancaStop), static_cast<QWidget*>(ui->BalancaStop),
                              static_cast<QWidget*>(ui->lblBalancaHandShake),
                              static_cast<QWidget*>(ui->BalancaHandShake), static_cast<QWidget*>(ui->lblBalancaTimeOut),
                              static_cast<QWidget*>(ui->BalancaTimeOut), static_cast<QWidget*>(ui->BalancaMonitorar)})
        controle->setEnabled(ligado);
}

void TfrmPrincipal::AtualizaTEF()
{
    const int tipo = ui->rgTipoTEF->itemIndex();
    // Index 2 disables the copy count; only index 0 permits the ACBr option. Example: index 1
    // unticks ACBr and disables it, so both combos below are disabled.
    const bool nenhum = tipo == 2;
    ui->Label16->setEnabled(!nenhum);
    ui->COPIAS_TEF->setEnabled(!nenhum);
    // Unticking emits toggled and reruns this rule, and the nested run finds the box unticked.
    if (tipo != 0)
        ui->ACBrTipoTEF->setChecked(false);
    ui->ACBrTipoTEF->setEnabled(tipo == 0);
    // Both conditions are needed, so the combos are enabled only for a ticked box that can be
    // used.
    const bool ligado = ui->ACBrTipoTEF->isChecked() && ui->ACBrTipoTEF->isEnabled();
    HabilitaRotuloCombo(ui->lblACBrTefGP, ui->ACBrTefGP, ligado);
    HabilitaRotuloCombo(ui->lblACBrTefQRCode, ui->ACBrTefQRCode, ligado);
}

void TfrmPrincipal::HabilitaRotuloCombo(QLabel* rotulo, QComboBox* combo, bool ligado)
{
    rotulo->setEnabled(ligado);
    combo->setEnabled(ligado);
    PintaEntrada(combo, ligado);
}

void TfrmPrincipal::cbUsarBancoOfflineClick(QObject*)
{
    const bool offline = ui->cbUsarBancoOffline->isChecked();
    ui->cbUsarVarBan->setEnabled(!offline);
    // The B to D folders follow whether several banks can be used, not whether that box is ticked;
    // isEnabled is also false under a disabled ancestor.
    const bool variosBancos = ui->cbUsarVarBan->isEnabled();
    ui->edDiretorioB->setEnabled(variosBancos);
    ui->edDiretorioC->setEnabled(variosBancos);
    ui->edDiretorioD->setEnabled(variosBancos);
    // Unticking comes after the enabled states are set, and its toggled signal runs
    // cbUsarVarBanClick, which returns the settings to tsPadrao.
    if (offline)
        ui->cbUsarVarBan->setChecked(false);
}

void TfrmPrincipal::cbUsarVarBanClick(QObject*)
{
    ui->pgConfiguracao->setCurrentWidget(ui->cbUsarVarBan->isChecked() ? ui->tsVarBancos : ui->tsPadrao);
}

void TfrmPrincipal::rgLocalizacaoClick(QObject*)
{
    // Index 0 keeps the server fields off, and any other index enables them.
    const bool remoto = ui->rgLocalizacao->itemIndex() != 0;
    ui->lbServidor->setEnabled(remoto);
    ui->edServidor->setEnabled(remoto);
}

void TfrmPrincipal::rgLocalizacaoLetraClick(QObject*)
{
    const bool remoto = ui->rgLocalizacaoLetra->itemIndex() != 0;
    ui->lbServidorLetra->setEnabled(remoto);
    ui->edServidorLetra->setEnabled(remoto);
}

void TfrmPrincipal::cbContadorClick(QObject*)
{
    if (ui->cbContador->isChecked()) {
        ui->eContador->setEnabled(true);
        // Focus goes to the counter so a value can be typed right after ticking.
        ui->eContador->setFocus(Qt::OtherFocusReason);
    } else {
        // The value is reset to 0 before the counter is disabled, so an unticked counter holds no
        // count.
        ui->eContador->setValue(0);
        ui->eContador->setEnabled(false);
    }
}

void TfrmPrincipal::ckbxCEClick(QObject*)
{
    const bool ligado = ui->ckbxCE->isChecked();
    ui->lbSenhaLiberacao->setEnabled(ligado);
    ui->edSenhaLiberacao->setEnabled(ligado);
    // Turning the option off also empties the password, so a disabled field keeps no value.
    if (!ligado)
        ui->edSenhaLiberacao->clear();
    PintaEntrada(ui->edSenhaLiberacao, ligado);
}

void TfrmPrincipal::cbGradeClick(QObject* Sender)
{
    // Only a change of cbGrade itself flips the store query to the opposite value. Calls with
    // another sender, such as the window from FormShow, only update the enabled state and keep the
    // loaded tick. Example: cbGrade ticked gives ConsultaLoja unticked and enabled.
    if (Sender == ui->cbGrade)
        ui->cbGrade_ConsultaLoja->setChecked(!ui->cbGrade->isChecked());
    ui->cbGrade_ConsultaLoja->setEnabled(ui->cbGrade->isChecked());
}

void TfrmPrincipal::cbMobileAvaliador_AtivarClick(QObject*)
{
    const bool ligado = ui->cbMobileAvaliador_Ativar->isChecked();
    PintaBotaoAvaliador(ui->Shape2, ui->btnCelularTestarAvaliador, ligado);
    PintaBotaoAvaliador(ui->Shape3, ui->btnCelularSimularAvaliacao, ligado);
    ui->MobileAvaliador_Local->setEnabled(ligado);
}

void TfrmPrincipal::PintaBotaoAvaliador(TShape* forma, QToolButton* botao, bool ligado)
{
    botao->setEnabled(ligado);
    // The shape's outline and fill switch between two fixed colour pairs, one for enabled and one
    // for disabled.
    forma->setPenColor(ligado ? QColor(0, 0, 0) : QColor(0x80, 0x80, 0x80));
    forma->setBrushColor(ligado ? QColor(19, 89, 149) : QColor(219, 219, 221));
    QPalette paleta = botao->palette();
    const QColor legenda = ligado ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80);
    // The caption colour is set in every group, so a disabled button shows this grey rather than
    // the style's own.
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        paleta.setColor(grupo, QPalette::ButtonText, legenda);
    botao->setPalette(paleta);
}
