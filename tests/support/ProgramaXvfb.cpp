/*
 * Runs the built program as a child process on a private Xvfb display and drives it through
 * xdotool, which each helper starts as a short-lived process. SetUp starts Xvfb and records its
 * display; Ambiente() then gives that display and the test's own settings folders to every process
 * started afterwards (xdotool, openbox, the program). A test usually writes settings with
 * GravaConfiguracoes, starts the program with Inicia or IniciaEEntra, finds windows by exact title
 * with EsperaJanela, and acts on them with Tecla, Digita and Clica. Click points come from
 * PosicaoNaJanela and PosicaoDaAba, which lay out a copy of the main window inside the test
 * process. TearDown stops the program, the window manager and the display, in that order.
 */
#include "ProgramaXvfb.h"

#include "DescobertaDispositivosDupla.h"
#include "DispositivoHttpTeste.h"
#include "EmbaralhaSenha.h"
#include "ServidorFirebird.h"
#include "TabelaConfiguracoes.h"
#include "registro/Registro.h"
#include "uConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>

#include <csignal>

void ProgramaXvfb::SetUp()
{
    // GTEST_SKIP returns from SetUp, so the first missing tool ends the set-up, and the test body
    // does not run.
    for (const char* ferramenta : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(ferramenta)).isEmpty())
            GTEST_SKIP() << ferramenta << " is not installed (scripts/install-deps.sh installs it)";
    binario = qEnvironmentVariable("PRAVIX_CONFIG_BIN");
    if (binario.isEmpty() || !QFile::exists(binario))
        GTEST_SKIP() << "PRAVIX_CONFIG_BIN does not name the built program";

    // Xvfb picks a free display and writes its number to the given descriptor.
    // No reset when the last client leaves: a reset drops every connection,
    // also one still in its handshake, so the program starting while an
    // xdotool call ends would find no display.
    xvfb.start(QStringLiteral("sh"),
               {QStringLiteral("-c"),
                QStringLiteral("exec Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp -noreset 2>/dev/null")});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    QElapsedTimer relogio;
    relogio.start();
    // Polls in 200 ms steps for up to 10 s until Xvfb has written the display number as a whole
    // line.
    while (!xvfb.canReadLine() && relogio.elapsed() < 10000)
        xvfb.waitForReadyRead(200);
    const QString numero = QString::fromLatin1(xvfb.readLine()).trimmed();
    ASSERT_FALSE(numero.isEmpty()) << "Xvfb did not start";
    // A number "1" becomes the display ":1".
    display = QStringLiteral(":") + numero;
}

void ProgramaXvfb::TearDown()
{
    // The program and the window manager end before Xvfb, so neither of them loses its display
    // while it is still running.
    for (QProcess* processo : {&programa, &gerenciador, &xvfb}) {
        if (processo->state() == QProcess::NotRunning)
            continue;
        processo->terminate();
        if (!processo->waitForFinished(5000))
            processo->kill();
        processo->waitForFinished(5000);
    }
}

QProcessEnvironment ProgramaXvfb::Ambiente() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), casa.path() + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), casa.path());
    // Removed so that the program takes the platform Qt chooses for DISPLAY instead of one set for
    // the test process.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const char* nome : VariaveisDeProxy)
        env.remove(QString::fromLatin1(nome));
    return env;
}

QString ProgramaXvfb::SaidaXdotool(const QStringList& argumentos)
{
    QProcess xdo;
    // Every xdotool call needs Ambiente() for DISPLAY; without it xdotool would act on whatever
    // display the test process has.
    xdo.setProcessEnvironment(Ambiente());
    xdo.start(QStringLiteral("xdotool"), argumentos);
    if (!xdo.waitForFinished(20000)) {
        xdo.kill();
        xdo.waitForFinished();
        // A call that hangs gives empty output, which callers treat the same as "no window found".
        return {};
    }
    return QString::fromUtf8(xdo.readAllStandardOutput());
}

QString ProgramaXvfb::Xdotool(const QStringList& argumentos)
{
    return SaidaXdotool(argumentos).trimmed();
}

QString ProgramaXvfb::EsperaJanela(const QString& titulo)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 30000 && programa.state() != QProcess::NotRunning) {
        const QString ids =
            Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                     QStringLiteral("^%1$").arg(QRegularExpression::escape(titulo))});
        // When several windows match, only the first id is used.
        if (!ids.isEmpty())
            return ids.split(u'\n').constFirst();
        QThread::msleep(100);
    }
    return {};
}

