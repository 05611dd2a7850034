// What a screen reader reads of the lesson window through the system's
// accessibility interface (Active Accessibility), asked as a screen reader
// asks: AccessibleObjectFromWindow on the window, then its children down the
// tree. Under Wine this works only inside the program's own process, so the
// test is the program: the real window, shown, and read while it runs. It
// checks the labels (the task line, the headings, the version line, the code
// view's rows and numbers): their names, roles, states, descriptions and
// places on the screen, and the events a screen reader follows a run by;
// and the listing's text box, there as soon as its page is.

#include "Unit1.h"

#define DOCTEST_CONFIG_IMPLEMENT
#include "testing.h"

#include "platform/application.h"
#include "platform/convert.h"
#include "platform/dialogs.h"

#include <windows.h>

#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Deadline = 10000;
const String Caption = u"Условный оператор. Двузначное ли число?";

std::string Utf8(const std::wstring &text)
{
    return ToUtf8(String(reinterpret_cast<const char16_t *>(text.data()), text.size()));
}
std::wstring Wide(const String &text)
{
    return std::wstring(reinterpret_cast<const wchar_t *>(text.data()), text.size());
}

// One element of the tree as a screen reader reads it.
struct Element {
    std::wstring name;
    std::wstring description;
    std::wstring value;
    long role = 0;
    long state = 0;
    RECT at{};
    std::vector<Element> children;
};

std::wstring Take(BSTR text)
{
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
}

VARIANT Self()
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

Element Read(IAccessible *object, VARIANT child)
{
    Element element;
    BSTR text = nullptr;
    if (object->get_accName(child, &text) == S_OK)
        element.name = Take(text);
    text = nullptr;
    if (object->get_accDescription(child, &text) == S_OK)
        element.description = Take(text);
    text = nullptr;
    if (object->get_accValue(child, &text) == S_OK)
        element.value = Take(text);
    VARIANT value{};
    if (object->get_accRole(child, &value) == S_OK && value.vt == VT_I4)
        element.role = value.lVal;
    VariantClear(&value);
    if (object->get_accState(child, &value) == S_OK && value.vt == VT_I4)
        element.state = value.lVal;
    VariantClear(&value);
    long left = 0, top = 0, width = 0, height = 0;
    if (object->accLocation(&left, &top, &width, &height, child) == S_OK)
        element.at = {left, top, left + width, top + height};
    return element;
}

// A window's object and what is under it: the simple elements it names by
// number, then the objects of its child windows, as a screen reader walks
// them (Wine's own objects do not hand out their child windows' objects).
Element ReadWindow(HWND window)
{
    IAccessible *object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void **>(&object))) ||
        !object)
        return {};
    Element element = Read(object, Self());
    long count = 0;
    if (SUCCEEDED(object->get_accChildCount(&count)) && count > 0) {
        std::vector<VARIANT> children(static_cast<size_t>(count));
        long got = 0;
        if (SUCCEEDED(AccessibleChildren(object, 0, count, children.data(), &got))) {
            for (long i = 0; i < got; ++i) {
                VARIANT &c = children[size_t(i)];
                VARIANT role{};
                if (c.vt == VT_I4 && object->get_accRole(c, &role) == S_OK)
                    element.children.push_back(Read(object, c));
                VariantClear(&role);
                VariantClear(&c);
            }
        }
    }
    object->Release();
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        element.children.push_back(ReadWindow(child));
    return element;
}

HWND LessonWindow()
{
    return FindWindowW(nullptr, Wide(Caption).c_str());
}

Element ReadLesson()
{
    REQUIRE(LessonWindow());
    Element root = ReadWindow(LessonWindow());
    return root;
}

void Collect(const Element &element, const std::function<bool(const Element &)> &wanted,
             std::vector<const Element *> &found)
{
    if (wanted(element))
        found.push_back(&element);
    for (const Element &child : element.children)
        Collect(child, wanted, found);
}

std::vector<const Element *> Named(const Element &root, const String &name)
{
    std::vector<const Element *> found;
    const std::wstring wanted = Wide(name);
    Collect(root, [&](const Element &e) { return e.name == wanted; }, found);
    return found;
}

std::vector<const Element *> WithRole(const Element &root, long role)
{
    std::vector<const Element *> found;
    Collect(root, [&](const Element &e) { return e.role == role; }, found);
    return found;
}

