/*
 * Keeps a button's caption and glyph name, passes changes on to its toolkit half, and turns
 * presses reported by that half into OnClick.
 */
#include "platform/bitbtn.h"

#include "platform/dialogs.h"
#include "platform/native.h"

#include <utility>

#include <algorithm>

TBitBtn::TBitBtn(TControl *parent) : TControl(parent)
{
    attach(native::MakeBitBtn(*this));
    setParentBackground(true);
}

TNativeBitBtn *TBitBtn::nativeButton() const
{
    return static_cast<TNativeBitBtn *>(native());
}

void TBitBtn::setCaption(const String &caption)
{
    if (caption == m_caption)
        return;
    // m_caption must hold the new text before the toolkit half is told, so the old one is saved
    // for it here.
    const String before = std::exchange(m_caption, caption);
    nativeButton()->textChanged(before);
}

void TBitBtn::setGlyph(const String &name)
{
    m_glyph = name;
    nativeButton()->glyphChanged();
}

void TBitBtn::click()
{
    nativeButton()->click();
}

void TBitBtn::clicked()
{
    // A button behind an open prompt would start a second step inside the
    // one that asks.
    if (TModalScope::open())
        return;
    Dispatch([this] {
        if (OnClick)
            OnClick(this);
    });
}

TBitBtn *TBitBtn::neighbour(bool forward)
{
    if (!parent())
        return this;
    std::vector<TBitBtn *> buttons;
    // This button is listed even when not reachable, so the search below finds it.
    for (TControl *c : parent()->controls())
        if (auto *b = dynamic_cast<TBitBtn *>(c); b && (b == this || b->reachable()))
            buttons.push_back(b);
    const auto at = std::find(buttons.begin(), buttons.end(), this) - buttons.begin();
    const auto n = std::ssize(buttons);
    // Going back is n - 1 steps forward: with three buttons, back from 0 gives 2.
    return buttons[size_t((at + (forward ? 1 : n - 1)) % n)];
}
