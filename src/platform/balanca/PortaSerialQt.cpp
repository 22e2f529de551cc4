/*
 * Drives a serial device through QSerialPort and turns Qt's errors into texts for the user. Abre
 * closes any open port, maps the checked settings with ParaQSerialPort (which throws on a value
 * outside its enumeration), sets them all and only then opens. After an open, Escreve and Le treat
 * a time-out as a normal result (false or empty) and hand any other error to FalhaDispositivo,
 * which throws. Each error code is read and then cleared, so a later call never sees an error left
 * over from an earlier one.
 */
#include "PortaSerialQt.h"

#include "Excecoes.h"

#include <QFile>

#include <cerrno>

#include <unistd.h>

namespace {

// Being noreturn lets each mapping function end after its switch without a return value.
[[noreturn]] void AjusteInvalido()
{
    throw Exception(QStringLiteral("Ajuste de porta serial inválido."));
}

QSerialPort::DataBits DadosQt(qint32 bits)
{
    switch (bits) {
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    case 8: return QSerialPort::Data8;
    // Any size other than 5 to 8 lands here.
    default: AjusteInvalido();
    }
}

QSerialPort::Parity ParidadeQt(TParidade paridade)
{
    switch (paridade) {
    case TParidade::pNone: return QSerialPort::NoParity;
    case TParidade::pOdd: return QSerialPort::OddParity;
    case TParidade::pEven: return QSerialPort::EvenParity;
    case TParidade::pMark: return QSerialPort::MarkParity;
    case TParidade::pSpace: return QSerialPort::SpaceParity;
    }
    // Reached only when the enumeration holds a number outside its named values.
    AjusteInvalido();
}

QSerialPort::StopBits ParadaQt(TBitsParada parada)
{
    switch (parada) {
    case TBitsParada::s1: return QSerialPort::OneStop;
    case TBitsParada::s1eMeio:
    case TBitsParada::s2: return QSerialPort::TwoStop;
    }
    AjusteInvalido();
}

QSerialPort::FlowControl FluxoQt(TControleFluxo fluxo)
{
    switch (fluxo) {
    case TControleFluxo::hsNenhum:
    case TControleFluxo::hsDTR_DSR: return QSerialPort::NoFlowControl;
    case TControleFluxo::hsXON_XOFF: return QSerialPort::SoftwareControl;
    case TControleFluxo::hsRTS_CTS: return QSerialPort::HardwareControl;
    }
    AjusteInvalido();
}

// Whether this user may not read and write the device at all.
bool SemPermissao(const QString& caminho)
{
    // Only a failed access looks at errno, read at once after the call. Any other cause, such as a
    // missing file, counts as permission held, so a permission error at the open is reported as
    // the port being in use.
    return ::access(QFile::encodeName(caminho).constData(), R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM);
}

} // namespace

QString TextoErroPorta(QSerialPort::SerialPortError erro, OperacaoPorta operacao, const QString& porta,
                       bool semPermissao)
{
    // Open errors get a text naming the cause; a later error names the line gone or the operation
    // that failed.
    if (operacao == OperacaoPorta::Abrir) {
        const QString abrir = QStringLiteral("Não foi possível abrir a porta serial %1").arg(porta);
        switch (erro) {
        case QSerialPort::DeviceNotFoundError:
            return abrir
                   + QStringLiteral(": o dispositivo não existe. Verifique se a balança está conectada e se o "
                                    "nome da porta está certo.");
        case QSerialPort::PermissionError:
            return abrir
                   + (semPermissao ? QStringLiteral(": o usuário não tem permissão para usar o dispositivo.")
                                   : QStringLiteral(": a porta está em uso por outro programa."));
        case QSerialPort::UnsupportedOperationError:
            return abrir
                   + QStringLiteral(": o dispositivo não é uma porta serial ou não aceita os ajustes escolhidos.");
        case QSerialPort::ResourceError:
            return abrir + QStringLiteral(": o dispositivo não responde. Verifique se a balança está conectada.");
        default: return abrir + u'.';
        }
    }
    switch (erro) {
    // The line failing under an open port: on a serial line that is the
    // device gone (a USB adapter pulled out, the scale's cable).
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError: return QStringLiteral("A balança foi desconectada da porta serial %1.").arg(porta);
    default:
        // Abrir never reaches this switch, so only reading and writing are told apart.
        return operacao == OperacaoPorta::Ler
                   ? QStringLiteral("Não foi possível ler da porta serial %1.").arg(porta)
                   : QStringLiteral("Não foi possível enviar o pedido à balança pela porta serial %1.").arg(porta);
    }
}

