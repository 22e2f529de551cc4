#include "Ambiente.h"

#include "Costura.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The pipe from the signal handler to the program: the handler writes a
// byte, the message loop (or a wait, or a look at TerminoPedido) reads it.
int g_sinalEscrita = -1;
int g_sinalLeitura = -1;

// Empties the pipe; true when a signal had come.
bool LeSinais()
{
    if (g_sinalLeitura < 0)
        return false;
    bool chegou = false;
    char bytes[16];
    while (::read(g_sinalLeitura, bytes, sizeof bytes) > 0)
        chegou = true;
    return chegou;
}

// A signal that the message loop has not seen yet ends the run now.
bool AtendeSinais()
{
    if (!LeSinais())
        return false;
    Ambiente().Termina();
    return true;
}
}

IAmbiente& Ambiente()
{
    return Costura<IAmbiente>::Atual<AmbienteQt>();
}

void AmbienteQt::Espera(int milissegundos)
{
    // Not a message loop: the window does not answer during the wait, so
    // nothing the user does can run in the middle of the waiting work. Only
    // the signal pipe is watched, so that an end wakes the wait at once.
    using namespace std::chrono;
    const auto fim = steady_clock::now() + milliseconds(milissegundos);
    while (!TerminoPedido()) {
        const auto resta = duration_cast<milliseconds>(fim - steady_clock::now()).count();
        if (resta <= 0)
            return;
        pollfd sinal{g_sinalLeitura, POLLIN, 0};
        ::poll(&sinal, g_sinalLeitura >= 0 ? 1 : 0, static_cast<int>(resta));
    }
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

void AmbienteQt::MostraAviso(const QString& texto)
{
    if (texto.isEmpty()) {
        delete m_aviso.data();
        return;
    }
    if (!qApp)
        return;
    if (!m_aviso) {
        m_aviso = new QLabel;
        m_aviso->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        m_aviso->setAttribute(Qt::WA_ShowWithoutActivating);
        m_aviso->setTextFormat(Qt::PlainText);
        m_aviso->setFrameShape(QFrame::Box);
        m_aviso->setMargin(16);
    }
    // Named by its text, which is what a screen reader or the desktop shows of it.
    m_aviso->setWindowTitle(texto);
    m_aviso->setText(texto);
    m_aviso->adjustSize();
    // Over the program's window when one is up, else in the middle of the screen.
    const QWidget* janela = QApplication::activeWindow();
    QRect area = janela ? janela->frameGeometry() : QRect();
    if (area.isEmpty() && QGuiApplication::primaryScreen())
        area = QGuiApplication::primaryScreen()->geometry();
    QRect lugar = m_aviso->rect();
    lugar.moveCenter(area.center());
    m_aviso->move(lugar.topLeft());
    m_aviso->show();
    m_aviso->raise();
    // Drawn now: the wait that follows runs no messages. Only what draws
    // windows runs here; what the user does waits (and is dropped with the
    // rest of what was done during the action).
    QElapsedTimer relogio;
    relogio.start();
    while (m_aviso && !(m_aviso->windowHandle() && m_aviso->windowHandle()->isExposed()) && relogio.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    if (m_aviso)
        m_aviso->repaint();
}

void AmbienteQt::ProcessaMensagens()
{
    QApplication::processEvents();
}

namespace {

// What the user does with the mouse, the keyboard, a pen or a touch screen;
// not the pointer's movement, which only changes what is shown.
bool EhEntradaDoUsuario(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease: return true;
    default: return false;
    }
}

// Drops user input while it is installed on the application, but for what
// goes to one of the spared objects. Input reaches a window first and is
// passed on to its controls; it is judged at the control.
class FiltroEntrada final : public QObject {
public:
    explicit FiltroEntrada(const QList<QObject*>& poupados)
    {
        for (QObject* poupado : poupados)
            m_poupados.append(QPointer<QObject>(poupado));
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (!EhEntradaDoUsuario(evento->type()) || alvo->isWindowType())
            return false;
        for (QObject* ancestral = alvo; ancestral; ancestral = ancestral->parent())
            if (m_poupados.contains(ancestral))
                return false;
        return true;
    }

private:
    QList<QPointer<QObject>> m_poupados;
};

}

void AmbienteQt::DescartaEntradaPendente(const QList<QObject*>& poupados)
{
    if (!qApp || TerminoPedido())
        return;
    // The window system's events are handed over in two steps (read from
    // the display, then delivered), so a few passes, until none is left.
    FiltroEntrada filtro(poupados);
    qApp->installEventFilter(&filtro);
    QEventLoop laco;
    for (int passo = 0; passo < 10 && laco.processEvents(QEventLoop::AllEvents); ++passo) {}
    qApp->removeEventFilter(&filtro);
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
    // exit, not quit: quit is dropped unless the main loop runs, and the
    // password dialog and the boxes run loops of their own. exit ends every
    // running loop, nested ones included, and makes any loop started later
    // return at once, until the main loop starts. For that one a queued exit
    // as well (the main block also skips the loop once an end was asked).
    if (!qApp)
        return;
    QCoreApplication::exit(0);
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool AmbienteQt::TerminoPedido()
{
    return m_terminoPedido || AtendeSinais();
}

namespace {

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
    g_sinalLeitura = par[1];
    auto* leitor = new QSocketNotifier(par[1], QSocketNotifier::Read, qApp);
    QObject::connect(leitor, &QSocketNotifier::activated, qApp, [] { AtendeSinais(); });
    struct sigaction acao {};
    acao.sa_handler = SinalRecebido;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &acao, nullptr);
    sigaction(SIGINT, &acao, nullptr);
}
