#pragma once
// The real program as a process on a virtual X display of its own (Xvfb),
// driven with xdotool as a person at the screen would, with its settings in
// a folder of the test's own.

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

class ServidorFirebird;
class TRegistry;

class ProgramaXvfb : public ::testing::Test {
protected:
    // Skips the test when Xvfb, xdotool or the built program is missing;
    // starts Xvfb on a free display.
    void SetUp() override;
    // Ends the program, the window manager and the display: SIGTERM first,
    // SIGKILL for what does not end within 5 s.
    void TearDown() override;

    // The program's environment: the display, its own settings and state
    // folders, no proxy between it and the loopback devices.
    QProcessEnvironment Ambiente() const;
    // Runs xdotool on the display; its output, trimmed. Empty after 20 s.
    QString Xdotool(const QStringList& argumentos);
    // The visible window whose title is exactly `titulo`; empty after 30 s
    // or when the program ended.
    QString EsperaJanela(const QString& titulo);
    // True once the window `id` is no longer on the screen (within 20 s).
    bool JanelaSumiu(const QString& id);
    // The title as the desktop shows it, blanks included.
    QString Titulo(const QString& id);
    // Where the window `id` is on the screen, and its size.
    QRect Geometria(const QString& id);
    // Focuses the window and presses a key (the default button of a box).
    void Tecla(const QString& id, const QString& tecla);
    // Waits for the box titled `titulo`, runs `aberta` on it, answers it with
    // its default button and waits until it is gone; a fatal failure when
    // it does not come up or does not go. Call with ASSERT_NO_FATAL_FAILURE.
    void FechaCaixa(const QString& titulo, const std::function<void(const QString& id)>& aberta = {});
    // Focuses the window and types `texto` into it.
    void Digita(const QString& id, const QString& texto);
    // Moves the mouse to a point of the window and clicks the left button.
    void Clica(const QString& id, QPoint ponto);

    // The settings file that the program reads at start.
    QString CaminhoRegistro() const;
    // Writes settings into the product key before the program starts: the
    // test run's Firebird server on screen, then whatever `mais` adds.
    void GravaConfiguracoes(const ServidorFirebird& servidor, const QString& pasta,
                            const std::function<void(TRegistry&)>& mais = {});
    // Starts a window manager (openbox) on the display and waits until it
    // manages windows; skips the test when it is not installed.
    void IniciaGerenciadorDeJanelas();
    // Starts the program with Ambiente().
    void Inicia();
    // Sends `sinal` to the program, which ends cleanly on it within
    // `prazoMs`: exit code 0 and no sanitizer report. Call with
    // ASSERT_NO_FATAL_FAILURE.
    void TerminaPorSinal(int sinal, int prazoMs = 20000);
    // Types the access password into its dialog `senha` and gives the id of
    // the main window (empty when it did not come up).
    QString Entra(const QString& senha);
    // Inicia, then Entra once the password dialog shows.
    QString IniciaEEntra();

    // Where a control of the main window sits, in window coordinates, with
    // page `pagina` shown and the tabs that hold it open: from a window
    // built here and laid out as on the screen.
    static QPoint PosicaoNaJanela(const char* nome, int pagina);
    // Where the tab `aba` (counted from 0) of the tab control `abas` sits,
    // in window coordinates, with page `pagina` shown.
    static QPoint PosicaoDaAba(const char* abas, int aba, int pagina);
    // Waits until the program ends by itself, within `prazoMs`, cleanly:
    // exit code 0 and no sanitizer report. Call with ASSERT_NO_FATAL_FAILURE.
    void EsperaFimLimpo(int prazoMs);
    // The ids of the visible windows titled exactly `titulo`, now, without waiting.
    QStringList JanelasAbertas(const QString& titulo);

    // What the program wrote to its error output so far, for a failure's
    // message (waiting a moment for what is on its way).
    std::string Saida();

    QString binario;
    QString display;
    QTemporaryDir casa;
    QProcess xvfb;
    QProcess gerenciador;
    QProcess programa;

private:
    // xdotool's output as it wrote it; empty after 20 s.
    QString SaidaXdotool(const QStringList& argumentos);
};
