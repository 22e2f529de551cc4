#pragma once
// The seam for what the program asks of its surroundings besides windows:
// waits, today's date and the clock, the mouse cursor, pending messages,
// bringing the program to the front, its folder and ending the run.

#include <QDate>
#include <QString>
#include <QTime>

enum class Cursor { Padrao, Ampulheta, EsperaBanco };

class IAmbiente {
public:
    virtual ~IAmbiente() = default;
    virtual void Espera(int milissegundos) = 0;
    virtual QDate Hoje() = 0;
    // The clock's time of day.
    virtual QTime Agora() = 0;
    virtual void DefineCursor(Cursor cursor) = 0;
    virtual void ProcessaMensagens() = 0;
    // Brings the program's window to the front of the desktop.
    virtual void TrazParaFrente() = 0;
    // The folder of the running program.
    virtual QString PastaPrograma() = 0;
    // Asks the application to end: a quit is posted to the message loop.
    virtual void Termina() = 0;
    virtual bool TerminoPedido() const = 0;
};

IAmbiente& Ambiente();
// Tests install a double; nullptr puts the real one back.
void DefineAmbiente(IAmbiente* ambiente);

class AmbienteQt final : public IAmbiente {
public:
    void Espera(int milissegundos) override;
    QDate Hoje() override;
    QTime Agora() override;
    void DefineCursor(Cursor cursor) override;
    void ProcessaMensagens() override;
    void TrazParaFrente() override;
    QString PastaPrograma() override;
    void Termina() override;
    bool TerminoPedido() const override { return m_terminoPedido; }

private:
    bool m_terminoPedido = false;
};

// Makes SIGTERM and SIGINT end the run as Termina does, so that the clean-up
// after the message loop still runs. Call once the application object exists.
void TerminaComSinais();
