// Typing into the filtered edits, leaving the code edits, and the two pickers.

#include "Controles.h"
#include "Conversoes.h"
#include "Costura.h"
#include "Dialogos.h"
#include "JanelaTeste.h"
#include "LocalidadePadrao.h"
#include "TabelaConfiguracoes.h"
#include "formularios/TNumericEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace Qt::StringLiterals;

[[maybe_unused]] static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

class Filtros : public JanelaAberta {
protected:
    QLineEdit* Edit(const char* nome) { return Controle<QLineEdit>(*janela, nome); }

    // Types `texto` key by key into a freshly focused, empty edit.
    QString Digita(QLineEdit* edit, const QString& texto)
    {
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, texto);
        return edit->text();
    }
};

TEST_F(Filtros, CaracteresAceitos)
{
    struct Caso {
        const char* edit;
        QString digitado;
        QString fica;
    };
    const Caso casos[] = {
        {"Gerente_Comissao", QStringLiteral("1*2,"), QStringLiteral("1*2,")},
        {"Gerente_Comissao", QStringLiteral("a b-.9"), QStringLiteral("9")},
        {"EdVencdaCliPadrao", QStringLiteral("12,3*"), QStringLiteral("12,3*")},
        {"EdTranfFornPadrao", QStringLiteral("x-1.2 "), QStringLiteral("12")},
        {"EdTranfCliePadrao", QStringLiteral("9Z9"), QStringLiteral("99")},
        {"COPIAS_ORCAMENTO", QStringLiteral("1*,2a-. 3"), QStringLiteral("123")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.edit << " <- " << caso.digitado.toStdString());
        EXPECT_EQ(Digita(Edit(caso.edit), caso.digitado), caso.fica);
    }
}

TEST_F(Filtros, BackspaceESetasPassam)
{
    QLineEdit* edit = Edit("COPIAS_ORCAMENTO");
    Digita(edit, QStringLiteral("45"));
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
}

TEST_F(Filtros, EnterNasCopiasPassaAoProximoControle)
{
    QLineEdit* copias = Edit("COPIAS_ORCAMENTO");
    Digita(copias, QStringLiteral("2"));
    QTest::keyClick(copias, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(copias->text(), QStringLiteral("2"));
    EXPECT_FALSE(copias->hasFocus());

    QLineEdit* codigo = Edit("EdVencdaCliPadrao");
    Digita(codigo, QStringLiteral("7"));
    QTest::keyClick(codigo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(codigo->hasFocus());
}

TEST_F(Filtros, ZerosAEsquerdaAoSair)
{
    struct Caso {
        const char* edit;
        QString texto;
        QString depois;
    };
    const Caso casos[] = {
        {"EdVencdaCliPadrao", QStringLiteral("12"), QStringLiteral("000012")},
        {"EdVencdaCliPadrao", QStringLiteral("1,2"), QStringLiteral("0001,2")},
        {"EdTranfFornPadrao", QStringLiteral("*"), QStringLiteral("00000*")},
        {"EdTranfCliePadrao", QString(), QString()},
        {"EdTranfCliePadrao", QStringLiteral("123456"), QStringLiteral("123456")},
        {"EdTranfFornPadrao", QStringLiteral(" 7"), QStringLiteral("0000 7")}, // loaded text: not trimmed
    };
    QLineEdit* outro = Edit("EdUser");
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.edit << " " << caso.texto.toStdString());
        QLineEdit* edit = Edit(caso.edit);
        edit->setText(caso.texto);
        EXPECT_EQ(edit->text(), caso.texto); // nothing happens until the edit is left
        edit->setFocus();
        outro->setFocus();
        EXPECT_EQ(edit->text(), caso.depois);
    }
    // The manager code is not padded.
    QLineEdit* gerente = Edit("Gerente_Comissao");
    gerente->setText(QStringLiteral("12"));
    gerente->setFocus();
    outro->setFocus();
    EXPECT_EQ(gerente->text(), QStringLiteral("12"));
}

