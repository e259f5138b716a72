/*
 * Keeps windows, window classes and per-thread message queues in one in-memory model, and carries
 * messages between threads. SendMessage looks up a window's procedure and owner under the model's
 * lock, then either calls the procedure directly or queues the message with a promise, which the
 * owner fulfils inside GetMessage. Handles are the addresses of the model's window objects, so
 * functions that look into a window check it against the model first. The model's lock and a
 * queue's lock are not recursive and are not held together: code that sends, posts or asks for the
 * thread id must do so outside them.
 */
#include "platform/win/WinWindows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <strings.h>

// One window's whole state, guarded by the model's lock. Visibility and enabled state have no
// fields of their own; they are the WS_VISIBLE and WS_DISABLED bits of style.
struct WinWindow
{
    std::string className;
    WNDPROC procedure = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    // In screen coordinates, for children too: CreateWindowEx has already added the parent's
    // origin.
    RECT rect;
    // The parent of a child or the owner of a top-level window; WS_CHILD in style tells them
    // apart.
    HWND parent = nullptr;
    // The creating thread, which decides whether SendMessage calls the procedure directly or goes
    // through a queue.
    DWORD threadId = 0;
    std::vector<HWND> children;
    std::map<std::string, void*> properties;
    // List boxes: entries and their selection; tool tips: the tools' texts.
    std::vector<std::pair<std::string, bool>> entries;
    std::vector<std::string> tools;
};

namespace
{

// A posted message, or a message sent from another thread, whose sender waits for the reply.
struct CEntry
{
    MSG msg;
    // Null for a posted message. Otherwise it points into the sender's stack frame in sendAcross,
    // which stays alive because the sender blocks there until the value is set.
    std::promise<LRESULT>* reply = nullptr;
};

// One thread's messages, posted and sent alike, in arrival order. Held by shared pointers, so a
// thread still waiting in it keeps it alive after reset drops it from the model.
struct CQueue
{
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<CEntry> messages;
};

struct CModel
{
    std::mutex mutex;
    // Ordered without regard to case, so "Panel" and "PANEL" are the same class. The standard
    // classes are not kept here.
    std::map<std::string, WNDPROC, bool (*)(const std::string&, const std::string&)> classes{
        [](const std::string& a, const std::string& b) {
            return ::strcasecmp(a.c_str(), b.c_str()) < 0;
        }};
    // Creation order; the owner of every window.
    std::vector<std::unique_ptr<WinWindow>> windows;
    // Keyed by thread id; entries are made in GetCurrentThreadId.
    std::map<DWORD, std::shared_ptr<CQueue>> queues;
    int screenWidth = 1280;
    int screenHeight = 1024;
};

// Built on first use, which the language makes thread-safe, so callers need no set-up order.
CModel& model()
{
    static CModel instance;
    return instance;
}

// Starts at 1 because 0 marks a thread that has no id yet.
std::atomic<DWORD> s_nextThreadId{1};

bool sameClass(const std::string& a, const char* b)
{
    return ::strcasecmp(a.c_str(), b) == 0;
}

bool isStandardClass(const std::string& name)
{
    for (const char* standard : {"STATIC", "EDIT", "BUTTON", "LISTBOX", "tooltips_class32"})
        if (sameClass(name, standard))
            return true;
    return false;
}

// Under the model's lock.
bool known(HWND window)
{
    // Only addresses are compared and the handle is not dereferenced, so a handle whose window is
    // gone can be passed here.
    if (window == nullptr)
        return false;
    const auto& windows = model().windows;
    return std::any_of(windows.begin(), windows.end(),
                       [window](const auto& w) { return w.get() == window; });
}

// Takes the model's lock itself, so it must not be called with that lock held. The returned copy
// keeps the queue alive once the lock is released.
std::shared_ptr<CQueue> queueOf(DWORD threadId)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    auto found = model().queues.find(threadId);
    return found == model().queues.end() ? nullptr : found->second;
}

void post(const std::shared_ptr<CQueue>& queue, const MSG& msg,
          std::promise<LRESULT>* reply = nullptr)
{
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->messages.push_back(CEntry{msg, reply});
    }
    // Notified after the lock is released, so the woken thread does not run straight into a held
    // mutex.
    queue->posted.notify_one();
}

