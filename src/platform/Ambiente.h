#pragma once
// The seam for what the program asks of its surroundings besides windows:
// waits, today's date, the mouse cursor, pending messages and ending the run.

#include <QDate>

enum class Cursor { Padrao, Ampulheta, EsperaBanco };

class IAmbiente {
public:
    virtual ~IAmbiente() = default;
    virtual void Espera(int milissegundos) = 0;
    virtual QDate Hoje() = 0;
    virtual void DefineCursor(Cursor cursor) = 0;
    virtual void ProcessaMensagens() = 0;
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
    void DefineCursor(Cursor cursor) override;
    void ProcessaMensagens() override;
    void Termina() override;
    bool TerminoPedido() const override { return m_terminoPedido; }

private:
    bool m_terminoPedido = false;
};
