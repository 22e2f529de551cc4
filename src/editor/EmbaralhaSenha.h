#pragma once
// Scrambler of the database password kept in the settings store ("CNH").
// One routine does both directions: scrambling a scrambled text with the
// same key gives the original back, as long as every character is one of
// Windows-1252 (the store's ANSI code page).

#include <QString>
#include <QtGlobal>

// Fixed addend of the key. Save and load must use the same value, or the
// stored passwords no longer read back.
inline constexpr quint16 AdendoChaveEmbaralhamento = 0x5C3B;

// The Windows-1252 byte of the 27 characters that code page places at
// 0x80..0x9F; any other code unit gives its own value (0..65535).
int CodigoWin1252(char16_t caractere);

// Scrambles (or unscrambles) a text: one output character per code unit,
// byte (chave - byte - posição) mod 256 with positions from 1, turned into
// a character through Windows-1252. Never fails; the output may hold U+0000.
QString EmbaralhaTexto(const QString& texto, quint16 chave);

// The key both sides form from the length of the text they pass:
// (comprimento + AdendoChaveEmbaralhamento) mod 65536.
quint16 ChaveEmbaralhamento(qsizetype comprimento);
