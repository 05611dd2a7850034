/*
 * Answers a window's WM_GETOBJECT for its client area with an object that wraps the system's own
 * and adds the window's drawn controls as numbered children. The message handler measures the
 * parts in screen coordinates, and the wrapper is then built around the standard object and turned
 * into a message result. Calls about a part's number are answered here from the live control,
 * while most others go on to the wrapped object. The same object also serves as the enumerator, so
 * its position and child list are shared by whoever holds it, until it is cloned. Any failure on
 * the way ends in the window's default handling.
 */
#include "platform/win32/hostobject.h"

#include "platform/win32/accessible.h"
#include "platform/win32/control.h"
#include "platform/win32/handles.h"

#include <oleacc.h>

namespace win32 {
namespace {

using AllocString = BSTR(WINAPI *)(const OLECHAR *);

using CreateStd = HRESULT(WINAPI *)(HWND, LONG, REFIID, void **);
using FromObject = LRESULT(WINAPI *)(REFIID, WPARAM, IUnknown *);
using Children = HRESULT(WINAPI *)(IAccessible *, LONG, LONG, VARIANT *, LONG *);

// The parts of oleacc and oleaut32 a host's answer needs, loaded once.
struct Services {
    // The modules stand before the pointers because members are initialised in the order of
    // declaration, and each Find below reads a module already loaded.
    UniqueModule oleacc{LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)};
    UniqueModule oleaut{LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)};
    CreateStd createStd = Find<CreateStd>(oleacc.get(), "CreateStdAccessibleObject");
    FromObject fromObject = Find<FromObject>(oleacc.get(), "LresultFromObject");
    Children children = Find<Children>(oleacc.get(), "AccessibleChildren");
    AllocString alloc = Find<AllocString>(oleaut.get(), "SysAllocString");
    using Clear = HRESULT(WINAPI *)(VARIANT *);
    Clear clear = Find<Clear>(oleaut.get(), "VariantClear");

    // All five are needed together: an object made without one of them would call through a null
    // pointer later, in text, fillChildren or the destructor.
    bool usable() const { return createStd && fromObject && children && alloc && clear; }

    static Services &get()
    {
        // Made at the first request and kept until the process ends, so the function pointers stay
        // valid as long as a host object may use them.
        static Services services;
        return services;
    }
};

