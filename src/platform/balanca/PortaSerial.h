#pragma once
// The serial port a scale is read through, behind a seam: the program opens
// real devices with Qt SerialPort; tests put a recording double in its place.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>

// Line settings, in the order of the options the settings offer.
enum class TParidade : int { pNone, pOdd, pEven, pMark, pSpace };
enum class TBitsParada : int { s1, s1eMeio, s2 };
enum class TControleFluxo : int { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };

// What a port is opened with. The values have been checked by the caller:
// every enumeration holds one of its named values.
struct AjustesSerial {
    QString nome;    // the port as the user gave it ("COM1", "/dev/ttyUSB0")
    QString caminho; // the device that name stands for
    qint32 velocidade = 9600;
    qint32 bitsDados = 8;
    TParidade paridade = TParidade::pNone;
    TBitsParada parada = TBitsParada::s1;
    TControleFluxo fluxo = TControleFluxo::hsNenhum;
};

class IPortaSerial {
public:
    virtual ~IPortaSerial() = default;
    // Opens the device with the settings; throws Exception with the reason
    // when it cannot. An open port is closed first.
    virtual void Abre(const AjustesSerial& ajustes) = 0;
    virtual void Fecha() = 0;
    virtual bool Aberta() const = 0;
    // Drops whatever arrived and was not read yet.
    virtual void Descarta() = 0;
    // Sends the bytes; false when they could not leave within the time
    // (the flow control holding them back). Throws on an error of the device.
    virtual bool Escreve(const QByteArray& dados, int milissegundos) = 0;
    // What arrived, waiting up to the time for the first byte; empty when
    // nothing came. Throws on an error of the device.
    virtual QByteArray Le(int milissegundos) = 0;
};

// What is left of a deadline, as the milliseconds the port's calls take;
// never negative, so a deadline that has passed waits no more.
inline int Restante(const QDeadlineTimer& prazo)
{
    return static_cast<int>(std::max<qint64>(0, prazo.remainingTime()));
}

using FabricaPortaSerial = std::function<std::unique_ptr<IPortaSerial>()>;

// A new port: a Qt SerialPort unless a test installed another factory
// (Costura.h).
std::unique_ptr<IPortaSerial> CriaPortaSerial();
