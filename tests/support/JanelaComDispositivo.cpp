/*
 * Prepares a window with location option 0 and folder "/dados", proxies removed, and the scripted
 * table Celular pointing at the test device's address.
 */
#include "JanelaComDispositivo.h"
#include "Controles.h"

#include "formularios/TRadioGroup.h"

#include <QLineEdit>

void JanelaComDispositivo::SetUp()
{
    // Done first, so no request in the test passes through an environment proxy.
    DispensaProxies();
    JanelaAberta::SetUp();
    Controles(janela)->rgLocalizacao->setItemIndex(0);
    Controles(janela)->edDiretorio->setText(QStringLiteral("/dados"));
    dados = std::make_unique<TDmMaster>();
    banco.ip = dispositivo.Ip();
}

void JanelaComDispositivo::TearDown()
{
    dados.reset();
    JanelaAberta::TearDown();
}
