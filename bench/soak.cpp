// A school day in one window: N runs by hand, one after another, in the real
// lesson window on whatever display QT_QPA_PLATFORM names (the X server when
// run from tools/soak.sh). Each run is Start, Next (the prompt, answered "12"
// through its controls), Stop; with --no-prompt it is Start, Stop.
//
// Every --every runs it prints resident memory and the allocator's own
// figures, so memory that each run leaves behind shows as a steady climb.
// Figures, not a test: nothing here passes or fails.
//
//   bench-soak [--runs N] [--every K] [--no-prompt]

#include "Unit1.h"

#include "dialogscript.h"
#include "harness.h"
#include "platform/application.h"
#include "platform/qt/widget.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

struct Memory {
    long rssKb = 0;
    size_t inUse = 0;  // bytes handed out by malloc and not freed
    size_t heap = 0;   // bytes malloc holds from the system
};

Memory memory()
{
    Memory m;
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    if (statm >> pages >> resident)
        m.rssKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
    const struct mallinfo2 info = mallinfo2();
    m.inUse = info.uordblks + info.hblkhd;
    m.heap = info.arena + info.hblkhd;
    return m;
}

// Counts the paint events of the open prompt's widgets: a prompt is answered
// only once it has been drawn, as a person sees it before typing.
class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    int painted = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window()->objectName() != u"InputQuery")
            return false;
        if (event->type() == QEvent::Show && watched->objectName() == u"InputQuery")
            painted = 0;
        else if (event->type() == QEvent::Paint)
            ++painted;
        return false;
    }
};

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char *argv[])
{
    bench::Arguments options(argc, argv);
    const int runs = options.number("--runs", 1000, 0);
    const int every = options.number("--every", 100, 0);
    const bool prompt = !options.flag("--no-prompt");
    if (!options.allKnown()) {
        std::fprintf(stderr, "usage: %s [--runs N] [--every K] [--no-prompt]\n", argv[0]);
        return 2;
    }
    if (runs < 1 || every < 1)
        return 2;

    TApplication application(argc, argv);
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(QtWidget(&form))) {
        std::fprintf(stderr, "bench-soak: the window was not shown\n");
        return 1;
    }
    settle();

    DialogScript dialogs;
    PaintWatch paints;
    int unpainted = 0;
    dialogs.whileOpen = [&](QDialog *) {
        if (!QTest::qWaitFor([&] { return paints.painted > 0; }, 5000))
            ++unpainted;
    };
    std::printf("platform=%s prompt=%s runs=%d\n", qPrintable(QGuiApplication::platformName()),
                prompt ? "yes" : "no", runs);
    std::printf("%8s %10s %14s %14s %8s %8s\n", "run", "rss_kb", "malloc_in_use", "malloc_heap", "windows",
                "widgets");
    const auto report = [&](int run) {
        const Memory m = memory();
        std::printf("%8d %10ld %14zu %14zu %8lld %8lld\n", run, m.rssKb, m.inUse, m.heap,
                    static_cast<long long>(QGuiApplication::allWindows().size()),
                    static_cast<long long>(QApplication::allWidgets().size()));
        std::fflush(stdout);
    };
    report(0);
    for (int run = 1; run <= runs; ++run) {
        form.bbStart->click();
        if (prompt) {
            dialogs.ok(QStringLiteral("12"));
            form.bbNext->click();
            dialogs.seen.clear();
        }
        form.bbStop->click();
        settle();
        if (run % every == 0 || run == runs)
            report(run);
    }
    if (unpainted)
        std::fprintf(stderr, "bench-soak: %d prompts were answered before they were drawn\n", unpainted);
    if (dialogs.unscripted || !dialogs.answers.empty()) {
        std::fprintf(stderr, "bench-soak: a prompt went unanswered\n");
        return 1;
    }
    return 0;
}
