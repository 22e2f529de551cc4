// The machine's own discovery: serial port names and their devices (with
// pseudo-terminals standing in for serial lines), USB printers from a device
// tree made by the test, and the installed printers of a real CUPS server
// that the test starts on its own folder and port.
#include "ListasOpcoes.h"
#include "PortasCom.h"
#include "dispositivos/Dispositivos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

// Readable failure messages for Qt texts.
[[maybe_unused]] static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// The master side of a pseudo-terminal; its slave is a serial line for the
// program under test.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_mestre = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_mestre >= 0 && ::grantpt(m_mestre) == 0 && ::unlockpt(m_mestre) == 0)
            m_escravo = QString::fromLocal8Bit(::ptsname(m_mestre));
    }
    ~PseudoTerminal()
    {
        if (m_mestre >= 0)
            ::close(m_mestre);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const QString& Escravo() const { return m_escravo; }

private:
    int m_mestre = -1;
    QString m_escravo;
};

// Gives each test an empty dosdevices folder and takes it away afterwards,
// so that no mapping leaks from one test into the next.
class PortasSeriaisTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(PastaDosDevices()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(PastaDosDevices()));
    }
    void TearDown() override { QDir(PastaDosDevices()).removeRecursively(); }

    static void Liga(int numero, const QString& alvo)
    {
        ASSERT_TRUE(QFile::link(alvo, PastaDosDevices() + u"/com"_s + QString::number(numero)));
    }
};

