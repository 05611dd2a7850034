/*
 * Checks which control a form's nextFocus picks, forward and back, across nested, hidden and
 * disabled controls. One global pointer holds the focus: a control's native sets it, the form's
 * native clears it, and focusWithin searches upward from it. Walk repeats the cycle of asking for
 * the next control, focusing it and noting its name; the focus must move before the next question,
 * because the search goes on from there. The few platform functions defined here take the place of
 * a toolkit's.
 */
#define DOCTEST_CONFIG_IMPLEMENT
#include "testing.h"

#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/native.h"

#include <memory>
#include <string>
#include <vector>

// The walk Tab takes through a window, with no toolkit under it: the form
// and its controls stand on natives that only keep where the focus is.

namespace {

// Shared by all the natives below and owning nothing. Null means that the window itself has the
// focus and no control does.
TControl *focus = nullptr;

class FakeNative final : public TNativeControl {
public:
    explicit FakeNative(TControl &control) : m_control(control) {}
    void boundsChanged(const TRect &) override {}
    // Climbs from the focused control through its parents, so a container also answers true for
    // its descendants. With the focus on a control in a page, both the page and the page control
    // report it.
    bool focusWithin() const override
    {
        for (TControl *c = focus; c; c = c->parent())
            if (c == &m_control)
                return true;
        return false;
    }
    void takeFocus() override { focus = &m_control; }

private:
    // The control owns this native through attach, so the reference refers to the owner.
    TControl &m_control;
};

class FakeForm final : public TNativeForm {
public:
    void boundsChanged(const TRect &) override {}
    void clientSizeChanged() override {}
    void iconChanged() override {}
    void tabOrderChanged(const std::vector<TControl *> &) override {}
    void focusWindow() override { focus = nullptr; }
    void showWindow() override {}
    void closeWindow() override {}
    bool windowShown() const override { return true; }
    void announce(const String &) override {}
};

// A control named for the test; `stop` when the focus can rest on it, as a
// button's does, and its children's too, as a page control's.
class Named final : public TControl {
public:
    // An order of -1 leaves the control unordered, which places it after the ordered ones.
    Named(TControl *parent, std::string name, int order, bool stop = true)
        : TControl(parent), m_name(std::move(name)), m_stop(stop)
    {
        setTabOrder(order);
        attach(std::make_unique<FakeNative>(*this));
    }
    // False makes a mere container or label: the walk does not rest on it but still reaches its
    // children.
    bool takesFocus() const override { return m_stop; }
    const std::string &name() const { return m_name; }

private:
    std::string m_name;
    bool m_stop;
};

std::string NameOf(TControl *control)
{
    if (!control)
        return "window";
    auto *named = dynamic_cast<Named *>(control);
    return named ? named->name() : "?";
}

// Every stop Tab (or Shift+Tab) makes from the window itself until it comes
// round to the first again, at most a dozen.
std::vector<std::string> Walk(TForm &form, bool forward)
{
    // Clears the focus first, so each walk starts from the window whatever an earlier one left
    // behind.
    form.focusWindow();
    std::vector<std::string> seen;
    // The longest list expected below has seven names, so the limit only ends a walk that never
    // returns to its first stop.
    for (int i = 0; i < 12; ++i) {
        TControl *next = form.nextFocus(forward);
        if (!next)
            break;
        next->setFocus();
        // Notes where the focus really went, not the control that was asked for, so a setFocus
        // without effect shows up in the list.
        seen.push_back(NameOf(focus));
        // With a single entry, front and back are the same one, hence the size test. A finished
        // walk has its first name at both ends, so six stops give seven names.
        if (seen.size() > 1 && seen.back() == seen.front())
            break;
    }
    return seen;
}

using Names = std::vector<std::string>;

} // namespace

std::unique_ptr<TNativeForm> native::MakeForm(TForm &)
{
    return std::make_unique<FakeForm>();
}

TContrast native::DesktopContrast(bool requested)
{
    return requested ? TContrast::High : TContrast::Standard;
}

String TFont::dialogFace()
{
    return u"Sans";
}

void ShowErrorMessage(const String &) {}

