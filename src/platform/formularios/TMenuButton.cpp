#include "TMenuButton.h"

#include <QPainter>

namespace {
// The picture's distance from the left edge, and the gap to the caption.
// The menu's design had 45 pixels, which leaves no room for the longer
// captions in the fonts a Linux desktop has.
constexpr int MargemImagem = 12;
constexpr int EspacoLegenda = 10;
}

TMenuButton::TMenuButton(QWidget* parent) : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(15);
    setFont(fonte);
    setIconSize(QSize(24, 24));
}

void TMenuButton::AplicaCores()
{
    update();
}

void TMenuButton::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    // A button disabled in its own window takes the disabled colour; a
    // window disabled as a whole (a box is open over it) keeps the menu's
    // colours, and only the grey captions show that it takes no clicks.
    QColor fundo = m_normal;
    if (!isEnabledTo(window()))
        fundo = m_focado;
    else if (isDown() || isChecked())
        fundo = m_pressionado;
    else if (isEnabled() && underMouse())
        fundo = m_mouse;
    pintor.fillRect(rect(), fundo);

    int x = MargemImagem;
    if (!icon().isNull()) {
        const QRect areaImagem(QPoint(x, (height() - iconSize().height()) / 2), iconSize());
        icon().paint(&pintor, areaImagem, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x = areaImagem.right() + 1 + EspacoLegenda;
    }
    pintor.setPen(isEnabled() ? QColor(Qt::white) : QColor(Qt::gray));
    const QRect areaTexto(x, 0, width() - x - 4, height());
    // The design's font where the caption fits; a little smaller where the
    // desktop's font runs wider, before cutting the caption.
    QFont fonte = font();
    while (fonte.pixelSize() > 12
           && QFontMetrics(fonte).horizontalAdvance(QString(text()).remove(u'&')) > areaTexto.width())
        fonte.setPixelSize(fonte.pixelSize() - 1);
    pintor.setFont(fonte);
    const QString legenda =
        QFontMetrics(fonte).elidedText(text(), Qt::ElideRight, areaTexto.width(), Qt::TextShowMnemonic);
    pintor.drawText(areaTexto, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, legenda);
}
