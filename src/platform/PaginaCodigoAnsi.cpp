/*
 * Converts between UTF-16 text and Windows-1252 bytes, one code unit per byte. Characters below
 * 0x80 and from 0xA0 to 0xFF keep their number as the byte. The 32 bytes from 0x80 to 0x9F come
 * from the table. ParaAnsi works through ByteAnsi, DeAnsi through CaractereAnsi, and
 * PelaPaginaAnsi chains the two.
 */
#include "PaginaCodigoAnsi.h"

#include <array>

namespace {

// The code page at 0x80..0x9F; the unassigned bytes hold their C1 control,
// as the system's conversion does.
constexpr std::array<char16_t, 32> kFaixa80a9F = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

}

std::optional<quint8> ByteAnsi(char16_t caractere)
{
    if (caractere < 0x80 || (caractere >= 0xA0 && caractere <= 0xFF))
        return static_cast<quint8>(caractere);
    // The table index gives the byte: the entry at index 9 becomes 0x80 + 9 = 0x89.
    for (std::size_t i = 0; i < kFaixa80a9F.size(); ++i)
        if (kFaixa80a9F[i] == caractere)
            return static_cast<quint8>(0x80 + i);
    return std::nullopt;
}

char16_t CaractereAnsi(quint8 byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kFaixa80a9F[byte - 0x80] : char16_t(byte);
}

QByteArray ParaAnsi(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // For a surrogate pair the low half is skipped, and the high half in c has no byte, so the
        // pair yields a single '?'.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate())
            ++i;
        bytes.append(static_cast<char>(ByteAnsi(c.unicode()).value_or('?')));
    }
    return bytes;
}

QString DeAnsi(const QByteArray& bytes)
{
    // Each byte gives exactly one code unit, so the size is known up front, and the loop
    // overwrites every slot.
    QString texto(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        texto[i] = QChar(CaractereAnsi(static_cast<quint8>(bytes.at(i))));
    return texto;
}

QString PelaPaginaAnsi(const QString& texto)
{
    return DeAnsi(ParaAnsi(texto));
}
