#pragma once
// The JSON object that the evaluation device receives: members of text only,
// in the order they were added, written compact and in pure ASCII.

#include <QByteArray>
#include <QString>

// A text as a JSON string, quotes included: the quote and the backslash
// escaped with a backslash, "/" as "\/", backspace, tab, line feed, form
// feed and carriage return as \b \t \n \f \r, and every other UTF-16 code
// unit below 32 or above 127 as \u and four upper-case hexadecimal digits
// (so a character beyond the Basic Multilingual Plane becomes two).
QByteArray TextoJson(QStringView texto);

class ObjetoJsonTexto {
public:
    // Adds the member "nome": "valor"; an empty value adds nothing.
    void AdicionaPar(QStringView nome, QStringView valor);
    // {"a":"1","b":"2"}, or {} when nothing was added.
    QByteArray Texto() const;

private:
    QByteArray m_membros;
};
