#pragma once
// Windows-1252, the system's ANSI code page: the database routines hand texts
// on in it (connection settings, error texts, the failed-command log) and the
// stored-password scrambler counts in its bytes.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// The byte of one UTF-16 code unit, or nothing when the code page has none
// (a surrogate half never has one).
std::optional<quint8> ByteAnsi(char16_t caractere);

// The character of one byte; every byte has one. The five bytes the code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control of
// the same value, so that every byte reads back as itself.
char16_t CaractereAnsi(quint8 byte);

// The bytes of `texto` in Windows-1252; a character the code page lacks
// becomes one "?" (a pair of surrogates counts as one character).
QByteArray ParaAnsi(const QString& texto);

// The text of Windows-1252 bytes; every byte has a character.
QString DeAnsi(const QByteArray& bytes);

// `texto` after a trip through the code page: what lacks a byte becomes "?".
QString PelaPaginaAnsi(const QString& texto);
