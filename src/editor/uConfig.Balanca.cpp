// "Testar balança": reads one weight from the scale with the settings on
// screen, saved or not, and writes the outcome under the button. Nothing is
// stored; the scale object lives for this one test.

#include "uConfig.h"
#include "ui_uConfig.h"

#include "Conversoes.h"
#include "balanca/Balanca.h"

#include <array>

void TfrmPrincipal::btnBalancaTesteClick(QObject*)
{
    const Ocupacao ocupacao(*this);
    if (!ocupacao)
        return;
    double peso = 0;
    QString falha;

    // The model of each item of the list, by position. The item "Toledo2180"
    // is read as the Toledo 2090.
    const auto ModeloBalanca = [](int indice) {
        static constexpr std::array modelos = {
            TModeloBalanca::balNenhum,     TModeloBalanca::balFilizola, TModeloBalanca::balToledo,
            TModeloBalanca::balToledo2090, TModeloBalanca::balUrano,    TModeloBalanca::balLucasTec,
            TModeloBalanca::balMagna,      TModeloBalanca::balDigitron, TModeloBalanca::balMagellan,
            TModeloBalanca::balUranoPOP,   TModeloBalanca::balLider,
        };
        return indice >= 0 && indice < static_cast<int>(modelos.size()) ? modelos[indice] : TModeloBalanca::balNenhum;
    };

    // The positions of the lists are handed over as they are; the scale
    // object says which ones have no meaning (nothing chosen, the empty item).
    const auto ConfiguraBalanca = [&](TBalanca& balanca) {
        if (balanca.Ativo())
            balanca.Desativar();
        balanca.Modelo = ModeloBalanca(ui->BalancaModelo->currentIndex());
        balanca.Device.HandShake = static_cast<TControleFluxo>(ui->BalancaHandShake->currentIndex());
        balanca.Device.Parity = static_cast<TParidade>(ui->BalancaParity->currentIndex());
        balanca.Device.Stop = static_cast<TBitsParada>(ui->BalancaStop->currentIndex());
        balanca.Device.Data = StrToInt(ui->BalancaData->currentText());
        balanca.Device.Baud = StrToInt(ui->BalancaBaud->currentText());
        balanca.Device.Porta = ui->BalancaPorta->currentText();
        balanca.MonitorarBalanca = ui->BalancaMonitorar->isChecked();
    };

    const auto ConectaBalanca = [&](TBalanca& balanca) {
        ConfiguraBalanca(balanca);
        balanca.Ativar();
    };

    const auto LeituraPeso = [&](TBalanca& balanca) {
        peso = 0;
        falha.clear();
        balanca.LePeso(Trunca(ui->BalancaTimeOut->value()));
        peso = balanca.UltimoPesoLido();
        if (peso > 0)
            return true;
        // By the whole part: a fraction past a code still reads as that code.
        switch (Trunca(peso)) {
        case static_cast<int>(CodigoPeso::SemResposta):
            falha = QStringLiteral("TimeOut !\r\nColoque o produto sobre a Balança!");
            break;
        case static_cast<int>(CodigoPeso::Sobrepeso): falha = QStringLiteral("Sobrepeso !"); break;
        case static_cast<int>(CodigoPeso::Negativo): falha = QStringLiteral("Peso Negativo !"); break;
        case static_cast<int>(CodigoPeso::Instavel):
            falha = QStringLiteral("Peso Instavel ! \r\nTente Nova Leitura");
            break;
        default: falha = QStringLiteral("Erro na leitura"); break;
        }
        return false;
    };

    const auto DesconectaBalanca = [](TBalanca& balanca) { balanca.Desativar(); };

    // An earlier outcome never stands beside a test that is running: the
    // window is blocked until the reading ends.
    ui->LblBalancaTeste->setText(QString());
    ui->LblBalancaTeste->repaint();

    // Freed however the test ends; an error goes on to the standard report.
    const std::unique_ptr<TBalanca> balanca = CriaBalanca();
    ConectaBalanca(*balanca);
    if (LeituraPeso(*balanca)) {
        ui->LblBalancaTeste->setText(QStringLiteral("Peso recuperado ") + FloatToStr(peso));
        DesconectaBalanca(*balanca);
    } else {
        ui->LblBalancaTeste->setText(falha);
    }
}
