/*
 * Makes a benchmark's own database on the run's Firebird server and types its place into the main
 * window; a failure becomes a hint on stderr instead of an exception.
 */
#include "BancoBenchmark.h"

#include "JanelaNoServidor.h"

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
    ApontaJanelaParaOServidor(janela, *banco.servidor, banco.pasta);
}
