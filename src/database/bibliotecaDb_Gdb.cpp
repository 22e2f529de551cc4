/*
 * Finds the Firebird client library, fills a connection with the program's fixed settings from a
 * TConfigServer, and tests a candidate server through a temporary connection. DbServidorTestar
 * writes the candidate into the shared ConfigServer before configuring and does not restore it, so
 * the change stays after the test.
 */
#include "bibliotecaDb_Gdb.h"

#include "Ambiente.h"
#include "BibliotecaDB.Connection.h"
#include "ConexaoBanco.h"
#include "PortaFirebird.h"

#include <QFileInfo>

namespace {

// The multiarch folder of the build, where Debian puts shared libraries.
#if defined(__x86_64__)
constexpr const char* kPastaBibliotecas = "/usr/lib/x86_64-linux-gnu/";
#elif defined(__aarch64__)
constexpr const char* kPastaBibliotecas = "/usr/lib/aarch64-linux-gnu/";
#elif defined(__i386__)
constexpr const char* kPastaBibliotecas = "/usr/lib/i386-linux-gnu/";
#else
constexpr const char* kPastaBibliotecas = "/usr/lib/";
#endif

}

QStringList FbClientCandidatos(const QString& pPastaPrograma)
{
    // The slash is added only when missing, so "/opt/app" and "/opt/app/" both give
    // "/opt/app/libfbclient.so.2".
    const QString pasta = pPastaPrograma.endsWith(u'/') ? pPastaPrograma : pPastaPrograma + u'/';
    return {
        pasta + QStringLiteral("libfbclient.so.2"),
        pasta + QStringLiteral("libfbclient.so"),
        QString::fromLatin1(kPastaBibliotecas) + QStringLiteral("libfbclient.so.2"),
        QStringLiteral("/opt/firebird/lib/libfbclient.so.2"),
        QStringLiteral("/opt/firebird/lib/libfbclient.so"),
    };
}

QString FbClientLocalizar()
{
    // The first existing file wins, so a copy in the program's folder is chosen over the system
    // ones.
    for (const QString& candidato : FbClientCandidatos(Ambiente().PastaPrograma()))
        if (QFileInfo(candidato).isFile())
            return candidato;
    return QString();
}

void DbConexaoConfigurar(TConexaoBanco& pConexao, const TConfigServer& pConfig)
{
    pConexao.ClientLibrary = FbClientLocalizar();
    pConexao.Username = pConfig.UserName();
    pConexao.Password = pConfig.PassWord();
    // Examples: server "srv" with port "3051" gives "srv/3051"; with port "3050" it stays "srv";
    // "srv/3052" keeps its own port.
    const bool comPorta = AcrescentaPorta(pConfig.Server(), pConfig.Port());
    pConexao.Server = pConfig.Server() + IIf(comPorta, u'/' + pConfig.Port(), QString());
    pConexao.Options.LocalFailover = true;
    pConexao.Options.DisconnectedMode = true;
    pConexao.Pooling = true;
    pConexao.PoolingOptions.MaxPoolSize = 100;
    pConexao.PoolingOptions.MinPoolSize = 0;
    pConexao.PoolingOptions.Validate = true;
    // Examples: "/dados" gives "/dados/PRAVIX.GDB"; "C:\Dados" gives "C:\Dados\PRAVIX.GDB".
    const QString separador = IIf(pConfig.Database().contains(u'/'), QStringLiteral("/"), QStringLiteral("\\"));
    pConexao.Database = pConfig.Database() + separador + kArquivoBanco;
}

bool DbServidorTestar(const QString& pServidor)
{
    // Freed in every outcome; a pooled attachment goes back to the pool.
    TConexaoBanco temporaria;
    try {
        temporaria.AutoCommit = true;
        // Without a ConfigServer no connection is attempted.
        if (!ConfigServer)
            return false;
        ConfigServer->setServer(pServidor);
        DbConexaoConfigurar(temporaria, *ConfigServer);
        temporaria.Connect();
        return temporaria.Connected();
    } catch (const std::exception&) {
        return false;
    }
}
