#include "Dispositivos.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

QString PastaConfiguracaoUsuario()
{
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        return QFile::decodeName(xdg);
    return QDir::homePath() + QStringLiteral("/.config");
}

// A device opens as a serial port when it is a character device that opens
// read-write and answers the terminal calls. O_NONBLOCK keeps a line with no
// carrier from holding the open; O_NOCTTY keeps it from becoming our
// controlling terminal.
bool AbreComoPortaSerial(const QString& caminho)
{
    const QByteArray nativo = QFile::encodeName(caminho);
    struct stat info {};
    if (::stat(nativo.constData(), &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    const int fd = ::open(nativo.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios atributos{};
    bool serial = ::tcgetattr(fd, &atributos) == 0;
    if (serial) {
        // A UART slot with no chip behind it still answers tcgetattr on some
        // kernels; the driver knows it as PORT_UNKNOWN. Devices without this
        // call (pseudo-terminals, USB adapters of some drivers) stay in.
        serial_struct porta{};
        if (::ioctl(fd, TIOCGSERIAL, &porta) == 0 && porta.type == PORT_UNKNOWN)
            serial = false;
    }
    ::close(fd);
    return serial;
}

// The model field of an IEEE-1284 device ID ("MFG:x;MDL:y;CMD:z;"), or an
// empty text when it has none.
QString ModeloIEEE1284(const QByteArray& identificacao)
{
    for (const QByteArray& campo : identificacao.split(';')) {
        const qsizetype doisPontos = campo.indexOf(':');
        if (doisPontos < 0)
            continue;
        const QByteArray chave = campo.left(doisPontos).trimmed().toUpper();
        if (chave != "MDL" && chave != "MODEL")
            continue;
        // The ID is ASCII by the standard; anything else is taken byte for
        // byte and control characters are dropped, so a name is always one
        // printable line.
        QString modelo = QString::fromLatin1(campo.mid(doisPontos + 1));
        modelo.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        return modelo.trimmed();
    }
    return {};
}

class DescobertaReal final : public IDescobertaDispositivos {
public:
    QStringList PortasSeriais(int maiorPorta) override
    {
        QStringList portas;
        for (int n = 1; n <= maiorPorta; ++n) {
            const QString nome = QStringLiteral("COM%1").arg(n);
            if (AbreComoPortaSerial(CaminhoPortaSerial(nome)))
                portas.append(nome);
        }
        return portas;
    }

    QStringList ImpressorasInstaladas() override { return QPrinterInfo::availablePrinterNames(); }

    QStringList ImpressorasUSB() override
    {
        return ProcuraImpressorasUSB(QStringLiteral("/dev/usb"), QStringLiteral("/sys/class/usbmisc"));
    }
};

} // namespace

IDescobertaDispositivos& DescobertaDispositivos()
{
    return Costura<IDescobertaDispositivos>::Atual<DescobertaReal>();
}

DescobertaUnica::DescobertaUnica() : m_origem(DescobertaDispositivos()) {}

DescobertaUnica::~DescobertaUnica() = default;

QStringList DescobertaUnica::PortasSeriais(int maiorPorta)
{
    const auto achada = m_portas.constFind(maiorPorta);
    if (achada != m_portas.cend())
        return *achada;
    return m_portas.insert(maiorPorta, m_origem.PortasSeriais(maiorPorta)).value();
}

QStringList DescobertaUnica::ImpressorasInstaladas()
{
    if (!m_impressoras)
        m_impressoras = m_origem.ImpressorasInstaladas();
    return *m_impressoras;
}

QStringList DescobertaUnica::ImpressorasUSB()
{
    if (!m_usb)
        m_usb = m_origem.ImpressorasUSB();
    return *m_usb;
}

QString CaminhoPortaSerial(const QString& nome)
{
    static const QRegularExpression porta(QStringLiteral("^com([1-9][0-9]*)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch achado = porta.match(nome);
    if (!achado.hasMatch())
        return nome;
    bool ok = false;
    const qulonglong numero = achado.captured(1).toULongLong(&ok);
    if (!ok)
        return nome;

    const QString link =
        PastaConfiguracaoUsuario() + QStringLiteral("/Kestramor/dosdevices/com") + QString::number(numero);
    // The link itself decides, even when it points nowhere: a mapping the
    // shop made must not silently turn into another device.
    struct stat info {};
    if (::lstat(QFile::encodeName(link).constData(), &info) == 0)
        return link;
    return QStringLiteral("/dev/ttyS") + QString::number(numero - 1);
}

QStringList ProcuraImpressorasUSB(const QString& pastaDispositivos, const QString& pastaClasse)
{
    static const QRegularExpression nomeDispositivo(QStringLiteral("^lp([0-9]+)$"));
    struct Dispositivo {
        qulonglong numero;
        QString nome;
    };
    QList<Dispositivo> dispositivos;
    const QStringList entradas = QDir(pastaDispositivos).entryList(QDir::System | QDir::Files, QDir::NoSort);
    for (const QString& entrada : entradas) {
        const QRegularExpressionMatch achado = nomeDispositivo.match(entrada);
        bool ok = false;
        const qulonglong numero = achado.hasMatch() ? achado.captured(1).toULongLong(&ok) : 0;
        if (ok)
            dispositivos.append({numero, entrada});
    }
    // Numeric order, so lp10 comes after lp9 and the list is the same at every start.
    std::sort(dispositivos.begin(), dispositivos.end(), [](const Dispositivo& a, const Dispositivo& b) {
        return a.numero != b.numero ? a.numero < b.numero : a.nome < b.nome;
    });

    QStringList nomes;
    QSet<QString> usados;
    for (const Dispositivo& dispositivo : dispositivos) {
        QString nome;
        QFile identificacao(pastaClasse + u'/' + dispositivo.nome + QStringLiteral("/device/ieee1284_id"));
        if (identificacao.open(QIODevice::ReadOnly))
            nome = ModeloIEEE1284(identificacao.read(4096));
        // Two printers of the same model would give the same item; the
        // second one is told apart by its device name.
        if (nome.isEmpty() || usados.contains(nome))
            nome = dispositivo.nome;
        usados.insert(nome);
        nomes.append(nome);
    }
    return nomes;
}
