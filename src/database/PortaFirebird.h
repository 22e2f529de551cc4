#pragma once
// Firebird's registered port: the client takes it when a server text names
// none (its "gds_db" service, which not every machine lists).

#include <QStringView>

inline constexpr QStringView kPortaFirebirdPadrao = u"3050";

// Whether "/" + porta belongs after `servidor` in a connect string: not when
// the server text already names a port, nor for Firebird's own, which adds
// nothing. The callers decide about empty texts.
inline bool AcrescentaPorta(QStringView servidor, QStringView porta)
{
    return porta != kPortaFirebirdPadrao && !servidor.contains(u'/');
}
