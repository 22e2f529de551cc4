#pragma once
// What every benchmark program sets up around the measured code: a process
// that touches neither the user's settings nor a printer server, message
// boxes that never wait for a click, and the run of the registered benchmarks.

#include "Dialogos.h"

#include <QStringList>
#include <QTemporaryDir>

namespace benchmark {
class BenchmarkReporter;
}

// The offscreen platform (unless one is named), the settings store and the
// state folder in a temporary folder removed at the end, and no CUPS server.
// Made before the QApplication, kept until the end of main.
class AmbienteBenchmark {
public:
    AmbienteBenchmark();

private:
    QTemporaryDir m_casa;
};

// Answers every box at once (OK) and keeps what it was asked to show, for a
// benchmark to check after its loop: the last text of any box, and the
// unhandled errors reported.
class DialogosSilenciosos final : public IDialogos {
public:
    int MessageBox(QWidget*, const QString& texto, const QString&, unsigned) override;
    void ShowMessage(const QString& texto) override;
    void ReportaErro(const QString& texto) override;
    QString SelecionaArquivo(QWidget*, const QString&, const QStringList&, const QString&) override { return {}; }
    QString SelecionaPasta(QWidget*, const QString&, const QString&) override { return {}; }

    QString ultimo;
    QStringList erros;
};

// Runs the benchmarks the command line selects, with the console report or
// `relatorio`. Returns the program's exit code: 1 for an argument it does
// not know, else 0.
int RodaBenchmarks(int& argc, char** argv, benchmark::BenchmarkReporter* relatorio = nullptr);