// The host window's own object as the system makes it, with the drawn
// controls among its children as simple elements numbered by their part
// ids. A part's facts are read from its control at each call, through the
// window: once the window is gone the object answers that it is.
class HostObject final : public IAccessible, public IEnumVARIANT {
public:
    // Takes over the caller's reference to `standard` without adding one; the destructor releases
    // it.
    HostObject(HWND host, IAccessible *standard, std::vector<AccessiblePart> parts)
        : m_host(host), m_standard(standard), m_parts(std::move(parts))
    {
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override
    {
        if (!out)
            return E_POINTER;
        // Both bases derive from IUnknown, so the IUnknown pointer is always taken by way of
        // IAccessible: COM tells objects apart by comparing that pointer. Any other interface
        // comes from the system's object, which counts its own reference, hence the return before
        // AddRef.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible))
            *out = static_cast<IAccessible *>(this);
        else if (iid == __uuidof(IEnumVARIANT))
            *out = static_cast<IEnumVARIANT *>(this);
        else
            return *out = nullptr, m_standard->QueryInterface(iid, out);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (!left)
            delete this;
        return left;
    }

    // IDispatch: not offered, as the system's objects do not need it.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override { return *count = 0, S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *,
                                     UINT *) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override { return m_standard->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override
    {
        if (!count)
            return E_POINTER;
        // Must agree with what fillChildren lists: with 2 system children and 3 parts the count is
        // 5.
        const HRESULT hr = m_standard->get_accChildCount(count);
        if (FAILED(hr))
            return hr;
        *count += long(m_parts.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **out) override
    {
        // S_FALSE with a null object is how MSAA says that a child has no object of its own; the
        // client then goes on asking this one with the child's number.
        if (part(child)) // a simple element: read through this object
            return *out = nullptr, S_FALSE;
        return m_standard->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        if (const TControl *control = partControl(child))
            return text(control->text(), name);
        // For the window itself, an annotated name goes before the system's; with an empty one the
        // system's reading stands.
        if (isSelf(child)) {
            if (const TControl *control = self(); control && !factsOf(child).name.empty())
                return text(factsOf(child).name, name);
        }
        return m_standard->get_accName(child, name);
    }
    // A read-only field's value is what it shows.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        if (part(child))
            return *value = nullptr, S_FALSE;
        // The text is given as the value only where the annotations make the host a text field, as
        // other controls have their value from the system.
        if (const TControl *control = isSelf(child) ? self() : nullptr;
            control && factsOf(child).role == ROLE_SYSTEM_TEXT)
            return text(control->text(), value);
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        const TControl *control = part(child) ? partControl(child) : isSelf(child) ? self() : nullptr;
        if (control)
            return text(control->description(), description);
        // The number is one of ours but the control has gone from the host. The system's object
        // does not know the number, so it is not asked.
        if (part(child))
            return RPC_E_DISCONNECTED;
        return m_standard->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        const TControl *control = part(child) ? partControl(child) : isSelf(child) ? self() : nullptr;
        if (control) {
            // A role of 0 means the annotations name none, and the window then keeps the system's
            // role.
            if (const long own = factsOf(child).role) {
                role->vt = VT_I4;
                role->lVal = own;
                return S_OK;
            }
        }
        if (part(child))
            return RPC_E_DISCONNECTED;
        return m_standard->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        if (part(child)) {
            const TControl *control = partControl(child);
            if (!control)
                return RPC_E_DISCONNECTED;
            const Facts facts = factsOf(child);
            long value = facts.state;
            // A state from the annotations is taken whole. Otherwise a part is read-only, and
            // hidden goes before unavailable: a hidden part gives 0x40 | 0x8000 = 0x8040, a shown
            // but unreachable one 0x40 | 0x1 = 0x41.
            if (!facts.hasState) {
                value = STATE_SYSTEM_READONLY;
                if (!control->visible())
                    value |= STATE_SYSTEM_INVISIBLE;
                else if (!control->reachable())
                    value |= STATE_SYSTEM_UNAVAILABLE;
            }
            state->vt = VT_I4;
            state->lVal = value;
            return S_OK;
        }
        return m_standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return part(child) ? (*help = nullptr, S_FALSE) : m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, long *topic) override
    {
        return part(child) ? (*file = nullptr, S_FALSE) : m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return part(child) ? (*shortcut = nullptr, S_FALSE) : m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focus) override { return m_standard->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selection) override
    {
        return m_standard->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return part(child) ? (*action = nullptr, S_FALSE) : m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        // A part has no window to take the focus or a selection, so the request is refused here
        // and not passed on with a number the system's object did not give out.
        return part(child) ? DISP_E_MEMBERNOTFOUND : m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long *left, long *top, long *width, long *height, VARIANT child) override
    {
        // The place is the one measured when the object was asked for. MSAA wants a size, not a
        // far corner: left 100 and right 180 give a width of 80.
        if (const AccessiblePart *found = part(child)) {
            *left = found->screen.left;
            *top = found->screen.top;
            *width = found->screen.right - found->screen.left;
            *height = found->screen.bottom - found->screen.top;
            return S_OK;
        }
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        if (part(start))
            return end->vt = VT_EMPTY, DISP_E_MEMBERNOTFOUND;
        return m_standard->accNavigate(direction, start, end);
    }
    // The last drawn is on top.
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT *at) override
    {
        for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it) {
            const POINT point{x, y};
            // partControl comes before the use of `it->control`: the stored pointer may be
            // followed only once the host is known to still have the part. A hidden part is passed
            // over, so what lies beneath it is found.
            if (PtInRect(&it->screen, point) && partControl(it->id) && it->control->visible()) {
                at->vt = VT_I4;
                at->lVal = it->id;
                return S_OK;
            }
        }
        return m_standard->accHitTest(x, y, at);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return part(child) ? DISP_E_MEMBERNOTFOUND : m_standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

