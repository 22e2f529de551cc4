// Column values of the real Firebird client as text: numbers with the user's
// decimal separator and dates in the user's short format, whatever the C
// library's locale says; column names as the server wrote them.

#include "ConexaoBanco.h"
#include "LocalidadePadrao.h"
#include "ServidorFirebird.h"

#include <gtest/gtest.h>

namespace {

struct CasoColuna {
    const char* expressao;
    const char* brasil; // user's locale pt_BR
    const char* c;      // user's locale C, the C library's still pt_BR
};

const CasoColuna casos[] = {
    {"cast(1.25 as numeric(9,2))", "1,25", "1.25"},
    {"cast(10 as numeric(9,2))", "10", "10"},
    {"cast(0.15 as numeric(9,3))", "0,15", "0.15"},
    {"cast(-3.25 as numeric(4,2))", "-3,25", "-3.25"},
    {"cast(-1234567.5 as numeric(9,1))", "-1234567,5", "-1234567.5"},
    {"cast(101.99 as double precision)", "101,99", "101.99"},
    {"cast(1.25 as float)", "1,25", "1.25"},
    {"cast(150 as integer)", "150", "150"},
    {"cast('2024-03-05' as date)", "05/03/2024", nullptr},
    {"cast('2024-03-05 14:07:09' as timestamp)", "05/03/2024 14:07:09", nullptr},
};

class ColunasFirebird : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
        conexao.Server = QStringLiteral("127.0.0.1/%1").arg(servidor.Porta());
        conexao.Database = servidor.CriaBanco() + QStringLiteral("/PRAVIX.GDB");
        conexao.Username = QStringLiteral("SYSDBA");
        conexao.Password = servidor.Senha();
        conexao.SQLDialect = 1;
        conexao.Connect();
        ASSERT_TRUE(conexao.Connected());
    }

    QString Valor(const char* expressao)
    {
        TConsultaBanco consulta;
        consulta.setConnection(&conexao);
        consulta.SQL = QStringLiteral("select %1 as V from rdb$database").arg(QLatin1StringView(expressao));
        consulta.Open();
        return consulta.CampoTexto(QStringLiteral("V"));
    }

    TConexaoBanco conexao;
};

TEST_F(ColunasFirebird, NumerosEDatasNaLocalidadeDoUsuario)
{
    const LocalidadeBrasileira brasil;
    ASSERT_TRUE(brasil.Ativa()) << LocalidadeBrasileiraAusente;
    for (const CasoColuna& caso : casos)
        EXPECT_EQ(Valor(caso.expressao), QString::fromLatin1(caso.brasil)) << caso.expressao;

    // The C library's locale stays pt_BR: only the user's locale counts.
    const LocalidadePadrao c(QLocale::c());
    for (const CasoColuna& caso : casos) {
        if (caso.c) {
            EXPECT_EQ(Valor(caso.expressao), QString::fromLatin1(caso.c)) << caso.expressao;
        }
    }
}

TEST(NomesDeColunasFirebird, LidosPeloNomeComoOServidorOsEscreveu)
{
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    // Quoted names exist only in a dialect 3 database; in the connection's
    // set, "Ã£" is two characters, whatever they would be in UTF-8.
    const QString banco =
        servidor.CriaBanco(QStringLiteral("CREATE TABLE \"Região\" (\"Preço\" INTEGER, \"Descrição\" VARCHAR(20));\n"
                                          "INSERT INTO \"Região\" VALUES (7, 'Pão de Açúcar');\n"),
                           3)
        + QStringLiteral("/PRAVIX.GDB");
    struct Caso {
        QString sql;
        QString coluna;
        QString valor;
    };
    const Caso casos[] = {
        {QStringLiteral("select 1 as \"Preço\" from rdb$database"), QStringLiteral("Preço"), QStringLiteral("1")},
        {QStringLiteral("select 1 as \"Ã£\" from rdb$database"), QStringLiteral("Ã£"), QStringLiteral("1")},
        {QStringLiteral("select \"Preço\" from \"Região\""), QStringLiteral("Preço"), QStringLiteral("7")},
        {QStringLiteral("select * from \"Região\""), QStringLiteral("Descrição"), QStringLiteral("Pão de Açúcar")},
    };
    TConexaoBanco conexao;
    conexao.Server = QStringLiteral("127.0.0.1/%1").arg(servidor.Porta());
    conexao.Database = banco;
    conexao.Username = QStringLiteral("SYSDBA");
    conexao.Password = servidor.Senha();
    conexao.SQLDialect = 3;
    conexao.Connect();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.sql.toStdString());
        TConsultaBanco consulta;
        consulta.setConnection(&conexao);
        consulta.SQL = caso.sql;
        consulta.Open();
        EXPECT_EQ(consulta.CampoTexto(caso.coluna), caso.valor);
    }
}

} // namespace
