// Renders every page and tab of the main window's design, and the password
// dialog, to PNG files that a person can look at, and checks the layout
// that a person would see: nothing cut off, nothing lying on something
// else, the frame in its colours.
#include "Imagens.h"
#include "formularios/FontesDoDesenho.h"
#include "formularios/TRadioGroup.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Returns the folder that the PNG files go to, creating it first. It uses PRAVIX_TEST_OUTPUT when
// that is set and not empty, and otherwise a folder under the system temp path; "/telas" is
// appended in either case, so a variable of "/out" gives "/out/telas". The result of mkpath is not
// checked, so a folder that cannot be made shows up only later, as a failed save in Salva.
QString PastaTelas()
{
    QString raiz = qEnvironmentVariable("PRAVIX_TEST_OUTPUT");
    if (raiz.isEmpty())
        raiz = QDir::tempPath() + QStringLiteral("/pravix-test-output");
    const QString pasta = raiz + QStringLiteral("/telas");
    QDir().mkpath(pasta);
    return pasta;
}

// Controls whose inside belongs to Qt: the walk stops at them.
bool EhFolha(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)
           || qobject_cast<const QTabBar*>(w);
}

// What a person reads or fills in: these must be whole and apart.
bool EhVisto(const QWidget* w)
{
    // A tab bar counts as a leaf, so the walk does not go into it, but it is not checked itself. A
    // group box is checked for its own place and overlap, and because it is not a leaf its
    // children are walked as well, measured against the box.
    return (EhFolha(w) && !qobject_cast<const QTabBar*>(w)) || qobject_cast<const QGroupBox*>(w);
}

// Only a label or button that has text counts. A word-wrapped label, or one that scales its
// contents, is held by VerificaArrumacao to the weaker minimum-width check instead of its full
// size hint.
bool TextoVisivel(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty() && !l->wordWrap() && !l->hasScaledContents();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return !b->text().isEmpty();
    return false;
}

// Every visible control under `raiz` lies inside its parent, is not
// squeezed below the size its text needs, and does not overlap a sibling.
void VerificaArrumacao(QWidget* raiz, const QString& tela)
{
    // The lambda is held in a std::function so that it can call itself. Each call has its own
    // vistos, which collects the checked children of one parent only, so overlap is tested between
    // siblings and never between controls of different parents.
    std::function<void(QWidget*)> visita = [&](QWidget* pai) {
        QList<QWidget*> vistos;
        for (QObject* o : pai->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Skipped here: non-widgets, top-level windows parented here, hidden widgets such as
            // the pages a stacked widget is not showing, and Qt's own "qt_" children. The continue
            // comes before the recursion, so a skipped widget's whole subtree goes unchecked.
            if (!w || w->isWindow() || !w->isVisible() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            if (EhVisto(w)) {
                vistos.append(w);
                // geometry() is in the parent's coordinates and rect() starts at 0,0. For example,
                // a child at x 150 with width 60 ends at x 209, so it fails inside a parent 200
                // pixels wide.
                EXPECT_TRUE(pai->rect().contains(w->geometry()))
                    << qPrintable(tela) << ": " << qPrintable(w->objectName()) << " goes out of "
                    << qPrintable(pai->objectName());
                // A text needs its whole size; an input needs at least its
                // smallest width (its height is the design's).
                if (TextoVisivel(w)) {
                    EXPECT_GE(w->width(), w->sizeHint().width())
                        << qPrintable(tela) << ": " << qPrintable(w->objectName()) << " is cut off";
                    EXPECT_GE(w->height(), w->sizeHint().height())
                        << qPrintable(tela) << ": " << qPrintable(w->objectName()) << " is cut off";
                } else {
                    EXPECT_GE(w->width(), w->minimumSizeHint().width())
                        << qPrintable(tela) << ": " << qPrintable(w->objectName()) << " is squeezed";
                }
            }
            // Any non-leaf is walked, including containers that are not checked themselves, such
            // as plain frames and stacked widgets, so their controls are still reached.
            if (!EhFolha(w))
                visita(w);
        }
        // Every pair of siblings is compared once. QRect::intersects ignores mere contact: a
        // control whose right edge is at x 9 and a sibling starting at x 10 do not overlap.
        for (int i = 0; i < vistos.size(); ++i)
            for (int j = i + 1; j < vistos.size(); ++j)
                EXPECT_FALSE(vistos[i]->geometry().intersects(vistos[j]->geometry()))
                    << qPrintable(tela) << ": " << qPrintable(vistos[i]->objectName()) << " overlaps "
                    << qPrintable(vistos[j]->objectName());
    };
    visita(raiz);
}

void Salva(QWidget& janela, const QString& nome)
{
    // grab() renders the widget and its children off screen. A null image makes the ASSERT return
    // from Salva alone, so the caller's checks still run.
    const QImage imagem = janela.grab().toImage();
    ASSERT_FALSE(imagem.isNull());
    // For example, the name "principal_3_geral" is saved as <folder>/principal_3_geral.png.
    const QString arquivo = PastaTelas() + QLatin1Char('/') + nome + QStringLiteral(".png");
    EXPECT_TRUE(imagem.save(arquivo)) << qPrintable(arquivo);
}

// Each test gets a new window built from the main form's generated UI, with the design's pictures
// and fonts applied.
class TelasPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fonts as the program registers them at start.
        RegistraFontesDoDesenho();
        // The fonts are registered before setupUi, so the fonts the form asks for already exist
        // when its widgets are created.
        ui.setupUi(&janela);
        AplicaImagensPrincipal(ui);
        // The window flag is set before show(), because changing window flags on a shown widget
        // hides it again.
        janela.setWindowFlag(Qt::FramelessWindowHint);
        janela.setFixedSize(1009, 530);
        janela.show();
        // Geometry and visibility are final only once the window is exposed. A failure here stops
        // the test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }

    void Mostra(const QString& nome)
    {
        // Lets the layout react to the page or tab that was just switched before the window is
        // grabbed and measured. Only the current page of Notebook1 is checked; the menu and frame
        // around it are not.
        QCoreApplication::processEvents();
        Salva(janela, nome);
        VerificaArrumacao(ui.Notebook1->currentWidget(), nome);
    }

    QWidget janela;
    Ui::TfrmPrincipal ui;
};

