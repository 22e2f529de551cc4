#pragma once
// Store files as the Windows registry editor exports them, for the tests of
// the store's reader and of the settings store over real files.

#include <QByteArray>
#include <QString>

// `utf8` as regedit writes it: UTF-16LE after a byte-order mark, CRLF line ends.
inline QByteArray ComoRegedit(const QByteArray& utf8)
{
    const QString texto = QString::fromUtf8(utf8).replace(u'\n', QStringLiteral("\r\n"));
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : texto) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}
