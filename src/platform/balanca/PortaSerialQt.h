#pragma once
// The serial port on Qt SerialPort.

#include "PortaSerial.h"

#include <QSerialPort>

// The settings in Qt's terms.
struct AjustesQSerialPort {
    QString nomePorta;
    qint32 velocidade;
    QSerialPort::DataBits dados;
    QSerialPort::Parity paridade;
    QSerialPort::StopBits parada;
    QSerialPort::FlowControl fluxo;
};

// Maps checked settings to Qt's. A path that is not absolute gets "./" in
// front, or Qt would look for it under /dev rather than where it was typed.
// Linux serial lines have no 1.5 stop bits and no DTR/DSR flow control:
// 1.5 is asked as 2, which the UART sends as 1.5 with 5 data bits (the only
// size that allows 1.5); DTR/DSR opens with no flow control, and the line
// opens with DTR raised, which is what a scale set to DTR/DSR waits for.
// Throws Exception on a value outside its enumeration.
AjustesQSerialPort ParaQSerialPort(const AjustesSerial& ajustes);

class PortaSerialQt final : public IPortaSerial {
public:
    void Abre(const AjustesSerial& ajustes) override;
    void Fecha() override;
    bool Aberta() const override { return m_porta.isOpen(); }
    void Descarta() override;
    bool Escreve(const QByteArray& dados, int milissegundos) override;
    QByteArray Le(int milissegundos) override;

private:
    [[noreturn]] void FalhaDispositivo(const QString& operacao);

    QSerialPort m_porta;
    QString m_descricao; // the port as shown in error texts
};