TEST_F(PortasSeriaisTeste, NameToDevice)
{
    Liga(3, u"/dev/null"_s);
    Liga(4, u"/nao/existe"_s); // a mapping that points nowhere is still the mapping
    const QString pasta = PastaDosDevices();
    const struct {
        QString nome;
        QString caminho;
    } casos[] = {
        {u"COM1"_s, u"/dev/ttyS0"_s},
        {u"com2"_s, u"/dev/ttyS1"_s},
        {u"COM12"_s, u"/dev/ttyS11"_s},
        {u"COM3"_s, pasta + u"/com3"_s},
        {u"cOm3"_s, pasta + u"/com3"_s},
        {u"COM4"_s, pasta + u"/com4"_s},
        // Anything else is a device path as typed.
        {u"COM0"_s, u"COM0"_s},
        {u"COM01"_s, u"COM01"_s},
        {u"COM"_s, u"COM"_s},
        {u"COM1 "_s, u"COM1 "_s},
        {u"COM-1"_s, u"COM-1"_s},
        {u"COM99999999999999999999999"_s, u"COM99999999999999999999999"_s},
        {u"LPT1"_s, u"LPT1"_s},
        {u"/dev/ttyUSB0"_s, u"/dev/ttyUSB0"_s},
        {QString(), QString()},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(CaminhoPortaSerial(caso.nome), caso.caminho) << caso.nome.toStdString();
}

TEST_F(PortasSeriaisTeste, MappingFolderFollowsXdgConfigHome)
{
    // Without XDG_CONFIG_HOME (unset or empty) the folder is under $HOME/.config.
    const QString soHome = QDir::homePath() + u"/.config/Kestramor/dosdevices"_s;
    ASSERT_TRUE(QDir().mkpath(soHome));
    ASSERT_TRUE(QFile::link(u"/dev/null"_s, soHome + u"/com7"_s));
    const QByteArray antes = qgetenv("XDG_CONFIG_HOME");
    const QString comXdg = CaminhoPortaSerial(u"COM7"_s);
    qunsetenv("XDG_CONFIG_HOME");
    const QString semXdg = CaminhoPortaSerial(u"COM7"_s);
    qputenv("XDG_CONFIG_HOME", QByteArray());
    const QString xdgVazio = CaminhoPortaSerial(u"COM7"_s);
    qputenv("XDG_CONFIG_HOME", antes);
    QDir(QDir::homePath() + u"/.config/Kestramor"_s).removeRecursively();

    EXPECT_EQ(comXdg, u"/dev/ttyS6"_s);
    EXPECT_EQ(semXdg, soHome + u"/com7"_s);
    EXPECT_EQ(xdgVazio, soHome + u"/com7"_s);
}

TEST_F(PortasSeriaisTeste, FindsTheLinesThatOpenAsSerialPorts)
{
    PseudoTerminal linha3, linha10;
    ASSERT_FALSE(linha3.Escravo().isEmpty());
    ASSERT_FALSE(linha10.Escravo().isEmpty());
    QFile arquivo(QDir(PastaDosDevices()).filePath(u"arquivo"_s));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // A FIFO with no writer would hold a plain open for ever.
    const QString fifo = QDir(PastaDosDevices()).filePath(u"fifo"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // Every port mapped, so the machine's own /dev/ttyS* play no part: a
    // character device that is no terminal, a plain file, a FIFO, a folder,
    // nothing.
    for (int n = 1; n <= MaiorPortaSerial; ++n) {
        if (n == 3)
            Liga(n, linha3.Escravo());
        else if (n == 10)
            Liga(n, linha10.Escravo());
        else if (n == 5)
            Liga(n, arquivo.fileName());
        else if (n == 6)
            Liga(n, PastaDosDevices());
        else if (n == 7)
            Liga(n, fifo);
        else if (n == 8)
            Liga(n, u"/nao/existe"_s);
        else
            Liga(n, u"/dev/null"_s);
    }
    EXPECT_EQ(DescobertaDispositivos().PortasSeriais(MaiorPortaSerial), (QStringList{u"COM3"_s, u"COM10"_s}));
    // Only the asked range is looked at.
    EXPECT_EQ(DescobertaDispositivos().PortasSeriais(9), QStringList{u"COM3"_s});
    EXPECT_TRUE(DescobertaDispositivos().PortasSeriais(0).isEmpty());
}

// A fake /dev/usb and /sys/class/usbmisc.
class ImpressorasUsbTeste : public ::testing::Test {
protected:
    void Dispositivo(const QString& nome)
    {
        QFile f(pasta.path() + u"/dev/"_s + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void Identificacao(const QString& nome, const QByteArray& id)
    {
        const QString dir = pasta.path() + u"/sys/"_s + nome + u"/device"_s;
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile f(dir + u"/ieee1284_id"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(id);
    }
    QStringList Procura() { return ProcuraImpressorasUSB(pasta.path() + u"/dev"_s, pasta.path() + u"/sys"_s); }
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(pasta.path() + u"/dev"_s));
        ASSERT_TRUE(QDir().mkpath(pasta.path() + u"/sys"_s));
    }
    QTemporaryDir pasta;
};

TEST_F(ImpressorasUsbTeste, NamedByModelInDeviceOrder)
{
    for (const QString& nome : {u"lp10"_s, u"lp2"_s, u"lp0"_s, u"lp1"_s, u"hiddev0"_s, u"lpx"_s})
        Dispositivo(nome);
    Identificacao(u"lp0"_s, "MFG:Zebra Technologies;CMD:ZPL;MDL: ZD220 ;CLS:PRINTER;\n");
    Identificacao(u"lp2"_s, "MANUFACTURER:Argox;MODEL:OS-214 plus;");
    Identificacao(u"lp1"_s, "MFG:Sem modelo;CMD:ESC/POS;"); // no model given
    Identificacao(u"lp10"_s, "MFG:Zebra;MDL:ZD220;");       // the same model again
    EXPECT_EQ(Procura(), (QStringList{u"ZD220"_s, u"lp1"_s, u"OS-214 plus"_s, u"lp10"_s}));
}

TEST_F(ImpressorasUsbTeste, ControlCharactersNeverReachTheName)
{
    Dispositivo(u"lp0"_s);
    Identificacao(u"lp0"_s, "MDL:Eti\x01que\tta\r\n;");
    Dispositivo(u"lp1"_s);
    Identificacao(u"lp1"_s, "MDL:\x02\x03;");
    EXPECT_EQ(Procura(), (QStringList{u"Etiqueta"_s, u"lp1"_s}));
}

TEST_F(ImpressorasUsbTeste, NoDevicesNoPrinters)
{
    EXPECT_TRUE(Procura().isEmpty());
    EXPECT_TRUE(ProcuraImpressorasUSB(pasta.path() + u"/nao-existe"_s, pasta.path()).isEmpty());
}

// A private CUPS server: its own folder, a free loopback port and a local
// socket, two raw queues created in the reverse of the order CUPS lists them.
class ServidorCups {
public:
    ~ServidorCups() { Para(); }

    // Empty when the server is up; otherwise why not.
    QString Inicia()
    {
        m_cupsd = QStandardPaths::findExecutable(u"cupsd"_s);
        if (m_cupsd.isEmpty())
            m_cupsd = QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s, u"/usr/local/sbin"_s});
        m_lpadmin = QStandardPaths::findExecutable(u"lpadmin"_s);
        if (m_lpadmin.isEmpty())
            m_lpadmin = QStandardPaths::findExecutable(u"lpadmin"_s, {u"/usr/sbin"_s, u"/usr/local/sbin"_s});
        if (m_cupsd.isEmpty() || m_lpadmin.isEmpty())
            return u"cupsd or lpadmin not installed (Debian packages cups, cups-client)"_s;
        if (!m_pasta.isValid())
            return u"no temporary folder"_s;

        // A port learnt free can be taken before cupsd binds it, and cupsd
        // goes on without it; try again with another one.
        QString falha;
        for (int tentativa = 0; tentativa < 5; ++tentativa) {
            falha = TentaIniciar();
            if (falha.isEmpty())
                break;
            Para();
        }
        if (!falha.isEmpty())
            return falha;

        for (const QString& fila : {u"beta"_s, u"Alpha"_s}) {
            QProcess lpadmin;
            lpadmin.setProcessChannelMode(QProcess::MergedChannels);
            lpadmin.start(m_lpadmin, {u"-h"_s, u"127.0.0.1:"_s + QString::number(m_porta), u"-p"_s, fila, u"-E"_s,
                                      u"-v"_s, u"file:/dev/null"_s});
            if (!lpadmin.waitForFinished(30000) || lpadmin.exitStatus() != QProcess::NormalExit
                || lpadmin.exitCode() != 0)
                return u"lpadmin %1 failed: %2"_s.arg(fila, QString::fromLocal8Bit(lpadmin.readAll()));
        }
        return {};
    }

    void Para()
    {
        if (!m_processo)
            return;
        if (m_processo->state() != QProcess::NotRunning) {
            m_processo->terminate(); // SIGTERM
            if (!m_processo->waitForFinished(5000)) {
                m_processo->kill(); // SIGKILL
                m_processo->waitForFinished(5000);
            }
        }
        m_processo.reset();
    }

    // The CUPS client keeps the first server it talks to for the life of the
    // program, so every server this program starts (one per run of the
    // suite, --gtest_repeat included) answers on the same socket path.
    static QString Socket()
    {
        static QTemporaryDir pasta(QDir::tempPath() + u"/pravix-cups-sock-XXXXXX"_s);
        return pasta.path() + u"/cups.sock"_s;
    }
    QString Log() const
    {
        QFile f(m_pasta.path() + u"/cupsd.log"_s);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    static int PortaLivre()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        int porta = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0
            && ::getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0)
            porta = ntohs(endereco.sin_port);
        ::close(s);
        return porta;
    }

    static bool Conecta(const QString& socketLocal)
    {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        const QByteArray caminho = QFile::encodeName(socketLocal);
        if (caminho.size() >= qsizetype(sizeof endereco.sun_path)) {
            ::close(s);
            return false;
        }
        memcpy(endereco.sun_path, caminho.constData(), caminho.size());
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0;
        ::close(s);
        return ok;
    }

    bool Escreve(const QString& nome, const QString& texto)
    {
        QFile f(m_pasta.path() + u'/' + nome);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto.toUtf8()) >= 0;
    }

    QString TentaIniciar()
    {
        const QString dir = m_pasta.path();
        if (QFile::encodeName(Socket()).size() >= 100)
            return u"temporary folder path too long for a local socket: "_s + dir;
        m_porta = PortaLivre();
        if (m_porta == 0)
            return u"no free loopback port"_s;
        for (const char* sub : {"state", "cache", "spool", "ppd"})
            QDir().mkpath(dir + u'/' + QLatin1StringView(sub));
        QFile::remove(Socket());

        const bool escrito =
            Escreve(u"cupsd.conf"_s,
                    u"Listen 127.0.0.1:%1\n"
                    "Listen %2\n"
                    "Browsing No\n"
                    "DefaultAuthType None\n"
                    "LogLevel warn\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                    // No operation asks who is asking, so a test run by a user
                    // outside the system's printer-admin group can add queues.
                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"_s.arg(m_porta)
                        .arg(Socket()))
            && Escreve(u"cups-files.conf"_s, u"ServerRoot %1\n"
                                             "StateDir %1/state\n"
                                             "CacheDir %1/cache\n"
                                             "RequestRoot %1/spool\n"
                                             "Printcap %1/printcap\n"
                                             "AccessLog stderr\n"
                                             "ErrorLog stderr\n"
                                             "PageLog stderr\n"_s.arg(dir));
        if (!escrito)
            return u"cannot write the CUPS configuration in "_s + dir;

        m_processo = std::make_unique<QProcess>();
        m_processo->setStandardOutputFile(dir + u"/cupsd.log"_s);
        m_processo->setStandardErrorFile(dir + u"/cupsd.log"_s, QIODevice::Append);
        // The server goes when the test program goes, even if it crashes.
        m_processo->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_processo->start(m_cupsd, {u"-f"_s, u"-c"_s, dir + u"/cupsd.conf"_s, u"-s"_s, dir + u"/cups-files.conf"_s});
        if (!m_processo->waitForStarted(10000))
            return u"cupsd did not start: "_s + m_processo->errorString();

        QElapsedTimer relogio;
        relogio.start();
        while (!Conecta(Socket())) {
            if (m_processo->state() == QProcess::NotRunning)
                return u"cupsd ended at start:\n"_s + Log();
            if (relogio.hasExpired(15000))
                return u"cupsd did not answer on its socket:\n"_s + Log();
            QThread::msleep(10);
        }
        if (Log().contains(u"Unable to open listen socket"_s))
            return u"cupsd could not listen on its port:\n"_s + Log();
        return {};
    }

    QTemporaryDir m_pasta{QDir::tempPath() + u"/pravix-cups-XXXXXX"_s};
    QString m_cupsd;
    QString m_lpadmin;
    int m_porta = 0;
    std::unique_ptr<QProcess> m_processo;
};

class ImpressorasCupsTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_servidor = new ServidorCups;
        s_falha = s_servidor->Inicia();
        // Before the first printer query of this program: the CUPS client
        // keeps the first server it sees.
        if (s_falha.isEmpty())
            setenv("CUPS_SERVER", QFile::encodeName(s_servidor->Socket()).constData(), 1);
    }
    static void TearDownTestSuite()
    {
        delete s_servidor;
        s_servidor = nullptr;
    }

    void SetUp() override
    {
        if (s_falha.startsWith(u"cupsd or lpadmin not installed"_s))
            GTEST_SKIP() << s_falha.toStdString();
        ASSERT_TRUE(s_falha.isEmpty()) << s_falha.toStdString();
        // No serial port of this machine may enter the lists: every COM name
        // is mapped to a device that is no serial line.
        QDir(PastaDosDevices()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(PastaDosDevices()));
        for (int n = 1; n <= MaiorPortaSerial; ++n)
            ASSERT_TRUE(QFile::link(u"/dev/null"_s, PastaDosDevices() + u"/com"_s + QString::number(n)));
    }
    void TearDown() override { QDir(PastaDosDevices()).removeRecursively(); }

    static inline ServidorCups* s_servidor = nullptr;
    static inline QString s_falha;
};

TEST_F(ImpressorasCupsTeste, InstalledPrintersInTheServersOrder)
{
    EXPECT_EQ(DescobertaDispositivos().ImpressorasInstaladas(), (QStringList{u"Alpha"_s, u"beta"_s}));
}

