#pragma once

// The calls of page.js, the only code that touches the page, and what the
// web half's controls share to speak to it. Elements are numbered; 0 is the
// page's body.

#include "platform/color.h"
#include "platform/font.h"
#include "platform/types.h"

#include <string>
#include <utility>
#include <vector>

extern "C" {
int page_make(const char *tag, int parent);
void page_remove(int element);
void page_styles(const char16_t *list, int length);
void page_text(int element, const char16_t *text);
void page_call(int element, const char *method);
int page_value(int element, int selected, char16_t *out, int size);
void page_focus(int element);
void page_focusWanted(int element);
int page_focusWithin(int element);
void page_listen(int element, const char *type, int kind, const char *keys);
int page_wait(int timeoutMs);
void page_settle();
int page_nextEvent(int *event);
double page_now();
void page_timeout(int timer, double delayMs, double earlyMs, int kind, int detail);
void page_title(const char16_t *text);
int page_picture(int element, const char *name, int large);
int page_query(char *out, int size);
int page_media(const char *query);
int page_systemColor(const char *name);
}

namespace web {

// The message loop, in application.cpp.
enum class Pumped { Handled, TimedOut, Quit };
// Waits at most `timeoutMs` (-1: no limit) for one event and handles it.
Pumped PumpOne(int timeoutMs);
// Counts the events handled, so that what one event says is said together.
unsigned EventNumber();
// What the event being handled has announced so far; empty when nothing.
String AnnouncedThisEvent();
// Windows shown and not closed; the loop ends when none is left.
int &ShownWindows();
// The factor of --scale or ?scale=; 1 when none was given.
double ScaleFactor();

// What page.js queues, as the controls ask it to.
enum class EventKind { Click = 1, Key = 2, Submitted = 3, DialogClosed = 4, TimerTick = 5, ColorsChanged = 6, Cancelled = 7 };

// Queues the element's `type` events (a DOM event's name, or a media query
// whose answer changes) for its target as `kind`; the detail is the number
// of the element inside that the event came from. For "keydown", `keys`
// are the keys it takes from the browser, space apart, as the page names
// them, with "Ctrl+", "Alt+" or "Meta+" before one held with those.
inline void ListenTo(int element, const char *type, EventKind kind, const char *keys = "")
{
    page_listen(element, type, int(kind), keys);
}
// A key of ListenTo's `keys` that a Key event's detail says, by its place
// there, and whether Shift was held.
struct KeyPress {
    int key;
    bool shift;
};
inline KeyPress KeyOf(int detail)
{
    return {detail / 2, (detail & 1) != 0};
}

// What the queue's events are for, by number: elements by their own,
// timers by negative ones.
class EventTarget {
public:
    virtual void handle(EventKind kind, int detail) = 0;

protected:
    ~EventTarget() = default;
};
void Listen(int number, EventTarget *target);
void StopListening(int number);
EventTarget *FindTarget(int number);

// Sets a style property of an element; a value the element was given
// already costs no call, and the browser redoes no style for it. The
// values wait for FlushStyles, and go to the page in one call, with the
// attributes, properties and texts set below.
void Style(int element, const char *name, const std::string &value);

// What an element looks like as CSS declarations, by property; an empty
// value leaves the property as the page's style sheet has it.
class Declarations {
public:
    void set(const char *name, std::string value);
    // "name: value; ..." in the order first set, without the empty ones.
    std::string text() const;

private:
    std::vector<std::pair<const char *, std::string>> m_values;
};
// Gives an element its look as one class of the page's style sheet, one
// for each different look: a change of look is one change of class, and
// going back to a look seen before adds nothing to the sheet. The class
// and a new look's rule go with FlushStyles.
void Look(int element, const Declarations &look);
// Hands the page every change set since the last time: before the
// program waits for the page, and before anything that reads the page or
// depends on how it looks (the focus, a dialog shown, a text box's value,
// a method called).
void FlushStyles();
// Places an element in its parent, in pixels; with the styles of FlushStyles.
void Place(int element, int left, int top, int width, int height);
// Removes an element from the page, and what Style and Attribute know of it.
void Remove(int element);

// Sets an attribute of an element, as Style a style property: the value it
// has already costs nothing, and a new one waits for FlushStyles.
void Attribute(int element, const char *name, const String &value);
void RemoveAttribute(int element, const char *name);
// A boolean property of an element (disabled, readOnly), and its text or a
// text box's value, with FlushStyles.
void Property(int element, const char *name, bool on);
void Text(int element, const String &text);
// Told the page's clock once the page has every change set before it, at
// the next FlushStyles: a timer started in a step counts its interval from
// when the page has what that step changed.
class FlushWatcher {
public:
    virtual void flushed(double now) = 0;

protected:
    ~FlushWatcher() = default;
};
void AfterFlush(FlushWatcher *watcher);
void NotAfterFlush(FlushWatcher *watcher);
// A text box's end scrolled into view, with FlushStyles: page_showEnd.
void ShowEnd(int element);
// Words for a screen reader, with FlushStyles: page_announce.
void Announce(const String &text, bool fresh);

// The element's id attribute, for the attributes that name another element.
String IdOf(int element);

// Types into a text box as the keyboard does, replacing its selection:
// set in the test pages, whose own script can; the lesson never types.
extern void (*TypeText)(int element, const char16_t *text);

// The text of an input box, or its selected part.
String Value(int element, bool selected = false);

// The factor of ScaleFactor as CSS's zoom takes it, to the millionth.
std::string ZoomCss();

// CSS for a colour as the desktop has it now, and for a font with its
// stand-ins and its line height. In a contrast theme a system colour is the
// browser's keyword for it, so that the theme's own colour shows.
std::string Css(TColor color);
std::string FontCss(const TFont &font);
// The lines under and through a font's text, as CSS text-decoration-line;
// empty for none.
std::string DecorationCss(const TFont &font);


} // namespace web
