/*
 * Raises QLineEdit's maxLength to the largest int, so text set by code is never cut.
 */
#include "TextoInteiro.h"

#include <QLineEdit>

#include <limits>

void AceitaTextoInteiro(QLineEdit* edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

void AceitaTextosInteiros(QWidget* raiz)
{
    for (QLineEdit* edit : raiz->findChildren<QLineEdit*>())
        AceitaTextoInteiro(edit);
}
