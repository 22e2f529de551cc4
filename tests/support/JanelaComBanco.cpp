/*
 * Gives each test a main window pointed at a fresh database on the run's shared Firebird server,
 * with the data module created in SetUp and destroyed before the window in TearDown. UsaBanco
 * creates the database and types its settings into the window; LinhaCelular builds INSERT text for
 * table Celular.
 */
#include "JanelaComBanco.h"

#include "JanelaNoServidor.h"
#include "ServidorFirebird.h"
#include "firebird/ClienteFirebird.h"

#include <QDir>

void JanelaComBanco::SetUp()
{
    JanelaAberta::SetUp();
    servidor = &ServidorFirebird::DaExecucao();
    dados = std::make_unique<TDmMaster>();
    // The SQL log folder is emptied before and after, so each test sees only its own log files.
    QDir(PastaLogSQL()).removeRecursively();
    SQLTentativasReiniciar(true);
}

void JanelaComBanco::TearDown()
{
    dados.reset();
    EsvaziaPool();
    QDir(PastaLogSQL()).removeRecursively();
    JanelaAberta::TearDown();
}

QString JanelaComBanco::UsaBanco(const QString& sql)
{
    // The table Celular's script runs before the caller's sql, so that sql may insert into it.
    const QString pasta = servidor->CriaBanco(ServidorFirebird::SqlTabelaCelular() + sql);
    Preenche(pasta);
    return pasta;
}

void JanelaComBanco::Preenche(const QString& pasta)
{
    ApontaJanelaParaOServidor(*janela, *servidor, pasta);
}

QString JanelaComBanco::LinhaCelular(const QString& uuid, const std::optional<QString>& ip, const QString& loja,
                                     int caixa)
{
    // An absent ip is written as the literal NULL, and caixa as a bare number, e.g. 2.
    return QStringLiteral("INSERT INTO Celular (UuId, Ip, Plataforma, Versao, Operador, Loja, Caixa, Status) "
                          "VALUES (%1, %2, 'Android', '1.0', 'Operador', %3, %4, 'ATIVO');\n")
        .arg(AspasSql(uuid), ip ? AspasSql(*ip) : QStringLiteral("NULL"), AspasSql(loja), QString::number(caixa));
}
