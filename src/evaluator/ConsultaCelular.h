#pragma once
// The shop database's side of the evaluation device lookup: which device the
// table Celular registers for the store and till on screen. The client
// (TMobileAvaliador::CelularLocalizar) keeps the device fields and shows the
// no-device box; this seam only asks the database.

#include <QString>

class QWidget;

struct CelularConsultado {
    enum Situacao {
        SemConexao,     // the database could not be reached (its own message was shown)
        SemDispositivo, // no row for the store and till
        Encontrado,     // a row: `ip` is its column Ip, exactly as stored
    } situacao = SemConexao;
    QString ip;
};

class IConsultaCelular {
public:
    virtual ~IConsultaCelular() = default;
    // Connects with the values on screen (the connection shows its own
    // message when that fails, on `pChamadoPeloForm`), runs CelularSQL for
    // the store and till on screen, reads column Ip of the first row, and
    // closes the query and the connection in every outcome. A failed query
    // has been shown and ends the program: its EAbort passes through.
    virtual CelularConsultado Consulta(QWidget* pChamadoPeloForm) = 0;
};

IConsultaCelular& ConsultaCelular();
// Tests install another lookup; nullptr puts the database's back.
void DefineConsultaCelular(IConsultaCelular* consulta);

// The query of the device for a store (the text of the store list) and a
// till number: the store quoted with its quotes doubled, the till in
// decimal, lines ended by CR LF.
QString CelularSQL(const QString& pLoja, int pCaixa);
