// Validation and save of the settings on screen: four checks, then every
// editable value written in the order of the settings table.

#include "uConfig.h"
#include "ui_uConfig.h"

#include "Conversoes.h"
#include "Dialogos.h"
#include "EmbaralhaSenha.h"
#include "Excecoes.h"
#include "TabelaConfiguracoes.h"
#include "formularios/TNumericEdit.h"
#include "formularios/TRadioGroup.h"
#include "registro/Registro.h"

#include <QPlainTextEdit>
#include <QSpinBox>

#include <cmath>

namespace {

void CaixaValidacao(QWidget* janela, const QString& texto)
{
    // Every validation message uses the same caption, the information icon and a single OK button.
    Dialogos().MessageBox(janela, texto, QStringLiteral("Pravix Config"), Caixa::MB_OK | Caixa::MB_ICONINFORMATION);
}

// The window system refuses the focus to a hidden or disabled control; the
// box has been shown either way and the save stays stopped.
void Foca(QWidget* controle)
{
    // Visibility is judged against the window, so a control on a page that is not in front counts
    // as hidden, even while the window itself is not shown.
    if (controle->isEnabled() && controle->isVisibleTo(controle->window()))
        controle->setFocus(Qt::OtherFocusReason);
}

QString TextoDoControle(QWidget* controle)
{
    if (auto* edit = qobject_cast<QLineEdit*>(controle))
        return edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(controle))
        return memo->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    if (auto* lista = qobject_cast<QComboBox*>(controle))
        return lista->currentText();
    throw Exception(QStringLiteral("Controle sem texto: %1").arg(controle->objectName()));
}

qint32 IndiceDoControle(QWidget* controle)
{
    if (auto* grupo = qobject_cast<TRadioGroup*>(controle))
        return grupo->itemIndex();
    if (auto* lista = qobject_cast<QComboBox*>(controle)) {
        // Text typed into a combo box is an item only when it is one of its
        // items, whatever item the box chose before the typing.
        const int indice = lista->currentIndex();
        // Example: an editable list on item 2 "9600" whose text was typed over to "19200" gives
        // the index of "19200", or -1 when no item has it.
        if (lista->isEditable() && (indice < 0 || lista->currentText() != lista->itemText(indice)))
            return lista->findText(lista->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        return indice;
    }
    throw Exception(QStringLiteral("Controle sem índice: %1").arg(controle->objectName()));
}

double ValorDoControle(QWidget* controle)
{
    return qobject_cast<TNumericEdit*>(controle)->value();
}

}

bool TfrmPrincipal::ValidaDados()
{
    // The checks run in this order and the first failure stops the save, so each attempt shows at
    // most one message.
    if (ui->EdCNH->text() != ui->EdCNHCnf->text()) {
        CaixaValidacao(this, QStringLiteral("A \"Senha\" não confere com a \"senha de confirmação\" digitada!"));
        MostraGuia(0);
        Foca(ui->EdCNH);
        return false;
    }

    if (ui->cbUsarBancoOffline->isChecked()) {
        if (ui->cbUsarVarBan->isChecked())
            ui->cbUsarVarBan->setChecked(false);
        const bool semServidor = Trim(ui->edServidorLetra->text()).isEmpty();
        if (semServidor || Trim(ui->edDiretorioA->text()).isEmpty()) {
            MostraGuia(0);
            ui->pgConfiguracao->setCurrentIndex(1);
            CaixaValidacao(
                this, QStringLiteral("O campo \"servidor\" e/ou \"Endereço\" do banco online não está preenchido!"));
            // The focus goes to the server edit when it is empty, else to the address edit.
            Foca(semServidor ? static_cast<QWidget*>(ui->edServidorLetra) : ui->edDiretorioA);
            return false;
        }
    }

    const bool modoFiscal = ui->SAT->isChecked() || ui->NFCe->isChecked() || ui->POSSUI_IF->isChecked();
    // Example: NFCe ticked with rgTipoTEF at 0 and COPIAS_TEF at "0" stops the save; TEF type 2
    // needs no copies.
    if (modoFiscal && ui->rgTipoTEF->itemIndex() != 2 && StrToInt(ui->COPIAS_TEF->text()) <= 0) {
        MostraGuia(2);
        QString rotulo = ui->Label16->text();
        // Single quotes in the label are doubled before it goes into the quoted message.
        rotulo.replace(u'\'', QStringLiteral("''"));
        CaixaValidacao(this, QStringLiteral("Deverá selecionar '%1'!").arg(rotulo));
        Foca(ui->COPIAS_TEF);
        return false;
    }

    // An item index of -1 means no environment option is chosen.
    if (ui->NFCe->isChecked() && ui->NFeWebServ_TpAmb->itemIndex() == -1) {
        MostraGuia(2);
        CaixaValidacao(this, QStringLiteral("È necessário definir o \"Tipo de ambiente\"!"));
        Foca(ui->NFeWebServ_TpAmb);
        return false;
    }
    return true;
}

