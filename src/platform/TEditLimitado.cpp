/*
 * Limits typed and input-method text to m_limite characters: a printable key or committed string
 * that would not fit, once the selection is replaced, is accepted and dropped before QLineEdit
 * sees it.
 */
#include "TEditLimitado.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

TEditLimitado::TEditLimitado(QWidget* parent) : QLineEdit(parent) {}

bool TEditLimitado::Cabe(const QString& digitado) const
{
    // Zero is no limit; with 10 characters, 3 selected and a limit of 8, one typed character gives
    // 8 and fits.
    return m_limite == 0 || text().size() - selectedText().size() + digitado.size() <= m_limite;
}

void TEditLimitado::keyPressEvent(QKeyEvent* evento)
{
    // A key that types a character (shortcuts such as paste type none).
    const QString digitado = evento->text();
    if (!digitado.isEmpty() && digitado.at(0).isPrint() && !Cabe(digitado)) {
        evento->accept();
        return;
    }
    QLineEdit::keyPressEvent(evento);
}

void TEditLimitado::inputMethodEvent(QInputMethodEvent* evento)
{
    if (!evento->commitString().isEmpty() && !Cabe(evento->commitString())) {
        evento->accept();
        return;
    }
    QLineEdit::inputMethodEvent(evento);
}
