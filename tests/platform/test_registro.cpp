// The settings store as the program uses it: typed reads and writes through
// a real file, the atomic replace, two writers at once, and the files that
// must never be overwritten.
#include "Ambiente.h"
#include "Duplas.h"
#include "Excecoes.h"
#include "ExportacaoRegedit.h"
#include "LocalidadePadrao.h"
#include "SistemaArquivosGravador.h"
#include "registro/ArquivoTravado.h"
#include "registro/Registro.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The cursors a test saw, by name.
void PrintTo(Cursor cursor, std::ostream* saida)
{
    switch (cursor) {
    case Cursor::Padrao: *saida << "Padrao"; break;
    case Cursor::Ampulheta: *saida << "Ampulheta"; break;
    case Cursor::EsperaBanco: *saida << "EsperaBanco"; break;
    }
}

namespace {

const QString Chave = QStringLiteral("\\Software\\Kestramor\\Pravix");
const QByteArray Cabecalho = "Windows Registry Editor Version 5.00\n\n";
const QByteArray Secao = "[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n";

template <typename F>
QString MensagemDe(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

mode_t Modo(const QString& caminho)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(caminho).constData(), &info), 0) << caminho.toStdString();
    return info.st_mode & 07777;
}

ino_t Inode(const QString& caminho)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(caminho).constData(), &info), 0);
    return info.st_ino;
}

// The longest wait for another program's lock, set for one test; the former
// wait comes back when the guard goes, also when an assertion ends the test.
class EsperaDaTrava {
public:
    explicit EsperaDaTrava(int milissegundos) : m_antes(TRegistry::DefineEsperaMaximaTrava(milissegundos)) {}
    ~EsperaDaTrava() { TRegistry::DefineEsperaMaximaTrava(m_antes); }
    EsperaDaTrava(const EsperaDaTrava&) = delete;
    EsperaDaTrava& operator=(const EsperaDaTrava&) = delete;

private:
    const int m_antes;
};

// A double of the surroundings whose waits take the time they are asked
// for, as the real ones do.
void EsperaDeVerdade(AmbienteRoteiro& ambiente)
{
    ambiente.aoEsperar = [&ambiente](int) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ambiente.esperas.back()));
    };
}

class Registro : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegistry::EsquecerArquivosInvalidos();
        ASSERT_TRUE(m_tmp.isValid());
        m_pasta = m_tmp.path() + QStringLiteral("/config/Kestramor");
        m_arquivo = m_pasta + QStringLiteral("/Pravix.reg");
    }
    void TearDown() override { TRegistry::EsquecerArquivosInvalidos(); }

    void Escreve(const QByteArray& conteudo)
    {
        ASSERT_TRUE(QDir().mkpath(m_pasta));
        QFile f(m_arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(conteudo), conteudo.size());
    }
    QByteArray Le() const
    {
        QFile f(m_arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << m_arquivo.toStdString();
        return f.readAll();
    }
    // An empty store whose lock another program takes: `trava` is the lock
    // file, held through `fd` until that is closed.
    void TravaComoOutroPrograma(QString& trava, int& fd)
    {
        Escreve(Cabecalho + Secao);
        trava = QFileInfo(m_arquivo).canonicalFilePath() + QStringLiteral(".lock");
        fd = ::open(QFile::encodeName(trava).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    }
    QStringList Entradas() const
    {
        return QDir(m_pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                       QDir::Name);
    }

    QTemporaryDir m_tmp;
    QString m_pasta;
    QString m_arquivo;
};

} // namespace

