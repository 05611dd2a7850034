// Where the Windows program's start-up goes: the steps main() takes, timed
// one by one in a fresh process, with what each later step would do first
// done on its own before it (the theme opened, the faces' first text
// measured, the buttons' pictures loaded), so each figure is that part alone.
//
//   bench-startup-parts
//
// Prints one line: part=milliseconds for each part, in this order:
//   process   from the process's creation to main (loading the program and
//             the system libraries it imports, the C runtime)
//   toolkit   the layer's start: common controls, the screen's scale
//   theme     opening the themes buttons and the tab strip draw with
//   fonts     the first text measured in each of the lesson's faces
//   glyphs    the five buttons' pictures loaded from the resources
//   windows   the lesson window and its controls made (TForm1)
//   paint     shown, until every window has painted for the first time
//   total     from the process's creation to the end of the first paint

#include "Unit1.h"

#include "platform/application.h"
#include "platform/win32/paint.h"

#include "bare.h"
#include "harness.h"

#include <windows.h>

#include <uxtheme.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    const double process = bench::SinceCreation();
    double mark = bench::nowMs();
    const auto lap = [&mark] {
        const double now = bench::nowMs(), took = now - mark;
        mark = now;
        return took;
    };

    TApplication application(argc, argv);
    const double toolkit = lap();

    for (const wchar_t *part : {L"BUTTON", L"TAB"})
        if (HTHEME theme = OpenThemeData(nullptr, part))
            CloseThemeData(theme);
    const double theme = lap();

    {
        const HDC dc = CreateCompatibleDC(nullptr);
        TFont faces[] = {TFont{}, TFont{}, TFont{}};
        faces[0].name = TFont::dialogFace();
        faces[1].name = u"Tahoma";
        faces[2].name = u"Courier New";
        faces[2].cyrillic = true;
        for (TFont &face : faces) {
            face.height = 24;
            SelectObject(dc, win32::FontHandle(face));
            TEXTMETRICW metrics;
            GetTextMetricsW(dc, &metrics);
            SIZE extent;
            GetTextExtentPoint32W(dc, L"Введите x:", 10, &extent);
        }
        DeleteDC(dc);
    }
    const double fonts = lap();

    for (const char16_t *name : {u"start", u"next", u"stop", u"auto", u"pause"})
        (void)win32::KeyedGlyph::load(name, 24);
    const double glyphs = lap();

    TForm1 form;
    const double windows = lap();

    application.showMainWindow(form);
    bench::Settle();
    const double paint = lap();

    std::printf("process=%.1f toolkit=%.1f theme=%.1f fonts=%.1f glyphs=%.1f windows=%.1f paint=%.1f total=%.1f\n",
                process, toolkit, theme, fonts, glyphs, windows, paint, bench::SinceCreation());
    std::fflush(stdout);
    return 0;
}
