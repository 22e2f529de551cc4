#pragma once
// The client of the mobile sale-evaluation device: the device registered in
// the shop database for the store and till on screen receives a sale to
// evaluate, or a test, as JSON over HTTP and answers it.

#include "http/ClienteRest.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QWidget;

enum TMobileAvaliador_TipoReq {
    MobAval_TestarAvaliador,
    MobAval_AvaliarVenda,
};

enum TMobileAvaliador_Status {
    ZapStStarting,
    ZapStConnected,
    ZapStPairing,
    ZapStClosed,
    ZapStQrCodeNsoGerado,
    ZapStQrCodeGerado,
    ZapStOutros,
};

// The last reply.
struct TMobileAvaliador_Resp {
    TMobileAvaliador_Status Status = ZapStClosed;
    bool Erro = false;
    QString Mensagem;
    bool ZapEviado = false;
};

// The device state named by a recorded message, and the text a label shows
// for it; a message that names no state gives ZapStOutros and is shown as it is.
TMobileAvaliador_Status MobileAvaliadorStatusDaMensagem(const QString& pMensagem, TMobileAvaliador_TipoReq pTipoReq);
QString MobileAvaliadorTextoDaMensagem(const QString& pMensagem, TMobileAvaliador_TipoReq pTipoReq);

// The query of the device registered for a store (the text of the store
// list) and a till number: the store quoted with its quotes doubled, the
// till in decimal, lines ended by CR LF. The lookup runs it with the values
// on screen.
QString CelularSQL(const QString& pLoja, int pCaixa);

class TMobileAvaliador : public QObject {
    Q_OBJECT

public:
    // Owned by the calling form once made (when the form still exists), so a
    // client still alive when the form goes is freed with it. Looks the
    // device up at once, showing the no-device box when none is registered;
    // a missing device is no failure (the client then has an empty address).
    // A failed query ends the program: its EAbort passes through and no
    // client results.
    explicit TMobileAvaliador(QWidget* pChamadoPeloForm);

    // The device address of the last lookup, as stored; empty when none.
    const QString& getCelularIP() const { return vCelularIP; }
    // Optional label that shows each recorded reply; not owned.
    void setMenssage(QLabel* pMenssage);
    // Optional memo that shows the body of the last answer; not owned.
    QPlainTextEdit* JsonRetorno() const;
    void setJsonRetorno(QPlainTextEdit* pJsonRetorno);
    const TMobileAvaliador_Resp& Resp() const { return vResp; }

    // Sends one request to the device (looking it up first when no address
    // is known) and reads its answer: True when the device was reached and
    // answered readably, or with a status other than 200 below 500. An
    // unreadable answer of status 200 is repeated up to `pQtTentativas`
    // times, each after 2000 ms and a new lookup. A failed request shows
    // its error in the plain message dialog and gives False.
    bool Executa(QWidget* pChamadoPeloForm, TMobileAvaliador_TipoReq pTipoReq, const QString& pPedi01Pedido,
                 const QString& pPedi01ClienteNome, const QString& pPedi01VendedorNome, double pPedi01ValorLiq,
                 int pQtTentativas);

private:
    // The device registered for the store and till on screen, looked up in
    // table Celular through the data module's connection. Clears the device
    // fields first, so a failed lookup forgets an earlier address; True with
    // vCelularExist, vCelularIP (column Ip of the first row, as stored) and
    // vBaseURL set when a row was found. `pMostrarMsg` asks for the no-device
    // box, shown while the lookup runs; the connection shows its own message.
    // False also when the client was freed meanwhile (the boxes run the
    // message loop): True means it is still there. The query is freed and
    // the connection closed in every outcome; a failed query's EAbort passes
    // through.
    bool CelularLocalizar(QWidget* pChamadoPeloForm, bool pMostrarMsg);

    // The request is tied to the client and the response at creation.
    TRESTClient vClient;
    TRESTResponse vResponse;
    TRESTRequest vRequest;
    // "http://" + address + ":8080"; empty while no device is known.
    QString vBaseURL;
    TMobileAvaliador_Resp vResp;
    QPointer<QLabel> vMenssage;
    QPointer<QPlainTextEdit> vJsonRetorno;
    bool vCelularExist = false;
    QString vCelularIP;
};
