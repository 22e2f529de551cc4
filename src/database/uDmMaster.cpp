#include "uDmMaster.h"

#include "Ambiente.h"
#include "BibliotecaDB.Connection.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "PaginaCodigoAnsi.h"
#include "PortaFirebird.h"
#include "bibliotecaArquivoTexto.h"
#include "bibliotecaDb_Gdb.h"
#include "bibliotecaDisco.h"
#include "bibliotecaErroTraduz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

TDmMaster* DmMaster = nullptr;
QDate DataDoSistema;
int vSQLTentativas = 5;
QString vSQLErro;

namespace {

constexpr int kTentativas = 5;
constexpr int kEsperaTentativa = 5000;

TDmMaster& Global(TDmMaster& chamado)
{
    return DmMaster ? *DmMaster : chamado;
}

}

TDmMaster::TDmMaster(QObject* parent) : QObject(parent), IBServer(new TConexaoBanco(this))
{
    setObjectName(QStringLiteral("DmMaster"));
    IBServer->setObjectName(QStringLiteral("IBServer"));
    IBServer->SQLDialect = 1;
    IBServer->LoginPrompt = false;
    IBServer->Port = kPortaFirebirdPadrao.toString();
    IBServer->BeforeConnect = [this](QObject* Sender) { IBServerBeforeConnect(Sender); };
    DmMaster = this;
}

TDmMaster::~TDmMaster()
{
    IBServer->Close();
    if (DmMaster == this)
        DmMaster = nullptr;
}

void TDmMaster::IBServerBeforeConnect(QObject*)
{
    if (!ConfigServer)
        throw Exception(QStringLiteral("The server settings do not exist"));
    DbConexaoConfigurar(*IBServer, *ConfigServer);
}

bool TDmMaster::DbConectar(QWidget* pChamadoPeloForm)
{
    TConexaoBanco& conexao = *Global(*this).IBServer;
    bool resultado = false;
    try {
        if (conexao.Connected())
            conexao.Close();
        ConfigServerCarregar(pChamadoPeloForm);
        // The search for a server may have outlasted an end.
        if (Ambiente().TerminoPedido())
            throw EAbort();
        conexao.Connect();
        if (!conexao.Connected())
            MsgInformacao(pChamadoPeloForm, QStringLiteral("Não foi possível conectar!"));
        else
            resultado = true;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MsgErro(pChamadoPeloForm, QStringLiteral("Não foi possível conectar:\r\n\r\n") + MensagemDe(e));
        resultado = false;
    }
    return resultado;
}

bool TDmMaster::DbConecxaoTestar(QWidget* pChamadoPeloForm)
{
    TConexaoBanco& conexao = *Global(*this).IBServer;
    const auto fecha = qScopeGuard([&conexao] {
        if (conexao.Connected())
            conexao.Close();
    });
    if (!Global(*this).DbConectar(pChamadoPeloForm))
        return false;
    MsgInformacao(pChamadoPeloForm, QStringLiteral("Conectado com sucesso!"));
    return true;
}

bool QueryCriar(TConexaoBanco* pConexao, TConsultaBanco*& pQuery)
{
    pQuery = new TConsultaBanco(QCoreApplication::instance());
    pQuery->AutoCommit = true;
    pQuery->setConnection(pConexao);
    return true;
}

void SQLTentativasReiniciar(bool pLimparErro)
{
    vSQLTentativas = kTentativas;
    if (pLimparErro)
        vSQLErro.clear();
}