TEST_F(TelasPrincipal, CadaPaginaEAbaSaiInteiraEmPng)
{
    ui.Notebook1->setCurrentIndex(0);
    // The loop runs to count(), so a tab added to the design is rendered too, with its index in
    // the file name.
    for (int aba = 0; aba < ui.pgConfiguracao->count(); ++aba) {
        ui.pgConfiguracao->setCurrentIndex(aba);
        Mostra(QStringLiteral("principal_0_banco_de_dados_aba%1").arg(aba));
    }

    ui.Notebook1->setCurrentIndex(1);
    Mostra(QStringLiteral("principal_1_segmento_comercial"));

    ui.Notebook1->setCurrentIndex(2);
    ui.PageControl2->setCurrentIndex(0);
    // The notebook of the fiscal output, with each page that has content.
    ui.NbNFCeECF->setCurrentIndex(0);
    Mostra(QStringLiteral("principal_2_aba0_ecf"));
    ui.NbNFCeECF->setCurrentIndex(1);
    ui.NFCeOrSAT->setCurrentIndex(0);
    // Every tab of PageControl1 is rendered while NbNFCeECF is on page 1 and NFCeOrSAT on page 0.
    for (int aba = 0; aba < ui.PageControl1->count(); ++aba) {
        ui.PageControl1->setCurrentIndex(aba);
        Mostra(QStringLiteral("principal_2_aba0_nfe_nfce_aba%1").arg(aba));
    }
    ui.NFCeOrSAT->setCurrentIndex(1);
    Mostra(QStringLiteral("principal_2_aba0_nfe_sat"));
    ui.NbNFCeECF->setCurrentIndex(3);
    Mostra(QStringLiteral("principal_2_aba0_nenhuma_selecao"));
    ui.PageControl2->setCurrentIndex(1);
    Mostra(QStringLiteral("principal_2_aba1_impressora_termica"));
    ui.PageControl2->setCurrentIndex(2);
    Mostra(QStringLiteral("principal_2_aba2_balanca"));

    ui.Notebook1->setCurrentIndex(3);
    Mostra(QStringLiteral("principal_3_geral"));
    ui.Notebook1->setCurrentIndex(4);
    Mostra(QStringLiteral("principal_4_vendas"));
}

