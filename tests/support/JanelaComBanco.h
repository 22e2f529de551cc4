#pragma once
// A main window on the screen whose database settings point at a database
// of its own on the test run's Firebird server, with the data module alive.

#include "JanelaTeste.h"
#include "uDmMaster.h"

#include <QString>

#include <memory>
#include <optional>

class ServidorFirebird;

class JanelaComBanco : public JanelaAberta {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new database with table Celular and `sql` run in it, put on screen;
    // returns its folder.
    QString UsaBanco(const QString& sql = {});
    // The window's database settings for the database in `pasta`.
    void Preenche(const QString& pasta);

    // A row of table Celular; an absent Ip is stored as NULL.
    static QString LinhaCelular(const QString& uuid, const std::optional<QString>& ip, const QString& loja, int caixa);

    const ServidorFirebird* servidor = nullptr;
    std::unique_ptr<TDmMaster> dados;
};
