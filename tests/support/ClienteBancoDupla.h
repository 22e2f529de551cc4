#pragma once
// A scripted database client: it records every attachment and statement
// asked of it and answers as the test says, with no server.

#include "ClienteBanco.h"
#include "Costura.h"

#include <QStringList>

#include <functional>
#include <vector>

class ClienteBancoRoteiro final : public IClienteBanco {
public:
    ClienteBancoRoteiro() = default;
    ClienteBancoRoteiro(const ClienteBancoRoteiro&) = delete;
    ClienteBancoRoteiro& operator=(const ClienteBancoRoteiro&) = delete;

    std::unique_ptr<ISessaoBanco> Conecta(const ParametrosConexao& parametros, const OpcoesPool& pool) override;

    // Decides each attachment, after it was recorded: throw EErroBanco to
    // refuse it. Accepts when unset.
    std::function<void(const ParametrosConexao&)> aoConectar;
    // Runs each statement, after it was recorded: the rows, or throw
    // EErroBanco. No rows when unset.
    std::function<ResultadoConsulta(const QString& sql)> aoExecutar;

    std::vector<ParametrosConexao> conexoes;
    std::vector<OpcoesPool> pools;
    // Statements run (one entry per execution) and their dialects.
    QStringList execucoes;
    std::vector<int> dialetos;
    int sessoesAbertas = 0;
    int descartadas = 0;

private:
    // In place of the Firebird client for the double's lifetime.
    SubstituiCostura<IClienteBanco> m_instalado{*this};
};

// The server a connect string names: what comes before its first ":" ("" for
// a local path), so the tests use database folders without ":".
QString ServidorDaConexao(const QString& stringConexao);

// The servers of the attachments asked for, in order (ServidorDaConexao).
QStringList ServidoresConectados(const ClienteBancoRoteiro& cliente);