// The group has order 0 and takes no focus, so its children fill its place, g0 before g1 by their
// own order. b and b2 share order 2 and keep the order they were made in. Going back gives the
// exact reverse.
TEST_CASE("Tab walks the tab order, ties in the order they were made, unordered ones last")
{
    TForm form;
    new Named(&form, "last", -1);
    new Named(&form, "b", 2);
    new Named(&form, "a", 1);
    new Named(&form, "b2", 2);
    auto *group = new Named(&form, "group", 0, false);
    new Named(group, "g1", 1);
    new Named(group, "g0", 0);

    CHECK(Walk(form, true) == Names{"g0", "g1", "a", "b", "b2", "last", "g0"});
    CHECK(Walk(form, false) == Names{"last", "b2", "b", "a", "g1", "g0", "last"});
}

TEST_CASE("Tab passes over what is hidden or disabled, itself or by a parent")
{
    struct Case {
        const char *name;
        // The name of the one control to switch off; the flag below chooses between hiding and
        // disabling it.
        const char *off;
        bool hide;
        Names forward;
        Names back;
    };
    const Case cases[] = {
        {"a disabled button", "b", false, {"a", "pages", "p1", "c", "a"}, {"c", "p1", "pages", "a", "c"}},
        {"a hidden button", "c", true, {"a", "b", "pages", "p1", "a"}, {"p1", "pages", "b", "a", "p1"}},
        {"a hidden page's control", "sheet", true, {"a", "b", "pages", "c", "a"}, {"c", "pages", "b", "a", "c"}},
        {"a disabled page control", "pages", false, {"a", "b", "c", "a"}, {"c", "b", "a", "c"}},
        {"the first button, hidden", "a", true, {"b", "pages", "p1", "c", "b"}, {"c", "p1", "pages", "b", "c"}},
    };
    for (const Case &c : cases) {
        CAPTURE(std::string(c.name));
        TForm form;
        std::vector<Named *> all;
        all.push_back(new Named(&form, "a", 0));
        all.push_back(new Named(&form, "b", 1));
        auto *pages = new Named(&form, "pages", 2);
        all.push_back(pages);
        auto *sheet = new Named(pages, "sheet", 0, false);
        all.push_back(sheet);
        all.push_back(new Named(sheet, "p1", 0));
        all.push_back(new Named(&form, "c", 3));
        // The control is switched off before either walk. Turning off "sheet" or "pages" must also
        // remove p1, although p1 itself is never touched.
        for (Named *n : all) {
            if (n->name() != c.off)
                continue;
            if (c.hide)
                n->setVisible(false);
            else
                n->setEnabled(false);
        }
        CHECK(Walk(form, true) == c.forward);
        CHECK(Walk(form, false) == c.back);
    }
}

// While inner has the focus, pages contains it too, and a search that took pages as its start
// would lead forward to inner again instead of to b. Going back from inner stops at pages, since a
// container comes before its children. At both ends the order wraps round.
TEST_CASE("Tab goes on from the control inside a page control, not from the page control")
{
    TForm form;
    auto *a = new Named(&form, "a", 0);
    auto *pages = new Named(&form, "pages", 1);
    auto *inner = new Named(pages, "inner", 0);
    auto *b = new Named(&form, "b", 2);

    inner->setFocus();
    CHECK(form.nextFocus(true) == b);
    CHECK(form.nextFocus(false) == pages);
    pages->setFocus();
    CHECK(form.nextFocus(true) == inner);
    CHECK(form.nextFocus(false) == a);
    b->setFocus();
    CHECK(form.nextFocus(true) == a);
    a->setFocus();
    CHECK(form.nextFocus(false) == b);
}

TEST_CASE("Tab finds nothing where nothing can take the focus")
{
    TForm form;
    auto *only = new Named(&form, "only", 0);
    new Named(&form, "label", 1, false);
    // Leaves no candidate at all, since the label never takes the focus; the search then has to
    // end with null instead of circling.
    only->setEnabled(false);
    CHECK(form.nextFocus(true) == nullptr);
    CHECK(form.nextFocus(false) == nullptr);
    only->setEnabled(true);
    CHECK(form.nextFocus(true) == only);
    only->setFocus();
    // With one possible stop, the search comes round to the control that already has the focus, in
    // both directions, and does not return null.
    CHECK(form.nextFocus(true) == only);
    CHECK(form.nextFocus(false) == only);
}

int main(int argc, char **argv)
{
    return testing::run(argc, argv);
}