TEST(CaminhoRegistro, SegueXdgConfigHomeOuHome)
{
    const bool xdgDefinido = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray xdgAntes = qgetenv("XDG_CONFIG_HOME");
    const QByteArray homeAntes = qgetenv("HOME");
    qputenv("XDG_CONFIG_HOME", "/x/cfg");
    EXPECT_EQ(CaminhoArquivoRegistro(), QStringLiteral("/x/cfg/Kestramor/Pravix.reg"));
    qputenv("XDG_CONFIG_HOME", "");
    qputenv("HOME", "/casa/u");
    EXPECT_EQ(CaminhoArquivoRegistro(), QStringLiteral("/casa/u/.config/Kestramor/Pravix.reg"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(CaminhoArquivoRegistro(), QStringLiteral("/casa/u/.config/Kestramor/Pravix.reg"));
    if (xdgDefinido)
        qputenv("XDG_CONFIG_HOME", xdgAntes);
    else
        qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", homeAntes);
    EXPECT_EQ(TRegistry().CaminhoArquivo(), CaminhoArquivoRegistro());
}

TEST_F(Registro, IdaEVoltaDeCadaTipoPeloArquivo)
{
    const QString memo = QStringLiteral("Obrigado!\r\nVolte \"sempre\"");
    const QString embaralhado = QString::fromUtf16(u"\x00e9\0A\0", 4);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    {
        TRegistry reg(m_arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, true));
        reg.WriteString(QStringLiteral("Servidor"), QStringLiteral("SERVIDOR"));
        reg.WriteString(QStringLiteral("Caminho"), QStringLiteral("c:\\Pravix"));
        reg.WriteString(QStringLiteral("SENH"), QString());
        reg.WriteString(QStringLiteral("USER"), QStringLiteral("Usuário ß €"));
        reg.WriteString(QStringLiteral("MSG_IF"), memo);
        reg.WriteString(QStringLiteral("CNH"), embaralhado);
        reg.WriteInteger(QStringLiteral("Segmento"), 2);
        reg.WriteInteger(QStringLiteral("Minimo"), std::numeric_limits<qint32>::min());
        reg.WriteInteger(QStringLiteral("Maximo"), std::numeric_limits<qint32>::max());
        reg.WriteBool(QStringLiteral("NFCe"), true);
        reg.WriteBool(QStringLiteral("SAT"), false);
        reg.WriteFloat(QStringLiteral("Margem"), 0.8);
        reg.WriteFloat(QStringLiteral("Negativa"), -1.5);
        reg.WriteFloat(QStringLiteral("NaoNumero"), nan);
        reg.WriteCurrency(QStringLiteral("VR_DUPLICATA"), 125000);
        reg.WriteCurrency(QStringLiteral("MoedaMinima"), std::numeric_limits<qint64>::min());
        reg.Liberar();
    }
    const QByteArray esperado =
        Cabecalho + Secao
        + "\"Servidor\"=\"SERVIDOR\"\n"
          "\"Caminho\"=\"c:\\\\Pravix\"\n"
          "\"SENH\"=\"\"\n"
          "\"USER\"=\"Usu\xC3\xA1rio \xC3\x9F \xE2\x82\xAC\"\n"
          "\"MSG_IF\"=hex(1):4f,00,62,00,72,00,69,00,67,00,61,00,64,00,6f,00,21,00,0d,00,0a,\\\n"
          "  00,56,00,6f,00,6c,00,74,00,65,00,20,00,22,00,73,00,65,00,6d,00,70,00,72,00,\\\n"
          "  65,00,22,00,00,00\n"
          "\"CNH\"=hex(1):e9,00,00,00,41,00,00,00,00,00\n"
          "\"Segmento\"=dword:00000002\n"
          "\"Minimo\"=dword:80000000\n"
          "\"Maximo\"=dword:7fffffff\n"
          "\"NFCe\"=dword:00000001\n"
          "\"SAT\"=dword:00000000\n"
          "\"Margem\"=hex:9a,99,99,99,99,99,e9,3f\n"
          "\"Negativa\"=hex:00,00,00,00,00,00,f8,bf\n"
          "\"NaoNumero\"=hex:00,00,00,00,00,00,f8,7f\n"
          "\"VR_DUPLICATA\"=hex:48,e8,01,00,00,00,00,00\n"
          "\"MoedaMinima\"=hex:00,00,00,00,00,00,00,80\n"
          "\n";
    EXPECT_EQ(Le().toStdString(), esperado.toStdString());

    TRegistry reg(m_arquivo);
    ASSERT_TRUE(reg.OpenKey(Chave, false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Servidor")), QStringLiteral("SERVIDOR"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Caminho")), QStringLiteral("c:\\Pravix"));
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("SENH")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("SENH")), QString());
    EXPECT_EQ(reg.ReadString(QStringLiteral("USER")), QStringLiteral("Usuário ß €"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("MSG_IF")), memo);
    EXPECT_EQ(reg.ReadStringInteiro(QStringLiteral("CNH")), embaralhado);
    EXPECT_EQ(reg.ReadString(QStringLiteral("CNH")), QStringLiteral("\u00e9"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Segmento")), 2);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Minimo")), std::numeric_limits<qint32>::min());
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Maximo")), std::numeric_limits<qint32>::max());
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("NFCe")));
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("SAT")));
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Segmento"))); // any non-zero number
    EXPECT_EQ(reg.ReadFloat(QStringLiteral("Margem")), 0.8);
    EXPECT_EQ(reg.ReadFloat(QStringLiteral("Negativa")), -1.5);
    EXPECT_TRUE(std::isnan(reg.ReadFloat(QStringLiteral("NaoNumero"))));
    EXPECT_EQ(reg.ReadCurrency(QStringLiteral("VR_DUPLICATA")), 125000);
    EXPECT_EQ(reg.ReadCurrency(QStringLiteral("MoedaMinima")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(reg.TipoDoValor(QStringLiteral("MSG_IF")), TipoRegistro::Texto);
    EXPECT_EQ(reg.TipoDoValor(QStringLiteral("NFCe")), TipoRegistro::Dword);
    EXPECT_EQ(reg.TipoDoValor(QStringLiteral("VR_DUPLICATA")), TipoRegistro::Binario);
    EXPECT_EQ(reg.TipoDoValor(QStringLiteral("Ausente")), TipoRegistro::Nenhum);
}

// What the program does not know survives its writes: other keys, other
// values, other types; known values change where they stand.
TEST_F(Registro, GravacaoPreservaODesconhecidoEAOrdem)
{
    Escreve("Windows Registry Editor Version 5.00\r\n\r\n"
            "; exported by hand\r\n"
            "[HKEY_CURRENT_USER\\Software\\Outro]\r\n"
            "\"X\"=hex(7):41,00,00,00,00,00\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\r\n"
            "\"Desconhecido\"=hex(b):01,00,00,00,00,00,00,00\r\n"
            "\"Segmento\"=\"2\"\r\n"
            "\"servidor\"=\"velho\"\r\n"
            "@=\"padrao\"\r\n"
            "\"Fim\"=dword:00000001\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Terceiro]\r\n");
    TRegistry reg(m_arquivo);
    ASSERT_TRUE(reg.OpenKey(Chave, false));
    reg.WriteInteger(QStringLiteral("Segmento"), 2);
    reg.WriteString(QStringLiteral("SERVIDOR"), QStringLiteral("novo"));
    reg.WriteBool(QStringLiteral("Novo"), true);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Servidor")), QStringLiteral("novo")); // reads see the writes
    reg.CloseKey();
    const QByteArray esperado = Cabecalho
                                + "[HKEY_CURRENT_USER\\Software\\Outro]\n"
                                  "\"X\"=hex(7):41,00,00,00,00,00\n"
                                  "\n"
                                + Secao
                                + "\"Desconhecido\"=hex(b):01,00,00,00,00,00,00,00\n"
                                  "\"Segmento\"=dword:00000002\n"
                                  "\"servidor\"=\"novo\"\n"
                                  "@=\"padrao\"\n"
                                  "\"Fim\"=dword:00000001\n"
                                  "\"Novo\"=dword:00000001\n"
                                  "\n"
                                  "[HKEY_LOCAL_MACHINE\\Software\\Terceiro]\n"
                                  "\n";
    EXPECT_EQ(Le().toStdString(), esperado.toStdString());
}

TEST_F(Registro, ChaveExisteExatamenteQuandoASecaoExiste)
{
    TRegistry reg(m_arquivo);
    EXPECT_FALSE(reg.OpenKey(Chave, false));
    EXPECT_FALSE(QFile::exists(m_arquivo)); // looking creates nothing
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Servidor")));

    ASSERT_TRUE(reg.OpenKey(Chave, true));
    reg.CloseKey();
    EXPECT_EQ(Le(), Cabecalho + Secao + "\n"); // the key, with no values

    TRegistry outro(m_arquivo);
    ASSERT_TRUE(outro.OpenKey(QStringLiteral("\\software\\KESTRAMOR\\pravix\\"), false));
    EXPECT_FALSE(outro.ValueExists(QStringLiteral("Servidor")));
    EXPECT_FALSE(outro.OpenKey(QStringLiteral("\\Software\\Kestramor"), false)); // only its own section counts
    EXPECT_FALSE(outro.OpenKey(QString(), false));
    EXPECT_FALSE(outro.OpenKey(QStringLiteral("\\Software\\\\Pravix"), true));
}

TEST_F(Registro, LeituraSemEscritaNaoReescreveOArquivo)
{
    const QByteArray conteudo = Cabecalho + Secao + "\"A\"=\"x\"\n; nota\n";
    Escreve(conteudo);
    const ino_t antes = Inode(m_arquivo);
    {
        TRegistry reg(m_arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, true));
        EXPECT_EQ(reg.ReadString(QStringLiteral("A")), QStringLiteral("x"));
        reg.CloseKey();
    }
    EXPECT_EQ(Inode(m_arquivo), antes);
    EXPECT_EQ(Le(), conteudo);
}

