#pragma once
// The Firebird client library lookup, the settings every connection of the
// program gets, and the test of one candidate server.

#include <QString>
#include <QStringList>

class TConexaoBanco;
class TConfigServer;

// The database file in the configured folder.
inline const QString kArquivoBanco = QStringLiteral("PRAVIX.GDB");

// Where the client library is looked for, in order: the program's own folder
// (libfbclient.so.2, then libfbclient.so), then where Debian's package and
// Firebird's own installer put it.
QStringList FbClientCandidatos(const QString& pPastaPrograma);

// The first candidate that exists as a file (a link counts when its target
// does), looked up afresh at every call; "" when none does, which leaves the
// choice to the loader.
QString FbClientLocalizar();

// Applies the server settings to a connection: client library, user and
// password, server (with "/" + port when the port is not "3050" and the
// server names none), local failover and disconnected mode, pooling (at most
// 100, at least 0, validated), and the database: the folder joined to
// PRAVIX.GDB with "/" when the folder holds a "/", else with a backslash.
// The connection's own port, dialect, login prompt and auto-commit are left
// as they are.
void DbConexaoConfigurar(TConexaoBanco& pConexao, const TConfigServer& pConfig);

// Writes pServidor into ConfigServer's Server and tries a temporary
// connection configured from ConfigServer (the layer's defaults otherwise);
// True when it connected. Any failure gives False and shows nothing.
bool DbServidorTestar(const QString& pServidor);
