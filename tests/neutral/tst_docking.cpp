// Docking and anchors, which the layer works out itself: the same places in
// every home, whatever toolkit draws the panels.

#define DOCTEST_CONFIG_IMPLEMENT
#include "testing.h"

#include "platform/application.h"
#include "platform/controls.h"

#include <vector>

namespace doctest {
// Lets a failed check print a rectangle as left, top, width and height, the order the tables use.
// It has to be declared before the first comparison of two rectangles.
template <>
struct StringMaker<TRect> {
    static String convert(const TRect &r)
    {
        return ("{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.width) + ", " +
                std::to_string(r.height) + "}")
            .c_str();
    }
};
} // namespace doctest

namespace {

// A bare container of a known size to dock children in, on a window, as
// every control of a program is.
struct Box {
    Box(int w, int h) : root(new TPanel(&form))
    {
        form.setBounds(0, 0, 400, 300);
        // A bevel would take space from the client area; without one, children dock from 0, 0 over
        // the full size.
        root->setBevelOuter(TBevel::None);
        root->setBounds(0, 0, w, h);
    }
    TPanel *panel(TAlign align, int size)
    {
        auto *p = new TPanel(root);
        // Docking keeps only the extent across the docked edge. A Top panel of size 20 stays 20
        // high and is stretched to the parent's width, and a Client panel loses both.
        p->setBounds(0, 0, size, size);
        p->setAlign(align);
        return p;
    }
    // Must stay declared before root: members are built in this order, and root's panel is created
    // on the form.
    TForm form;
    TPanel *root;
};

struct Child {
    TAlign align;
    int size;
};

// The three lists run in parallel by index, so each child needs a rectangle in both of the others.
struct DockingCase {
    const char *name;
    std::vector<Child> children; // made in this order
    std::vector<TRect> rects;    // in a 200 x 100 parent
    std::vector<TRect> resized;  // after it grows to 300 x 150
};

// In the second case Left is made first, yet Top takes its 20 rows from the full width. Left then
// starts at 20 with height 80, and Client gets what remains, 170 wide from x = 30.
const DockingCase dockingCases[] = {
    {"top bottom left fill",
     {{TAlign::Top, 20}, {TAlign::Bottom, 10}, {TAlign::Left, 30}, {TAlign::Client, 0}},
     {{0, 0, 200, 20}, {0, 90, 200, 10}, {0, 20, 30, 70}, {30, 20, 170, 70}},
     {{0, 0, 300, 20}, {0, 140, 300, 10}, {0, 20, 30, 120}, {30, 20, 270, 120}}},
    {"left before top still yields to top",
     {{TAlign::Left, 30}, {TAlign::Top, 20}, {TAlign::Client, 0}},
     {{0, 20, 30, 80}, {0, 0, 200, 20}, {30, 20, 170, 80}},
     {{0, 20, 30, 130}, {0, 0, 300, 20}, {30, 20, 270, 130}}},
    {"stacked tops",
     {{TAlign::Top, 20}, {TAlign::Top, 25}, {TAlign::Top, 5}},
     {{0, 0, 200, 20}, {0, 20, 200, 25}, {0, 45, 200, 5}},
     {{0, 0, 300, 20}, {0, 20, 300, 25}, {0, 45, 300, 5}}},
    {"two lefts and a right",
     {{TAlign::Left, 30}, {TAlign::Left, 15}, {TAlign::Right, 40}, {TAlign::Client, 0}},
     {{0, 0, 30, 100}, {30, 0, 15, 100}, {160, 0, 40, 100}, {45, 0, 115, 100}},
     {{0, 0, 30, 150}, {30, 0, 15, 150}, {260, 0, 40, 150}, {45, 0, 215, 150}}},
};

} // namespace

TEST_CASE("docked children share their parent, in the order of top and bottom first, and follow its size")
{
    for (const DockingCase &row : dockingCases) {
        INFO(row.name);
        Box box(200, 100);
        std::vector<TPanel *> made;
        for (const Child &child : row.children)
            made.push_back(box.panel(child.align, child.size));
        for (size_t i = 0; i < made.size(); ++i) {
            INFO("child ", i);
            CHECK_EQ(made[i]->bounds(), row.rects[i]);
        }
        // Only the parent is resized, and the children have to follow from that call alone.
        box.root->setBounds(0, 0, 300, 150);
        for (size_t i = 0; i < made.size(); ++i) {
            INFO("child ", i, ", resized");
            CHECK_EQ(made[i]->bounds(), row.resized[i]);
        }
    }
}

// The bevel leaves a client area of 98 x 58 at 1, 1. The margins put the top panel at 1 + 3 and 1
// + 1, with width 98 - 3 - 1 = 94. The fill starts below its bottom margin at 2 + 20 + 1 = 23 and
// ends at 59, so it is 36 high.
TEST_CASE("children dock inside their parent's bevel and keep their own margins")
{
    Box box(100, 60);
    TPanel *outer = box.panel(TAlign::Client, 0); // a raised bevel of 1 px
    auto *top = new TPanel(outer);
    top->setBounds(0, 0, 10, 20);
    top->setAlignMargins(3, 1, 1, 1);
    top->setAlign(TAlign::Top);
    auto *fill = new TPanel(outer);
    fill->setAlign(TAlign::Client);
    CHECK_EQ(outer->clientArea(), TRect{1, 1, 98, 58});
    CHECK_EQ(top->bounds(), TRect{4, 2, 94, 20});
    CHECK_EQ(fill->bounds(), TRect{1, 23, 98, 36});
}

TEST_CASE("a control anchored right and bottom keeps its distances to those edges")
{
    Box box(200, 50);
    auto *label = new TLabel(box.root);
    label->setBounds(150, 30, 40, 13);
    // Set while the parent is still 200 x 50, where the label is 10 from the right edge and 7 from
    // the bottom. At 260 x 70 that gives 260 - 10 - 40 = 210 and 70 - 7 - 13 = 50.
    label->setAnchors(TAnchor::Right | TAnchor::Bottom);
    box.root->setBounds(0, 0, 260, 70);
    CHECK_EQ(label->bounds(), TRect{210, 50, 40, 13});
}

int main(int argc, char **argv)
{
    // Made before the first case and destroyed after the last, so every form in the cases lives
    // within its lifetime.
    TApplication application(argc, argv);
    return testing::run(argc, argv);
}
