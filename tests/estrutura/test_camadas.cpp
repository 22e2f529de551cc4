// The layers know only what lies below them, whatever an include's
// spelling. The libraries of the layers already refuse an upward include
// written by name, but the compiler looks for a quoted include beside the
// including file first, so "../database/uDmMaster.h" written in the
// platform compiles: every quoted include under src/ is resolved here as the
// compiler resolves it, and must land in its own layer or a lower one.
// The Firebird client behind the database layer's seam is that layer's own.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// From the bottom up: a layer may include its own headers and those of the
// layers before it.
const QStringList Camadas = {QStringLiteral("platform"), QStringLiteral("database"), QStringLiteral("evaluator"),
                             QStringLiteral("editor")};
// Folders that only their own layer may include from.
const QStringList PastasPrivadas = {QStringLiteral("database/firebird")};

// The layer of a path under `src`, as its index in Camadas; nullopt outside.
std::optional<int> CamadaDe(const QDir& src, const QString& caminho)
{
    const QString relativo = src.relativeFilePath(caminho);
    if (relativo.startsWith(QLatin1String("..")))
        return std::nullopt;
    const int indice = static_cast<int>(Camadas.indexOf(relativo.section(u'/', 0, 0)));
    return indice < 0 ? std::nullopt : std::optional<int>(indice);
}

// Every include under `src` that reaches a higher layer, or a private folder
// of another layer, as "file:line: include": empty when there is none.
QStringList IncludesForaDaCamada(const QString& raizSrc)
{
    const QDir src(raizSrc);
    static const QRegularExpression include(QStringLiteral(R"re(^[ \t]*#[ \t]*include[ \t]*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList violacoes;
    QDirIterator arquivos(raizSrc, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (arquivos.hasNext()) {
        const QString arquivo = arquivos.next();
        const std::optional<int> camada = CamadaDe(src, arquivo);
        if (!camada)
            continue;
        QFile leitura(arquivo);
        if (!leitura.open(QIODevice::ReadOnly)) {
            violacoes << arquivo + QStringLiteral(": cannot be read");
            continue;
        }
        const QString texto = QString::fromUtf8(leitura.readAll());
        for (auto achado = include.globalMatch(texto); achado.hasNext();) {
            const QRegularExpressionMatch m = achado.next();
            const QString nome = m.captured(1);
            // Beside the including file first, then the folders the layer's
            // library sees: its own and those of the layers below.
            QStringList candidatos = {QFileInfo(arquivo).absolutePath() + u'/' + nome};
            for (int abaixo = *camada; abaixo >= 0; --abaixo)
                candidatos << src.absoluteFilePath(Camadas[abaixo] + u'/' + nome);
            QString achadoEm;
            for (const QString& candidato : candidatos)
                if (QFileInfo(candidato).isFile()) {
                    achadoEm = QFileInfo(candidato).canonicalFilePath();
                    break;
                }
            if (achadoEm.isEmpty())
                continue; // generated (the forms) or the system's: no layer of ours
            const int linha = static_cast<int>(texto.left(m.capturedStart()).count(u'\n')) + 1;
            const QString onde =
                QStringLiteral("%1:%2: #include \"%3\"").arg(src.relativeFilePath(arquivo)).arg(linha).arg(nome);
            const std::optional<int> destino = CamadaDe(QDir(src.canonicalPath()), achadoEm);
            if (destino && *destino > *camada)
                violacoes << onde + QStringLiteral(" reaches the higher layer ") + Camadas[*destino];
            const QString relativo = QDir(src.canonicalPath()).relativeFilePath(achadoEm);
            for (const QString& privada : PastasPrivadas)
                if (relativo.startsWith(privada + u'/')
                    && !src.relativeFilePath(arquivo).startsWith(privada.section(u'/', 0, 0) + u'/'))
                    violacoes << onde + QStringLiteral(" reaches ") + privada
                                     + QStringLiteral(", private to its layer");
        }
    }
    return violacoes;
}

TEST(Camadas, NenhumIncludeSobeDeCamada)
{
    const QStringList violacoes = IncludesForaDaCamada(QStringLiteral(PRAVIX_RAIZ "/src"));
    EXPECT_TRUE(violacoes.isEmpty()) << violacoes.join(u'\n').toStdString();
}

// The check itself, on a small tree of its own: each planted include is
// found, however it is spelt; what stays in its layer is not.
TEST(Camadas, IncludesPlantadosSaoAchados)
{
    QTemporaryDir raiz;
    const auto escreve = [&](const QString& caminho, const QByteArray& conteudo) {
        QDir(raiz.path()).mkpath(QFileInfo(raiz.filePath(caminho)).path());
        QFile arquivo(raiz.filePath(caminho));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(conteudo);
    };
    escreve(QStringLiteral("platform/Base.h"), "#pragma once\n");
    escreve(QStringLiteral("platform/grupo/Util.h"), "#include \"Base.h\"\n#include \"../Base.h\"\n");
    escreve(QStringLiteral("database/uDmMaster.h"),
            "#include \"Base.h\"\n#include \"grupo/Util.h\"\n#include <QString>\n");
    escreve(QStringLiteral("database/firebird/Cliente.h"), "#include \"../uDmMaster.h\"\n");
    escreve(QStringLiteral("database/Usa.cpp"), "#include \"firebird/Cliente.h\"\n#include \"ui_gerado.h\"\n");
    escreve(QStringLiteral("editor/Janela.cpp"), "#include \"uDmMaster.h\"\n");
    EXPECT_TRUE(IncludesForaDaCamada(raiz.path()).isEmpty())
        << IncludesForaDaCamada(raiz.path()).join(u'\n').toStdString();

    escreve(QStringLiteral("platform/Planta.cpp"), "#include \"Base.h\"\n\n#include \"../database/uDmMaster.h\"\n");
    escreve(QStringLiteral("platform/grupo/Funda.cpp"), "  #  include \"../../editor/Janela.cpp\"\n");
    escreve(QStringLiteral("evaluator/Cliente.cpp"),
            "#include \"uDmMaster.h\"\n#include \"../database/firebird/Cliente.h\"\n");
    QStringList achadas = IncludesForaDaCamada(raiz.path());
    achadas.sort();
    EXPECT_EQ(
        achadas.join(u'\n').toStdString(),
        QStringList({
                        QStringLiteral("evaluator/Cliente.cpp:2: #include \"../database/firebird/Cliente.h\" reaches "
                                       "database/firebird, private to its layer"),
                        QStringLiteral("platform/Planta.cpp:3: #include \"../database/uDmMaster.h\" reaches the "
                                       "higher layer database"),
                        QStringLiteral("platform/grupo/Funda.cpp:1: #include \"../../editor/Janela.cpp\" reaches the "
                                       "higher layer editor"),
                    })
            .join(u'\n')
            .toStdString());
}

} // namespace
