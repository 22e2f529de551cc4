/*
 * Draws the program's icons and images in code with QPainter instead of loading image files. Each
 * icon shape is a function drawn on a 100 x 100 grid. Icone wraps one in an IconeDesenhado engine,
 * which paints it only when a size is first asked for and caches one pixmap per side length and
 * icon mode. LogoPravix and ImagemSenha paint whole pixmaps scaled in proportion to a requested
 * size. AplicaImagensPrincipal and AplicaImagensSenha put all of these on the widgets of the main
 * and password forms.
 */
#include "Imagens.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <QtMath>

#include <functional>
#include <map>
#include <utility>

namespace {

// Colours shared by several drawings: the brand blue, dark grey for the title-bar buttons, and
// green and red for confirm and cancel.
const QColor AzulPravix(19, 89, 149);
const QColor CinzaEscuro(64, 64, 64);
const QColor VerdeOK(46, 139, 58);
const QColor VermelhoCancelar(198, 40, 40);

using Desenho = std::function<void(QPainter&)>;

// Paints `desenho`, made on a 100 x 100 grid, into a square transparent
// pixmap of `lado` pixels.
QPixmap Quadrado(int lado, const Desenho& desenho)
{
    QPixmap imagem(lado, lado);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    // Maps the 100-unit grid onto the pixmap. At lado 32 the factor is 0.32, so a 7-unit pen is
    // drawn 2.24 px wide.
    pintor.scale(lado / 100.0, lado / 100.0);
    desenho(pintor);
    return imagem;
}

// An icon painted at the size it is shown in, when it is first shown, and
// kept: creating a window paints nothing, and only the sizes in use are
// ever painted, each one crisp.
class IconeDesenhado final : public QIconEngine {
public:
    explicit IconeDesenhado(Desenho desenho) : m_desenho(std::move(desenho)) {}

    void paint(QPainter* pintor, const QRect& area, QIcon::Mode modo, QIcon::State estado) override
    {
        // Painting goes through pixmap, so drawn and requested images come from the same cache.
        pintor->drawPixmap(area, pixmap(area.size(), modo, estado));
    }

    QPixmap pixmap(const QSize& tamanho, QIcon::Mode modo, QIcon::State) override
    {
        // A request that is not square uses its shorter side, and never less than 1: 24 x 16 gives
        // 16, and 0 x 0 gives 1.
        const int lado = qMax(1, qMin(tamanho.width(), tamanho.height()));
        // The first request for a key inserts an empty pixmap, which isNull then catches so that
        // it is painted once.
        QPixmap& imagem = m_imagens[{lado, modo}];
        if (imagem.isNull()) {
            imagem = Quadrado(lado, m_desenho);
            // The disabled, active and selected looks are derived from the normal drawing by the
            // style, using the application palette.
            if (modo != QIcon::Normal) {
                QStyleOption opcao;
                opcao.palette = QGuiApplication::palette();
                imagem = QApplication::style()->generatedIconPixmap(modo, imagem, &opcao);
            }
        }
        return imagem;
    }

    // The copy carries the drawing and every pixmap already cached.
    QIconEngine* clone() const override { return new IconeDesenhado(*this); }

private:
    Desenho m_desenho;
    std::map<std::pair<int, QIcon::Mode>, QPixmap> m_imagens;
};

QIcon Icone(const Desenho& desenho)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new IconeDesenhado(desenho));
}

