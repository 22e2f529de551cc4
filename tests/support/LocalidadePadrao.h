#pragma once
// The locales for one test or one case of it. The former ones come back when
// a guard goes, also when a failed assertion leaves the test early.

#include <QLocale>

#include <clocale>
#include <string>

// The default locale: the one the user's numbers are read and written in.
class LocalidadePadrao {
public:
    explicit LocalidadePadrao(const QLocale& localidade) { QLocale::setDefault(localidade); }
    ~LocalidadePadrao() { QLocale::setDefault(m_antes); }
    LocalidadePadrao(const LocalidadePadrao&) = delete;
    LocalidadePadrao& operator=(const LocalidadePadrao&) = delete;

private:
    const QLocale m_antes; // made before the constructor's body sets the new default
};

// The C library's locale, which QApplication takes from the environment at
// start and which printf, strtod and iostreams follow. Ativa() tells whether
// the locale is installed on this machine.
class LocalidadeBibliotecaC {
public:
    explicit LocalidadeBibliotecaC(const char* nome)
        : m_antes(std::setlocale(LC_ALL, nullptr)), m_ativa(std::setlocale(LC_ALL, nome) != nullptr)
    {
    }
    ~LocalidadeBibliotecaC() { std::setlocale(LC_ALL, m_antes.c_str()); }
    LocalidadeBibliotecaC(const LocalidadeBibliotecaC&) = delete;
    LocalidadeBibliotecaC& operator=(const LocalidadeBibliotecaC&) = delete;

    bool Ativa() const { return m_ativa; }

private:
    const std::string m_antes;
    const bool m_ativa;
};

// A Brazilian desktop as a whole: the C library's locale and the default
// locale both pt_BR, as the shops run.
class LocalidadeBrasileira {
public:
    LocalidadeBrasileira() = default;
    bool Ativa() const { return m_bibliotecaC.Ativa(); }

private:
    LocalidadeBibliotecaC m_bibliotecaC{"pt_BR.UTF-8"};
    LocalidadePadrao m_padrao{QLocale(QLocale::Portuguese, QLocale::Brazil)};
};

// The message for a missing locale, as scripts/install-deps.sh generates it.
inline constexpr char LocalidadeBrasileiraAusente[] =
    "the locale pt_BR.UTF-8 is not installed (scripts/install-deps.sh generates it)";
