#include "JanelaComBanco.h"

#include "ServidorFirebird.h"
#include "TRadioGroup.h"
#include "firebird/ClienteFirebird.h"
#include "ui_uConfig.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

void JanelaComBanco::SetUp()
{
    JanelaAberta::SetUp();
    servidor = &ServidorFirebird::DaExecucao();
    dados = std::make_unique<TDmMaster>();
    QDir(PastaLogSQL()).removeRecursively();
    SQLTentativasReiniciar(true);
}

void JanelaComBanco::TearDown()
{
    dados.reset();
    EsvaziaPool();
    QDir(PastaLogSQL()).removeRecursively();
    JanelaAberta::TearDown();
}

QString JanelaComBanco::UsaBanco(const QString& sql)
{
    const QString pasta = servidor->CriaBanco(ServidorFirebird::SqlTabelaCelular() + sql);
    Preenche(pasta);
    return pasta;
}

void JanelaComBanco::Preenche(const QString& pasta)
{
    Ui::TfrmPrincipal& ui = *janela->ui;
    ui.rgLocalizacao->setItemIndex(0);
    ui.cbUsarBancoOffline->setChecked(false);
    ui.cbUsarVarBan->setChecked(false);
    ui.EdUser->setText(QStringLiteral("SYSDBA"));
    ui.EdCNH->setText(servidor->SenhaDigitada());
    ui.edDbPorta->setText(QString::number(servidor->Porta()));
    ui.edDiretorio->setText(pasta);
}

QString JanelaComBanco::LinhaCelular(const QString& uuid, const std::optional<QString>& ip, const QString& loja,
                                     int caixa)
{
    const auto aspas = [](const QString& texto) { return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\''; };
    return QStringLiteral("INSERT INTO Celular (UuId, Ip, Plataforma, Versao, Operador, Loja, Caixa, Status) "
                          "VALUES (%1, %2, 'Android', '1.0', 'Operador', %3, %4, 'ATIVO');\n")
        .arg(aspas(uuid), ip ? aspas(*ip) : QStringLiteral("NULL"), aspas(loja), QString::number(caixa));
}
