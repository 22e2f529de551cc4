/*
 * Finds or starts Firebird servers for the tests and runs SQL on them. DaExecucao reads the
 * PRAVIX_FB_* variables of the test run once, into an object that lasts for the whole process, and
 * checks on every call that the port still answers. Proprio runs the server script in a new
 * temporary folder and reads the port, password and pid from the KEY=VALUE lines it prints; only
 * such a server can be killed, restarted, or stopped and removed by the destructor. Databases are
 * created and changed by piping SQL into isql-fb as SYSDBA. Every failure throws
 * std::runtime_error through Falha.
 */
#include "ServidorFirebird.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kComoIniciar =
    QStringLiteral("The throwaway Firebird server is not running for this test run. Run the tests with "
                   "`bash scripts/test.sh`, or wrap the command: "
                   "`bash scripts/servidor-firebird-teste.sh executa ctest --test-dir build-test` "
                   "(or executa <test program>).");

[[noreturn]] void Falha(const QString& texto)
{
    throw std::runtime_error(texto.toStdString());
}

QString Script()
{
    const QString script = qEnvironmentVariable("PRAVIX_FB_SCRIPT");
    // PRAVIX_RAIZ is a string literal joined to the path at compile time; the environment variable
    // replaces it when set.
    return script.isEmpty() ? QStringLiteral(PRAVIX_RAIZ "/scripts/servidor-firebird-teste.sh") : script;
}

QString Executa(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {},
                int limite = 60000)
{
    QProcess processo;
    // Merged channels put both isql's errors and its normal output into the failure text.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, argumentos);
    if (!processo.waitForStarted(10000))
        Falha(QStringLiteral("cannot start %1").arg(programa));
    processo.write(entrada);
    // Closing stdin gives isql end of input, so it ends after the script instead of waiting for
    // more.
    processo.closeWriteChannel();
    if (!processo.waitForFinished(limite)) {
        processo.kill();
        processo.waitForFinished();
        Falha(QStringLiteral("%1 did not finish").arg(programa));
    }
    const QString saida = QString::fromUtf8(processo.readAll());
    // A crash or any non-zero exit code throws, with the command line and everything the program
    // printed.
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        Falha(QStringLiteral("%1 %2 failed:\n%3").arg(programa, argumentos.join(u' '), saida));
    return saida;
}

// Something accepts connections on 127.0.0.1:porta.
bool PortaAtende(int porta)
{
    // SOCK_CLOEXEC keeps this socket out of any child process started while it is open.
    const int soquete = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (soquete < 0)
        return false;
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(static_cast<quint16>(porta));
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool atende = ::connect(soquete, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0;
    ::close(soquete);
    return atende;
}

// The server runs as the firebird user, which must be able to write there.
void EntregaAoServidor(const QString& pasta)
{
    // Ownership is changed only when running as root; otherwise the folder is left as it is.
    if (::geteuid() != 0)
        return;
    const passwd* firebird = ::getpwnam("firebird");
    if (!firebird || ::chown(QFile::encodeName(pasta).constData(), firebird->pw_uid, firebird->pw_gid) != 0)
        Falha(QStringLiteral("cannot give %1 to the firebird user").arg(pasta));
}

}

const ServidorFirebird& ServidorFirebird::DaExecucao()
{
    // The lambda runs once per process. When a variable is missing it stores nullptr, so every
    // call throws again; qEnvironmentVariableIntValue gives 0 for an unset or non-numeric port.
    static ServidorFirebird* servidor = [] {
        const QString pasta = qEnvironmentVariable("PRAVIX_FB_PASTA");
        const int porta = qEnvironmentVariableIntValue("PRAVIX_FB_PORTA");
        const QString senha = qEnvironmentVariable("PRAVIX_FB_SENHA");
        if (pasta.isEmpty() || porta <= 0 || senha.isEmpty())
            return static_cast<ServidorFirebird*>(nullptr);
        auto* novo = new ServidorFirebird;
        novo->m_pasta = pasta;
        novo->m_porta = porta;
        novo->m_senha = senha;
        return novo;
    }();
    if (!servidor)
        Falha(kComoIniciar);
    // Checked on every call, so a server that stopped during the run fails the next test with this
    // message.
    if (!PortaAtende(servidor->m_porta))
        Falha(QStringLiteral("The test run's Firebird server does not answer on port %1. ").arg(servidor->m_porta)
              + kComoIniciar);
    return *servidor;
}

std::unique_ptr<ServidorFirebird> ServidorFirebird::Proprio()
{
    QTemporaryDir raiz(QDir::tempPath() + QStringLiteral("/pravix-fb-proprio.XXXXXX"));
    // The folder has to outlive this function; the destructor removes it after the server is
    // stopped.
    raiz.setAutoRemove(false);
    if (!raiz.isValid())
        Falha(QStringLiteral("cannot make a folder for a Firebird server"));
    std::unique_ptr<ServidorFirebird> servidor(new ServidorFirebird);
    servidor->m_proprio = true;
    servidor->m_pasta = raiz.path();
    // Runs the script's "inicia" command and reads where the server runs from its output.
    servidor->LeAmbiente(Executa(QStringLiteral("bash"), {Script(), QStringLiteral("inicia"), raiz.path()}));
    return servidor;
}

