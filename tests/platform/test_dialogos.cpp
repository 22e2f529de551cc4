// The real dialogs behind the dialogs seam, on the offscreen platform: the
// folder picker's start, Qt's own texts in Portuguese, and boxes that show
// outside text as text.
#include "CaixasReais.h"
#include "Dialogos.h"
#include "formularios/TraducaoQt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `acao` on the first modal dialog that opens, then closes it.
void NoDialogo(const std::function<void(QFileDialog&)>& acao)
{
    // The zero-delay timer queues the lambda, so it runs inside the modal dialog's own event loop
    // after the blocking call has opened it. A failed ASSERT_NE here leaves only the lambda.
    QTimer::singleShot(0, [acao] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        acao(*dialogo);
        // Rejecting closes the dialog, so the blocking call returns. The selection checks then
        // expect an empty result.
        dialogo->reject();
    });
}

QString TextoDoNome(QFileDialog& dialogo)
{
    auto* nome = dialogo.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return nome ? nome->text() : QStringLiteral("<none>");
}

TEST(SeletorDePasta, ComecaNaParteQueExisteComORestoDigitado)
{
    QTemporaryDir raiz;
    struct Caso {
        QString inicio;
        QString pasta;
        QString digitado;
    };
    // For ".../a/b/c" the dialog must open at raiz, the deepest part that exists, with "a/b/c"
    // already in the name field.
    const Caso casos[] = {
        {raiz.path() + QStringLiteral("/a/b/c"), raiz.path(), QStringLiteral("a/b/c")},
        {raiz.path() + QStringLiteral("/nova"), raiz.path(), QStringLiteral("nova")},
        {raiz.path(), raiz.path(), QString()},
    };
    DialogosQt dialogos;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.inicio.toStdString());
        QString pasta, digitado;
        NoDialogo([&](QFileDialog& dialogo) {
            pasta = dialogo.directory().absolutePath();
            digitado = TextoDoNome(dialogo);
        });
        EXPECT_TRUE(dialogos.SelecionaPasta(nullptr, QStringLiteral("Pasta"), caso.inicio).isEmpty());
        EXPECT_EQ(pasta, caso.pasta);
        EXPECT_EQ(digitado, caso.digitado);
    }
    // Opening the picker on a missing path must not create any of its folders.
    EXPECT_FALSE(QDir(raiz.path() + QStringLiteral("/a")).exists());
}

TEST(TraducaoQt, TextosDoQtEmPortugues)
{
    // The translation is loaded before any dialog is made, so Qt's own buttons and menus come out
    // in Portuguese.
    ASSERT_TRUE(CarregaTraducaoQt(*qApp));

    QString cancelar;
    NoDialogo([&](QFileDialog& dialogo) {
        auto* botoes = dialogo.findChild<QDialogButtonBox*>();
        ASSERT_NE(botoes, nullptr);
        cancelar = botoes->button(QDialogButtonBox::Cancel)->text();
    });
    DialogosQt().SelecionaPasta(nullptr, QStringLiteral("Pasta"), QDir::tempPath());
    EXPECT_EQ(cancelar, QStringLiteral("Cancelar"));

    QLineEdit edit;
    // createStandardContextMenu returns a menu the caller owns; unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList acoes;
    for (const QAction* acao : menu->actions())
        if (!acao->isSeparator())
            acoes << acao->text().section(u'\t', 0, 0);
    EXPECT_TRUE(acoes.contains(QStringLiteral("C&olar"))) << acoes.join(u' ').toStdString();
    EXPECT_FALSE(acoes.contains(QStringLiteral("&Paste")));
}

// Every link that would be opened, caught before it reaches the desktop.
class LinksAbertos : public QObject {
    Q_OBJECT
public:
    LinksAbertos()
    {
        // After this, QDesktopServices::openUrl calls Abre for these schemes instead of the
        // desktop.
        for (const QString& esquema : Esquemas())
            QDesktopServices::setUrlHandler(esquema, this, "Abre");
    }
    ~LinksAbertos() override
    {
        // Handlers are removed, so later cases start without them.
        for (const QString& esquema : Esquemas())
            QDesktopServices::unsetUrlHandler(esquema);
    }
    // Q_INVOKABLE is needed because setUrlHandler calls the method by its name.
    Q_INVOKABLE void Abre(const QUrl& url) { abertos << url.toString(); }

    QStringList abertos;

private:
    static QStringList Esquemas() { return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")}; }
};

// Clicks all along the text of a box, as a curious user would.
void ClicaNoTexto(QMessageBox& caixa)
{
    QLabel* rotulo = RespondeCaixas::RotuloDoTexto(caixa);
    ASSERT_NE(rotulo, nullptr);
    // Clicks fall on three rows 4 px apart around the label's middle, every second pixel across,
    // so any link in the text is hit.
    for (int y = rotulo->height() / 2 - 4; y <= rotulo->height() / 2 + 4; y += 4)
        for (int x = 1; x < rotulo->width(); x += 2)
            QTest::mouseClick(rotulo, Qt::LeftButton, {}, QPoint(x, y));
}

// What a device, a database or a file name may bring: markup, a link to a
// local file, an image.
const QString TextoDeFora = QStringLiteral(
    "<b>x</b><a href='file:///etc'>y</a><img src='file:///usr/share/icons/x.png'><font color='red'>z</font>");

TEST(CaixasReais, TextoDeForaApareceComoTextoENenhumLinkAbre)
{
    struct Caso {
        const char* nome;
        std::function<void(DialogosQt&)> mostra;
    };
    const Caso casos[] = {
        {"informacao",
         [](DialogosQt& d) {
             d.MessageBox(nullptr, TextoDeFora, QStringLiteral("Informação"), Caixa::MB_OK | Caixa::MB_ICONINFORMATION);
         }},
        {"confirmacao",
         [](DialogosQt& d) {
             d.MessageBox(nullptr, TextoDeFora, QStringLiteral("Confirmação"),
                          Caixa::MB_YESNO | Caixa::MB_ICONINFORMATION);
         }},
        {"mensagem simples", [](DialogosQt& d) { d.ShowMessage(TextoDeFora); }},
        {"relatorio de erro", [](DialogosQt& d) { d.ReportaErro(TextoDeFora); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh catcher for each case keeps a link from one case from counting in the next.
        LinksAbertos links;
        RespondeCaixas respostas(ClicaNoTexto);
        DialogosQt dialogos;
        caso.mostra(dialogos);
        ASSERT_EQ(respostas.Vistas().size(), 1u);
        const CaixaReal& vista = respostas.Vistas().front();
        EXPECT_EQ(vista.texto, TextoDeFora);
        // Plain text shows the markup literally, and with abreLinks false no click may reach the
        // handlers.
        EXPECT_EQ(vista.formato, Qt::PlainText);
        EXPECT_FALSE(vista.abreLinks);
        EXPECT_TRUE(links.abertos.isEmpty()) << links.abertos.join(u' ').toStdString();
    }
}

} // namespace

#include "test_dialogos.moc"