// The class library's reader: more data than the read's buffer fails the
// read, otherwise another type (or a float/currency of another size) is an
// invalid type. Texts have no buffer limit; an absent text reads empty.
TEST_F(Registro, ErrosDeLeituraPorTipoETamanho)
{
    Escreve(Cabecalho + Secao
            + "\"Segmento\"=\"2\"\n"           // 4 bytes of text
              "\"Longo\"=\"texto comprido\"\n" // 30 bytes of text
              "\"Bin4\"=hex:01,00,00,00\n"
              "\"Bin5\"=hex:01,00,00,00,00\n"
              "\"Bin7\"=hex:01,02,03,04,05,06,07\n"
              "\"Bin8\"=hex:00,00,00,00,00,00,f0,3f\n" // 1.0
              "\"Bin9\"=hex:01,02,03,04,05,06,07,08,09\n"
              "\"BinVazio\"=hex:\n"
              "\"DwordCurto\"=hex(4):01,00\n"
              "\"Dword\"=dword:00000001\n"
              "\"Texto3\"=\"abc\"\n"  // 8 bytes of text
              "\"Texto4\"=\"abcd\"\n" // 10 bytes of text
              "\"Expandido\"=hex(2):25,00,41,00,25,00,00,00\n"
              "\"TextoImpar\"=hex(1):41,00,42\n"
              "\"Multi\"=hex(7):41,00,00,00,00,00\n");
    enum class Leitor { Texto, Inteiro, Logico, Real, Moeda };
    struct Caso {
        const char* nome;
        Leitor leitor;
        const char* resultado; // the error, or the value read
    };
    const Caso casos[] = {
        {"Segmento", Leitor::Inteiro, "Invalid data type for 'Segmento'"},
        {"Segmento", Leitor::Logico, "Invalid data type for 'Segmento'"},
        {"Longo", Leitor::Inteiro, "Failed to get data for 'Longo'"},
        {"Longo", Leitor::Real, "Failed to get data for 'Longo'"},
        {"Bin4", Leitor::Inteiro, "Invalid data type for 'Bin4'"},
        {"Bin5", Leitor::Logico, "Failed to get data for 'Bin5'"},
        {"DwordCurto", Leitor::Inteiro, "Invalid data type for 'DwordCurto'"},
        {"Bin7", Leitor::Real, "Invalid data type for 'Bin7'"},
        {"Bin7", Leitor::Moeda, "Invalid data type for 'Bin7'"},
        {"Bin9", Leitor::Real, "Failed to get data for 'Bin9'"},
        {"Bin9", Leitor::Moeda, "Failed to get data for 'Bin9'"},
        {"Bin8", Leitor::Inteiro, "Failed to get data for 'Bin8'"},
        {"Bin8", Leitor::Real, "1"},
        {"Bin8", Leitor::Texto, "Invalid data type for 'Bin8'"},
        {"Dword", Leitor::Real, "Invalid data type for 'Dword'"},
        {"Dword", Leitor::Moeda, "Invalid data type for 'Dword'"},
        {"Dword", Leitor::Texto, "Invalid data type for 'Dword'"},
        {"Texto3", Leitor::Moeda, "Invalid data type for 'Texto3'"},
        {"Texto4", Leitor::Moeda, "Failed to get data for 'Texto4'"},
        {"Multi", Leitor::Texto, "Invalid data type for 'Multi'"},
        {"BinVazio", Leitor::Texto, ""}, // no data reads as empty, whatever the type
        {"BinVazio", Leitor::Inteiro, "Invalid data type for 'BinVazio'"},
        {"Expandido", Leitor::Texto, "%A%"}, // not expanded
        {"TextoImpar", Leitor::Texto, "A"},
        {"Ausente", Leitor::Texto, ""},
        {"Ausente", Leitor::Inteiro, "Failed to get data for 'Ausente'"},
        {"Ausente", Leitor::Logico, "Failed to get data for 'Ausente'"},
        {"Ausente", Leitor::Real, "Failed to get data for 'Ausente'"},
        {"Ausente", Leitor::Moeda, "Failed to get data for 'Ausente'"},
        {"dword", Leitor::Inteiro, "1"}, // names ignore letter case
    };
    TRegistry reg(m_arquivo);
    ASSERT_TRUE(reg.OpenKey(Chave, false));
    for (const Caso& caso : casos) {
        const QString nome = QString::fromUtf8(caso.nome);
        SCOPED_TRACE(std::string(caso.nome) + " read as " + std::to_string(static_cast<int>(caso.leitor)));
        QString obtido;
        try {
            switch (caso.leitor) {
            case Leitor::Texto: obtido = reg.ReadString(nome); break;
            case Leitor::Inteiro: obtido = QString::number(reg.ReadInteger(nome)); break;
            case Leitor::Logico: obtido = reg.ReadBool(nome) ? QStringLiteral("true") : QStringLiteral("false"); break;
            case Leitor::Real: obtido = QString::number(reg.ReadFloat(nome)); break;
            case Leitor::Moeda: obtido = QString::number(reg.ReadCurrency(nome)); break;
            }
        } catch (const ERegistryException& e) {
            obtido = e.Message();
        }
        EXPECT_EQ(obtido.toStdString(), caso.resultado);
    }
}

TEST_F(Registro, PastaQueNaoPodeSerCriadaFalhaNaPrimeiraEscrita)
{
    // As root no permission bit stops a write, so the folder is made
    // impossible instead: its parent is a regular file.
    const QString arquivoComum = m_tmp.path() + QStringLiteral("/comum");
    {
        QFile f(arquivoComum);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString caminho = arquivoComum + QStringLiteral("/Kestramor/Pravix.reg");
    TRegistry reg(caminho);
    EXPECT_FALSE(reg.OpenKey(Chave, false));
    EXPECT_FALSE(reg.OpenKey(Chave, true));
    EXPECT_EQ(reg.UltimoErro(), QStringLiteral("parte do caminho não é uma pasta"));
    EXPECT_EQ(MensagemDe([&] { reg.WriteString(QStringLiteral("Servidor"), QStringLiteral("SERVIDOR")); }),
              QStringLiteral("Failed to set data for 'Servidor'"));
    EXPECT_EQ(MensagemDe([&] { reg.WriteInteger(QStringLiteral("Segmento"), 2); }),
              QStringLiteral("Failed to set data for 'Segmento'"));
    EXPECT_EQ(MensagemDe([&] { reg.Liberar(); }), QStringLiteral("<no exception>"));
    QFile f(arquivoComum);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("x"));
}

// An open key whose folder is gone by the time of the flush: the error
// names the file and the system's reason; the destructor stays silent.
TEST_F(Registro, FalhaAoDescarregarInformaArquivoERazao)
{
    Escreve(Cabecalho + Secao);
    const QString destino = QFileInfo(m_arquivo).canonicalFilePath();
    {
        TRegistry reg(m_arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, false));
        reg.WriteString(QStringLiteral("Servidor"), QStringLiteral("x"));
        ASSERT_TRUE(QDir(m_pasta).removeRecursively());
        QFile bloqueio(m_pasta);
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        const QString mensagem = MensagemDe([&] { reg.Liberar(); });
        EXPECT_EQ(mensagem, QStringLiteral("O arquivo de configurações '%1' não pode ser gravado: parte do caminho "
                                           "não é uma pasta.")
                                .arg(destino));
    } // the destructor does nothing more, and above all does not throw
}