    // IEnumVARIANT: the system's children, then the parts.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT *out, ULONG *fetched) override
    {
        fillChildren();
        ULONG given = 0;
        // Stops at the count asked for or at the end of the list. Asked for 3 with 2 left, it
        // gives 2 and returns S_FALSE, and the next call gives none.
        for (; given < count && m_next < m_children.size(); ++given, ++m_next) {
            out[given] = m_children[m_next];
            // The copy shares the object pointer with m_children, and the caller will clear its
            // copy, so each one handed out needs its own reference.
            if (out[given].vt == VT_DISPATCH && out[given].pdispVal)
                out[given].pdispVal->AddRef();
        }
        if (fetched)
            *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        fillChildren();
        m_next += count;
        // Held at the end, so that Next finds nothing more: with 5 children, skipping 4 from
        // position 3 gives 7, set back to 5, and S_FALSE.
        if (m_next > m_children.size()) {
            m_next = m_children.size();
            return S_FALSE;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        // Only the position goes back; the list is not read again from the system.
        m_next = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT **out) override
    {
        // The copy's destructor will release the standard object too, so it needs a reference of
        // its own. The copy starts with a count of 1, which belongs to the caller, and fills its
        // own child list when first used.
        m_standard->AddRef();
        auto *copy = new HostObject(m_host, m_standard, m_parts);
        copy->m_next = m_next;
        *out = copy;
        return S_OK;
    }

private:
    // Private, so that the object goes only through Release. Clearing the children gives back the
    // object references that fillChildren collected.
    ~HostObject()
    {
        for (VARIANT &child : m_children)
            Services::get().clear(&child);
        m_standard->Release();
    }

    static bool isSelf(const VARIANT &child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

    // Looks only in the list taken at the request, so it tells whether a number is one of ours
    // even after the control is gone. Whether the control still exists is for drawnPart to say.
    const AccessiblePart *part(long id) const
    {
        for (const AccessiblePart &p : m_parts)
            if (p.id == id)
                return &p;
        return nullptr;
    }
    const AccessiblePart *part(const VARIANT &child) const { return child.vt == VT_I4 ? part(child.lVal) : nullptr; }

    // Looked up from the handle at each call and not kept as a pointer, so callers must be ready
    // for null.
    const ControlWindow *host() const { return WindowOf(m_host); }
    // The part while the host still has it.
    const DrawnControl *drawnPart(long id) const
    {
        const AccessiblePart *found = part(id);
        const ControlWindow *window = host();
        if (!found || !window)
            return nullptr;
        for (const DrawnControl *drawn : window->parts())
            if (drawn->partId() == id)
                return drawn;
        return nullptr;
    }
    const TControl *partControl(long id) const
    {
        const DrawnControl *drawn = drawnPart(id);
        return drawn ? &drawn->control() : nullptr;
    }
    const TControl *partControl(const VARIANT &child) const
    {
        return child.vt == VT_I4 ? partControl(child.lVal) : nullptr;
    }
    const TControl *self() const
    {
        const ControlWindow *window = host();
        return window ? &window->control() : nullptr;
    }
    // What the annotations say of a part, or of the host itself.
    Facts factsOf(const VARIANT &child) const
    {
        if (const DrawnControl *drawn = child.vt == VT_I4 ? drawnPart(child.lVal) : nullptr)
            return FactsOf(*drawn);
        const ControlWindow *window = isSelf(child) ? host() : nullptr;
        return window ? FactsOf(*window) : Facts{};
    }

    static HRESULT text(const String &value, BSTR *out)
    {
        if (!out)
            return E_POINTER;
        // Nothing to say is a null string with S_FALSE. Otherwise the caller owns the new string
        // and frees it.
        if (value.empty())
            return *out = nullptr, S_FALSE;
        *out = Services::get().alloc(Wide(value));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    void fillChildren()
    {
        if (m_filled)
            return;
        // Set before the work, so a failed reading is not tried again; the list then holds just
        // the parts.
        m_filled = true;
        long count = 0;
        if (SUCCEEDED(m_standard->get_accChildCount(&count)) && count > 0) {
            std::vector<VARIANT> standard(static_cast<size_t>(count));
            long got = 0;
            // Fewer children may come than were counted, so only the first `got` entries are
            // taken.
            if (SUCCEEDED(Services::get().children(m_standard, 0, count, standard.data(), &got)))
                m_children.assign(standard.begin(), standard.begin() + got);
            // A child window comes as its object, as a screen reader expects.
            for (VARIANT &child : m_children) {
                IDispatch *own = nullptr;
                // The reference that get_accChild returns passes to m_children. A number owns
                // nothing, so it can be overwritten without clearing; a child without an object
                // stays a number.
                if (child.vt == VT_I4 && m_standard->get_accChild(child, &own) == S_OK && own) {
                    child.vt = VT_DISPATCH;
                    child.pdispVal = own;
                }
            }
        }
        for (const AccessiblePart &p : m_parts) {
            VARIANT id{};
            id.vt = VT_I4;
            id.lVal = p.id;
            m_children.push_back(id);
        }
    }

    HWND m_host;
    IAccessible *m_standard;
    // The control pointers in here can outlive their controls; go through partControl before
    // following one.
    std::vector<AccessiblePart> m_parts;
    std::vector<VARIANT> m_children;
    size_t m_next = 0;
    bool m_filled = false;
    ULONG m_references = 1;
};

} // namespace

LRESULT AnswerClientObject(HWND host, std::vector<AccessiblePart> parts, WPARAM wParam)
{
    const Services &services = Services::get();
    if (!services.usable())
        return 0;
    IAccessible *standard = nullptr;
    if (FAILED(services.createStd(host, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void **>(&standard))) ||
        !standard)
        return 0;
    auto *object = new HostObject(host, standard, std::move(parts));
    const LRESULT answer = services.fromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible *>(object));
    // Gives up the creator's reference. On success the system holds its own until the client has
    // fetched the object; on failure this deletes it, and the standard object with it.
    object->Release();
    // LresultFromObject reports an error as a negative number, which must not reach the client as
    // an answer.
    return answer > 0 ? answer : 0;
}

// Each window answers for its client area itself: for its drawn controls,
// and with what its control says of itself, where the system's reading
// leaves out what annotations add (under Wine they add nothing).
LRESULT ControlWindow::onGetObject(WPARAM wParam, LPARAM lParam)
{
    AccessibleObjectAsked();
    // Compared as 32 bits, since OBJID_CLIENT is 0xFFFFFFFC, or -4, and may arrive in a 64-bit
    // lParam with or without its sign extended.
    if (LONG(lParam) == LONG(OBJID_CLIENT)) {
        std::vector<AccessiblePart> parts;
        for (const DrawnControl *part : m_parts) {
            RECT r = part->area();
            // The rectangle is mapped as two points from client to screen: with the client area's
            // corner at (300, 200), (10, 20)-(90, 40) becomes (310, 220)-(390, 240).
            MapWindowPoints(handle(), nullptr, reinterpret_cast<POINT *>(&r), 2);
            parts.push_back({&part->control(), part->partId(), r});
        }
        if (const LRESULT answer = AnswerClientObject(handle(), std::move(parts), wParam))
            return answer;
    }
    return defaultHandling(WM_GETOBJECT, wParam, lParam);
}

} // namespace win32
