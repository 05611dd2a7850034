/*
 * Stores a panel's frame, colour and caption and reports each change. Settings that alter the
 * frame's width also lay out the contents again, because clientArea shrinks by that width on every
 * side.
 */
#include "platform/panel.h"

#include "platform/native.h"

#include <utility>

TPanel::TPanel(TControl *parent) : TControl(parent)
{
    attach(native::MakePanel(*this));
}

void TPanel::setBevelOuter(TBevel bevel)
{
    m_bevel = bevel;
    frameChanged();
}

void TPanel::setSunkenEdge(bool on)
{
    m_sunkenEdge = on;
    frameChanged();
}

void TPanel::setBorderWidth(int width)
{
    m_borderWidth = width;
    frameChanged();
}

void TPanel::setBorderColor(std::optional<TColor> color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    appearanceChanged();
}

void TPanel::frameChanged()
{
    realign();
    appearanceChanged();
}

void TPanel::setCaption(const String &caption)
{
    if (caption == m_caption)
        return;
    const String before = std::exchange(m_caption, caption);
    native()->textChanged(before);
}

int TPanel::frameWidth() const
{
    // A sunken edge, a raised bevel and a border of 3 give 2 + 1 + 3 = 6.
    return (m_sunkenEdge ? 2 : 0) + (m_bevel == TBevel::Raised ? 1 : 0) + m_borderWidth;
}

TRect TPanel::clientArea() const
{
    const int f = frameWidth();
    return {f, f, width() - 2 * f, height() - 2 * f};
}
