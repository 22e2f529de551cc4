// "Testar a conexão" pressed on the real main window, against the real server,
// with the program's own dialogs: the test finds the real message box while
// the window is disabled, reads it and presses its button, as a user would.

#include "Controles.h"
#include "DescobertaDispositivosDupla.h"
#include "JanelaNoServidor.h"
#include "ServidorFirebird.h"
#include "TabelaConfiguracoes.h"
#include "firebird/ClienteFirebird.h"
#include "registro/Registro.h"
#include "uConfig.h"
#include "uDmMaster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct CaixaVista {
    QString legenda;
    QString texto;
    QMessageBox::Icon icone;
    bool janelaHabilitada;
    bool botaoHabilitado;
};

class TestarConexao : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(CaminhoArquivoRegistro());
        TRegistry registro;
        ASSERT_TRUE(registro.OpenKey(ChaveProduto.toString(), true));
        registro.CloseKey();
        janela = std::make_unique<TfrmPrincipal>();
        janela->show();
        QApplication::processEvents();
        dados = std::make_unique<TDmMaster>();
    }
    void TearDown() override
    {
        dados.reset();
        janela.reset();
        EsvaziaPool();
        QFile::remove(CaminhoArquivoRegistro());
    }

    // Presses the button; every box that comes up is read and answered with
    // its button, like a person at the screen would.
    std::vector<CaixaVista> Pressiona()
    {
        std::vector<CaixaVista> vistas;
        QTimer vigia;
        QElapsedTimer relogio;
        relogio.start();
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible())
                return;
            QAbstractButton* botao = caixa->buttons().value(0);
            vistas.push_back(
                {caixa->windowTitle(), caixa->text(), caixa->icon(), janela->isEnabled(), botao && botao->isEnabled()});
            if (botao && botao->isEnabled())
                QTest::mouseClick(botao, Qt::LeftButton);
            else
                caixa->reject(); // never hang the run on a box that cannot be answered
        });
        vigia.start(20);
        QTest::mouseClick(Controles(janela)->btnTestarConecxao, Qt::LeftButton);
        vigia.stop();
        return vistas;
    }

    DescobertaDispositivosDupla descoberta;
    DescobertaDispositivosInstalada descobertaInstalada{descoberta};
    std::unique_ptr<TfrmPrincipal> janela;
    std::unique_ptr<TDmMaster> dados;
};

TEST_F(TestarConexao, CaixaRealDeSucessoEDeErro)
{
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    const QString pasta = servidor.CriaBanco();

    ApontaJanelaParaOServidor(*janela, servidor, pasta);
    std::vector<CaixaVista> vistas = Pressiona();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].legenda, QStringLiteral("Informação"));
    EXPECT_EQ(vistas[0].texto, QStringLiteral("Conectado com sucesso!"));
    EXPECT_EQ(vistas[0].icone, QMessageBox::Information);
    EXPECT_FALSE(vistas[0].janelaHabilitada);
    EXPECT_TRUE(vistas[0].botaoHabilitado);
    EXPECT_TRUE(janela->isEnabled());
    EXPECT_FALSE(DmMaster->IBServer->Connected());

    ApontaJanelaParaOServidor(*janela, servidor, pasta, QStringLiteral("errada"));
    vistas = Pressiona();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].legenda, QStringLiteral("Erro"));
    EXPECT_EQ(vistas[0].texto,
              QStringLiteral("Não foi possível conectar:\r\n\r\nYour user name and password are not defined. Ask your "
                             "database administrator to set up a Firebird login."));
    EXPECT_EQ(vistas[0].icone, QMessageBox::Critical);
    EXPECT_FALSE(vistas[0].janelaHabilitada);
    EXPECT_TRUE(vistas[0].botaoHabilitado);
    EXPECT_TRUE(janela->isEnabled());
    EXPECT_FALSE(DmMaster->IBServer->Connected());
}

}
