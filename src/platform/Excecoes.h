#pragma once
// Exceptions of the program, in the shape the rest of the code expects:
// an error carries the text shown to the user, nothing else.

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString mensagem) : m_mensagem(std::move(mensagem)), m_utf8(m_mensagem.toUtf8()) {}
    const QString& Message() const noexcept { return m_mensagem; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensagem;
    QByteArray m_utf8;
};

// A text that is not a number, integer or time in the machine's format.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A settings store read or write that cannot be done.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// Unwinds the callers after a fatal failure that has already been shown;
// the event handler's edge drops it without a second report.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// The text of any error as the user is shown it: ours carry it as it is,
// others give what() in the machine's encoding.
inline QString MensagemDe(const std::exception& e)
{
    if (const auto* excecao = dynamic_cast<const Exception*>(&e))
        return excecao->Message();
    return QString::fromLocal8Bit(e.what());
}
