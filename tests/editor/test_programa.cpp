// The real program as a process, on a virtual X display: a first start,
// answered at its password dialog as a person would, leaves the first-run
// set and the full save in the settings file.

#include "Registro.h"
#include "TabelaConfiguracoes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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
        if (programa.state() != QProcess::NotRunning) {
            programa.terminate();
            if (!programa.waitForFinished(5000))
                programa.kill();
            programa.waitForFinished(5000);
        }
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            if (!xvfb.waitForFinished(5000))
                xvfb.kill();
            xvfb.waitForFinished(5000);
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

    // Runs xdotool on the virtual display; its output, trimmed.
    QString Xdotool(const QStringList& argumentos, int espera = 20000)
    {
        QProcess xdo;
        xdo.setProcessEnvironment(Ambiente());
        xdo.start(QStringLiteral("xdotool"), argumentos);
        if (!xdo.waitForFinished(espera)) {
            xdo.kill();
            xdo.waitForFinished();
            return {};
        }
        return QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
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

}
