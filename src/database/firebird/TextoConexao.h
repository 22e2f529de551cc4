#pragma once
// The connection character set, in one place. Every attachment asks for it
// (isc_dpb_lc_ctype); the statements go to the server in it, and the server
// sends back in it the values, the column names and what its status texts
// quote from statements and data. It is the program's ANSI code page.

#include <QByteArray>
#include <QString>

inline constexpr char kConjuntoCaracteresConexao[] = "WIN1252";

// Text for the server, and text from it (values, column names).
QByteArray ParaConexao(const QString& texto);
QString DaConexao(const QByteArray& bytes);

// One line of a status text (fb_interpret), which mixes two sets. Measured
// against a Firebird 3 server: the messages themselves are ASCII; what they
// quote from statements and data (values, table, column and exception names,
// exception messages) is in the connection set; the file names and hosts of
// the connect string come back as they were sent, in UTF-8
// (isc_dpb_utf8_filename), and so do the column names of a unique key's
// "Problematic key value", which the engine takes from its metadata without
// converting them. So a well-formed UTF-8 sequence of two or more bytes reads
// as UTF-8 and every other byte in the connection set, which gives every
// byte a character: nothing is dropped or replaced. Connection-set text is
// misread only where a letter of 0xC2-0xF4 stands right before one to three
// symbols of 0x80-0xBF ("Ã£"), which names and values hardly hold.
QString DaLinhaDeStatus(const QByteArray& linha);