// A file that does not parse is reported with its line and never written
// over for the rest of the run.
TEST_F(Registro, ArquivoDanificadoFicaIntactoEEmQuarentena)
{
    const QByteArray danificado = Cabecalho + Secao + "\"A\"=\"x\"\n\"B\"=dword:zz\n";
    Escreve(danificado);
    const QString destino = QFileInfo(m_arquivo).canonicalFilePath();

    TRegistry reg(m_arquivo);
    const QString mensagem = MensagemDe([&] { reg.OpenKey(Chave, false); });
    EXPECT_EQ(mensagem, QStringLiteral("O arquivo de configurações '%1' está danificado na linha 5: dígito "
                                       "hexadecimal inválido \"z\" no dword; ele não foi alterado.")
                            .arg(destino));

    EXPECT_EQ(MensagemDe([&] { reg.OpenKey(Chave, true); }), mensagem);
    EXPECT_EQ(MensagemDe([&] { reg.WriteString(QStringLiteral("Servidor"), QStringLiteral("x")); }),
              QStringLiteral("Failed to set data for 'Servidor'"));
    TRegistry outro(m_arquivo);
    EXPECT_EQ(MensagemDe([&] { outro.OpenKey(Chave, true); }), mensagem);

    // Even once mended by hand, this run keeps off it: what it loaded at
    // start did not come from that file.
    Escreve(Cabecalho + Secao);
    EXPECT_EQ(MensagemDe([&] { outro.OpenKey(Chave, true); }), mensagem);
    Escreve(danificado);
    EXPECT_EQ(MensagemDe([&] { reg.Liberar(); }), QStringLiteral("<no exception>"));
    EXPECT_EQ(Le(), danificado);

    TRegistry::EsquecerArquivosInvalidos();
    Escreve(Cabecalho + Secao);
    TRegistry depois(m_arquivo);
    EXPECT_TRUE(depois.OpenKey(Chave, false));
}

// Another program damages the file between this one's open and its save:
// the save re-reads under the lock, refuses and leaves the file as it is.
TEST_F(Registro, DanoEncontradoAoSalvarNaoESobrescrito)
{
    Escreve(Cabecalho + Secao + "\"A\"=\"x\"\n");
    TRegistry reg(m_arquivo);
    ASSERT_TRUE(reg.OpenKey(Chave, false));
    reg.WriteString(QStringLiteral("A"), QStringLiteral("y"));
    const QByteArray danificado = Cabecalho + Secao + "\"A\"=\"x\n";
    Escreve(danificado);
    const QString mensagem = MensagemDe([&] { reg.CloseKey(); });
    EXPECT_TRUE(mensagem.contains(QStringLiteral("linha 4"))) << mensagem.toStdString();
    EXPECT_EQ(Le(), danificado);
    EXPECT_EQ(MensagemDe([&] { reg.OpenKey(Chave, false); }), mensagem);
    EXPECT_EQ(Entradas(), QStringList({QStringLiteral("Pravix.reg"), QStringLiteral("Pravix.reg.lock")}));
}

TEST_F(Registro, ArquivoIlegivelNaoETomadoPorChaveAusente)
{
    struct Caso {
        const char* descricao;
        std::function<bool(const QByteArray&)> cria;
        const char* razao;
    };
    const Caso casos[] = {
        {"a folder", [](const QByteArray& c) { return ::mkdir(c.constData(), 0700) == 0; },
         "é uma pasta, não um arquivo"},
        {"a pipe", [](const QByteArray& c) { return ::mkfifo(c.constData(), 0600) == 0; }, "não é um arquivo comum"},
    };
    ASSERT_TRUE(QDir().mkpath(m_pasta));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        TRegistry::EsquecerArquivosInvalidos();
        ASSERT_TRUE(caso.cria(QFile::encodeName(m_arquivo)));
        TRegistry reg(m_arquivo);
        const QString mensagem = MensagemDe([&] { reg.OpenKey(Chave, true); });
        EXPECT_EQ(mensagem.toStdString(),
                  QStringLiteral("O arquivo de configurações '%1' não pode ser lido: %2; ele não foi alterado.")
                      .arg(QFileInfo(m_arquivo).canonicalFilePath(), QString::fromUtf8(caso.razao))
                      .toStdString());
        reg.Liberar();
        EXPECT_FALSE(QFileInfo(m_arquivo).isFile());
        ASSERT_EQ(::remove(QFile::encodeName(m_arquivo).constData()), 0);
    }
}

TEST_F(Registro, SubstituicaoAtomicaSemSobrasEComModosPrivados)
{
    const QString raiz = m_tmp.path() + QStringLiteral("/nova");
    const QString arquivo = raiz + QStringLiteral("/config/Kestramor/Pravix.reg");
    {
        TRegistry reg(arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, true));
        reg.WriteString(QStringLiteral("CNH"), QStringLiteral("segredo"));
    }
    EXPECT_EQ(Modo(raiz), 0700u);
    EXPECT_EQ(Modo(raiz + QStringLiteral("/config")), 0700u);
    EXPECT_EQ(Modo(raiz + QStringLiteral("/config/Kestramor")), 0700u);
    EXPECT_EQ(Modo(arquivo), 0600u);

    m_pasta = raiz + QStringLiteral("/config/Kestramor");
    m_arquivo = arquivo;
    EXPECT_EQ(Entradas(), QStringList({QStringLiteral("Pravix.reg"), QStringLiteral("Pravix.reg.lock")}));

    // A later save replaces the file (a new inode, never a rewrite in
    // place), and the file that holds the password is the owner's alone
    // again, whatever mode it was found with.
    ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0644), 0);
    const ino_t antes = Inode(arquivo);
    {
        TRegistry reg(arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, false));
        reg.WriteInteger(QStringLiteral("Segmento"), 1);
        reg.Liberar();
    }
    EXPECT_NE(Inode(arquivo), antes);
    EXPECT_EQ(Modo(arquivo), 0600u);
    EXPECT_EQ(Entradas(), QStringList({QStringLiteral("Pravix.reg"), QStringLiteral("Pravix.reg.lock")}));
    EXPECT_EQ(Le(), Cabecalho + Secao + "\"CNH\"=\"segredo\"\n\"Segmento\"=dword:00000001\n\n");
}

TEST_F(Registro, ArquivoAtrasDeLinkSimbolicoContinuaNoAlvo)
{
    const QString alvoPasta = m_tmp.path() + QStringLiteral("/dotfiles");
    ASSERT_TRUE(QDir().mkpath(alvoPasta));
    ASSERT_TRUE(QDir().mkpath(m_pasta));
    const QString alvo = alvoPasta + QStringLiteral("/Pravix.reg");
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cabecalho + Secao);
    }
    ASSERT_TRUE(QFile::link(alvo, m_arquivo));
    {
        TRegistry reg(m_arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, false));
        reg.WriteString(QStringLiteral("A"), QStringLiteral("b"));
    }
    EXPECT_TRUE(QFileInfo(m_arquivo).isSymLink());
    EXPECT_EQ(Le(), Cabecalho + Secao + "\"A\"=\"b\"\n\n");
}

// Writes stay pending until the key is closed, and reach the file when the
// accessor goes in any outcome: what was written before a failure stays.
TEST_F(Registro, EscritasAntesDeUmaFalhaChegamAoArquivo)
{
    try {
        TRegistry reg(m_arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, true));
        reg.WriteString(QStringLiteral("Servidor"), QStringLiteral("SERVIDOR"));
        reg.WriteString(QStringLiteral("DbPorta"), QStringLiteral("3050"));
        EXPECT_FALSE(QFile::exists(m_arquivo));
        reg.WriteString(QStringLiteral("Nome\nQuebrado"), QStringLiteral("x")); // the file cannot carry it
        ADD_FAILURE() << "a name with a line break was accepted";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Failed to set data for 'Nome\nQuebrado'"));
    }
    EXPECT_EQ(Le(), Cabecalho + Secao + "\"Servidor\"=\"SERVIDOR\"\n\"DbPorta\"=\"3050\"\n\n");
}

