/*
 * Starts the Qt application and returns PravixConfig's result as the exit status.
 */
#include "PravixConfig.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication aplicacao(argc, argv);
    return PravixConfig(aplicacao);
}
