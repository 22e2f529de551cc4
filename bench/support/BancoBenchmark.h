#pragma once
// The test run's Firebird server for the benchmarks that reach a database:
// run them as
//   bash scripts/servidor-firebird-teste.sh executa build-bench/bench/<program>
// (the script starts the server, names it in PRAVIX_FB_* and stops it after).

#include "ServidorFirebird.h"

#include <QString>

#include <optional>

class TfrmPrincipal;

struct BancoBenchmark {
    const ServidorFirebird* servidor = nullptr;
    QString pasta; // the folder of PRAVIX.GDB, as typed in the window
};

// A new database of the benchmark's own on the run's server, with `sql` run
// in it. Nothing, after saying on stderr what failed and how to run
// `programa`, when there is no server or the database cannot be made.
std::optional<BancoBenchmark> CriaBancoBenchmark(const char* programa, const QString& sql = {});

// Types on the window the values that reach that database: location on the
// server, no offline database, no database variables, SYSDBA and its password.
void ApontaJanelaParaOBanco(TfrmPrincipal& janela, const BancoBenchmark& banco);
