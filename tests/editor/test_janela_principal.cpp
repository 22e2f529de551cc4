// The main window's frame: start order, size and title, page switching,
// dragging, the on-screen rule, minimise and close.

#include "Controles.h"
#include "JanelaTeste.h"
#include "PravixConfig.h"
#include "ProgramaXvfb.h"
#include "TabelaConfiguracoes.h"
#include "TelaAvaliador.h"
#include "TelaConexao.h"
#include "formularios/JanelaSemBorda.h"
#include "uDmMaster.h"
#include "ufrmSenha.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

class JanelaPrincipal : public JanelaTeste {};

TEST_F(JanelaPrincipal, MolduraSemBordaComTituloETamanho)
{
    auto janela = CriaJanela();
    EXPECT_EQ(janela->size(), QSize(1009, 530));
    EXPECT_TRUE(janela->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Pravix Config "));
    EXPECT_EQ(Controles(janela)->lblFormCaption->text(), QStringLiteral("Pravix Config "));
    EXPECT_EQ(Controles(janela)->pnlGuias->geometry(), QRect(204, 4, 801, 522));
    EXPECT_EQ(Controles(janela)->Notebook1->pos(), QPoint(0, 35));
    EXPECT_EQ(DataDoSistema, ambiente.hoje);
}

TEST_F(JanelaPrincipal, BotoesDoMenuSaoUmGrupoComUmSoPressionado)
{
    auto janela = CriaJanela();
    QAbstractButton* botoes[] = {Controles(janela)->btnMenuBancoDeDados, Controles(janela)->btnMenuSegmentoComercial,
                                 Controles(janela)->btnMenuNfceSatEcf, Controles(janela)->btnMenuGeral,
                                 Controles(janela)->btnMenuVendas};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QTest::mouseClick(botoes[i], Qt::LeftButton);
        EXPECT_EQ(Controles(janela)->Notebook1->currentIndex(), i);
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(botoes[j]->isChecked(), i == j);
    }
    EXPECT_FALSE(Controles(janela)->scButton1->isCheckable());
}

// What the lower layers read of the window is the window that still lives:
// a window made while another exists and outliving it stays the one they
// read, and none is read once both are gone.
TEST_F(JanelaPrincipal, JanelasQueNaoSeAninhamSeRegistramEDesregistram)
{
    auto primeira = CriaJanela();
    auto segunda = CriaJanela();
    EXPECT_EQ(TelaConexao(), segunda.get());
    EXPECT_EQ(TelaAvaliador(), segunda.get());
    primeira.reset();
    EXPECT_EQ(TelaConexao(), segunda.get());
    EXPECT_EQ(TelaAvaliador(), segunda.get());
    segunda.reset();
    EXPECT_EQ(TelaConexao(), nullptr);
    EXPECT_EQ(TelaAvaliador(), nullptr);
}

TEST_F(JanelaPrincipal, MostraGuia)
{
    auto janela = CriaJanela();
    janela->MostraGuia(2);
    EXPECT_EQ(Controles(janela)->Notebook1->currentIndex(), 2);
    EXPECT_TRUE(Controles(janela)->btnMenuNfceSatEcf->isChecked());

    // With its button already down, only the page changes.
    Controles(janela)->Notebook1->setCurrentIndex(4);
    janela->MostraGuia(2);
    EXPECT_EQ(Controles(janela)->Notebook1->currentIndex(), 2);
    EXPECT_TRUE(Controles(janela)->btnMenuNfceSatEcf->isChecked());

    for (int indice : {5, 7, 255}) {
        SCOPED_TRACE(indice);
        janela->MostraGuia(static_cast<quint8>(indice));
        EXPECT_EQ(Controles(janela)->Notebook1->currentIndex(), 2);
        EXPECT_TRUE(Controles(janela)->btnMenuNfceSatEcf->isChecked());
        EXPECT_FALSE(Controles(janela)->btnMenuVendas->isChecked());
    }
}