TEST_F(Registro, DoisAcessoresNoMesmoProcessoNaoPerdemNada)
{
    Escreve(Cabecalho + Secao + "\"Comum\"=\"0\"\n");
    TRegistry a(m_arquivo);
    TRegistry b(m_arquivo);
    ASSERT_TRUE(a.OpenKey(Chave, false));
    ASSERT_TRUE(b.OpenKey(Chave, true));
    a.WriteString(QStringLiteral("DeA"), QStringLiteral("a"));
    b.WriteString(QStringLiteral("DeB"), QStringLiteral("b"));
    a.WriteString(QStringLiteral("Comum"), QStringLiteral("a"));
    a.CloseKey();
    b.CloseKey();
    EXPECT_EQ(Le(), Cabecalho + Secao + "\"Comum\"=\"a\"\n\"DeA\"=\"a\"\n\"DeB\"=\"b\"\n\n");
}

// Two programs saving over and over at the same time: every value of both
// is in the file at the end.
TEST_F(Registro, DoisProcessosSalvandoAoMesmoTempo)
{
    Escreve(Cabecalho + Secao);
    constexpr int Rodadas = 40;
    int barreira[2];
    ASSERT_EQ(::pipe(barreira), 0);
    pid_t filhos[2];
    for (int k = 0; k < 2; ++k) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(barreira[1]);
            char c;
            if (::read(barreira[0], &c, 1) != 0) // both start when the pipe closes
                ::_exit(4);
            int codigo = 0;
            try {
                for (int i = 0; i < Rodadas && codigo == 0; ++i) {
                    TRegistry reg(m_arquivo);
                    if (!reg.OpenKey(Chave, true)) {
                        codigo = 2;
                        break;
                    }
                    reg.WriteInteger(QStringLiteral("P%1_%2").arg(k).arg(i), k * 1000 + i);
                    reg.WriteString(QStringLiteral("Ultimo%1").arg(k), QString::number(i));
                    reg.Liberar();
                }
            } catch (...) {
                codigo = 3;
            }
            ::_exit(codigo);
        }
        filhos[k] = pid;
    }
    ::close(barreira[0]);
    ::close(barreira[1]);
    for (const pid_t filho : filhos) {
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        ASSERT_TRUE(WIFEXITED(estado));
        EXPECT_EQ(WEXITSTATUS(estado), 0);
    }
    TRegistry reg(m_arquivo);
    ASSERT_TRUE(reg.OpenKey(Chave, false));
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < Rodadas; ++i) {
            const QString nome = QStringLiteral("P%1_%2").arg(k).arg(i);
            ASSERT_TRUE(reg.ValueExists(nome)) << nome.toStdString();
            EXPECT_EQ(reg.ReadInteger(nome), k * 1000 + i);
        }
        EXPECT_EQ(reg.ReadString(QStringLiteral("Ultimo%1").arg(k)), QString::number(Rodadas - 1));
    }
    EXPECT_EQ(Entradas(), QStringList({QStringLiteral("Pravix.reg"), QStringLiteral("Pravix.reg.lock")}));
}

// The save waits for another program that holds the lock, with the
// hourglass up, then puts its values on top of what that program left. A
// save that gets the lock at once leaves the cursor alone.
TEST_F(Registro, SalvarEsperaATravaDeOutroPrograma)
{
    AmbienteRoteiro ambiente;
    {
        TRegistry reg(m_arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, true));
        reg.WriteString(QStringLiteral("Livre"), QStringLiteral("l"));
        reg.Liberar();
    }
    EXPECT_TRUE(ambiente.cursores.empty());
    EXPECT_TRUE(ambiente.esperas.empty());

    QString trava;
    int fd = -1;
    ASSERT_NO_FATAL_FAILURE(TravaComoOutroPrograma(trava, fd));
    std::vector<Cursor> cursorNaEspera;
    ambiente.aoEsperar = [&](int espera) {
        cursorNaEspera.push_back(ambiente.cursores.empty() ? Cursor::Padrao : ambiente.cursores.back());
        if (espera == 3) {
            // Meanwhile the holder of the lock saves a value of its own.
            Escreve(Cabecalho + Secao + "\"DoOutro\"=\"o\"\n");
            ::close(fd);
        }
    };
    TRegistry reg(m_arquivo);
    ASSERT_TRUE(reg.OpenKey(Chave, false));
    reg.WriteString(QStringLiteral("DoSalvador"), QStringLiteral("s"));
    EXPECT_EQ(MensagemDe([&] { reg.CloseKey(); }).toStdString(), "<no exception>");
    EXPECT_EQ(Le(), Cabecalho + Secao + "\"DoOutro\"=\"o\"\n\"DoSalvador\"=\"s\"\n\n");
    EXPECT_EQ(ambiente.esperas.size(), 3u);
    EXPECT_EQ(cursorNaEspera, std::vector<Cursor>(3, Cursor::Ampulheta));
    EXPECT_EQ(ambiente.cursores, (std::vector<Cursor>{Cursor::Ampulheta, Cursor::Padrao}));
    // And a notice that says why, taken away once the lock is had.
    EXPECT_EQ(ambiente.avisos, QStringList({TextoAvisoEsperaTravaRegistro, QString()}));
}

// An end of the run asked while a save waits for another program's lock:
// the save ends there, silently for its caller (EAbort), with nothing
// written, not even a temporary file, and the normal cursor back. The
// destructor, which never throws, swallows it like any other failure.
TEST_F(Registro, FimPedidoDuranteAEsperaDaTravaNaoGravaNada)
{
    enum class Fim { CloseKey, Liberar, Destrutor };
    const std::pair<Fim, const char*> casos[] = {
        {Fim::CloseKey, "CloseKey"}, {Fim::Liberar, "Liberar"}, {Fim::Destrutor, "destructor"}};
    // Far longer than the double's waits, which take no time.
    const EsperaDaTrava espera(3000);
    for (const auto& [fim, descricao] : casos) {
        SCOPED_TRACE(descricao);
        QString trava;
        int fd = -1;
        ASSERT_NO_FATAL_FAILURE(TravaComoOutroPrograma(trava, fd));
        const QByteArray original = Le();
        AmbienteRoteiro ambiente;
        ambiente.aoEsperar = [&](int esperas) {
            if (esperas == 3)
                ambiente.terminoPedido = true;
        };
        SistemaArquivosGravador sistema;
        bool abortou = false;
        {
            TRegistry reg(m_arquivo);
            ASSERT_TRUE(reg.OpenKey(Chave, false));
            reg.WriteString(QStringLiteral("A"), QStringLiteral("x"));
            try {
                if (fim == Fim::CloseKey)
                    reg.CloseKey();
                else if (fim == Fim::Liberar)
                    reg.Liberar();
            } catch (const EAbort&) {
                abortou = true;
            } catch (const Exception& e) {
                ADD_FAILURE() << e.Message().toStdString();
            }
        } // a destructor that let EAbort out would end the test program here
        ::close(fd);
        EXPECT_EQ(abortou, fim != Fim::Destrutor);
        EXPECT_EQ(Le(), original);
        EXPECT_TRUE(sistema.chamadas.isEmpty()) << sistema.chamadas.join(u'\n').toStdString();
        EXPECT_EQ(Entradas(), QStringList({QStringLiteral("Pravix.reg"), QStringLiteral("Pravix.reg.lock")}));
        EXPECT_EQ(ambiente.esperas.size(), 3u);
        EXPECT_EQ(ambiente.cursores, (std::vector<Cursor>{Cursor::Ampulheta, Cursor::Padrao}));
        EXPECT_EQ(ambiente.avisos, QStringList({TextoAvisoEsperaTravaRegistro, QString()}));
    }
}

