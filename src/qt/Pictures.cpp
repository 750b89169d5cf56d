/*
 * Draws every picture the window shows with QPainter at run time, so no image files are needed.
 * Each public function paints onto a transparent ARGB canvas from Canvas and returns a pixmap;
 * Portrait and PortalPicture finish with Badge, which puts a single character on a tile. The
 * character looks are a per-slot table read only by Portrait. LazyPicture holds one of these
 * drawing functions and calls it once, the first time its label is shown, so pictures on pages
 * that are never opened are never drawn.
 */
#include "qt/Pictures.h"

#include <array>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "ui/Controls.h"
#include "ui/Lists.h"

namespace valdane::ui::qt {

namespace {

// A premultiplied ARGB image filled with transparency, so whatever a picture leaves unpainted,
// such as the corners outside a rounded background, stays see-through when the pixmap is shown.
QImage Canvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A digit or letter on a light tile with a dark edge, readable on any background.
void Badge(QPainter& p, const QRectF& box, const QString& text, const QColor& fill)
{
    // The tile's corner radius is a fifth of its size, so small and large badges keep the same
    // shape.
    p.setPen(QPen(QColor(20, 20, 30), 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(box, box.width() * 0.2, box.height() * 0.2);
    // The window's own face at the size its labels use, scaled to the badge: a face at any other
    // size is a font of its own, which costs a look through the system's fonts before the window
    // can show.
    QFont font = QApplication::font();
    // Reads the pixel size the application font actually resolves to; setting it back explicitly
    // turns a point-sized font into a pixel-sized one, so the scale below works in pixels.
    const int pixels = QFontInfo(font).pixelSize();
    font.setPixelSize(pixels);
    // The text is drawn at the font's own size and the painter is scaled so it fills 80% of the
    // box height. For example, a 22-unit box and a 13-pixel font give a scale of about 1.35.
    const qreal scale = box.height() * 0.8 / pixels;
    p.save();
    p.setFont(font);
    p.setPen(QColor(20, 20, 30));
    p.translate(box.center());
    p.scale(scale, scale);
    // The box measured in the scaled units, centred on the origin that the translate above moved
    // to the box's centre.
    const QSizeF room = box.size() / scale;
    p.drawText(QRectF(QPointF(-room.width() / 2, -room.height() / 2), room), Qt::AlignCenter, text);
    // Undoes the font, pen, translate and scale, so the caller's painter state is unchanged after
    // the badge.
    p.restore();
}

// A character's colours and head shape. The Square head also switches Portrait to the robot
// features: an antenna instead of hair, a visor instead of eyes and a straight mouth.
struct Look
{
    QColor background, skin, hair;
    enum class Head { Round, Square, Wide } head;
};

// One look per character slot, in party order.
const std::array<Look, kPerCharacter> kLooks = {
    {
     {QColor(0xd9, 0x4f, 0x2b), QColor(0xf2, 0xc4, 0x9b), QColor(0xb0, 0x1e, 0x1e),
            Look::Head::Round},
     {QColor(0x3f, 0x8f, 0xd2), QColor(0xf6, 0xd2, 0xb4), QColor(0xf0, 0xd0, 0x5a),
            Look::Head::Round},
     {QColor(0x7b, 0x4f, 0xb8), QColor(0xee, 0xc0, 0x97), QColor(0x5a, 0x2f, 0x86),
            Look::Head::Round},
     {QColor(0x6b, 0x75, 0x80), QColor(0xc9, 0xa2, 0x4a), QColor(0x8a, 0x6a, 0x20),
            Look::Head::Square},
     {QColor(0x2f, 0x7d, 0x3a), QColor(0x8c, 0xd0, 0x6a), QColor(0x1e, 0x5a, 0x7d),
            Look::Head::Wide},
     {QColor(0xe0, 0xa8, 0x1c), QColor(0xe8, 0xb8, 0x8a), QColor(0xf6, 0xe0, 0x7a),
            Look::Head::Round},
     {QColor(0x2b, 0x2f, 0x6b), QColor(0xd8, 0xd8, 0xe8), QColor(0x8f, 0x9c, 0xd8),
            Look::Head::Round},
     }
};

}  // namespace

// Every coordinate below is on the 48-unit grid, and the scale maps it to the requested size. For
// example, at 16×16 one unit is a third of a pixel. Non-square sizes stretch the design.
QPixmap IconPicture(QSize size)
{
    // Drawn on a 48-unit grid, the grid of the SVG icon.
    QImage image = Canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 48.0, size.height() / 48.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x79));
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
    // A cartridge: body, label and contacts.
    QPainterPath cart;
    // The body outline is a rectangle with its two bottom corners cut off at 45 degrees.
    cart.moveTo(11, 9);
    cart.lineTo(37, 9);
    cart.lineTo(37, 35);
    cart.lineTo(33, 39);
    cart.lineTo(15, 39);
    cart.lineTo(11, 35);
    cart.closeSubpath();
    p.setBrush(QColor(0xe8, 0xec, 0xf1));
    p.drawPath(cart);
    p.setBrush(QColor(0xf2, 0xa9, 0x3b));
    p.drawRect(QRectF(15, 13, 18, 13));
    p.setBrush(QColor(0x8a, 0x95, 0xa3));
    // Four contacts, 4 units apart, starting at x = 17: at x = 17, 21, 25 and 29.
    for (int k = 0; k < 4; ++k)
        p.drawRect(QRectF(17 + 4 * k, 32, 2, 5));
    // A clock face on the label: a saved moment.
    p.setBrush(QColor(0xff, 0xfb, 0xf0));
    p.drawEllipse(QPointF(24, 19.5), 4.5, 4.5);
    // A round-capped pen in the background colour draws the two hands from the face's centre: one
    // 3 units up and one 2.2 units to the right.
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 19.5), QPointF(24, 16.5));
    p.drawLine(QPointF(24, 19.5), QPointF(26.2, 19.5));
    return QPixmap::fromImage(image);
}