QPen Traco(const QColor& cor, qreal largura)
{
    // Round caps and joins keep line ends and corners soft at small sizes.
    return QPen(cor, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void BancoDeDados(QPainter& p)
{
    p.setPen(Traco(Qt::white, 7));
    p.setBrush(Qt::NoBrush);
    // The top ellipse and the two sides form the cylinder. The sides stop at 78, in the middle of
    // the last rim.
    p.drawEllipse(QRectF(20, 10, 60, 20));
    p.drawLine(QPointF(20, 20), QPointF(20, 78));
    p.drawLine(QPointF(80, 20), QPointF(80, 78));
    // The rims of the stacked discs: the front half of each ellipse.
    for (qreal y : {30.0, 49.0, 68.0})
        p.drawArc(QRectF(20, y, 60, 20), 180 * 16, 180 * 16);
}

void Loja(QPainter& p)
{
    p.setPen(Traco(Qt::white, 7));
    p.setBrush(Qt::NoBrush);
    // Awning with three scallops.
    p.drawLine(QPointF(14, 30), QPointF(86, 30));
    p.drawLine(QPointF(22, 12), QPointF(78, 12));
    p.drawLine(QPointF(22, 12), QPointF(14, 30));
    p.drawLine(QPointF(78, 12), QPointF(86, 30));
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(14 + i * 24, 20, 24, 20), 180 * 16, 180 * 16);
    // Shop front and door.
    p.drawLine(QPointF(20, 42), QPointF(20, 88));
    p.drawLine(QPointF(80, 42), QPointF(80, 88));
    p.drawLine(QPointF(12, 88), QPointF(88, 88));
    p.drawRect(QRectF(42, 60, 16, 28));
}

void Cupom(QPainter& p)
{
    p.setPen(Traco(Qt::white, 7));
    p.setBrush(Qt::NoBrush);
    QPainterPath papel;
    papel.moveTo(24, 10);
    papel.lineTo(76, 10);
    papel.lineTo(76, 88);
    // Torn bottom edge.
    const qreal passos[] = {66, 56, 46, 36, 24};
    bool baixo = false;
    for (qreal x : passos) {
        // The edge zigzags between y 80 and 88 through (66,80), (56,88), (46,80), (36,88) and
        // (24,80), then drops to the corner at (24,88).
        papel.lineTo(x, baixo ? 88 : 80);
        baixo = !baixo;
    }
    papel.lineTo(24, 88);
    papel.closeSubpath();
    p.drawPath(papel);
    p.setPen(Traco(Qt::white, 6));
    for (qreal y : {28.0, 44.0, 60.0})
        p.drawLine(QPointF(36, y), QPointF(64, y));
}

void Engrenagem(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath roda;
    roda.addEllipse(QPointF(50, 50), 30, 30);
    for (int i = 0; i < 8; ++i) {
        QPainterPath dente;
        // Each tooth reaches from 24 to 44 units above the centre, past the wheel's radius of 30.
        dente.addRoundedRect(QRectF(-8, -44, 16, 20), 3, 3);
        QTransform giro;
        giro.translate(50, 50);
        // Eight teeth 45 degrees apart, each rotated about the centre before it is merged into the
        // wheel.
        giro.rotate(i * 45);
        roda = roda.united(giro.map(dente));
    }
    QPainterPath furo;
    furo.addEllipse(QPointF(50, 50), 13, 13);
    // The hole is cut out of the path rather than painted, so the background shows through it.
    p.drawPath(roda.subtracted(furo));
}

void Carrinho(QPainter& p)
{
    p.setPen(Traco(Qt::white, 7));
    p.setBrush(Qt::NoBrush);
    QPainterPath cesta;
    cesta.moveTo(8, 16);
    cesta.lineTo(22, 16);
    cesta.lineTo(32, 64);
    cesta.lineTo(80, 64);
    cesta.lineTo(90, 30);
    cesta.lineTo(26, 30);
    p.drawPath(cesta);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(38, 80), 8, 8);
    p.drawEllipse(QPointF(74, 80), 8, 8);
}

void Sair(QPainter& p)
{
    p.setPen(Traco(Qt::white, 7));
    p.setBrush(Qt::NoBrush);
    // Door frame open on the right, then an arrow leaving it.
    QPainterPath porta;
    porta.moveTo(56, 26);
    porta.lineTo(56, 12);
    porta.lineTo(14, 12);
    porta.lineTo(14, 88);
    porta.lineTo(56, 88);
    porta.lineTo(56, 74);
    p.drawPath(porta);
    p.drawLine(QPointF(36, 50), QPointF(88, 50));
    p.drawLine(QPointF(72, 34), QPointF(88, 50));
    p.drawLine(QPointF(72, 66), QPointF(88, 50));
}

void Minimizar(QPainter& p)
{
    p.setPen(Traco(CinzaEscuro, 9));
    p.drawLine(QPointF(24, 72), QPointF(76, 72));
}

void Fechar(QPainter& p)
{
    p.setPen(Traco(CinzaEscuro, 9));
    p.drawLine(QPointF(26, 26), QPointF(74, 74));
    p.drawLine(QPointF(74, 26), QPointF(26, 74));
}

void Disquete(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(AzulPravix);
    QPainterPath corpo;
    corpo.moveTo(10, 14);
    corpo.lineTo(74, 14);
    corpo.lineTo(90, 30);
    corpo.lineTo(90, 86);
    corpo.lineTo(10, 86);
    corpo.closeSubpath();
    p.drawPath(corpo);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(26, 14, 40, 22));
    p.drawRoundedRect(QRectF(22, 52, 56, 34), 4, 4);
    p.setBrush(AzulPravix);
    p.drawRect(QRectF(52, 18, 9, 14));
    p.setPen(Traco(AzulPravix, 4));
    p.drawLine(QPointF(30, 64), QPointF(70, 64));
    p.drawLine(QPointF(30, 74), QPointF(70, 74));
}

void Confirma(QPainter& p)
{
    p.setPen(Traco(VerdeOK, 14));
    p.setBrush(Qt::NoBrush);
    QPainterPath marca;
    marca.moveTo(16, 52);
    marca.lineTo(40, 76);
    marca.lineTo(86, 26);
    p.drawPath(marca);
}

void Cancela(QPainter& p)
{
    p.setPen(Traco(VermelhoCancelar, 14));
    p.drawLine(QPointF(22, 22), QPointF(78, 78));
    p.drawLine(QPointF(78, 22), QPointF(22, 78));
}

