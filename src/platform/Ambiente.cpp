#include "Ambiente.h"

#include <QApplication>
#include <QCursor>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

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

QTime AmbienteQt::Agora()
{
    return QTime::currentTime();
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

void AmbienteQt::TrazParaFrente()
{
    QWidget* janela = QApplication::activeWindow();
    if (!janela) {
        for (QWidget* candidata : QApplication::topLevelWidgets())
            if (candidata->isVisible() && candidata->isWindow()) {
                janela = candidata;
                break;
            }
    }
    if (!janela)
        return;
    janela->raise();
    janela->activateWindow();
}

QString AmbienteQt::PastaPrograma()
{
    return QCoreApplication::applicationDirPath();
}

void AmbienteQt::Termina()
{
    m_terminoPedido = true;
    // Queued, so that it also ends a loop that has not started yet.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

namespace {

// The handler only writes to a pipe; the message loop reads it and ends the run.
int g_sinalEscrita = -1;

void SinalRecebido(int)
{
    const int erro = errno;
    const char byte = 1;
    [[maybe_unused]] const auto escrito = ::write(g_sinalEscrita, &byte, 1);
    errno = erro;
}

}

void TerminaComSinais()
{
    if (g_sinalEscrita >= 0)
        return;
    int par[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, par) != 0)
        return;
    g_sinalEscrita = par[0];
    auto* leitor = new QSocketNotifier(par[1], QSocketNotifier::Read, qApp);
    QObject::connect(leitor, &QSocketNotifier::activated, qApp, [leitura = par[1]] {
        char bytes[16];
        while (::read(leitura, bytes, sizeof bytes) > 0) {
        }
        Ambiente().Termina();
    });
    struct sigaction acao {};
    acao.sa_handler = SinalRecebido;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);
}
