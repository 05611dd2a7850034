#pragma once

// What the elements of the layer's web half share: the control they show,
// its place, enabled state, font and background, and what a screen reader
// is told of it, set as the element's ARIA attributes.

#include "platform/control.h"
#include "platform/native.h"
#include "platform/web/page.h"

class WebElement : public web::EventTarget {
public:
    // A `tag` element inside the parent control's element.
    WebElement(TControl &control, const char *tag);
    virtual ~WebElement();
    WebElement(const WebElement &) = delete;
    WebElement &operator=(const WebElement &) = delete;

    TControl &control() const { return m_control; }
    int element() const { return m_element; }
    // Where child controls' elements go.
    virtual int container() const { return m_element; }
    // The element the keyboard focus rests on for this control.
    virtual int focusElement() const { return m_element; }
    // Something page.js queued for this element.
    void handle(web::EventKind kind, int detail) override;

    // The element of `control`, or 0 when it has none.
    static int elementOf(const TControl *control);
    // The looks asked for since the last time, each worked out once: a
    // step that sets a row's font and then its colour builds its CSS once.
    static void ApplyPendingLooks();

protected:
    void applyBounds(const TRect &bounds);
    void applyVisible();
    virtual void applyEnabled();
    // Its look as one class of the page's style sheet, from appearance(),
    // worked out with FlushStyles.
    virtual void applyAppearance();
    // What its font, colours and edges say, as CSS.
    virtual void appearance(web::Declarations &look) const;
    // Whether its colours say something of their own, so that it keeps
    // them in a contrast theme, where they are all system colours: a ground
    // that is not a window's.
    virtual bool colorsSaySomething() const;
    void applyDescription();
    void applySelected();
    void applyLabel();
    // The role and the name the program gave the control, as the element's
    // ARIA role and label.
    void applyRole();
    void applyAccessibleName();
    bool focusInside() const;
    void giveFocus();
    // The element's text; its role's name where it is named by its content.
    void showText(const String &text);

private:
    TControl &m_control;
    int m_element;
    bool m_lookPending = false;
};

// A control's element and its native half in one.
template <class Native>
class WebControl : public WebElement, public Native {
public:
    using WebElement::WebElement;

    void boundsChanged(const TRect &bounds) override { applyBounds(bounds); }
    void enabledChanged() override { applyEnabled(); }
    void visibleChanged() override { applyVisible(); }
    void appearanceChanged() override { applyAppearance(); }
    void descriptionChanged() override { applyDescription(); }
    void selectedChanged() override { applySelected(); }
    void labelChanged() override { applyLabel(); }
    void roleChanged() override { applyRole(); }
    void accessibleNameChanged() override { applyAccessibleName(); }
    bool focusWithin() const override { return focusInside(); }
    void takeFocus() override { giveFocus(); }
};