// What the user meets: SIGTERM (the desktop's log-out, a kill) arrives while
// a save waits for another program's lock. The save ends at once with the
// file as it was, instead of after the whole wait.
TEST_F(Registro, SinalDuranteAEsperaDaTravaEncerraOSalvamento)
{
    QString trava;
    int fd = -1;
    ASSERT_NO_FATAL_FAILURE(TravaComoOutroPrograma(trava, fd));
    const QByteArray original = Le();
    const EsperaDaTrava espera(EsperaMaximaTravaRegistroMs);
    AmbienteQt ambiente; // a fresh one: no end asked yet
    const SubstituiCostura<IAmbiente> instalado(ambiente);
    TerminaComSinais();

    TRegistry reg(m_arquivo);
    ASSERT_TRUE(reg.OpenKey(Chave, false));
    reg.WriteString(QStringLiteral("A"), QStringLiteral("x"));
    std::thread envia([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(::getpid(), SIGTERM);
    });
    QElapsedTimer relogio;
    relogio.start();
    bool abortou = false;
    try {
        reg.CloseKey();
    } catch (const EAbort&) {
        abortou = true;
    } catch (const Exception& e) {
        ADD_FAILURE() << e.Message().toStdString();
    }
    const qint64 decorrido = relogio.elapsed();
    envia.join();
    ::close(fd);

    EXPECT_TRUE(abortou);
    EXPECT_LT(decorrido, 3000) << "the save outlived the signal";
    EXPECT_TRUE(ambiente.TerminoPedido());
    EXPECT_EQ(Le(), original);
    EXPECT_EQ(Entradas(), QStringList({QStringLiteral("Pravix.reg"), QStringLiteral("Pravix.reg.lock")}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass stayed";

    // The end closed every loop of the thread, and would close the next
    // one: a main loop run here starts afresh for the tests that follow.
    QCoreApplication::processEvents();
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// A store exported by the Windows registry editor loads like our own file;
// the next save writes it in the usual form with nothing lost.
TEST_F(Registro, ExportacaoDoRegeditELidaEGravadaNaFormaDeSempre)
{
    const QByteArray exportacao = Cabecalho
                                  + "[HKEY_CURRENT_USER\\Software\\Kestramor]\n"
                                    "\n"
                                  + Secao
                                  + "\"USER\"=\"Usu\xC3\xA1rio\"\n"
                                    "\"Segmento\"=dword:00000002\n"
                                    "\"VR_DUPLICATA\"=hex:48,e8,01,00,00,00,00,00\n"
                                    "\"MSG_IF\"=hex(1):41,00,0d,00,0a,00,42,00,00,00\n"
                                    "\"Lista\"=hex(7):61,00,00,00,00,00\n"
                                    "\n";
    Escreve(ComoRegedit(exportacao));
    {
        TRegistry reg(m_arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, false));
        EXPECT_EQ(reg.ReadString(QStringLiteral("USER")), QStringLiteral("Usuário"));
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("Segmento")), 2);
        EXPECT_EQ(reg.ReadCurrency(QStringLiteral("VR_DUPLICATA")), 125000);
        EXPECT_EQ(reg.ReadString(QStringLiteral("MSG_IF")), QStringLiteral("A\r\nB"));
        reg.WriteString(QStringLiteral("Servidor"), QStringLiteral("SERVIDOR"));
        reg.Liberar();
    }
    const QByteArray esperado = exportacao.chopped(1) + "\"Servidor\"=\"SERVIDOR\"\n\n";
    EXPECT_EQ(Le().toStdString(), esperado.toStdString());

    // An export that is still damaged is reported at its line and kept.
    const QByteArray danificada = ComoRegedit(Cabecalho + Secao + "\"A\"=\"x\"\n\"B\"=dword:zz\n");
    Escreve(danificada);
    TRegistry reg(m_arquivo);
    const QString mensagem = MensagemDe([&] { reg.OpenKey(Chave, true); });
    EXPECT_TRUE(mensagem.contains(QFileInfo(m_arquivo).canonicalFilePath())) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("linha 5"))) << mensagem.toStdString();
    reg.Liberar();
    EXPECT_EQ(Le(), danificada);
}

// A store that is a link to a file not made yet: the file is made where the
// link points (its folder too), and the link stays a link.
TEST_F(Registro, LinkSimbolicoPendenteCriaOAlvo)
{
    struct Caso {
        const char* descricao;
        QString alvoDoLink; // as written in the link
        QString alvo;       // where the file must end up
        bool pastaCriada;   // the target's folder is made by the save (private)
    };
    const QString raiz = m_tmp.path();
    const Caso casos[] = {
        {"absolute, folder exists", raiz + QStringLiteral("/dotfiles/Pravix.reg"),
         raiz + QStringLiteral("/dotfiles/Pravix.reg"), false},
        {"relative, folder to be made", QStringLiteral("../../novos/Pravix.reg"),
         raiz + QStringLiteral("/novos/Pravix.reg"), true},
        {"a link to a link", QStringLiteral("Outro.reg"), raiz + QStringLiteral("/dotfiles/Encadeado.reg"), false},
    };
    ASSERT_TRUE(QDir().mkpath(raiz + QStringLiteral("/dotfiles")));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        TRegistry::EsquecerArquivosInvalidos();
        ASSERT_TRUE(QDir(m_pasta).removeRecursively() || !QFileInfo::exists(m_pasta));
        ASSERT_TRUE(QDir().mkpath(m_pasta));
        ASSERT_EQ(::symlink(QFile::encodeName(caso.alvoDoLink).constData(), QFile::encodeName(m_arquivo).constData()),
                  0);
        if (caso.alvoDoLink == QStringLiteral("Outro.reg")) {
            const QString outro = m_pasta + QStringLiteral("/Outro.reg");
            ASSERT_EQ(::symlink(QFile::encodeName(caso.alvo).constData(), QFile::encodeName(outro).constData()), 0);
        }
        {
            TRegistry reg(m_arquivo);
            EXPECT_FALSE(reg.OpenKey(Chave, false));
            ASSERT_TRUE(reg.OpenKey(Chave, true)) << reg.UltimoErro().toStdString();
            reg.WriteString(QStringLiteral("CNH"), QStringLiteral("segredo"));
            reg.Liberar();
        }
        EXPECT_TRUE(QFileInfo(m_arquivo).isSymLink());
        EXPECT_EQ(Modo(caso.alvo), 0600u);
        if (caso.pastaCriada) {
            EXPECT_EQ(Modo(QFileInfo(caso.alvo).path()), 0700u);
        }
        EXPECT_EQ(Le(), Cabecalho + Secao + "\"CNH\"=\"segredo\"\n\n");

        // From then on the link leads to an existing file, read and saved there.
        {
            TRegistry reg(m_arquivo);
            ASSERT_TRUE(reg.OpenKey(Chave, false));
            EXPECT_EQ(reg.ReadString(QStringLiteral("CNH")), QStringLiteral("segredo"));
            reg.WriteInteger(QStringLiteral("Segmento"), 2);
            reg.Liberar();
        }
        EXPECT_TRUE(QFileInfo(m_arquivo).isSymLink());
        EXPECT_TRUE(Le().endsWith("\"Segmento\"=dword:00000002\n\n"));
        ASSERT_TRUE(QFile::remove(caso.alvo));
    }
}

