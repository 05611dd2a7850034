// The lesson window in its high-contrast look, measured from its pixels as
// painted under Wine. Hand runs with 42 and 100, in each state of a run: the
// marked row's band against the other rows, every text against its ground,
// the line under or through rows 6 to 9 as the condition comes out, the
// memory cell filled, ringed or plain, the buttons' pictures and captions
// enabled and disabled, the prompt, the tabs, the listing and an error box;
// then the desktop's colours change while the lesson runs, and change back,
// and the window follows them.
//
//   tst_contrast [--scheme FILE.reg] [--switch FILE.reg]... [--switch-standard FILE.reg]...
//                [doctest options]
//
// The program runs as with --contrast high. --scheme: the desktop's colours
// were set from that file before the program started; they are a contrast
// scheme, so the window must be drawn in them. Without it the desktop has
// Wine's own colours, which are none (white on a light blue selection, light
// grey disabled text): the window must be drawn in the layer's own set,
// black on white, white on navy, disabled text dark grey. --switch: a
// contrast scheme the desktop changes to while a run is at the condition, as
// its control panel sets it (SetSysColors, which tells every window), and
// back; the window must follow it. --switch-standard: the same with colours
// that are readable but no contrast scheme (a standard desktop's); the window
// must take the layer's own set.
//
// CONTRAST_PICTURES=folder (a Windows path) keeps the window in each state
// as BMP files.

#include "Unit1.h"

#define DOCTEST_CONFIG_IMPLEMENT
#include "testing.h"

#include "platform/application.h"
#include "platform/commandline.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/win32/control.h"
#include "platform/win32/form.h"
#include "pixels.h"

#include "version.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using pixels::AreaOf;
using pixels::Picture;
using pixels::Rgb;

constexpr int Deadline = 10000;
constexpr int TextRatio = 45; // tenths: 4.5:1 for a text
constexpr int BandRatio = 30; // 3:1 for the band and the ring

// ------------------------------------------------------------- colours

// The system colours the look is drawn in, 0xRRGGBB each.
struct Palette {
    uint32_t window;
    uint32_t windowText;
    uint32_t highlight;
    uint32_t highlightText;
    uint32_t grayText;
    uint32_t btnFace;
    uint32_t btnText;
};

// The layer's own high-contrast set, for a desktop whose colours are no
// contrast scheme: black on white, white on navy, a dark grey for disabled
// text, white faces.
constexpr Palette LayerSet{0xFFFFFF, 0x000000, 0x000080, 0xFFFFFF, 0x606060, 0xFFFFFF, 0x000000};

// A .reg file's colours by their names under Control Panel\Colors.
using Scheme = std::map<std::string, uint32_t>;

// Read before doctest runs, so it asserts nothing: empty when unreadable.
Scheme ReadScheme(const std::string &path)
{
    std::ifstream in(path);
    Scheme scheme;
    const std::regex entry(R"re(^"(\w+)"="(\d+) (\d+) (\d+)"\s*$)re");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, entry))
            scheme[m[1]] = uint32_t(std::stoi(m[2])) << 16 | uint32_t(std::stoi(m[3])) << 8 | uint32_t(std::stoi(m[4]));
    }
    return scheme;
}

constexpr const char *PaletteNames[] = {"Window",   "WindowText", "Hilight",   "HilightText",
                                        "GrayText", "ButtonFace", "ButtonText"};

// Whether the scheme names every colour of a palette.
bool Complete(const Scheme &scheme)
{
    return std::all_of(std::begin(PaletteNames), std::end(PaletteNames),
                       [&](const char *name) { return scheme.count(name) > 0; });
}

Palette PaletteOf(const Scheme &scheme)
{
    const auto named = [&](const char *name) { return scheme.at(name); };
    return {named("Window"),   named("WindowText"), named("Hilight"),   named("HilightText"),
            named("GrayText"), named("ButtonFace"), named("ButtonText")};
}

