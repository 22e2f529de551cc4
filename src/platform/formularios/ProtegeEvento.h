#pragma once
// The edge of every event handler: no exception crosses into Qt's event loop.
// An error that no handler caught goes to the standard error report, as the
// class library of the original platform did; a silent abort is dropped.

#include "Dialogos.h"
#include "Excecoes.h"

#include <exception>

template <typename F>
void ProtegeEvento(F&& acao) noexcept
{
    try {
        acao();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        Dialogos().ReportaErro(MensagemDe(e));
    } catch (...) {
        Dialogos().ReportaErro(QStringLiteral("Erro desconhecido"));
    }
}
