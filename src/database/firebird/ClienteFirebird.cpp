#include "ClienteFirebird.h"

#include "BibliotecaFirebird.h"
#include "ComandoFirebird.h"
#include "SondaRede.h"
#include "TextoConexao.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

namespace {

using Relogio = std::chrono::steady_clock;

// Only the network providers: a path with no server goes to the local server
// through loopback, where the password is checked.
constexpr char kProvedores[] = "Providers = Remote, Loopback";

class SessaoFirebird;

// Everything the client holds between calls: the pool and the attachments in
// use (so that the end of the program can detach them). Only the program's
// one thread touches it; the exit hook runs on that thread too.
struct Estado {
    std::vector<std::unique_ptr<Anexo>> livres;
    std::set<SessaoFirebird*> emUso;
    bool finalizado = false;
    bool saidaRegistrada = false;
};

Estado& Cliente()
{
    static Estado* estado = new Estado; // lives until exit, after the exit hook
    return *estado;
}

void AdicionaTexto(QByteArray& dpb, char item, const QByteArray& valor)
{
    if (valor.size() > 255)
        throw EErroBanco(QStringLiteral("Connection parameter too long"));
    dpb.append(item);
    dpb.append(static_cast<char>(valor.size()));
    dpb.append(valor);
}

QByteArray Dpb(const ParametrosConexao& parametros, int segundosDeEspera)
{
    QByteArray dpb;
    dpb.append(static_cast<char>(isc_dpb_version1));
    AdicionaTexto(dpb, isc_dpb_user_name, parametros.usuario.toUtf8());
    AdicionaTexto(dpb, isc_dpb_password, parametros.senha.toUtf8());
    AdicionaTexto(dpb, isc_dpb_lc_ctype, kConjuntoCaracteresConexao);
    AdicionaTexto(dpb, isc_dpb_utf8_filename, {});
    AdicionaTexto(dpb, isc_dpb_config, kProvedores);
    dpb.append(static_cast<char>(isc_dpb_connect_timeout));
    dpb.append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(static_cast<char>((segundosDeEspera >> (8 * i)) & 0xFF));
    return dpb;
}

void Desanexa(Anexo& anexo)
{
    if (!anexo.db)
        return;
    ISC_STATUS_ARRAY status;
    anexo.biblioteca->isc_detach_database(status, &anexo.db);
    // A lost attachment may refuse the detach; its handle is of no use either way.
    anexo.db = 0;
}

bool Responde(Anexo& anexo)
{
    ISC_STATUS_ARRAY status;
    return anexo.biblioteca->fb_ping(status, &anexo.db) == 0 && !Falhou(status);
}

std::unique_ptr<Anexo> AnexaNovo(BibliotecaFirebird& biblioteca, const ParametrosConexao& parametros)
{
    const auto inicio = Relogio::now();
    const DestinoRede destino = DestinoDaStringConexao(parametros.stringConexao);
    if (SondaDestino(destino, inicio + kPrazoSonda) == ResultadoSonda::SemResposta) {
        // Worded as the library words a connection it could not make, so the
        // caller treats it as the network failure it is.
        throw EErroBanco(QStringLiteral("Unable to complete network request to host \"%1\".\r"
                                        "Failed to establish a connection.")
                             .arg(destino.host));
    }
    const auto resta = std::chrono::duration_cast<std::chrono::seconds>(kPrazoTentativa - (Relogio::now() - inicio));
    const int segundos = std::max<int>(1, static_cast<int>(resta.count()));

    const QByteArray dpb = Dpb(parametros, segundos);
    const QByteArray banco = parametros.stringConexao.toUtf8();
    if (banco.size() > SHRT_MAX)
        throw EErroBanco(QStringLiteral("Connection parameter too long"));
    auto anexo = std::make_unique<Anexo>();
    anexo->biblioteca = &biblioteca;
    anexo->chave = parametros;
    ISC_STATUS_ARRAY status;
    {
        SinaisPreservados sinais;
        biblioteca.isc_attach_database(status, static_cast<short>(banco.size()), banco.constData(), &anexo->db,
                                       static_cast<short>(dpb.size()), dpb.constData());
    }
    if (Falhou(status)) {
        anexo->db = 0;
        throw EErroBanco(biblioteca.TextoStatus(status));
    }
    return anexo;
}

// ---------------------------------------------------------------------------
// Attachments in use and the pool

class SessaoFirebird final : public ISessaoBanco {
public:
    SessaoFirebird(std::unique_ptr<Anexo> anexo, const OpcoesPool& pool) : m_anexo(std::move(anexo)), m_pool(pool)
    {
        Cliente().emUso.insert(this);
    }

