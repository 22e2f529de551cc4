#pragma once
// Number formats of the evaluation device's requests.

#include <QString>

// The number in the general format with the user's locale (FloatToStr),
// then every "," replaced by ".": the device always reads a point,
// whatever the machine's decimal separator.
QString FloatToStrPonto(double valor);