// Where a control stands on the screen: its place in the window's client
// area, from the layout, moved to the client area's place on the screen.
RECT ScreenRect(const TControl &control)
{
    POINT origin{0, 0};
    for (const TControl *c = &control; c->parent(); c = c->parent()) {
        origin.x += c->left();
        origin.y += c->top();
    }
    ClientToScreen(LessonWindow(), &origin);
    return {origin.x, origin.y, origin.x + control.width(), origin.y + control.height()};
}

std::string Describe(const RECT &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

// The one label element of that name: a static text where the label stands.
const Element &Label(const Element &root, const TLabel &label)
{
    auto found = Named(root, label.caption());
    // The control a label names is read by the label's words too.
    std::erase_if(found, [](const Element *e) { return e->role != ROLE_SYSTEM_STATICTEXT; });
    INFO("label \"", ToUtf8(label.caption()), "\"");
    REQUIRE_EQ(found.size(), 1u);
    const Element &element = *found.front();
    CHECK_EQ(Describe(element.at), Describe(ScreenRect(label)));
    // A disabled label is read as unavailable, an enabled one not.
    CHECK_EQ(bool(element.state & STATE_SYSTEM_UNAVAILABLE), !label.enabled());
    CHECK_FALSE(bool(element.state & STATE_SYSTEM_INVISIBLE));
    return element;
}

// The code view's list and its rows, in order: one for each of the
// program's lines.
std::vector<const Element *> Rows(const Element &root)
{
    const auto lists = WithRole(root, ROLE_SYSTEM_LIST);
    REQUIRE_EQ(lists.size(), 1u);
    std::vector<const Element *> rows;
    for (const Element &child : lists.front()->children)
        if (child.role == ROLE_SYSTEM_LISTITEM)
            rows.push_back(&child);
    REQUIRE_EQ(rows.size(), TForm1::LessonListing().size());
    return rows;
}

// The events a screen reader follows, as they come.
struct Event {
    DWORD event;
    std::wstring name;
};
std::vector<Event> events;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    IAccessible *accessible = nullptr;
    VARIANT which{};
    if (FAILED(AccessibleObjectFromEvent(window, DWORD(object), DWORD(child), &accessible, &which)) || !accessible)
        return;
    BSTR name = nullptr;
    accessible->get_accName(which, &name);
    events.push_back({event, Take(name)});
    accessible->Release();
    VariantClear(&which);
}

struct Lesson {
    TForm1 form;
    Lesson()
    {
        form.show();
        REQUIRE(TApplication::processMessagesUntil([this] { return form.shown(); }, Deadline));
        TApplication::processMessages();
        REQUIRE(LessonWindow());
    }
};

} // namespace

TEST_CASE("the labels read as static texts where they stand")
{
    Lesson lesson;
    const Element root = ReadLesson();
    TForm1 &form = lesson.form;
    Label(root, *form.Label4); // the task line
    Label(root, *form.Label3); // "Память:"
    Label(root, *form.Label8); // "Экран:"
    Label(root, *form.Label2); // "X:"
    Label(root, *form.Label9); // the version line
    CHECK(Utf8(Named(root, form.Label9->caption()).front()->name).rfind("if-lesson ", 0) == 0);
    // What the labels name: the memory group, the cell and the screen.
    const auto named = [&](const String &name, long role) {
        auto found = Named(root, name);
        std::erase_if(found, [role](const Element *e) { return e->role != role; });
        INFO("named \"", ToUtf8(name), "\"");
        REQUIRE_EQ(found.size(), 1u);
        return found.front();
    };
    CHECK_EQ(Describe(named(u"Память:", ROLE_SYSTEM_GROUPING)->at), Describe(ScreenRect(*form.Panel2)));
    const Element *cell = named(u"X:", ROLE_SYSTEM_TEXT);
    CHECK_EQ(Describe(cell->at), Describe(ScreenRect(*form.z_x)));
    CHECK_EQ(Utf8(cell->value), "?!");
    CHECK_EQ(Utf8(cell->description), "нет обращения");
}

