#pragma once
// The database server settings object, filled from the main window before
// every connection, and the message boxes that every subsystem uses to
// report expected outcomes.

#include "PortaFirebird.h"
#include "bibliotecaArray.Variaveis.h"

#include <QString>

class QWidget;

class TConfigServer {
public:
    const QString& Server() const { return fServer; }
    void setServer(const QString& v) { fServer = v; }
    const QString& Database() const { return fDatabase; }
    void setDatabase(const QString& v) { fDatabase = v; }
    const QString& Port() const { return fPort; }
    void setPort(const QString& v) { fPort = v; }
    const QString& UserName() const { return fUserName; }
    void setUserName(const QString& v) { fUserName = v; }
    const QString& PassWord() const { return fPassWord; }
    void setPassWord(const QString& v) { fPassWord = v; }

private:
    QString fServer;
    QString fDatabase;
    QString fPort = kPortaFirebirdPadrao.toString();
    QString fUserName = QStringLiteral("SYSDBA");
    QString fPassWord;
};

// The one settings object; null before ConfigServerCriar and after ConfigServerLiberar.
extern TConfigServer* ConfigServer;

void ConfigServerCriar();
void ConfigServerLiberar();

// Fills ConfigServer from the window on screen (TelaConexao.h), as it
// shows the settings: user, password, port and database folder, then the
// first candidate server that accepts a connection (DbServidorTestar), or ""
// when none does. Asks pChamadoPeloForm "Banco local?" when off-line mode is
// on without several databases. True whenever it returns; errors (of the
// question, for instance) pass on, with what was written so far kept.
bool ConfigServerCarregar(QWidget* pChamadoPeloForm);

// The first value when the condition holds, else the second; both are
// computed before the call.
template <typename T>
T IIf(bool pCondicao, const T& pVerdadeiro, const T& pFalso)
{
    return pCondicao ? pVerdadeiro : pFalso;
}

// Grows the array by one element holding pTexto.
void ArrayAdicionar(TDynamicStringArray& pArray, const QString& pTexto);

// Information box ("Informação"): the window is disabled while it is open,
// then enabled again and made its own focused control.
void MsgInformacao(QWidget* pForm, const QString& pMsg);
// Error box ("Erro"), with the same handling of the window.
void MsgErro(QWidget* pForm, const QString& pMsg);
// Yes/no box ("Confirmação"): True exactly when the answer is Yes. A window
// that was already disabled is left as it was.
bool MsgConfirmacao(QWidget* pForm, const QString& pMsg);
