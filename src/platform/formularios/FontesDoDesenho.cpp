#include "FontesDoDesenho.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

QStringList RegistraFontesDoDesenho()
{
    // Only the regular face: Wine's bold file does not render here (the
    // text comes out in another family), while Qt draws a sound bold from
    // the regular one.
    static const char* const arquivos[] = {
        "/usr/share/wine/fonts/tahoma.ttf",
    };
    QStringList familias;
    for (const char* arquivo : arquivos) {
        const QString caminho = QString::fromLatin1(arquivo);
        if (!QFile::exists(caminho))
            continue;
        const int id = QFontDatabase::addApplicationFont(caminho);
        if (id >= 0)
            familias << QFontDatabase::applicationFontFamilies(id);
    }
    familias.removeDuplicates();
    return familias;
}
