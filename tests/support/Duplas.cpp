/*
 * Implements the recording dialog double: each call first records a CaixaMostrada through
 * Registra, which notes whether the owner was enabled and runs the test's aoMostrar hook, and only
 * then takes the scripted answer from the front of respostas or escolhas. TextosDe filters the
 * recorded boxes by kind for the header's accessors.
 */
#include "Duplas.h"

#include <algorithm>

void DialogosRoteiro::Registra(CaixaMostrada caixa)
{
    // A box with no owner counts as enabled; the state is read when the box is recorded, so an
    // owner disabled while its box is open is stored as false.
    caixa.donoHabilitado = caixa.dono ? caixa.dono->isEnabled() : true;
    mostradas.push_back(caixa);
    // The hook gets the copy held in mostradas before any answer is taken, so it can still push
    // the answer the call will return.
    if (aoMostrar)
        aoMostrar(mostradas.back());
}

int DialogosRoteiro::MessageBox(QWidget* dono, const QString& texto, const QString& legenda, unsigned flags)
{
    Registra({CaixaMostrada::Caixa, texto, legenda, flags, dono, true, {}, {}});
    if (!respostas.empty()) {
        const int resposta = respostas.front();
        respostas.pop_front();
        return resposta;
    }
    // Only the button bits decide the default: MB_YESNO together with any icon flag still answers
    // IDNO, and every other button set answers IDOK.
    return (flags & Caixa::MASCARA_BOTOES) == Caixa::MB_YESNO ? Caixa::IDNO : Caixa::IDOK;
}

void DialogosRoteiro::ShowMessage(const QString& texto)
{
    Registra({CaixaMostrada::Mensagem, texto, {}, 0, nullptr, true, {}, {}});
}

void DialogosRoteiro::ReportaErro(const QString& texto)
{
    Registra({CaixaMostrada::Erro, texto, {}, 0, nullptr, true, {}, {}});
}

QString DialogosRoteiro::SelecionaArquivo(QWidget* dono, const QString& titulo, const QStringList& filtros,
                                          const QString& pastaInicial)
{
    Registra({CaixaMostrada::Arquivo, {}, titulo, 0, dono, true, filtros, pastaInicial});
    // An empty queue gives an empty string, the result of a cancelled picker.
    if (escolhas.empty())
        return {};
    const QString escolha = escolhas.front();
    escolhas.pop_front();
    return escolha;
}

QString DialogosRoteiro::SelecionaPasta(QWidget* dono, const QString& titulo, const QString& pastaInicial)
{
    Registra({CaixaMostrada::Pasta, {}, titulo, 0, dono, true, {}, pastaInicial});
    if (escolhas.empty())
        return {};
    const QString escolha = escolhas.front();
    escolhas.pop_front();
    return escolha;
}

QStringList DialogosRoteiro::TextosDe(std::initializer_list<CaixaMostrada::Tipo> tipos) const
{
    QStringList textos;
    for (const auto& caixa : mostradas)
        if (std::find(tipos.begin(), tipos.end(), caixa.tipo) != tipos.end())
            textos << caixa.texto;
    return textos;
}
