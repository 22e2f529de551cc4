// The real program as a process, on a virtual X display, answered as a
// person would: a first start leaves the first-run set and the full save in
// the settings file; a damaged store and a refused password still end the
// process; the titles are the program's own; under a window manager the
// caption bar drags with any button and lets go when it is released.

#include "BalancaSimulada.h"
#include "ProgramaXvfb.h"
#include "TabelaConfiguracoes.h"
#include "registro/Registro.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class Programa : public ProgramaXvfb {
protected:
    // A store file that cannot be read: reported at the load and at every save.
    void EscreveArquivoQuebrado()
    {
        QDir().mkpath(QFileInfo(CaminhoRegistro()).path());
        QFile arquivo(CaminhoRegistro());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n"
                      "\"Segmento\"=dword:zz\n");
    }

    // The save's report of the damaged store is the last box: once it is
    // closed the process ends by itself.
    void FechaGravacaoETermina()
    {
        const QString gravacao = EsperaJanela(QStringLiteral("PravixConfig"));
        ASSERT_FALSE(gravacao.isEmpty()) << Saida();
        Tecla(gravacao, QStringLiteral("Return"));
        EXPECT_TRUE(programa.waitForFinished(20000)) << "the program is still running";
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
    }
};

TEST_F(Programa, PrimeiraPartidaGravaTudo)
{
    Inicia();
    const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
    ASSERT_FALSE(senha.isEmpty()) << Saida();
    // Before the password is answered the first-run set is already there.
    const QString arquivo = CaminhoRegistro();
    EXPECT_TRUE(QFile::exists(arquivo));

    // The main window shows once the silent save is done.
    ASSERT_FALSE(Entra(senha).isEmpty()) << Saida();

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
    EXPECT_EQ(QFile::permissions(arquivo) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

// A store that cannot be read is reported at the load and again by the save
// after a cancelled password; the process still ends once the boxes are closed.
TEST_F(Programa, ArquivoQuebradoESenhaCanceladaTerminam)
{
    ASSERT_NO_FATAL_FAILURE(EscreveArquivoQuebrado());
    Inicia();

    ASSERT_NO_FATAL_FAILURE(FechaCaixa(QStringLiteral("PravixConfig"), [&](const QString& carga) {
        EXPECT_EQ(Titulo(carga), QStringLiteral("PravixConfig"));
    }));

    const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
    ASSERT_FALSE(senha.isEmpty()) << Saida();
    EXPECT_EQ(Titulo(senha), QStringLiteral("Senha de acesso"));
    // Centred on the 1280 x 800 screen as it is drawn: 362 x 167, no frame.
    EXPECT_EQ(Geometria(senha), QRect((1280 - 362) / 2, (800 - 167) / 2, 362, 167));
    // "Cancelar", at its place in the dialog.
    Clica(senha, QPoint(299, 142));
    ASSERT_TRUE(JanelaSumiu(senha));

    ASSERT_NO_FATAL_FAILURE(FechaGravacaoETermina());
}

// The fourth wrong password ends the run the same way.
TEST_F(Programa, ArquivoQuebradoEQuartaSenhaErradaTerminam)
{
    ASSERT_NO_FATAL_FAILURE(EscreveArquivoQuebrado());
    Inicia();

    ASSERT_NO_FATAL_FAILURE(FechaCaixa(QStringLiteral("PravixConfig")));

    const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
    ASSERT_FALSE(senha.isEmpty()) << Saida();
    for (int tentativa = 1; tentativa <= 4; ++tentativa) {
        SCOPED_TRACE(tentativa);
        Digita(senha, QStringLiteral("x"));
        Tecla(senha, QStringLiteral("Return"));
        ASSERT_NO_FATAL_FAILURE(FechaCaixa(
            QStringLiteral("erro"), [&](const QString& erro) { EXPECT_EQ(Titulo(erro), QStringLiteral("erro")); }));
    }
    ASSERT_NO_FATAL_FAILURE(FechaCaixa(QStringLiteral("erro")));

    ASSERT_NO_FATAL_FAILURE(FechaGravacaoETermina());
}

// Told to end while it asks for the password (before its main loop runs),
// the program ends at once, by SIGTERM as by Ctrl+C.
TEST_F(Programa, SinalComASenhaAbertaTermina)
{
    for (const int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        Inicia();
        const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
        ASSERT_FALSE(senha.isEmpty()) << Saida();
        ASSERT_NO_FATAL_FAILURE(TerminaPorSinal(sinal, 3000));
    }
}

// Under a window manager: the title is the window's own, and a drag of the
// caption bar ends when its button is released, whichever button it is.
// "Testar balança" reads a silent scale without answering the window, as a
// blocking read does. What the user does meanwhile (two more clicks on the
// button, Alt+G) is dropped when the reading ends, not run afterwards: the
// scale is asked once, nothing is saved, no box comes, and the window
// answers as before once the reading is over.
TEST_F(Programa, CliquesDuranteALeituraDaBalancaSaoDescartados)
{
    BalancaSimulada balanca;
    balanca.Responde({"\x05", {}});
    constexpr int TempoLimite = 2500;
    {
        TRegistry registro(CaminhoRegistro());
        ASSERT_TRUE(registro.OpenKey(ChaveProduto.toString(), true));
        registro.WriteBool(QStringLiteral("POSSUI_BALANCA"), true);
        registro.WriteInteger(QStringLiteral("BalancaModelo"), 1);
        registro.WriteString(QStringLiteral("BalancaPorta"), balanca.Porta());
        registro.WriteInteger(QStringLiteral("BalancaBaud"), 9600);
        registro.WriteInteger(QStringLiteral("BalancaData"), 8);
        registro.WriteInteger(QStringLiteral("BalancaTimeOut"), TempoLimite);
        registro.CloseKey();
    }
    const QPoint pagina = PosicaoNaJanela("btnMenuNfceSatEcf", 0);
    const QPoint aba = PosicaoDaAba("PageControl2", 2, 2);
    const QPoint testar = PosicaoNaJanela("btnBalancaTeste", 2);
    ASSERT_FALSE(testar.isNull());

    const QString principal = IniciaEEntra();
    ASSERT_FALSE(principal.isEmpty()) << Saida();
    Clica(principal, pagina);
    Clica(principal, aba);
    QFile arquivo(CaminhoRegistro());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray salvo = arquivo.readAll();
    arquivo.close();

    Clica(principal, testar);
    QElapsedTimer relogio;
    relogio.start();
    while (balanca.Recebido().isEmpty() && relogio.elapsed() < 10000)
        QThread::msleep(20);
    ASSERT_EQ(balanca.Recebido(), QByteArray("\x05")) << Saida();
    // During the reading: two impatient clicks and the save's key.
    Xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
             QStringLiteral("100"), QStringLiteral("1")});
    Tecla(principal, QStringLiteral("alt+g"));

    // Well past the end of the reading, and of two more had they run.
    QThread::msleep(3 * TempoLimite);
    EXPECT_EQ(balanca.Recebido(), QByteArray("\x05")) << "the clicks made during the reading ran afterwards";
    EXPECT_TRUE(JanelasAbertas(QStringLiteral("informação")).isEmpty()) << "Alt+G pressed during the reading saved";
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), salvo);
    arquivo.close();

    // The window answers again: a new click reads again.
    Clica(principal, testar);
    relogio.restart();
    while (balanca.Recebido().size() < 2 && relogio.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(balanca.Recebido(), QByteArray("\x05\x05"));
    ASSERT_NO_FATAL_FAILURE(TerminaPorSinal(SIGTERM, 2 * TempoLimite + 5000));
}

