/*
 * A line edit with a trailing folder button; its click runs SelecionaPasta under ProtegeEvento, so
 * an error becomes a report, and the dialogs seam picks a folder starting from the typed text.
 */
#include "TDirectoryEdit.h"

#include "Dialogos.h"
#include "ProtegeEvento.h"
#include "TextoInteiro.h"

#include <QAction>
#include <QDir>
#include <QStyle>

TDirectoryEdit::TDirectoryEdit(QWidget* parent) : QLineEdit(parent)
{
    AceitaTextoInteiro(this);
    QAction* botao = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    botao->setObjectName(QStringLiteral("selecionarPasta"));
    botao->setToolTip(QStringLiteral("Selecionar pasta"));
    connect(botao, &QAction::triggered, this, [this] { ProtegeEvento([this] { SelecionaPasta(); }); });
}

void TDirectoryEdit::SelecionaPasta()
{
    const QString escolhida = Dialogos().SelecionaPasta(this, QString(), text());
    // An empty answer leaves the typed text as it was.
    if (!escolhida.isEmpty())
        setText(QDir::toNativeSeparators(escolhida));
}
