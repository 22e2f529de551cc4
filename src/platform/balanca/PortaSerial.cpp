#include "PortaSerial.h"

#include "PortaSerialQt.h"

namespace {
FabricaPortaSerial& FabricaInstalada()
{
    static FabricaPortaSerial fabrica;
    return fabrica;
}
}

std::unique_ptr<IPortaSerial> CriaPortaSerial()
{
    if (const FabricaPortaSerial& fabrica = FabricaInstalada())
        return fabrica();
    return std::make_unique<PortaSerialQt>();
}

void DefineFabricaPortaSerial(FabricaPortaSerial fabrica)
{
    FabricaInstalada() = std::move(fabrica);
}