// Sends across threads: queued behind what was posted before, answered when the owner takes it.
LRESULT sendAcross(DWORD threadId, const MSG& msg)
{
    // A thread without a queue can never answer, so the send returns 0 at once instead of waiting.
    auto queue = queueOf(threadId);
    if (queue == nullptr)
        return 0;
    std::promise<LRESULT> reply;
    std::future<LRESULT> answer = reply.get_future();
    post(queue, msg, &reply);
    return answer.get();
}

// The standard controls' own handling.
LRESULT standardProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A unique_lock rather than a lock_guard, because the default case has to release it early.
    std::unique_lock<std::mutex> lock(model().mutex);
    if (!known(window))
        return 0;
    auto& entries = window->entries;
    switch (message)
    {
    case LB_ADDSTRING:
    {
        // Copied, so the caller's string need not outlive the message.
        const std::string entry = reinterpret_cast<const char*>(lParam);
        auto at = entries.end();
        if ((window->style & LBS_SORT) != 0)
            at = std::find_if(entries.begin(), entries.end(), [&entry](const auto& e) {
                // Stops at the first entry that sorts strictly after the new one, so equal names
                // keep their order of arrival. With "alpha", "Beta", "delta", adding "beta" passes
                // "Beta" and stops at "delta", giving index 2.
                return ::strcasecmp(e.first.c_str(), entry.c_str()) > 0;
            });
        // Taken before the insert, which invalidates the iterator.
        const auto index = at - entries.begin();
        entries.insert(at, {entry, false});
        return index;
    }
    case LB_GETCOUNT:
        return static_cast<LRESULT>(entries.size());
    case LB_SETSEL:
    {
        // lParam -1 stands for every entry.
        const bool selected = wParam != 0;
        if (lParam == -1)
        {
            for (auto& e : entries)
                e.second = selected;
            return 0;
        }
        if (lParam < 0 || static_cast<size_t>(lParam) >= entries.size())
            return -1;
        entries[static_cast<size_t>(lParam)].second = selected;
        return 0;
    }
    case LB_GETSEL:
        // wParam is unsigned, so an index of -1 arrives as a huge value and also gets -1 back.
        return wParam < entries.size() ? (entries[wParam].second ? 1 : 0) : -1;
    case LB_GETTEXTLEN:
        return wParam < entries.size() ? static_cast<LRESULT>(entries[wParam].first.size()) : -1;
    case LB_GETTEXT:
        if (wParam >= entries.size())
            return -1;
        // The copy has no length limit: the caller's buffer must hold the LB_GETTEXTLEN count plus
        // one for the terminating zero.
        std::strcpy(reinterpret_cast<char*>(lParam), entries[wParam].first.c_str());
        return static_cast<LRESULT>(entries[wParam].first.size());
    case TTM_ADDTOOL:
    {
        const auto* tool = reinterpret_cast<const TOOLINFO*>(lParam);
        // A structure smaller than the one declared here might lack the fields read below, so it
        // is turned down.
        if (tool == nullptr || tool->cbSize < sizeof(TOOLINFO))
            return 0;
        window->tools.emplace_back(tool->lpszText != nullptr ? tool->lpszText : "");
        return 1;
    }
    default:
        // DefWindowProc takes the same lock, and keeping it here would deadlock the thread.
        lock.unlock();
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

bool RegisterWindowClass(const std::string& name, WNDPROC procedure)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    if (name.empty() || procedure == nullptr || isStandardClass(name))
        return false;
    // emplace leaves an existing entry alone, so a duplicate name yields false and the first
    // procedure stays.
    return model().classes.emplace(name, procedure).second;
}

HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& title,
                    DWORD style, int x, int y, int width, int height, HWND parent)
{
    // Fetched before the lock is taken, because GetCurrentThreadId locks the model itself. It also
    // makes sure that the new window's thread has a queue.
    const DWORD threadId = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(model().mutex);
    WNDPROC procedure = standardProcedure;
    if (!isStandardClass(className))
    {
        auto found = model().classes.find(className);
        if (found == model().classes.end())
            return nullptr;
        procedure = found->second;
    }
    if (parent != nullptr && !known(parent))
        return nullptr;
    auto window = std::make_unique<WinWindow>();
    window->className = className;
    window->procedure = procedure;
    window->text = title;
    window->style = style;
    window->exStyle = exStyle;
    // A default x discards y as well, and a default width discards height; a default in y or
    // height alone is not looked at.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (width == CW_USEDEFAULT)
        width = height = 0;
    if (parent != nullptr && (style & WS_CHILD) != 0)
    {
        // A child at 10,20 sized 80 x 25 in a parent whose corner is 100,50 gets the rectangle
        // 110,70 to 190,95. Windows without WS_CHILD keep the coordinates as given.
        x += parent->rect.left;
        y += parent->rect.top;
    }
    window->rect = RECT{x, y, x + width, y + height};
    window->parent = parent;
    window->threadId = threadId;
    HWND handle = window.get();
    // Owned top-level windows are listed here as well as true children.
    if (parent != nullptr)
        parent->children.push_back(handle);
    model().windows.push_back(std::move(window));
    return handle;
}

