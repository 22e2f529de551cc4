/*
 * Limits how many characters the user can add to a line edit, without limiting text set by code.
 * Each input path is checked: keys, input-method commits, the context menu's paste and the
 * middle-button paste. Cabe tests whether typed text that replaces the selection still fits. Cola
 * inserts only the part of a paste that fits. A limit of 0 turns every check off.
 */
#include "TEditLimitado.h"

#include "TextoInteiro.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>

TEditLimitado::TEditLimitado(QWidget* parent) : QLineEdit(parent)
{
    // Lifts QLineEdit's own maxLength, so the only limit is the one kept here.
    AceitaTextoInteiro(this);
}

bool TEditLimitado::Cabe(const QString& digitado) const
{
    // Example: limit 10, text of 9 characters with 2 selected, typing "abc" gives 9 - 2 + 3 = 10,
    // which fits.
    return m_limite == 0 || text().size() - selectedText().size() + digitado.size() <= m_limite;
}

void TEditLimitado::Cola(const QString& texto)
{
    if (m_limite == 0) {
        insert(texto);
        return;
    }
    // As a platform edit's limit cuts a paste: what fits over the selection.
    const qsizetype cabe = m_limite - (text().size() - selectedText().size());
    // With limit 5 and 8 characters already present, room is -3 and is clamped to 0, so nothing is
    // inserted but the selection is still replaced.
    insert(texto.left(qMax<qsizetype>(0, cabe)));
}

void TEditLimitado::keyPressEvent(QKeyEvent* evento)
{
    // Paste is handled before the character check, because the paste shortcut types no printable
    // character and would otherwise reach the base class uncut.
    if (m_limite > 0 && !isReadOnly() && evento->matches(QKeySequence::Paste)) {
        Cola(QGuiApplication::clipboard()->text());
        evento->accept();
        return;
    }
    // A key that types a character (shortcuts such as paste type none).
    const QString digitado = evento->text();
    // Control characters such as backspace are not printable and pass, which keeps deleting
    // possible past the limit.
    if (!digitado.isEmpty() && digitado.at(0).isPrint() && !Cabe(digitado)) {
        evento->accept();
        return;
    }
    QLineEdit::keyPressEvent(evento);
}

void TEditLimitado::inputMethodEvent(QInputMethodEvent* evento)
{
    // A composed character arrives as a commit string; pre-edit text with no commit passes
    // through.
    if (!evento->commitString().isEmpty() && !Cabe(evento->commitString())) {
        evento->accept();
        return;
    }
    QLineEdit::inputMethodEvent(evento);
}

void TEditLimitado::contextMenuEvent(QContextMenuEvent* evento)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    if (m_limite > 0) {
        // The menu's paste goes through the limit too.
        const QString atalho = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* acao : menu->actions()) {
            // Matches by object name, or by a caption ending in a tab and the native paste
            // shortcut.
            if (acao->objectName() == QLatin1String("edit-paste") || acao->text().endsWith(atalho)) {
                // Drops the menu's own paste connection to this edit before routing it through
                // Cola.
                disconnect(acao, &QAction::triggered, this, nullptr);
                connect(acao, &QAction::triggered, this, [this] { Cola(QGuiApplication::clipboard()->text()); });
            }
        }
    }
    // popup does not block, so the menu deletes itself once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(evento->globalPos());
}

void TEditLimitado::mouseReleaseEvent(QMouseEvent* evento)
{
    // The middle button pastes the selection where the platform has one.
    QClipboard* area = QGuiApplication::clipboard();
    if (m_limite > 0 && evento->button() == Qt::MiddleButton && area->supportsSelection() && !isReadOnly()
        && rect().contains(evento->position().toPoint())) {
        // Deselects first, so the paste is added to the text rather than replacing the selection.
        deselect();
        Cola(area->text(QClipboard::Selection));
        evento->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(evento);
}
