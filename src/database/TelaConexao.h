#pragma once
// What the database access reads of the window on screen before every
// connection: the server settings as they are shown, saved or not. The main
// window implements it and registers itself for its lifetime (Costura.h),
// so the database layer never sees the window's class or its controls.

#include "Costura.h"

#include <QString>

class ITelaConexao {
public:
    virtual ~ITelaConexao() = default;

    // Texts as typed, in the order the connection reads them.
    virtual QString Usuario() const = 0;
    virtual QString Senha() const = 0;
    virtual QString Porta() const = 0;
    virtual bool UsarBancoOffline() const = 0;
    virtual bool UsarVariosBancos() const = 0;
    // Several-databases tab: 0 "Local", 1 "Remoto", -1 nothing chosen.
    virtual int LocalizacaoVariosBancos() const = 0;
    virtual QString ServidorVariosBancos() const = 0;
    // The chosen database, 0 to 3 (A to D), or -1.
    virtual int BancoSelecionado() const = 0;
    // The folder of database 0 to 3 (A to D).
    virtual QString PastaBanco(int indice) const = 0;
    // Standard configuration: 0 "Local", 1 "Remoto", -1 nothing chosen.
    virtual int Localizacao() const = 0;
    virtual QString Pasta() const = 0;
    // The first, second and third server, 0 to 2.
    virtual QString Servidor(int indice) const = 0;
};

// The window on screen; null when there is none.
inline ITelaConexao* TelaConexao()
{
    return Costura<ITelaConexao>::Instalada();
}
