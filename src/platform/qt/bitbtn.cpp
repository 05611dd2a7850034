#include "platform/bitbtn.h"

#include "platform/paint.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

constexpr int GlyphSize = 24;
constexpr int GlyphSpacing = 4;

QPixmap keyedGlyph(const QString &path)
{
    QImage image = ReadPicture(path);
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == transparent)
                row[x] = 0;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(qreal(image.width()) / GlyphSize);
    return pixmap;
}

class GlyphButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

    QPixmap glyph, glyph2x;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.features = QStyleOptionButton::None;
        if (isDown())
            option.state |= QStyle::State_Sunken;
        else
            option.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

        const int textWidth = fontMetrics().horizontalAdvance(text());
        const int contentWidth = (glyph.isNull() ? 0 : GlyphSize + GlyphSpacing) + textWidth;
        const int shift = isDown() ? 1 : 0;
        int x = (width() - contentWidth) / 2 + shift;
        if (!glyph.isNull()) {
            if (isEnabled()) {
                const QPixmap &best = devicePixelRatioF() > 1.0 && !glyph2x.isNull() ? glyph2x : glyph;
                // Between the two drawn sizes the picture is resampled, not
                // thinned out pixel by pixel.
                painter.setRenderHint(QPainter::SmoothPixmapTransform,
                                      best.devicePixelRatio() != devicePixelRatioF());
                painter.drawPixmap(QRect(x, (height() - GlyphSize) / 2 + shift, GlyphSize, GlyphSize), best);
            }
            x += GlyphSize + GlyphSpacing;
        }
        const QRect textRect(x, shift, textWidth, height());
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        painter.setPen(palette().color(group, QPalette::ButtonText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());

        if (hasFocus()) {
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
            QAbstractButton::keyPressEvent(event);
        }
    }

private:
    // Arrow keys walk the enabled buttons that share this button's parent.
    void moveFocusAmongSiblings(bool forward)
    {
        auto *self = static_cast<TControl *>(parentWidget());
        const TControl *bar = self->parentControl();
        if (!bar)
            return;
        std::vector<TBitBtn *> buttons;
        for (TControl *c : bar->controls())
            if (auto *b = dynamic_cast<TBitBtn *>(c); b && (b == self || (b->isEnabled() && b->isVisible())))
                buttons.push_back(b);
        const auto at = std::find(buttons.begin(), buttons.end(), self) - buttons.begin();
        const auto n = std::ssize(buttons);
        const auto next = (at + (forward ? 1 : n - 1)) % n;
        buttons[size_t(next)]->focusTarget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
};

} // namespace

TBitBtn::TBitBtn(TControl *parent) : TControl(parent), m_button(new GlyphButton(this))
{
    setInner(m_button);
    m_button->setFocusPolicy(Qt::StrongFocus);
    setParentBackground(true);
    QObject::connect(m_button, &QAbstractButton::clicked, this, [this] {
        Dispatch([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

void TBitBtn::setCaption(const QString &caption)
{
    m_button->setText(caption);
}

QString TBitBtn::caption() const
{
    return m_button->text();
}

void TBitBtn::setGlyph(const QString &path)
{
    auto *button = static_cast<GlyphButton *>(m_button);
    button->glyph = keyedGlyph(path);
    const qsizetype dot = path.lastIndexOf(u'.');
    button->glyph2x = keyedGlyph(path.left(dot) + u"@2x"_qs + path.mid(dot));
    button->update();
}

void TBitBtn::click()
{
    m_button->click();
}

QWidget *TBitBtn::focusTarget()
{
    return m_button;
}

QWidget *TBitBtn::accessibleWidget()
{
    return m_button;
}
