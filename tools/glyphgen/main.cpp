// glyphgen draws the pictures of the lesson's buttons and the application icon.
// The output is committed under res/, so rerun this only after changing the drawing
// below, from the top of the source tree:
//     cmake -S tools/glyphgen -B build-glyphgen && cmake --build build-glyphgen
//     build-glyphgen/glyphgen res
// It writes res/glyphs/*.bmp (24 and 48 px button pictures on a magenta key colour)
// and res/icons/* (PNG sizes, if-lesson.ico, if-lesson.svg). Two runs give the same
// bytes, so a rerun without drawing changes leaves git clean.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTextStream>

#include <cmath>
#include <numbers>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Fixed 96 dpi: QImage otherwise takes the screen's value, which would leak into the files.
constexpr int kDotsPerMeter = 3780;

const QColor kMagenta(255, 0, 255);
const QColor kDarkDisc(64, 64, 64);
const QColor kMidDisc(128, 128, 128);
const QColor kMark(255, 255, 255);

bool fail(const QString &what)
{
    std::fprintf(stderr, "glyphgen: %s\n", qPrintable(what));
    return false;
}

void fixResolution(QImage &img)
{
    img.setDotsPerMeterX(kDotsPerMeter);
    img.setDotsPerMeterY(kDotsPerMeter);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

// ---- Button glyphs -------------------------------------------------------------

// Geometry is given on a 24-unit grid and scaled, so the 2x picture is drawn at
// its own size rather than enlarged.
using GlyphPainter = std::function<void(QPainter &)>;

void disc(QPainter &p, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(1, 1, 22, 22));
}

void drawStart(QPainter &p)
{
    disc(p, kDarkDisc);
    p.setBrush(kMark);
    // Centroid sits on the disc's centre, so the triangle does not look pushed right.
    p.drawPolygon(QPolygonF({QPointF(9, 7), QPointF(9, 17), QPointF(17.6, 12)}));
}

void drawNext(QPainter &p)
{
    disc(p, kDarkDisc);
    QPainterPath chevron;
    chevron.moveTo(9.5, 7);
    chevron.lineTo(14.5, 12);
    chevron.lineTo(9.5, 17);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kMark, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPath(chevron);
}

void drawStop(QPainter &p)
{
    disc(p, kDarkDisc);
    p.setBrush(kMark);
    p.drawRect(QRectF(8, 8, 8, 8));
}

void drawAuto(QPainter &p)
{
    disc(p, kMidDisc);
    // Long hand up, short hand right: one path so the corner is a clean mitre.
    QPainterPath hands;
    hands.moveTo(12, 5);
    hands.lineTo(12, 12);
    hands.lineTo(17, 12);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kMark, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPath(hands);
}

void drawPause(QPainter &p)
{
    disc(p, kDarkDisc);
    p.setBrush(kMark);
    p.drawRect(QRectF(8, 7, 3, 10));
    p.drawRect(QRectF(13, 7, 3, 10));
}

// The program keys out the bottom-left pixel's colour. Antialiased edges blended with
// magenta would stay pink after keying, so coverage is cut at one half and the kept
// edge pixels are blended with a neutral grey instead.
QImage renderGlyph(int size, const GlyphPainter &draw)
{
    QImage layer(size, size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(size / 24.0, size / 24.0);
        draw(p);
    }

    QImage out(size, size, QImage::Format_RGB888);
    fixResolution(out);
    constexpr int kBehind = 128;
    for (int y = 0; y < size; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < size; ++x) {
            const QRgb px = src[x];
            const int a = qAlpha(px);
            int r = 255, g = 0, b = 255;
            if (a >= 128) {
                const int rest = (255 - a) * kBehind;
                r = qRed(px) + (rest + 127) / 255;
                g = qGreen(px) + (rest + 127) / 255;
                b = qBlue(px) + (rest + 127) / 255;
                // An opaque pixel that happens to land on the key colour would vanish.
                if (r == 255 && g == 0 && b == 255)
                    g = 1;
            }
            dst[3 * x] = uchar(r);
            dst[3 * x + 1] = uchar(g);
            dst[3 * x + 2] = uchar(b);
        }
    }
    return out;
}

bool checkGlyph(const QString &name, const QImage &img)
{
    const int s = img.width();
    for (const QPoint corner : {QPoint(0, s - 1), QPoint(0, 0), QPoint(s - 1, 0), QPoint(s - 1, s - 1)})
        if (img.pixelColor(corner) != kMagenta)
            return fail(QStringLiteral("%1: corner is not the key colour").arg(name));
    return true;
}

