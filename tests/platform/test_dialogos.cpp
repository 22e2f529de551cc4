// The real dialogs behind the dialogs seam, on the offscreen platform: the
// folder picker's start, and Qt's own texts in Portuguese.
#include "Dialogos.h"
#include "TraducaoQt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `acao` on the first modal dialog that opens, then closes it.
void NoDialogo(const std::function<void(QFileDialog&)>& acao)
{
    QTimer::singleShot(0, [acao] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        acao(*dialogo);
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
    EXPECT_FALSE(QDir(raiz.path() + QStringLiteral("/a")).exists());
}

TEST(TraducaoQt, TextosDoQtEmPortugues)
{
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
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList acoes;
    for (const QAction* acao : menu->actions())
        if (!acao->isSeparator())
            acoes << acao->text().section(u'\t', 0, 0);
    EXPECT_TRUE(acoes.contains(QStringLiteral("C&olar"))) << acoes.join(u' ').toStdString();
    EXPECT_FALSE(acoes.contains(QStringLiteral("&Paste")));
}

} // namespace
