// The texts of the real server read as it sent them. A statement that fails
// for good through the query path: the box and the failed-command log hold
// the values and names it quoted (in the connection's character set) and the
// paths of the connect string (in UTF-8) with their accents. And the decoding
// of a status line, byte by byte, where nothing may be lost.

#include "ConexaoBanco.h"
#include "Duplas.h"
#include "LogSQL.h"
#include "ServidorFirebird.h"
#include "firebird/TextoConexao.h"
#include "uDmMaster.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Readable failure messages: texts in UTF-8, bytes with the high ones escaped.
[[maybe_unused]] static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

[[maybe_unused]] static void PrintTo(const QByteArray& bytes, std::ostream* saida)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    *saida << '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            *saida << c;
        else
            *saida << "\\x" << kHex[byte >> 4] << kHex[byte & 0xF];
    }
    *saida << '"';
}

namespace {

QByteArray Conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

class TextosDoServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        servidor = &ServidorFirebird::DaExecucao();
        banco = servidor->CriaBanco(QStringLiteral(
                    "CREATE TABLE CIDADE (NOME VARCHAR(40) NOT NULL, CONSTRAINT PK_CIDADE PRIMARY KEY (NOME));\n"
                    "INSERT INTO CIDADE VALUES ('São Paulo');\n"
                    "CREATE EXCEPTION E_PRECO 'Preço inválido';\n"))
                + QStringLiteral("/PRAVIX.GDB");
        // Quoted names exist only in a dialect 3 database.
        bancoDialeto3 = servidor->CriaBanco(QStringLiteral("CREATE TABLE \"Região\" (\"Descrição\" VARCHAR(20),\n"
                                                           "  CONSTRAINT UQ_DESCRICAO UNIQUE (\"Descrição\"));\n"
                                                           "INSERT INTO \"Região\" VALUES ('João');\n"),
                                            3)
                        + QStringLiteral("/PRAVIX.GDB");
        QDir(PastaLogSQL()).removeRecursively();
        DataDoSistema = QDate(2024, 5, 6);
    }
    void TearDown() override { QDir(PastaLogSQL()).removeRecursively(); }

    const ServidorFirebird* servidor = nullptr;
    QString banco;
    QString bancoDialeto3;
    DialogosRoteiro dialogos;
    AmbienteRoteiro ambiente;
};

