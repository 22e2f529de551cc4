// The real program as a process, on a virtual X display, answered as a
// person would: a first start leaves the first-run set and the full save in
// the settings file; a damaged store and a refused password still end the
// process; the titles are the program's own; under a window manager the
// caption bar drags with any button and lets go when it is released.

#include "Registro.h"
#include "TabelaConfiguracoes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class Programa : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* ferramenta : {"Xvfb", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(ferramenta)).isEmpty())
                GTEST_SKIP() << ferramenta << " is not installed (scripts/install-deps.sh installs it)";
        binario = qEnvironmentVariable("PRAVIX_CONFIG_BIN");
        if (binario.isEmpty() || !QFile::exists(binario))
            GTEST_SKIP() << "PRAVIX_CONFIG_BIN does not name the built program";

        // Xvfb picks a free display and writes its number to the given descriptor.
        xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                          QStringLiteral("exec Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null")});
        ASSERT_TRUE(xvfb.waitForStarted(5000));
        QElapsedTimer relogio;
        relogio.start();
        while (!xvfb.canReadLine() && relogio.elapsed() < 10000)
            xvfb.waitForReadyRead(200);
        const QString numero = QString::fromLatin1(xvfb.readLine()).trimmed();
        ASSERT_FALSE(numero.isEmpty()) << "Xvfb did not start";
        display = QStringLiteral(":") + numero;
    }

    void TearDown() override
    {
        for (QProcess* processo : {&programa, &gerenciador, &xvfb}) {
            if (processo->state() == QProcess::NotRunning)
                continue;
            processo->terminate();
            if (!processo->waitForFinished(5000))
                processo->kill();
            processo->waitForFinished(5000);
        }
    }

    QProcessEnvironment Ambiente() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), casa.path() + QStringLiteral("/state"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), casa.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    // Runs xdotool on the virtual display; its output, trimmed unless asked.
    QString Xdotool(const QStringList& argumentos, int espera = 20000, bool apara = true)
    {
        QProcess xdo;
        xdo.setProcessEnvironment(Ambiente());
        xdo.start(QStringLiteral("xdotool"), argumentos);
        if (!xdo.waitForFinished(espera)) {
            xdo.kill();
            xdo.waitForFinished();
            return {};
        }
        const QString saida = QString::fromUtf8(xdo.readAllStandardOutput());
        return apara ? saida.trimmed() : saida;
    }

    // The id of the visible window whose title is exactly `titulo`, waiting for it.
    QString EsperaJanela(const QString& titulo)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 20000) {
            const QString ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                         QStringLiteral("^%1$").arg(QRegularExpression::escape(titulo))},
                                        5000);
            if (!ids.isEmpty())
                return ids.split(u'\n').constFirst();
            if (programa.state() == QProcess::NotRunning)
                return {};
            QThread::msleep(100);
        }
        return {};
    }

    // Waits until the window `id` is no longer on the screen.
    bool EsperaSumir(const QString& id)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 20000) {
            const QStringList visiveis = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")}, 5000).split(u'\n');
            if (!visiveis.contains(id))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // The title as the desktop shows it, blanks included.
    QString Titulo(const QString& id)
    {
        QString titulo = Xdotool({QStringLiteral("getwindowname"), id}, 20000, false);
        if (titulo.endsWith(u'\n'))
            titulo.chop(1);
        return titulo;
    }

    QRect Geometria(const QString& id)
    {
        QRect r;
        for (const QString& linha : Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}).split(u'\n')) {
            const QString valor = linha.section(u'=', 1);
            if (linha.startsWith(QLatin1String("X=")))
                r.moveLeft(valor.toInt());
            else if (linha.startsWith(QLatin1String("Y=")))
                r.moveTop(valor.toInt());
            else if (linha.startsWith(QLatin1String("WIDTH=")))
                r.setWidth(valor.toInt());
            else if (linha.startsWith(QLatin1String("HEIGHT=")))
                r.setHeight(valor.toInt());
        }
        return r;
    }

    // Presses the key of a box's default button, as a person would.
    void Tecla(const QString& id, const QString& tecla)
    {
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        Xdotool({QStringLiteral("key"), tecla});
    }

    void Digita(const QString& id, const QString& texto)
    {
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), texto});
    }

    // A store file that cannot be read: reported at the load and at every save.
    QString EscreveArquivoQuebrado()
    {
        const QString pasta = casa.path() + QStringLiteral("/config/Kestramor");
        QDir().mkpath(pasta);
        QFile arquivo(pasta + QStringLiteral("/Pravix.reg"));
        arquivo.open(QIODevice::WriteOnly);
        arquivo.write("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n"
                      "\"Segmento\"=dword:zz\n");
        return arquivo.fileName();
    }

    // Starts a window manager on the display and waits until it manages windows.
    void IniciaGerenciadorDeJanelas()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            GTEST_SKIP() << "openbox is not installed (scripts/install-deps.sh installs it)";
        const QString pronto = casa.path() + QStringLiteral("/wm-pronto");
        gerenciador.setProcessEnvironment(Ambiente());
        gerenciador.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + pronto});
        ASSERT_TRUE(gerenciador.waitForStarted(5000));
        QElapsedTimer relogio;
        relogio.start();
        while (!QFile::exists(pronto) && relogio.elapsed() < 20000)
            QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(pronto)) << "the window manager did not start";
    }

    void Inicia()
    {
        programa.setProcessEnvironment(Ambiente());
        programa.start(binario, {});
        ASSERT_TRUE(programa.waitForStarted(5000));
    }

    // The process ends by itself once the last box is closed.
    void EsperaTerminar()
    {
        EXPECT_TRUE(programa.waitForFinished(20000)) << "the program is still running";
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
    }

    // What the program wrote to its error output, for a failure's message.
    std::string Saida()
    {
        programa.waitForReadyRead(500);
        return programa.readAllStandardError().toStdString();
    }

    QString binario;
    QString display;
    QTemporaryDir casa;
    QProcess xvfb;
    QProcess gerenciador;
    QProcess programa;
};