TEST_F(Filtros, LimiteValeSoParaODigitado)
{
    QLineEdit* codigo = Edit("EdTranfCliePadrao");
    EXPECT_EQ(Digita(codigo, QStringLiteral("12345678")), QStringLiteral("123456"));
    EXPECT_EQ(Digita(Edit("Gerente_Comissao"), QStringLiteral("123456")), QStringLiteral("1234"));

    // A longer text loaded from the store takes no more typing, and can be shortened.
    codigo->setText(QStringLiteral("0000012"));
    codigo->setFocus();
    codigo->end(false);
    QTest::keyClicks(codigo, QStringLiteral("9"));
    EXPECT_EQ(codigo->text(), QStringLiteral("0000012"));
    QTest::keyClick(codigo, Qt::Key_Backspace);
    EXPECT_EQ(codigo->text(), QStringLiteral("000001"));
    QTest::keyClicks(codigo, QStringLiteral("5"));
    EXPECT_EQ(codigo->text(), QStringLiteral("000001"));
    // Typing over a selection counts what remains.
    codigo->setSelection(4, 2);
    QTest::keyClicks(codigo, QStringLiteral("77"));
    EXPECT_EQ(codigo->text(), QStringLiteral("000077"));
}

TEST_F(Filtros, TabEShiftTabSaemDasEdicoesFiltradas)
{
    for (const char* nome :
         {"Gerente_Comissao", "EdVencdaCliPadrao", "EdTranfFornPadrao", "EdTranfCliePadrao", "COPIAS_ORCAMENTO"}) {
        for (const bool paraTras : {false, true}) {
            SCOPED_TRACE(testing::Message() << nome << (paraTras ? " Shift+Tab" : " Tab"));
            QLineEdit* edit = Edit(nome);
            Digita(edit, QStringLiteral("1"));
            if (paraTras)
                QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::keyClick(edit, Qt::Key_Tab);
            EXPECT_FALSE(edit->hasFocus());
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->window(), janela.get());
            EXPECT_FALSE(edit->text().contains(u'\t'));
        }
    }
}

// The leading zeros wait until the focus goes to another control of the
// window: opening the edit's context menu does not leave it, so a paste
// still goes in.
TEST_F(Filtros, MenuDeContextoNaoCompletaComZeros)
{
    janela->MostraGuia(4);
    QLineEdit* codigo = Edit("EdVencdaCliPadrao");
    Digita(codigo, QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("34"));

    QString textoComMenuAberto;
    bool colado = false;
    QTimer::singleShot(0, janela.get(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        textoComMenuAberto = codigo->text();
        QAction* colar = nullptr;
        const QString atalho = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* acao : menu->actions())
            if (acao->text().endsWith(atalho))
                colar = acao;
        ASSERT_NE(colar, nullptr);
        colar->trigger();
        menu->close();
        colado = true;
    });
    const QPoint ponto(4, 4);
    QContextMenuEvent pedido(QContextMenuEvent::Mouse, ponto, codigo->mapToGlobal(ponto));
    QApplication::sendEvent(codigo, &pedido);
    ASSERT_TRUE(QTest::qWaitFor([&] { return colado; }, 5000));
    EXPECT_EQ(textoComMenuAberto, QStringLiteral("12"));
    EXPECT_EQ(codigo->text(), QStringLiteral("1234"));

    // The offscreen platform leaves no window active after a popup.
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    codigo->setFocus();
    QTest::keyClick(codigo, Qt::Key_Tab);
    EXPECT_EQ(codigo->text(), QStringLiteral("001234"));
}

// Switching to another window does not leave the edit; coming back and
// clicking elsewhere in the window does.
TEST_F(Filtros, OutraJanelaNaoCompletaComZeros)
{
    janela->MostraGuia(3);
    QLineEdit* codigo = Edit("EdTranfFornPadrao");
    Digita(codigo, QStringLiteral("7"));
    QWidget outra;
    outra.resize(200, 100);
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    EXPECT_FALSE(codigo->hasFocus());
    EXPECT_EQ(codigo->text(), QStringLiteral("7"));

    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    EXPECT_TRUE(codigo->hasFocus());
    QLineEdit* outro = Edit("Gerente_Comissao");
    QTest::mouseClick(outro, Qt::LeftButton);
    EXPECT_TRUE(outro->hasFocus());
    EXPECT_EQ(codigo->text(), QStringLiteral("000007"));
}