// Another program holds the store's lock when the first showing saves: the
// screen says what the program waits for, and SIGTERM ends the wait at once
// with the store as it was.
TEST_F(Programa, EsperaPelaTravaAvisaETerminaPorSinal)
{
    {
        TRegistry registro(CaminhoRegistro());
        ASSERT_TRUE(registro.OpenKey(ChaveProduto.toString(), true));
        registro.WriteString(QStringLiteral("Servidor"), QStringLiteral("loja"));
        registro.CloseKey();
    }
    QFile arquivo(CaminhoRegistro());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray antes = arquivo.readAll();
    arquivo.close();
    // The lock as another program of the shop holds it while it saves.
    const int trava = ::open(QFile::encodeName(CaminhoRegistro() + QStringLiteral(".lock")).constData(),
                             O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(trava, 0);
    ASSERT_EQ(::flock(trava, LOCK_EX | LOCK_NB), 0);

    Inicia();
    const QString senha = EsperaJanela(QStringLiteral("Senha de acesso"));
    ASSERT_FALSE(senha.isEmpty()) << Saida();
    Digita(senha, QStringLiteral("mire740"));
    Tecla(senha, QStringLiteral("Return"));
    EXPECT_FALSE(EsperaJanela(TextoAvisoEsperaTravaRegistro).isEmpty()) << "nothing on the screen says why it waits";

    ASSERT_NO_FATAL_FAILURE(TerminaPorSinal(SIGTERM, 3000));
    ::close(trava);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), antes);
}

TEST_F(Programa, ArrasteComQualquerBotaoTerminaAoSoltar)
{
    IniciaGerenciadorDeJanelas();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString principal = IniciaEEntra();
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
            mouse({QStringLiteral("mousemove"), QString::number(ponteiro.x() + 15 * passo),
                   QString::number(ponteiro.y() + 10 * passo)});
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
            mouse({QStringLiteral("mousemove"), QString::number(ponteiro.x() - 20 * passo),
                   QString::number(ponteiro.y() - 20 * passo)});
        QThread::msleep(300);
        EXPECT_EQ(Geometria(principal), solto);
    }
}

}