// The port and printer lists of one creation share one look at the machine.
TEST_F(JanelaPrincipal, MaquinaOlhadaUmaVezPorCriacao)
{
    descoberta.portas = {QStringLiteral("COM2")};
    descoberta.impressoras = {QStringLiteral("Alpha")};
    descoberta.usb = {QStringLiteral("ZD220")};
    int listagens = 0, procurasUSB = 0;
    descoberta.aoListarImpressoras = [&] { ++listagens; };
    descoberta.aoProcurarUSB = [&] { ++procurasUSB; };
    auto janela = CriaJanela();
    EXPECT_EQ(descoberta.maioresPortasPedidas, QList<int>{64});
    EXPECT_EQ(listagens, 1);
    EXPECT_EQ(procurasUSB, 1);
    EXPECT_EQ(Controles(janela)->NFePrint_DevicePorta->itemText(0), QStringLiteral("COM2"));
    EXPECT_EQ(Controles(janela)->NFePrint_DevicePorta->itemText(1), QStringLiteral("RAW:Alpha"));
    EXPECT_EQ(Controles(janela)->Porta_ImpressoraEtiqueta->findText(QStringLiteral("USB:ZD220")), 1);
    EXPECT_EQ(Controles(janela)->NFCeImpressoraWindows->itemText(0), QStringLiteral("Alpha"));
    // The test's machine is back in place afterwards.
    EXPECT_EQ(&DescobertaDispositivos(), &descoberta);
}

TEST(RegraDaTela, PosicaoDeDescanso)
{
    struct Caso {
        QRect janela;
        QSize tela;
        QPoint esperado;
    };
    const Caso casos[] = {
        {{10, 20, 300, 200}, {1024, 768}, {10, 20}},   // inside: unchanged
        {{-40, 20, 300, 200}, {1024, 768}, {0, 20}},   // past the left edge
        {{10, -5, 300, 200}, {1024, 768}, {10, 0}},    // past the top
        {{900, 20, 300, 200}, {1024, 768}, {724, 20}}, // right edge back on the screen
        {{10, 700, 300, 200}, {1024, 768}, {10, 568}}, // bottom edge back on the screen
        {{-10, 900, 300, 200}, {1024, 768}, {0, 568}}, // two corrections at once
        {{50, 40, 1009, 530}, {800, 600}, {0, 40}},    // wider than the screen: rests at left 0
        {{-300, -300, 1009, 530}, {800, 600}, {0, 0}},
        {{100, 100, 300, 900}, {1024, 768}, {100, 0}},   // taller than the screen: rests at top 0
        {{724, 568, 300, 200}, {1024, 768}, {724, 568}}, // exactly on the edges
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.janela.x() << "," << caso.janela.y());
        const QPoint posicao = PosicaoNaTela(caso.janela, caso.tela);
        EXPECT_EQ(posicao, caso.esperado);
        // A fixed point: applying the rule again changes nothing, so the
        // window-moved message it causes comes to rest.
        EXPECT_EQ(PosicaoNaTela(QRect(posicao, caso.janela.size()), caso.tela), posicao);
    }
}

TEST_F(JanelaPrincipal, JanelasMovidasParaForaVoltamParaATela)
{
    const QSize tela = TamanhoTelaPrincipal();
    ASSERT_FALSE(tela.isEmpty());
    auto janela = CriaJanela();
    janela->show();
    janela->move(-100, -60);
    QApplication::processEvents();
    EXPECT_EQ(janela->pos(), QPoint(0, 0));

    TfrmSenha dialogo;
    dialogo.show();
    dialogo.move(tela.width() - 100, tela.height() - 50);
    QApplication::processEvents();
    EXPECT_EQ(dialogo.pos(), QPoint(tela.width() - dialogo.width(), tela.height() - dialogo.height()));
    dialogo.hide();
}

