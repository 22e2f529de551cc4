#include "bibliotecaDisco.h"

#include "Ambiente.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "PaginaCodigoAnsi.h"
#include "bibliotecaErroTraduz.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kEsperaTentativa = 100;

// The next piece of a path: "//" at its start, else up to and including the
// first "/", else the whole rest.
QString Pedaco(const QString& resto, bool porPartes)
{
    if (!porPartes)
        return resto;
    if (resto.startsWith(QStringLiteral("//")))
        return resto.left(2);
    const qsizetype barra = resto.indexOf(u'/');
    return barra < 0 ? resto : resto.left(barra + 1);
}

// The root of the path, which has nothing to create: "/", "//" or a drive.
bool EhRaiz(const QString& pedaco)
{
    if (pedaco == QStringLiteral("/") || pedaco == QStringLiteral("//"))
        return true;
    return (pedaco.size() == 2 || pedaco.size() == 3) && pedaco.at(1) == u':'
           && (pedaco.size() == 2 || pedaco.at(2) == u'/');
}

// The folder exists afterwards (links followed); one level is created when missing.
bool DiretorioGarantir(QString pDiretorio)
{
    if (pDiretorio.endsWith(u'/'))
        pDiretorio.chop(1);
    if (QFileInfo(pDiretorio).isDir())
        return true;
    return QDir().mkdir(pDiretorio);
}

}

bool DiretoriosCriar(const QString& pCaminho, bool pPorPartes, bool pFecharAoFalhar, int pTentativas)
{
    QString erro;
    for (;;) {
        try {
            QString resto = pCaminho;
            QString construido;
            while (!resto.isEmpty()) {
                const QString pedaco = Pedaco(resto, pPorPartes);
                construido += pedaco;
                if (!EhRaiz(pedaco))
                    DiretorioGarantir(construido);
                resto.remove(0, pedaco.size());
            }
            Ambiente().ProcessaMensagens();
            return true;
        } catch (const std::exception& e) {
            erro = MensagemDe(e);
        }
        if (pTentativas <= 0)
            break;
        --pTentativas;
        Ambiente().Espera(kEsperaTentativa);
    }
    Dialogos().ShowMessage(ErroTraduzir(PelaPaginaAnsi(erro)));
    if (pFecharAoFalhar)
        Ambiente().Termina();
    return false;
}