// A padlock on the 100 x 100 grid.
void Cadeado(QPainter& p)
{
    p.setPen(Traco(QColor(110, 110, 110), 10));
    p.setBrush(Qt::NoBrush);
    QPainterPath arco;
    arco.moveTo(30, 48);
    arco.lineTo(30, 32);
    // Starting at 180 degrees and sweeping -180, the arc goes from the left side over the top to
    // the right side, forming the shackle.
    arco.arcTo(QRectF(30, 10, 40, 44), 180, -180);
    arco.lineTo(70, 48);
    p.drawPath(arco);
    p.setPen(Qt::NoPen);
    p.setBrush(AzulPravix);
    p.drawRoundedRect(QRectF(16, 44, 68, 50), 8, 8);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 63), 8, 8);
    QPainterPath fenda;
    fenda.moveTo(46, 66);
    fenda.lineTo(54, 66);
    fenda.lineTo(57, 82);
    fenda.lineTo(43, 82);
    fenda.closeSubpath();
    p.drawPath(fenda);
}

}

QPixmap LogoPravix(QSize tamanho)
{
    // An invalid or empty size falls back to 169 x 68, the logo's own grid.
    const QSize alvo = tamanho.isValid() && !tamanho.isEmpty() ? tamanho : QSize(169, 68);
    QPixmap imagem(alvo);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawn on a 169 x 68 grid, scaled in proportion and centred.
    const qreal escala = qMin(alvo.width() / 169.0, alvo.height() / 68.0);
    // For 338 x 68 the scale is min(2, 1) = 1, and the drawing is shifted right by (338 - 169) / 2
    // = 84.5 to centre it.
    p.translate((alvo.width() - 169 * escala) / 2, (alvo.height() - 68 * escala) / 2);
    p.scale(escala, escala);

    p.setPen(Qt::NoPen);
    p.setBrush(AzulPravix);
    p.drawRoundedRect(QRectF(4, 6, 56, 56), 12, 12);
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(44);
    letra.setBold(true);
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(QRectF(4, 6, 56, 56), Qt::AlignCenter, QStringLiteral("P"));

    QFont nome(QStringLiteral("DejaVu Sans"));
    nome.setPixelSize(30);
    nome.setBold(true);
    p.setFont(nome);
    p.setPen(AzulPravix);
    p.drawText(QRectF(66, 4, 103, 38), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Pravix"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(110, 110, 110));
    p.drawText(QRectF(68, 42, 101, 22), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Config"));
    return imagem;
}

QIcon IconeMenu(int indice)
{
    // Indices 0 to 5 follow the button order in AplicaImagensPrincipal. Any other index gives a
    // null icon.
    switch (indice) {
    case 0: return Icone(BancoDeDados);
    case 1: return Icone(Loja);
    case 2: return Icone(Cupom);
    case 3: return Icone(Engrenagem);
    case 4: return Icone(Carrinho);
    case 5: return Icone(Sair);
    default: return QIcon();
    }
}

QIcon IconeMinimizar()
{
    return Icone(Minimizar);
}
QIcon IconeFechar()
{
    return Icone(Fechar);
}
QIcon IconeGravar()
{
    return Icone(Disquete);
}
QIcon IconeOK()
{
    return Icone(Confirma);
}
QIcon IconeCancelar()
{
    return Icone(Cancela);
}

QPixmap ImagemSenha(QSize tamanho)
{
    // An invalid or empty size falls back to 86 x 79.
    const QSize alvo = tamanho.isValid() && !tamanho.isEmpty() ? tamanho : QSize(86, 79);
    QPixmap imagem(alvo);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal lado = qMin(alvo.width(), alvo.height());
    // The padlock fills the largest centred square. At 86 x 79 the side is 79 and the drawing is
    // shifted right by 3.5.
    p.translate((alvo.width() - lado) / 2, (alvo.height() - lado) / 2);
    p.scale(lado / 100.0, lado / 100.0);
    Cadeado(p);
    return imagem;
}

void AplicaImagensPrincipal(Ui::TfrmPrincipal& ui)
{
    ui.img_pnl_logotipo->setPixmap(LogoPravix(ui.img_pnl_logotipo->size()));
    // The order of this array must match IconeMenu's indices, or buttons get the wrong icons.
    QToolButton* const menu[] = {ui.btnMenuBancoDeDados, ui.btnMenuSegmentoComercial,
                                 ui.btnMenuNfceSatEcf,   ui.btnMenuGeral,
                                 ui.btnMenuVendas,       ui.scButton1};
    for (int i = 0; i < 6; ++i)
        menu[i]->setIcon(IconeMenu(i));
    ui.btnMinimizar->setIcon(IconeMinimizar());
    // Fixed icon sizes make the engine paint these icons at exactly 16 and 22 px.
    ui.btnMinimizar->setIconSize(QSize(16, 16));
    ui.btnClose->setIcon(IconeFechar());
    ui.btnClose->setIconSize(QSize(16, 16));
    ui.btnGravar->setIcon(IconeGravar());
    ui.btnGravar->setIconSize(QSize(22, 22));
}

void AplicaImagensSenha(Ui::TfrmSenha& ui)
{
    ui.Image1->setPixmap(ImagemSenha(ui.Image1->size()));
    ui.btnOK->setIcon(IconeOK());
    ui.btnCancelar->setIcon(IconeCancelar());
}
