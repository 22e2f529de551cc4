#include "PortaSerialQt.h"

#include "Excecoes.h"

namespace {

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

} // namespace

AjustesQSerialPort ParaQSerialPort(const AjustesSerial& ajustes)
{
    QString nome = ajustes.caminho;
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
    m_descricao = ajustes.nome == ajustes.caminho ? ajustes.nome
                                                   : QStringLiteral("%1 (%2)").arg(ajustes.nome, ajustes.caminho);
    // Everything is set before the device opens: Qt applies it at the open,
    // and some devices refuse a change of data bits or parity afterwards.
    m_porta.setPortName(qt.nomePorta);
    m_porta.setBaudRate(qt.velocidade);
    m_porta.setDataBits(qt.dados);
    m_porta.setParity(qt.paridade);
    m_porta.setStopBits(qt.parada);
    m_porta.setFlowControl(qt.fluxo);
    if (!m_porta.open(QIODevice::ReadWrite)) {
        const QString motivo = m_porta.errorString();
        m_porta.clearError();
        throw Exception(QStringLiteral("Não foi possível abrir a porta serial %1: %2").arg(m_descricao, motivo));
    }
}

void PortaSerialQt::Fecha()
{
    if (m_porta.isOpen())
        m_porta.close();
    m_porta.clearError();
}

void PortaSerialQt::Descarta()
{
    m_porta.clear(QSerialPort::Input);
    m_porta.readAll();
}

bool PortaSerialQt::Escreve(const QByteArray& dados, int milissegundos)
{
    if (m_porta.write(dados) != dados.size())
        FalhaDispositivo(QStringLiteral("escrever na"));
    const QDeadlineTimer prazo(milissegundos);
    while (m_porta.bytesToWrite() > 0) {
        if (!m_porta.waitForBytesWritten(Restante(prazo))) {
            if (m_porta.error() != QSerialPort::TimeoutError && m_porta.error() != QSerialPort::NoError)
                FalhaDispositivo(QStringLiteral("escrever na"));
            m_porta.clearError();
            return false;
        }
    }
    return true;
}

QByteArray PortaSerialQt::Le(int milissegundos)
{
    if (m_porta.bytesAvailable() == 0 && !m_porta.waitForReadyRead(milissegundos)) {
        if (m_porta.error() != QSerialPort::TimeoutError && m_porta.error() != QSerialPort::NoError)
            FalhaDispositivo(QStringLiteral("ler da"));
        m_porta.clearError();
        return {};
    }
    return m_porta.readAll();
}

void PortaSerialQt::FalhaDispositivo(const QString& operacao)
{
    const QString motivo = m_porta.errorString();
    m_porta.clearError();
    throw Exception(QStringLiteral("Não foi possível %1 porta serial %2: %3").arg(operacao, m_descricao, motivo));
}
