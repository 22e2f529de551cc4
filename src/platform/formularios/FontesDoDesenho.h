#pragma once
// The fonts the windows were drawn with, where the desktop lacks them: the
// metric-compatible Tahoma that Wine ships (Debian's fonts-wine) lies outside
// the folders the desktop searches, so the program registers it itself and
// the captions keep the widths they were designed for.

#include <QStringList>

// Registers the fonts found; returns the families now available to the program.
QStringList RegistraFontesDoDesenho();
