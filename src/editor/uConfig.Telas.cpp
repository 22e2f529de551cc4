// What the lower layers read of the window: the controls as they are on
// screen at each call, saved or not.

#include "uConfig.h"
#include "ui_uConfig.h"

#include <array>

// These getters return exactly what the control holds, with no trimming or checking.
QString TfrmPrincipal::Usuario() const
{
    return ui->EdUser->text();
}
QString TfrmPrincipal::Senha() const
{
    return ui->EdCNH->text();
}
QString TfrmPrincipal::Porta() const
{
    return ui->edDbPorta->text();
}
bool TfrmPrincipal::UsarBancoOffline() const
{
    return ui->cbUsarBancoOffline->isChecked();
}
bool TfrmPrincipal::UsarVariosBancos() const
{
    return ui->cbUsarVarBan->isChecked();
}
int TfrmPrincipal::LocalizacaoVariosBancos() const
{
    return ui->rgLocalizacaoLetra->itemIndex();
}
QString TfrmPrincipal::ServidorVariosBancos() const
{
    return ui->edServidorLetra->text();
}
int TfrmPrincipal::BancoSelecionado() const
{
    return ui->rgSelBanco->itemIndex();
}

// Indexes 0 to 3 map to folders A to D; any other index, such as 4 or -1, yields an empty string.
QString TfrmPrincipal::PastaBanco(int indice) const
{
    const std::array pastas{ui->edDiretorioA, ui->edDiretorioB, ui->edDiretorioC, ui->edDiretorioD};
    return indice >= 0 && indice < int(pastas.size()) ? pastas[std::size_t(indice)]->text() : QString();
}

int TfrmPrincipal::Localizacao() const
{
    return ui->rgLocalizacao->itemIndex();
}
QString TfrmPrincipal::Pasta() const
{
    return ui->edDiretorio->text();
}

// Index 0 is edServidor, the same field that the local or remote choice enables; 1 and 2 are B and
// C, and anything else yields an empty string.
QString TfrmPrincipal::Servidor(int indice) const
{
    const std::array servidores{ui->edServidor, ui->edServidorB, ui->edServidorC};
    return indice >= 0 && indice < int(servidores.size()) ? servidores[std::size_t(indice)]->text() : QString();
}

QString TfrmPrincipal::Loja() const
{
    return ui->cbxLoja->currentText();
}
int TfrmPrincipal::Caixa() const
{
    // This returns the spin box value as an integer, in whatever range the form gives it.
    return ui->Caixa_Num->value();
}
bool TfrmPrincipal::AvaliadorAtivo() const
{
    return ui->cbMobileAvaliador_Ativar->isChecked();
}
