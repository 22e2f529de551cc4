#pragma once
// The routines with which the main window uses the evaluation device: one
// client per button press, created, used for one request and released,
// honouring the evaluator switch "Ativar" on screen.

#include "WebServ.MobileAvaliador.h"

#include <QPointer>
#include <QString>

class QWidget;

// The one evaluator client: none before the first creation and after every
// release, and none once its form has freed it.
extern QPointer<TMobileAvaliador> vMobileAvaliador;
// The form that asked for the last creation: the client's owner. Nothing
// in the program reads it afterwards; it stays so that which form owns the
// client can be checked from outside (the tests do).
extern QPointer<QWidget> vFormChamador;

// True when "Ativar" of the main window is ticked, read at every call.
bool MobileAvaliadorAtivo();
// With the switch on: a new client owned by the form, which looks the
// device up at once (showing the no-device box when none is registered).
// A failed query's EAbort passes on, and no client results.
void MobileAvaliadorCriar(QWidget* pChamadoPeloForm);
// Frees the client, when there is one.
void MobileAvaliadorLiberar(QWidget* pChamadoPeloForm);
// With the switch on: the fixed test request, with 3 repeats; True when the
// device was reached and answered. With the switch off: True, and nothing sent.
bool MobileAvaliadorTestar(QWidget* pChamadoPeloForm);
// With the switch on: the sale to evaluate, with 3 repeats. Off: True.
bool MobileAvaliadorAvaliarVenda(QWidget* pChamadoPeloForm, const QString& pPedido, const QString& pCliente,
                                 const QString& pVendedor, double pValor);
