#include "ProgramaXvfb.h"

#include "DescobertaDispositivosDupla.h"
#include "EmbaralhaSenha.h"
#include "Registro.h"
#include "ServidorFirebird.h"
#include "TabelaConfiguracoes.h"
#include "uConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

void ProgramaXvfb::SetUp()
{
    for (const char* ferramenta : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(ferramenta)).isEmpty())
            GTEST_SKIP() << ferramenta << " is not installed (scripts/install-deps.sh installs it)";
    binario = qEnvironmentVariable("PRAVIX_CONFIG_BIN");
    if (binario.isEmpty() || !QFile::exists(binario))
        GTEST_SKIP() << "PRAVIX_CONFIG_BIN does not name the built program";

    // Xvfb picks a free display and writes its number to the given descriptor.
    xvfb.start(QStringLiteral("sh"),
               {QStringLiteral("-c"),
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

void ProgramaXvfb::TearDown()
{
    for (QProcess* processo : {&programa, &xvfb}) {
        if (processo->state() == QProcess::NotRunning)
            continue;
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
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const char* nome : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QString::fromLatin1(nome));
    return env;
}

QString ProgramaXvfb::Xdotool(const QStringList& argumentos)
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

QString ProgramaXvfb::EsperaJanela(const QString& titulo)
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

bool ProgramaXvfb::JanelaSumiu(const QString& id)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 20000) {
        if (!Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                      QStringLiteral(".")})
                 .split(u'\n')
                 .contains(id))
            return true;
        QThread::msleep(100);
    }
    return false;
}

void ProgramaXvfb::Tecla(const QString& id, const QString& tecla)
{
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    Xdotool({QStringLiteral("key"), tecla});
}

void ProgramaXvfb::Clica(const QString& id, QPoint ponto)
{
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
    ASSERT_TRUE(registro.OpenKey(ChaveProduto.toString(), true));
    const QString senha = servidor.SenhaDigitada();
    registro.WriteString(QStringLiteral("USER"), QStringLiteral("SYSDBA"));
    registro.WriteString(QStringLiteral("CNH"), EmbaralhaTexto(senha, ChaveEmbaralhamento(senha.size())));
    registro.WriteString(QStringLiteral("DbPorta"), QString::number(servidor.Porta()));
    registro.WriteString(QStringLiteral("Caminho"), pasta);
    registro.WriteInteger(QStringLiteral("LOCAL_SERVER"), 0);
    if (mais)
        mais(registro);
    registro.CloseKey();
}

QString ProgramaXvfb::IniciaEEntra()
{
    programa.setProcessEnvironment(Ambiente());
    programa.start(binario, {});
    if (!programa.waitForStarted(5000))
        return {};
    const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
    if (senha.isEmpty())
        return {};
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), senha});
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("mire740")});
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    return EsperaJanela(QStringLiteral("Pravix Config "));
}

QPoint ProgramaXvfb::PosicaoNaJanela(const char* nome, int pagina)
{
    DescobertaDispositivosDupla descoberta;
    DescobertaDispositivosInstalada instalada(descoberta);
    TfrmPrincipal janela;
    janela.MostraGuia(static_cast<quint8>(pagina));
    janela.show();
    QApplication::processEvents();
    const QWidget* controle = janela.findChild<QWidget*>(QString::fromLatin1(nome));
    if (!controle)
        return {};
    return controle->mapTo(&janela, controle->rect().center());
}

std::string ProgramaXvfb::Saida()
{
    return programa.readAllStandardError().toStdString();
}
