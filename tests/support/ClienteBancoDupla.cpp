/*
 * Conecta records the parameters and pool options before asking aoConectar, so a refused
 * attachment still appears in conexoes. Each session it returns counts itself in sessoesAbertas
 * for as long as it lives. Each command recorded by a session is appended to execucoes and
 * dialetos before aoExecutar runs. Sessions and commands keep references to the client, so they
 * must not outlive it.
 */
#include "ClienteBancoDupla.h"

namespace {

class ComandoRoteiro final : public IComandoBanco {
public:
    ComandoRoteiro(ClienteBancoRoteiro& cliente, QString sql, int dialeto)
        : m_cliente(cliente), m_sql(std::move(sql)), m_dialeto(dialeto)
    {
    }
    ResultadoConsulta Executa() override
    {
        // Recorded before the hook, so a statement whose hook throws still counts.
        m_cliente.execucoes << m_sql;
        m_cliente.dialetos.push_back(m_dialeto);
        return m_cliente.aoExecutar ? m_cliente.aoExecutar(m_sql) : ResultadoConsulta{};
    }

private:
    ClienteBancoRoteiro& m_cliente;
    QString m_sql;
    int m_dialeto;
};

class SessaoRoteiro final : public ISessaoBanco {
public:
    explicit SessaoRoteiro(ClienteBancoRoteiro& cliente) : m_cliente(cliente) { ++m_cliente.sessoesAbertas; }
    ~SessaoRoteiro() override { --m_cliente.sessoesAbertas; }
    std::unique_ptr<IComandoBanco> Prepara(const QString& sql, int dialeto) override
    {
        return std::make_unique<ComandoRoteiro>(m_cliente, sql, dialeto);
    }
    // Only counts; sessoesAbertas falls only when the session is destroyed.
    void Descarta() override { ++m_cliente.descartadas; }

private:
    ClienteBancoRoteiro& m_cliente;
};

}

std::unique_ptr<ISessaoBanco> ClienteBancoRoteiro::Conecta(const ParametrosConexao& parametros, const OpcoesPool& pool)
{
    conexoes.push_back(parametros);
    pools.push_back(pool);
    if (aoConectar)
        aoConectar(parametros);
    return std::make_unique<SessaoRoteiro>(*this);
}

QString ServidorDaConexao(const QString& stringConexao)
{
    // "host:/data/db.fdb" gives "host", and "/data/db.fdb", which has no colon, gives "".
    const qsizetype doisPontos = stringConexao.indexOf(u':');
    return doisPontos < 0 ? QString() : stringConexao.left(doisPontos);
}

QStringList ServidoresConectados(const ClienteBancoRoteiro& cliente)
{
    QStringList servidores;
    for (const auto& conexao : cliente.conexoes)
        servidores << ServidorDaConexao(conexao.stringConexao);
    return servidores;
}
