#pragma once
// Text and number conversions in the forms the stored settings use, with
// the error texts that the rest of the system shows.

#include <QString>

#include <optional>

// Removes leading and trailing characters up to U+0020 (blanks and controls).
QString Trim(const QString& texto);

// A decimal 32-bit integer, optionally signed and preceded by blanks.
std::optional<qint32> TentaStrToInt(const QString& texto);
// As above; throws EConvertError "'%s' is not a valid integer value".
qint32 StrToInt(const QString& texto);

// A number in the number format of the user's locale: its decimal
// separator, no group separators, blanks around it ignored.
std::optional<double> TentaStrToFloat(const QString& texto);
// As above; throws EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const QString& texto);

// True for a time of day "H:MM" / "HH:MM" with no blank part, hour 0-23, minutes 0-59.
bool EhHoraDoDia(const QString& texto);

// The nearest integer, a half going to the even neighbour; values beyond
// the 32-bit range are held at its ends rather than overflowing.
qint32 ArredondaPar(double valor);
// The fraction dropped toward zero, held within the 32-bit range.
qint32 Trunca(double valor);
// An amount as ten-thousandths, rounded half to even, held within 64 bits.
qint64 ParaMoeda(double valor);

// A number in the general format: at most 15 significant digits, no
// thousands separator, no trailing zeros, a decimal separator only when
// decimals remain; fixed notation while the integral part has at most 15
// digits and the magnitude is at least 0.0001, else "1E15" / "5E-5" form.
QString FloatToStrGeral(double valor, QChar separadorDecimal);
// The general format with the decimal separator of the user's locale.
QString FloatToStr(double valor);

// A number typed into a numeric edit: empty text is 0, other text must be
// a number (throws as StrToFloat).
double StrToFloatVazioZero(const QString& texto);
