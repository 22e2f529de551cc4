#pragma once
// What a borderless window needs from the window system: being dragged by
// a caption of its own, and being kept inside the primary display.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <QObject>
#include <QPointer>

class QWidget;

// Where a window at `janela` (outer frame) comes to rest inside a screen of
// size `tela`: a left or top edge past the screen's goes to 0, a right or
// bottom edge past the screen's is brought back onto it. A window larger
// than the screen rests with its left (top) edge at 0, so its caption and
// menu stay reachable; the rule is a fixed point there and does not bounce.
QPoint PosicaoNaTela(const QRect& janela, const QSize& tela);

// Size of the primary display, or an empty size when there is none.
QSize TamanhoTelaPrincipal();

// Moves `janela` to its resting place when it is not there already.
void MantemNaTela(QWidget* janela);

// Puts a borderless window in the middle of the primary display, by its
// size as drawn, before it is shown (the window system then leaves it there).
void CentraNaTela(QWidget* janela);

// Drags a borderless window by handles of its own (its caption bar and
// label). A drag starts with `Inicia`, called from the press handler of a
// handle for any mouse button. The window system's own move follows the
// left button only, so it serves that button where the system offers it;
// any other button (or no system move) makes the window follow the mouse,
// kept on the screen at every step, until that button is released.
class ArrasteJanela : public QObject {
public:
    explicit ArrasteJanela(QWidget* janela);
    // Mouse moves and releases over `alca` drive a drag that follows the mouse.
    void Acompanha(QWidget* alca);
    void Inicia(const QPoint& posicaoGlobal, Qt::MouseButton botao);
    bool Acompanhando() const { return m_botao != Qt::NoButton; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<QWidget> m_janela;
    QPoint m_deslocamento;
    Qt::MouseButton m_botao = Qt::NoButton; // the button that drags, from its press to its release
    bool m_movimentoDoSistema = false;      // the first move hands the drag to the window system
};
