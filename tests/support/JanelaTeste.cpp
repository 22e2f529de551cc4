/*
 * Builds the fixtures for main-window tests: JanelaTeste installs the discovery double and removes
 * the settings file and the registry's memory of invalid files around each test. JanelaAberta adds
 * an empty product key and a shown, activated window, which it destroys before the base teardown.
 */
#include "JanelaTeste.h"

#include "TabelaConfiguracoes.h"
#include "ufrmSenha.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void JanelaTeste::SetUp()
{
    m_descobertaInstalada = std::make_unique<DescobertaDispositivosInstalada>(descoberta);
    TRegistry::EsquecerArquivosInvalidos();
    QFile::remove(CaminhoArquivoRegistro());
    // Reset so a count left by an earlier test does not carry over.
    TentativasSenha = 0;
}

void JanelaTeste::TearDown()
{
    m_descobertaInstalada.reset();
    QFile::remove(CaminhoArquivoRegistro());
    TRegistry::EsquecerArquivosInvalidos();
}

void JanelaTeste::GravaNoRegistro(const std::function<void(TRegistry&)>& escreve)
{
    TRegistry registro;
    // In a void helper, ASSERT_TRUE returns from this function only; escreve does not run when the
    // key cannot be opened.
    ASSERT_TRUE(registro.OpenKey(ChaveProduto.toString(), true));
    escreve(registro);
    registro.CloseKey();
}

void JanelaTeste::CriaChaveVazia()
{
    GravaNoRegistro([](TRegistry&) {});
}

std::unique_ptr<TfrmPrincipal> JanelaTeste::CriaJanela()
{
    return std::make_unique<TfrmPrincipal>();
}

std::unique_ptr<TRegistry> JanelaTeste::AbreChave()
{
    auto registro = std::make_unique<TRegistry>();
    // EXPECT_TRUE goes on after a failure, so the caller gets the accessor even when opening
    // failed.
    EXPECT_TRUE(registro->OpenKey(ChaveProduto.toString(), false));
    return registro;
}

void JanelaAberta::SetUp()
{
    JanelaTeste::SetUp();
    // The key exists before the window is built, so the window reads a present key with no values.
    CriaChaveVazia();
    janela = CriaJanela();
    janela->show();
    janela->activateWindow();
    // Handles pending events so the show and the activation are done before the test acts.
    QApplication::processEvents();
}

void JanelaAberta::TearDown()
{
    // The window goes before the base teardown removes the settings file.
    janela.reset();
    JanelaTeste::TearDown();
}
