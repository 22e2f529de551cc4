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

template <class Interface>
class Costura {
public:
    // The installed double, else the real implementation, made on first use.
    template <class Real>
    static Interface& Atual()
    {
        if (s_instalada)
            return *s_instalada;
        static Real real;
        return real;
    }

    // The installed double, or null.
    static Interface* Instalada() { return s_instalada; }

private:
    template <class>
    friend class SubstituiCostura;
    static inline Interface* s_instalada = nullptr;
};

// Installs a double for its own lifetime and then puts back what was
// installed before, so overrides nest.
template <class Interface>
class SubstituiCostura {
public:
    explicit SubstituiCostura(Interface& dupla) : m_anterior(Costura<Interface>::s_instalada)
    {
        Costura<Interface>::s_instalada = &dupla;
    }
    ~SubstituiCostura() { Costura<Interface>::s_instalada = m_anterior; }
    SubstituiCostura(const SubstituiCostura&) = delete;
    SubstituiCostura& operator=(const SubstituiCostura&) = delete;

private:
    Interface* m_anterior;
};