TEST_F(Filtros, SeletorDoLogoSempreNaPastaDoPrograma)
{
    auto& ui = *Controles(janela);
    ui.NFeGeral_LogoMarca->setText(QStringLiteral("/outro/lugar/logo.bmp"));
    dialogos.escolhas = {QStringLiteral("/tmp/logo.jpg")};
    QTest::mouseClick(ui.sbtnLogoMarca, Qt::LeftButton);
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    const auto& seletor = dialogos.mostradas[0];
    EXPECT_EQ(seletor.tipo, CaixaMostrada::Arquivo);
    EXPECT_EQ(seletor.legenda, QStringLiteral("Selecione o Logo"));
    EXPECT_EQ(seletor.filtros,
              (QStringList{QStringLiteral("Arquivos BMP (*.bmp)"), QStringLiteral("Arquivos JPEG (*.jpg)"),
                           QStringLiteral("Todos os Arquivos (*.*)")}));
    EXPECT_EQ(seletor.pastaInicial, QCoreApplication::applicationDirPath());
    EXPECT_EQ(ui.NFeGeral_LogoMarca->text(), QStringLiteral("/tmp/logo.jpg"));

    // Cancelled: nothing changes.
    QTest::mouseClick(ui.sbtnLogoMarca, Qt::LeftButton);
    EXPECT_EQ(ui.NFeGeral_LogoMarca->text(), QStringLiteral("/tmp/logo.jpg"));
}

TEST_F(Filtros, SeletorDaPastaPerguntaAntesDeCriar)
{
    auto& ui = *Controles(janela);
    QTemporaryDir raiz;
    const QString nova = raiz.path() + QStringLiteral("/a/b/c");

    // Empty edit: starts in the program's folder. No, then yes.
    dialogos.escolhas = {nova, nova};
    dialogos.respostas = {Caixa::IDNO, Caixa::IDYES};
    QTest::mouseClick(ui.sbtnPathSalvar, Qt::LeftButton);
    ASSERT_EQ(dialogos.mostradas.size(), 4u);
    EXPECT_EQ(dialogos.mostradas[0].tipo, CaixaMostrada::Pasta);
    EXPECT_EQ(dialogos.mostradas[0].pastaInicial, QCoreApplication::applicationDirPath());
    EXPECT_EQ(dialogos.mostradas[1].flags, Caixa::MB_YESNO | Caixa::MB_ICONINFORMATION);
    EXPECT_TRUE(dialogos.mostradas[1].texto.contains(nova));
    EXPECT_EQ(dialogos.mostradas[2].tipo, CaixaMostrada::Pasta); // reopened after the no
    EXPECT_TRUE(QDir(nova).exists());
    EXPECT_EQ(ui.NFeGeral_PathSalvar->text(), nova);

    // From the edit's folder; an existing folder is taken without asking.
    dialogos.mostradas.clear();
    dialogos.escolhas = {raiz.path()};
    QTest::mouseClick(ui.sbtnPathSalvar, Qt::LeftButton);
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_EQ(dialogos.mostradas[0].pastaInicial, nova);
    EXPECT_EQ(ui.NFeGeral_PathSalvar->text(), raiz.path());

    // Cancelled: unchanged.
    dialogos.mostradas.clear();
    QTest::mouseClick(ui.sbtnPathSalvar, Qt::LeftButton);
    EXPECT_EQ(ui.NFeGeral_PathSalvar->text(), raiz.path());
}

// With the real dialogs: a new folder typed in the picker, "Não" to creating
// it, and the picker opens again on the typed folder's existing part with
// the rest of the name still typed in.
TEST_F(Filtros, SeletorDaPastaDepoisDoNaoGuardaODigitado)
{
    QTemporaryDir raiz;
    const QString nova = raiz.path() + QStringLiteral("/a/b/c");
    DialogosQt reais;
    std::optional<SubstituiCostura<IDialogos>> comReais(reais);
    int passo = 0;
    QString pastaReaberta, digitadoReaberto, pergunta;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (passo == 0) {
            if (auto* seletor = qobject_cast<QFileDialog*>(modal)) {
                auto* nome = seletor->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                nome->setText(nova);
                QTest::keyClick(nome, Qt::Key_Return);
                passo = 1;
            }
        } else if (passo == 1) {
            if (auto* caixa = qobject_cast<QMessageBox*>(modal)) {
                pergunta = caixa->text();
                for (QAbstractButton* botao : caixa->buttons())
                    if (botao->text() == QStringLiteral("&Não"))
                        botao->click();
                passo = 2;
            }
        } else if (passo == 2) {
            if (auto* seletor = qobject_cast<QFileDialog*>(modal)) {
                pastaReaberta = seletor->directory().absolutePath();
                digitadoReaberto = seletor->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                seletor->reject();
                passo = 3;
            }
        }
    });
    vigia.start(20);
    QTest::mouseClick(Controles(janela)->sbtnPathSalvar, Qt::LeftButton);
    vigia.stop();
    comReais.reset();

    EXPECT_EQ(passo, 3);
    EXPECT_TRUE(pergunta.contains(nova)) << pergunta.toStdString();
    EXPECT_EQ(pastaReaberta, raiz.path());
    EXPECT_EQ(digitadoReaberto, QStringLiteral("a/b/c"));
    EXPECT_TRUE(Controles(janela)->NFeGeral_PathSalvar->text().isEmpty());
    EXPECT_FALSE(QDir(raiz.path() + QStringLiteral("/a")).exists());
}

}