TEST_F(Programa, PrimeiraPartidaGravaTudo)
{
    programa.setProcessEnvironment(Ambiente());
    programa.start(binario, {});
    ASSERT_TRUE(programa.waitForStarted(5000));

    const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
    ASSERT_FALSE(senha.isEmpty()) << Saida();
    // Before the password is answered the first-run set is already there.
    const QString arquivo = casa.path() + QStringLiteral("/config/Kestramor/Pravix.reg");
    EXPECT_TRUE(QFile::exists(arquivo));

    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), senha});
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("mire740")});
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    // The main window shows once the silent save is done.
    ASSERT_FALSE(EsperaJanela(QStringLiteral("Pravix Config ")).isEmpty()) << Saida();

    TRegistry registro(arquivo);
    ASSERT_TRUE(registro.OpenKey(ChaveProduto.toString(), false));
    for (const Configuracao& linha : TabelaConfiguracoes())
        EXPECT_TRUE(registro.ValueExists(linha.nome.toString())) << linha.nome.toString().toStdString();
    // The design values of a first start, through the save's rules.
    EXPECT_EQ(registro.ReadString(QStringLiteral("Servidor")), QStringLiteral("Servidor"));
    EXPECT_EQ(registro.ReadString(QStringLiteral("USER")), QString());
    EXPECT_EQ(registro.ReadInteger(QStringLiteral("LOCAL_SERVER")), 1);
    EXPECT_EQ(registro.ReadInteger(QStringLiteral("Segmento")), 2);
    EXPECT_EQ(registro.ReadString(QStringLiteral("CONJUNTO_DE_CARACTERES")), QStringLiteral("NONE"));
    EXPECT_EQ(registro.ReadString(QStringLiteral("HORA_ENCOMENDA")), QStringLiteral("01:00"));
    EXPECT_EQ(registro.ReadInteger(QStringLiteral("BalancaTimeOut")), 5000);
    EXPECT_EQ(registro.ReadInteger(QStringLiteral("COPIAS_TEF")), 0);
    EXPECT_EQ(registro.ReadString(QStringLiteral("POSSUI_IF")), QStringLiteral("N"));
    EXPECT_EQ(registro.ReadString(QStringLiteral("ICMS_7")), QStringLiteral("01"));
    EXPECT_TRUE(registro.ReadBool(QStringLiteral("CONTAPED")));
    EXPECT_FALSE(registro.ReadBool(QStringLiteral("GRADE_UNICA")));
    EXPECT_TRUE(registro.ReadBool(QStringLiteral("EXIBIR_ESTOQUE")));
    EXPECT_EQ(registro.ReadInteger(QStringLiteral("NFeWebServ_TpAmb")), -1);
    registro.CloseKey();

    // Files of the store: private to the user.
    EXPECT_EQ(QFile::permissions(arquivo) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}


