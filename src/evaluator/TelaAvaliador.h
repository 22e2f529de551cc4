#pragma once
// What the evaluator client reads of the window on screen at each call: the
// store and till that look the device up, and the switch "Ativar". The main
// window implements it and registers itself for its lifetime (Costura.h),
// so the evaluator layer never sees the window's class or its controls.

#include "Costura.h"

#include <QString>

class ITelaAvaliador {
public:
    virtual ~ITelaAvaliador() = default;

    // The store as shown in its list (editable).
    virtual QString Loja() const = 0;
    virtual int Caixa() const = 0;
    virtual bool AvaliadorAtivo() const = 0;
};

// The window on screen; null when there is none.
inline ITelaAvaliador* TelaAvaliador()
{
    return Costura<ITelaAvaliador>::Instalada();
}
