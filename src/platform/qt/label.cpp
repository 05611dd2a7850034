/*
 * Paints a label's caption and describes it to a screen reader as static text. Each repaint reads
 * caption, font, alignment and enabled state from the label, so the widget keeps no copy that
 * could go stale. The accessible side adds a relation to the control that the label names, which
 * ties the two together for the reader.
 */
#include "platform/label.h"

#include "platform/qt/accessible.h"
#include "platform/qt/control.h"
#include "platform/qt/paint.h"

#include <QPainter>

namespace {

// A label: static text that may name another control.
class LabelAccessible : public CaptionAccessible {
public:
    explicit LabelAccessible(QtControlWidget *label) : CaptionAccessible(label, QAccessible::StaticText) {}

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = CaptionAccessible::relations(match);
        // The control may be reached only while the interface is valid, so this test has to come
        // before the cast below.
        if (!isValid())
            return found;
        auto *label = static_cast<TLabel *>(control());
        // `match` is a set of relation flags, so the link is added just when the caller asked for
        // Labelled and the label names a control. The target is that control's accessible widget,
        // which may be a toolkit widget inside it.
        if ((match & QAccessible::Labelled) && label->focusControl()) {
            QWidget *named = QtAccessibleWidget(label->focusControl());
            found.append({QAccessible::queryAccessibleInterface(named), QAccessible::Labelled});
        }
        return found;
    }
};

Qt::Alignment Horizontal(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::Center:
        return Qt::AlignHCenter;
    case TAlignment::Right:
        return Qt::AlignRight;
    // Left shares the final return, which also gives a value for anything outside the enumeration.
    case TAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

class QtLabel final : public QtControl<TNativeControl> {
public:
    explicit QtLabel(TLabel &label) : QtControl(label), m_label(label) {}

    QAccessibleInterface *createAccessible() override { return new LabelAccessible(this); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBackground(painter);
        painter.setFont(ToQFont(m_label.controlFont()));
        const int flags = int(Horizontal(m_label.alignment())) | Qt::AlignTop | Qt::TextSingleLine;
        const QString caption = ToQString(m_label.caption());
        // Embossing sets its own two pens, so this branch returns before the single-colour drawing
        // below.
        if (!isEnabled() && !HighContrast()) {
            DrawEmbossedText(painter, rect(), flags, caption);
            return;
        }
        // In high contrast disabled text is drawn flat, in the disabled
        // text's colour: an embossed one is two greys hard to read.
        painter.setPen(ToQColor(isEnabled() ? m_label.controlFont().color : clGrayText));
        painter.drawText(rect(), flags, caption);
    }

private:
    TLabel &m_label;
};

} // namespace

std::unique_ptr<TNativeControl> native::MakeLabel(TLabel &label)
{
    return std::make_unique<QtLabel>(label);
}
