#pragma once
// One shape for every seam between the program and its surroundings (the
// dialogs, the waits and clock, the HTTP client, the database client, the
// machine's devices, the scale, the serial port, the file system): the
// double that a test installed, or else the one real implementation.
//
//     IAmbiente& Ambiente() { return Costura<IAmbiente>::Atual<AmbienteQt>(); }
//
// A test installs its double for as long as a SubstituiCostura lives. The
// same holds what a lower layer asks of the window on screen: the main
// window installs itself for its lifetime, and Instalada() is null without it.

#include <list>

template <class Interface>
class Costura {
public:
    // The latest installation still in place, else the real implementation,
    // made on first use.
    template <class Real>
    static Interface& Atual()
    {
        if (Interface* instalada = Instalada())
            return *instalada;
        static Real real;
        return real;
    }

    // The latest installation still in place, or null.
    static Interface* Instalada()
    {
        const auto& lista = Instaladas();
        return lista.empty() ? nullptr : lista.back();
    }

private:
    template <class>
    friend class SubstituiCostura;
    // In the order they were installed. Made on first use, so that an
    // installation in a static object finds it.
    static std::list<Interface*>& Instaladas()
    {
        static std::list<Interface*> lista;
        return lista;
    }
};

// Installs an implementation for its own lifetime. Its end removes only its
// own installation, wherever it stands: lifetimes need not nest (a window
// made while another exists may be freed first), and the latest of those
// still alive is the one in place.
template <class Interface>
class SubstituiCostura {
public:
    explicit SubstituiCostura(Interface& implementacao)
        : m_instalacao(Costura<Interface>::Instaladas().insert(Costura<Interface>::Instaladas().end(), &implementacao))
    {
    }
    ~SubstituiCostura() { Costura<Interface>::Instaladas().erase(m_instalacao); }
    SubstituiCostura(const SubstituiCostura&) = delete;
    SubstituiCostura& operator=(const SubstituiCostura&) = delete;

private:
    const typename std::list<Interface*>::iterator m_instalacao;
};
