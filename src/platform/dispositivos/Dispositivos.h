#pragma once
// What the option lists need to know of the machine: the serial ports that
// open, the installed printers (CUPS queues) and the USB printers. Behind a
// seam so that tests can stand a machine of their own in its place.

#include "Costura.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class IDescobertaDispositivos {
public:
    virtual ~IDescobertaDispositivos() = default;
    // "COM1".."COMn" (n = maiorPorta) whose device opens as a serial port, rising.
    virtual QStringList PortasSeriais(int maiorPorta) = 0;
    // Installed printer (CUPS queue) names, in the order of the printer list.
    virtual QStringList ImpressorasInstaladas() = 0;
    // USB printer device names, in the order found.
    virtual QStringList ImpressorasUSB() = 0;
};

// The discovery in use; the machine's own unless a test installed a double
// (Costura.h) or a DescobertaUnica is alive.
IDescobertaDispositivos& DescobertaDispositivos();

// For its lifetime, the machine is looked at once for each kind of device
// and every later caller gets the same answer: the lists filled together at
// the window's creation see one machine, found once. The discovery in place
// before comes back when the object goes.
class DescobertaUnica final : public IDescobertaDispositivos {
public:
    DescobertaUnica();
    ~DescobertaUnica() override;
    DescobertaUnica(const DescobertaUnica&) = delete;
    DescobertaUnica& operator=(const DescobertaUnica&) = delete;

    QStringList PortasSeriais(int maiorPorta) override;
    QStringList ImpressorasInstaladas() override;
    QStringList ImpressorasUSB() override;

private:
    IDescobertaDispositivos& m_origem;
    SubstituiCostura<IDescobertaDispositivos> m_instalada{*this};
    QHash<int, QStringList> m_portas;
    std::optional<QStringList> m_impressoras;
    std::optional<QStringList> m_usb;
};

// The device behind a port name: "COMn" (any letter case, n >= 1) is the link
// comn in ${XDG_CONFIG_HOME:-$HOME/.config}/Kestramor/dosdevices when that link
// exists, else /dev/ttyS(n-1). Any other text is a device path as typed.
QString CaminhoPortaSerial(const QString& nome);

// USB printers under the given folders: every lpN of pastaDispositivos (in
// rising N), named from the IEEE-1284 model (MDL) that the kernel gives in
// pastaClasse/lpN/device/ieee1284_id, else "lpN" (also for a second printer
// of a model already named, so no two entries read the same). The machine's
// discovery uses /dev/usb and /sys/class/usbmisc.
QStringList ProcuraImpressorasUSB(const QString& pastaDispositivos, const QString& pastaClasse);
