/*
 * Gathers what each control says of itself, its name, description, role and state, and writes it
 * on its window as annotations for screen readers. Until AccessibleObjectAsked() has switched the
 * annotation service on, Describe() returns without effect; that switch also catches up on the
 * windows that already exist. FactsOf() decides what to say and Describe() writes it, so the
 * service itself knows nothing of controls. Announce() stands apart: it speaks through UI
 * Automation and works whether or not the annotations are on.
 */
#include "platform/win32/accessible.h"

#include "platform/win32/control.h"
#include "platform/win32/handles.h"

#include <initguid.h>
#include <oleacc.h>
#include <uiautomationcore.h>

namespace win32 {
namespace {

// UI Automation's notification, Windows 10 1709 and later; declared here,
// as the compiler's headers predate it.
enum NotificationKind { NotificationKindOther = 4 };
// Unscoped, so that the values convert to the plain int parameters of RaiseNotificationEvent.
enum NotificationProcessing { NotificationProcessingImportantAll = 0 };
using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND, IRawElementProviderSimple **);
using RaiseNotificationEvent = HRESULT(WINAPI *)(IRawElementProviderSimple *, int, int, BSTR, BSTR);
using ClientsAreListening = BOOL(WINAPI *)();
using AllocString = BSTR(WINAPI *)(const OLECHAR *);
using FreeString = void(WINAPI *)(BSTR);
using CoInitialize = HRESULT(WINAPI *)(void *, DWORD);
using CoCreate = HRESULT(WINAPI *)(REFCLSID, IUnknown *, DWORD, REFIID, void **);

// The annotation service, made the first time it is needed.
class Annotations {
public:
    // Constructing the object loads nothing, so active() can be asked at any time at little cost;
    // only activate() reaches for COM.
    static Annotations &get()
    {
        static Annotations annotations;
        return annotations;
    }

    bool active() const { return m_active; }

    // From now on, for good: every window is annotated as it changes.
    void activate()
    {
        if (m_tried)
            return;
        // Set before the attempt, so a failure is final too: later calls return at once and
        // active() stays false.
        m_tried = true;
        m_ole.reset(LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
        const auto initialize = Find<CoInitialize>(m_ole.get(), "CoInitializeEx");
        const auto create = Find<CoCreate>(m_ole.get(), "CoCreateInstance");
        // A thread that has COM in this mode already gets S_FALSE, which is no failure and goes
        // on. One that was set up with the other threading model gets an error, and the service
        // stays off.
        if (!initialize || !create || FAILED(initialize(nullptr, COINIT_APARTMENTTHREADED)))
            return;
        if (FAILED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                          reinterpret_cast<void **>(&m_service))))
            return;
        m_active = true;
    }

    // Call only when active(): m_service is null before that and is not checked here. An empty
    // text removes the annotation, so the system's own reading returns instead of an empty name.
    void setText(HWND window, const MSAAPROPID &property, const String &text)
    {
        if (text.empty())
            m_service->ClearHwndProps(window, OBJID_CLIENT, CHILDID_SELF, const_cast<MSAAPROPID *>(&property), 1);
        else
            m_service->SetHwndPropStr(window, OBJID_CLIENT, CHILDID_SELF, property, Wide(text));
    }

    void setNumber(HWND window, const MSAAPROPID &property, long value)
    {
        VARIANT number{};
        number.vt = VT_I4;
        number.lVal = value;
        m_service->SetHwndProp(window, OBJID_CLIENT, CHILDID_SELF, property, number);
    }

private:
    Annotations() = default;
    // Left to the end of the process: COM goes with it.
    ~Annotations() = default;

    UniqueModule m_ole;
    IAccPropServices *m_service = nullptr;
    bool m_tried = false;
    bool m_active = false;
};

// What the system's own reading cannot know of a control's kind: what the
// control asks for, else what its kind is read as.
long RoleOf(const TControl &control, long kindRole)
{
    switch (control.accessibleRole()) {
    case TAccessibleRole::Group:
        return ROLE_SYSTEM_GROUPING;
    case TAccessibleRole::List:
        return ROLE_SYSTEM_LIST;
    case TAccessibleRole::ListItem:
        return ROLE_SYSTEM_LISTITEM;
    case TAccessibleRole::ToolBar:
        return ROLE_SYSTEM_TOOLBAR;
    case TAccessibleRole::Decoration:
        return ROLE_SYSTEM_WHITESPACE;
    case TAccessibleRole::Default:
        break;
    }
    // Reached for Default only; 0 from the kind means that Describe() leaves the system's role
    // alone.
    return kindRole;
}

