/*
 * Records each call in a shared RegistroPorta that outlives the port, then either forwards the
 * call to the real port or follows the register's script. PortasGravadasInstaladas installs a
 * factory that makes each new port a recorder: it copies modelo into a fresh register and appends
 * it to registros, so the nth port made writes to registros[n-1].
 */
#include "PortaSerialGravadora.h"

#include "Excecoes.h"
#include "balanca/PortaSerialQt.h"

#include <algorithm>
#include <chrono>
#include <thread>

PortaSerialGravadora::PortaSerialGravadora(std::shared_ptr<RegistroPorta> registro, std::unique_ptr<IPortaSerial> real)
    : m_registro(std::move(registro)), m_real(std::move(real))
{
}

PortaSerialGravadora::~PortaSerialGravadora()
{
    // Set in the destructor so a test can check that the scale layer let the port go.
    m_registro->destruida = true;
}

void PortaSerialGravadora::Abre(const AjustesSerial& ajustes)
{
    // Recorded before the hook and before opening, so an open that throws still appears in
    // aberturas.
    m_registro->aberturas.push_back(ajustes);
    if (m_registro->aoAbrir)
        m_registro->aoAbrir();
    if (m_real) {
        m_real->Abre(ajustes);
    } else if (m_registro->falhaAoAbrir) {
        throw Exception(*m_registro->falhaAoAbrir);
    }
    m_aberta = true;
}

void PortaSerialGravadora::Fecha()
{
    if (m_real)
        m_real->Fecha();
    // Only a close of an open port is counted; a second Fecha counts nothing, though the real port
    // is still asked to close.
    if (m_aberta)
        ++m_registro->fechamentos;
    m_aberta = false;
}

bool PortaSerialGravadora::Aberta() const
{
    return m_aberta;
}

void PortaSerialGravadora::Descarta()
{
    ++m_registro->descartes;
    if (m_real)
        m_real->Descarta();
}

bool PortaSerialGravadora::Escreve(const QByteArray& dados, int milissegundos)
{
    // The bytes are recorded even when the real write fails.
    m_registro->escrito += dados;
    return m_real ? m_real->Escreve(dados, milissegundos) : true;
}

QByteArray PortaSerialGravadora::Le(int milissegundos)
{
    if (m_real)
        return m_real->Le(milissegundos);
    // One scripted chunk per call; when none are left, it sleeps the timeout clamped to 0..5 ms,
    // e.g. Le(1000) sleeps 5 ms and a negative timeout 0.
    if (!m_registro->leituras.empty()) {
        QByteArray parte = m_registro->leituras.front();
        m_registro->leituras.pop_front();
        return parte;
    }
    // Nothing more will come: wait as a silent line would, in short steps.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(milissegundos, 0, 5)));
    return {};
}

PortasGravadasInstaladas::PortasGravadasInstaladas(bool sobreReal)
    : m_fabrica([this, sobreReal]() -> std::unique_ptr<IPortaSerial> {
          // modelo is copied as each port is made, so later changes reach only later ports.
          auto registro = std::make_shared<RegistroPorta>(modelo);
          registros.push_back(registro);
          return std::make_unique<PortaSerialGravadora>(registro,
                                                        sobreReal ? std::make_unique<PortaSerialQt>() : nullptr);
      }),
      m_instalada(m_fabrica)
{
}
