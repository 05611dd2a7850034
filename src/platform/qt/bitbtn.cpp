/*
 * Draws a push button with an optional picture left of its caption, as a toolkit widget nested
 * inside the control's own widget. Caption and picture name come from the control through
 * textChanged and glyphChanged and are kept by the inner button, whose paintEvent draws from them.
 * Presses go the other way: mouse, keyboard and programmatic clicks end in the toolkit's clicked
 * signal, which calls the control. Pictures are read while painting, so a new name must first drop
 * what was read under the old one.
 */
#include "platform/bitbtn.h"

#include "platform/qt/control.h"
#include "platform/qt/paint.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace {

constexpr int GlyphSize = 24;
constexpr int GlyphSpacing = 4;

// The bottom left pixel names the colour to be cleared, so a picture must have background in that
// corner. An unreadable file gives a null pixmap.
QPixmap KeyedGlyph(const QString &path)
{
    QImage image = ReadPicture(path);
    if (image.isNull())
        return {};
    // The loop below treats a row as an array of QRgb, which holds only for a format of 32 bits a
    // pixel.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == transparent)
                row[x] = 0;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // The ratio makes the picture count as 24 units wide whatever its pixels: one 48 pixels wide
    // gets 48 / 24 = 2.0.
    pixmap.setDevicePixelRatio(qreal(image.width()) / GlyphSize);
    return pixmap;
}

class GlyphButton : public QAbstractButton {
public:
    GlyphButton(TBitBtn &control, QWidget *parent) : QAbstractButton(parent), m_control(control) {}

    // The picture by resource name, without its suffix; each size is read
    // when first drawn: a disabled button draws none, and a screen of
    // ordinary density never the large one.
    void setGlyph(const QString &name)
    {
        m_glyphName = name;
        // Only the plain file decides whether there is a picture; a large one alone is not shown.
        m_hasGlyph = !name.isEmpty() && QFileInfo::exists(name + u".bmp"_qs);
        m_glyph = m_glyph2x = QPixmap();
        m_read = m_read2x = false;
        update();
    }


protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const bool high = HighContrast();
        // In high contrast the caption's colour, framing a flat face.
        const QColor ink = ToQColor(isEnabled() ? clBtnText : clGrayText);
        if (high) {
            painter.fillRect(rect(), ToQColor(clBtnFace));
            painter.setPen(ink);
            // A one pixel pen draws a row and column past the rectangle's size, so without the -1
            // the right and bottom edges would be cut off.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            if (isDown())
                painter.drawRect(rect().adjusted(1, 1, -2, -2));
        } else {
            QStyleOptionButton option;
            option.initFrom(this);
            option.features = QStyleOptionButton::None;
            if (isDown())
                option.state |= QStyle::State_Sunken;
            else
                option.state |= QStyle::State_Raised;
            style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
        }

        const int textWidth = fontMetrics().horizontalAdvance(text());
        // With a caption 40 wide on a button 100 wide, the content is 24 + 4 + 40 = 68, so the
        // picture starts at 16 and the caption at 44; held down, both move by one.
        const int contentWidth = (m_hasGlyph ? GlyphSize + GlyphSpacing : 0) + textWidth;
        const int shift = isDown() ? 1 : 0;
        int x = (width() - contentWidth) / 2 + shift;
        if (m_hasGlyph) {
            if (isEnabled()) {
                // The density is tested first, so that an ordinary screen never reads the large
                // picture. Where that one is absent or unreadable, the small one is stretched
                // instead.
                const QPixmap &best = devicePixelRatioF() > 1.0 && !glyph2x().isNull() ? glyph2x() : glyph();
                // Between the two drawn sizes the picture is resampled, not
                // thinned out pixel by pixel.
                painter.setRenderHint(QPainter::SmoothPixmapTransform,
                                      best.devicePixelRatio() != devicePixelRatioF());
                painter.drawPixmap(QRect(x, (height() - GlyphSize) / 2 + shift, GlyphSize, GlyphSize), best);
            }
            // Done for a disabled button too: its picture is left out but keeps its place, so the
            // caption does not jump when the state changes.
            x += GlyphSize + GlyphSpacing;
        }
        const QRect textRect(x, shift, textWidth, height());
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        painter.setPen(high ? ink : palette().color(group, QPalette::ButtonText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());

        if (hasFocus() && high) {
            painter.setPen(QPen(ink, 1, Qt::DotLine));
            painter.drawRect(rect().adjusted(4, 4, -5, -5));
        } else if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(4, 4, -4, -4);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            click();
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
            moveFocusAmongSiblings(false);
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            moveFocusAmongSiblings(true);
            return;
        default:
            // Space reaches the base class here, which presses and releases the button with the
            // key.
            QAbstractButton::keyPressEvent(event);
        }
    }

private:
    const QPixmap &glyph()
    {
        // The flag, not a null pixmap, tells that reading was tried; otherwise a file that cannot
        // be read would be opened again at each painting.
        if (!m_read)
            m_glyph = KeyedGlyph(m_glyphName + u".bmp"_qs);
        m_read = true;
        return m_glyph;
    }

    // A file with "@2x" before the suffix is used for high-density screens.
    const QPixmap &glyph2x()
    {
        if (!m_read2x)
            m_glyph2x = KeyedGlyph(m_glyphName + u"@2x.bmp"_qs);
        m_read2x = true;
        return m_glyph2x;
    }

    // Arrow keys walk the enabled buttons that share this button's parent.
    void moveFocusAmongSiblings(bool forward)
    {
        if (QWidget *next = QtFocusWidget(m_control.neighbour(forward)))
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }

    TBitBtn &m_control;
    QString m_glyphName;
    bool m_hasGlyph = false;
    bool m_read = false, m_read2x = false;
    QPixmap m_glyph, m_glyph2x;
};

class QtBitBtn final : public QtControl<TNativeBitBtn> {
public:
    explicit QtBitBtn(TBitBtn &button) : QtControl(button), m_control(button), m_button(new GlyphButton(button, this))
    {
        setInner(m_button);
        setFocusTarget(m_button);
        // A screen reader reads the toolkit's own button inside.
        setAccessibleWidget(m_button);
        m_button->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(m_button, &QAbstractButton::clicked, this, [this] { m_control.clicked(); });
    }

    // The argument is the text before the change, so the new caption is taken from the control.
    void textChanged(const String &) override { m_button->setText(ToQString(m_control.caption())); }
    // Going through the real button means that a disabled one ignores the call, and that clicked
    // is emitted as for a mouse press.
    void click() override { m_button->click(); }

    void glyphChanged() override
    {
        m_button->setGlyph(m_control.glyph().empty() ? QString() : u":/glyphs/"_qs + ToQString(m_control.glyph()));
    }

private:
    TBitBtn &m_control;
    GlyphButton *m_button;
};

} // namespace

std::unique_ptr<TNativeBitBtn> native::MakeBitBtn(TBitBtn &button)
{
    return std::make_unique<QtBitBtn>(button);
}
