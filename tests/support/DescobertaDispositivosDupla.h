#pragma once
// A machine of the test's own making for the option lists: the serial ports,
// printers and USB printers are whatever the test puts in, and a test can
// run code (or throw) while a discovery is in progress.

#include "Costura.h"
#include "dispositivos/Dispositivos.h"

#include <QList>
#include <QStringList>

#include <functional>

class DescobertaDispositivosDupla final : public IDescobertaDispositivos {
public:
    QStringList portas;      // as "COMn", returned as they stand
    QStringList impressoras; // installed printer names
    QStringList usb;         // USB printer device names

    QList<int> maioresPortasPedidas;        // the highest port number of each serial discovery
    std::function<void()> aoProcurarPortas; // runs inside PortasSeriais
    std::function<void()> aoListarImpressoras;
    std::function<void()> aoProcurarUSB;

    QStringList PortasSeriais(int maiorPorta) override
    {
        maioresPortasPedidas.append(maiorPorta);
        if (aoProcurarPortas)
            aoProcurarPortas();
        return portas;
    }
    QStringList ImpressorasInstaladas() override
    {
        if (aoListarImpressoras)
            aoListarImpressoras();
        return impressoras;
    }
    QStringList ImpressorasUSB() override
    {
        if (aoProcurarUSB)
            aoProcurarUSB();
        return usb;
    }
};

// Puts a discovery in place for a scope and what was there before back at
// its end, however the scope ends.
using DescobertaDispositivosInstalada = SubstituiCostura<IDescobertaDispositivos>;