bool SQLExecutar(TConsultaBanco*& pQuery, const QString& pSQL, bool pUltimoPrimeiro, bool pSemCursor)
{
    // The last step of every outcome, also while an abort passes.
    const auto cursorPadrao = qScopeGuard([] { Ambiente().DefineCursor(Cursor::Padrao); });

    // Once an end is asked for, nothing more goes to the server.
    if (Ambiente().TerminoPedido())
        throw EAbort();

    // One pass per attempt. The retries left are the program's one count,
    // not this call's: a query that runs while this one is between attempts
    // (the pending messages below) gives them back.
    bool conexaoPerdida = false;
    for (;;) {
        try {
            if (!pSemCursor)
                Ambiente().DefineCursor(Cursor::EsperaBanco);
            vSQLErro.clear();
            if (!pQuery)
                throw EErroBanco(QStringLiteral("Query is not assigned"));
            // Anything that ran between attempts (or before) may have closed the
            // shared connection: it is opened again with the current settings.
            if (TConexaoBanco* conexao = pQuery->Connection(); conexao && !conexao->Connected())
                conexao->Connect();
            pQuery->Close();
            pQuery->SQL = pSQL;
            pQuery->Prepare();
            pQuery->Open();
            if (pUltimoPrimeiro) {
                pQuery->Last();
                pQuery->First();
            }
            SQLTentativasReiniciar(true);
            return true;
        } catch (const std::exception& e) {
            vSQLErro = MensagemDe(e);
            conexaoPerdida = vSQLErro.contains(kErroSemRede) || vSQLErro.contains(kErroConexaoRejeitada);
        }

        Ambiente().DefineCursor(Cursor::Padrao);
        Ambiente().ProcessaMensagens();
        Ambiente().TrazParaFrente();

        if (!conexaoPerdida || vSQLTentativas < 1)
            break;
        // An end stops the retries, also one asked for during the wait,
        // which it cuts short.
        Ambiente().Espera(kEsperaTentativa);
        if (Ambiente().TerminoPedido()) {
            SQLTentativasReiniciar(false);
            throw EAbort();
        }
        --vSQLTentativas;
    }

    SQLTentativasReiniciar(false);
    QString arquivo;
    SQLLogGravar(vSQLErro, pSQL, arquivo);
    const QString traduzido = ErroTraduzir(PelaPaginaAnsi(vSQLErro));
    if (conexaoPerdida) {
        vSQLErro = traduzido + QStringLiteral("\r\n\r\nO sistema será fechado,\r\nabra o sistema novamente.");
        Dialogos().ShowMessage(vSQLErro);
    } else {
        vSQLErro = traduzido;
        Dialogos().ShowMessage(QStringLiteral("Não foi possível executar uma query,\r\n"
                                              "informe a equipe de desenvolvimento e passe o log \r\n\"")
                               + arquivo + QStringLiteral("\"\r\npara análise.\r\n\r\n") + vSQLErro);
    }
    Ambiente().Termina();
    throw EAbort();
}

QString PastaLogSQL()
{
    QString estado = qEnvironmentVariable("XDG_STATE_HOME");
    if (estado.isEmpty() || QDir::isRelativePath(estado))
        estado = QDir::homePath() + QStringLiteral("/.local/state");
    return estado + QStringLiteral("/Kestramor/Pravix/Log/");
}

namespace {

// The first name of the series that no other failure has taken, reserved by
// creating it empty (two copies of the program may fail in the same second).
// When none can be created (a missing folder, no rights), the first name:
// writing it then fails and says so.
QString ReservaArquivoLog(const QString& base)
{
    const QString sufixo = QStringLiteral("_SQL.LOG");
    for (int numero = 1; numero <= 1000; ++numero) {
        const QString nome = base + IIf(numero == 1, QString(), u'_' + QString::number(numero)) + sufixo;
        QFile arquivo(nome);
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return nome;
        if (!QFileInfo::exists(nome))
            break;
    }
    return base + sufixo;
}

}

void SQLLogGravar(const QString& pErro, const QString& pSQL, QString& pArquivo)
{
    pArquivo = PastaLogSQL() + DataDoSistema.toString(QStringLiteral("yyyy-MM"));
    DiretoriosCriar(pArquivo, true, true, 5);
    pArquivo = ReservaArquivoLog(pArquivo + u'/' + DataDoSistema.toString(QStringLiteral("yyyy-MM-dd")) + u'_'
                                 + Ambiente().Agora().toString(QStringLiteral("HHmmss")));
    const QString conteudo = QStringLiteral("IbDac\r\nErro: ") + pErro + QStringLiteral("\r\n\r\n")
                             + IIf(pSQL.isEmpty(), QString(), QStringLiteral("SQL: \r\n") + pSQL);
    ArquivoTextoGravar(pArquivo, conteudo, true);
}
