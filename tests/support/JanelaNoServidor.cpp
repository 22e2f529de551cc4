/*
 * Types a Firebird server's connection settings into the main window's controls; one overload
 * takes the password as given, the other uses the one the server accepts.
 */
#include "JanelaNoServidor.h"
#include "Controles.h"

#include "ServidorFirebird.h"
#include "formularios/TRadioGroup.h"
#include "uConfig.h"

#include <QCheckBox>
#include <QLineEdit>

void ApontaJanelaParaOServidor(TfrmPrincipal& janela, const ServidorFirebird& servidor, const QString& pasta,
                               const QString& senha)
{
    Ui::TfrmPrincipal& ui = *Controles(janela);
    // Index 0 is the location on the server, as the header puts it.
    ui.rgLocalizacao->setItemIndex(0);
    ui.cbUsarBancoOffline->setChecked(false);
    ui.cbUsarVarBan->setChecked(false);
    ui.EdUser->setText(QStringLiteral("SYSDBA"));
    ui.EdCNH->setText(senha);
    ui.edDbPorta->setText(QString::number(servidor.Porta()));
    ui.edDiretorio->setText(pasta);
}

void ApontaJanelaParaOServidor(TfrmPrincipal& janela, const ServidorFirebird& servidor, const QString& pasta)
{
    // Passes servidor.SenhaDigitada(); a test that needs any other password calls the
    // four-argument form.
    ApontaJanelaParaOServidor(janela, servidor, pasta, servidor.SenhaDigitada());
}