bool ProgramaXvfb::JanelaSumiu(const QString& id)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 20000) {
        // The pattern "." matches every visible window with a non-empty title; the window counts
        // as gone once its id is no longer in that list.
        if (!Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                      QStringLiteral(".")})
                 .split(u'\n')
                 .contains(id))
            return true;
        QThread::msleep(100);
    }
    return false;
}

QString ProgramaXvfb::Titulo(const QString& id)
{
    // Uses the untrimmed output and drops only the final newline, so blanks at either end of the
    // title are kept.
    QString titulo = SaidaXdotool({QStringLiteral("getwindowname"), id});
    if (titulo.endsWith(u'\n'))
        titulo.chop(1);
    return titulo;
}

QRect ProgramaXvfb::Geometria(const QString& id)
{
    QRect geometria;
    for (const QString& linha :
         Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}).split(u'\n')) {
        // For "WIDTH=300" this gives 300. Lines with no "=" give 0 and match none of the keys
        // below. moveLeft and moveTop keep the size and setWidth and setHeight keep the corner, so
        // the order of the lines does not matter: X=10, Y=20, WIDTH=300, HEIGHT=200 gives
        // QRect(10, 20, 300, 200).
        const int valor = linha.section(u'=', 1).toInt();
        if (linha.startsWith(QLatin1String("X=")))
            geometria.moveLeft(valor);
        else if (linha.startsWith(QLatin1String("Y=")))
            geometria.moveTop(valor);
        else if (linha.startsWith(QLatin1String("WIDTH=")))
            geometria.setWidth(valor);
        else if (linha.startsWith(QLatin1String("HEIGHT=")))
            geometria.setHeight(valor);
    }
    return geometria;
}

void ProgramaXvfb::Tecla(const QString& id, const QString& tecla)
{
    // With --sync, xdotool waits until the focus has moved, so the key goes to this window and not
    // to the one focused before.
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    Xdotool({QStringLiteral("key"), tecla});
}

void ProgramaXvfb::FechaCaixa(const QString& titulo, const std::function<void(const QString&)>& aberta)
{
    const QString caixa = EsperaJanela(titulo);
    // An ASSERT here returns only from FechaCaixa, so the caller must check for a fatal failure
    // itself.
    ASSERT_FALSE(caixa.isEmpty()) << Saida();
    if (aberta)
        aberta(caixa);
    Tecla(caixa, QStringLiteral("Return"));
    ASSERT_TRUE(JanelaSumiu(caixa));
}

void ProgramaXvfb::Digita(const QString& id, const QString& texto)
{
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    // The 20 ms pause between keystrokes lets the program handle each key before the next one
    // arrives.
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), texto});
}

void ProgramaXvfb::Clica(const QString& id, QPoint ponto)
{
    // With --window the point is relative to the window, which matches the window coordinates that
    // PosicaoNaJanela and PosicaoDaAba return.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), id,
             QString::number(ponto.x()), QString::number(ponto.y())});
    Xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

QString ProgramaXvfb::CaminhoRegistro() const
{
    return casa.path() + QStringLiteral("/config/Kestramor/Pravix.reg");
}

void ProgramaXvfb::GravaConfiguracoes(const ServidorFirebird& servidor, const QString& pasta,
                                      const std::function<void(TRegistry&)>& mais)
{
    TRegistry registro(CaminhoRegistro());
    // The key is created if it is missing; a fresh settings folder has none.
    ASSERT_TRUE(registro.OpenKey(ChaveProduto.toString(), true));
    const QString senha = servidor.SenhaDigitada();
    registro.WriteString(QStringLiteral("USER"), QStringLiteral("SYSDBA"));
    // The password is stored scrambled with a key derived from its length.
    registro.WriteString(QStringLiteral("CNH"), EmbaralhaTexto(senha, ChaveEmbaralhamento(senha.size())));
    registro.WriteString(QStringLiteral("DbPorta"), QString::number(servidor.Porta()));
    registro.WriteString(QStringLiteral("Caminho"), pasta);
    registro.WriteInteger(QStringLiteral("LOCAL_SERVER"), 0);
    // Runs while the product key is still open, so anything it writes lands in the same key before
    // CloseKey.
    if (mais)
        mais(registro);
    registro.CloseKey();
}

void ProgramaXvfb::IniciaGerenciadorDeJanelas()
{
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "openbox is not installed (scripts/install-deps.sh installs it)";
    // openbox runs its start-up command once it manages the screen.
    const QString pronto = casa.path() + QStringLiteral("/wm-pronto");
    gerenciador.setProcessEnvironment(Ambiente());
    // openbox runs the start-up command only once it manages the screen, so the file appearing
    // means it is ready.
    gerenciador.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + pronto});
    ASSERT_TRUE(gerenciador.waitForStarted(5000));
    QElapsedTimer relogio;
    relogio.start();
    // Polls every 50 ms for up to 20 s.
    while (!QFile::exists(pronto) && relogio.elapsed() < 20000)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(pronto)) << "the window manager did not start";
}

