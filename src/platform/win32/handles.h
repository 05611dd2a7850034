#pragma once

// Owners of the system's handles: each frees its handle when it goes, so no
// early return or exception leaks one.

#include <windows.h>

#include <utility>

namespace win32 {

// `Free` is the call that gives the handle back to the system.
template <class Handle, auto Free>
class Owned {
public:
    Owned() = default;
    explicit Owned(Handle handle) : m_handle(handle) {}
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    Owned(Owned &&other) noexcept : m_handle(other.release()) {}
    Owned &operator=(Owned &&other) noexcept
    {
        reset(other.release());
        return *this;
    }
    ~Owned() { reset(); }

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    Handle release() { return std::exchange(m_handle, nullptr); }
    void reset(Handle handle = nullptr)
    {
        if (const Handle old = std::exchange(m_handle, handle))
            Free(old);
    }

private:
    Handle m_handle = nullptr;
};

using UniqueWindow = Owned<HWND, DestroyWindow>;
using UniqueFont = Owned<HFONT, DeleteObject>;
using UniqueBrush = Owned<HBRUSH, DeleteObject>;
using UniqueBitmap = Owned<HBITMAP, DeleteObject>;
using UniqueDc = Owned<HDC, DeleteDC>; // a DC made by CreateCompatibleDC
using UniqueIcon = Owned<HICON, DestroyIcon>;
using UniqueHandle = Owned<HANDLE, CloseHandle>; // null for none, not INVALID_HANDLE_VALUE
using UniqueModule = Owned<HMODULE, FreeLibrary>;

// A window's DC from GetDC, given back with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    WindowDc(const WindowDc &) = delete;
    WindowDc &operator=(const WindowDc &) = delete;
    ~WindowDc()
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    HDC get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// An object selected into a DC for the owner's lifetime; the one it replaced
// goes back in afterwards.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(object ? SelectObject(dc, object) : nullptr) {}
    Selected(const Selected &) = delete;
    Selected &operator=(const Selected &) = delete;
    ~Selected()
    {
        if (m_old)
            SelectObject(m_dc, m_old);
    }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// The DC's whole state, restored when the owner goes.
class SavedDc {
public:
    explicit SavedDc(HDC dc) : m_dc(dc), m_saved(SaveDC(dc)) {}
    SavedDc(const SavedDc &) = delete;
    SavedDc &operator=(const SavedDc &) = delete;
    ~SavedDc()
    {
        if (m_saved)
            RestoreDC(m_dc, m_saved);
    }

private:
    HDC m_dc;
    int m_saved;
};

} // namespace win32