// The registry's names of the system colours, by index.
constexpr std::pair<const char *, int> ColourNames[] = {
    {"Scrollbar", COLOR_SCROLLBAR},
    {"Background", COLOR_BACKGROUND},
    {"ActiveTitle", COLOR_ACTIVECAPTION},
    {"InactiveTitle", COLOR_INACTIVECAPTION},
    {"Menu", COLOR_MENU},
    {"Window", COLOR_WINDOW},
    {"WindowFrame", COLOR_WINDOWFRAME},
    {"MenuText", COLOR_MENUTEXT},
    {"WindowText", COLOR_WINDOWTEXT},
    {"TitleText", COLOR_CAPTIONTEXT},
    {"ActiveBorder", COLOR_ACTIVEBORDER},
    {"InactiveBorder", COLOR_INACTIVEBORDER},
    {"AppWorkSpace", COLOR_APPWORKSPACE},
    {"Hilight", COLOR_HIGHLIGHT},
    {"HilightText", COLOR_HIGHLIGHTTEXT},
    {"ButtonFace", COLOR_BTNFACE},
    {"ButtonShadow", COLOR_BTNSHADOW},
    {"GrayText", COLOR_GRAYTEXT},
    {"ButtonText", COLOR_BTNTEXT},
    {"InactiveTitleText", COLOR_INACTIVECAPTIONTEXT},
    {"ButtonHilight", COLOR_BTNHIGHLIGHT},
    {"ButtonDkShadow", COLOR_3DDKSHADOW},
    {"ButtonLight", COLOR_3DLIGHT},
    {"InfoText", COLOR_INFOTEXT},
    {"InfoWindow", COLOR_INFOBK},
    {"ButtonAlternateFace", 25},
    {"HotTrackingColor", COLOR_HOTLIGHT},
    {"GradientActiveTitle", COLOR_GRADIENTACTIVECAPTION},
    {"GradientInactiveTitle", COLOR_GRADIENTINACTIVECAPTION},
    {"MenuHilight", COLOR_MENUHILIGHT},
    {"MenuBar", COLOR_MENUBAR},
};

// Sets the desktop's colours as its control panel does.
void SetDesktopColours(const std::vector<std::pair<int, COLORREF>> &colours)
{
    std::vector<int> indexes;
    std::vector<COLORREF> values;
    for (const auto &[index, value] : colours) {
        indexes.push_back(index);
        values.push_back(value);
    }
    REQUIRE(SetSysColors(int(indexes.size()), indexes.data(), values.data()));
}

std::vector<std::pair<int, COLORREF>> ColoursOf(const Scheme &scheme)
{
    std::vector<std::pair<int, COLORREF>> colours;
    for (const auto &[name, index] : ColourNames)
        if (const auto it = scheme.find(name); it != scheme.end())
            colours.emplace_back(index, pixels::AsColorRef(it->second));
    return colours;
}

std::vector<std::pair<int, COLORREF>> DesktopColours()
{
    std::vector<std::pair<int, COLORREF>> colours;
    for (const auto &entry : ColourNames)
        colours.emplace_back(entry.second, GetSysColor(entry.second));
    return colours;
}