AjustesQSerialPort ParaQSerialPort(const AjustesSerial& ajustes)
{
    QString nome = ajustes.caminho;
    // A relative path is kept where it was typed: "ttyUSB0" becomes "./ttyUSB0", while
    // "/dev/ttyUSB0" and "./x" stay as they are.
    if (!nome.startsWith(u'/') && !nome.startsWith(QStringLiteral("./")) && !nome.startsWith(QStringLiteral("../")))
        nome.prepend(QStringLiteral("./"));
    return {nome,
            ajustes.velocidade,
            DadosQt(ajustes.bitsDados),
            ParidadeQt(ajustes.paridade),
            ParadaQt(ajustes.parada),
            FluxoQt(ajustes.fluxo)};
}

void PortaSerialQt::Abre(const AjustesSerial& ajustes)
{
    Fecha();
    const AjustesQSerialPort qt = ParaQSerialPort(ajustes);
    // When the name stands for another path, both appear, as in "COM1 (/dev/ttyS0)".
    m_descricao =
        ajustes.nome == ajustes.caminho ? ajustes.nome : QStringLiteral("%1 (%2)").arg(ajustes.nome, ajustes.caminho);
    // Everything is set before the device opens: Qt applies it at the open,
    // and some devices refuse a change of data bits or parity afterwards.
    m_porta.setPortName(qt.nomePorta);
    m_porta.setBaudRate(qt.velocidade);
    m_porta.setDataBits(qt.dados);
    m_porta.setParity(qt.paridade);
    m_porta.setStopBits(qt.parada);
    m_porta.setFlowControl(qt.fluxo);
    if (!m_porta.open(QIODevice::ReadWrite)) {
        // The code is taken before clearError, which the next operation needs so as not to see
        // this failure again.
        const QSerialPort::SerialPortError erro = m_porta.error();
        m_porta.clearError();
        // The access check runs only for a permission error, the one case whose text depends on
        // it.
        throw Exception(TextoErroPorta(erro, OperacaoPorta::Abrir, m_descricao,
                                       erro == QSerialPort::PermissionError && SemPermissao(qt.nomePorta)));
    }
}

void PortaSerialQt::Fecha()
{
    if (m_porta.isOpen())
        m_porta.close();
    // Cleared even when the port was not open, so a new open starts with no stale error.
    m_porta.clearError();
}

void PortaSerialQt::Descarta()
{
    // clear drops the system's input buffer; readAll then empties what Qt had already buffered.
    m_porta.clear(QSerialPort::Input);
    m_porta.readAll();
}

bool PortaSerialQt::Escreve(const QByteArray& dados, int milissegundos)
{
    // write only queues bytes in Qt's buffer; a short count is a failure at once.
    if (m_porta.write(dados) != dados.size())
        FalhaDispositivo(OperacaoPorta::Escrever);
    const QDeadlineTimer prazo(milissegundos);
    // waitForBytesWritten can return after part of the data has gone, so it is called again with
    // what is left of the one deadline.
    while (m_porta.bytesToWrite() > 0) {
        if (!m_porta.waitForBytesWritten(Restante(prazo))) {
            // A time-out or no error means the bytes were held back, which is not a failure of the
            // device.
            if (m_porta.error() != QSerialPort::TimeoutError && m_porta.error() != QSerialPort::NoError)
                FalhaDispositivo(OperacaoPorta::Escrever);
            m_porta.clearError();
            return false;
        }
    }
    return true;
}

QByteArray PortaSerialQt::Le(int milissegundos)
{
    // Bytes already buffered are returned without waiting.
    if (m_porta.bytesAvailable() == 0 && !m_porta.waitForReadyRead(milissegundos)) {
        if (m_porta.error() != QSerialPort::TimeoutError && m_porta.error() != QSerialPort::NoError)
            FalhaDispositivo(OperacaoPorta::Ler);
        m_porta.clearError();
        return {};
    }
    // Returns everything buffered, which may be more than the first byte waited for.
    return m_porta.readAll();
}

void PortaSerialQt::FalhaDispositivo(OperacaoPorta operacao)
{
    const QSerialPort::SerialPortError erro = m_porta.error();
    // Cleared before the throw, so the port object can be used or reopened afterwards.
    m_porta.clearError();
    throw Exception(TextoErroPorta(erro, operacao, m_descricao));
}
