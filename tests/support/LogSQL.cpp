/*
 * Lists every file under the SQL log folder, month folders included, sorted so tests can compare
 * by position.
 */
#include "LogSQL.h"

#include "uDmMaster.h"

#include <QDirIterator>

QStringList ArquivosDeLogSQL()
{
    QStringList arquivos;
    QDirIterator it(PastaLogSQL(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        arquivos << it.next();
    arquivos.sort();
    return arquivos;
}
