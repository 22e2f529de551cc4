// The evaluation device looked up in table Celular of a real database on the
// test run's Firebird server, with the store and till on the main window:
// the row found, none, two, an empty address, quotes in the store, no store
// chosen, the database out of reach, a query that fails for good, and a
// failed lookup forgetting an address found before.
#include "Controles.h"
#include "DispositivoHttpTeste.h"
#include "EscutaTcp.h"
#include "JanelaComBanco.h"
#include "LogSQL.h"
#include "PedidosAvaliador.h"
#include "ServidorFirebird.h"
#include "WebServ.MobileAvaliador.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

class LocalizaCelular : public JanelaComBanco {
protected:
    void SetUp() override
    {
        DispensaProxies();
        JanelaComBanco::SetUp();
    }

    void Tela(const QString& loja, int caixa)
    {
        QComboBox& lista = *Controles(janela)->cbxLoja;
        int indice = lista.findText(loja);
        if (indice < 0 && !loja.isEmpty()) {
            lista.addItem(loja);
            indice = lista.count() - 1;
        }
        lista.setCurrentIndex(indice);
        Controles(janela)->Caixa_Num->setValue(caixa);
    }

    // The lookup's aftermath in every outcome: its query freed, the connection closed.
    void EsperaConsultaLiberadaEConexaoFechada()
    {
        EXPECT_TRUE(qApp->findChildren<TConsultaBanco*>().isEmpty());
        EXPECT_FALSE(DmMaster->IBServer->Connected());
    }

    QWidget form;
};

// The values on screen at each lookup pick the row.
TEST_F(LocalizaCelular, AchaALinhaDaLojaEDoCaixaNaTela)
{
    UsaBanco(LinhaCelular(QStringLiteral("a"), QStringLiteral("10.0.0.7"), QStringLiteral("01"), 5)
             + LinhaCelular(QStringLiteral("b"), QStringLiteral("10.0.0.8"), QStringLiteral("01"), 6)
             + LinhaCelular(QStringLiteral("c"), QStringLiteral("fe80::1%eth0"), QStringLiteral("02"), 5));
    struct Caso {
        const char* loja;
        int caixa;
        const char* ip;
    };
    for (const Caso caso : {Caso{"01", 5, "10.0.0.7"}, Caso{"01", 6, "10.0.0.8"}, Caso{"02", 5, "fe80::1%eth0"}}) {
        SCOPED_TRACE(std::string(caso.loja) + "/" + std::to_string(caso.caixa));
        Tela(QString::fromLatin1(caso.loja), caso.caixa);
        ambiente.cursores.clear();

        TMobileAvaliador cliente(&form);

        EXPECT_EQ(cliente.getCelularIP(), QString::fromLatin1(caso.ip));
        EXPECT_TRUE(dialogos.mostradas.empty());
        EXPECT_EQ(ambiente.cursores, (std::vector<Cursor>{Cursor::EsperaBanco, Cursor::Padrao}));
        EsperaConsultaLiberadaEConexaoFechada();
    }
}

// No row: the box comes while the lookup still holds its query and its
// connection; the client exists with no address, and a request then looks
// again, silently, and sends nothing.
TEST_F(LocalizaCelular, NenhumaLinhaMostraACaixaDuranteALocalizacao)
{
    UsaBanco(LinhaCelular(QStringLiteral("a"), QStringLiteral("10.0.0.7"), QStringLiteral("01"), 5));
    Tela(QStringLiteral("01"), 6);
    bool conectadoNaCaixa = false;
    qsizetype consultasNaCaixa = 0;
    dialogos.aoMostrar = [&](const CaixaMostrada&) {
        conectadoNaCaixa = DmMaster->IBServer->Connected();
        consultasNaCaixa = qApp->findChildren<TConsultaBanco*>().size();
    };

    TMobileAvaliador cliente(&form);

    EXPECT_EQ(cliente.getCelularIP(), QString());
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_EQ(dialogos.mostradas[0].texto, SemDispositivo);
    EXPECT_EQ(dialogos.mostradas[0].legenda, QStringLiteral("Informação"));
    EXPECT_EQ(dialogos.mostradas[0].dono, &form);
    EXPECT_FALSE(dialogos.mostradas[0].donoHabilitado);
    EXPECT_TRUE(conectadoNaCaixa);
    EXPECT_EQ(consultasNaCaixa, 1);
    EsperaConsultaLiberadaEConexaoFechada();

    EXPECT_FALSE(cliente.Executa(&form, MobAval_TestarAvaliador, QStringLiteral("1"), {}, {}, 1, 3));
    EXPECT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_TRUE(ambiente.esperas.empty());
    EsperaConsultaLiberadaEConexaoFechada();
}