namespace {

// Pastes through the edit's own context menu.
void ColaPeloMenu(QLineEdit* edit)
{
    bool colado = false;
    QTimer::singleShot(0, edit, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QString atalho = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* acao : menu->actions())
            if (acao->text().endsWith(atalho))
                acao->trigger();
        menu->close();
        colado = true;
    });
    const QPoint ponto(4, 4);
    QContextMenuEvent pedido(QContextMenuEvent::Mouse, ponto, edit->mapToGlobal(ponto));
    QApplication::sendEvent(edit, &pedido);
    ASSERT_TRUE(QTest::qWaitFor([&] { return colado; }, 5000));
}

// Alt+G while the focus stays in `edit`: the save runs with the text as it is.
void GravaComAltG(TfrmPrincipal& janela, QLineEdit* edit)
{
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    edit->setFocus();
    QTest::keyClick(&janela, Qt::Key_G, Qt::AltModifier);
    // The button's click comes after its short press animation.
    QTest::qWait(300);
}

}

// "Desconto %" and "Dias parc." take nothing that cannot become a number,
// typed or pasted, and Alt+G saves a number even while the focus stays there.
TEST_F(Filtros, EdicoesNumericasSoAceitamNumeros)
{
    janela->MostraGuia(4);
    const QString decimal = QLocale().decimalPoint();
    for (const char* nome : {"desconto_venda", "Dia_Parcela"}) {
        SCOPED_TRACE(nome);
        QLineEdit* numero = Edit(nome);
        EXPECT_EQ(Digita(numero, QStringLiteral("abc")), QString());
        EXPECT_EQ(Digita(numero, QStringLiteral("1x2") + decimal + QStringLiteral("5z")),
                  QStringLiteral("12") + decimal + QStringLiteral("5"));

        QGuiApplication::clipboard()->setText(QStringLiteral("9a"));
        numero->selectAll();
        numero->paste();
        EXPECT_EQ(numero->text(), QStringLiteral("12") + decimal + QStringLiteral("5"));
        QGuiApplication::clipboard()->setText(QStringLiteral("34"));
        numero->selectAll();
        numero->paste();
        EXPECT_EQ(numero->text(), QStringLiteral("34"));

        Digita(numero, QStringLiteral("xyz"));
        ASSERT_NO_FATAL_FAILURE(GravaComAltG(*janela, numero));
        EXPECT_TRUE(numero->hasFocus());
        const QString gravado = AbreChave()->ReadString(QString::fromLatin1(nome));
        bool ok = gravado.trimmed().isEmpty();
        if (!ok)
            QLocale().toDouble(gravado, &ok);
        EXPECT_TRUE(ok) << gravado.toStdString();
    }
}

// Delete works in the filtered edits as in any edit.
TEST_F(Filtros, DeleteApagaNasEdicoesFiltradas)
{
    for (const char* nome :
         {"Gerente_Comissao", "EdVencdaCliPadrao", "EdTranfFornPadrao", "EdTranfCliePadrao", "COPIAS_ORCAMENTO"}) {
        SCOPED_TRACE(nome);
        QLineEdit* edit = Edit(nome);
        Digita(edit, QStringLiteral("123"));
        edit->home(false);
        // As X11 delivers it: the key's text is DEL (127).
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("23"));
    }
}

