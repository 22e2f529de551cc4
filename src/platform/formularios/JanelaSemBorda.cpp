#include "JanelaSemBorda.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QPoint PosicaoNaTela(const QRect& janela, const QSize& tela)
{
    int esquerda = janela.left();
    int topo = janela.top();
    if (esquerda < 0)
        esquerda = 0;
    if (topo < 0)
        topo = 0;
    if (tela.width() - (esquerda + janela.width()) < 0)
        esquerda = tela.width() - janela.width();
    if (tela.height() - (topo + janela.height()) < 0)
        topo = tela.height() - janela.height();
    // Wider or taller than the screen: the two tests above would ask for
    // different places on every move; rest at the left (top) edge.
    if (esquerda < 0)
        esquerda = 0;
    if (topo < 0)
        topo = 0;
    return {esquerda, topo};
}

QSize TamanhoTelaPrincipal()
{
    const QScreen* tela = QGuiApplication::primaryScreen();
    return tela ? tela->geometry().size() : QSize();
}

void MantemNaTela(QWidget* janela)
{
    const QSize tela = TamanhoTelaPrincipal();
    if (tela.isEmpty() || janela->isMinimized())
        return;
    const QRect moldura = janela->frameGeometry();
    const QPoint destino = PosicaoNaTela(moldura, tela);
    if (destino != moldura.topLeft())
        janela->move(destino);
}

void CentraNaTela(QWidget* janela)
{
    const QSize tela = TamanhoTelaPrincipal();
    // Straight to its resting place: a hidden window gets no move events,
    // so the on-screen rule would otherwise only act once it shows.
    if (!tela.isEmpty())
        janela->move(
            PosicaoNaTela(QRect(QPoint((tela.width() - janela->width()) / 2, (tela.height() - janela->height()) / 2),
                                janela->frameGeometry().size()),
                          tela));
}

ArrasteJanela::ArrasteJanela(QWidget* janela) : QObject(janela), m_janela(janela) {}

void ArrasteJanela::Acompanha(QWidget* alca)
{
    alca->installEventFilter(this);
}

void ArrasteJanela::Inicia(const QPoint& posicaoGlobal, Qt::MouseButton botao)
{
    m_botao = Qt::NoButton;
    if (!m_janela || botao == Qt::NoButton)
        return;
    // The drag waits for the first move with the button still down: a tap
    // (press and release with nothing between them) starts nothing. The
    // system's move, started after the release, would keep the window on
    // the pointer and the keyboard with the window system until the next click.
    m_botao = botao;
    m_movimentoDoSistema = botao == Qt::LeftButton;
    m_deslocamento = posicaoGlobal - m_janela->frameGeometry().topLeft();
}

bool ArrasteJanela::eventFilter(QObject*, QEvent* evento)
{
    if (m_botao == Qt::NoButton || !m_janela)
        return false;
    if (evento->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        if (!(mouse->buttons() & m_botao)) {
            m_botao = Qt::NoButton; // released where the handle did not see it
            return false;
        }
        if (m_movimentoDoSistema) {
            m_movimentoDoSistema = false;
            QWindow* janela = m_janela->windowHandle();
            if (janela && janela->startSystemMove()) {
                m_botao = Qt::NoButton;
                return false;
            }
        }
        const QRect destino(mouse->globalPosition().toPoint() - m_deslocamento, m_janela->frameGeometry().size());
        const QSize tela = TamanhoTelaPrincipal();
        m_janela->move(tela.isEmpty() ? destino.topLeft() : PosicaoNaTela(destino, tela));
    } else if (evento->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        if (mouse->button() == m_botao || mouse->buttons() == Qt::NoButton)
            m_botao = Qt::NoButton;
    }
    return false;
}
