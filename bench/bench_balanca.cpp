// One press of "Testar balança" against a simulated scale that answers at
// once, beside a bare write and read of the same request and frame on the
// same pseudo-terminal; the ratio of the two is printed at the end. Two more
// measures show where the press spends its time: the scale object's reading
// without the window, and the port's open and close alone.

#include "AmbienteBenchmark.h"
#include "BalancaSimulada.h"
#include "Controles.h"
#include "Conversoes.h"
#include "Costura.h"
#include "Dialogos.h"
#include "balanca/Balanca.h"
#include "balanca/PortaSerialQt.h"
#include "uConfig.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>

#include <poll.h>
#include <unistd.h>

namespace {

const QByteArray Pedido("\x05");
const QByteArray Quadro("\x02 1250\x03");

DialogosSilenciosos g_dialogos;

// Function-local statics build the simulated scale once, on first call, and register Quadro as its
// answer to Pedido. Every benchmark below shares this one instance and its port.
BalancaSimulada& Simulada()
{
    static BalancaSimulada simulada;
    static const bool preparada = [] {
        simulada.Responde({Pedido, {Quadro}});
        return true;
    }();
    (void)preparada;
    return simulada;
}

// The window is set up once, outside the timed loop: guide 2, the scale tab, model index 1 and the
// simulated port typed in. processEvents lets queued signals settle before timing starts. Only the
// click is timed.
void BM_ToqueTestarBalanca(benchmark::State& estado)
{
    TfrmPrincipal janela;
    janela.show();
    janela.MostraGuia(2);
    Controles(janela)->PageControl2->setCurrentWidget(Controles(janela)->TabSheet5);
    Controles(janela)->BalancaModelo->setCurrentIndex(1);
    Controles(janela)->BalancaPorta->setEditText(Simulada().Porta());
    QApplication::processEvents();
    for (auto _ : estado)
        Controles(janela)->btnBalancaTeste->click();
    // The dialogs and the label are checked once, after all iterations, so only the last press is
    // judged. An error box is checked first because the label would then hold stale text.
    if (!g_dialogos.erros.isEmpty())
        estado.SkipWithError(g_dialogos.erros.constFirst().toUtf8().constData());
    else if (Controles(janela)->LblBalancaTeste->text() != QStringLiteral("Peso recuperado ") + FloatToStr(1.25))
        estado.SkipWithError(Controles(janela)->LblBalancaTeste->text().toUtf8().constData());
}
BENCHMARK(BM_ToqueTestarBalanca)->Unit(benchmark::kMicrosecond);

void BM_IdaEVoltaDireta(benchmark::State& estado)
{
    const int escravo = Simulada().Escravo();
    char resposta[64];
    // The same request and frame as the press, written and read directly on the slave side of the
    // pseudo-terminal, with no window or scale object.
    for (auto _ : estado) {
        if (::write(escravo, Pedido.constData(), Pedido.size()) != Pedido.size()) {
            estado.SkipWithError("write");
            break;
        }
        qsizetype lidos = 0;
        // The loop keeps reading because the frame may arrive in pieces. A poll that waits 2000 ms
        // without data, or a read that returns zero or less, ends it early, and the comparison
        // below then fails.
        while (lidos < Quadro.size()) {
            pollfd fd{escravo, POLLIN, 0};
            if (::poll(&fd, 1, 2000) != 1)
                break;
            // sizeof resposta - lidos keeps every read inside the 64-byte buffer.
            const ssize_t n = ::read(escravo, resposta + lidos, sizeof resposta - lidos);
            if (n <= 0)
                break;
            lidos += n;
        }
        if (QByteArray(resposta, lidos) != Quadro) {
            estado.SkipWithError("resposta");
            break;
        }
    }
}
BENCHMARK(BM_IdaEVoltaDireta)->Unit(benchmark::kMicrosecond);

void BM_LeituraSemJanela(benchmark::State& estado)
{
    // A fresh object is built and activated in each iteration, so opening the port is timed
    // together with the reading.
    for (auto _ : estado) {
        TBalanca balanca;
        balanca.Modelo = TModeloBalanca::balFilizola;
        balanca.Device.Porta = Simulada().Porta();
        balanca.Ativar();
        if (balanca.LePeso(2000) != 1.25) {
            estado.SkipWithError("leitura");
            break;
        }
    }
}
BENCHMARK(BM_LeituraSemJanela)->Unit(benchmark::kMicrosecond);

void BM_AbreEFechaAPorta(benchmark::State& estado)
{
    const AjustesSerial ajustes{Simulada().Porta(), Simulada().Porta()};
    PortaSerialQt porta;
    for (auto _ : estado) {
        porta.Abre(ajustes);
        porta.Fecha();
    }
}
BENCHMARK(BM_AbreEFechaAPorta)->Unit(benchmark::kMicrosecond);

// The console report, plus the press's time over the bare round trip's.
class RelatorioComRazao final : public benchmark::ConsoleReporter {
public:
    // Each run's adjusted real time is stored by name before the usual console output. Runs that
    // ended in error are left out, so main prints a ratio only when both runs succeeded.
    void ReportRuns(const std::vector<Run>& execucoes) override
    {
        for (const Run& execucao : execucoes)
            if (!execucao.error_occurred)
                tempos[execucao.benchmark_name()] = execucao.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(execucoes);
    }
    std::map<std::string, double> tempos;
};

}

int main(int argc, char** argv)
{
    AmbienteBenchmark ambiente;
    QApplication app(argc, argv);
    const SubstituiCostura<IDialogos> silenciosos(g_dialogos);
    RelatorioComRazao relatorio;
    const int codigo = RodaBenchmarks(argc, argv, &relatorio);
    const auto toque = relatorio.tempos.find("BM_ToqueTestarBalanca");
    const auto direta = relatorio.tempos.find("BM_IdaEVoltaDireta");
    // The ratio is printed only when both times were stored and the divisor is positive. For
    // example, a press of 300 µs over a round trip of 50 µs prints "6x".
    if (toque != relatorio.tempos.end() && direta != relatorio.tempos.end() && direta->second > 0)
        std::cout << "press / bare round trip: " << toque->second / direta->second << "x\n";
    return codigo;
}