TEST_CASE("the code view reads as a list of the program's rows")
{
    Lesson lesson;
    TForm1 &form = lesson.form;
    const TStrings listing = TForm1::LessonListing();
    const Element root = ReadLesson();
    const auto rows = Rows(root);
    for (size_t i = 0; i < rows.size(); ++i) {
        INFO("row ", i + 1);
        CHECK_EQ(Utf8(rows[i]->name), ToUtf8(listing[i]));
        CHECK_EQ(Describe(rows[i]->at), Describe(ScreenRect(*form.ACodeString[i])));
        CHECK(bool(rows[i]->state & STATE_SYSTEM_SELECTABLE));
        CHECK_FALSE(bool(rows[i]->state & STATE_SYSTEM_SELECTED));
        CHECK(rows[i]->description.empty());
    }
    // The row numbers are drawn beside them, each read where it stands.
    const auto &numbers = form.NPanel->controls();
    REQUIRE_EQ(numbers.size(), listing.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        const auto *number = dynamic_cast<const TLabel *>(numbers[i]);
        REQUIRE(number);
        CHECK_EQ(number->caption(), IntToStr(int(i) + 1));
        Label(root, *number);
    }
}

TEST_CASE("a run by hand: the marked row is selected and the branches described")
{
    Lesson lesson;
    TForm1 &form = lesson.form;
    SetPromptWatcher([](TPromptAccess &prompt) {
        prompt.selectAll();
        prompt.type(u"42");
        prompt.answer(TPromptAccess::Action::Ok);
    });
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SELECTION, EVENT_OBJECT_NAMECHANGE, nullptr, OnEvent,
                                               GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    REQUIRE(hook);
    events.clear();

    form.bbStart->click(); // write: row 4
    form.bbNext->click();  // readln: row 5
    form.bbNext->click();  // if: row 6
    TApplication::processMessages();
    const TStrings listing = TForm1::LessonListing();
    {
        const Element root = ReadLesson();
        const auto rows = Rows(root);
        for (size_t i = 0; i < rows.size(); ++i) {
            INFO("row ", i + 1);
            CHECK_EQ(bool(rows[i]->state & STATE_SYSTEM_SELECTED), i == 5);
        }
        CHECK_EQ(Utf8(rows[5]->description), "условие истинно");
        CHECK_EQ(Utf8(rows[6]->description), "эта ветвь выполняется");
        CHECK_EQ(Utf8(rows[7]->description), "эта ветвь пропускается");
        CHECK_EQ(Utf8(rows[8]->description), "эта ветвь пропускается");
    }

    // Each row that was marked was told selected, by its own name.
    std::vector<std::string> selected;
    for (const Event &event : events)
        if (event.event == EVENT_OBJECT_SELECTION)
            selected.push_back(Utf8(event.name));
    CHECK_EQ(selected, std::vector<std::string>{ToUtf8(listing[3]), ToUtf8(listing[4]), ToUtf8(listing[5])});

    form.bbStop->click();
    TApplication::processMessages();
    {
        const Element root = ReadLesson();
        for (const Element *row : Rows(root)) {
            CHECK_FALSE(bool(row->state & STATE_SYSTEM_SELECTED));
            CHECK(row->description.empty());
        }
    }
    UnhookWinEvent(hook);
    SetPromptWatcher(nullptr);
}

// The texts of the visible multi-line text boxes in the lesson window, as
// a screen reader reads a text box: its window's text.
std::vector<std::string> VisibleTextBoxes()
{
    std::vector<std::string> texts;
    EnumChildWindows(
        LessonWindow(),
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t kind[16] = {};
            GetClassNameW(window, kind, 16);
            if (std::wstring(kind) == L"Edit" || std::wstring(kind) == L"EDIT") {
                if (IsWindowVisible(window)) {
                    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
                    text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
                    std::erase(text, L'\r');
                    reinterpret_cast<std::vector<std::string> *>(found)->push_back(Utf8(text));
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

TEST_CASE("the listing's page, turned to as soon as the window shows, holds the listing")
{
    // Before the program's loop has had a turn: the text box of the page
    // not shown may still wait to be made then.
    TForm1 form;
    form.show();
    REQUIRE(LessonWindow());
    form.PageControl1->setActivePageIndex(1);
    std::string listing;
    for (const String &line : TForm1::LessonListing())
        listing += (listing.empty() ? "" : "\n") + ToUtf8(line);
    const std::vector<std::string> boxes = VisibleTextBoxes();
    REQUIRE_EQ(boxes.size(), 1u);
    CHECK_EQ(boxes.front(), listing);
}

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    doctest::Context context(argc, argv);
    const int status = context.run();
    CoUninitialize();
    return status;
}
