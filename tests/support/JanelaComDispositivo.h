#pragma once
// A main window on the screen with the data module alive, table Celular
// scripted over the database client double, and a real HTTP test device
// registered in it for whatever store and till are asked.

#include "CelularesRoteiro.h"
#include "DispositivoHttpTeste.h"
#include "JanelaTeste.h"
#include "uDmMaster.h"

#include <memory>

class JanelaComDispositivo : public JanelaAberta {
protected:
    // The window's database on a local server, folder "/dados".
    void SetUp() override;
    void TearDown() override;

    CelularesRoteiro banco;
    DispositivoHttpTeste dispositivo;
    std::unique_ptr<TDmMaster> dados;
};