    ~SessaoFirebird() override
    {
        Estado& cliente = Cliente();
        cliente.emUso.erase(this);
        if (!m_anexo->db)
            return;
        LiberaComandos(*m_anexo);
        if (!m_descartada && m_pool.ativo && !cliente.finalizado) {
            const auto mesmas = std::count_if(cliente.livres.begin(), cliente.livres.end(),
                                              [&](const auto& livre) { return livre->chave == m_anexo->chave; });
            if (mesmas < m_pool.maximo) {
                cliente.livres.push_back(std::move(m_anexo));
                return;
            }
        }
        Desanexa(*m_anexo);
    }

    std::unique_ptr<IComandoBanco> Prepara(const QString& sql, int dialeto) override
    {
        if (!m_anexo->db)
            throw EErroBanco(QStringLiteral("The database client was shut down"));
        return std::make_unique<ComandoFirebird>(*m_anexo, sql, dialeto);
    }

    void Descarta() override
    {
        m_descartada = true;
        Encerra();
    }

    // At the end of the program: nothing of it may be used again.
    void Encerra()
    {
        LiberaComandos(*m_anexo);
        Desanexa(*m_anexo);
    }

private:
    std::unique_ptr<Anexo> m_anexo;
    OpcoesPool m_pool;
    bool m_descartada = false;
};

// A kept attachment for these settings that still answers, if any.
std::unique_ptr<Anexo> TiraDoPool(Estado& cliente, const ParametrosConexao& parametros, const OpcoesPool& pool)
{
    auto& livres = cliente.livres;
    // The most recently returned first: the likeliest to be alive.
    for (auto it = livres.rbegin(); it != livres.rend();) {
        if ((*it)->chave != parametros) {
            ++it;
            continue;
        }
        std::unique_ptr<Anexo> anexo = std::move(*it);
        it = decltype(it)(livres.erase(std::next(it).base()));
        if (!pool.validar || Responde(*anexo))
            return anexo;
        Desanexa(*anexo);
    }
    return nullptr;
}

void RegistraSaida(Estado& cliente)
{
    if (cliente.saidaRegistrada)
        return;
    cliente.saidaRegistrada = true;
    std::atexit(FinalizaClienteFirebird);
}

}

std::unique_ptr<ISessaoBanco> ClienteFirebird::Conecta(const ParametrosConexao& parametros, const OpcoesPool& pool)
{
    Estado& cliente = Cliente();
    if (cliente.finalizado)
        throw EErroBanco(QStringLiteral("The database client was shut down"));
    BibliotecaFirebird& biblioteca = CarregaBibliotecaFirebird(parametros.bibliotecaCliente);
    // Registered after the library was loaded, so that it runs before the
    // library's own clean-up at exit.
    RegistraSaida(cliente);
    std::unique_ptr<Anexo> anexo;
    if (pool.ativo)
        anexo = TiraDoPool(cliente, parametros, pool);
    if (!anexo)
        anexo = AnexaNovo(biblioteca, parametros);
    return std::make_unique<SessaoFirebird>(std::move(anexo), pool);
}

int AnexosNoPool()
{
    Estado& cliente = Cliente();
    return static_cast<int>(cliente.livres.size());
}

void EsvaziaPool()
{
    Estado& cliente = Cliente();
    for (auto& anexo : cliente.livres)
        Desanexa(*anexo);
    cliente.livres.clear();
}

void FinalizaClienteFirebird()
{
    Estado& cliente = Cliente();
    if (cliente.finalizado)
        return;
    cliente.finalizado = true;
    for (SessaoFirebird* sessao : cliente.emUso)
        sessao->Encerra();
    EsvaziaPool();
    for (BibliotecaFirebird* biblioteca : BibliotecasFirebirdCarregadas()) {
        SinaisPreservados sinais;
        biblioteca->fb_shutdown(0, fb_shutrsn_app_stopped);
    }
}
