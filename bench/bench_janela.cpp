// Creation of the main window over a full settings file (option lists,
// load, rules) beside the bare widget tree of its generated form, which
// sets what the window's own logic may add; one full save (validation, 141
// writes, atomic replace of the file), and a load followed by a save.

#include "AmbienteBenchmark.h"
#include "Costura.h"
#include "Dialogos.h"
#include "registro/Registro.h"
#include "uConfig.h"
#include "ui_uConfig.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// No box is ever expected here; one that shows is answered at once.
DialogosSilenciosos g_dialogos;

// A store file holding every value, as a first start leaves it.
void PreparaArquivoCheio()
{
    TfrmPrincipal janela;
    janela.btnGravarClick(&janela);
}

// The generated form alone: the widget tree as designed, no logic.
void BM_FormularioGerado(benchmark::State& estado)
{
    for (auto _ : estado) {
        QWidget janela;
        Ui::TfrmPrincipal ui;
        ui.setupUi(&janela);
        benchmark::DoNotOptimize(&ui);
    }
}
BENCHMARK(BM_FormularioGerado)->Unit(benchmark::kMillisecond);

void BM_CriaJanelaComArquivoCheio(benchmark::State& estado)
{
    PreparaArquivoCheio();
    for (auto _ : estado) {
        TfrmPrincipal janela;
        benchmark::DoNotOptimize(&janela);
    }
    if (!g_dialogos.erros.isEmpty())
        estado.SkipWithError(g_dialogos.erros.constFirst().toUtf8().constData());
}
BENCHMARK(BM_CriaJanelaComArquivoCheio)->Unit(benchmark::kMillisecond);

void BM_GravacaoCompleta(benchmark::State& estado)
{
    PreparaArquivoCheio();
    TfrmPrincipal janela;
    for (auto _ : estado)
        janela.btnGravarClick(&janela);
    if (!g_dialogos.erros.isEmpty())
        estado.SkipWithError(g_dialogos.erros.constFirst().toUtf8().constData());
}
BENCHMARK(BM_GravacaoCompleta)->Unit(benchmark::kMillisecond);

void BM_CargaSeguidaDeGravacao(benchmark::State& estado)
{
    PreparaArquivoCheio();
    for (auto _ : estado) {
        TfrmPrincipal janela;
        janela.btnGravarClick(&janela);
    }
    if (!g_dialogos.erros.isEmpty())
        estado.SkipWithError(g_dialogos.erros.constFirst().toUtf8().constData());
}
BENCHMARK(BM_CargaSeguidaDeGravacao)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    AmbienteBenchmark ambiente;
    QApplication aplicacao(argc, argv);
    const SubstituiCostura<IDialogos> silenciosos(g_dialogos);
    const int codigo = RodaBenchmarks(argc, argv);
    return codigo;
}
