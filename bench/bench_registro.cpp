// The settings store as the main window uses it, timed and with its peak
// memory: the load opens the key and reads every setting; the save writes
// every setting and closes the key, which replaces the file atomically
// (lock, re-read, temporary file, fsync, rename).
//
// The stores (argument `store`): 0 the one a first start leaves (made by the
// real window); 1 and 2 about 50 MB that also hold values the program does
// not know, under other keys (other programs of the shop) or under the
// program's own key; 3 about 50 MB of nothing but small numbers under the
// program's key, the costliest kind of file for its size.
//
// Peak memory is the growth of the resident set during one run of the
// operation: freed heap is handed back and the kernel's high-water mark is
// reset before the run, and read after it. It shows as `pico`, with the
// file's size (`arquivo`) and their ratio; for a store of a few KiB it is
// below what the resident set can show.
#include "AmbienteBenchmark.h"
#include "Costura.h"
#include "TabelaConfiguracoes.h"
#include "registro/ArquivoRegistro.h"
#include "registro/Registro.h"
#include "uConfig.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

const QString Chave = ChaveProduto.toString();
constexpr qsizetype TamanhoGrande = 50 * 1024 * 1024;

// ---- peak memory ---------------------------------------------------------

qint64 CampoStatusKiB(const char* campo)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixo = QByteArray(campo) + ':';
    for (const QByteArray& linha : status.readAll().split('\n')) {
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Runs `operacao` once and returns how far the resident set grew above
// where it stood when it began, in bytes; -1 when the system cannot say.
template <typename F>
double PicoDeMemoria(F&& operacao)
{
    ::malloc_trim(0);
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::write(fd, "5", 1) != 1) {
        if (fd >= 0)
            ::close(fd);
        operacao();
        return -1;
    }
    ::close(fd);
    const qint64 antes = CampoStatusKiB("VmRSS");
    operacao();
    return static_cast<double>(CampoStatusKiB("VmHWM") - antes) * 1024.0;
}

void Informa(benchmark::State& estado, double pico, qint64 tamanhoArquivo)
{
    using benchmark::Counter;
    estado.counters["arquivo"] = Counter(static_cast<double>(tamanhoArquivo), Counter::kDefaults, Counter::kIs1024);
    estado.counters["pico"] = Counter(pico, Counter::kDefaults, Counter::kIs1024);
    if (pico >= 0 && tamanhoArquivo > 0)
        estado.counters["pico_por_arquivo"] = pico / static_cast<double>(tamanhoArquivo);
}

// ---- the stores ----------------------------------------------------------

QByteArray LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(caminho));
    return f.readAll();
}

void EscreveArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        qFatal("cannot write %s", qPrintable(caminho));
}

// The file a first start leaves: the first-run set, then the silent save
// of the window's first showing. The settings folder of the benchmark's
// environment is still empty when it is made.
QByteArray g_primeiraPartida;

void FazPrimeiraPartida()
{
    {
        TfrmPrincipal janela;
        janela.btnGravarClick(&janela);
    }
    g_primeiraPartida = LeArquivo(CaminhoArquivoRegistro());
}

// Blocks of values another program might keep: texts, numbers, binary
// data and lists of texts, in the written form of the store.
QByteArray ValoresDesconhecidos(int bloco)
{
    QByteArray texto;
    const auto hex = [&](const char* prefixo, int quantos, int semente) {
        texto += prefixo;
        int coluna = static_cast<int>(qstrlen(prefixo));
        for (int i = 0; i < quantos; ++i) {
            if (coluna + 3 >= 80) {
                texto += "\\\n  ";
                coluna = 2;
            }
            texto += QByteArray::number((semente * 31 + i * 7) & 0xFF, 16).rightJustified(2, '0');
            coluna += 2;
            if (i + 1 < quantos) {
                texto += ',';
                ++coluna;
            }
        }
        texto += '\n';
    };
    const QByteArray n = QByteArray::number(bloco);
    texto += "\"Descricao_" + n + "\"=\"Configura\xC3\xA7\xC3\xA3o de outro programa n\xC2\xBA " + n + "\"\n";
    texto += "\"Caminho_" + n + "\"=\"C:\\\\Programas\\\\Outro\\\\dados\\\\" + n + "\"\n";
    texto += "\"Contador_" + n + "\"=dword:" + QByteArray::number(bloco, 16).rightJustified(8, '0') + "\n";
    texto += "\"Ativo_" + n + "\"=dword:00000001\n";
    hex(("\"Estado_" + n + "\"=hex:").constData(), 96, bloco);
    hex(("\"Lista_" + n + "\"=hex(7):").constData(), 120, bloco + 1);
    hex(("\"Expandido_" + n + "\"=hex(2):").constData(), 60, bloco + 2);
    return texto;
}

// About 50 MB: the first-start store with unknown values added, under
// other keys (a few hundred blocks each) or under the program's own key.
QByteArray StoreGrande(bool naPropriaChave)
{
    QByteArray texto = g_primeiraPartida;
    texto.reserve(TamanhoGrande + 65536);
    if (naPropriaChave)
        texto.chop(1); // back inside the program's key: drop its closing blank line
    int bloco = 0;
    int outroPrograma = 0;
    while (texto.size() < TamanhoGrande) {
        if (!naPropriaChave && bloco % 400 == 0)
            texto += "\n[HKEY_CURRENT_USER\\Software\\Kestramor\\Outro" + QByteArray::number(outroPrograma++) + "]\n";
        texto += ValoresDesconhecidos(bloco++);
    }
    texto += '\n';
    return texto;
}

