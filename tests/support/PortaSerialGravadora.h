#pragma once
// A serial port double that records what the scale layer did with it: the
// settings of each open, the bytes written, discards and closes, and its own
// end. It answers reads from a script, or passes everything on to a real
// port when it is given one (to watch a real serial line).

#include "Costura.h"
#include "balanca/PortaSerial.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What happened to one port; the test keeps it after the port is gone.
struct RegistroPorta {
    std::vector<AjustesSerial> aberturas;
    QByteArray escrito;
    int descartes = 0;
    int fechamentos = 0;
    bool destruida = false;

    // Script of a port without a real one behind it.
    std::optional<QString> falhaAoAbrir; // Abre throws Exception with this text
    std::deque<QByteArray> leituras;     // one per Le; none left: Le waits and gives nothing
    std::function<void()> aoAbrir;       // runs inside Abre, before the device opens
};

class PortaSerialGravadora final : public IPortaSerial {
public:
    explicit PortaSerialGravadora(std::shared_ptr<RegistroPorta> registro,
                                  std::unique_ptr<IPortaSerial> real = nullptr);
    ~PortaSerialGravadora() override;

    void Abre(const AjustesSerial& ajustes) override;
    void Fecha() override;
    bool Aberta() const override;
    void Descarta() override;
    bool Escreve(const QByteArray& dados, int milissegundos) override;
    QByteArray Le(int milissegundos) override;

private:
    std::shared_ptr<RegistroPorta> m_registro;
    std::unique_ptr<IPortaSerial> m_real;
    bool m_aberta = false;
};

// Makes every new port a recording one for a scope (over a real Qt port when
// `sobreReal`); the registers of the ports made, in order.
class PortasGravadasInstaladas {
public:
    explicit PortasGravadasInstaladas(bool sobreReal = false);
    PortasGravadasInstaladas(const PortasGravadasInstaladas&) = delete;
    PortasGravadasInstaladas& operator=(const PortasGravadasInstaladas&) = delete;

    // Set up before a port is made: the registers of the next ports start from it.
    RegistroPorta modelo;
    std::vector<std::shared_ptr<RegistroPorta>> registros;

private:
    FabricaPortaSerial m_fabrica;
    SubstituiCostura<FabricaPortaSerial> m_instalada;
};
