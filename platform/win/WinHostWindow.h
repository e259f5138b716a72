// The host window that shows the machine's screen: an SDL2 window on a display, or a headless
// stand-in that keeps the picture in memory when there is no display (tests, servers).
//
// The machine draws into its own frame in memory; the window only shows parts of it. present()
// copies a rectangle of a top-down RGB565 frame into what the window shows (kept in memory by
// both back ends, so it can be saved as a PNG) and, on a display, onto the screen. open()
// takes the SDL2 window when a display is named ($DISPLAY or $WAYLAND_DISPLAY) and SDL2 can
// open it, unless $T52_HEADLESS is set to anything but "0"; otherwise the headless back end.
// The window thread creates, presents and closes the window.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One piece of host input, in the terms of the machine's window procedure: mouse positions in
// client pixels, keys as Windows virtual-key codes with their repeat count, characters as the
// host produced them, and the modifier word read when the event happened (0x10 shift,
// 0x08 control, 0x02 alt down; 0x80 caps lock, 0x20 num lock, 0x40 scroll lock on).
struct WinHostEvent
{
    enum class Kind
    {
        MouseDown,
        MouseUp,
        MouseMove,
        KeyDown,
        KeyUp,
        Char,
        Close,   // the user asks to close the window
        Moved,   // the window's client area moved to (x, y) on the desktop
        Exposed, // the window must be drawn again
        Resized, // the host gave the client area x by y pixels; what the window shows is cut to it
        Wake     // another thread woke the wait
    };
    Kind kind = Kind::Wake;
    int x = 0;
    int y = 0;
    int key = 0;
    int repeat = 1;
    uint8_t ch = 0;
    uint16_t modifiers = 0;
};
class WinHostWindow
{
public:
    enum class Backend
    {
        Auto,
        Sdl,
        Headless
    };

    // A position that asks for the window centred on the desktop.
    static constexpr int Centred = -0x7FFF;

    // A window whose client area is `width` x `height` with its top-left corner at (x, y) on
    // the desktop. Null only when an SDL2 window was demanded and could not be made.
    static std::unique_ptr<WinHostWindow> open(const std::string& title, int x, int y, int width,
                                               int height, Backend backend = Backend::Auto);
    virtual ~WinHostWindow() = default;
    WinHostWindow(const WinHostWindow&) = delete;
    WinHostWindow& operator=(const WinHostWindow&) = delete;

    // Shows `width` x `height` pixels of `frame` (`stride` pixels a row) from (srcX, srcY) at
    // (dstX, dstY) of the client area; parts outside either are cut off.
    void present(const uint16_t* frame, int stride, int srcX, int srcY, int width, int height,
                 int dstX, int dstY);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // What the window shows: width() * height() RGB565 pixels, rows from the top.
    const std::vector<uint16_t>& shown() const { return m_shown; }
    bool savePng(const std::string& path, std::string* error = nullptr) const;

    // Waits for the next piece of input (or a wake); pollEvent only takes what is there.
    void waitEvent(WinHostEvent& out);
    bool pollEvent(WinHostEvent& out);
    // Any thread: makes a waiting waitEvent return a Wake (several wakes may give one).
    void wake();
    // Any thread: queues input as if the host had produced it (tests, the headless back end).
    void post(const WinHostEvent& event);
    // The hand cursor instead of the arrow.
    virtual void setHandCursor(bool) {}
    // Moves the client area's top-left corner on the desktop.
    virtual void setPosition(int, int) {}
    // The desktop's size, false when there is no desktop (headless).
    virtual bool getDesktopSize(int&, int&) const { return false; }

    virtual bool isHeadless() const = 0;
    // The display's id of the window (the X11 window number), 0 when headless.
    virtual uint64_t nativeId() const { return 0; }
    const std::string& title() const { return m_title; }

    // Whether open() with Backend::Auto would take the SDL2 window.
    static bool displayWanted();

protected:
    WinHostWindow(const std::string& title, int width, int height);
    // Puts a changed rectangle of shown() on the display.
    virtual void show(int x, int y, int width, int height) = 0;
    // Takes host input into the posted queue: with `block`, waits until there is some or a
    // post or wake arrives. The headless back end has no host input.
    virtual void fetchHostInput(bool block);
    // Wakes a blocked fetchHostInput from any thread.
    virtual void interruptWait() {}

    std::mutex m_eventMutex;
    std::condition_variable m_eventCv;
    std::deque<WinHostEvent> m_events;
    bool m_woken = false;

private:
    std::string m_title;
    int m_width;
    int m_height;
    std::vector<uint16_t> m_shown;
};
