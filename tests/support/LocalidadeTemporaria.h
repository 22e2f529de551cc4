#pragma once
// The default locale set for one scope: the earlier one comes back when the
// scope ends, also when a failed assertion leaves it early, so no later test
// runs under it.

#include <QLocale>

class LocalidadeTemporaria {
public:
    explicit LocalidadeTemporaria(const QLocale& localidade) { QLocale::setDefault(localidade); }
    ~LocalidadeTemporaria() { QLocale::setDefault(m_antes); }
    LocalidadeTemporaria(const LocalidadeTemporaria&) = delete;
    LocalidadeTemporaria& operator=(const LocalidadeTemporaria&) = delete;

private:
    const QLocale m_antes; // the default locale at construction
};