TEST_F(JanelaPrincipal, ArrastaPelaBarraOuPeloTituloComQualquerBotao)
{
    auto janela = CriaJanela();
    janela->show();
    janela->move(0, 0);
    QApplication::processEvents();
    for (QWidget* alca : {static_cast<QWidget*>(Controles(janela)->pnlFormCaprion),
                          static_cast<QWidget*>(Controles(janela)->lblFormCaption)}) {
        for (Qt::MouseButton botao : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(testing::Message() << alca->objectName().toStdString() << " " << botao);
            janela->move(0, 0);
            QApplication::processEvents();
            const QPoint local(5, 5);
            const QPoint global = alca->mapToGlobal(local);
            QMouseEvent pressiona(QEvent::MouseButtonPress, local, global, botao, botao, Qt::NoModifier);
            QApplication::sendEvent(alca, &pressiona);
            const QPoint destino = global + QPoint(0, 40);
            QMouseEvent move(QEvent::MouseMove, alca->mapFromGlobal(destino), destino, Qt::NoButton, botao,
                             Qt::NoModifier);
            QApplication::sendEvent(alca, &move);
            QMouseEvent solta(QEvent::MouseButtonRelease, alca->mapFromGlobal(destino), destino, botao, Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(alca, &solta);
            QApplication::processEvents();
            const QPoint parada = janela->pos();
            EXPECT_EQ(parada.y(), qMin(40, TamanhoTelaPrincipal().height() - janela->height()));
            // Released: the window no longer follows the mouse.
            const QPoint depois = destino + QPoint(30, 30);
            QMouseEvent segue(QEvent::MouseMove, alca->mapFromGlobal(depois), depois, Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(alca, &segue);
            QApplication::processEvents();
            EXPECT_EQ(janela->pos(), parada);
        }
    }
}

TEST_F(JanelaPrincipal, FecharNaoGravaNemPergunta)
{
    CriaChaveVazia();
    auto janela = CriaJanela();
    QFile arquivo(CaminhoRegistro());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray antes = arquivo.readAll();
    arquivo.close();

    for (QAbstractButton* fechar : {static_cast<QAbstractButton*>(Controles(janela)->scButton1),
                                    static_cast<QAbstractButton*>(Controles(janela)->btnClose)}) {
        janela->show();
        Controles(janela)->edServidor->setText(QStringLiteral("mudou"));
        QTest::mouseClick(fechar, Qt::LeftButton);
        EXPECT_FALSE(janela->isVisible());
    }
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), antes);
    EXPECT_TRUE(dialogos.mostradas.empty());
}

TEST_F(JanelaPrincipal, Minimiza)
{
    auto janela = CriaJanela();
    janela->show();
    QTest::mouseClick(Controles(janela)->btnMinimizar, Qt::LeftButton);
    EXPECT_TRUE(janela->windowState() & Qt::WindowMinimized);
}

TEST_F(JanelaPrincipal, SenhaCanceladaAindaAplicaRegrasEGravaUmaVez)
{
    auto janela = CriaJanela();
    TfrmSenha senha;
    Controles(janela)->Notebook1->setCurrentIndex(3);
    QTimer::singleShot(0, &senha, [&] { QTest::mouseClick(Controles(senha)->btnCancelar, Qt::LeftButton); });
    janela->Mostra();

    EXPECT_TRUE(ambiente.terminoPedido);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(Controles(janela)->Notebook1->currentIndex(), 0);
    EXPECT_TRUE(Controles(janela)->btnMenuBancoDeDados->isChecked());
    // The silent save ran: no box, every value written.
    EXPECT_TRUE(dialogos.mostradas.empty());
    auto registro = AbreChave();
    for (const Configuracao& linha : TabelaConfiguracoes())
        EXPECT_TRUE(registro->ValueExists(linha.nome.toString())) << linha.nome.toString().toStdString();
}

TEST_F(JanelaPrincipal, SenhaAceitaMostraAJanelaNoBancoDeDados)
{
    auto janela = CriaJanela();
    TfrmSenha senha;
    QTimer::singleShot(0, &senha, [&] {
        QTest::keyClicks(Controles(senha)->edSenha, QStringLiteral("mire740"));
        QTest::keyClick(Controles(senha)->edSenha, Qt::Key_Return);
    });
    janela->Mostra();
    EXPECT_FALSE(ambiente.terminoPedido);
    EXPECT_TRUE(janela->isVisible());
    const QSize tela = TamanhoTelaPrincipal();
    EXPECT_EQ(
        janela->pos(),
        PosicaoNaTela(QRect(QPoint((tela.width() - 1009) / 2, (tela.height() - 530) / 2), QSize(1009, 530)), tela));
    EXPECT_EQ(Controles(janela)->Notebook1->currentIndex(), 0);
    EXPECT_TRUE(dialogos.mostradas.empty());
}

