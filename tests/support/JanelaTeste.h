#pragma once
// A main window built as the program builds it, over a settings file in the
// test's own config folder, with the dialogs, surroundings and machine
// discovery replaced by doubles.

#include "DescobertaDispositivosDupla.h"
#include "Duplas.h"
#include "registro/Registro.h"
#include "uConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class JanelaTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes values into the product key (created when missing) before the window exists.
    void GravaNoRegistro(const std::function<void(TRegistry&)>& escreve);
    // Creates the product key with no values.
    void CriaChaveVazia();
    std::unique_ptr<TfrmPrincipal> CriaJanela();

    // A fresh accessor on the product key, for reading what was written.
    std::unique_ptr<TRegistry> AbreChave();
    QString CaminhoRegistro() const { return CaminhoArquivoRegistro(); }

    // A control of the window by its name.
    template <typename T>
    T* Controle(TfrmPrincipal& janela, const char* nome)
    {
        T* controle = janela.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(controle, nullptr) << nome;
        return controle;
    }

    DialogosRoteiro dialogos;
    AmbienteRoteiro ambiente;
    DescobertaDispositivosDupla descoberta;

private:
    std::unique_ptr<DescobertaDispositivosInstalada> m_descobertaInstalada;
};

// A window on the screen over an existing key with no values, so every
// control starts from the values of an absent setting.
class JanelaAberta : public JanelaTeste {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TfrmPrincipal> janela;
};