ServidorFirebird::~ServidorFirebird()
{
    if (!m_proprio)
        return;
    try {
        // A destructor must not throw, so a failed stop is ignored and the folder is removed
        // anyway.
        Executa(QStringLiteral("bash"), {Script(), QStringLiteral("para"), m_pasta});
    } catch (const std::exception&) {
    }
    QDir(m_pasta).removeRecursively();
}

void ServidorFirebird::LeAmbiente(const QString& texto)
{
    for (const QString& linha : texto.split(u'\n')) {
        // Lines without "=" are skipped; the name is taken as it stands and the value is trimmed,
        // so "PRAVIX_FB_PORTA=3055" sets the port to 3055. Other names are ignored.
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 0)
            continue;
        const QString nome = linha.left(igual);
        const QString valor = linha.mid(igual + 1).trimmed();
        if (nome == QLatin1String("PRAVIX_FB_PORTA"))
            m_porta = valor.toInt();
        else if (nome == QLatin1String("PRAVIX_FB_SENHA"))
            m_senha = valor;
        else if (nome == QLatin1String("PRAVIX_FB_PID"))
            m_pid = valor.toLongLong();
    }
    // The port, password and pid must all be known after parsing, or the script's output is
    // included in the error.
    if (m_porta <= 0 || m_senha.isEmpty() || m_pid <= 0)
        Falha(QStringLiteral("the Firebird server did not say where it runs:\n") + texto);
}

QString ServidorFirebird::SenhaDigitada() const
{
    QString senha = m_senha;
    // Strips the three-character suffix only when it is present; a password without it is returned
    // unchanged.
    if (senha.endsWith(QStringLiteral("qxz")))
        senha.chop(3);
    return senha;
}

QString ServidorFirebird::StringConexao(const QString& banco) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(banco);
}

QString ServidorFirebird::CriaBanco(const QString& sql, int dialeto) const
{
    const QString bancos = m_pasta + QStringLiteral("/bancos");
    // Id128 gives 32 hex digits without braces, so every call gets a new folder and databases of
    // different tests never share a file.
    const QString pasta = bancos + u'/' + QUuid::createUuid().toString(QUuid::Id128);
    if (!QDir().mkpath(pasta))
        Falha(QStringLiteral("cannot create %1").arg(pasta));
    EntregaAoServidor(pasta);
    const QString banco = pasta + QStringLiteral("/PRAVIX.GDB");
    const QString script =
        QStringLiteral("SET SQL DIALECT %1;\nCREATE DATABASE %2 DEFAULT CHARACTER SET WIN1252;\n%3\nCOMMIT;\n")
            .arg(QString::number(dialeto), AspasSql(StringConexao(banco)), sql);
    // With -b, isql stops at the first failing statement and exits non-zero, which makes Executa
    // throw; -ch UTF8 matches the toUtf8 encoding of the script.
    Executa(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
             QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"), m_senha},
            script.toUtf8());
    return pasta;
}

void ServidorFirebird::ExecutaSQL(const QString& banco, const QString& sql) const
{
    Executa(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
             QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"), m_senha,
             StringConexao(banco)},
            (sql + QStringLiteral("\nCOMMIT;\n")).toUtf8());
}

void ServidorFirebird::Mata()
{
    if (!m_proprio)
        Falha(QStringLiteral("only a server of the test's own may be killed"));
    ::kill(static_cast<pid_t>(m_pid), SIGKILL);
    QElapsedTimer relogio;
    relogio.start();
    // Polls every 20 ms for up to 20 s, until a connection is refused.
    while (PortaAtende(m_porta)) {
        if (relogio.elapsed() > 20000)
            Falha(QStringLiteral("the killed Firebird server still listens"));
        QThread::msleep(20);
    }
}

void ServidorFirebird::Reinicia()
{
    if (!m_proprio)
        Falha(QStringLiteral("only a server of the test's own may be restarted"));
    LeAmbiente(
        Executa(QStringLiteral("bash"), {Script(), QStringLiteral("inicia"), m_pasta, QString::number(m_porta)}));
}

QString ServidorFirebird::SqlTabelaCelular()
{
    return QStringLiteral("CREATE TABLE Celular (\n"
                          "  UuId VARCHAR(40) NOT NULL,\n"
                          "  Ip VARCHAR(40),\n"
                          "  Plataforma VARCHAR(20),\n"
                          "  Versao VARCHAR(20),\n"
                          "  Operador VARCHAR(40),\n"
                          "  Loja VARCHAR(2),\n"
                          "  Caixa INTEGER,\n"
                          "  Status VARCHAR(20)\n"
                          ");\n");
}

QString AspasSql(const QString& texto)
{
    // Works on a copy because replace changes its string in place: it's becomes 'it''s'.
    return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}