// A paste is cut at the typing limit, as a platform edit's limit cuts it;
// a loaded longer value stays whole.
TEST_F(Filtros, ColadoECortadoNoLimite)
{
    struct Caso {
        const char* edit;
        QString antes;
        int cursor;
        QString colado;
        QString fica;
    };
    const Caso casos[] = {
        {"EdTranfCliePadrao", QString(), 0, QStringLiteral("123456789"), QStringLiteral("123456")},
        {"Gerente_Comissao", QStringLiteral("1"), 1, QStringLiteral("23456"), QStringLiteral("1234")},
        {"EdVencdaCliPadrao", QStringLiteral("12"), 0, QStringLiteral("9999"), QStringLiteral("999912")},
        {"EdTranfFornPadrao", QStringLiteral("123456"), 6, QStringLiteral("7"), QStringLiteral("123456")},
        {"edSenhaLiberacao", QString(), 0, QStringLiteral("ABCDEFGH"), QStringLiteral("ABCDE")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.edit);
        QLineEdit* edit = Edit(caso.edit);
        edit->setText(caso.antes);
        edit->setCursorPosition(caso.cursor);
        QGuiApplication::clipboard()->setText(caso.colado);
        ColaPeloMenu(edit);
        EXPECT_EQ(edit->text(), caso.fica);
    }
    // The paste keys where no filter takes them.
    QLineEdit* senha = Edit("edSenhaLiberacao");
    senha->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("VWXYZ123"));
    senha->setFocus();
    QTest::keyClick(senha, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(senha->text(), QStringLiteral("VWXYZ"));
    // A longer loaded value stays whole; pasting over part of it cannot make it longer.
    QLineEdit* codigo = Edit("EdTranfCliePadrao");
    codigo->setText(QStringLiteral("0000012"));
    EXPECT_EQ(codigo->text(), QStringLiteral("0000012"));
    codigo->setSelection(0, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("999"));
    ColaPeloMenu(codigo);
    EXPECT_EQ(codigo->text(), QStringLiteral("900012"));
}

namespace {

// Types `texto` into the focused `edit` as a keyboard does: each character
// a key press and release with its key and its text.
void DigitaTeclas(QLineEdit* edit, const QString& texto)
{
    for (const QChar letra : texto)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(letra.toUpper().unicode()), QString(letra), Qt::NoModifier);
}

const QString GravadoComSucesso = QStringLiteral("Os dados foram gravados com sucesso!");

}

// "Desconto %" takes a number only as the user writes one: the user's
// digits, a leading minus and one decimal comma. A key that would make
// anything else types nothing, a paste that would is refused whole. Alt+G,
// with the focus still there, saves the text the edit shows, and the load
// reads that text back as the edit's number.
TEST_F(Filtros, EdicaoNumericaSoTomaONumeroComoOUsuarioEscreve)
{
    const LocalidadePadrao brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        QString entrada;
        QString digitado; // typed key by key into the empty edit
        QString colado;   // pasted over the whole of "7"
    };
    const Caso casos[] = {
        {u"1e3"_s, u"13"_s, u"7"_s},
        {u"1E3"_s, u"13"_s, u"7"_s},
        {u"2,5E-2"_s, u"2,52"_s, u"7"_s},
        {u"+5"_s, u"5"_s, u"7"_s},
        {u"1.000"_s, u"1000"_s, u"7"_s},
        {u"1.5"_s, u"15"_s, u"7"_s},
        {u"1,5"_s, u"1,5"_s, u"1,5"_s},
        {u"-3"_s, u"-3"_s, u"-3"_s},
        {u"12,"_s, u"12,"_s, u"12,"_s},
        {u",5"_s, u",5"_s, u",5"_s},
        {u"-,5"_s, u"-,5"_s, u"-,5"_s},
        {u"1,2,3"_s, u"1,23"_s, u"7"_s},
        {u"--1"_s, u"-1"_s, u"7"_s},
        {u"1-"_s, u"1"_s, u"7"_s},
        {u"1 000"_s, u"1000"_s, u"7"_s},
        {u" 5 "_s, u"5"_s, u"7"_s},
        {u"0x10"_s, u"010"_s, u"7"_s},
        {u"inf"_s, QString(), u"7"_s},
        {u"nan"_s, QString(), u"7"_s},
        {u"\u22123"_s, u"3"_s, u"7"_s},         // the typographic minus
        {u"\u0661\u0662"_s, QString(), u"7"_s}, // Arabic-Indic digits
    };
    janela->MostraGuia(4);
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    QLineEdit* numero = Edit("desconto_venda");
    for (const Caso& caso : casos) {
        for (const bool colar : {false, true}) {
            SCOPED_TRACE(testing::Message() << (colar ? "colado " : "digitado ") << caso.entrada.toStdString());
            numero->setFocus();
            if (colar) {
                numero->setText(u"7"_s);
                numero->selectAll();
                QGuiApplication::clipboard()->setText(caso.entrada);
                QTest::keyClick(numero, Qt::Key_V, Qt::ControlModifier);
            } else {
                numero->clear();
                DigitaTeclas(numero, caso.entrada);
            }
            const QString fica = colar ? caso.colado : caso.digitado;
            EXPECT_EQ(numero->text(), fica);

            // Alt+G as the platform delivers it, to the focused edit first.
            dialogos.mostradas.clear();
            QTest::keyClick(numero, Qt::Key_G, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogos.mostradas.empty(); }, 5000));
            EXPECT_EQ(dialogos.Textos(), QStringList{GravadoComSucesso});
            EXPECT_TRUE(numero->hasFocus());
            const QString gravado = AbreChave()->ReadString(u"desconto_venda"_s);
            EXPECT_EQ(gravado, fica);
            const std::optional<double> lido = gravado.isEmpty() ? 0.0 : TentaStrToFloat(gravado);
            ASSERT_TRUE(lido.has_value()) << gravado.toStdString();
            EXPECT_DOUBLE_EQ(*lido, static_cast<TNumericEdit*>(numero)->value());
        }
    }
}

