#include "ConsultaCelular.h"

#include "Excecoes.h"

namespace {

IConsultaCelular* g_consulta = nullptr;

// The lookup in the shop database through the data module's connection.
class ConsultaCelularBanco final : public IConsultaCelular {
public:
    CelularConsultado Consulta(QWidget*) override
    {
        // The data module's connection and queries are not part of the
        // program yet; until they are, the lookup says so plainly.
        throw Exception(QStringLiteral("A consulta do dispositivo no banco de dados ainda não está disponível"));
    }
};

} // namespace

IConsultaCelular& ConsultaCelular()
{
    static ConsultaCelularBanco real;
    return g_consulta ? *g_consulta : real;
}

void DefineConsultaCelular(IConsultaCelular* consulta)
{
    g_consulta = consulta;
}

QString CelularSQL(const QString& pLoja, int pCaixa)
{
    QString loja = pLoja;
    loja.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("select cl.UuId, cl.Ip,\r\n"
                          "       cl.Plataforma, cl.Versao, cl.Operador,\r\n"
                          "       cl.Loja, cl.Caixa,\r\n"
                          "       cl.Status\r\n"
                          "from Celular cl\r\n"
                          "where (cl.Loja=")
        + u'\'' + loja + u'\'' + u')' + QStringLiteral("\r\n") + QStringLiteral("  and (cl.Caixa=")
        + QString::number(pCaixa) + u')' + QStringLiteral("\r\n");
}