void TfrmPrincipal::btnGravarClick(QObject* Sender)
{
    const Ocupacao ocupacao(*this);
    if (!ocupacao)
        return;
    if (!ValidaDados())
        return;

    // Released by hand when the save went well, so that a failed write
    // shows; after a failed save by its destructor, quietly, so that the
    // save's error shows.
    TRegistry registro;
    if (!registro.OpenKey(ChaveProduto.toString(), true))
        // Saying nothing here would lose the user's changes unnoticed.
        throw ERegistryException(QStringLiteral("Não foi possível abrir ou criar as configurações em \"%1\": %2")
                                     .arg(registro.CaminhoArquivo(), registro.UltimoErro()));
    // Values are written one by one, so a write that throws leaves the earlier values of this save
    // already stored.
    for (const Configuracao* linha : ConfiguracoesGravacao())
        GravaLinha(registro, *linha);
    registro.CloseKey();
    registro.Liberar();

    // The success box shows only when the save comes from the button itself; any other Sender
    // saves silently.
    if (Sender == ui->btnGravar)
        Dialogos().MessageBox(this, QStringLiteral("Os dados foram gravados com sucesso!"),
                              QStringLiteral("informação"), Caixa::MB_OK | Caixa::MB_ICONINFORMATION);
}

void TfrmPrincipal::GravaLinha(TRegistry& registro, const Configuracao& linha)
{
    const QString nome = linha.nome.toString();
    QWidget* controle = ControleDaLinha(linha);

    switch (linha.tratamento) {
    case Tratamento::Senha: {
        const QString senha = ui->EdCNH->text();
        // Every password, including an empty one, is scrambled with a key derived from its length
        // before it is written.
        registro.WriteString(nome, EmbaralhaTexto(senha, ChaveEmbaralhamento(senha.size())));
        return;
    }
    case Tratamento::TextoAparado: registro.WriteString(nome, Trim(TextoDoControle(controle))); return;
    case Tratamento::LetraBanco: {
        const int indice = ui->rgSelBanco->itemIndex();
        // Option 2 writes "C". With no option chosen nothing is written, and the stored letter
        // stays as it was.
        if (indice >= 0 && indice <= 3)
            registro.WriteString(nome, QString(QChar(u'A' + indice)));
        return;
    }
    case Tratamento::InteiroTexto:
    // Both kinds store the control's text parsed as an integer by StrToInt.
    case Tratamento::ListaPorTexto: registro.WriteInteger(nome, StrToInt(TextoDoControle(controle))); return;
    case Tratamento::Velocidade:
        registro.WriteInteger(nome, TentaStrToInt(TextoDoControle(controle)).value_or(0));
        return;
    case Tratamento::Hora:
        // The correction also shows on screen, so after the save the edit reads "01:00".
        if (!EhHoraDoDia(ui->edHora->text()))
            ui->edHora->setText(QStringLiteral("01:00"));
        registro.WriteString(nome, ui->edHora->text());
        return;
    case Tratamento::ContadorPedidos:
        // An unticked counter box stores 0 whatever the edit shows.
        registro.WriteInteger(nome, ui->cbContador->isChecked() ? ArredondaPar(ValorDoControle(controle)) : 0);
        return;
    case Tratamento::Arredonda: registro.WriteInteger(nome, ArredondaPar(ValorDoControle(controle))); return;
    case Tratamento::Trunca: registro.WriteInteger(nome, Trunca(ValorDoControle(controle))); return;
    // The sign is dropped before Trunca, so a negative entry is stored as if it had been typed
    // positive.
    case Tratamento::AbsolutoTrunca: registro.WriteInteger(nome, Trunca(std::fabs(ValorDoControle(controle)))); return;
    case Tratamento::AbsolutoReal: registro.WriteFloat(nome, std::fabs(ValorDoControle(controle))); return;
    case Tratamento::ImpressoraCompacta:
        // An unticked box writes an empty name, which the load then reads as compact printing off.
        registro.WriteString(nome, ui->NFCeImpressaoEconomica->isChecked() ? ui->NFCeImpressoraWindows->currentText()
                                                                           : QString());
        return;
    case Tratamento::SpinMinimo: {
        auto* spin = qobject_cast<QSpinBox*>(controle);
        // The spin's text without prefix or suffix is parsed; when that fails, the spin's minimum
        // is written.
        registro.WriteInteger(nome, TentaStrToInt(spin->cleanText()).value_or(spin->minimum()));
        return;
    }
    case Tratamento::SimNao:
        registro.WriteString(nome, ui->POSSUI_IF->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
        return;
    default: break;
    }

    // Plain rows are written by their tipo: an Inteiro row stores the index of its radio group or
    // list, and a Moeda row goes through ParaMoeda.
    switch (linha.tipo) {
    case TipoConfig::Texto: registro.WriteString(nome, TextoDoControle(controle)); return;
    case TipoConfig::Inteiro: registro.WriteInteger(nome, IndiceDoControle(controle)); return;
    case TipoConfig::Logico: registro.WriteBool(nome, qobject_cast<QCheckBox*>(controle)->isChecked()); return;
    case TipoConfig::Real: registro.WriteFloat(nome, ValorDoControle(controle)); return;
    case TipoConfig::Moeda: registro.WriteCurrency(nome, ParaMoeda(ValorDoControle(controle))); return;
    }
}
