#pragma once
// Reading the evaluation device's answer.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>

// The value of the FIRST member named `nome` (after unescaping) at the top
// level of a JSON object given as text. Nothing when the whole text is not
// one valid JSON value, when that value is not an object, or when it has no
// such member. A member of the same name further on does not count, and
// neither do members of nested objects.
std::optional<QJsonValue> PrimeiroMembro(const QByteArray& json, QStringView nome);

// The device's answer read, given as text: the body already decoded by the
// charset it declares (TRESTResponse::Content). A status other than 200 is
// not read at all.
// With 200 the answer is unreadable unless its body is a JSON object with a
// member "status"; it is a success only when the first "status" is the text
// "deu certo", exactly.
enum class LeituraRetorno { CodigoNao200, Ilegivel, DeuCerto, OutroStatus };
LeituraRetorno LeRetornoAvaliador(int codigo, const QString& conteudo);
