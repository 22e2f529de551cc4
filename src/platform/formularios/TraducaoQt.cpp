/*
 * Loads Qt's qtbase pt_BR translation from Qt's installed translations folder.
 */
#include "TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool CarregaTraducaoQt(QCoreApplication& aplicacao)
{
    // Parented to the application so it lives as long as the application.
    auto* traducao = new QTranslator(&aplicacao);
    if (!traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}
