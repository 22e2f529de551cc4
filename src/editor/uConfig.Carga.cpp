// Loading the settings of the current user into the main window, and the
// first-run set written when the product key does not exist yet. Each row
// of the settings table goes into its control in table order; setting a
// tick or a radio choice runs the rule bound to it, so the order matters.

#include "uConfig.h"
#include "ui_uConfig.h"

#include "Conversoes.h"
#include "EmbaralhaSenha.h"
#include "Excecoes.h"
#include "TabelaConfiguracoes.h"
#include "formularios/TNumericEdit.h"
#include "formularios/TRadioGroup.h"
#include "registro/Registro.h"

#include <QPlainTextEdit>
#include <QSpinBox>

#include <exception>
#include <variant>

namespace {

// The typed readers: the stored value when it exists, else the default.
QString LeTexto(TRegistry& r, const QString& nome, const QString& padrao)
{
    return r.ValueExists(nome) ? r.ReadString(nome) : padrao;
}
bool LeLogico(TRegistry& r, const QString& nome, bool padrao)
{
    return r.ValueExists(nome) ? r.ReadBool(nome) : padrao;
}
qint32 LeInteiro(TRegistry& r, const QString& nome, qint32 padrao)
{
    return r.ValueExists(nome) ? r.ReadInteger(nome) : padrao;
}
double LeReal(TRegistry& r, const QString& nome, double padrao)
{
    return r.ValueExists(nome) ? r.ReadFloat(nome) : padrao;
}
qint64 LeMoeda(TRegistry& r, const QString& nome, qint64 padrao)
{
    return r.ValueExists(nome) ? r.ReadCurrency(nome) : padrao;
}

using Valor = std::variant<QString, qint32, bool, double, Moeda>;

// The row's value as the loading reads it.
Valor LeValor(TRegistry& r, const Configuracao& linha)
{
    const QString nome = linha.nome.toString();
    // A row read this way yields text whatever its type: the stored string when the value exists,
    // else an empty string. Its seAusente is never consulted.
    if (linha.leitura == Leitura::SemProtecao)
        return r.ValueExists(nome) ? r.ReadString(nome) : QString();
    const ValorConfig& padrao = linha.seAusente;
    // Each row's seAusente must hold the alternative matching its tipo, since std::get otherwise
    // throws std::bad_variant_access.
    switch (linha.tipo) {
    case TipoConfig::Texto: return LeTexto(r, nome, std::get<QStringView>(padrao).toString());
    case TipoConfig::Inteiro: return LeInteiro(r, nome, std::get<qint32>(padrao));
    case TipoConfig::Logico: return LeLogico(r, nome, std::get<bool>(padrao));
    case TipoConfig::Real: return LeReal(r, nome, std::get<double>(padrao));
    case TipoConfig::Moeda: return Moeda{LeMoeda(r, nome, std::get<Moeda>(padrao).dezMilesimos)};
    }
    return QString();
}

// Chooses the entry of a list that has `texto` (exact), or keeps the list as it is.
void EscolhePorTexto(QComboBox* lista, const QString& texto)
{
    // The match is exact and case-sensitive. No match leaves the list's current choice untouched,
    // unlike DefineTextoLista, which clears it.
    const int indice = lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (indice >= 0)
        lista->setCurrentIndex(indice);
}

// Returns the first item equal to texto ignoring case, or -1. Example: "com3" finds an item
// "COM3".
int IndiceSemCaixa(const QComboBox* lista, const QString& texto)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->itemText(i).compare(texto, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void EscolhePorIndice(QComboBox* lista, qint32 indice)
{
    // An index outside the list becomes -1, which clears the choice. Example: 5 in a three-item
    // list leaves nothing chosen.
    lista->setCurrentIndex(indice >= 0 && indice < lista->count() ? indice : -1);
}

void DefineTextoLista(QComboBox* lista, const QString& texto)
{
    const int indice = lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    lista->setCurrentIndex(indice);
    // No exact match clears the choice, but an editable list still shows the stored text, so a
    // value that is not one of its items survives the load.
    if (indice < 0 && lista->isEditable())
        lista->setEditText(texto);
}

// The plain conversions by the kind of the control.
void AplicaNoControle(QWidget* controle, const Valor& valor)
{
    if (auto* numero = qobject_cast<TNumericEdit*>(controle)) {
        if (const auto* texto = std::get_if<QString>(&valor))
            numero->setValue(StrToFloatVazioZero(*texto));
        else if (const auto* inteiro = std::get_if<qint32>(&valor))
            numero->setValue(*inteiro);
        else if (const auto* real = std::get_if<double>(&valor))
            numero->setValue(*real);
        else if (const auto* moeda = std::get_if<Moeda>(&valor))
            numero->setValue(static_cast<double>(moeda->dezMilesimos) / 10000.0);
    } else if (auto* edit = qobject_cast<QLineEdit*>(controle)) {
        if (const auto* inteiro = std::get_if<qint32>(&valor))
            edit->setText(QString::number(*inteiro));
        else
            edit->setText(std::get<QString>(valor));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(controle)) {
        QString texto = std::get<QString>(valor);
        // Stored line breaks are CRLF. They are shown as LF, and the save turns them back into
        // CRLF.
        memo->setPlainText(texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (auto* caixa = qobject_cast<QCheckBox*>(controle)) {
        caixa->setChecked(std::get<bool>(valor));
    } else if (auto* grupo = qobject_cast<TRadioGroup*>(controle)) {
        grupo->setItemIndex(std::get<qint32>(valor));
    } else if (auto* lista = qobject_cast<QComboBox*>(controle)) {
        if (const auto* inteiro = std::get_if<qint32>(&valor))
            EscolhePorIndice(lista, *inteiro);
        else
            DefineTextoLista(lista, std::get<QString>(valor));
    } else if (auto* spin = qobject_cast<QSpinBox*>(controle)) {
        spin->setValue(std::get<qint32>(valor));
    } else {
        // Any other kind of control fails this row only; CarregaConfiguracoes collects the error
        // and goes on.
        throw Exception(QStringLiteral("Controle sem conversão: %1").arg(controle->objectName()));
    }
}

// Writes the row's first-run value with the writer of its tipo. The value must hold the matching
// alternative, so a row left at Nada in this set makes std::get throw.
void GravaValorPrimeiraExecucao(TRegistry& registro, const Configuracao& linha)
{
    const QString nome = linha.nome.toString();
    const ValorConfig& valor = linha.primeiraExecucao;
    switch (linha.tipo) {
    case TipoConfig::Texto: registro.WriteString(nome, std::get<QStringView>(valor).toString()); break;
    case TipoConfig::Inteiro: registro.WriteInteger(nome, std::get<qint32>(valor)); break;
    case TipoConfig::Logico: registro.WriteBool(nome, std::get<bool>(valor)); break;
    case TipoConfig::Real: registro.WriteFloat(nome, std::get<double>(valor)); break;
    case TipoConfig::Moeda: registro.WriteCurrency(nome, std::get<Moeda>(valor).dezMilesimos); break;
    }
}

}

void TfrmPrincipal::CarregaConfiguracoes(TRegistry& registro)
{
    // A row that cannot be read keeps what its control shows and the load
    // goes on: stopping there would leave every later control at its design
    // value, and the first showing's save (or the user's next "Gravar")
    // would then write those over the stored settings. The failures are
    // reported together once the load is over.
    QStringList falhas;
    // Kept so that a single failure is rethrown with its own type and message instead of being
    // wrapped.
    std::exception_ptr primeira;
    for (const Configuracao& linha : TabelaConfiguracoes()) {
        // Rows read as Nenhuma are written only by the first-run set, so the load passes over
        // them.
        if (linha.leitura == Leitura::Nenhuma)
            continue;
        try {
            CarregaLinha(registro, linha);
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            falhas << e.Message();
            if (!primeira)
                primeira = std::current_exception();
        }
    }
    if (falhas.size() == 1)
        std::rethrow_exception(primeira);
    if (!falhas.isEmpty())
        throw Exception(falhas.join(u'\n'));
}

void TfrmPrincipal::CarregaLinha(TRegistry& registro, const Configuracao& linha)
{
    const QString nome = linha.nome.toString();
    QWidget* controle = ControleDaLinha(linha);

    switch (linha.tratamento) {
    case Tratamento::Senha: {
        // Read whole: a scrambled password may hold U+0000.
        QString senha = registro.ValueExists(nome) ? registro.ReadStringInteiro(nome) : QString();
        // An empty or absent value stays empty. Anything else is passed through EmbaralhaTexto
        // with a key derived from its length, which is the same call the save makes.
        if (!senha.isEmpty())
            senha = EmbaralhaTexto(senha, ChaveEmbaralhamento(senha.size()));
        ui->EdCNH->setText(senha);
        // Both edits get the same text, so the password check of ValidaDados passes right after a
        // load.
        ui->EdCNHCnf->setText(senha);
        if (ui->EdUser->text().isEmpty())
            ui->EdUser->setText(QStringLiteral("SYSDBA"));
        return;
    }
    case Tratamento::LetraBanco: {
        if (!registro.ValueExists(nome))
            return;
        static const QStringList letras{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                        QStringLiteral("D")};
        // The match is case-sensitive: "C" chooses option 2, while "c" or any other text leaves
        // the choice as it was, as does an absent value.
        const int indice = letras.indexOf(registro.ReadString(nome));
        if (indice >= 0)
            ui->rgSelBanco->setItemIndex(indice);
        return;
    }
    case Tratamento::Loja: {
        const QString loja = std::get<QString>(LeValor(registro, linha));
        // Example: "07" parses to 7 and chooses entry 6. "00", a number past the list's count, or
        // text that is not a number clears the choice. std::get requires the row to read as text.
        const qint32 numero = TentaStrToInt(loja).value_or(-1);
        EscolhePorIndice(ui->cbxLoja, numero >= 1 && numero <= ui->cbxLoja->count() ? numero - 1 : -1);
        return;
    }
    case Tratamento::ListaPorTexto:
        // The stored integer is matched as decimal text; for example, 9600 finds the item "9600".
        // No match keeps the current choice.
        EscolhePorTexto(qobject_cast<QComboBox*>(controle),
                        QString::number(std::get<qint32>(LeValor(registro, linha))));
        return;
    case Tratamento::Velocidade: {
        auto* lista = qobject_cast<QComboBox*>(controle);
        const QString texto = QString::number(std::get<qint32>(LeValor(registro, linha)));
        // Unlike ListaPorTexto, no match clears the choice, and the save falls back to 0 when the
        // list's text is not a number.
        lista->setCurrentIndex(lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    }
    case Tratamento::PortaImpressora: {
        const QString porta = std::get<QString>(LeValor(registro, linha));
        auto* lista = ui->NFePrint_DevicePorta;
        // A stored port missing from the list, compared ignoring case, is appended so it can be
        // chosen; for example, "COM7" is added when only COM1 and COM2 are listed.
        if (!porta.isEmpty() && IndiceSemCaixa(lista, porta) < 0)
            lista->addItem(porta);
        lista->setCurrentIndex(porta.isEmpty() ? -1 : IndiceSemCaixa(lista, porta));
        return;
    }
    case Tratamento::ImpressoraCompacta: {
        const QString impressora = std::get<QString>(LeValor(registro, linha));
        const int indice = impressora.isEmpty() ? -1 : IndiceSemCaixa(ui->NFCeImpressoraWindows, impressora);
        ui->NFCeImpressoraWindows->setCurrentIndex(indice);
        // The compact-printing tick follows the match. A stored printer that is not in the list
        // unticks it, and the save then writes an empty name.
        ui->NFCeImpressaoEconomica->setChecked(indice >= 0);
        return;
    }
    // Only the exact text "S" ticks the box; "s", "N" or any other text unticks it.
    case Tratamento::SimNao: ui->POSSUI_IF->setChecked(std::get<QString>(LeValor(registro, linha)) == u"S"); return;
    default: break;
    }

    AplicaNoControle(controle, LeValor(registro, linha));

    // These rules run after the control has its loaded value, so they act on that value rather
    // than on the design value.
    if (linha.tratamento == Tratamento::VariosBancos)
        ui->pgConfiguracao->setCurrentWidget(ui->cbUsarVarBan->isChecked() ? ui->tsVarBancos : ui->tsPadrao);
    else if (linha.tratamento == Tratamento::AvaliadorLocal)
        cbMobileAvaliador_AtivarClick(this);
}

void TfrmPrincipal::GravaPrimeiraExecucao(TRegistry& registro)
{
    // These defaults go to the controls only, not to the registry, before the stored first-run
    // values are written.
    ui->edServidor->setText(QStringLiteral("Servidor"));
    ui->edDbPorta->setText(QStringLiteral("3050"));
    ui->edDiretorio->setText(QStringLiteral("c:\\Pravix"));
    ui->rgSegmento->setItemIndex(2);
    ui->rgLocalizacao->setItemIndex(1);

    // When the key cannot be created, the first write reports it; the
    // report then also says which file and why, so the user can act on it.
    const bool aberta = registro.OpenKey(ChaveProduto.toString(), true);
    try {
        for (const Configuracao* linha : ConfiguracoesPrimeiraExecucao())
            GravaValorPrimeiraExecucao(registro, *linha);
    } catch (const ERegistryException& e) {
        // When the key is open, the error goes on unchanged. Otherwise it is rethrown with the
        // file path and the last error appended on a new line.
        if (aberta)
            throw;
        throw ERegistryException(
            QStringLiteral("%1\n%2: %3").arg(e.Message(), registro.CaminhoArquivo(), registro.UltimoErro()));
    }
    registro.CloseKey();
}
