/*
 * Keeps a line edit in capitals: a handler on textChanged rewrites each change in upper case and
 * puts the cursor back, and existing text is converted at once.
 */
#include "CaixaAlta.h"

#include <QLineEdit>
#include <QSignalBlocker>

void ConverteParaMaiusculas(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& texto) {
        const QString maiusculas = texto.toUpper();
        // setText below raises textChanged again; that text is already in capitals, so this return
        // ends the loop.
        if (maiusculas == texto)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(maiusculas);
        edit->setCursorPosition(cursor);
    });
    if (!edit->text().isEmpty())
        edit->setText(edit->text().toUpper());
}

void ConverteMarcadasParaMaiusculas(QWidget* raiz)
{
    for (QLineEdit* edit : raiz->findChildren<QLineEdit*>())
        if (edit->property("maiusculas").toBool())
            ConverteParaMaiusculas(edit);
}
