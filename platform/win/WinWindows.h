// A headless model of the host's plain windows, for front ends written against the window API
// of the machine's original host: window classes with a window procedure, windows with class,
// title, rectangle, style, visibility, enabled state, text, properties and children, the
// standard child controls the front ends use (static, edit, button, a sorted extended-selection
// list box, tool tips), thread message queues with post and get, and a settable screen size.
//
// Nothing is drawn: layout, texts and selections are read back from the model, and a test acts
// as the user through the same calls (moving a window, typing into an edit box, selecting list
// entries). Windows belong to the thread that made them; messages posted to a window go to that
// thread's queue. The model is guarded by one lock, which is never held while a window
// procedure runs, so a procedure may call back into the model. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WinWindow;
using HWND = WinWindow*;
using UINT = uint32_t;
using DWORD = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct RECT
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// One tool of a tool tip window (TTM_ADDTOOL's lParam).
struct TOOLINFO
{
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd = nullptr;
    uintptr_t uId = 0;
    RECT rect;
    const char* lpszText = nullptr;
};

enum : UINT
{
    WM_MOVE = 0x0003,
    WM_SETFOCUS = 0x0007,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_QUIT = 0x0012,
    WM_SHOWWINDOW = 0x0018,
    WM_CHAR = 0x0102,
    WM_COMMAND = 0x0111,
    WM_USER = 0x0400,
    LB_ADDSTRING = 0x0180,
    LB_SETSEL = 0x0185,
    LB_GETSEL = 0x0187,
    LB_GETTEXT = 0x0189,
    LB_GETTEXTLEN = 0x018A,
    LB_GETCOUNT = 0x018B,
    TTM_SETDELAYTIME = WM_USER + 3,
    TTM_ADDTOOL = WM_USER + 4,
};

enum : DWORD
{
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_BORDER = 0x00800000,
    WS_VSCROLL = 0x00200000,
    WS_EX_TOPMOST = 0x00000008,
    WS_EX_TOOLWINDOW = 0x00000080,
    LBS_NOTIFY = 0x0001,
    LBS_SORT = 0x0002,
    LBS_EXTENDEDSEL = 0x0800,
    TTS_ALWAYSTIP = 0x01,
    TTS_NOPREFIX = 0x02,
    TTF_SUBCLASS = 0x0010,
    TTDT_AUTOPOP = 2,
};

enum : int
{
    SW_HIDE = 0,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    BN_CLICKED = 0,
    LBN_SELCHANGE = 1,
    CW_USEDEFAULT = static_cast<int>(0x80000000),
};

enum : UINT
{
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOACTIVATE = 0x0010,
};

inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);

inline constexpr WPARAM MAKEWPARAM(uint16_t low, uint16_t high)
{
    return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}
inline constexpr uint16_t HIWORD(WPARAM value)
{
    return static_cast<uint16_t>(value >> 16);
}

// Registers a class of frame windows; false when the name is taken (the standard child classes
// "STATIC", "EDIT", "BUTTON", "LISTBOX" and "tooltips_class32" always exist).
bool RegisterWindowClass(const std::string& name, WNDPROC procedure);
// Makes a window; null for an unknown class or a parent that is no window. A child is placed
// relative to its parent. The window belongs to the calling thread.
HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& title,
                    DWORD style, int x, int y, int width, int height, HWND parent);
bool IsWindow(HWND window);
// Destroys the window with its children and the windows it owns.
bool DestroyWindow(HWND window);
// Forgets a frame class; false while a window of it exists or when there is no such class.
bool UnregisterWindowClass(const std::string& name);

// Calls the window's procedure: at once on the window's own thread; from another thread the
// message waits in the owner's queue behind what was posted before and the caller waits until
// the owner has taken it in GetMessage (0 for no window, or an owner without a queue).
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What a frame's procedure hands on: the standard handling of the model (WM_SETTEXT,
// WM_GETTEXT); 0 for the rest.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues a message for the window's thread; false for no window.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message without a window for a thread; false for an unknown thread id.
bool PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Waits for the calling thread's next message; 0 when it is WM_QUIT.
int GetMessage(MSG& msg);
bool TranslateMessage(const MSG& msg);
// Hands a message with a window to the window's procedure.
LRESULT DispatchMessage(const MSG& msg);
// The calling thread's id; its message queue exists from the first call on.
DWORD GetCurrentThreadId();

// SW_HIDE hides, the others show; a change is announced to the window with WM_SHOWWINDOW.
bool ShowWindow(HWND window, int command);
// Shown, and every parent shown too.
bool IsWindowVisible(HWND window);
bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);
// Moves (unless SWP_NOMOVE) and sizes (unless SWP_NOSIZE); a move is announced with WM_MOVE.
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
bool MoveWindow(HWND window, int x, int y, int width, int height);
bool GetWindowRect(HWND window, RECT& rect);
// Copies up to max - 1 characters and a terminating zero; the count copied.
int GetWindowText(HWND window, char* text, int max);
std::string GetWindowText(HWND window);
bool SetWindowText(HWND window, const std::string& text);
bool SetProp(HWND window, const std::string& name, void* data);
void* GetProp(HWND window, const std::string& name);
int GetSystemMetrics(int index);

// The model's own operations, for tests and the front ends' set-up.
namespace WinWindows
{
// The screen size that SM_CXSCREEN and SM_CYSCREEN answer (1280 x 1024 at start).
void setScreenSize(int width, int height);
std::string getClassName(HWND window);
DWORD getStyle(HWND window);
DWORD getExStyle(HWND window);
HWND getParent(HWND window);
std::vector<HWND> getChildren(HWND window);
// The frame windows of a class with a title, in creation order.
std::vector<HWND> find(const std::string& className, const std::string& title = std::string());
// The texts of the tools of the tool tip windows owned by a window.
std::vector<std::string> getToolTips(HWND window);
// The list box's entries in list order, with their selection.
std::vector<std::pair<std::string, bool>> getListEntries(HWND listBox);
// Selects or deselects an entry as a user does: the list box's parent gets
// WM_COMMAND(LBN_SELCHANGE) when the list box has LBS_NOTIFY.
bool selectListEntry(HWND listBox, int index, bool selected);
// Returns once the thread has taken every message posted to it before (it must be serving its
// queue with GetMessage).
void sync(DWORD threadId);
// Destroys every window and frame class and forgets every queue (between tests).
void reset();
} // namespace WinWindows