bool IsWindow(HWND window)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    return known(window);
}

// Removes the window and everything below it from the model; no message is sent to any of their
// procedures.
bool DestroyWindow(HWND window)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    if (!known(window))
        return false;
    auto& windows = model().windows;
    // Grows while it is walked, by index since push_back may move the elements. If A holds B and B
    // holds C, it goes from A to A, B and then A, B, C, so each level is found in turn.
    std::vector<HWND> doomed{window};
    for (size_t i = 0; i < doomed.size(); ++i)
        for (const auto& w : windows)
            if (w->parent == doomed[i])
                doomed.push_back(w.get());
    // Must come before the erase, while the window can still be read. Only the top window needs
    // it, as the parents of the others are destroyed too.
    if (window->parent != nullptr)
        std::erase(window->parent->children, window);
    std::erase_if(windows, [&doomed](const auto& w) {
        return std::find(doomed.begin(), doomed.end(), w.get()) != doomed.end();
    });
    return true;
}

bool UnregisterWindowClass(const std::string& name)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    // Standard classes are not in this map, so asking to remove one gives false.
    auto found = model().classes.find(name);
    if (found == model().classes.end())
        return false;
    for (const auto& w : model().windows)
        if (sameClass(w->className, name.c_str()))
            return false;
    model().classes.erase(found);
    return true;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const DWORD caller = GetCurrentThreadId();
    WNDPROC procedure = nullptr;
    DWORD owner = 0;
    {
        std::lock_guard<std::mutex> lock(model().mutex);
        if (!known(window))
            return 0;
        // Copied out so the procedure runs with the lock released; it may then create, destroy or
        // query windows.
        procedure = window->procedure;
        owner = window->threadId;
    }
    // The caller blocks until the owner runs GetMessage, so two threads sending to each other wait
    // forever unless one of them gets there.
    if (owner != caller)
        return sendAcross(owner, MSG{window, message, wParam, lParam});
    return procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    if (!known(window))
        return 0;
    switch (message)
    {
    case WM_SETTEXT:
        // A null pointer clears the text.
        window->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        return 1;
    case WM_GETTEXT:
    {
        // A zero size would make wParam - 1 wrap round to a huge count.
        if (wParam == 0 || lParam == 0)
            return 0;
        // One place is kept for the terminating zero: "Panel" with wParam 4 copies "Pan" and
        // returns 3.
        const size_t count = std::min<size_t>(window->text.size(), wParam - 1);
        char* buffer = reinterpret_cast<char*>(lParam);
        std::memcpy(buffer, window->text.data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    default:
        return 0;
    }
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD threadId = 0;
    {
        std::lock_guard<std::mutex> lock(model().mutex);
        if (!known(window))
            return false;
        threadId = window->threadId;
    }
    auto queue = queueOf(threadId);
    if (queue == nullptr)
        return false;
    post(queue, MSG{window, message, wParam, lParam});
    return true;
}

bool PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto queue = queueOf(threadId);
    if (queue == nullptr)
        return false;
    post(queue, MSG{nullptr, message, wParam, lParam});
    return true;
}