// A store that cannot be read is reported at the load and again by the save
// after a cancelled password; the process still ends once the boxes are closed.
TEST_F(Programa, ArquivoQuebradoESenhaCanceladaTerminam)
{
    EscreveArquivoQuebrado();
    Inicia();

    const QString carga = EsperaJanela(QStringLiteral("PravixConfig"));
    ASSERT_FALSE(carga.isEmpty()) << Saida();
    EXPECT_EQ(Titulo(carga), QStringLiteral("PravixConfig"));
    Tecla(carga, QStringLiteral("Return"));
    ASSERT_TRUE(EsperaSumir(carga));

    const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
    ASSERT_FALSE(senha.isEmpty()) << Saida();
    EXPECT_EQ(Titulo(senha), QStringLiteral("Senha de acesso"));
    // Centred on the 1280 x 800 screen as it is drawn: 362 x 167, no frame.
    EXPECT_EQ(Geometria(senha), QRect((1280 - 362) / 2, (800 - 167) / 2, 362, 167));
    // "Cancelar", at its place in the dialog.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), senha, QStringLiteral("299"), QStringLiteral("142")});
    Xdotool({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(EsperaSumir(senha));

    const QString gravacao = EsperaJanela(QStringLiteral("PravixConfig"));
    ASSERT_FALSE(gravacao.isEmpty()) << Saida();
    Tecla(gravacao, QStringLiteral("Return"));
    EsperaTerminar();
}

// The fourth wrong password ends the run the same way.
TEST_F(Programa, ArquivoQuebradoEQuartaSenhaErradaTerminam)
{
    EscreveArquivoQuebrado();
    Inicia();

    const QString carga = EsperaJanela(QStringLiteral("PravixConfig"));
    ASSERT_FALSE(carga.isEmpty()) << Saida();
    Tecla(carga, QStringLiteral("Return"));
    ASSERT_TRUE(EsperaSumir(carga));

    const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
    ASSERT_FALSE(senha.isEmpty()) << Saida();
    for (int tentativa = 1; tentativa <= 4; ++tentativa) {
        SCOPED_TRACE(tentativa);
        Digita(senha, QStringLiteral("x"));
        Tecla(senha, QStringLiteral("Return"));
        const QString erro = EsperaJanela(QStringLiteral("erro"));
        ASSERT_FALSE(erro.isEmpty()) << Saida();
        EXPECT_EQ(Titulo(erro), QStringLiteral("erro"));
        Tecla(erro, QStringLiteral("Return"));
        ASSERT_TRUE(EsperaSumir(erro));
    }
    const QString esgotado = EsperaJanela(QStringLiteral("erro"));
    ASSERT_FALSE(esgotado.isEmpty()) << Saida();
    Tecla(esgotado, QStringLiteral("Return"));
    ASSERT_TRUE(EsperaSumir(esgotado));

    const QString gravacao = EsperaJanela(QStringLiteral("PravixConfig"));
    ASSERT_FALSE(gravacao.isEmpty()) << Saida();
    Tecla(gravacao, QStringLiteral("Return"));
    EsperaTerminar();
}

// Under a window manager: the title is the window's own, and a drag of the
// caption bar ends when its button is released, whichever button it is.
TEST_F(Programa, ArrasteComQualquerBotaoTerminaAoSoltar)
{
    IniciaGerenciadorDeJanelas();
    if (IsSkipped() || HasFatalFailure())
        return;
    Inicia();
    const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
    ASSERT_FALSE(senha.isEmpty()) << Saida();
    Digita(senha, QStringLiteral("mire740"));
    Tecla(senha, QStringLiteral("Return"));
    const QString principal = EsperaJanela(QStringLiteral("Pravix Config "));
    ASSERT_FALSE(principal.isEmpty()) << Saida();
    EXPECT_EQ(Titulo(principal), QStringLiteral("Pravix Config "));

    const auto mouse = [&](const QStringList& argumentos) {
        Xdotool(argumentos);
        QThread::msleep(60);
    };
    for (const char* botao : {"3", "2", "1"}) {
        SCOPED_TRACE(botao);
        const QRect antes = Geometria(principal);
        // On the caption bar, right of the title.
        QPoint ponteiro = antes.topLeft() + QPoint(204 + 700, 4 + 15);
        mouse({QStringLiteral("mousemove"), QString::number(ponteiro.x()), QString::number(ponteiro.y())});
        mouse({QStringLiteral("mousedown"), QString::fromLatin1(botao)});
        for (int passo = 1; passo <= 4; ++passo)
            mouse({QStringLiteral("mousemove"), QString::number(ponteiro.x() + 15 * passo), QString::number(ponteiro.y() + 10 * passo)});
        mouse({QStringLiteral("mouseup"), QString::fromLatin1(botao)});
        QThread::msleep(300);
        const QRect solto = Geometria(principal);
        if (QLatin1String(botao) == QLatin1String("1")) {
            // The window manager's own move, which may take up the pointer a step late.
            EXPECT_GT(solto.x(), antes.x());
            EXPECT_GT(solto.y(), antes.y());
        } else {
            EXPECT_NEAR(solto.x(), antes.x() + 60, 2);
            EXPECT_NEAR(solto.y(), antes.y() + 40, 2);
        }

        // After the release the window stays where it was left.
        ponteiro = QPoint(ponteiro.x() + 60, ponteiro.y() + 40);
        for (int passo = 1; passo <= 4; ++passo)
            mouse({QStringLiteral("mousemove"), QString::number(ponteiro.x() - 20 * passo), QString::number(ponteiro.y() - 20 * passo)});
        QThread::msleep(300);
        EXPECT_EQ(Geometria(principal), solto);
    }
}

}