TEST_F(Registro, LinkSimbolicoEmCicloNaoESubstituido)
{
    ASSERT_TRUE(QDir().mkpath(m_pasta));
    ASSERT_EQ(::symlink("Pravix.reg", QFile::encodeName(m_arquivo).constData()), 0);
    TRegistry reg(m_arquivo);
    const QString mensagem = MensagemDe([&] { reg.OpenKey(Chave, true); });
    EXPECT_TRUE(mensagem.contains(QStringLiteral(": links simbólicos demais no caminho"))) << mensagem.toStdString();
    EXPECT_TRUE(QFileInfo(m_arquivo).isSymLink());
}

// A save removes the temporary copies that crashed saves left beside the
// store, and nothing else.
TEST_F(Registro, GravacaoRemoveSobrasDeGravacoesInterrompidas)
{
    Escreve(Cabecalho + Secao);
    const QByteArray copia = Cabecalho + Secao + "\"CNH\"=\"embaralhada\"\n\n";
    struct Vizinho {
        const char* nome;
        QByteArray conteudo;
        bool removido;
    };
    const Vizinho vizinhos[] = {
        {".Pravix.reg.a1B2c3", copia, true},
        {".Pravix.reg.Zz9999", QByteArray(), true},      // crashed before writing
        {".Pravix.reg.q0w9e8", copia.left(20), true},    // crashed while writing
        {".Pravix.reg.r5t6y7", "outro programa", false}, // not our form
        {".Pravix.reg.swp", copia, false},               // an editor's
        {".Pravix.reg.abc12", copia, false},             // five letters
        {".Pravix.reg.abc1234", copia, false},           // seven
        {".Pravix.reg.ab-123", copia, false},            // not mkstemp's letters
        {"Pravix.reg.a1B2c3", copia, false},             // no leading dot
        {".Outro.reg.a1B2c3", copia, false},             // another store
        {"Pravix.reg.bak", copia, false},
    };
    for (const Vizinho& v : vizinhos) {
        QFile f(m_pasta + u'/' + QString::fromUtf8(v.nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(v.conteudo);
    }
    // A link with such a name, and a folder: not files of a save.
    const QString alheio = m_tmp.path() + QStringLiteral("/alheio");
    {
        QFile f(alheio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(copia);
    }
    ASSERT_TRUE(QFile::link(alheio, m_pasta + QStringLiteral("/.Pravix.reg.L1nk00")));
    ASSERT_TRUE(QDir().mkpath(m_pasta + QStringLiteral("/.Pravix.reg.D1r000")));
    // A file of another user.
    const bool root = ::geteuid() == 0;
    if (root) {
        const QString deOutro = m_pasta + QStringLiteral("/.Pravix.reg.u5er00");
        QFile f(deOutro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(copia);
        f.close();
        ASSERT_EQ(::chown(QFile::encodeName(deOutro).constData(), 65534, 65534), 0);
    }
    const QStringList antes = Entradas();

    // Reading takes no lock and removes nothing.
    {
        TRegistry reg(m_arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, false));
        reg.Liberar();
    }
    EXPECT_EQ(Entradas(), antes);

    {
        TRegistry reg(m_arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, false));
        reg.WriteString(QStringLiteral("A"), QStringLiteral("b"));
        reg.Liberar();
    }
    QStringList esperadas;
    for (const QString& nome : antes) {
        const auto removido = std::find_if(std::begin(vizinhos), std::end(vizinhos), [&](const Vizinho& v) {
            return v.removido && nome == QString::fromUtf8(v.nome);
        });
        if (removido == std::end(vizinhos))
            esperadas << nome;
    }
    esperadas << QStringLiteral("Pravix.reg.lock");
    esperadas.sort();
    EXPECT_EQ(Entradas(), esperadas);
    EXPECT_TRUE(QFileInfo(m_pasta + QStringLiteral("/.Pravix.reg.D1r000")).isDir());
    QFile f(alheio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), copia);

    // A save that finds the store damaged keeps the copies: one of them may
    // be the last good one.
    TRegistry reg(m_arquivo);
    ASSERT_TRUE(reg.OpenKey(Chave, false));
    reg.WriteString(QStringLiteral("A"), QStringLiteral("c"));
    Escreve(Cabecalho + Secao + "\"A\"=\"x\n");
    QFile sobra(m_pasta + QStringLiteral("/.Pravix.reg.a1B2c3"));
    ASSERT_TRUE(sobra.open(QIODevice::WriteOnly));
    sobra.write(copia);
    sobra.close();
    EXPECT_TRUE(MensagemDe([&] { reg.Liberar(); }).contains(QStringLiteral("danificado na linha 4")));
    EXPECT_TRUE(sobra.exists());
}

// A save that gives up on another program's lock says which lock file and
// how long it waited, and leaves the file as it was.
TEST_F(Registro, DesistenciaDaTravaNomeiaOArquivoEAEspera)
{
    QString trava;
    int fd = -1;
    ASSERT_NO_FATAL_FAILURE(TravaComoOutroPrograma(trava, fd));
    const EsperaDaTrava espera(250);
    const LocalidadePadrao brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    AmbienteRoteiro ambiente;
    EsperaDeVerdade(ambiente);

    TRegistry reg(m_arquivo);
    ASSERT_TRUE(reg.OpenKey(Chave, false));
    reg.WriteString(QStringLiteral("A"), QStringLiteral("x"));
    const QString mensagem = MensagemDe([&] { reg.CloseKey(); });
    ::close(fd);

    EXPECT_EQ(mensagem, QStringLiteral("O arquivo de configurações '%1' não pode ser gravado: outro programa ainda "
                                       "mantém o arquivo de trava '%2' após 0,25 segundos de espera.")
                            .arg(QFileInfo(m_arquivo).canonicalFilePath(), trava));
    EXPECT_EQ(Le(), Cabecalho + Secao);
    EXPECT_EQ(EsperaMaximaTravaRegistroMs, 10000);
    // The hourglass while it waited, the normal cursor after.
    EXPECT_EQ(ambiente.cursores, (std::vector<Cursor>{Cursor::Ampulheta, Cursor::Padrao}));
}

// A file larger than the limit is reported like a damaged one, with its
// size, and never loaded or overwritten; one at the limit is read (here it
// then fails as what it is, a file of zeros). The sparse file of 1 TiB is
// far beyond memory: without the size check before the read and the cap on
// the read, its buffer cannot be had and the test program dies; without
// the size check alone, the report gives what was read, not the file's size.
TEST_F(Registro, ArquivoAcimaDoLimiteENomeadoENuncaSobrescrito)
{
    ASSERT_TRUE(QDir().mkpath(m_pasta));
    const QByteArray nativo = QFile::encodeName(m_arquivo);
    const qint64 imenso = qint64(1) << 40;
    bool imensoCriado = true;
    for (const qint64 tamanho : {TamanhoMaximoArquivoRegistro + 1, imenso}) {
        SCOPED_TRACE(tamanho);
        TRegistry::EsquecerArquivosInvalidos();
        {
            QFile f(m_arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (::ftruncate(f.handle(), tamanho) != 0) { // sparse: no block of it is written
                const int erro = errno;
                ASSERT_EQ(tamanho, imenso) << std::strerror(erro);
                ASSERT_TRUE(erro == EFBIG || erro == EINVAL) << std::strerror(erro);
                imensoCriado = false; // the temporary folder's file system has a smaller limit
                continue;
            }
        }
        const ino_t antes = Inode(m_arquivo);

        TRegistry reg(m_arquivo);
        const QString mensagem = MensagemDe([&] { reg.OpenKey(Chave, true); });
        EXPECT_EQ(
            mensagem.toStdString(),
            QStringLiteral("O arquivo de configurações '%1' está danificado: tem %2 bytes, mais que os 64 MiB que "
                           "um arquivo de configurações pode ter; ele não foi alterado.")
                .arg(QFileInfo(m_arquivo).canonicalFilePath())
                .arg(tamanho)
                .toStdString());
        EXPECT_EQ(MensagemDe([&] { reg.WriteString(QStringLiteral("A"), QStringLiteral("x")); }),
                  QStringLiteral("Failed to set data for 'A'"));
        reg.Liberar();
        EXPECT_EQ(QFileInfo(m_arquivo).size(), tamanho);
        EXPECT_EQ(Inode(m_arquivo), antes);
    }

    TRegistry::EsquecerArquivosInvalidos();
    ASSERT_EQ(::truncate(nativo.constData(), TamanhoMaximoArquivoRegistro), 0);
    const QString noLimite = MensagemDe([&] { TRegistry(m_arquivo).OpenKey(Chave, false); });
    EXPECT_TRUE(noLimite.contains(QStringLiteral("danificado na linha 1"))) << noLimite.toStdString();
    if (!imensoCriado)
        GTEST_SKIP() << "the file system of " << m_tmp.path().toStdString()
                     << " takes no sparse file of 1 TiB: the refusal before the read was not tried on one";
}

// A save puts its bytes on the disk before they replace the store, and the
// rename on the disk after: write, flush, rename, flush of the folder. The
// temporary file is the owner's alone before anything is written into it.
TEST_F(Registro, GravacaoDescarregaNoDiscoAntesEDepoisDeRenomear)
{
    Escreve(Cabecalho + Secao);
    const QString destino = QFileInfo(m_arquivo).canonicalFilePath();
    SistemaArquivosGravador sistema;
    {
        TRegistry reg(m_arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, false));
        EXPECT_TRUE(sistema.chamadas.isEmpty()) << "reading writes nothing";
        reg.WriteString(QStringLiteral("A"), QStringLiteral("b"));
        reg.Liberar();
    }
    const QStringList esperadas = {
        QStringLiteral("cria"),
        QStringLiteral("modo 600 temporario"),
        QStringLiteral("escreve temporario"),
        QStringLiteral("sincroniza temporario"),
        QStringLiteral("fecha temporario"),
        QStringLiteral("renomeia temporario ") + destino,
        QStringLiteral("abre ") + QFileInfo(destino).path(),
        QStringLiteral("sincroniza pasta"),
        QStringLiteral("fecha pasta"),
    };
    EXPECT_EQ(sistema.chamadas.join(u'\n').toStdString(), esperadas.join(u'\n').toStdString());
    EXPECT_TRUE(
        sistema.temporario.startsWith(QFile::encodeName(QFileInfo(destino).path() + QStringLiteral("/.Pravix.reg."))))
        << sistema.temporario.toStdString();
    EXPECT_EQ(Le(), Cabecalho + Secao + "\"A\"=\"b\"\n\n");
}

// A step of the replace that the system refuses: the report names the file
// and says why in the user's words, the store keeps what it held and no
// temporary file is left behind.
TEST_F(Registro, FalhaDaSubstituicaoDizARazaoEmPortugues)
{
    struct Caso {
        const char* operacao;
        int erro;
        const char* razao;
    };
    const Caso casos[] = {
        {"cria", EACCES, "permissão negada"},
        {"cria", EPERM, "permissão negada"},
        {"escreve", ENOSPC, "não há espaço livre no disco"},
        {"escreve", EDQUOT, "a cota de disco do usuário se esgotou"},
        {"sincroniza", EIO, "erro de entrada e saída no disco"},
        {"fecha", EIO, "erro de entrada e saída no disco"},
        {"modo", EROFS, "o sistema de arquivos só permite leitura"},
        {"renomeia", EROFS, "o sistema de arquivos só permite leitura"},
        {"cria", ENOENT, "a pasta não existe"},
        {"renomeia", EBUSY, "erro 16 do sistema"},
    };
    const QByteArray original = Cabecalho + Secao + "\"A\"=\"x\"\n\n";
    Escreve(original);
    const QString destino = QFileInfo(m_arquivo).canonicalFilePath();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.operacao) + " " + caso.razao);
        SistemaArquivosGravador sistema;
        sistema.Falha(QString::fromLatin1(caso.operacao), caso.erro);
        TRegistry reg(m_arquivo);
        ASSERT_TRUE(reg.OpenKey(Chave, false));
        reg.WriteString(QStringLiteral("A"), QStringLiteral("y"));
        EXPECT_EQ(MensagemDe([&] { reg.Liberar(); }).toStdString(),
                  QStringLiteral("O arquivo de configurações '%1' não pode ser gravado: %2.")
                      .arg(destino, QString::fromUtf8(caso.razao))
                      .toStdString());
        EXPECT_EQ(Le(), original);
        EXPECT_EQ(Entradas(), QStringList({QStringLiteral("Pravix.reg"), QStringLiteral("Pravix.reg.lock")}));
        EXPECT_FALSE(sistema.chamadas.contains(QStringLiteral("sincroniza pasta")));
    }
}