void PostQuitMessage(int exitCode)
{
    // WM_QUIT goes to the back of the queue, so messages posted earlier are still delivered first.
    // Asking for the thread id first makes the queue if the thread had none.
    post(queueOf(GetCurrentThreadId()), MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

// Returns posted messages only. Messages sent by other threads are run and answered inside the
// loop, in their place in the queue, and the wait then goes on.
int GetMessage(MSG& msg)
{
    auto queue = queueOf(GetCurrentThreadId());
    for (;;)
    {
        CEntry entry;
        {
            std::unique_lock<std::mutex> lock(queue->mutex);
            // The condition is tested before sleeping and after every wake, so a message posted
            // earlier is not missed and a spurious wake does no harm.
            queue->posted.wait(lock, [&queue] { return !queue->messages.empty(); });
            entry = queue->messages.front();
            queue->messages.pop_front();
        }
        if (entry.reply == nullptr)
        {
            msg = entry.msg;
            return msg.message == WM_QUIT ? 0 : 1;
        }
        const MSG& sent = entry.msg;
        // This thread normally owns the window, so SendMessage calls the procedure directly. If
        // the window was destroyed while the message waited, the sender gets 0. A null window is
        // what sync sends: taking it is the whole answer.
        entry.reply->set_value(
            sent.hwnd == nullptr ? 0
                                 : SendMessage(sent.hwnd, sent.message, sent.wParam, sent.lParam));
    }
}

bool TranslateMessage(const MSG&)
{
    return false;
}

LRESULT DispatchMessage(const MSG& msg)
{
    // Messages from PostThreadMessage carry no window and are dropped here; the loop has to handle
    // them itself.
    return msg.hwnd == nullptr ? 0 : SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

DWORD GetCurrentThreadId()
{
    // Stays with the thread for its lifetime, across reset, so the id remains valid when its queue
    // is made anew.
    thread_local DWORD id = 0;
    if (id == 0)
    {
        id = s_nextThreadId++;
        std::lock_guard<std::mutex> lock(model().mutex);
        model().queues[id] = std::make_shared<CQueue>();
    }
    else
    {
        // A reset forgot the queue: make it again.
        std::lock_guard<std::mutex> lock(model().mutex);
        // operator[] inserts a null pointer for a missing id, which the next test replaces with a
        // fresh queue.
        auto& queue = model().queues[id];
        if (queue == nullptr)
            queue = std::make_shared<CQueue>();
    }
    return id;
}

// The result tells whether the window exists, not whether it was visible before.
bool ShowWindow(HWND window, int command)
{
    const bool show = command != SW_HIDE;
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(model().mutex);
        if (!known(window))
            return false;
        const bool was = (window->style & WS_VISIBLE) != 0;
        changed = was != show;
        if (show)
            window->style |= WS_VISIBLE;
        else
            window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
    // Sent after the block has released the lock, and only on a real change: showing a shown
    // window stays silent.
    if (changed)
        SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
    return true;
}

bool IsWindowVisible(HWND window)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    if (!known(window))
        return false;
    // Follows owners as well as parents. The chain cannot dangle, since DestroyWindow removes
    // everything below a window along with it.
    for (HWND w = window; w != nullptr; w = w->parent)
        if ((w->style & WS_VISIBLE) == 0)
            return false;
    return true;
}

bool EnableWindow(HWND window, bool enable)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    if (!known(window))
        return false;
    if (enable)
        window->style &= ~static_cast<DWORD>(WS_DISABLED);
    else
        window->style |= WS_DISABLED;
    return true;
}

bool IsWindowEnabled(HWND window)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    return known(window) && (window->style & WS_DISABLED) == 0;
}

bool SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags)
{
    bool moved = false;
    {
        std::lock_guard<std::mutex> lock(model().mutex);
        if (!known(window))
            return false;
        RECT& rect = window->rect;
        if ((flags & SWP_NOSIZE) == 0)
        {
            // Sizing keeps the old corner and comes first, so that the move below carries the new
            // size along. From 10,20-110,70, a call with 30,40 and 200 x 100 gives 10,20-210,120
            // and then 30,40-230,140.
            rect.right = rect.left + width;
            rect.bottom = rect.top + height;
        }
        if ((flags & SWP_NOMOVE) == 0 && (x != rect.left || y != rect.top))
        {
            const int w = rect.right - rect.left;
            const int h = rect.bottom - rect.top;
            rect = RECT{x, y, x + w, y + h};
            moved = true;
        }
    }
    if (moved)
        SendMessage(window, WM_MOVE, 0, 0);
    return true;
}

bool MoveWindow(HWND window, int x, int y, int width, int height)
{
    return SetWindowPos(window, nullptr, x, y, width, height, 0);
}

bool GetWindowRect(HWND window, RECT& rect)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    if (!known(window))
        return false;
    rect = window->rect;
    return true;
}