void ProgramaXvfb::Inicia()
{
    programa.setProcessEnvironment(Ambiente());
    programa.start(binario, {});
    ASSERT_TRUE(programa.waitForStarted(5000)) << "cannot start " << binario.toStdString();
}

void ProgramaXvfb::TerminaPorSinal(int sinal, int prazoMs)
{
    ::kill(static_cast<pid_t>(programa.processId()), sinal);
    ASSERT_TRUE(programa.waitForFinished(prazoMs))
        << "the program did not end on the signal within " << prazoMs << " ms";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << Saida();
    EXPECT_EQ(programa.exitCode(), 0) << Saida();
    EXPECT_FALSE(programa.readAllStandardError().contains("ERROR: AddressSanitizer"));
}

QString ProgramaXvfb::Entra(const QString& senha)
{
    Digita(senha, QStringLiteral("mire740"));
    Tecla(senha, QStringLiteral("Return"));
    // The main window's title ends in a blank, which the exact match in EsperaJanela requires.
    return EsperaJanela(QStringLiteral("Pravix Config "));
}

QString ProgramaXvfb::IniciaEEntra()
{
    Inicia();
    // Inicia's ASSERT returns only from Inicia, so a failed start is detected here by the process
    // state.
    if (programa.state() == QProcess::NotRunning)
        return {};
    const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
    if (senha.isEmpty())
        return {};
    return Entra(senha);
}

QPoint ProgramaXvfb::PosicaoNaJanela(const char* nome, int pagina)
{
    // The test double for device discovery is installed for as long as the window built below
    // exists.
    DescobertaDispositivosDupla descoberta;
    DescobertaDispositivosInstalada instalada(descoberta);
    TfrmPrincipal janela;
    janela.MostraGuia(static_cast<quint8>(pagina));
    QWidget* controle = janela.findChild<QWidget*>(QString::fromLatin1(nome));
    if (!controle)
        return {};
    // The tabs between the page and the control are opened, as a person
    // opens them before the click.
    for (QWidget* filho = controle; filho && filho != &janela; filho = filho->parentWidget()) {
        // A page of a QTabWidget has the tab widget's inner stack as its parent, so a widget whose
        // grandparent is a QTabWidget is one of its pages and is made current.
        QWidget* pilha = filho->parentWidget();
        if (auto* abas = qobject_cast<QTabWidget*>(pilha ? pilha->parentWidget() : nullptr))
            abas->setCurrentWidget(filho);
    }
    janela.show();
    // Lets the layout settle before the position is read; without it the geometry may still be the
    // default one.
    QApplication::processEvents();
    // Maps the control's centre into window coordinates. An unknown name returns QPoint(0, 0)
    // above.
    return controle->mapTo(&janela, controle->rect().center());
}

QPoint ProgramaXvfb::PosicaoDaAba(const char* abas, int aba, int pagina)
{
    DescobertaDispositivosDupla descoberta;
    DescobertaDispositivosInstalada instalada(descoberta);
    TfrmPrincipal janela;
    janela.MostraGuia(static_cast<quint8>(pagina));
    janela.show();
    QApplication::processEvents();
    const auto* controle = janela.findChild<QTabWidget*>(QString::fromLatin1(abas));
    // An out-of-range tab index, or an unknown name, gives QPoint(0, 0).
    if (!controle || aba < 0 || aba >= controle->count())
        return {};
    const QTabBar* barra = controle->tabBar();
    return barra->mapTo(&janela, barra->tabRect(aba).center());
}

void ProgramaXvfb::EsperaFimLimpo(int prazoMs)
{
    ASSERT_TRUE(programa.waitForFinished(prazoMs)) << "the program did not end by itself within " << prazoMs << " ms";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << Saida();
    EXPECT_EQ(programa.exitCode(), 0) << Saida();
    EXPECT_FALSE(programa.readAllStandardError().contains("ERROR: AddressSanitizer"));
}

QStringList ProgramaXvfb::JanelasAbertas(const QString& titulo)
{
    const QString ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QStringLiteral("^%1$").arg(QRegularExpression::escape(titulo))});
    // Without this check, empty output would split into a list holding one empty id.
    return ids.isEmpty() ? QStringList() : ids.split(u'\n');
}

std::string ProgramaXvfb::Saida()
{
    if (programa.state() != QProcess::NotRunning)
        programa.waitForReadyRead(500);
    return programa.readAllStandardError().toStdString();
}
