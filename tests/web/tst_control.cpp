// What the controls hand the page reaches it unchanged, whatever the text
// holds: a text box's value, a label's text, a name for a screen reader and
// a face's name in a style; and a control stands where it was placed. Each
// is read back from the page's own element.

#define DOCTEST_CONFIG_IMPLEMENT
#include "testing.h"

#include "platform/application.h"
#include "platform/controls.h"

#include <emscripten.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// What the page holds: the element with the given id's `what` ("value",
// "text", an attribute's name, "font" for its computed font family, or
// "place" for its left, top, width and height inside its parent, "where"
// for the left and top alone),
// read as UTF-16 so that every unit comes back as the page has it.
EM_JS(int, page_read, (const char *selector, const char *what, char16_t *out, int size), {
    var e = document.querySelector(UTF8ToString(selector)), w = UTF8ToString(what);
    var v = !e ? '(no element)' : w === 'value' ? e.value : w === 'text' ? e.textContent
          : w === 'font' ? getComputedStyle(e).fontFamily
          : w === 'place' ? [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight].join(' ')
          : w === 'where' ? [e.offsetLeft, e.offsetTop].join(' ') : e.getAttribute(w);
    if (v === null) v = '(none)';
    if (out) {
        for (var i = 0; i < v.length && i < size; ++i) HEAP16[(out >> 1) + i] = v.charCodeAt(i);
    }
    return v.length;
});

String Read(const char *selector, const char *what)
{
    TApplication::processMessages();
    String text(size_t(page_read(selector, what, nullptr, 0)), u'\0');
    page_read(selector, what, text.data(), int(text.size()));
    return text;
}

// Texts that the way changes travel to the page could mistake for its own
// marks, beside ordinary ones.
struct Row {
    const char *name;
    String text;
};
const std::vector<Row> &Texts()
{
    static const std::vector<Row> rows = {
        {"plain", u"Введите x: "},
        {"tabs and blanks", u"\tif (x >= 10)  \t"},
        {"backslashes", u"C:\\lesson\\ \\e \\0 \\\\"},
        {"a backslash last", u"end\\"},
        {"separators", u"a\x1f" u"b\x1e" u"c\x1f\x1e" u"d"},
        {"a zero inside", String(u"before\0after", 12)},
        {"outside the basic plane", u"x = \U0001D465 \U0001F600"},
        {"empty", u""},
    };
    return rows;
}

struct Window {
    Window()
    {
        form.setBounds(0, 0, 300, 200);
        form.show();
    }
    TForm form;
};

} // namespace

TEST_CASE("a text box's lines reach the page as given")
{
    Window window;
    auto *memo = new TMemo(&window.form);
    memo->setBounds(0, 0, 200, 100);
    for (const Row &row : Texts()) {
        INFO(row.name);
        memo->setLines({row.text, u"second"});
        CHECK_EQ(testing::quotedUtf16(Read("textarea", "value")), testing::quotedUtf16(row.text + u"\nsecond"));
    }
}

TEST_CASE("a label's caption and a name for a screen reader reach the page as given")
{
    Window window;
    auto *label = new TLabel(&window.form);
    label->setBounds(0, 0, 200, 20);
    label->setAccessibleName(u"start");
    for (const Row &row : Texts()) {
        INFO(row.name);
        label->setCaption(row.text);
        CHECK_EQ(testing::quotedUtf16(Read("[data-control]:not(main)", "text")), testing::quotedUtf16(row.text));
        if (row.text.empty())
            continue; // an empty name is no name
        label->setAccessibleName(row.text);
        CHECK_EQ(testing::quotedUtf16(Read("[data-control]:not(main)", "aria-label")),
                 testing::quotedUtf16(row.text));
    }
}

TEST_CASE("a text box's option reaches the page as last given, however often it is given")
{
    Window window;
    auto *memo = new TMemo(&window.form);
    memo->setBounds(0, 0, 200, 100);
    // Each row is what is given before the page is next told.
    const std::vector<std::vector<bool>> rows = {{true}, {false}, {true}, {true, false}, {false, true, true}, {true}};
    for (const auto &given : rows) {
        for (const bool on : given)
            memo->setReadOnly(on);
        INFO("read-only " << given.back());
        CHECK_EQ(testing::quotedUtf16(Read("textarea", "readonly")), testing::quotedUtf16(given.back() ? u"" : u"(none)"));
    }
}

TEST_CASE("a face named outside ASCII reaches the page's style")
{
    Window window;
    auto *label = new TLabel(&window.form);
    label->setBounds(0, 0, 200, 20);
    label->setCaption(u"шрифт");
    TFont font = label->controlFont();
    font.name = u"Шрифт Ёлка";
    label->setControlFont(font);
    CHECK_EQ(testing::quotedUtf16(Read("[data-control]:not(main)", "font")),
             testing::quotedUtf16(u"\"Шрифт Ёлка\", sans-serif"));
}

TEST_CASE("a control stands where it was last placed, with no size until it is given one")
{
    Window window;
    // A label would take the size of its caption, and a button with no
    // size keeps its edges, so only where it stands is read of it.
    auto *label = new TLabel(&window.form);
    label->setCaption(u"Условный оператор");
    auto *button = new TBitBtn(&window.form);
    button->setCaption(u"Start");
    struct Place {
        const char *name;
        int left, top, width, height;
    };
    // Each row follows the one before: to a place and back to none.
    const std::vector<Place> rows = {
        {"as made", 0, 0, 0, 0},
        {"at the top left, sized", 0, 0, 120, 30},
        {"moved, no width", 15, 0, 0, 20},
        {"moved, no height", 7, 9, 40, 0},
        {"back to the top left with no size", 0, 0, 0, 0},
    };
    const auto text = [](std::initializer_list<int> numbers) {
        std::string joined;
        for (const int n : numbers)
            joined += (joined.empty() ? "" : " ") + std::to_string(n);
        return FromUtf8(joined);
    };
    for (const Place &row : rows) {
        INFO(row.name);
        if (&row != &rows.front()) {
            label->setBounds(row.left, row.top, row.width, row.height);
            button->setBounds(row.left, row.top, row.width, row.height);
        }
        CHECK_EQ(testing::quotedUtf16(Read("[data-control]:not(main):not(button)", "place")),
                 testing::quotedUtf16(text({row.left, row.top, row.width, row.height})));
        CHECK_EQ(testing::quotedUtf16(Read("button.bitbtn", "where")), testing::quotedUtf16(text({row.left, row.top})));
    }
}

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    return testing::run(argc, argv);
}