// A file system that takes the bytes and writes none of them, with no
// error: the save fails with a reason instead of trying for ever, the
// temporary file goes and the store keeps what it held.
TEST_F(Registro, EscritaQueNaoGravaNadaFalha)
{
    const QByteArray original = Cabecalho + Secao + "\"A\"=\"x\"\n\n";
    Escreve(original);
    SistemaArquivosGravador sistema;
    sistema.EscreveNada();
    TRegistry reg(m_arquivo);
    ASSERT_TRUE(reg.OpenKey(Chave, false));
    reg.WriteString(QStringLiteral("A"), QStringLiteral("y"));
    EXPECT_EQ(MensagemDe([&] { reg.Liberar(); }).toStdString(),
              QStringLiteral("O arquivo de configurações '%1' não pode ser gravado: o sistema não gravou nada.")
                  .arg(QFileInfo(m_arquivo).canonicalFilePath())
                  .toStdString());
    EXPECT_EQ(Le(), original);
    EXPECT_EQ(Entradas(), QStringList({QStringLiteral("Pravix.reg"), QStringLiteral("Pravix.reg.lock")}));
    EXPECT_EQ(sistema.chamadas.count(QStringLiteral("escreve temporario")), 1);
    EXPECT_FALSE(sistema.chamadas.contains(QStringLiteral("sincroniza pasta")));
}