TEST_F(ImpressorasCupsTeste, RawEntriesInTheOptionLists)
{
    QWidget janela;
    auto* porta = new QComboBox(&janela);
    porta->setObjectName(u"NFePrint_DevicePorta"_s);
    porta->setEditable(true);
    auto* impressoras = new QComboBox(&janela);
    impressoras->setObjectName(u"NFCeImpressoraWindows"_s);
    auto* etiqueta = new QComboBox(&janela);
    etiqueta->setObjectName(u"Porta_ImpressoraEtiqueta"_s);
    etiqueta->setEditable(true);

    CarregaPortasImpressora(porta);
    CarregaImpressorasInstaladas(impressoras);
    CarregaPortasEtiqueta(etiqueta);

    EXPECT_EQ(porta->count(), 2);
    EXPECT_EQ(porta->itemText(0), u"RAW:Alpha"_s);
    EXPECT_EQ(porta->itemText(1), u"RAW:beta"_s);
    EXPECT_EQ(porta->currentText(), u"RAW:Alpha"_s);

    EXPECT_EQ(impressoras->count(), 2);
    EXPECT_EQ(impressoras->itemText(0), u"Alpha"_s);
    EXPECT_EQ(impressoras->itemText(1), u"beta"_s);
    EXPECT_EQ(impressoras->currentIndex(), -1);

    // A USB printer of this machine, if any, comes before "LPT1".
    QStringList esperado;
    for (const QString& usb : DescobertaDispositivos().ImpressorasUSB())
        esperado.append(u"USB:"_s + usb);
    esperado << u"LPT1"_s << u"RAW:Alpha"_s << u"RAW:beta"_s;
    QStringList itens;
    for (int i = 0; i < etiqueta->count(); ++i)
        itens.append(etiqueta->itemText(i));
    EXPECT_EQ(itens, esperado);
    EXPECT_EQ(etiqueta->currentIndex(), -1);
    EXPECT_EQ(etiqueta->currentText(), QString());
}

} // namespace
