/*
 * Formats a number for the evaluation device with a point as decimal separator.
 */
#include "Biblioteca.MobileAvaliador.Formatacao.h"

#include "Conversoes.h"

QString FloatToStrPonto(double valor)
{
    return FloatToStr(valor).replace(u',', u'.');
}
