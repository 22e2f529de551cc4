/*
 * Writes a whole text file in the ANSI code page; on failure it shows the translated error and may
 * ask the program to end.
 */
#include "bibliotecaArquivoTexto.h"

#include "Ambiente.h"
#include "Dialogos.h"
#include "PaginaCodigoAnsi.h"
#include "bibliotecaErroTraduz.h"

#include <QFile>

bool ArquivoTextoGravar(const QString& pArquivo, const QString& pTexto, bool pFecharAoFalhar)
{
    const QByteArray bytes = ParaAnsi(pTexto);
    QFile arquivo(pArquivo);
    // Each step only when the one before worked; the close runs in every outcome.
    bool gravado = arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) && arquivo.write(bytes) == bytes.size()
                   && arquivo.flush();
    // The error text is taken before closing, so a failed open, write or flush shows its own
    // message.
    QString erro = arquivo.errorString();
    arquivo.close();
    // Closing can still report an error after a good flush; then the write counts as failed and
    // the close's text is shown.
    if (gravado && arquivo.error() != QFileDevice::NoError) {
        gravado = false;
        erro = arquivo.errorString();
    }
    if (gravado)
        return true;
    Dialogos().ShowMessage(QStringLiteral("Falha ao gravar \"") + pArquivo + QStringLiteral("\".\r\n\r\n")
                           + ErroTraduzir(PelaPaginaAnsi(erro)));
    if (pFecharAoFalhar)
        Ambiente().Termina();
    return false;
}
