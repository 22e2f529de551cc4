#include "Ambiente.h"

#include <QApplication>
#include <QCursor>
#include <QThread>

namespace {
IAmbiente* g_ambiente = nullptr;
}

IAmbiente& Ambiente()
{
    static AmbienteQt real;
    return g_ambiente ? *g_ambiente : real;
}

void DefineAmbiente(IAmbiente* ambiente)
{
    g_ambiente = ambiente;
}

void AmbienteQt::Espera(int milissegundos)
{
    if (milissegundos > 0)
        QThread::msleep(static_cast<unsigned long>(milissegundos));
}

QDate AmbienteQt::Hoje()
{
    return QDate::currentDate();
}

void AmbienteQt::DefineCursor(Cursor cursor)
{
    // The program's cursor is one global shape, like the screen's cursor it
    // stands in for: drop whatever was set before and set the new one.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    switch (cursor) {
    case Cursor::Padrao: break;
    case Cursor::Ampulheta: QApplication::setOverrideCursor(Qt::WaitCursor); break;
    case Cursor::EsperaBanco: QApplication::setOverrideCursor(Qt::BusyCursor); break;
    }
}

void AmbienteQt::ProcessaMensagens()
{
    QApplication::processEvents();
}

void AmbienteQt::Termina()
{
    m_terminoPedido = true;
    // Queued, so that it also ends a loop that has not started yet.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
