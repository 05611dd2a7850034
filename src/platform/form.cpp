#include "platform/form.h"

#include "platform/native.h"

#include <utility>

#include <algorithm>
#include <climits>

TForm::TForm() : TControl(nullptr)
{
    attach(native::MakeForm(*this));
}

TForm::~TForm()
{
    // The controls go before the window they stand in.
    destroyComponents();
}

TNativeForm *TForm::nativeForm() const
{
    return static_cast<TNativeForm *>(native());
}

void TForm::setCaption(const String &caption)
{
    if (caption == m_caption)
        return;
    const String before = std::exchange(m_caption, caption);
    nativeForm()->textChanged(before);
}

void TForm::setClientSize(int width, int height)
{
    setBounds(left(), top(), width, height);
    nativeForm()->clientSizeChanged();
}

void TForm::systemColorsChanged()
{
    RefreshContrast();
    if (Contrast() == std::exchange(m_contrast, Contrast()))
        return;
    if (OnContrastChange)
        OnContrastChange(this);
}

void TForm::setIcon(const String &name)
{
    m_icon = name;
    nativeForm()->iconChanged();
}

namespace {

void CollectFocusTargets(TControl *control, std::vector<TControl *> &targets)
{
    if (control->takesFocus())
        targets.push_back(control);
    // By tab order, stable; an insertion sort, as a window's children are
    // few and std::stable_sort is 4 KB of the page's WebAssembly.
    auto key = [](TControl *c) { return c->tabOrder() < 0 ? INT_MAX : c->tabOrder(); };
    std::vector<TControl *> children = control->controls();
    for (size_t i = 1; i < children.size(); ++i) {
        TControl *moved = children[i];
        size_t j = i;
        for (; j > 0 && key(children[j - 1]) > key(moved); --j)
            children[j] = children[j - 1];
        children[j] = moved;
    }
    for (TControl *child : children)
        CollectFocusTargets(child, targets);
}

// The innermost control that holds the focus: a page control also holds
// the focus of the controls on its pages.
TControl *FindFocused(TControl *control)
{
    for (TControl *child : control->controls())
        if (TControl *found = FindFocused(child))
            return found;
    if (control->takesFocus() && control->focused())
        return control;
    return nullptr;
}

} // namespace

void TForm::updateTabOrder()
{
    std::vector<TControl *> targets;
    CollectFocusTargets(this, targets);
    nativeForm()->tabOrderChanged(targets);
}

TControl *TForm::nextFocus(bool forward)
{
    std::vector<TControl *> targets;
    CollectFocusTargets(this, targets);
    std::erase_if(targets, [](TControl *c) { return !c->reachable(); });
    if (targets.empty())
        return nullptr;
    const size_t n = targets.size();
    // The innermost that holds the focus, which comes after the page
    // control whose pages it is on.
    size_t at = n;
    for (size_t i = 0; i < n; ++i)
        if (targets[i]->focused())
            at = i;
    if (at == n)
        return forward ? targets.front() : targets.back();
    return targets[(at + (forward ? 1 : n - 1)) % n];
}

void TForm::setActiveControl(TControl *control)
{
    if (control)
        control->setFocus();
    else
        focusWindow();
}

TControl *TForm::activeControl()
{
    return FindFocused(this);
}

void TForm::focusWindow()
{
    nativeForm()->focusWindow();
}

void TForm::show()
{
    nativeForm()->showWindow();
}

void TForm::close()
{
    nativeForm()->closeWindow();
}

bool TForm::shown() const
{
    return nativeForm()->windowShown();
}

void TForm::announce(const String &text)
{
    const auto printable = std::find_if(text.begin(), text.end(), [](char16_t c) { return c > u' '; });
    if (printable == text.end())
        return;
    nativeForm()->announce(text);
}
