// The real program as a process on a virtual X display, with its settings
// pointing at the test run's Firebird server: "Testar a conexão" is clicked,
// the real box comes up and is answered, and then the program still ends
// cleanly on SIGTERM and SIGINT although the client library took them.

#include "EscutaTcp.h"
#include "ProgramaXvfb.h"
#include "ServidorFirebird.h"
#include "registro/Registro.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using ProgramaBanco = ProgramaXvfb;

TEST_F(ProgramaBanco, TestarAConexaoEDepoisTerminarPorSinal)
{
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    const QString pasta = servidor.CriaBanco();
    const QPoint botao = PosicaoNaJanela("btnTestarConecxao", 0);

    struct Caso {
        const char* nome;
        int sinal;
        bool comACaixaAberta;
    };
    for (const Caso caso :
         {Caso{"SIGTERM com a janela ociosa", SIGTERM, false}, Caso{"SIGINT com a caixa aberta", SIGINT, true}}) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(CaminhoRegistro());
        GravaConfiguracoes(servidor, pasta);
        const QString principal = IniciaEEntra();
        ASSERT_FALSE(principal.isEmpty()) << Saida();

        Clica(principal, botao);
        // The success box, made by the real dialogs over the disabled window.
        const QString caixa = EsperaJanela(QStringLiteral("Informação"));
        ASSERT_FALSE(caixa.isEmpty()) << Saida();
        if (!caso.comACaixaAberta) {
            Tecla(caixa, QStringLiteral("Return"));
            ASSERT_TRUE(JanelaSumiu(caixa));
        }

        ASSERT_NO_FATAL_FAILURE(TerminaPorSinal(caso.sinal));
    }
}

// Three servers on screen that never answer: the connection test tries
// each for its time bound. A signal during the first try ends the program
// once that bound is over, with no further try and no box. Each kind of dead
// server holds a try in another place: one that accepts and stays silent in
// the client library, one that drops SYNs in the program's own look at the
// server, before the library is called.
TEST_F(ProgramaBanco, SinalDuranteATentativaDeConexaoTermina)
{
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    const QPoint botao = PosicaoNaJanela("btnTestarConecxao", 0);
    struct Caso {
        const char* nome;
        bool encheFila;
    };
    for (const Caso caso : {Caso{"aceita e se cala", false}, Caso{"descarta os SYN", true}}) {
        SCOPED_TRACE(caso.nome);
        EscutaTcp morto(caso.encheFila ? 0 : 16);
        if (caso.encheFila)
            morto.EnchaFila();
        QFile::remove(CaminhoRegistro());
        GravaConfiguracoes(servidor, QStringLiteral("/dados"), [&](TRegistry& registro) {
            registro.WriteString(QStringLiteral("DbPorta"), QString::number(morto.Porta()));
            registro.WriteInteger(QStringLiteral("LOCAL_SERVER"), 1);
            for (const char* nome : {"Servidor", "ServidorB", "ServidorC"})
                registro.WriteString(QString::fromLatin1(nome), QStringLiteral("127.0.0.1"));
        });
        const QString principal = IniciaEEntra();
        ASSERT_FALSE(principal.isEmpty()) << Saida();

        Clica(principal, botao);
        QThread::msleep(500);
        // The try's own bound (at most 5 s), then at most 2 s more: a
        // second try would take another 4 to 5 s.
        ASSERT_NO_FATAL_FAILURE(TerminaPorSinal(SIGTERM, 7000));
    }
}

}