int GetWindowText(HWND window, char* text, int max)
{
    if (text == nullptr || max <= 0)
        return 0;
    // Goes through the window's procedure, which may answer with a text of its own, and may wait
    // for the owner thread.
    return static_cast<int>(
        SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(text)));
}

// Reads the stored text straight from the model, without asking the procedure or waiting for the
// owner thread.
std::string GetWindowText(HWND window)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    return known(window) ? window->text : std::string();
}

bool SetWindowText(HWND window, const std::string& text)
{
    // The pointer remains valid because SendMessage returns only after the procedure has. The
    // result is the procedure's, so one that handles WM_SETTEXT itself must return non-zero to
    // report success.
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

bool SetProp(HWND window, const std::string& name, void* data)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    if (!known(window))
        return false;
    // Only the pointer is kept: a later call with the same name replaces it, and destroying the
    // window does not free the data.
    window->properties[name] = data;
    return true;
}

void* GetProp(HWND window, const std::string& name)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    if (!known(window))
        return nullptr;
    auto found = window->properties.find(name);
    return found == window->properties.end() ? nullptr : found->second;
}

int GetSystemMetrics(int index)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    switch (index)
    {
    case SM_CXSCREEN:
        return model().screenWidth;
    case SM_CYSCREEN:
        return model().screenHeight;
    default:
        return 0;
    }
}

namespace WinWindows
{

void setScreenSize(int width, int height)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    model().screenWidth = width;
    model().screenHeight = height;
}

std::string getClassName(HWND window)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    return known(window) ? window->className : std::string();
}

DWORD getStyle(HWND window)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    return known(window) ? window->style : 0;
}

DWORD getExStyle(HWND window)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    return known(window) ? window->exStyle : 0;
}

HWND getParent(HWND window)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    return known(window) ? window->parent : nullptr;
}

std::vector<HWND> getChildren(HWND window)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    return known(window) ? window->children : std::vector<HWND>();
}

std::vector<HWND> find(const std::string& className, const std::string& title)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    std::vector<HWND> found;
    // Only windows without a parent are considered, so an owned top-level window is not found. The
    // class ignores case, the title must match exactly, and an empty title matches any.
    for (const auto& window : model().windows)
        if (window->parent == nullptr && sameClass(window->className, className.c_str()) &&
            (title.empty() || window->text == title))
            found.push_back(window.get());
    return found;
}

std::vector<std::string> getToolTips(HWND window)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    std::vector<std::string> texts;
    // Tool tips are found by their parent pointer; the texts come in creation order of the tips,
    // then in the order the tools were added.
    for (const auto& tip : model().windows)
        if (tip->parent == window && sameClass(tip->className, "tooltips_class32"))
            texts.insert(texts.end(), tip->tools.begin(), tip->tools.end());
    return texts;
}

std::vector<std::pair<std::string, bool>> getListEntries(HWND listBox)
{
    std::lock_guard<std::mutex> lock(model().mutex);
    return known(listBox) ? listBox->entries : std::vector<std::pair<std::string, bool>>();
}

// Unlike LB_SETSEL, which changes the selection silently, this also notifies the parent.
bool selectListEntry(HWND listBox, int index, bool selected)
{
    HWND parent = nullptr;
    {
        std::lock_guard<std::mutex> lock(model().mutex);
        if (!known(listBox) || index < 0 || static_cast<size_t>(index) >= listBox->entries.size())
            return false;
        listBox->entries[static_cast<size_t>(index)].second = selected;
        if ((listBox->style & LBS_NOTIFY) == 0)
            return true;
        parent = listBox->parent;
    }
    // The notification code sits in the high word, so wParam is 0x10000 and HIWORD gives back 1.
    // If another thread owns the parent, the call waits until that thread has handled it.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(listBox));
    return true;
}

void sync(DWORD threadId)
{
    // An empty message queued behind the earlier ones; its reply comes when the thread reaches it.
    // Call it from another thread, since a thread waiting here cannot serve its own queue. An
    // unknown id returns at once.
    sendAcross(threadId, MSG{});
}

void reset()
{
    std::lock_guard<std::mutex> lock(model().mutex);
    model().windows.clear();
    model().classes.clear();
    // Threads keep their ids and get a new, empty queue at their next GetCurrentThreadId; until
    // then, posts to them fail.
    model().queues.clear();
    model().screenWidth = 1280;
    model().screenHeight = 1024;
}

} // namespace WinWindows
