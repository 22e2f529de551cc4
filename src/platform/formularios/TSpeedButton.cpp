/*
 * Paints a translucent rounded veil under the mouse or while pressed. Only the style's label is
 * drawn over it, never a bevel or frame.
 */
#include "TSpeedButton.h"

#include <QPainter>
#include <QStyleOptionToolButton>

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setAttribute(Qt::WA_Hover);
}

void TSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    if (isEnabled() && (isDown() || underMouse())) {
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(isDown() ? QColor(0, 0, 0, 50) : QColor(255, 255, 255, 40));
        pintor.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    QStyleOptionToolButton opcao;
    initStyleOption(&opcao);
    // CE_ToolButtonLabel draws the icon and caption only.
    style()->drawControl(QStyle::CE_ToolButtonLabel, &opcao, &pintor, this);
}
