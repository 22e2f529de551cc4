#pragma once
// The seam between the connection and query classes (ConexaoBanco.h) and a
// database client: one real implementation over the Firebird client library
// (firebird/ClienteFirebird.h), and a scripted double in the tests.

#include "Excecoes.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// An error of the database client. Its text is the client's status lines
// joined by "\r", which the translation, the retry rule and the log read.
class EErroBanco : public Exception {
public:
    explicit EErroBanco(QString mensagem, bool conexaoPerdida = false)
        : Exception(std::move(mensagem)), m_conexaoPerdida(conexaoPerdida)
    {
    }
    // The attachment died under a call ("Error reading data from the
    // connection.", "Error writing data to the connection."): it is of no
    // further use, and a fresh one may do what this one could not.
    bool ConexaoPerdida() const { return m_conexaoPerdida; }

private:
    bool m_conexaoPerdida;
};

// What identifies an attachment. The pool keys on all of it, so an
// attachment is only ever reused for exactly the same settings.
struct ParametrosConexao {
    // Path of the client library; "" leaves the choice to the loader.
    QString bibliotecaCliente;
    QString usuario;
    QString senha;
    // "server:database", or the database alone for the local machine.
    QString stringConexao;

    bool operator==(const ParametrosConexao&) const = default;
};

struct OpcoesPool {
    bool ativo = false;
    int maximo = 100;
    int minimo = 0;
    // Each kept attachment is checked with a round trip before reuse.
    bool validar = false;
};

// The rows of a statement, read whole when it ran.
struct ResultadoConsulta {
    // Column names (aliases) as the server gives them.
    QStringList colunas;
    // One value per column; nullopt for NULL.
    std::vector<std::vector<std::optional<QString>>> linhas;
};

// One prepared statement. Destroying it releases the statement on the
// server and ends its transaction.
class IComandoBanco {
public:
    virtual ~IComandoBanco() = default;
    // Runs the statement in its own transaction, reads every row, commits.
    virtual ResultadoConsulta Executa() = 0;
};

// One attachment in use. Destroying it gives it back to the pool, or
// detaches it when it is not to be kept.
class ISessaoBanco {
public:
    virtual ~ISessaoBanco() = default;
    virtual std::unique_ptr<IComandoBanco> Prepara(const QString& sql, int dialeto) = 0;
    // The attachment was lost: it is detached, never pooled.
    virtual void Descarta() = 0;
};

class IClienteBanco {
public:
    virtual ~IClienteBanco() = default;
    // An attachment for these settings: from the pool when one is kept
    // (and answers, when validation is asked for), else a fresh one.
    // Throws EErroBanco with the client's text.
    virtual std::unique_ptr<ISessaoBanco> Conecta(const ParametrosConexao& parametros, const OpcoesPool& pool) = 0;
};

// The Firebird client, unless a test installed a double (Costura.h).
IClienteBanco& ClienteBanco();

// At program end, while the client library is still whole: releases the
// real client's statements and attachments and ends its threads. The client
// refuses new connections afterwards.
void FinalizaClienteBanco();
