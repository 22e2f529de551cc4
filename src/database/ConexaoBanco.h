#pragma once
// The program's own database connection and query classes, over the client
// seam of ClienteBanco.h. They hold the settings the data module sets and
// behave as the rest of the program relies on:
//
// - Every failure is an EErroBanco whose text is the client's status lines
//   joined by "\r".
// - Auto-commit: each statement runs in a transaction of its own, committed
//   when its rows have been read. It is the only mode of this layer.
// - Disconnected mode: a query reads all its rows when it opens, so they stay
//   readable after the statement is released and the connection closed.
// - Local failover: when a statement fails because the attachment was lost,
//   the connection re-attaches once with the same settings and runs the
//   statement again. When the re-attach fails, its own error ("Unable to
//   complete network request to host ...") is what the caller sees, and the
//   next statement on the connection re-attaches again.
// - Pooling: closing gives the attachment back to the client's pool (at most
//   MaxPoolSize kept per set of settings, checked before reuse when Validate).
// - No login dialog: a connection never asks for credentials.

#include "ClienteBanco.h"
#include "PortaFirebird.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TConsultaBanco;

class TConexaoBanco : public QObject {
    Q_OBJECT
public:
    explicit TConexaoBanco(QObject* parent = nullptr);
    // Closes the connection; its queries keep their rows.
    ~TConexaoBanco() override;

    // Path of the Firebird client library; "" lets the loader find
    // libfbclient.so.2.
    QString ClientLibrary;
    QString Username;
    QString Password;
    // Host name or address, optionally with "/" and a port or service name;
    // empty for the local machine.
    QString Server;
    // Path of the database file as the server sees it.
    QString Database;
    // Port of a server text that names none; "3050", Firebird's own, adds nothing.
    QString Port = kPortaFirebirdPadrao.toString();
    // Dialect in which statements are prepared.
    int SQLDialect = 3;
    // Kept for the settings that set it: there is no login dialog.
    bool LoginPrompt = false;
    // Only true is supported (see above); Connect refuses false.
    bool AutoCommit = true;
    struct {
        bool LocalFailover = false;
        bool DisconnectedMode = false;
    } Options;
    bool Pooling = false;
    struct {
        int MaxPoolSize = 100;
        int MinPoolSize = 0;
        bool Validate = false;
    } PoolingOptions;
    // Runs before every opening of a closed connection; what it sets is used
    // for that opening. An error raised in it stops the opening.
    std::function<void(QObject* Sender)> BeforeConnect;

    // Opens the connection (BeforeConnect first). Does nothing when it is
    // already open. Throws EErroBanco when it cannot be made, and before any
    // attempt when the server text names a port number outside 1 to 65535.
    void Connect();
    // Releases the statements of its queries and gives the attachment back.
    void Close();
    bool Connected() const { return m_conectada; }

    // The client's connect string: "server[/port]:database"; no server is
    // "localhost", and a bare IPv6 address gets its brackets.
    QString StringConexao() const;

private:
    // The "server[/port]" part of the connect string.
    QString NoDoServidor() const;
    friend class TConsultaBanco;

    // The attachment, made again when the last one was lost.
    ISessaoBanco& Sessao();
    // Runs `acao` on the attachment; on a lost attachment, re-attaches once
    // and runs it again (local failover).
    template <typename Acao>
    auto ComFailover(Acao&& acao) -> decltype(acao(std::declval<ISessaoBanco&>()));
    void Desanexa(bool perdida);
    void Registra(TConsultaBanco* consulta);
    void Esquece(TConsultaBanco* consulta);

    bool m_conectada = false;
    ParametrosConexao m_parametros;
    OpcoesPool m_pool;
    std::unique_ptr<ISessaoBanco> m_sessao;
    std::vector<TConsultaBanco*> m_consultas;
};

class TConsultaBanco : public QObject {
    Q_OBJECT
public:
    explicit TConsultaBanco(QObject* parent = nullptr);
    ~TConsultaBanco() override;

    // Only true is supported; there are no explicit transactions.
    bool AutoCommit = true;
    // The statement text.
    QString SQL;

    TConexaoBanco* Connection() const { return m_conexao; }
    void setConnection(TConexaoBanco* conexao);

    // Checks the statement on the server. Needs an open connection.
    void Prepare();
    // Runs the statement and reads all its rows; the first row is current.
    void Open();
    // Forgets the rows and releases the statement.
    void Close();
    bool Active() const { return m_ativa; }

    void First();
    void Last();
    bool IsEmpty() const;
    // The value of a column of the current row as text, by its name (any
    // letter case); NULL, and every field of an empty result, is "". Throws
    // EErroBanco when the query has no such column (or is not open).
    QString CampoTexto(const QString& pNome) const;

private:
    friend class TConexaoBanco;
    // Drops the prepared statement (the connection is closing or was lost).
    void LiberaComando();

    TConexaoBanco* m_conexao = nullptr;
    std::unique_ptr<IComandoBanco> m_comando;
    QString m_sqlPreparado;
    bool m_ativa = false;
    ResultadoConsulta m_resultado;
    qsizetype m_linha = 0;
};