TEST_F(LocalizaCelular, DuasLinhasUsaAPrimeiraQueOServidorDevolve)
{
    UsaBanco(LinhaCelular(QStringLiteral("a"), QStringLiteral("10.0.0.1"), QStringLiteral("01"), 5)
             + LinhaCelular(QStringLiteral("b"), QStringLiteral("10.0.0.2"), QStringLiteral("01"), 5));
    Tela(QStringLiteral("01"), 5);

    TMobileAvaliador cliente(&form);

    EXPECT_EQ(cliente.getCelularIP(), QStringLiteral("10.0.0.1"));
    EXPECT_TRUE(dialogos.mostradas.empty());
}

// An empty or absent address is a device found, with no address.
TEST_F(LocalizaCelular, IpVazioOuNuloContaComoAchado)
{
    UsaBanco(LinhaCelular(QStringLiteral("a"), QString(), QStringLiteral("01"), 5)
             + LinhaCelular(QStringLiteral("b"), std::nullopt, QStringLiteral("01"), 6));
    for (const int caixa : {5, 6}) {
        SCOPED_TRACE(caixa);
        Tela(QStringLiteral("01"), caixa);

        TMobileAvaliador cliente(&form);

        EXPECT_EQ(cliente.getCelularIP(), QString());
        EXPECT_TRUE(dialogos.mostradas.empty());
        EsperaConsultaLiberadaEConexaoFechada();
    }
}

// The store goes to the server as a quoted text: a quote in it is a quote,
// never the end of the text.
TEST_F(LocalizaCelular, LojaComAspasEhTextoEntreAspas)
{
    UsaBanco(LinhaCelular(QStringLiteral("a"), QStringLiteral("10.0.0.1"), QStringLiteral("'1"), 5)
             + LinhaCelular(QStringLiteral("b"), QStringLiteral("10.0.0.2"), QStringLiteral("01"), 5));

    Tela(QStringLiteral("'1"), 5);
    TMobileAvaliador comAspas(&form);
    EXPECT_EQ(comAspas.getCelularIP(), QStringLiteral("10.0.0.1"));
    EXPECT_TRUE(dialogos.mostradas.empty());

    // Unquoted, this would select every row.
    Tela(QStringLiteral("x' or '1'='1"), 5);
    TMobileAvaliador injecao(&form);
    EXPECT_EQ(injecao.getCelularIP(), QString());
    EXPECT_EQ(dialogos.Textos(), QStringList{SemDispositivo});
    EsperaConsultaLiberadaEConexaoFechada();
}