TEST_F(TelasPrincipal, MolduraTemAsCoresDoDesenho)
{
    QCoreApplication::processEvents();
    const QImage imagem = janela.grab().toImage();
    // Colours are compared by name(), which gives "#rrggbb", so a failure shows readable hex. The
    // points are window pixels of the fixed 1009 by 530 window: (1007, 300) is two pixels in from
    // the right edge and (600, 528) two pixels up from the bottom.
    const QColor azul(19, 89, 149), cinza(226, 226, 226);
    struct Ponto {
        const char* onde;
        QPoint ponto;
        QColor cor;
    };
    const Ponto pontos[] = {
        {"menu column between logo and buttons", {100, 98}, azul},
        {"menu column below the page buttons", {100, 420}, azul},
        {"frame between menu and pages", {202, 300}, azul},
        {"frame right of the pages", {1007, 300}, azul},
        {"frame below the pages", {600, 528}, azul},
        {"logo panel", {6, 6}, Qt::white},
        {"caption bar", {204 + 20, 4 + 15}, cinza},
        {"bottom bar", {204 + 20, 4 + 484 + 19}, cinza},
    };
    for (const Ponto& p : pontos)
        EXPECT_EQ(imagem.pixelColor(p.ponto).name(), p.cor.name()) << p.onde;
}

// A box disables the window while it is open: the menu then keeps its
// colours and shows its captions in grey. Only a menu button disabled
// itself takes the disabled colour 0x0A0A0A.
TEST_F(TelasPrincipal, MenuComJanelaDesabilitadaNaoFicaPreto)
{
    // Making this button checked puts it in its pressed state, so there is a second background to
    // check while the window is disabled.
    ui.btnMenuBancoDeDados->setCheckable(true);
    ui.btnMenuBancoDeDados->setChecked(true);
    // Events are processed first so that the button repaints after an enabled change. The pixel at
    // (2, 2), near the top-left corner, is taken as the background.
    const auto fundo = [](QWidget* botao) {
        QCoreApplication::processEvents();
        return botao->grab().toImage().pixelColor(2, 2).name();
    };
    // Looks for any pixel from x 40 rightwards whose qGray level is above 220, meaning the caption
    // text. White at 255 passes; a grey caption at 220 or below does not.
    const auto temBranco = [](QWidget* botao) {
        const QImage imagem = botao->grab().toImage();
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 40; x < imagem.width(); ++x) // right of the picture
                if (qGray(imagem.pixel(x, y)) > 220)
                    return true;
        return false;
    };
    const QString azul = QColor(19, 89, 149).name(), pressionado = QColor(12, 55, 90).name(),
                  preto = QColor(10, 10, 10).name();
    EXPECT_EQ(fundo(ui.btnMenuGeral), azul);
    EXPECT_TRUE(temBranco(ui.btnMenuGeral));

    // Disabling the window disables every child with it, but the buttons are expected to keep the
    // colours they had: blue, and the pressed colour for the checked one.
    janela.setEnabled(false);
    EXPECT_EQ(fundo(ui.btnMenuGeral), azul);
    EXPECT_EQ(fundo(ui.btnMenuBancoDeDados), pressionado);
    EXPECT_EQ(fundo(ui.scButton1), azul);
    EXPECT_FALSE(temBranco(ui.btnMenuGeral)); // grey captions
    janela.setEnabled(true);

    // Unlike the window-wide case above, disabling the button itself turns it black and removes
    // the white caption.
    ui.btnMenuGeral->setEnabled(false);
    EXPECT_EQ(fundo(ui.btnMenuGeral), preto);
    EXPECT_FALSE(temBranco(ui.btnMenuGeral));
    ui.btnMenuGeral->setEnabled(true);
    EXPECT_EQ(fundo(ui.btnMenuGeral), azul);
}