QIcon WindowIcon()
{
    QIcon icon;
    // One pixmap per common icon size, so the platform can pick the nearest one instead of scaling
    // a single picture.
    for (int side : {16, 24, 32, 48, 64})
        icon.addPixmap(IconPicture(QSize(side, side)));
    return icon;
}

QPixmap Portrait(int slot)
{
    // std::array::at throws std::out_of_range for a slot outside the table.
    const Look& look = kLooks.at(static_cast<std::size_t>(slot));
    // Coordinates are used as pixels with no scaling, so they fit the 48×48 portrait size.
    QImage image = Canvas(kPortraitSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look.background);
    p.drawRoundedRect(QRectF(0, 0, 48, 48), 6, 6);
    p.setBrush(look.background.lighter(135));
    // Centred below the bottom edge (y = 50 on a 48-high canvas), so only the top of the ellipse
    // shows, as shoulders.
    p.drawEllipse(QPointF(24, 50), 20, 12);  // shoulders

    p.setBrush(look.skin);
    // The head's outline is a darker shade of its own skin colour, not a fixed colour.
    p.setPen(QPen(look.skin.darker(160), 1));
    switch (look.head) {
    case Look::Head::Round:
        p.drawEllipse(QRectF(13, 10, 22, 26));
        break;
    case Look::Head::Square:
        p.drawRoundedRect(QRectF(12, 11, 24, 24), 3, 3);
        break;
    case Look::Head::Wide:
        p.drawEllipse(QRectF(9, 13, 30, 22));
        break;
    }
    // Hair or crest in the character's second colour.
    p.setPen(Qt::NoPen);
    p.setBrush(look.hair);
    if (look.head == Look::Head::Square) {
        p.drawRect(QRectF(22, 4, 4, 8));  // antenna
        p.drawEllipse(QPointF(24, 4), 3, 3);
    } else {
        // Two cubic curves between the same end points (12, 22) and (36, 22). The outer one bulges
        // up to near y = 6 and the inner one to about y = 14, so the filled shape is a cap over
        // the top of the head.
        QPainterPath hair;
        hair.moveTo(12, 22);
        hair.cubicTo(10, 6, 38, 6, 36, 22);
        hair.cubicTo(32, 14, 16, 14, 12, 22);
        p.drawPath(hair);
    }
    // Eyes and mouth.
    p.setBrush(QColor(25, 25, 35));
    // The brush set above is the dark eye colour for faces; the robot replaces it with its visor
    // colour.
    const bool robot = look.head == Look::Head::Square;
    if (robot) {
        p.setBrush(QColor(0x4f, 0xe0, 0xff));
        p.drawRect(QRectF(16, 19, 16, 4));
    } else {
        p.drawEllipse(QPointF(19.5, 23), 1.6, 2);
        p.drawEllipse(QPointF(28.5, 23), 1.6, 2);
    }
    p.setPen(QPen(QColor(25, 25, 35), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (robot)
        p.drawLine(QPointF(19, 29), QPointF(29, 29));
    else
        p.drawArc(QRectF(19, 24, 10, 7), 200 * 16, 140 * 16);

    const std::string_view name = kCharacterNames.at(static_cast<std::size_t>(slot));
    // The badge in the bottom-right corner shows the first character of the slot's name, and the
    // name is read with the same bounds-checked at() as the look.
    Badge(p, QRectF(33, 33, 13, 13), QString(QChar(name.front())), QColor(255, 255, 255));
    return QPixmap::fromImage(image);
}

QPixmap PortalPicture(int index)
{
    QImage image = Canvas(kPortalSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, kPortalSize.width(), kPortalSize.height());
    // The horizon is at 62% of the height: 133 × 0.62 ≈ 82.5 pixels on the portal size. Sky fills
    // above it and ground below.
    const qreal w = all.width(), h = all.height(), horizon = h * 0.62;
    auto sky = [&](QColor top, QColor bottom) {
        QLinearGradient g(0, 0, 0, horizon);
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.fillRect(QRectF(0, 0, w, horizon), g);
    };
    auto ground = [&](QColor color) { p.fillRect(QRectF(0, horizon, w, h - horizon), color); };
    p.setPen(Qt::NoPen);
    switch (index) {
    case 0:  // night: moon and stars over dark fields
        sky(QColor(0x0b, 0x12, 0x3a), QColor(0x2a, 0x3a, 0x7a));
        ground(QColor(0x1c, 0x2b, 0x1c));
        p.setBrush(QColor(0xf4, 0xf1, 0xc9));
        p.drawEllipse(QPointF(92, 24), 12, 12);
        // The stars are scattered by modular steps instead of random numbers, so every drawing is
        // the same. For example, k = 3 gives x = 8 + 111 % 110 = 9 and y = 6 + 69 % 60 = 15.
        for (int k = 0; k < 12; ++k)
            p.drawEllipse(QPointF(8 + (k * 37) % 110, 6 + (k * 23) % 60), 1.2, 1.2);
        break;
    case 1:  // day: sun over rolling hills
        sky(QColor(0x7e, 0xc8, 0xf2), QColor(0xd8, 0xf0, 0xff));
        ground(QColor(0x4f, 0xa8, 0x43));
        p.setBrush(QColor(0xff, 0xd5, 0x3d));
        p.drawEllipse(QPointF(28, 26), 13, 13);
        p.setBrush(QColor(0x3c, 0x8c, 0x33));
        p.drawEllipse(QRectF(-20, horizon - 18, 90, 40));
        p.drawEllipse(QRectF(55, horizon - 12, 100, 34));
        break;
    case 2:  // sea: stripes of waves
        sky(QColor(0xa9, 0xd8, 0xe8), QColor(0xf0, 0xfa, 0xff));
        ground(QColor(0x1f, 0x6f, 0xb2));
        p.setPen(QPen(QColor(0xd6, 0xee, 0xff), 2));
        for (int k = 0; k < 5; ++k)
            p.drawLine(QPointF(6 + k * 9, horizon + 8 + k * 10),
                QPointF(50 + k * 14, horizon + 8 + k * 10));
        p.setPen(Qt::NoPen);
        break;
    case 3:  // mountains with snow caps
        sky(QColor(0x9b, 0xb7, 0xd4), QColor(0xe2, 0xea, 0xf2));
        ground(QColor(0x6d, 0x6a, 0x64));
        p.setBrush(QColor(0x5b, 0x5f, 0x6b));
        p.drawPolygon(QPolygonF({QPointF(-10, horizon), QPointF(40, 20), QPointF(90, horizon)}));
        p.drawPolygon(QPolygonF({QPointF(50, horizon), QPointF(95, 34), QPointF(140, horizon)}));
        p.setBrush(Qt::white);
        // The snow cap shares its apex (40, 20) with the left mountain and covers it down to y =
        // 32.
        p.drawPolygon(QPolygonF({QPointF(30, 32), QPointF(40, 20), QPointF(50, 32)}));
        break;
    case 4:  // desert: dunes and a pyramid under a hot sky
        sky(QColor(0xff, 0xb3, 0x47), QColor(0xff, 0xe6, 0xa8));
        ground(QColor(0xe0, 0xb0, 0x60));
        p.setBrush(QColor(0xc9, 0x8a, 0x3a));
        p.drawPolygon(
            QPolygonF({QPointF(60, horizon), QPointF(88, horizon - 34), QPointF(116, horizon)}));
        break;
    case 5:  // forest: rows of pointed trees
        sky(QColor(0xbf, 0xe3, 0xc0), QColor(0xee, 0xf8, 0xe8));
        ground(QColor(0x2d, 0x5e, 0x2a));
        p.setBrush(QColor(0x1d, 0x6b, 0x35));
        for (int k = 0; k < 7; ++k) {
            const qreal x = 4 + k * 18;
            p.drawPolygon(QPolygonF({QPointF(x, horizon + 6),
                QPointF(x + 8, horizon - 30 - (k % 2) * 10), QPointF(x + 16, horizon + 6)}));
        }
        break;
    case 6:  // city: a skyline at dusk
        sky(QColor(0x4a, 0x1f, 0x6b), QColor(0xe0, 0x6d, 0x8c));
        ground(QColor(0x2a, 0x22, 0x33));
        p.setBrush(QColor(0x1b, 0x16, 0x26));
        for (int k = 0; k < 8; ++k)
            p.drawRect(QRectF(k * 16, horizon - 14 - (k * 29) % 40, 13, 60));
        break;
    // Any index other than 0 to 6 lands here, and the badge below still shows that index as given.
    default:  // volcano under a red sky
        sky(QColor(0x5a, 0x0e, 0x0e), QColor(0xd8, 0x4a, 0x1e));
        ground(QColor(0x33, 0x1c, 0x14));
        p.setBrush(QColor(0x4a, 0x2a, 0x20));
        p.drawPolygon(QPolygonF(
            {QPointF(10, horizon), QPointF(52, 26), QPointF(72, 26), QPointF(114, horizon)}));
        p.setBrush(QColor(0xff, 0x8c, 0x1a));
        p.drawEllipse(QRectF(52, 18, 20, 10));
        break;
    }
    // The ring every portal shares: what makes the eight one family.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 5));
    p.drawEllipse(QPointF(w / 2, h * 0.55), 28, 36);
    p.setPen(QPen(QColor(0x6a, 0x3d, 0xd8, 220), 2.5));
    // The same ellipse is drawn twice: first a wide, translucent white stroke, then a narrower
    // purple one on top, so the ring reads as purple with a light rim on any landscape. It is
    // centred at (62, about 73) with radii 28 and 36.
    p.drawEllipse(QPointF(w / 2, h * 0.55), 28, 36);
    // The digit badge sits in the bottom-left corner, 4 pixels in from the left and bottom edges.
    Badge(p, QRectF(4, h - 26, 22, 22), QString::number(index), QColor(0xff, 0xf3, 0xb0));
    return QPixmap::fromImage(image);
}

QPixmap AboutPicture()
{
    // An open book of pages, the editor's pages, with a small clock: different from the icon at a
    // glance.
    QImage image = Canvas(kAboutPictureSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The glow runs from a pale centre to the outer colour at radius 48, which fills the 96-pixel
    // circle drawn next.
    QRadialGradient glow(QPointF(48, 48), 48);
    glow.setColorAt(0, QColor(0xff, 0xf6, 0xd8));
    glow.setColorAt(1, QColor(0xf2, 0xa9, 0x3b));
    p.setBrush(glow);
    p.drawEllipse(QRectF(2, 2, 92, 92));
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 2));
    p.setBrush(Qt::white);
    QPainterPath left, right;
    // Both pages start at the spine top (48, 34) and end at its foot (48, 72). The right page
    // mirrors the left about x = 48.
    left.moveTo(48, 34);
    left.cubicTo(38, 28, 24, 28, 16, 32);
    left.lineTo(16, 70);
    left.cubicTo(24, 66, 38, 66, 48, 72);
    left.closeSubpath();
    right.moveTo(48, 34);
    right.cubicTo(58, 28, 72, 28, 80, 32);
    right.lineTo(80, 70);
    right.cubicTo(72, 66, 58, 66, 48, 72);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(0x8a, 0x95, 0xa3), 1.5));
    // The text lines on both pages slope down towards the spine by 2 units, following the curve of
    // the pages.
    for (int k = 0; k < 4; ++k) {
        p.drawLine(QPointF(22, 40 + k * 7), QPointF(42, 42 + k * 7));
        p.drawLine(QPointF(54, 42 + k * 7), QPointF(74, 40 + k * 7));
    }
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 2));
    p.setBrush(QColor(0xff, 0xfb, 0xf0));
    // The clock sits above the spine, with one hand 6 units up and one 4 units to the right.
    p.drawEllipse(QPointF(48, 20), 9, 9);
    p.drawLine(QPointF(48, 20), QPointF(48, 14));
    p.drawLine(QPointF(48, 20), QPointF(52, 20));
    return QPixmap::fromImage(image);
}

LazyPicture::LazyPicture(std::function<QPixmap()> draw, QWidget* parent)
    : QLabel(parent)
    , m_draw(std::move(draw))
{ }

void LazyPicture::showEvent(QShowEvent* event)
{
    // The drawing function is emptied after its first use, so later shows keep the pixmap already
    // set and the function and whatever it captured are released. A LazyPicture built with an
    // empty function never gets a pixmap.
    if (m_draw) {
        setPixmap(m_draw());
        m_draw = nullptr;
    }
    QLabel::showEvent(event);
}

}  // namespace valdane::ui::qt