// A key typed inside a number obeys the same rule as at its end.
TEST_F(Filtros, EdicaoNumericaNoMeioDoNumero)
{
    const LocalidadePadrao brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        QString antes;
        int cursor;
        QString digitado;
        QString fica;
    };
    const Caso casos[] = {
        {u"13"_s, 1, u"e"_s, u"13"_s},   {u"13"_s, 1, u"E"_s, u"13"_s},  {u"1,5"_s, 3, u"e-2"_s, u"1,52"_s},
        {u"1,5"_s, 1, u","_s, u"1,5"_s}, {u"15"_s, 1, u","_s, u"1,5"_s}, {u"15"_s, 0, u"-"_s, u"-15"_s},
        {u"15"_s, 0, u"+"_s, u"15"_s},   {u"15"_s, 1, u"-"_s, u"15"_s},  {u"-15"_s, 0, u"-"_s, u"-15"_s},
        {u"15"_s, 1, u" "_s, u"15"_s},   {u"15"_s, 1, u"."_s, u"15"_s},
    };
    janela->MostraGuia(4);
    QLineEdit* numero = Edit("desconto_venda");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.antes.toStdString() << " @" << caso.cursor << " <- "
                                        << caso.digitado.toStdString());
        numero->setFocus();
        numero->setText(caso.antes);
        numero->setCursorPosition(caso.cursor);
        DigitaTeclas(numero, caso.digitado);
        EXPECT_EQ(numero->text(), caso.fica);
    }
}

// A minus or a comma alone is where "-5" or ",5" starts, so it may be
// typed; it never stays as it is: leaving the edit, Enter, Alt+G or a click
// on "Gravar" makes it 0 in the edit's format, and that is what is saved.
TEST_F(Filtros, SinalOuVirgulaSozinhosViramZero)
{
    const LocalidadePadrao brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    enum class Fim { Tab, Enter, AltG, Clique };
    janela->MostraGuia(4);
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    auto* numero = static_cast<TNumericEdit*>(Edit("desconto_venda"));
    for (const QString& parcial : {u"-"_s, u","_s, u"-,"_s}) {
        for (const Fim fim : {Fim::Tab, Fim::Enter, Fim::AltG, Fim::Clique}) {
            SCOPED_TRACE(testing::Message() << parcial.toStdString() << " " << int(fim));
            numero->setValue(7);
            numero->setFocus();
            numero->selectAll();
            DigitaTeclas(numero, parcial);
            EXPECT_EQ(numero->text(), parcial);
            EXPECT_DOUBLE_EQ(numero->value(), 0);

            dialogos.mostradas.clear();
            switch (fim) {
            case Fim::Tab:
                QTest::keyClick(numero, Qt::Key_Tab);
                EXPECT_FALSE(numero->hasFocus());
                break;
            case Fim::Enter: QTest::keyClick(numero, Qt::Key_Return); break;
            case Fim::AltG: QTest::keyClick(numero, Qt::Key_G, Qt::AltModifier); break; // to the focused edit first
            case Fim::Clique: QTest::mouseClick(Controles(janela)->btnGravar, Qt::LeftButton); break;
            }
            EXPECT_EQ(numero->text(), u"0,00"_s);
            if (fim == Fim::Tab || fim == Fim::Enter)
                QTest::mouseClick(Controles(janela)->btnGravar, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogos.mostradas.empty(); }, 5000));
            EXPECT_EQ(dialogos.Textos(), QStringList{GravadoComSucesso});
            EXPECT_EQ(AbreChave()->ReadString(u"desconto_venda"_s), u"0,00"_s);
        }
    }
}
