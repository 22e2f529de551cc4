// The real program as a process on a virtual X display, with its settings
// pointing at the test run's Firebird server: "Testar a conexão" is clicked,
// the real box comes up and is answered, and then the program still ends
// cleanly on SIGTERM and SIGINT although the client library took them.

#include "DescobertaDispositivosDupla.h"
#include "EmbaralhaSenha.h"
#include "Registro.h"
#include "ServidorFirebird.h"
#include "TabelaConfiguracoes.h"
#include "uConfig.h"
#include "ui_uConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class ProgramaBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* ferramenta : {"Xvfb", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(ferramenta)).isEmpty())
                GTEST_SKIP() << ferramenta << " is not installed (scripts/install-deps.sh installs it)";
        binario = qEnvironmentVariable("PRAVIX_CONFIG_BIN");
        if (binario.isEmpty() || !QFile::exists(binario))
            GTEST_SKIP() << "PRAVIX_CONFIG_BIN does not name the built program";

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
        for (QProcess* processo : {&programa, &xvfb}) {
            if (processo->state() == QProcess::NotRunning)
                continue;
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

    QString Xdotool(const QStringList& argumentos)
    {
        QProcess xdo;
        xdo.setProcessEnvironment(Ambiente());
        xdo.start(QStringLiteral("xdotool"), argumentos);
        if (!xdo.waitForFinished(20000)) {
            xdo.kill();
            xdo.waitForFinished();
            return {};
        }
        return QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
    }

    // The visible window whose title is exactly `titulo`; empty after 30 s.
    QString EsperaJanela(const QString& titulo)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 30000 && programa.state() != QProcess::NotRunning) {
            const QString ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                         QStringLiteral("^%1$").arg(QRegularExpression::escape(titulo))});
            if (!ids.isEmpty())
                return ids.split(u'\n').constFirst();
            QThread::msleep(100);
        }
        return {};
    }

    bool JanelaSumiu(const QString& id)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 20000) {
            if (Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         QStringLiteral(".")})
                    .split(u'\n')
                    .indexOf(id)
                < 0)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // The settings the program finds at start: the test server, on screen.
    void GravaConfiguracoes(const ServidorFirebird& servidor, const QString& pasta)
    {
        TRegistry registro(casa.path() + QStringLiteral("/config/Kestramor/Pravix.reg"));
        ASSERT_TRUE(registro.OpenKey(ChaveProduto.toString(), true));
        const QString senha = servidor.SenhaDigitada();
        registro.WriteString(QStringLiteral("USER"), QStringLiteral("SYSDBA"));
        registro.WriteString(QStringLiteral("CNH"), EmbaralhaTexto(senha, ChaveEmbaralhamento(senha.size())));
        registro.WriteString(QStringLiteral("DbPorta"), QString::number(servidor.Porta()));
        registro.WriteString(QStringLiteral("Caminho"), pasta);
        registro.WriteInteger(QStringLiteral("LOCAL_SERVER"), 0);
        registro.CloseKey();
    }

    // Where "Testar a conexão" sits in the main window, from a window built here.
    QPoint PosicaoDoBotao()
    {
        DescobertaDispositivosDupla descoberta;
        DescobertaDispositivosInstalada instalada(descoberta);
        TfrmPrincipal janela;
        // Laid out as on the screen.
        janela.show();
        QApplication::processEvents();
        QToolButton* botao = janela.ui->btnTestarConecxao;
        return botao->mapTo(&janela, botao->rect().center());
    }

    std::string Saida()
    {
        return programa.readAllStandardError().toStdString();
    }

    QString binario;
    QString display;
    QTemporaryDir casa;
    QProcess xvfb;
    QProcess programa;
};

TEST_F(ProgramaBanco, TestarAConexaoEDepoisTerminarPorSinal)
{
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    const QString pasta = servidor.CriaBanco();
    const QPoint botao = PosicaoDoBotao();

    struct Caso {
        const char* nome;
        int sinal;
        bool comACaixaAberta;
    };
    for (const Caso caso : {Caso{"SIGTERM com a janela ociosa", SIGTERM, false},
                            Caso{"SIGINT com a caixa aberta", SIGINT, true}}) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(casa.path() + QStringLiteral("/config/Kestramor/Pravix.reg"));
        GravaConfiguracoes(servidor, pasta);
        programa.setProcessEnvironment(Ambiente());
        programa.start(binario, {});
        ASSERT_TRUE(programa.waitForStarted(5000));

        const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
        ASSERT_FALSE(senha.isEmpty()) << Saida();
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), senha});
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("mire740")});
        Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        const QString principal = EsperaJanela(QStringLiteral("Pravix Config "));
        ASSERT_FALSE(principal.isEmpty()) << Saida();

        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), principal,
                 QString::number(botao.x()), QString::number(botao.y())});
        Xdotool({QStringLiteral("click"), QStringLiteral("1")});
        // The success box, made by the real dialogs over the disabled window.
        const QString caixa = EsperaJanela(QStringLiteral("Informação"));
        ASSERT_FALSE(caixa.isEmpty()) << Saida();
        if (!caso.comACaixaAberta) {
            Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), caixa});
            Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            ASSERT_TRUE(JanelaSumiu(caixa));
        }

        ::kill(static_cast<pid_t>(programa.processId()), caso.sinal);
        ASSERT_TRUE(programa.waitForFinished(20000)) << "the program did not end on the signal";
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << Saida();
        EXPECT_EQ(programa.exitCode(), 0) << Saida();
        EXPECT_FALSE(programa.readAllStandardError().contains("ERROR: AddressSanitizer"));
    }
}

}