TEST_F(TelasPrincipal, PastasDosBancosFicamAoLadoDeSuasOpcoes)
{
    ui.Notebook1->setCurrentIndex(0);
    ui.pgConfiguracao->setCurrentWidget(ui.tsVarBancos);
    QCoreApplication::processEvents();
    // The edits are paired by index with the radio buttons that botao(i) returns.
    QLineEdit* const pastas[] = {ui.edDiretorioA, ui.edDiretorioB, ui.edDiretorioC, ui.edDiretorioD};
    for (int i = 0; i < 4; ++i) {
        QRadioButton* opcao = ui.rgSelBanco->botao(i);
        // Both rectangles are mapped to window coordinates, so they can be compared even when the
        // radio button and the edit have different parents.
        const QRect r = QRect(opcao->mapTo(&janela, QPoint(0, 0)), opcao->size());
        const QRect e = QRect(pastas[i]->mapTo(&janela, QPoint(0, 0)), pastas[i]->size());
        EXPECT_LE(r.right(), e.left()) << i;
        // The vertical centres may differ by at most 3 pixels, so each option stays on the same
        // row as its folder.
        EXPECT_NEAR(r.center().y(), e.center().y(), 3) << i;
    }
}

TEST_F(TelasPrincipal, EnderecoDoAvaliadorFicaAcimaDosBotoes)
{
    ui.Notebook1->setCurrentIndex(4);
    QCoreApplication::processEvents();
    // Mapping the point (0, height()) gives the y just past the label's last row, so a label that
    // ends exactly where the button starts still passes.
    const int rotulo = ui.LblMobielIP->mapTo(&janela, QPoint(0, ui.LblMobielIP->height())).y();
    EXPECT_LE(rotulo, ui.btnCelularTestarAvaliador->mapTo(&janela, QPoint(0, 0)).y());
    EXPECT_LT(ui.btnCelularTestarAvaliador->mapTo(&janela, QPoint(0, 0)).y(),
              ui.btnCelularSimularAvaliacao->mapTo(&janela, QPoint(0, 0)).y());
}

TEST(FontesDoDesenho, TahomaDoDesenhoEstaDisponivel)
{
    // The test is skipped, not failed, when the font file is not on the machine.
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
        GTEST_SKIP() << "fonts-wine is not installed (scripts/install-deps.sh installs it)";
    EXPECT_TRUE(RegistraFontesDoDesenho().contains(QStringLiteral("Tahoma")));
    QFont menu(QStringLiteral("Tahoma"));
    menu.setPixelSize(15);
    // QFontInfo reports the family that was actually resolved, so a fallback font would fail here.
    // The bold variant is checked as well, because it can resolve to another face.
    EXPECT_EQ(QFontInfo(menu).family(), QStringLiteral("Tahoma"));
    menu.setBold(true);
    EXPECT_EQ(QFontInfo(menu).family(), QStringLiteral("Tahoma"));
}

TEST(TelaSenha, DialogoSaiInteiroEmPng)
{
    RegistraFontesDoDesenho();
    QDialog dialogo;
    Ui::TfrmSenha ui;
    ui.setupUi(&dialogo);
    AplicaImagensSenha(ui);
    // The size that the dialog's creation gives it: the login panel in a
    // 4-pixel frame.
    ui.pnlForm->resize(ui.pnlLogin->width() + 8, ui.pnlLogin->height() + 8);
    dialogo.setWindowFlag(Qt::FramelessWindowHint);
    // The fixed size is taken from pnlForm after the resize above, so the dialog is the login
    // panel plus 4 pixels on each side.
    dialogo.setFixedSize(ui.pnlForm->size());
    // Text in the field makes the grab show the field filled in.
    ui.edSenha->setText(QStringLiteral("MIRE"));
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    QCoreApplication::processEvents();
    Salva(dialogo, QStringLiteral("senha"));
    EXPECT_EQ(dialogo.size(), QSize(362, 167));
    VerificaArrumacao(ui.pnlLogin, QStringLiteral("senha"));

    const QImage imagem = dialogo.grab().toImage();
    // Columns 1 and 360 of the 362-pixel-wide dialog both fall inside the 4-pixel frame, one on
    // each side.
    EXPECT_EQ(imagem.pixelColor(1, 80).name(), QColor(19, 89, 149).name()) << "frame";
    EXPECT_EQ(imagem.pixelColor(360, 80).name(), QColor(19, 89, 149).name()) << "frame";
    EXPECT_EQ(imagem.pixelColor(10, 4 + 15).name(), QColor(226, 226, 226).name()) << "caption bar";
    // The row is 4 + 159 - 20 = 143, inside the bar at the bottom of the login panel.
    EXPECT_EQ(imagem.pixelColor(10, 4 + 159 - 20).name(), QColor(226, 226, 226).name()) << "button bar";
}

}