// The costliest kind of file for its size: about 50 MB of small numbers
// under the program's key, where each line of a few bytes is one value.
QByteArray StoreDeNumeros()
{
    QByteArray texto = g_primeiraPartida;
    texto.reserve(TamanhoGrande + 64);
    texto.chop(1);
    for (int i = 0; texto.size() < TamanhoGrande; ++i)
        texto += "\"N" + QByteArray::number(i) + "\"=dword:" + QByteArray::number(i & 0xFFFF, 16).rightJustified(8, '0')
                 + "\n";
    texto += '\n';
    return texto;
}

// ---- what the window does ------------------------------------------------

struct ValorDaChave {
    QString nome;
    TipoRegistro tipo;
};

// The settings of a first start with their stored types.
QList<ValorDaChave> Configuracoes()
{
    QList<ValorDaChave> lista;
    const DocumentoRegistro documento = LeDocumentoRegistro(g_primeiraPartida);
    for (const ValorRegistro& valor : documento.Localiza(QStringLiteral("HKEY_CURRENT_USER") + Chave)->Valores())
        lista.append({valor.nome, valor.tipo});
    return lista;
}

void Carga(const QString& arquivo, const QList<ValorDaChave>& configuracoes)
{
    TRegistry reg(arquivo);
    if (!reg.OpenKey(Chave, false))
        qFatal("key missing");
    for (const ValorDaChave& c : configuracoes) {
        if (!reg.ValueExists(c.nome))
            continue;
        switch (c.tipo) {
        case TipoRegistro::Dword: benchmark::DoNotOptimize(reg.ReadInteger(c.nome)); break;
        case TipoRegistro::Binario: benchmark::DoNotOptimize(reg.ReadFloat(c.nome)); break;
        default: benchmark::DoNotOptimize(reg.ReadStringInteiro(c.nome)); break;
        }
    }
    reg.Liberar();
}

void Gravacao(const QString& arquivo, const QList<ValorDaChave>& configuracoes, int rodada)
{
    TRegistry reg(arquivo);
    if (!reg.OpenKey(Chave, true))
        qFatal("key cannot be created");
    for (const ValorDaChave& c : configuracoes) {
        switch (c.tipo) {
        case TipoRegistro::Dword: reg.WriteInteger(c.nome, rodada); break;
        case TipoRegistro::Binario: reg.WriteFloat(c.nome, 0.5 + rodada); break;
        default: reg.WriteString(c.nome, QStringLiteral("valor %1").arg(rodada)); break;
        }
    }
    reg.Liberar();
}

struct Arquivo {
    QTemporaryDir pasta;
    QString caminho = pasta.path() + QStringLiteral("/Kestramor/Pravix.reg");
    QList<ValorDaChave> configuracoes = Configuracoes();

    explicit Arquivo(const QByteArray& conteudo)
    {
        Gravacao(caminho, {}, 0); // creates the folder and the file
        EscreveArquivo(caminho, conteudo);
    }
};

QByteArray ConteudoDoCaso(int64_t caso)
{
    switch (caso) {
    case 0: return g_primeiraPartida;
    case 1: return StoreGrande(false);
    case 2: return StoreGrande(true);
    default: return StoreDeNumeros();
    }
}

void NomeiaCasos(benchmark::internal::Benchmark* b)
{
    b->ArgName("store")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
}

void BM_Carga(benchmark::State& estado)
{
    Arquivo arquivo(ConteudoDoCaso(estado.range(0)));
    const double pico = PicoDeMemoria([&] { Carga(arquivo.caminho, arquivo.configuracoes); });
    for (auto _ : estado)
        Carga(arquivo.caminho, arquivo.configuracoes);
    Informa(estado, pico, QFile(arquivo.caminho).size());
}
BENCHMARK(BM_Carga)->Apply(NomeiaCasos);

void BM_Gravacao(benchmark::State& estado)
{
    Arquivo arquivo(ConteudoDoCaso(estado.range(0)));
    int rodada = 1;
    const double pico = PicoDeMemoria([&] { Gravacao(arquivo.caminho, arquivo.configuracoes, rodada++); });
    for (auto _ : estado)
        Gravacao(arquivo.caminho, arquivo.configuracoes, rodada++);
    Informa(estado, pico, QFile(arquivo.caminho).size());
}
BENCHMARK(BM_Gravacao)->Apply(NomeiaCasos);

// The two halves of the work on the first-start store, without the file
// system.
void BM_AnaliseDoArquivo(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(LeDocumentoRegistro(g_primeiraPartida));
    estado.SetBytesProcessed(estado.iterations() * g_primeiraPartida.size());
}
BENCHMARK(BM_AnaliseDoArquivo)->Unit(benchmark::kMicrosecond);

void BM_EscritaDoArquivo(benchmark::State& estado)
{
    const DocumentoRegistro documento = LeDocumentoRegistro(g_primeiraPartida);
    for (auto _ : estado)
        benchmark::DoNotOptimize(EscreveDocumentoRegistro(documento));
    estado.SetBytesProcessed(estado.iterations() * g_primeiraPartida.size());
}
BENCHMARK(BM_EscritaDoArquivo)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    AmbienteBenchmark ambiente;
    QApplication aplicacao(argc, argv);
    DialogosSilenciosos dialogos;
    const SubstituiCostura<IDialogos> silenciosos(dialogos);
    FazPrimeiraPartida();
    // An error during the first start would leave the stores built on a
    // wrong file: the run stops there.
    if (!dialogos.erros.isEmpty())
        qFatal("%s", qPrintable(dialogos.erros.constFirst()));

    const int codigo = RodaBenchmarks(argc, argv);
    return codigo;
}
