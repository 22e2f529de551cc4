#include "Balanca.h"

#include "Ambiente.h"
#include "Costura.h"
#include "Excecoes.h"
#include "dispositivos/Dispositivos.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace {

// What a read keeps of the bytes received: far more than any answer, so a
// scale that sends without end never makes it grow.
constexpr qsizetype LimiteRecebido = 4096;
constexpr qsizetype MantidoRecebido = 512;

// The longest stretch of a reading without a look at the end of the run: a
// signal ends a reading with a long time-out within about this.
constexpr int FatiaLeituraMs = 100;

// The line settings as the port opens them, or an Exception saying which
// setting has no meaning.
AjustesSerial AjustesDoDispositivo(const TDispositivoSerial& device)
{
    if (device.Porta.isEmpty())
        throw Exception(QStringLiteral("Nenhuma porta serial informada para a balança."));
    if (device.Baud <= 0)
        throw Exception(QStringLiteral("Velocidade inválida para a balança: %1.").arg(device.Baud));
    if (device.Data < 5 || device.Data > 8)
        throw Exception(
            QStringLiteral("Bits de dados inválidos para a balança: %1. Use 5, 6, 7 ou 8.").arg(device.Data));

    switch (device.Parity) {
    case TParidade::pNone:
    case TParidade::pOdd:
    case TParidade::pEven:
    case TParidade::pMark:
    case TParidade::pSpace: break;
    default: throw Exception(QStringLiteral("Paridade da balança não escolhida ou inválida."));
    }
    switch (device.HandShake) {
    case TControleFluxo::hsNenhum:
    case TControleFluxo::hsXON_XOFF:
    case TControleFluxo::hsRTS_CTS:
    case TControleFluxo::hsDTR_DSR: break;
    default: throw Exception(QStringLiteral("Handshaking da balança não escolhido ou inválido."));
    }
    switch (device.Stop) {
    case TBitsParada::s1: break;
    // A serial line sends 1.5 stop bits only with 5 data bits, and 2 only
    // with more; the other pairs cannot be set.
    case TBitsParada::s1eMeio:
        if (device.Data != 5)
            throw Exception(QStringLiteral("1,5 bit de parada só é possível com 5 bits de dados."));
        break;
    case TBitsParada::s2:
        if (device.Data == 5)
            throw Exception(QStringLiteral("2 bits de parada não são possíveis com 5 bits de dados."));
        break;
    default: throw Exception(QStringLiteral("Bits de parada da balança não escolhidos ou inválidos."));
    }

    return {device.Porta,    CaminhoPortaSerial(device.Porta), device.Baud, device.Data, device.Parity, device.Stop,
            device.HandShake};
}

// The real factory: plain scale objects.
struct FabricaTBalanca : FabricaBalanca {
    FabricaTBalanca() : FabricaBalanca([] { return std::make_unique<TBalanca>(); }) {}
};

} // namespace

TBalanca::TBalanca() : TBalanca(CriaPortaSerial()) {}

TBalanca::TBalanca(std::unique_ptr<IPortaSerial> porta) : m_porta(std::move(porta)) {}

TBalanca::~TBalanca()
{
    // Not virtual dispatch here: the object being destroyed is this class.
    TBalanca::Desativar();
}

bool TBalanca::Ativo() const
{
    return m_leitor != nullptr;
}

void TBalanca::Ativar()
{
    if (Ativo())
        return;
    std::unique_ptr<ILeitorBalanca> leitor = CriaLeitorBalanca(Modelo);
    if (!leitor) {
        if (Modelo == TModeloBalanca::balNenhum)
            throw Exception(
                QStringLiteral("Nenhum modelo de balança escolhido. Escolha o modelo da balança e tente de novo."));
        throw Exception(QStringLiteral("Modelo de balança desconhecido: %1.").arg(static_cast<int>(Modelo)));
    }
    m_porta->Abre(AjustesDoDispositivo(Device));
    m_leitor = std::move(leitor);
}

void TBalanca::Desativar()
{
    m_leitor.reset();
    m_porta->Fecha();
}

double TBalanca::LePeso(int MillisecTimeOut)
{
    if (!Ativo())
        throw Exception(QStringLiteral("A balança não está ativa."));
    m_ultimoPesoLido = CodigoPeso::SemResposta;
    const QDeadlineTimer prazo(std::max(0, MillisecTimeOut));

    // Only what comes after the request answers it.
    m_porta->Descarta();
    const QByteArray pedido = m_leitor->Pedido();
    if (!pedido.isEmpty() && !m_porta->Escreve(pedido, Restante(prazo)))
        return m_ultimoPesoLido;

    QByteArray recebido;
    bool chegouAlgo = false;
    do {
        // The program is ending (a signal): the answer is no longer wanted.
        if (Ambiente().TerminoPedido())
            throw EAbort();
        const QByteArray parte = m_porta->Le(std::min(Restante(prazo), FatiaLeituraMs));
        chegouAlgo = chegouAlgo || !parte.isEmpty();
        recebido += parte;
        if (const std::optional<double> leitura = m_leitor->Interpreta(recebido)) {
            m_ultimoPesoLido = *leitura;
            return m_ultimoPesoLido;
        }
        if (recebido.size() > LimiteRecebido)
            recebido.remove(0, recebido.size() - MantidoRecebido);
    } while (!prazo.hasExpired());
    // Bytes that never made an answer (a wrong speed, a wrong model, an
    // answer cut off) are a reading error; only silence is the time-out.
    if (chegouAlgo)
        m_ultimoPesoLido = CodigoPeso::ErroLeitura;
    return m_ultimoPesoLido;
}

double TBalanca::UltimoPesoLido() const
{
    return m_ultimoPesoLido;
}

std::unique_ptr<TBalanca> CriaBalanca()
{
    return Costura<FabricaBalanca>::Atual<FabricaTBalanca>()();
}
