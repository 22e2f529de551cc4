// The real program as a process on a virtual X display, with its settings
// pointing at the test run's Firebird server: "Testar a conexão" is clicked,
// the real box comes up and is answered, and then the program still ends
// cleanly on SIGTERM and SIGINT although the client library took them.

#include "ProgramaXvfb.h"
#include "ServidorFirebird.h"

#include <QFile>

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
    for (const Caso caso : {Caso{"SIGTERM com a janela ociosa", SIGTERM, false},
                            Caso{"SIGINT com a caixa aberta", SIGINT, true}}) {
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

}
