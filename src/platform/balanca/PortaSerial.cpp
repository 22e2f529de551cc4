/*
 * New serial ports come from the factory installed through Costura, or are Qt SerialPort ports
 * when none was installed.
 */
#include "PortaSerial.h"

#include "Costura.h"
#include "PortaSerialQt.h"

namespace {

// The real factory: Qt SerialPort ports.
struct FabricaPortaSerialQt : FabricaPortaSerial {
    FabricaPortaSerialQt() : FabricaPortaSerial([] { return std::make_unique<PortaSerialQt>(); }) {}
};

} // namespace

std::unique_ptr<IPortaSerial> CriaPortaSerial()
{
    return Costura<FabricaPortaSerial>::Atual<FabricaPortaSerialQt>()();
}
