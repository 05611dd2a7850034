/*
 * Holds a label's caption and alignment and passes each change to the native half.
 */
#include "platform/label.h"

#include "platform/native.h"

#include <utility>

TLabel::TLabel(TControl *parent) : TControl(parent)
{
    attach(native::MakeLabel(*this));
}

// The control it names takes the new words as its name.
void TLabel::setCaption(const String &caption)
{
    if (caption == m_caption)
        return;
    // The member already holds the new words when the native half is told, so only the old ones
    // need passing.
    const String before = std::exchange(m_caption, caption);
    native()->textChanged(before);
    if (TControl *named = namedControl())
        nameControl(named);
}

void TLabel::setAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    appearanceChanged();
}

int TLabel::autoHeight() const
{
    if (align() == TAlign::Top || align() == TAlign::Bottom)
        return controlFont().textHeight();
    return -1;
}