// A validation box of the first showing comes up over the window where the
// window will stand: the window is placed before the silent save runs.
TEST_F(JanelaPrincipal, CaixaDaPrimeiraExibicaoSobreAJanelaJaPosta)
{
    GravaNoRegistro([](TRegistry& r) {
        r.WriteString(QStringLiteral("POSSUI_IF"), QStringLiteral("S"));
        r.WriteInteger(QStringLiteral("TIPO_TEF"), 0);
        r.WriteInteger(QStringLiteral("COPIAS_TEF"), 0);
    });
    auto janela = CriaJanela();
    QRect dono;
    dialogos.aoMostrar = [&](const CaixaMostrada& caixa) {
        if (caixa.dono)
            dono = caixa.dono->window()->geometry();
    };
    TfrmSenha senha;
    QTimer::singleShot(0, &senha, [&] {
        QTest::keyClicks(Controles(senha)->edSenha, QStringLiteral("mire740"));
        QTest::keyClick(Controles(senha)->edSenha, Qt::Key_Return);
    });
    janela->Mostra();
    ASSERT_EQ(dialogos.Caixas().size(), 1);
    EXPECT_TRUE(dialogos.Caixas().constFirst().startsWith(QStringLiteral("Deverá selecionar")));
    const QSize tela = TamanhoTelaPrincipal();
    EXPECT_EQ(
        janela->pos(),
        PosicaoNaTela(QRect(QPoint((tela.width() - 1009) / 2, (tela.height() - 530) / 2), QSize(1009, 530)), tela));
    EXPECT_EQ(dono, janela->geometry());
}

// The whole start with the real surroundings: the quit that a cancelled
// password posts ends the message loop.
TEST(Inicio, OrdemDaPartida)
{
    QFile::remove(CaminhoArquivoRegistro());
    DialogosRoteiro dialogos;
    bool verificado = false;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(frmPrincipal, nullptr);
        ASSERT_NE(frmSenha, nullptr);
        ASSERT_NE(DmMaster, nullptr);
        // The window was created (lists filled, first-run set written) and
        // is not on the screen while the password is asked.
        EXPECT_EQ(Controles(frmPrincipal)->ACBrTefGP->count(), 19);
        EXPECT_TRUE(QFile::exists(CaminhoArquivoRegistro()));
        EXPECT_FALSE(frmPrincipal->isVisible());
        EXPECT_TRUE(frmSenha->isVisible());
        verificado = true;
        QTest::mouseClick(Controles(frmSenha)->btnCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(PravixConfig(*qApp), 0);
    EXPECT_TRUE(verificado);
    // Qt's own texts were put in Portuguese at the start.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("C&olar"));
    EXPECT_EQ(frmPrincipal, nullptr);
    EXPECT_EQ(frmSenha, nullptr);
    EXPECT_EQ(DmMaster, nullptr);
    TRegistry registro;
    ASSERT_TRUE(registro.OpenKey(ChaveProduto.toString(), false));
    EXPECT_TRUE(registro.ValueExists(QStringLiteral("SAT_SwHAssinatura")));
    EXPECT_TRUE(registro.ValueExists(QStringLiteral("CONEXAO_VPN")));
    EXPECT_TRUE(dialogos.mostradas.empty());
    QFile::remove(CaminhoArquivoRegistro());
}

}

// The real program under a window manager: a tap on the caption bar or the
// title (press and release with nothing between them) leaves the window
// where it is while the pointer goes on moving.
class JanelaPrincipalNaTela : public ProgramaXvfb {};

TEST_F(JanelaPrincipalNaTela, ToqueRapidoNoTituloNaoPrendeAJanela)
{
    IniciaGerenciadorDeJanelas();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString principal = IniciaEEntra();
    ASSERT_FALSE(principal.isEmpty()) << Saida();
    // On the caption bar right of the title, then on the title itself.
    for (const QPoint alca : {QPoint(204 + 300, 4 + 15), QPoint(204 + 700, 4 + 15)}) {
        SCOPED_TRACE(testing::Message() << alca.x());
        const QRect antes = Geometria(principal);
        const QPoint ponteiro = antes.topLeft() + alca;
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(ponteiro.x()),
                 QString::number(ponteiro.y())});
        Xdotool({QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mouseup"), QStringLiteral("1")});
        QThread::msleep(200);
        for (int passo = 1; passo <= 4; ++passo) {
            Xdotool({QStringLiteral("mousemove"), QString::number(ponteiro.x() - 30 * passo),
                     QString::number(ponteiro.y() + 20 * passo)});
            QThread::msleep(60);
        }
        QThread::msleep(300);
        EXPECT_EQ(Geometria(principal), antes);
    }
}
