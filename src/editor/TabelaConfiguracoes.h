#pragma once
// The one table of the shop's settings: every value name of the product key
// with its stored type, the control of the main window that holds it, how
// the loading reads it, its value when absent, its first-run value, and its
// place in the first-run set and in the save. Loading, first run and save
// are all driven by this table; no value name is written anywhere else.

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <variant>
#include <vector>

enum class TipoConfig { Texto, Inteiro, Logico, Real, Moeda };

// How the loading reads a row.
enum class Leitura {
    Protegida,   // read with its typed reader when it exists, else the default
    SemProtecao, // read as text without an existence test: absent reads as empty
    SeExistir,   // read only when it exists; absent leaves the control as it is
    Nenhuma,     // written by the first-run set only; never read or saved
};

// Rows whose conversion between the stored value and the control is not the
// plain one for the control's kind.
enum class Tratamento {
    Padrao,
    Senha,              // scrambled password into both password edits; empty user becomes "SYSDBA"
    VariosBancos,       // the tab of the database page follows the tick
    TextoNumero,        // a number stored as text in a numeric edit
    LetraBanco,         // "A".."D" for options 0..3
    Loja,               // "01".."60" as entry n - 1 of the store list
    InteiroTexto,       // integer shown as decimal text in a plain edit
    AvaliadorLocal,     // the evaluator switch rule runs once after this row
    Hora,               // a time of day, corrected to "01:00" at save when invalid
    TextoAparado,       // trimmed at save
    ListaPorTexto,      // integer chosen in a list by its decimal text
    PortaImpressora,    // text matched in the port list, appended when missing
    Velocidade,         // integer chosen in a list by its decimal text; 0 when none at save
    ImpressoraCompacta, // installed printer matched by name; decides compact printing
    SimNao,             // check box stored as "S" / "N"
    ContadorPedidos,    // rounded value when the counter box is ticked, else 0
    Arredonda,          // value rounded half to even
    Trunca,             // value with its fraction dropped
    AbsolutoTrunca,     // absolute value with its fraction dropped
    AbsolutoReal,       // absolute value
    SpinMinimo,         // spin edit text as integer, its minimum when not one
};

struct Nada {
    constexpr bool operator==(const Nada&) const = default;
};
// A currency amount in ten-thousandths, as stored.
struct Moeda {
    qint64 dezMilesimos = 0;
    constexpr bool operator==(const Moeda&) const = default;
};

using ValorConfig = std::variant<Nada, QStringView, qint32, bool, double, Moeda>;

struct Configuracao {
    QStringView nome; // registry value name, exactly as stored
    TipoConfig tipo;
    QStringView controle; // objectName of the control; empty for first-run-only values
    Leitura leitura;
    ValorConfig seAusente;        // default of a guarded read
    ValorConfig primeiraExecucao; // Nada when the first-run set does not write it
    int ordemPrimeiraExecucao;    // 1.. position in the first-run set, 0 when not in it
    int ordemGravacao;            // 1.. position in the save, 0 when never saved
    Tratamento tratamento;
};

// Rows in loading order: rows 1 to 141 are loaded and saved, the last three
// are written by the first-run set only.
std::span<const Configuracao> TabelaConfiguracoes();

// Rows of the first-run set, in the order they are written.
std::vector<const Configuracao*> ConfiguracoesPrimeiraExecucao();
// Rows of the save, in the order they are written.
std::vector<const Configuracao*> ConfiguracoesGravacao();
// The row of a value name, or null.
const Configuracao* ConfiguracaoPorNome(QStringView nome);

// The product key under the current user's branch.
inline constexpr QStringView ChaveProduto = u"\\Software\\Kestramor\\Pravix";
