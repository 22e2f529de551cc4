#include "BancoBenchmark.h"

#include "TRadioGroup.h"
#include "uConfig.h"
#include "ui_uConfig.h"

#include <QCheckBox>
#include <QLineEdit>

#include <cstdio>
#include <stdexcept>

std::optional<BancoBenchmark> CriaBancoBenchmark(const char* programa, const QString& sql)
{
    try {
        const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
        return BancoBenchmark{&servidor, servidor.CriaBanco(sql)};
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s\nRun: bash scripts/servidor-firebird-teste.sh executa %s\n", e.what(), programa);
        return std::nullopt;
    }
}

void ApontaJanelaParaOBanco(TfrmPrincipal& janela, const BancoBenchmark& banco)
{
    Ui::TfrmPrincipal& ui = *janela.ui;
    ui.rgLocalizacao->setItemIndex(0);
    ui.cbUsarBancoOffline->setChecked(false);
    ui.cbUsarVarBan->setChecked(false);
    ui.EdUser->setText(QStringLiteral("SYSDBA"));
    ui.EdCNH->setText(banco.servidor->SenhaDigitada());
    ui.edDbPorta->setText(QString::number(banco.servidor->Porta()));
    ui.edDiretorio->setText(banco.pasta);
}
