#pragma once
// The seam for what the program asks of its surroundings besides windows:
// waits, today's date and the clock, the mouse cursor, pending messages,
// bringing the program to the front, its folder and ending the run.

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTime>

class QLabel;
class QObject;

enum class Cursor { Padrao, Ampulheta, EsperaBanco };

class IAmbiente {
public:
    virtual ~IAmbiente() = default;
    // Blocks for the time given, without running window messages; returns
    // at once when an end is asked for meanwhile (a signal), or was before.
    virtual void Espera(int milissegundos) = 0;
    virtual QDate Hoje() = 0;
    // The clock's time of day.
    virtual QTime Agora() = 0;
    virtual void DefineCursor(Cursor cursor) = 0;
    // A short notice of what the program waits for, over every window and
    // without taking the focus; an empty text takes it away. For a wait
    // that runs no messages: the notice is on the screen when this returns.
    virtual void MostraAviso(const QString& texto) = 0;
    virtual void ProcessaMensagens() = 0;
    // Drops the user's input that still waits to be handled (clicks, keys,
    // the wheel): what was done while the window did not answer, which
    // would otherwise run once it answers again. Input aimed at one of
    // `poupados` (or at a control inside one) is handled as usual.
    virtual void DescartaEntradaPendente(const QList<QObject*>& poupados) = 0;
    // Brings the program's window to the front of the desktop.
    virtual void TrazParaFrente() = 0;
    // The folder of the running program.
    virtual QString PastaPrograma() = 0;
    // Asks the application to end: the running message loops end, nested
    // ones included, and a loop that has not started yet ends at once.
    virtual void Termina() = 0;
    // An end was asked for, also by a signal that the message loop has not
    // seen yet: that signal is taken here (read from its pipe) and ends the
    // run as Termina does. From then on no more work is started.
    virtual bool TerminoPedido() = 0;
};

// The real surroundings, unless a test installed a double (Costura.h).
IAmbiente& Ambiente();

class AmbienteQt final : public IAmbiente {
public:
    void Espera(int milissegundos) override;
    QDate Hoje() override;
    QTime Agora() override;
    void DefineCursor(Cursor cursor) override;
    void MostraAviso(const QString& texto) override;
    void ProcessaMensagens() override;
    void DescartaEntradaPendente(const QList<QObject*>& poupados) override;
    void TrazParaFrente() override;
    QString PastaPrograma() override;
    void Termina() override;
    bool TerminoPedido() override;

private:
    bool m_terminoPedido = false;
    QPointer<QLabel> m_aviso;
};

// Makes SIGTERM and SIGINT end the run as Termina does, so that the clean-up
// after the message loop still runs. Call once the application object exists.
void TerminaComSinais();
