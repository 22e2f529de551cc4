#pragma once
// A scale on a serial port: configure it, activate it (the port opens), ask
// for one weight, deactivate it (the port closes). One object per use; the
// settings are read when it is activated.

#include "PortaSerial.h"
#include "ProtocolosBalanca.h"

#include <QString>

#include <functional>
#include <memory>

// The serial line the scale is on.
struct TDispositivoSerial {
    // "COMn" or a device path; see CaminhoPortaSerial.
    QString Porta;
    qint32 Baud = 9600;
    qint32 Data = 8;
    TParidade Parity = TParidade::pNone;
    TBitsParada Stop = TBitsParada::s1;
    TControleFluxo HandShake = TControleFluxo::hsNenhum;
};

class TBalanca {
public:
    // The port comes from the installed factory (Qt SerialPort by default).
    TBalanca();
    explicit TBalanca(std::unique_ptr<IPortaSerial> porta);
    // Deactivates: the port is closed.
    virtual ~TBalanca();
    TBalanca(const TBalanca&) = delete;
    TBalanca& operator=(const TBalanca&) = delete;

    TModeloBalanca Modelo = TModeloBalanca::balNenhum;
    // Kept with the other settings; readings are always made on request by
    // LePeso, so it changes nothing in how this object reads.
    bool MonitorarBalanca = false;
    TDispositivoSerial Device;

    virtual bool Ativo() const;
    // Checks the settings and opens the port. Throws Exception with a text
    // for the user when there is no model, a setting has no meaning or the
    // port cannot be opened. Does nothing when already active.
    virtual void Ativar();
    virtual void Desativar();
    // Asks for one weight and waits for it at most the given time. The
    // reading (also returned) is kept in UltimoPesoLido: a weight above 0,
    // or a code of CodigoPeso: SemResposta when nothing at all came in time,
    // ErroLeitura when bytes came but no whole answer. Throws when the
    // object is not active or the device fails, and EAbort when an end of
    // the run is asked meanwhile (a signal).
    virtual double LePeso(int MillisecTimeOut = 3000);
    virtual double UltimoPesoLido() const;

private:
    std::unique_ptr<IPortaSerial> m_porta;
    std::unique_ptr<ILeitorBalanca> m_leitor; // set while active
    double m_ultimoPesoLido = 0;
};

using FabricaBalanca = std::function<std::unique_ptr<TBalanca>()>;

// A new scale object: a TBalanca unless a test installed another factory
// (Costura.h).
std::unique_ptr<TBalanca> CriaBalanca();