bool writeGlyphs(const QDir &dir)
{
    struct Glyph { const char *name; GlyphPainter draw; };
    const Glyph glyphs[] = {
        {"start", drawStart}, {"next", drawNext}, {"stop", drawStop},
        {"auto", drawAuto},   {"pause", drawPause},
    };
    for (const Glyph &g : glyphs) {
        for (const int scale : {1, 2}) {
            const QImage img = renderGlyph(24 * scale, g.draw);
            const QString file = QString::fromLatin1(g.name) + (scale == 2 ? QStringLiteral("@2x.bmp") : QStringLiteral(".bmp"));
            if (!checkGlyph(file, img))
                return false;
            QByteArray bytes;
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            if (!img.save(&buf, "BMP"))
                return fail(QStringLiteral("cannot encode %1").arg(file));
            // RGB888 must come out as a 24-bit bitmap; anything else breaks the keying.
            if (bytes.size() < 30 || uchar(bytes[28]) != 24 || bytes[29] != 0)
                return fail(QStringLiteral("%1 is not a 24-bit bitmap").arg(file));
            if (!writeFile(dir.filePath(file), bytes))
                return false;
        }
    }
    return true;
}

// ---- Application icon ----------------------------------------------------------

const QColor kEdge(72, 72, 80);      // keeps the white case visible on light desktops
const QColor kCase(255, 255, 255);
const QColor kScreen(14, 20, 48);
const QColor kRay(255, 230, 120);

struct Fill { QRectF rect; QColor color; };
struct Ray { QPointF from, to; };

struct IconShape {
    int size = 0;
    std::vector<Fill> fills;      // painted in order
    std::vector<Ray> rays;        // antialiased strokes on top of the fills
    double rayWidth = 0;
};

// A white case with a dark edge: edge colour, then white inset by one pixel. A part only
// two pixels high keeps its white top row, lit from above, instead of turning all grey.
void edged(IconShape &s, const QRectF &r)
{
    s.fills.push_back({r, kEdge});
    const QRectF inner = r.height() > 2 ? r.adjusted(1, 1, -1, -1) : r.adjusted(1, 0, -1, -1);
    if (inner.width() > 0 && inner.height() > 0)
        s.fills.push_back({inner, kCase});
}

struct Layout {
    int size;
    QRect monitor;     // outer edge of the case
    int bezel;         // white width inside the edge
    QRect neck, foot;
    // Small sizes: rays as whole pixels around the screen's centre pixel, so 16 px stays
    // sharp. straight* are distances along the axes, diag* along the diagonals.
    int straightFrom, straightTo, diagFrom, diagTo;
    // Large sizes: stroked rays around a centre on a pixel corner.
    double rayFrom, rayTo, rayWidth;
};

// Screens have odd sizes at 16/24/32 (centre on a pixel) and even at 48 (centre on a
// corner, where 2 px strokes stay crisp).
const Layout kLayouts[] = {
    {16, QRect(0, 0, 15, 13), 1, QRect(6, 13, 3, 1), QRect(3, 14, 9, 2), 2, 3, 2, 2, 0, 0, 0},
    {24, QRect(0, 1, 23, 17), 2, QRect(9, 18, 5, 2), QRect(5, 20, 13, 3), 2, 4, 2, 3, 0, 0, 0},
    {32, QRect(0, 2, 31, 21), 2, QRect(13, 23, 5, 3), QRect(7, 26, 17, 4), 3, 6, 2, 4, 0, 0, 0},
    {48, QRect(1, 4, 46, 32), 3, QRect(20, 36, 8, 4), QRect(12, 40, 24, 5), 0, 0, 0, 0, 4, 10, 2},
};

IconShape iconShape(const Layout &l)
{
    IconShape s;
    s.size = l.size;
    const QRect &m = l.monitor;
    // Neck first so the case's lower edge stays unbroken over it.
    edged(s, QRectF(l.neck.adjusted(0, -1, 0, 1)));
    edged(s, QRectF(l.foot));
    edged(s, QRectF(m));
    const int inset = 1 + l.bezel;
    const QRect screen = m.adjusted(inset, inset, -inset, -inset);
    s.fills.push_back({QRectF(screen), kScreen});

    if (l.straightTo > 0) {
        const int cx = screen.x() + screen.width() / 2;
        const int cy = screen.y() + screen.height() / 2;
        auto dot = [&](int x, int y) { s.fills.push_back({QRectF(x, y, 1, 1), kRay}); };
        for (int d = l.straightFrom; d <= l.straightTo; ++d) {
            dot(cx + d, cy); dot(cx - d, cy); dot(cx, cy + d); dot(cx, cy - d);
        }
        for (int d = l.diagFrom; d <= l.diagTo; ++d) {
            dot(cx + d, cy + d); dot(cx - d, cy + d); dot(cx + d, cy - d); dot(cx - d, cy - d);
        }
    } else {
        const QPointF c = QRectF(screen).center();
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            const QPointF dir(std::cos(a), std::sin(a));
            s.rays.push_back({c + dir * l.rayFrom, c + dir * l.rayTo});
        }
        s.rayWidth = l.rayWidth;
    }
    return s;
}

QImage renderIcon(const IconShape &s, int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    fixResolution(img);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(double(size) / s.size, double(size) / s.size);
    for (const Fill &f : s.fills)
        p.fillRect(f.rect, f.color);
    p.setPen(QPen(kRay, s.rayWidth, Qt::SolidLine, Qt::FlatCap));
    for (const Ray &r : s.rays)
        p.drawLine(r.from, r.to);
    return img;
}

