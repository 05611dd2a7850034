#include "platform/label.h"

#include "platform/native.h"

#include <utility>

TLabel::TLabel(TControl *parent) : TControl(parent)
{
    attach(native::MakeLabel(*this));
}

TLabel::~TLabel()
{
    if (m_focusControl && m_focusControl->m_label == this)
        m_focusControl->m_label = nullptr;
}

// The control it names takes the new words as its name.
void TLabel::setCaption(const String &caption)
{
    if (caption == m_caption)
        return;
    const String before = std::exchange(m_caption, caption);
    native()->textChanged(before);
    if (m_focusControl)
        m_focusControl->setLabel(this);
}

void TLabel::setAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    appearanceChanged();
}

void TLabel::setFocusControl(TControl *control)
{
    m_focusControl = control;
    if (control)
        control->setLabel(this);
}

int TLabel::autoHeight() const
{
    if (align() == TAlign::Top || align() == TAlign::Bottom)
        return controlFont().textHeight();
    return -1;
}
