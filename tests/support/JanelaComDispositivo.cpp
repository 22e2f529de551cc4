#include "JanelaComDispositivo.h"

#include "TRadioGroup.h"
#include "ui_uConfig.h"

#include <QLineEdit>

void JanelaComDispositivo::SetUp()
{
    DispensaProxies();
    JanelaAberta::SetUp();
    janela->ui->rgLocalizacao->setItemIndex(0);
    janela->ui->edDiretorio->setText(QStringLiteral("/dados"));
    dados = std::make_unique<TDmMaster>();
    banco.ip = dispositivo.Ip();
}

void JanelaComDispositivo::TearDown()
{
    dados.reset();
    JanelaAberta::TearDown();
}
