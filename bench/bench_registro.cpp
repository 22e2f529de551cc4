// The settings store with a full key, as the main window uses it: the load
// opens the key and reads every value; the save writes 141 values and
// closes the key, which replaces the file atomically (lock, re-read,
// temporary file, fsync, rename).
#include "ArquivoRegistro.h"
#include "Registro.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QList>
#include <QTemporaryDir>

namespace {

const QString Chave = QStringLiteral("\\Software\\Kestramor\\Pravix");

enum class Tipo { Texto, Inteiro, Logico, Real, Moeda };

struct Valor {
    QString nome;
    Tipo tipo;
};

// The mix of the settings table: 52 texts (one a memo), 36 integers,
// 51 booleans, 4 floats and 1 currency, 144 values.
QList<Valor> ValoresDaChave()
{
    QList<Valor> valores;
    const auto acrescenta = [&](const char* prefixo, int quantos, Tipo tipo) {
        for (int i = 0; i < quantos; ++i)
            valores.append({QStringLiteral("%1_%2").arg(QLatin1StringView(prefixo)).arg(i), tipo});
    };
    acrescenta("CONFIGURACAO_TEXTO", 52, Tipo::Texto);
    acrescenta("CONFIGURACAO_INTEIRO", 36, Tipo::Inteiro);
    acrescenta("CONFIGURACAO_LOGICA", 51, Tipo::Logico);
    acrescenta("NFCePrint_Windows_Margem", 4, Tipo::Real);
    acrescenta("VR_DUPLICATA", 1, Tipo::Moeda);
    return valores;
}

void GravaTodos(TRegistry& reg, const QList<Valor>& valores, int rodada)
{
    const QString memo = QStringLiteral("Obrigado pela preferência!\r\nVolte sempre.\r\nRodada %1").arg(rodada);
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const Valor& v = valores[i];
        switch (v.tipo) {
        case Tipo::Texto:
            reg.WriteString(v.nome, i == 0 ? memo : QStringLiteral("c:\\Pravix\\dados %1").arg(rodada));
            break;
        case Tipo::Inteiro: reg.WriteInteger(v.nome, rodada + static_cast<qint32>(i)); break;
        case Tipo::Logico: reg.WriteBool(v.nome, (i + rodada) % 2 == 0); break;
        case Tipo::Real: reg.WriteFloat(v.nome, 0.8 + rodada); break;
        case Tipo::Moeda: reg.WriteCurrency(v.nome, 125000 + rodada); break;
        }
    }
}

struct Loja {
    QTemporaryDir pasta;
    QString arquivo = pasta.path() + QStringLiteral("/Kestramor/Pravix.reg");
    QList<Valor> valores = ValoresDaChave();

    Loja()
    {
        TRegistry reg(arquivo);
        reg.OpenKey(Chave, true);
        GravaTodos(reg, valores, 0);
        reg.Liberar();
    }
};

void BM_LeituraChaveCompleta(benchmark::State& estado)
{
    Loja loja;
    for (auto _ : estado) {
        TRegistry reg(loja.arquivo);
        if (!reg.OpenKey(Chave, false)) {
            estado.SkipWithError("key missing");
            break;
        }
        for (const Valor& v : std::as_const(loja.valores)) {
            if (!reg.ValueExists(v.nome))
                continue;
            switch (v.tipo) {
            case Tipo::Texto: benchmark::DoNotOptimize(reg.ReadString(v.nome)); break;
            case Tipo::Inteiro: benchmark::DoNotOptimize(reg.ReadInteger(v.nome)); break;
            case Tipo::Logico: benchmark::DoNotOptimize(reg.ReadBool(v.nome)); break;
            case Tipo::Real: benchmark::DoNotOptimize(reg.ReadFloat(v.nome)); break;
            case Tipo::Moeda: benchmark::DoNotOptimize(reg.ReadCurrency(v.nome)); break;
            }
        }
        reg.CloseKey();
    }
    estado.counters["valores"] = static_cast<double>(loja.valores.size());
}
BENCHMARK(BM_LeituraChaveCompleta)->Unit(benchmark::kMicrosecond);

void BM_GravacaoAtomicaChaveCompleta(benchmark::State& estado)
{
    Loja loja;
    const QList<Valor> gravados = loja.valores.mid(0, 141);
    int rodada = 1;
    for (auto _ : estado) {
        TRegistry reg(loja.arquivo);
        reg.OpenKey(Chave, true);
        GravaTodos(reg, gravados, rodada++);
        reg.CloseKey();
    }
    estado.counters["bytes"] = static_cast<double>(QFile(loja.arquivo).size());
}
BENCHMARK(BM_GravacaoAtomicaChaveCompleta)->Unit(benchmark::kMicrosecond);

// The two halves of the work without the file system.
void BM_AnaliseDoArquivo(benchmark::State& estado)
{
    Loja loja;
    QFile f(loja.arquivo);
    f.open(QIODevice::ReadOnly);
    const QByteArray conteudo = f.readAll();
    for (auto _ : estado)
        benchmark::DoNotOptimize(LeDocumentoRegistro(conteudo));
    estado.SetBytesProcessed(estado.iterations() * conteudo.size());
}
BENCHMARK(BM_AnaliseDoArquivo)->Unit(benchmark::kMicrosecond);

void BM_EscritaDoArquivo(benchmark::State& estado)
{
    Loja loja;
    QFile f(loja.arquivo);
    f.open(QIODevice::ReadOnly);
    const DocumentoRegistro documento = LeDocumentoRegistro(f.readAll());
    for (auto _ : estado)
        benchmark::DoNotOptimize(EscreveDocumentoRegistro(documento));
}
BENCHMARK(BM_EscritaDoArquivo)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
