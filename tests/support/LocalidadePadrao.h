#pragma once
// The default locale for one test or one case of it: the locale the user's
// numbers are read and written in. The former default comes back when the
// guard goes, also when a failed assertion leaves the test early.

#include <QLocale>

class LocalidadePadrao {
public:
    explicit LocalidadePadrao(const QLocale& localidade) { QLocale::setDefault(localidade); }
    ~LocalidadePadrao() { QLocale::setDefault(m_antes); }
    LocalidadePadrao(const LocalidadePadrao&) = delete;
    LocalidadePadrao& operator=(const LocalidadePadrao&) = delete;

private:
    const QLocale m_antes; // made before the constructor's body sets the new default
};