Facts FactsOf(const TControl &control, long kindRole)
{
    Facts facts;
    // A control named by a label takes the label's words; a caption names
    // the control that shows it, as its window text does already.
    if (const TControl *label = control.label())
        facts.name = label->text();
    else
        facts.name = control.accessibleName();
    facts.description = control.description();
    facts.role = RoleOf(control, kindRole);
    if (control.accessibleRole() == TAccessibleRole::ListItem) {
        // A selected item that can be reached ends as 0x200000 | 0x40 | 0x2 = 0x200042.
        facts.state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_READONLY;
        if (control.selected())
            facts.state |= STATE_SYSTEM_SELECTED;
        if (!control.reachable())
            facts.state |= control.visible() ? STATE_SYSTEM_UNAVAILABLE : STATE_SYSTEM_INVISIBLE;
        // Told apart from the value, so that for other roles the state the system reads from the
        // window is left as it is.
        facts.hasState = true;
    }
    return facts;
}

} // namespace

Facts FactsOf(const ControlWindow &window)
{
    return FactsOf(window.control(), window.accessibleRole());
}

Facts FactsOf(const DrawnControl &part)
{
    return FactsOf(part.control(), part.accessibleRole());
}

namespace {

// EnumChildWindows visits descendants at every depth, so no recursion is needed here. Windows
// without a ControlWindow are passed over, and TRUE keeps the enumeration going.
BOOL CALLBACK DescribeChild(HWND window, LPARAM)
{
    if (const ControlWindow *control = WindowOf(window))
        Describe(*control);
    return TRUE;
}

BOOL CALLBACK DescribeTopLevel(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        // The enumeration below leaves out the window it starts from, so that one is described
        // first.
        DescribeChild(window, 0);
        EnumChildWindows(window, DescribeChild, 0);
    }
    return TRUE;
}

} // namespace

void Describe(const ControlWindow &control)
{
    Annotations &annotations = Annotations::get();
    const HWND window = control.handle();
    if (!annotations.active() || !window)
        return;
    const Facts facts = FactsOf(control);
    annotations.setText(window, PROPID_ACC_NAME, facts.name);
    annotations.setText(window, PROPID_ACC_DESCRIPTION, facts.description);
    if (facts.role)
        annotations.setNumber(window, PROPID_ACC_ROLE, facts.role);
    if (facts.hasState)
        annotations.setNumber(window, PROPID_ACC_STATE, facts.state);
}

void ControlWindow::describe()
{
    Describe(*this);
}

void AccessibleObjectAsked()
{
    Annotations &annotations = Annotations::get();
    if (annotations.active())
        return;
    // After an earlier failure this does nothing, and the check below then skips the walk. It has
    // to run on the thread that owns the windows, as both COM's set-up and the enumeration are for
    // the calling thread.
    annotations.activate();
    if (annotations.active())
        EnumThreadWindows(GetCurrentThreadId(), DescribeTopLevel, 0);
}

void Announce(HWND window, const String &text)
{
    // From the system folder only, as every library loaded here: a program
    // started from a stick must not load a DLL that lies beside it.
    static const UniqueModule automation(
        LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    static const auto raise = Find<RaiseNotificationEvent>(automation.get(), "UiaRaiseNotificationEvent");
    static const auto host = Find<HostProviderFromHwnd>(automation.get(), "UiaHostProviderFromHwnd");
    static const auto listening = Find<ClientsAreListening>(automation.get(), "UiaClientsAreListening");
    // The functions are looked up once, but whether anyone listens is asked at each call, since a
    // screen reader can start or end meanwhile.
    if (!raise || !host || !listening || !listening())
        return;
    static const UniqueModule strings(LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    static const auto alloc = Find<AllocString>(strings.get(), "SysAllocString");
    static const auto release = Find<FreeString>(strings.get(), "SysFreeString");
    if (!alloc || !release)
        return;
    // The system's provider for the window serves as the sender, so the layer needs none of its
    // own. It comes with a reference, given back at the end.
    IRawElementProviderSimple *provider = nullptr;
    if (FAILED(host(window, &provider)) || !provider)
        return;
    // Both strings stay ours: the call does not take them over, so they are freed after it.
    const BSTR words = alloc(Wide(text));
    const BSTR activity = alloc(L"if-lesson.announce");
    raise(provider, NotificationKindOther, NotificationProcessingImportantAll, words, activity);
    release(words);
    release(activity);
    provider->Release();
}

} // namespace win32
