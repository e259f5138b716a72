// The picture both back ends keep, the headless back end and the choice between the two.
#include "platform/win/WinHostWindow.h"

#include "platform/win/WinPng.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

// A null result makes open() fall back to the headless window, unless the SDL2 one was demanded.
std::unique_ptr<WinHostWindow> winOpenSdlWindow(const std::string& title, int x, int y, int width,
                                                int height);

namespace
{

// Adds nothing to the picture and the event queue of the base class: show() has no display to
// update, and input arrives only through post() and wake().
class HeadlessWindow : public WinHostWindow
{
public:
    HeadlessWindow(const std::string& title, int width, int height)
        : WinHostWindow(title, width, height)
    {
    }
    bool isHeadless() const override { return true; }

protected:
    void show(int, int, int, int) override {}
};

} // namespace

// Sizes below 1 are raised to 1, so the picture has at least one pixel. m_shown is sized from
// m_width and m_height, which must stay declared before it to be set by then.
WinHostWindow::WinHostWindow(const std::string& title, int width, int height)
    : m_title(title), m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_shown(static_cast<size_t>(m_width) * m_height, 0)
{
}

bool WinHostWindow::displayWanted()
{
    const char* headless = std::getenv("T52_HEADLESS");
    // Unset, empty and "0" all leave the display allowed.
    if (headless && *headless && std::strcmp(headless, "0") != 0)
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::unique_ptr<WinHostWindow> WinHostWindow::open(const std::string& title, int x, int y,
                                                   int width, int height, Backend backend)
{
    if (backend == Backend::Sdl || (backend == Backend::Auto && displayWanted()))
    {
        std::unique_ptr<WinHostWindow> window = winOpenSdlWindow(title, x, y, width, height);
        if (window || backend == Backend::Sdl)
            return window;
    }
    return std::make_unique<HeadlessWindow>(title, width, height);
}

void WinHostWindow::present(const uint16_t* frame, int stride, int srcX, int srcY, int width,
                            int height, int dstX, int dstY)
{
    if (!frame)
        return;
    // Cut to the client area, moving the source along.
    if (dstX < 0)
    {
        // dstX is negative here, so subtracting it moves the source right: dstX -10 with width 100
        // skips 10 source columns and leaves 90.
        srcX -= dstX;
        width += dstX;
        dstX = 0;
    }
    if (dstY < 0)
    {
        srcY -= dstY;
        height += dstY;
        dstY = 0;
    }
    // Tested after the cut, which may have brought a negative source back in range: srcX -5 with
    // dstX -10 is 5 by now. Otherwise nothing is drawn.
    if (srcX < 0 || srcY < 0)
        return;
    // A dstX or dstY beyond the client area gives a negative size, caught below. The frame's
    // height is not passed in, so the caller must ask for rows it has.
    width = std::min(width, m_width - dstX);
    height = std::min(height, m_height - dstY);
    if (width <= 0 || height <= 0)
        return;
    // Full rows without gaps lie in one run in both buffers, so one copy does. dstX is 0 here, or
    // the width would have been cut below m_width.
    if (width == m_width && stride == m_width && srcX == 0)
        std::copy_n(frame + static_cast<size_t>(srcY) * stride, static_cast<size_t>(height) * width,
                    m_shown.data() + static_cast<size_t>(dstY) * m_width);
    else
        for (int row = 0; row < height; ++row)
        {
            const uint16_t* in = frame + static_cast<size_t>(srcY + row) * stride + srcX;
            std::copy_n(in, width,
                        m_shown.data() + static_cast<size_t>(dstY + row) * m_width + dstX);
        }
    show(dstX, dstY, width, height);
}

bool WinHostWindow::savePng(const std::string& path, std::string* error) const
{
    return WinPng::writeRgb565(path, m_shown.data(), m_width, m_width, m_height, m_title, error);
}

void WinHostWindow::post(const WinHostEvent& event)
{
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_events.push_back(event);
    }
    // Notified after the lock is dropped, so the woken thread does not run straight into it.
    m_eventCv.notify_all();
    interruptWait();
}

void WinHostWindow::wake()
{
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        // A wake not yet taken already woke the wait (or will find it before it blocks): the
        // window thread's senders call this for every event they queue, and a notify or a host
        // event for each of them cost each sender a system call.
        if (std::exchange(m_woken, true))
            return;
    }
    m_eventCv.notify_all();
    interruptWait();
}

void WinHostWindow::fetchHostInput(bool block)
{
    if (!block)
        return;
    std::unique_lock<std::mutex> lock(m_eventMutex);
    // The condition also covers an event posted before the wait began. Nothing is taken here; that
    // is left to pollEvent.
    m_eventCv.wait(lock, [this] { return m_woken || !m_events.empty(); });
}

bool WinHostWindow::pollEvent(WinHostEvent& out)
{
    // Must come before the lock: fetchHostInput may take the same mutex, which is not recursive.
    fetchHostInput(false);
    std::lock_guard<std::mutex> lock(m_eventMutex);
    // Events go ahead of a wake: two posted events and three wakes come out as event, event, one
    // Wake.
    if (!m_events.empty())
    {
        out = m_events.front();
        m_events.pop_front();
        return true;
    }
    if (m_woken)
    {
        m_woken = false;
        out = WinHostEvent{};
        out.kind = WinHostEvent::Kind::Wake;
        return true;
    }
    return false;
}

void WinHostWindow::waitEvent(WinHostEvent& out)
{
    while (!pollEvent(out))
        fetchHostInput(true);
}