TEST_F(LocalizaCelular, SemLojaEscolhidaProcuraALojaVazia)
{
    const QString pasta =
        UsaBanco(LinhaCelular(QStringLiteral("a"), QStringLiteral("10.0.0.1"), QStringLiteral("01"), 5));
    Tela(QString(), 5);
    ASSERT_EQ(Controles(janela)->cbxLoja->currentText(), QString());

    TMobileAvaliador semLinha(&form);
    EXPECT_EQ(semLinha.getCelularIP(), QString());
    EXPECT_EQ(dialogos.Textos(), QStringList{SemDispositivo});

    servidor->ExecutaSQL(pasta + QStringLiteral("/PRAVIX.GDB"),
                         LinhaCelular(QStringLiteral("b"), QStringLiteral("10.0.0.9"), QString(), 5));
    TMobileAvaliador comLojaVazia(&form);
    EXPECT_EQ(comLojaVazia.getCelularIP(), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(dialogos.Textos().size(), 1);
}

// The connection's own message is the only one; no query runs.
TEST_F(LocalizaCelular, BancoInacessivelMostraSoAMensagemDaConexao)
{
    UsaBanco(LinhaCelular(QStringLiteral("a"), QStringLiteral("10.0.0.1"), QStringLiteral("01"), 5));
    Tela(QStringLiteral("01"), 5);
    Controles(janela)->edDbPorta->setText(QString::number(PortaLivre()));

    TMobileAvaliador cliente(&form);

    EXPECT_EQ(cliente.getCelularIP(), QString());
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_EQ(dialogos.mostradas[0].legenda, QStringLiteral("Erro"));
    EXPECT_EQ(dialogos.mostradas[0].dono, &form);
    EXPECT_TRUE(dialogos.mostradas[0].texto.startsWith(
        QStringLiteral("Não foi possível conectar:\r\n\r\nUnable to complete network request to host ")))
        << dialogos.mostradas[0].texto.toStdString();
    EXPECT_TRUE(std::find(ambiente.cursores.begin(), ambiente.cursores.end(), Cursor::EsperaBanco)
                == ambiente.cursores.end());
    EsperaConsultaLiberadaEConexaoFechada();
}

// A database without the table: the failure is logged and shown, the
// program is asked to end, and the creation is unwound with nothing left.
TEST_F(LocalizaCelular, FalhaDaConsultaRegistraMostraTerminaENaoDeixaCliente)
{
    Preenche(servidor->CriaBanco());
    Tela(QStringLiteral("01"), 5);

    EXPECT_THROW(TMobileAvaliador cliente(&form), EAbort);

    EXPECT_TRUE(form.findChildren<TMobileAvaliador*>().isEmpty());
    EsperaConsultaLiberadaEConexaoFechada();
    EXPECT_TRUE(ambiente.terminoPedido);
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_EQ(dialogos.mostradas[0].tipo, CaixaMostrada::Mensagem);
    const QString& texto = dialogos.mostradas[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possível executar uma query,"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CELULAR"))) << texto.toStdString();

    const QStringList logs = ArquivosDeLogSQL();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(texto.contains(logs[0]));
    QFile log(logs[0]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(CelularSQL(QStringLiteral("01"), 5).toLatin1()));
}

// The lookup before a repeat fails: the address found at the creation is
// forgotten, and nothing more is sent.
TEST_F(LocalizaCelular, LocalizacaoQueFalhaEsqueceOEnderecoAnterior)
{
    struct Caso {
        const char* nome;
        std::function<void(Ui::TfrmPrincipal&)> muda;
        const char* inicioDaCaixa;
    };
    const Caso casos[] = {
        {"sem linha", [](Ui::TfrmPrincipal& ui) { ui.Caixa_Num->setValue(9); }, "Não existe dispositivo"},
        {"banco inacessivel", [](Ui::TfrmPrincipal& ui) { ui.edDbPorta->setText(QString::number(PortaLivre())); },
         "Não foi possível conectar:"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        DispositivoHttpTeste dispositivo;
        dispositivo.Responde(RespostaRoteiro::Json("ilegível"));
        UsaBanco(LinhaCelular(QStringLiteral("a"), dispositivo.Ip(), QStringLiteral("01"), 5));
        Tela(QStringLiteral("01"), 5);
        dialogos.mostradas.clear();
        ambiente.esperas.clear();
        TMobileAvaliador cliente(&form);
        ASSERT_EQ(cliente.getCelularIP(), dispositivo.Ip());
        // Changed on screen during the wait before the repeat.
        ambiente.aoEsperar = [&](int) { caso.muda(*Controles(janela)); };

        EXPECT_FALSE(cliente.Executa(&form, MobAval_TestarAvaliador, QStringLiteral("1"), {}, {}, 1, 3));

        EXPECT_EQ(cliente.getCelularIP(), QString());
        EXPECT_EQ(dispositivo.Recebidas().size(), 1u);
        EXPECT_EQ(ambiente.esperas, std::vector<int>{2000});
        ASSERT_EQ(dialogos.Textos().size(), 1);
        EXPECT_TRUE(dialogos.Textos()[0].startsWith(QString::fromUtf8(caso.inicioDaCaixa)));
        EsperaConsultaLiberadaEConexaoFechada();
    }
}

} // namespace
