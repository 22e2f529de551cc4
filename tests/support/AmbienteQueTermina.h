#pragma once
// Surroundings in which the end of the run is asked a moment after they are
// made, as a signal would ask for it while a request or a reading waits on
// another thread's peer. Nothing else of the surroundings does anything.

#include "Ambiente.h"

#include <QElapsedTimer>

class AmbienteQueTermina final : public IAmbiente {
public:
    explicit AmbienteQueTermina(int depoisMs) : m_depoisMs(depoisMs) { m_relogio.start(); }
    void Espera(int) override {}
    QDate Hoje() override { return QDate::currentDate(); }
    QTime Agora() override { return QTime::currentTime(); }
    void DefineCursor(Cursor) override {}
    void MostraAviso(const QString&) override {}
    void ProcessaMensagens() override {}
    void DescartaEntradaPendente(const QList<QObject*>&) override {}
    void TrazParaFrente() override {}
    QString PastaPrograma() override { return {}; }
    void Termina() override {}
    bool TerminoPedido() override { return m_relogio.elapsed() >= m_depoisMs; }

private:
    QElapsedTimer m_relogio;
    int m_depoisMs;
};
