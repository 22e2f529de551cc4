#pragma once
// What the failed-command log left on disk.

#include <QStringList>

// Every file under PastaLogSQL(), month folders included, in name order.
QStringList ArquivosDeLogSQL();
