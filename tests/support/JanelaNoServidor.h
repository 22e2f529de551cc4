#pragma once
// The main window's database settings typed for a database on a test
// Firebird server: used by the tests and by the benchmarks alike, so it
// needs no test framework.

class QString;
class ServidorFirebird;
class TfrmPrincipal;

// Location on the server, no offline database, no database variables,
// SYSDBA with `senha` as typed, the server's port and the folder `pasta`.
void ApontaJanelaParaOServidor(TfrmPrincipal& janela, const ServidorFirebird& servidor, const QString& pasta,
                               const QString& senha);
// The same with the password that the server accepts.
void ApontaJanelaParaOServidor(TfrmPrincipal& janela, const ServidorFirebird& servidor, const QString& pasta);
