/*
 * Binds the scripted client's two hooks to the public switches. A connection is refused while
 * foraDoAr is set. A statement fails while consultaFalha is set. Otherwise the statement returns
 * the eight Celular columns with one row holding ip, or no row at all.
 */
#include "CelularesRoteiro.h"

QString CelularesRoteiro::TextoRecusada()
{
    return QStringLiteral(
        "Unable to complete network request to host \"127.0.0.1\".\rFailed to establish a connection.");
}

QString CelularesRoteiro::TextoTabelaDesconhecida()
{
    return QStringLiteral("Dynamic SQL Error\rSQL error code = -204\rTable unknown\rCELULAR\rAt line 5, column 6");
}

CelularesRoteiro::CelularesRoteiro()
{
    // The hooks read the fields at each call, so a test may change them after construction.
    cliente.aoConectar = [this](const ParametrosConexao&) {
        if (foraDoAr)
            throw EErroBanco(TextoRecusada());
    };
    cliente.aoExecutar = [this](const QString&) {
        if (consultaFalha)
            throw EErroBanco(TextoTabelaDesconhecida());
        ResultadoConsulta resultado;
        resultado.colunas = {QStringLiteral("UUID"),   QStringLiteral("IP"),       QStringLiteral("PLATAFORMA"),
                             QStringLiteral("VERSAO"), QStringLiteral("OPERADOR"), QStringLiteral("LOJA"),
                             QStringLiteral("CAIXA"),  QStringLiteral("STATUS")};
        // Only the Ip column follows the script; the other values of the row are fixed.
        if (ip)
            resultado.linhas.push_back({QStringLiteral("a1"), *ip, QStringLiteral("Android"), QStringLiteral("1.0"),
                                        QStringLiteral("Operador"), QStringLiteral("01"), QStringLiteral("0"),
                                        QStringLiteral("ATIVO")});
        return resultado;
    };
}