TEST_F(TextosDoServidor, FalhaMostraELogaOTextoComoOServidorMandou)
{
    struct Caso {
        const char* nome;
        QString banco;
        int dialeto;
        QString sql;
        // What the server said, its lines joined by "\r".
        QString texto;
        // What the box says under the program's own heading.
        QString traduzido;
    };
    const QString semArquivo = QFileInfo(banco).path() + QStringLiteral("/Pasta Região/NADA.GDB");
    const Caso casos[] = {
        {"chave duplicada", banco, 1, QStringLiteral("insert into CIDADE values ('São Paulo')"),
         QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_CIDADE\" on table \"CIDADE\"\r"
                        "Problematic key value is (\"NOME\" = 'São Paulo')"),
         QStringLiteral("Já existe \"CIDADE\" cadastrado com NOME = 'São Paulo'!")},
        {"conversao", banco, 1, QStringLiteral("select cast('Três' as integer) as N from rdb$database"),
         QStringLiteral("conversion error from string \"Três\""),
         QStringLiteral("conversion error from string \"Três\"")},
        {"palavra desconhecida", banco, 1, QStringLiteral("select Preço from CIDADE"),
         QStringLiteral("Dynamic SQL Error\rSQL error code = -104\rToken unknown - line 1, column 11\rç"),
         QStringLiteral("Dynamic SQL Error\rSQL error code = -104\rToken unknown - line 1, column 11\rç")},
        {"coluna desconhecida", banco, 3, QStringLiteral("select \"PreçoX\" from rdb$database"),
         QStringLiteral("Dynamic SQL Error\rSQL error code = -206\rColumn unknown\rPreçoX\rAt line 1, column 8"),
         QStringLiteral("Houve um erro(-206) em uma consulta,\ro campo \"PreçoX\" não foi encontrado,\r"
                        "linha 1, coluna 8\r\n\r\nInforme equipe técnica")},
        {"excecao do banco", banco, 1, QStringLiteral("execute block as begin exception E_PRECO; end"),
         QStringLiteral("exception 1\rE_PRECO\rPreço inválido\rAt block line: 1, col: 24"),
         QStringLiteral("E_PRECO\rPreço inválido\rAt block line: 1, col: 24")},
        // The engine quotes the key's column from its metadata, in UTF-8,
        // and the value in the connection's set, on one line.
        {"chave com nome acentuado", bancoDialeto3, 3, QStringLiteral("insert into \"Região\" values ('João')"),
         QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"UQ_DESCRICAO\" on table \"Região\"\r"
                        "Problematic key value is (\"Descrição\" = 'João')"),
         QStringLiteral("Já existe \"Região\" cadastrado com Descrição = 'João'!")},
        // The path goes in UTF-8 and comes back so.
        {"arquivo que nao existe", semArquivo, 1, QStringLiteral("select 1 from rdb$database"),
         QStringLiteral("I/O error during \"open\" operation for file \"%1\"\rError while trying to open file\r"
                        "No such file or directory")
             .arg(semArquivo),
         QStringLiteral("I/O error during \"open\" operation for file \"%1\"\rError while trying to open file\r"
                        "No such file or directory")
             .arg(semArquivo)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(PastaLogSQL()).removeRecursively();
        dialogos.mostradas.clear();
        ambiente.terminoPedido = false;
        SQLTentativasReiniciar(true);

        TConexaoBanco conexao;
        conexao.Server = QStringLiteral("127.0.0.1/%1").arg(servidor->Porta());
        conexao.Database = caso.banco;
        conexao.Username = QStringLiteral("SYSDBA");
        conexao.Password = servidor->Senha();
        conexao.SQLDialect = caso.dialeto;
        TConsultaBanco* consulta = nullptr;
        QueryCriar(&conexao, consulta);
        const std::unique_ptr<TConsultaBanco> dona(consulta);
        EXPECT_THROW(SQLExecutar(consulta, caso.sql, false, false), EAbort);

        const QStringList logs = ArquivosDeLogSQL();
        ASSERT_EQ(logs.size(), 1);
        // The log is in the ANSI code page, as the server's own set is.
        EXPECT_EQ(Conteudo(logs[0]), QByteArray("IbDac\r\nErro: ") + ParaConexao(caso.texto)
                                         + QByteArray("\r\n\r\nSQL: \r\n") + ParaConexao(caso.sql));
        ASSERT_EQ(dialogos.Mensagens().size(), 1);
        EXPECT_EQ(dialogos.Mensagens()[0],
                  QStringLiteral("Não foi possível executar uma query,\r\ninforme a equipe de desenvolvimento e passe "
                                 "o log \r\n\"")
                      + logs[0] + QStringLiteral("\"\r\npara análise.\r\n\r\n") + caso.traduzido);
        EXPECT_TRUE(ambiente.terminoPedido);
    }
}

TEST(DaLinhaDeStatus, CadaByteTemSeuCaractere)
{
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QString texto;
    };
    const Caso casos[] = {
        {"conjunto da conexao", "S\xE3o Paulo \x80 5", QStringLiteral("São Paulo € 5")},
        {"UTF-8", "Regi\xC3\xA3o \xE2\x82\xAC \xF0\x9F\x98\x80", QStringLiteral("Região € 😀")},
        {"os dois na mesma linha", "(\"Descri\xC3\xA7\xC3\xA3o\" = 'Jo\xE3o')",
         QStringLiteral("(\"Descrição\" = 'João')")},
        // None of these is UTF-8: each byte is one character of the code
        // page, also the five it leaves unassigned.
        {"sequencia cortada no fim", "Pre\xC3", QStringLiteral("PreÃ")},
        {"sequencia cortada no meio", "\xE2\x82x", QStringLiteral("â‚x")},
        {"forma longa demais", "\xC0\x80\xE0\x80\x80", QStringLiteral("À€à€€")},
        {"metade de par substituto", "\xED\xA0\x80", QStringLiteral("í\u00A0€")},
        {"alem de U+10FFFF", "\xF4\x90\x80\x80", QStringLiteral("ô\u0090€€")},
        {"continuacao sozinha e nao atribuidos", "\xA3\x81\x8D\x8F\x90\x9D\xFF",
         QStringLiteral("£\u0081\u008D\u008F\u0090\u009Dÿ")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(DaLinhaDeStatus(caso.bytes), caso.texto);
    }
}

} // namespace
