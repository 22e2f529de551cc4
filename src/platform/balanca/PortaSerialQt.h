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

// What was being done with the port when Qt reported an error.
enum class OperacaoPorta { Abrir, Ler, Escrever };

// The text shown for an error of Qt SerialPort, naming the port as given.
// Qt's own texts are English, or the text of whatever system call failed
// last (not always the one that matters), so only the error's kind is used.
// `semPermissao`: the device refuses this user; otherwise a permission
// error at the open is the port held by another program (Qt's lock file,
// or the device opened for exclusive use).
QString TextoErroPorta(QSerialPort::SerialPortError erro, OperacaoPorta operacao, const QString& porta,
                       bool semPermissao = false);

class PortaSerialQt final : public IPortaSerial {
public:
    void Abre(const AjustesSerial& ajustes) override;
    void Fecha() override;
    bool Aberta() const override { return m_porta.isOpen(); }
    void Descarta() override;
    bool Escreve(const QByteArray& dados, int milissegundos) override;
    QByteArray Le(int milissegundos) override;

private:
    [[noreturn]] void FalhaDispositivo(OperacaoPorta operacao);

    QSerialPort m_porta;
    QString m_descricao; // the port as shown in error texts
};
