/*
 * Polls every 10 ms for the active modal widget. When it is a visible QMessageBox, the box's
 * title, text, format and link behaviour are recorded in m_vistas, and the optional callback runs.
 * The box is then closed by clicking its first enabled button, or by rejecting it.
 */
#include "CaixasReais.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

RespondeCaixas::RespondeCaixas(std::function<void(QMessageBox&)> aberta) : m_aberta(std::move(aberta))
{
    // The timer fires only while an event loop runs, so boxes are answered from inside the loop
    // that a modal box starts.
    QObject::connect(&m_vigia, &QTimer::timeout, [this] { Vigia(); });
    m_vigia.start(10);
}

RespondeCaixas::~RespondeCaixas() = default;

QLabel* RespondeCaixas::RotuloDoTexto(QMessageBox& caixa)
{
    return caixa.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

void RespondeCaixas::Vigia()
{
    QPointer<QMessageBox> caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // m_ocupado stops re-entry: the click or the callback can spin an event loop in which the
    // timer fires again, and without the guard the same box would be recorded and answered twice.
    if (m_ocupado || !caixa || !caixa->isVisible())
        return;
    m_ocupado = true;
    const auto livre = qScopeGuard([this] { m_ocupado = false; });
    CaixaReal vista{caixa->windowTitle(), caixa->text(), caixa->textFormat(), false};
    if (const QLabel* rotulo = RotuloDoTexto(*caixa))
        vista.abreLinks =
            rotulo->openExternalLinks()
            || (rotulo->textInteractionFlags() & (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
    m_vistas.push_back(vista);
    if (m_aberta)
        m_aberta(*caixa);
    // The callback may have closed and deleted the box, which the QPointer then reports as null.
    if (!caixa)
        return;
    // value(0) gives null for a box without buttons, which is then rejected.
    QAbstractButton* botao = caixa->buttons().value(0);
    if (botao && botao->isEnabled())
        QTest::mouseClick(botao, Qt::LeftButton);
    else
        caixa->reject();
}
