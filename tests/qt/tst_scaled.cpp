// The window on a screen of 1.5 times the usual density.

#include "Unit1.h"

#include "layerprint.h"

#include "platform/qt/widget.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

// Mean difference per channel between two images of the same size.
double meanDifference(const QImage &a, const QImage &b)
{
    // Alpha is ignored and `b` must be at least as large as `a`. Images that differ by 3 in red
    // alone at every pixel score 3 / 3 = 1.0.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// The picture as it would look drawn from `file` into `where` (device
// pixels) over the button's own background.
QImage expectedGlyph(const QString &file, QRectF where, const QImage &background)
{
    QImage source(file);
    source = source.convertToFormat(QImage::Format_ARGB32);
    // The key is read before the loop, because the loop also clears the corner pixel it comes
    // from. ARGB32 gives the cleared pixels an alpha of zero.
    const QRgb key = source.pixel(0, source.height() - 1);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (source.pixel(x, y) == key)
                source.setPixel(x, y, 0);
    QImage result = background.convertToFormat(QImage::Format_RGB32);
    // The background was cut from a grab at ratio 1.5. With that ratio kept, the painter would
    // stretch a 36-pixel picture to 54.
    result.setDevicePixelRatio(1.0);  // paint in device pixels
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(where, source);
    return result;
}

} // namespace

// Both tests rely on the scale factor that `main` sets for the whole process.
class TestScaled : public QObject {
    Q_OBJECT

private slots:
    void windowScales();
    void glyphsStaySharp();
};

void TestScaled::windowScales()
{
    TForm1 form;
    form.show();
    QWidget *window = QtWidget(&form);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->devicePixelRatioF(), 1.5);
    const QImage image = window->grab().toImage();
    QCOMPARE(image.width(), 1359);
    // 541 * 1.5 is 811.5, so rounding either way is accepted; the width, 906 * 1.5 = 1359, is
    // exact.
    QVERIFY(std::abs(image.height() - 812) <= 1);
    // Positions and sizes keep their proportions; text grows with them.
    QCOMPARE(form.z_x->bounds(), (TRect{142, 71, 134, 81}));
    QCOMPARE(QtWidget(form.z_x)->geometry(), QRect(142, 71, 134, 81));
    const QImage cell = QtWidget(form.z_x)->grab().toImage();
    QCOMPARE(cell.width(), 201);
    QVERIFY(std::abs(cell.height() - 122) <= 1);
    QCOMPARE(cell.pixel(int(1.5 * 8), int(1.5 * 8)), ToQColor(clInfoBk).rgb());
}

void TestScaled::glyphsStaySharp()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(&form)));
    TBitBtn *button = form.bbStart;
    QWidget *widget = QtWidget(button);
    const int textWidth = QFontMetrics(widget->font()).horizontalAdvance(ToQString(button->caption()));
    // Picture (24), gap (4) and caption are centred as one block: in a button 81 wide, a caption
    // of 25 puts the picture at (81 - 53) / 2 = 14.
    const int glyphLeft = (button->width() - (24 + 4 + textWidth)) / 2;
    const QRect logical(glyphLeft, (button->height() - 24) / 2, 24, 24);
    const QImage shot = widget->grab().toImage();
    // The crop starts on a whole pixel, and `where` keeps the fraction cut off. A left edge of 13
    // is 19.5 in device pixels: the crop starts at 19 and the picture is drawn at 0.5.
    const QRect device(int(logical.x() * 1.5), int(logical.y() * 1.5), 36, 36);
    const QRectF where(logical.x() * 1.5 - device.x(), logical.y() * 1.5 - device.y(), 36, 36);
    const QImage drawn = shot.copy(device);

    // Background behind the picture, taken from the same spot with the picture gone.
    button->setEnabled(false);
    const QImage background = widget->grab().toImage().copy(device);
    button->setEnabled(true);

    const double fromLarge = meanDifference(drawn, expectedGlyph(u":/glyphs/start@2x.bmp"_qs, where, background));
    const double fromSmall = meanDifference(drawn, expectedGlyph(u":/glyphs/start.bmp"_qs, where, background));
    QVERIFY2(fromLarge < 1.5, qPrintable(QString::number(fromLarge)));
    // Closeness to the large picture alone could also hold for a blurred one, so the small picture
    // scaled up must match worse.
    QVERIFY2(fromLarge < fromSmall, "the high-density picture is the one drawn");
}

int main(int argc, char *argv[])
{
    // Qt reads this variable while the application object is built, so it has to be set first.
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestScaled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaled.moc"
