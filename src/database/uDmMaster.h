#pragma once
// The data module: the program's one database connection IBServer, the
// connect and the connection test with the values on screen, and query
// execution with its network retries and failed-command log.
//
// How the rest of the program reads the database (the device lookup does
// exactly this):
//
//     const auto fecha = qScopeGuard([] {            // last, in every outcome
//         if (DmMaster->IBServer->Connected()) DmMaster->IBServer->Close();
//     });
//     if (!DmMaster->DbConectar(form))               // shows its own message on failure
//         return false;
//     TConsultaBanco* query = nullptr;
//     QueryCriar(DmMaster->IBServer, query);         // auto-commit, no transaction
//     const auto libera = qScopeGuard([&query] {
//         query->Close();
//         delete query;
//     });
//     SQLExecutar(query, sql, false, false);         // returns only on success
//     if (!query->IsEmpty()) ip = query->CampoTexto("Ip");
//
// A query that fails for good has been logged and shown, the program has
// been asked to end, and SQLExecutar raises EAbort: the callers' guards
// free the query and close the connection, and the event handler's edge
// drops it silently.

#include "ConexaoBanco.h"

#include <QDate>
#include <QObject>
#include <QString>

class QWidget;

class TDmMaster : public QObject {
    Q_OBJECT
public:
    explicit TDmMaster(QObject* parent = nullptr);
    ~TDmMaster() override;

    // Dialect 1, no login prompt, port property "3050" (the configured port
    // travels in the server text); closed between uses.
    TConexaoBanco* const IBServer;

    // Bound to IBServer's BeforeConnect: applies ConfigServer to it.
    void IBServerBeforeConnect(QObject* Sender);

    // Opens IBServer with the values on screen (ConfigServerCarregar, which
    // may ask "Banco local?"), closing it first when open; True when it is
    // open, and it is left open for the caller. False after showing
    // "Não foi possível conectar:" + the client's text, or "Não foi possível
    // conectar!" when it ended unconnected. Works on the global DmMaster.
    bool DbConectar(QWidget* pChamadoPeloForm);

    // The "Testar a conexão" button: DbConectar, then "Conectado com
    // sucesso!"; IBServer is closed afterwards in every outcome.
    bool DbConecxaoTestar(QWidget* pChamadoPeloForm);
};

extern TDmMaster* DmMaster;
// The calendar date on which the program started, set by the main window
// when it is created: the failed-command log names its folders and files by it.
extern QDate DataDoSistema;

// Network retries still allowed to the running execution; back to 5 after
// every success and every failure that ends the program. One counter for
// every query: a global, not a local of the execution.
extern int vSQLTentativas;
// Text of the current failure; empty while an execution runs without one.
// The execution builds its message in it; nothing else in the program reads
// it afterwards. It stays a global so that what the last execution met can
// be seen from outside (the tests look at it).
extern QString vSQLErro;

// A new query on pConexao, owned by the application object (freed at the
// end if nobody frees it first), in auto-commit mode. Always True.
bool QueryCriar(TConexaoBanco* pConexao, TConsultaBanco*& pQuery);

// Opens pQuery with pSQL (showing the database wait cursor unless
// pSemCursor; moving to the last row and back when pUltimoPrimeiro) and
// answers True. When the connection to the server is lost or refused, waits
// 5000 ms and tries again, up to 5 times. Any other failure, and a
// connection that stays lost, is written to the log, shown in Portuguese,
// asks the program to end and raises EAbort. The cursor ends as the default
// cursor in every outcome. The query is never freed here.
bool SQLExecutar(TConsultaBanco*& pQuery, const QString& pSQL, bool pUltimoPrimeiro, bool pSemCursor);

// vSQLTentativas := 5; empties vSQLErro when pLimparErro.
void SQLTentativasReiniciar(bool pLimparErro);

// Writes the log of a failed command and gives its path in pArquivo:
// <log folder>/YYYY-MM/YYYY-MM-DD_HHMMSS_SQL.LOG, month and day of the
// start-up date, time of the clock. A second failure in the same second
// gets "_2" (then "_3", ...) before "_SQL.LOG" instead of replacing the first.
void SQLLogGravar(const QString& pErro, const QString& pSQL, QString& pArquivo);

// ${XDG_STATE_HOME:-$HOME/.local/state}/Kestramor/Pravix/Log/
QString PastaLogSQL();