QString num(double v)
{
    // Three decimals are plenty for a 48-unit picture; trailing zeros dropped.
    QString t = QString::number(v, 'f', 3);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QByteArray iconSvg(const IconShape &s)
{
    QString out;
    QTextStream t(&out);
    const QString n = QString::number(s.size);
    t << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << n << "\" height=\"" << n
      << "\" viewBox=\"0 0 " << n << ' ' << n << "\">\n"
      << "  <title>if-lesson</title>\n";
    for (const Fill &f : s.fills)
        t << "  <rect x=\"" << num(f.rect.x()) << "\" y=\"" << num(f.rect.y()) << "\" width=\""
          << num(f.rect.width()) << "\" height=\"" << num(f.rect.height()) << "\" fill=\""
          << f.color.name() << "\"/>\n";
    if (!s.rays.empty()) {
        t << "  <g stroke=\"" << kRay.name() << "\" stroke-width=\"" << num(s.rayWidth)
          << "\" stroke-linecap=\"butt\">\n";
        for (const Ray &r : s.rays)
            t << "    <line x1=\"" << num(r.from.x()) << "\" y1=\"" << num(r.from.y()) << "\" x2=\""
              << num(r.to.x()) << "\" y2=\"" << num(r.to.y()) << "\"/>\n";
        t << "  </g>\n";
    }
    t << "</svg>\n";
    t.flush();
    return out.toUtf8();
}

void put16(QByteArray &b, int v) { b.append(char(v & 0xff)); b.append(char((v >> 8) & 0xff)); }
void put32(QByteArray &b, quint32 v) { put16(b, int(v & 0xffff)); put16(b, int(v >> 16)); }

// Classic DIB entry (BITMAPINFOHEADER, bottom-up BGRA, then the AND mask) rather than
// PNG, so older shells and resource viewers read it too.
QByteArray icoDib(const QImage &img)
{
    const int w = img.width(), h = img.height();
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray b;
    put32(b, 40);
    put32(b, quint32(w));
    put32(b, quint32(2 * h));   // colour rows plus mask rows
    put16(b, 1);
    put16(b, 32);
    put32(b, 0);                // BI_RGB
    put32(b, quint32(w * h * 4 + maskStride * h));
    put32(b, 0); put32(b, 0); put32(b, 0); put32(b, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            b.append(char(qBlue(row[x]))); b.append(char(qGreen(row[x])));
            b.append(char(qRed(row[x]))); b.append(char(qAlpha(row[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray mask(maskStride, '\0');
        const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) < 128)
                mask[x / 8] = char(uchar(mask[x / 8]) | (0x80 >> (x % 8)));
        b.append(mask);
    }
    return b;
}

QByteArray icoFile(const std::vector<QImage> &images)
{
    std::vector<QByteArray> payloads;
    for (const QImage &img : images)
        payloads.push_back(icoDib(img));
    QByteArray b;
    put16(b, 0);
    put16(b, 1);                // icon, not cursor
    put16(b, int(images.size()));
    quint32 offset = quint32(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        b.append(char(images[i].width() >= 256 ? 0 : images[i].width()));
        b.append(char(images[i].height() >= 256 ? 0 : images[i].height()));
        b.append(char(0));      // no palette
        b.append(char(0));
        put16(b, 1);
        put16(b, 32);
        put32(b, quint32(payloads[i].size()));
        put32(b, offset);
        offset += quint32(payloads[i].size());
    }
    for (const QByteArray &p : payloads)
        b.append(p);
    return b;
}

bool writePng(const QString &path, const QImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "PNG"))
        return fail(QStringLiteral("cannot encode %1").arg(path));
    return writeFile(path, bytes);
}

bool writeIcons(const QDir &dir)
{
    std::vector<QImage> icoImages;
    for (const Layout &l : kLayouts) {
        const IconShape s = iconShape(l);
        const QImage img = renderIcon(s, l.size);
        if (!writePng(dir.filePath(QStringLiteral("icon-%1.png").arg(l.size)), img))
            return false;
        icoImages.push_back(img);
        if (l.size == 48) {
            // The large picture and the scalable one follow the 48 px geometry.
            if (!writePng(dir.filePath(QStringLiteral("icon-256.png")), renderIcon(s, 256)))
                return false;
            if (!writeFile(dir.filePath(QStringLiteral("if-lesson.svg")), iconSvg(s)))
                return false;
        }
    }
    return writeFile(dir.filePath(QStringLiteral("if-lesson.ico")), icoFile(icoImages));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: glyphgen <output folder, normally res>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath(QStringLiteral("glyphs")) || !root.mkpath(QStringLiteral("icons"))) {
        fail(QStringLiteral("cannot create folders in %1").arg(root.path()));
        return 1;
    }
    if (!writeGlyphs(QDir(root.filePath(QStringLiteral("glyphs"))))
        || !writeIcons(QDir(root.filePath(QStringLiteral("icons")))))
        return 1;
    return 0;
}