// The contrast ratio of two colours, 1 to 21, from their relative luminance
// as accessibility guidelines define it.
double Luminance(uint32_t pixel)
{
    const auto channel = [](uint32_t value) {
        const double c = double(value & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(pixel >> 16) + 0.7152 * channel(pixel >> 8) + 0.0722 * channel(pixel);
}

double Ratio(uint32_t a, uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool AtLeast(double ratio, int tenths)
{
    return ratio * 10 >= tenths;
}

// --------------------------------------------------------- measurements

// The lowest ratio seen for each element, printed at the end.
std::map<std::string, double> &Lowest()
{
    static std::map<std::string, double> lowest;
    return lowest;
}

// Said after each element's name: which of the desktop's colours it was seen in.
std::string &Phase()
{
    static std::string phase;
    return phase;
}

void Note(const std::string &element, double ratio)
{
    auto [it, added] = Lowest().emplace(element + Phase(), ratio);
    if (!added)
        it->second = std::min(it->second, ratio);
}

RECT Inset(RECT r, int by)
{
    InflateRect(&r, -by, -by);
    return r;
}

std::map<uint32_t, int> Histogram(const Picture &shot, const RECT &r)
{
    std::map<uint32_t, int> count;
    for (int y = std::max(0, int(r.top)); y < std::min(shot.height, int(r.bottom)); ++y)
        for (int x = std::max(0, int(r.left)); x < std::min(shot.width, int(r.right)); ++x)
            ++count[shot.at(x, y)];
    return count;
}

// The most frequent colour but those in `besides`; `n` its pixels.
uint32_t MostFrequent(const std::map<uint32_t, int> &count, const std::vector<uint32_t> &besides, int *n = nullptr)
{
    uint32_t most = 0;
    int seen = 0;
    for (const auto &[pixel, k] : count) {
        if (k > seen && std::find(besides.begin(), besides.end(), pixel) == besides.end()) {
            most = pixel;
            seen = k;
        }
    }
    if (n)
        *n = seen;
    return most;
}

// Whether `pixel` lies between `a` and `b` in every channel, as the edge of
// a smoothed letter of colour `b` on `a` does.
bool Between(uint32_t pixel, uint32_t a, uint32_t b)
{
    for (const int shift : {16, 8, 0}) {
        const int p = int(pixel >> shift & 0xFF), x = int(a >> shift & 0xFF), y = int(b >> shift & 0xFF);
        if (p < std::min(x, y) - 1 || p > std::max(x, y) + 1)
            return false;
    }
    return true;
}

// A text as it shows in `r`: the ground is the area's most frequent colour,
// the ink the next; `foreign` counts the pixels of any colour that is no
// blend of the two (an embossed copy, a picture).
struct Text {
    uint32_t ground = 0;
    uint32_t ink = 0;
    int inkPixels = 0;
    int foreign = 0;
    double ratio = 1;
};

Text Measure(const Picture &shot, const RECT &r)
{
    const auto count = Histogram(shot, r);
    Text text;
    text.ground = MostFrequent(count, {});
    text.ink = MostFrequent(count, {text.ground}, &text.inkPixels);
    for (const auto &[pixel, k] : count)
        if (!Between(pixel, text.ground, text.ink))
            text.foreign += k;
    text.ratio = Ratio(text.ground, text.ink);
    return text;
}

// A text in `r` of the colours expected, readable on its ground.
void CheckText(const Picture &shot, const RECT &r, const std::string &element, uint32_t ground, uint32_t ink)
{
    INFO(element);
    const Text text = Measure(shot, r);
    CHECK_MESSAGE(text.ground == ground, "ground ", Rgb(text.ground), ", not ", Rgb(ground));
    CHECK_MESSAGE(text.ink == ink, "text ", Rgb(text.ink), ", not ", Rgb(ink));
    CHECK_MESSAGE(text.inkPixels >= 10, "only ", text.inkPixels, " pixels of text");
    CHECK_MESSAGE(AtLeast(text.ratio, TextRatio), "text ", Rgb(text.ink), " on ", Rgb(text.ground), " is ",
                  text.ratio, ":1");
    Note(element, text.ratio);
}

// A line under or through a row's text, found from the pixels: a run of the
// ink across most of the text's width, below the baseline or above it. The
// baseline is where most columns of the letters end.
enum class Line { None, Under, Through };

const char *LineName(Line line)
{
    return line == Line::Under ? "under" : line == Line::Through ? "through" : "none";
}

Line FindLine(const Picture &shot, const RECT &r, uint32_t ink)
{
    const int left = std::max(0, int(r.left)), right = std::min(shot.width, int(r.right));
    const int top = std::max(0, int(r.top)), bottom = std::min(shot.height, int(r.bottom));
    int inkLeft = INT_MAX, inkRight = INT_MIN;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (shot.at(x, y) == ink) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    if (inkLeft > inkRight)
        return Line::None;
    std::vector<bool> across(size_t(bottom - top), false);
    std::vector<int> lineRows;
    for (int y = top; y < bottom; ++y) {
        int run = 0, longest = 0;
        for (int x = left; x < right; ++x) {
            run = shot.at(x, y) == ink ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest * 10 >= (inkRight - inkLeft + 1) * 6) {
            across[size_t(y - top)] = true;
            lineRows.push_back(y);
        }
    }
    if (lineRows.empty())
        return Line::None;
    std::map<int, int> ends; // the lowest ink of each column, the line left out
    for (int x = left; x < right; ++x) {
        for (int y = bottom - 1; y >= top; --y) {
            if (!across[size_t(y - top)] && shot.at(x, y) == ink) {
                ++ends[y];
                break;
            }
        }
    }
    int baseline = 0, most = 0;
    for (const auto &[y, k] : ends)
        if (k > most) {
            baseline = y;
            most = k;
        }
    const int line = lineRows[lineRows.size() / 2];
    return line > baseline ? Line::Under : Line::Through;
}

// How the memory cell marks its state: plain, filled in the selection's
// colour (written) or ringed with it (read).
enum class Mark { Plain, Fill, Ring };

const char *MarkName(Mark mark)
{
    return mark == Mark::Fill ? "fill" : mark == Mark::Ring ? "ring" : "plain";
}

struct CellSeen {
    Mark mark = Mark::Plain;
    uint32_t fill = 0;
    uint32_t band = 0;
};

// The band lies inside the 2 px sunken edge and the 1 px bevel.
CellSeen SeeCell(const Picture &shot, const RECT &cell, int band, const Palette &palette)
{
    const RECT outer = Inset(cell, 3), inner = Inset(cell, 3 + band);
    auto bandCount = Histogram(shot, outer);
    for (const auto &[pixel, k] : Histogram(shot, inner))
        bandCount[pixel] -= k;
    CellSeen seen;
    seen.band = MostFrequent(bandCount, {});
    seen.fill = MostFrequent(Histogram(shot, inner), {});
    if (seen.fill == palette.highlight)
        seen.mark = Mark::Fill;
    else if (seen.band != seen.fill)
        seen.mark = Mark::Ring;
    return seen;
}

// The colours of a button's picture, as its BITMAP resource has them, but
// the transparent one (the bottom-left pixel's).
std::vector<uint32_t> PictureColours(const String &name)
{
    const win32::UniqueBitmap bitmap(static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), win32::Wide(name), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    REQUIRE_MESSAGE(bitmap, "no picture ", ToUtf8(name));
    BITMAP info{};
    REQUIRE(GetObjectW(bitmap.get(), sizeof info, &info));
    pixels::Canvas canvas(info.bmWidth, info.bmHeight);
    const win32::UniqueDc source(CreateCompatibleDC(nullptr));
    const win32::Selected selected(source.get(), bitmap.get());
    REQUIRE(BitBlt(canvas.dc(), 0, 0, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCCOPY));
    const Picture picture = canvas.picture();
    const uint32_t key = picture.at(0, picture.height - 1);
    std::vector<uint32_t> colours;
    for (const uint32_t pixel : picture.pixels)
        if ((pixel & 0xFFFFFF) != key && std::find(colours.begin(), colours.end(), pixel & 0xFFFFFF) == colours.end())
            colours.push_back(pixel & 0xFFFFFF);
    return colours;
}

// A button's face inside its frame: the face's colour, the caption's pixels
// in the colour expected, and the picture's: its colours but the face's and
// the caption's.
struct ButtonSeen {
    uint32_t face = 0;
    int captionPixels = 0;
    int picturePixels = 0;
};

ButtonSeen SeeButton(const Picture &shot, const RECT &button, uint32_t caption, const std::vector<uint32_t> &picture)
{
    const auto count = Histogram(shot, Inset(button, 3));
    ButtonSeen seen;
    seen.face = MostFrequent(count, {});
    for (const auto &[pixel, k] : count) {
        if (pixel == caption)
            seen.captionPixels += k;
        else if (pixel != seen.face && std::find(picture.begin(), picture.end(), pixel) != picture.end())
            seen.picturePixels += k;
    }
    return seen;
}

// A child window's client area in the coordinates of `top`'s client area.
RECT ClientIn(HWND child, HWND top)
{
    RECT r{};
    GetClientRect(child, &r);
    MapWindowPoints(child, top, reinterpret_cast<POINT *>(&r), 2);
    return r;
}

// ------------------------------------------------------------ the window

struct Run {
    Palette palette;
    std::string name; // for the pictures
};

Run &ThisRun()
{
    static Run run{LayerSet, "layer"};
    return run;
}

// Colours the desktop changes to while a run goes on.
struct Switch {
    std::string name; // the file's, without its folder and extension
    Scheme colours;
    bool contrastScheme;
};

std::vector<Switch> &Switches()
{
    static std::vector<Switch> switches;
    return switches;
}

HWND Handle(const TControl *control)
{
    return win32::WindowOf(control)->handle();
}

Picture Capture(TForm1 &form)
{
    const HWND window = Handle(&form);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    TApplication::processMessages();
    return pixels::Capture(window);
}

void KeepPicture(const Picture &shot, const std::string &name)
{
    if (const char *folder = std::getenv("CONTRAST_PICTURES"))
        pixels::SaveBmp(shot, {0, 0, shot.width, shot.height},
                        std::string(folder) + "\\" + ThisRun().name + "-" + name + ".bmp");
}

// What each state of a run must show.
struct State {
    const char *name;
    int marked;          // the row marked, 0: none
    Mark cell;
    bool lines;          // rows 6 to 9 lined by the outcome
    const char *enabled; // the buttons enabled, in the order Start Next Stop Auto Pause: 1 or 0
};

// Rows 6 to 9 for a number whose condition holds or fails.
Line Expected(int row, bool holds)
{
    const bool runs = row == 6 || row == 7 ? holds : !holds;
    return runs ? Line::Under : Line::Through;
}

// The texts of the code view, the headings, the task and version lines,
// the screen and the tabs, in the colours of the palette.
void CheckTexts(TForm1 &form, const Picture &shot, const Palette &p, int marked)
{
    for (size_t i = 0; i < form.ACodeString.size(); ++i) {
        const bool selected = int(i) + 1 == marked;
        CheckText(shot, AreaOf(form.ACodeString[i]), selected ? "marked row" : "row", selected ? p.highlight : p.window,
                  selected ? p.highlightText : p.windowText);
    }
    for (const TControl *number : form.NPanel->controls())
        CheckText(shot, AreaOf(number), "row number", p.window, p.grayText);
    const std::pair<const TLabel *, const char *> disabled[] = {
        {form.Label3, "\"Память:\" (disabled)"}, {form.Label8, "\"Экран:\" (disabled)"}, {form.Label2, "\"X:\" (disabled)"}};
    for (const auto &[label, name] : disabled) {
        CheckText(shot, AreaOf(label), name, p.btnFace, p.grayText);
        // Flat: no copy of the text in a colour of its own, as embossing adds.
        const int foreign = Measure(shot, AreaOf(label)).foreign;
        CHECK_MESSAGE(foreign == 0, name, " has ", foreign, " pixels of a third colour");
    }
    CheckText(shot, AreaOf(form.Label4), "task line", p.btnFace, p.windowText);
    CheckText(shot, AreaOf(form.Label9), "version line", p.btnFace, p.windowText);
    if (form.mOut->count() > 0)
        CheckText(shot, ClientIn(Handle(form.mOut), Handle(&form)), "screen", p.window, p.windowText);
    const HWND tabs = Handle(form.PageControl1);
    const int count = int(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    REQUIRE(count == 2);
    for (int i = 0; i < count; ++i) {
        RECT tab{};
        REQUIRE(SendMessageW(tabs, TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&tab)));
        MapWindowPoints(tabs, Handle(&form), reinterpret_cast<POINT *>(&tab), 2);
        CheckText(shot, Inset(tab, 2), "tab caption", p.btnFace, p.btnText);
    }
}

void CheckBand(TForm1 &form, const Picture &shot, int marked)
{
    if (marked < 1)
        return;
    const uint32_t band = Measure(shot, AreaOf(form.ACodeString[size_t(marked - 1)])).ground;
    for (size_t i = 0; i < form.ACodeString.size(); ++i) {
        if (int(i) + 1 == marked)
            continue;
        const uint32_t other = Measure(shot, AreaOf(form.ACodeString[i])).ground;
        INFO("row ", i + 1, " against the marked row ", marked);
        CHECK_MESSAGE(AtLeast(Ratio(band, other), BandRatio), "band ", Rgb(band), " on ", Rgb(other), " is ",
                      Ratio(band, other), ":1");
        Note("band vs other rows", Ratio(band, other));
    }
}

void CheckLines(TForm1 &form, const Picture &shot, const Palette &p, int marked, std::optional<bool> holds)
{
    for (size_t i = 0; i < form.ACodeString.size(); ++i) {
        const int row = int(i) + 1;
        const Line expected = holds && row >= 6 && row <= 9 ? Expected(row, *holds) : Line::None;
        const Line seen = FindLine(shot, AreaOf(form.ACodeString[i]), row == marked ? p.highlightText : p.windowText);
        INFO("row ", row);
        CHECK_MESSAGE(seen == expected, "a line ", LineName(seen), " the text, not ", LineName(expected));
    }
}

void CheckCell(TForm1 &form, const Picture &shot, const Palette &p, Mark expected)
{
    const CellSeen seen = SeeCell(shot, AreaOf(form.z_x), win32::Scaled(form.z_x->borderWidth()), p);
    CHECK_MESSAGE(seen.mark == expected, "the cell is ", MarkName(seen.mark), ", not ", MarkName(expected));
    const uint32_t fill = expected == Mark::Fill ? p.highlight : p.window;
    CHECK_MESSAGE(seen.fill == fill, "the cell's fill is ", Rgb(seen.fill), ", not ", Rgb(fill));
    if (expected == Mark::Ring) {
        CHECK_MESSAGE(seen.band == p.highlight, "the ring is ", Rgb(seen.band), ", not ", Rgb(p.highlight));
        CHECK_MESSAGE(AtLeast(Ratio(seen.band, seen.fill), BandRatio), "ring ", Rgb(seen.band), " on ",
                      Rgb(seen.fill), " is ", Ratio(seen.band, seen.fill), ":1");
        Note("cell ring vs window", Ratio(seen.band, seen.fill));
    }
    const RECT caption = Inset(AreaOf(form.z_x), 3 + win32::Scaled(form.z_x->borderWidth()));
    CheckText(shot, caption, std::string("cell caption (") + MarkName(expected) + ")", fill,
              expected == Mark::Fill ? p.highlightText : p.windowText);
}

void CheckButtons(TForm1 &form, const Picture &shot, const Palette &p, const char *enabled)
{
    const TBitBtn *buttons[] = {form.bbStart, form.bbNext, form.bbStop, form.bbAuto, form.bbPauseAuto};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const bool on = enabled[i] == '1';
        INFO(ToUtf8(buttons[i]->caption()), on ? " enabled" : " disabled");
        REQUIRE(buttons[i]->enabled() == on);
        const uint32_t caption = on ? p.btnText : p.grayText;
        const ButtonSeen seen = SeeButton(shot, AreaOf(buttons[i]), caption, PictureColours(buttons[i]->glyph()));
        CHECK_MESSAGE(seen.face == p.btnFace, "face ", Rgb(seen.face), ", not ", Rgb(p.btnFace));
        CHECK_MESSAGE(seen.captionPixels >= 20, "only ", seen.captionPixels, " pixels of the caption in ", Rgb(caption));
        const double ratio = Ratio(caption, seen.face);
        CHECK_MESSAGE(AtLeast(ratio, TextRatio), "caption ", Rgb(caption), " on ", Rgb(seen.face), " is ", ratio, ":1");
        Note(on ? "button caption (enabled)" : "button caption (disabled)", ratio);
        // The picture is what tells a disabled button, whatever the colours.
        if (on)
            CHECK_MESSAGE(seen.picturePixels >= 100, "the picture shows only ", seen.picturePixels, " pixels");
        else
            CHECK_MESSAGE(seen.picturePixels == 0, "a disabled button shows ", seen.picturePixels,
                          " pixels of a picture");
    }
}

// The prompt as it shows, its number typed: the question, the edit box and
// both buttons, in the palette's colours.
void CheckPrompt(const Palette &p)
{
    const HWND dialog = GetActiveWindow();
    // Inside the prompt's loop a failure must not throw.
    CHECK_MESSAGE(dialog, "no prompt is active");
    if (!dialog)
        return;
    const Picture shot = pixels::Capture(dialog);
    KeepPicture(shot, "prompt");
    CheckText(shot, ClientIn(GetDlgItem(dialog, 100), dialog), "prompt's question", p.btnFace, p.windowText);
    CheckText(shot, Inset(ClientIn(GetDlgItem(dialog, 101), dialog), 1), "prompt's edit box", p.window, p.windowText);
    for (const int id : {IDOK, IDCANCEL})
        CheckText(shot, Inset(ClientIn(GetDlgItem(dialog, id), dialog), 3), "prompt's buttons", p.btnFace, p.btnText);
}

// Types `number` into each prompt, looks at it and answers it: OK, or Enter,
// which must still mean OK with the buttons drawn by the dialog.
void AnswerPrompts(const String &number, const Palette &palette, int &prompts,
                   TPromptAccess::Action answer = TPromptAccess::Action::Ok)
{
    SetPromptWatcher([number, palette, &prompts, answer](TPromptAccess &prompt) {
        ++prompts;
        prompt.selectAll();
        prompt.type(number);
        // The dialog's loop shows it once its queue is empty, after this.
        const HWND dialog = GetActiveWindow();
        ShowWindow(dialog, SW_SHOW);
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        CheckPrompt(palette);
        prompt.answer(answer);
    });
}

void Show(TForm1 &form)
{
    form.show();
    REQUIRE(TApplication::processMessagesUntil([&] { return form.shown(); }, Deadline));
    TApplication::processMessages();
}

void Press(TBitBtn *button)
{
    REQUIRE_MESSAGE(button->enabled(), ToUtf8(button->caption()), " is disabled");
    button->click();
    TApplication::processMessages();
}

// ------------------------------------------------------------------ tests

TEST_CASE("a hand run in high contrast: every text readable, the band, the lines, the cell and the buttons")
{
    const Palette &p = ThisRun().palette;
    const State states[] = {
        {"at rest", 0, Mark::Plain, false, "10010"},
        {"after Start", 4, Mark::Plain, false, "01101"},
        {"x read", 5, Mark::Fill, false, "01101"},
        {"the condition", 6, Mark::Ring, true, "01101"},
        {"the branch", 0, Mark::Ring, true, "01101"}, // the marked row depends on x
        {"after the end", 0, Mark::Plain, false, "10010"}, // the last statement ended the run
    };
    struct Number {
        const char16_t *text;
        int value;
        bool holds;
        int branchRow;
        TPromptAccess::Action answer;
    };
    for (const Number number : {Number{u"42", 42, true, 7, TPromptAccess::Action::Enter},
                                Number{u"100", 100, false, 9, TPromptAccess::Action::Ok}}) {
        const std::string x = ToUtf8(number.text);
        SUBCASE(("x = " + x).c_str())
        {
            int prompts = 0;
            AnswerPrompts(number.text, p, prompts, number.answer);
            TForm1 form;
            Show(form);
            for (const State &state : states) {
                INFO("x = ", x, ", ", state.name);
                if (std::string(state.name) == "after Start")
                    Press(form.bbStart);
                else if (std::string(state.name) != "at rest")
                    Press(form.bbNext);
                if (std::string(state.name) == "x read")
                    REQUIRE_MESSAGE(form.x_x == number.value, "x is ", form.x_x);
                const int marked = std::string(state.name) == "the branch" ? number.branchRow : state.marked;
                const Picture shot = Capture(form);
                KeepPicture(shot, x + "-" + state.name);
                CheckTexts(form, shot, p, marked);
                CheckBand(form, shot, marked);
                CheckLines(form, shot, p, marked, state.lines ? std::optional<bool>(number.holds) : std::nullopt);
                CheckCell(form, shot, p, state.cell);
                CheckButtons(form, shot, p, state.enabled);
            }
            CHECK(prompts == 1);
            // The listing to copy, on the other page.
            form.PageControl1->setActivePageIndex(1);
            const Picture listing = Capture(form);
            KeepPicture(listing, x + "-listing");
            CheckText(listing, ClientIn(Handle(form.Memo1), Handle(&form)), "listing", p.window, p.windowText);
            SetPromptWatcher({});
        }
    }
}

TEST_CASE("a button with the keyboard's focus shows it in high contrast")
{
    const Palette &p = ThisRun().palette;
    TForm1 form;
    Show(form);
    const RECT button = AreaOf(form.bbStart);
    const Picture before = Capture(form);
    form.bbStart->setFocus();
    win32::ShowKeyboardCues(Handle(form.bbStart));
    TApplication::processMessages();
    REQUIRE(form.bbStart->focused());
    const Picture after = Capture(form);
    KeepPicture(after, "focus");
    // What the focus adds to the button, and how it stands out of the face.
    std::map<uint32_t, int> added;
    for (int y = button.top; y < button.bottom; ++y)
        for (int x = button.left; x < button.right; ++x)
            if (after.at(x, y) != before.at(x, y))
                ++added[after.at(x, y)];
    int n = 0;
    const uint32_t mark = MostFrequent(added, {}, &n);
    const int perimeter = int(button.right - button.left + button.bottom - button.top);
    CHECK_MESSAGE(n >= perimeter / 2, "the focus changes only ", n, " pixels of the button");
    CHECK_MESSAGE(AtLeast(Ratio(mark, p.btnFace), BandRatio), "the focus, ", Rgb(mark), ", on ", Rgb(p.btnFace), " is ",
                  Ratio(mark, p.btnFace), ":1");
    Note("focus rectangle vs face", Ratio(mark, p.btnFace));
}

TEST_CASE("an error box in high contrast is readable")
{
    TForm1 form;
    Show(form);
    struct Seen {
        bool found = false;
        Text text;
        Text button;
    };
    static Seen seen;
    static const String message = u"Тест: сообщение об ошибке";
    seen = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND box = FindWindowW(L"#32770", L"" IFLESSON_NAME);
        if (!box || seen.found)
            return;
        HWND text = nullptr;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (win32::WindowText(child) == message)
                text = child;
        if (!text)
            return;
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const Picture shot = pixels::Capture(box);
        KeepPicture(shot, "error box");
        seen.found = true;
        seen.text = Measure(shot, ClientIn(text, box));
        seen.button = Measure(shot, Inset(ClientIn(GetDlgItem(box, IDOK), box), 3));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    REQUIRE(timer);
    ShowErrorMessage(message);
    KillTimer(nullptr, timer);
    REQUIRE_MESSAGE(seen.found, "no error box with the text was seen");
    for (const auto &[name, text] : {std::pair{"error box's text", seen.text}, std::pair{"error box's button", seen.button}}) {
        INFO(name);
        CHECK_MESSAGE(text.inkPixels >= 10, "only ", text.inkPixels, " pixels of text");
        CHECK_MESSAGE(AtLeast(text.ratio, TextRatio), "text ", Rgb(text.ink), " on ", Rgb(text.ground), " is ",
                      text.ratio, ":1");
        Note(name, text.ratio);
    }
}

TEST_CASE("the window follows the desktop's colours when they change while it runs")
{
    REQUIRE_MESSAGE(!Switches().empty(), "no --switch names colours to change to");
    const Palette before = ThisRun().palette;
    const auto original = DesktopColours();
    int prompts = 0;
    AnswerPrompts(u"42", before, prompts);
    TForm1 form;
    Show(form);
    Press(form.bbStart);
    Press(form.bbNext);
    Press(form.bbNext);
    REQUIRE(prompts == 1);
    SetPromptWatcher({});

    const auto look = [&](const std::string &when, const Palette &p) {
        INFO(when);
        const Picture shot = Capture(form);
        KeepPicture(shot, "42-" + when);
        CheckTexts(form, shot, p, 6);
        CheckBand(form, shot, 6);
        CheckLines(form, shot, p, 6, true);
        CheckCell(form, shot, p, Mark::Ring);
        CheckButtons(form, shot, p, "01101");
    };
    look("before a change", before);
    for (const Switch &to : Switches()) {
        SetDesktopColours(ColoursOf(to.colours));
        TApplication::processMessages();
        Phase() = ", changed to " + to.name;
        // A contrast scheme is drawn in; other colours give the layer's own set.
        look("changed to " + to.name, to.contrastScheme ? PaletteOf(to.colours) : LayerSet);
        Phase().clear();
        SetDesktopColours(original);
        TApplication::processMessages();
        look("changed back from " + to.name, before);
    }
}

} // namespace

// The program is started as with --contrast high; --scheme and --switch
// name the .reg files of the desktop's colours; the rest goes to doctest.
int main(int argc, char **argv)
{
    std::vector<char *> rest{argv[0]};
    std::optional<std::string> scheme;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scheme") == 0 && i + 1 < argc)
            scheme = argv[++i];
        else if ((std::strcmp(argv[i], "--switch") == 0 || std::strcmp(argv[i], "--switch-standard") == 0) &&
                 i + 1 < argc) {
            const bool contrastScheme = std::strcmp(argv[i], "--switch") == 0;
            std::string name = argv[++i];
            const Scheme colours = ReadScheme(name);
            name = name.substr(name.find_last_of("\\/") + 1);
            name = name.substr(0, name.rfind('.'));
            if (!Complete(colours)) {
                std::fprintf(stderr, "tst_contrast: %s names not every colour of a palette\n", argv[i]);
                return 1;
            }
            Switches().push_back({name, colours, contrastScheme});
        } else
            rest.push_back(argv[i]);
    }
    const TCommandLine options = ReadCommandLine({argv[0], "--contrast", "high"});
    if (options.exitCode || !options.highContrast) {
        std::fputs("tst_contrast: --contrast high is refused\n", stderr);
        return 1;
    }
    RequestHighContrast(true);
    if (scheme) {
        const Scheme colours = ReadScheme(*scheme);
        if (!Complete(colours)) {
            std::fprintf(stderr, "tst_contrast: %s names not every colour of a palette\n", scheme->c_str());
            return 1;
        }
        ThisRun() = {PaletteOf(colours), "scheme"};
        // The desktop has them: the runner set them before the program started.
        for (const auto &[name, index] : ColourNames) {
            if (const auto it = colours.find(name);
                it != colours.end() && pixels::AsPixel(GetSysColor(index)) != it->second) {
                std::fprintf(stderr, "tst_contrast: the desktop's %s is %s, not %s as in %s\n", name,
                             Rgb(pixels::AsPixel(GetSysColor(index))).c_str(), Rgb(it->second).c_str(),
                             scheme->c_str());
                return 1;
            }
        }
    }
    int count = int(rest.size());
    TApplication application(count, rest.data());
    const int status = testing::run(count, rest.data());
    std::printf("lowest contrast ratio seen, by element (%s):\n", ThisRun().name.c_str());
    for (const auto &[element, ratio] : Lowest())
        std::printf("  %-28s %5.2f:1\n", element.c_str(), ratio);
    return status;
}
