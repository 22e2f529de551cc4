#pragma once
// Windows-1252, the system's ANSI code page, in which the database routines
// hand texts on: connection settings, error texts and the failed-command log.

#include <QByteArray>
#include <QString>

// The bytes of `texto` in Windows-1252; a character the code page lacks
// becomes one "?" (a pair of surrogates counts as one character).
QByteArray ParaAnsi(const QString& texto);

// The text of Windows-1252 bytes; every byte has a character.
QString DeAnsi(const QByteArray& bytes);

// `texto` after a trip through the code page: what lacks a byte becomes "?".
QString PelaPaginaAnsi(const QString& texto);
