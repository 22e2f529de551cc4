#pragma once
// The throwaway Firebird server of the tests (scripts/servidor-firebird-teste.sh):
// its own folder, configuration, SYSDBA password and port on 127.0.0.1.
//
//     const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
//     const QString pasta = servidor.CriaBanco("create table T (A integer);");
//     // a client reaches it as servidor.StringConexao(pasta + "/PRAVIX.GDB")
//
// Every failure throws std::runtime_error, which GoogleTest reports as the
// test's failure with its text.

#include <QString>

#include <memory>

class ServidorFirebird {
public:
    // The server that the test run started (scripts/test.sh starts one and
    // names it in PRAVIX_FB_* variables). Throws, saying how to start it,
    // when there is none: a test that needs it never passes without it.
    static const ServidorFirebird& DaExecucao();

    // A server of its own, in a new folder on a free port, stopped and
    // removed when destroyed: for the tests that kill and restart it.
    static std::unique_ptr<ServidorFirebird> Proprio();

    ~ServidorFirebird();
    ServidorFirebird(const ServidorFirebird&) = delete;
    ServidorFirebird& operator=(const ServidorFirebird&) = delete;

    int Porta() const { return m_porta; }
    // SYSDBA's password. It ends with the suffix that the program appends to
    // the typed password, so SenhaDigitada() is what a user types.
    QString Senha() const { return m_senha; }
    QString SenhaDigitada() const;
    QString Pasta() const { return m_pasta; }

    // A new database (dialect 1 unless told, default character set WIN1252)
    // named PRAVIX.GDB in a folder of its own, with `sql` run in it
    // (statements ending in ";"). Returns the folder. Dialect 3 is for the
    // quoted names a dialect 1 database cannot have ("Preço").
    QString CriaBanco(const QString& sql = {}, int dialeto = 1) const;
    // Runs statements (each ending in ";") on a database file and commits.
    void ExecutaSQL(const QString& banco, const QString& sql) const;
    // "127.0.0.1/port:" + banco.
    QString StringConexao(const QString& banco) const;

    // Only for a server of its own: SIGKILL, then waits until its port is free.
    void Mata();
    // Starts it again in its folder, on the same port and with the same password.
    void Reinicia();

    // The table of registered evaluation devices, as the shop database has it.
    static QString SqlTabelaCelular();

private:
    ServidorFirebird() = default;
    void LeAmbiente(const QString& texto);

    QString m_pasta;
    int m_porta = 0;
    QString m_senha;
    qint64 m_pid = 0;
    bool m_proprio = false;
};

// `texto` as an SQL string literal: in single quotes, each quote inside doubled.
QString AspasSql(const QString& texto);
