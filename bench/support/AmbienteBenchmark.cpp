#include "AmbienteBenchmark.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <string>

AmbienteBenchmark::AmbienteBenchmark()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QByteArray casa = m_casa.path().toLocal8Bit();
    setenv("XDG_CONFIG_HOME", casa.constData(), 1);
    setenv("XDG_STATE_HOME", casa.constData(), 1);
    setenv("CUPS_SERVER", (casa + "/no-cups.sock").constData(), 1);
}

int DialogosSilenciosos::MessageBox(QWidget*, const QString& texto, const QString&, unsigned)
{
    ultimo = texto;
    return Caixa::IDOK;
}

void DialogosSilenciosos::ShowMessage(const QString& texto)
{
    ultimo = texto;
}

void DialogosSilenciosos::ReportaErro(const QString& texto)
{
    ultimo = texto;
    erros << texto;
}

int RodaBenchmarks(int& argc, char** argv, benchmark::BenchmarkReporter* relatorio)
{
    // The library reads its numeric flags (--benchmark_min_time=0.05) with
    // the C library, whose locale QApplication has set from the environment
    // (a "," under pt_BR): read them in the C locale.
    const std::string numerico = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    std::setlocale(LC_NUMERIC, numerico.c_str());
    const bool desconhecido = benchmark::ReportUnrecognizedArguments(argc, argv);
    if (!desconhecido) {
        if (relatorio)
            benchmark::RunSpecifiedBenchmarks(relatorio);
        else
            benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return desconhecido ? 1 : 0;
}
