// The SDL2 back end of the host window: a window without sizing border whose surface gets the
// changed rectangles of the picture, widened from RGB565 exactly as the PNG writer does, so a
// screenshot of the window equals the saved picture pixel for pixel. Whatever size the host
// gives the window, the picture is cut to it; a display that goes away under the window (its
// connection cut, the window destroyed by another client) ends the machine as a close does.
// Keys pressed and released on the window are recorded as the host keyboard's key states, and
// the modifier keys already held when the window opens or gains the pointer are read from the
// display, so a key held while the machine boots is seen by those who ask for key states.
#include "platform/win/WinHostWindow.h"

#include "platform/win/WinKeyState.h"
#include "platform/win/WinPng.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/keysym.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace
{

// Windows virtual-key code of an SDL key, 0 for keys the machine does not know.
int virtualKey(SDL_Keycode sym)
{
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return 112 + (sym - SDLK_F1);
    switch (sym)
    {
    case SDLK_DELETE:
        return 46;
    case SDLK_INSERT:
        return 45;
    case SDLK_HOME:
        return 36;
    case SDLK_END:
        return 35;
    case SDLK_PAGEUP:
        return 33;
    case SDLK_PAGEDOWN:
        return 34;
    case SDLK_UP:
        return 38;
    case SDLK_DOWN:
        return 40;
    case SDLK_LEFT:
        return 37;
    case SDLK_RIGHT:
        return 39;
    case SDLK_LALT:
    case SDLK_RALT:
        return 18;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 17;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 16;
    case SDLK_CAPSLOCK:
        return 20;
    case SDLK_NUMLOCKCLEAR:
        return 144;
    case SDLK_SCROLLLOCK:
        return 145;
    case SDLK_TAB:
        return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_SPACE:
        return 32;
    default:
        return 0;
    }
}

uint16_t modifierWord(unsigned mod)
{
    uint16_t word = 0;
    if (mod & KMOD_SHIFT)
        word |= 0x10;
    if (mod & KMOD_CTRL)
        word |= 0x08;
    if (mod & KMOD_ALT)
        word |= 0x02;
    if (mod & KMOD_CAPS)
        word |= 0x80;
    if (mod & KMOD_NUM)
        word |= 0x20;
    if (mod & KMOD_SCROLL)
        word |= 0x40;
    return word;
}

Uint32 wakeEventType()
{
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// The display went away under the window: its connection was cut (the X client killed, the
// server gone) or the window was destroyed by someone else. The host library would end the
// process from its error handler, with the machine's threads still running; instead the window
// stops talking to the display, says why once, and asks for the machine's orderly end as a
// close does.
std::atomic<bool> g_hostLost{false};

void hostLost(const char* why)
{
    if (g_hostLost.exchange(true))
        return;
    std::fprintf(stderr, "host window: %s; the machine ends\n", why);
    // Out of the host library's wait, which has nothing else to deliver any more.
    SDL_Event e;
    SDL_zero(e);
    e.type = wakeEventType();
    SDL_PushEvent(&e);
}

#if defined(SDL_VIDEO_DRIVER_X11)
int onDisplayConnectionLost(Display*)
{
    hostLost("the connection to the display is lost");
    return 0;
}

// Returning leaves the display dead instead of ending the process; every later call on it
// returns at once.
void onDisplayConnectionLostExit(Display*, void*) {}

// The X ids of the windows open now. The host library wakes a window's wait from another thread
// through a connection of its own, so a wake-up sent as the window closes may reach the server
// after the window is gone: the error it brings is about a window this process closed itself and
// says nothing about the display.
std::mutex g_openWindowsMutex;
std::vector<unsigned long> g_openWindows;

bool isOpenWindow(unsigned long id)
{
    std::lock_guard<std::mutex> lock(g_openWindowsMutex);
    return std::find(g_openWindows.begin(), g_openWindows.end(), id) != g_openWindows.end();
}

void forgetWindow(unsigned long id)
{
    std::lock_guard<std::mutex> lock(g_openWindowsMutex);
    g_openWindows.erase(std::remove(g_openWindows.begin(), g_openWindows.end(), id),
                        g_openWindows.end());
}

int onDisplayError(Display*, XErrorEvent* error)
{
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
        isOpenWindow(error->resourceid))
        hostLost("the window was destroyed");
    return 0;
}

// Set before the host library opens the display: the library keeps the handler it found and
// puts it back as it closes the display, when the errors still on the way arrive; the default
// one would end the process from there.
void handleDisplayErrors()
{
    XSetErrorHandler(&onDisplayError);
}

// The window's X id, 0 when the host library does not show it through X.
unsigned long watchDisplay(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    XSetIOErrorHandler(&onDisplayConnectionLost);
    XSetIOErrorExitHandler(info.info.x11.display, &onDisplayConnectionLostExit, nullptr);
    XSetErrorHandler(&onDisplayError);
    {
        std::lock_guard<std::mutex> lock(g_openWindowsMutex);
        g_openWindows.push_back(info.info.x11.window);
    }
    return info.info.x11.window;
}
// The modifier keys as the display's keyboard holds them now, whichever window has the focus.
// False when the window is not shown through X.
bool readHeldModifiers(SDL_Window* window, bool& control, bool& shift, bool& alt)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (g_hostLost.load() || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    const auto held = [&](KeySym sym) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
    };
    control = held(XK_Control_L) || held(XK_Control_R);
    shift = held(XK_Shift_L) || held(XK_Shift_R);
    alt = held(XK_Alt_L) || held(XK_Alt_R);
    return true;
}
#else
bool readHeldModifiers(SDL_Window*, bool&, bool&, bool&)
{
    return false;
}
void forgetWindow(unsigned long) {}
void handleDisplayErrors() {}
unsigned long watchDisplay(SDL_Window*)
{
    return 0;
}
#endif

// Windows virtual keys of the modifiers.
constexpr int VK_SHIFT_KEY = 16;
constexpr int VK_ALT_KEY = 18;

// The modifier keys held now become the recorded key states; without the display's keyboard,
// the host library's own modifier state stands in.
void recordHeldModifiers(SDL_Window* window)
{
    bool control = false;
    bool shift = false;
    bool alt = false;
    if (!readHeldModifiers(window, control, shift, alt))
    {
        const SDL_Keymod mod = SDL_GetModState();
        control = (mod & KMOD_CTRL) != 0;
        shift = (mod & KMOD_SHIFT) != 0;
        alt = (mod & KMOD_ALT) != 0;
    }
    WinKeyState::set(WinKeyState::VK_CONTROL_KEY, control);
    WinKeyState::set(VK_SHIFT_KEY, shift);
    WinKeyState::set(VK_ALT_KEY, alt);
}

class SdlWindow : public WinHostWindow
{
public:
    SdlWindow(const std::string& title, SDL_Window* window, unsigned long xId, int width,
              int height)
        : WinHostWindow(title, width, height), m_window(window), m_xId(xId),
          m_modifiers(SDL_GetModState())
    {
    }
    ~SdlWindow() override
    {
        // A lost display takes no more calls: what it held goes with the process.
        if (g_hostLost.load())
            return;
        if (m_arrow)
            SDL_FreeCursor(m_arrow);
        if (m_hand)
            SDL_FreeCursor(m_hand);
        if (m_xId)
            forgetWindow(m_xId);
        // No keyboard is watched any more: nothing reads as held.
        WinKeyState::reset();
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool isHeadless() const override { return false; }

    void setHandCursor(bool hand) override
    {
        if (g_hostLost.load())
            return;
        if (!m_arrow)
            m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        if (!m_hand)
            m_hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        SDL_SetCursor(hand ? m_hand : m_arrow);
    }

    void setPosition(int x, int y) override
    {
        if (!g_hostLost.load())
            SDL_SetWindowPosition(m_window, x, y);
    }

    bool getDesktopSize(int& width, int& height) const override
    {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return false;
        width = mode.w;
        height = mode.h;
        return true;
    }

    uint64_t nativeId() const override
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_window, &info))
            return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
        if (info.subsystem == SDL_SYSWM_X11)
            return static_cast<uint64_t>(info.info.x11.window);
#endif
        return 0;
    }

protected:
    void interruptWait() override
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = wakeEventType();
        SDL_PushEvent(&e);
    }

    void fetchHostInput(bool block) override
    {
        if (g_hostLost.load())
        {
            // Once: the machine ends as on a close; from then on only wakes and posts come.
            if (!std::exchange(m_lostTold, true))
                add(WinHostEvent::Kind::Close);
            WinHostWindow::fetchHostInput(block);
            return;
        }
        SDL_Event e;
        if (block)
        {
            {
                std::lock_guard<std::mutex> lock(m_eventMutex);
                if (m_woken || !m_events.empty())
                    return;
            }
            if (SDL_WaitEvent(&e))
                translate(e);
        }
        while (!g_hostLost.load() && SDL_PollEvent(&e))
            translate(e);
        if (g_hostLost.load() && !std::exchange(m_lostTold, true))
            add(WinHostEvent::Kind::Close);
    }

    void show(int x, int y, int width, int height) override
    {
        if (g_hostLost.load())
            return;
        // The host may give the window any size (a window manager's resize, a tiling layout):
        // the surface then follows the window, and the picture is cut to it.
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        if (!surface)
            return;
        width = std::min({width, surface->w - x, this->width() - x});
        height = std::min({height, surface->h - y, this->height() - y});
        if (x < 0 || y < 0 || width <= 0 || height <= 0)
            return;
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        const int bpp = surface->format->BytesPerPixel;
        for (int row = 0; row < height; ++row)
        {
            const uint16_t* in = shown().data() + static_cast<size_t>(y + row) * this->width() + x;
            uint8_t* out = static_cast<uint8_t*>(surface->pixels) +
                           static_cast<size_t>(y + row) * surface->pitch +
                           static_cast<size_t>(x) * bpp;
            for (int col = 0; col < width; ++col, out += bpp)
            {
                uint8_t rgb[3];
                WinPng::expand565(in[col], rgb);
                const Uint32 pixel = SDL_MapRGB(surface->format, rgb[0], rgb[1], rgb[2]);
                switch (bpp)
                {
                case 4:
                    *reinterpret_cast<Uint32*>(out) = pixel;
                    break;
                case 2:
                    *reinterpret_cast<Uint16*>(out) = static_cast<Uint16>(pixel);
                    break;
                default:
                    SDL_memcpy(out, &pixel, static_cast<size_t>(bpp));
                    break;
                }
            }
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        const SDL_Rect rect{x, y, width, height};
        SDL_UpdateWindowSurfaceRects(m_window, &rect, 1);
    }

private:
    void add(WinHostEvent::Kind kind, int x = 0, int y = 0)
    {
        WinHostEvent ev;
        ev.kind = kind;
        ev.x = x;
        ev.y = y;
        ev.modifiers = modifierWord(m_modifiers);
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_events.push_back(ev);
    }

    void addKey(WinHostEvent::Kind kind, int key, uint8_t ch)
    {
        WinHostEvent ev;
        ev.kind = kind;
        ev.key = key;
        ev.ch = ch;
        ev.modifiers = modifierWord(m_modifiers);
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_events.push_back(ev);
    }

    // SDL events as the window procedure's messages; characters that Windows gives as
    // characters but SDL does not (Enter, Backspace, Tab, Escape, control letters) are added.
    void translate(const SDL_Event& e)
    {
        if (e.type == wakeEventType())
            return; // the posted event or wake is already queued
        switch (e.type)
        {
        case SDL_QUIT:
            add(WinHostEvent::Kind::Close);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                add(WinHostEvent::Kind::Close);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                     e.window.event == SDL_WINDOWEVENT_ENTER)
                recordHeldModifiers(m_window);
            else if (e.window.event == SDL_WINDOWEVENT_MOVED)
                add(WinHostEvent::Kind::Moved, e.window.data1, e.window.data2);
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            {
                show(0, 0, width(), height());
                add(WinHostEvent::Kind::Exposed);
            }
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            {
                // Shown at once at the new size, before anyone hears of it.
                show(0, 0, width(), height());
                add(WinHostEvent::Kind::Resized, e.window.data1, e.window.data2);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                add(e.type == SDL_MOUSEBUTTONDOWN ? WinHostEvent::Kind::MouseDown
                                                  : WinHostEvent::Kind::MouseUp,
                    e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            add(WinHostEvent::Kind::MouseMove, e.motion.x, e.motion.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            const int vk = virtualKey(e.key.keysym.sym);
            const bool down = e.type == SDL_KEYDOWN;
            m_modifiers = e.key.keysym.mod;
            if (vk != 0)
                WinKeyState::set(vk, down);
            addKey(down ? WinHostEvent::Kind::KeyDown : WinHostEvent::Kind::KeyUp, vk, 0);
            if (!down)
                break;
            uint8_t ch = 0;
            const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            if (vk == 13 || vk == 8 || vk == 27 || (vk == 9 && !ctrl))
                ch = static_cast<uint8_t>(vk);
            else if (ctrl && vk >= 'A' && vk <= 'Z')
                ch = static_cast<uint8_t>(vk - 'A' + 1);
            if (ch != 0)
                addKey(WinHostEvent::Kind::Char, 0, ch);
            break;
        }
        case SDL_TEXTINPUT:
            for (const char* c = e.text.text; *c; ++c)
                if (static_cast<unsigned char>(*c) < 0x80)
                    addKey(WinHostEvent::Kind::Char, 0, static_cast<uint8_t>(*c));
            break;
        default:
            break;
        }
    }

    SDL_Window* m_window;
    // The window's X id while it is open, 0 when it is not shown through X.
    unsigned long m_xId;
    // The modifier keys as of the last key event translated. SDL's own state already holds
    // every event of a pumped batch (shift released before the Insert it modified is taken),
    // so each event carries the state that came with its key event instead.
    unsigned m_modifiers;
    SDL_Cursor* m_arrow = nullptr;
    SDL_Cursor* m_hand = nullptr;
    // The close that a lost display stands for has been queued.
    bool m_lostTold = false;
};

} // namespace

std::unique_ptr<WinHostWindow> winOpenSdlWindow(const std::string& title, int x, int y, int width,
                                                int height)
{
    handleDisplayErrors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "host window: no display (%s), running headless\n", SDL_GetError());
        return nullptr;
    }
    if (x == WinHostWindow::Centred)
        x = SDL_WINDOWPOS_CENTERED;
    if (y == WinHostWindow::Centred)
        y = SDL_WINDOWPOS_CENTERED;
    // The window shows a picture made in memory, so a plain surface serves. An accelerated one
    // would make the host window again at the first picture, and a close asked of the first
    // window (the user's, or a test's, while the machine boots) would be lost with it. The
    // surface is taken before the window is shown, so whatever the host decides, the window
    // found by its title is the one that stays.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window stands for a touch screen, which has no focus: the click that brings the window
    // to the front is a touch like any other (the host would otherwise swallow it).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN);
    if (!window || !SDL_GetWindowSurface(window))
    {
        std::fprintf(stderr, "host window: cannot open a %dx%d window (%s)\n", width, height,
                     SDL_GetError());
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The picture has this size; a smaller window shows part of it.
    SDL_SetWindowMinimumSize(window, width, height);
    const unsigned long xId = watchDisplay(window);
    SDL_ShowWindow(window);
    recordHeldModifiers(window);
    return std::make_unique<SdlWindow>(title, window, xId, width, height);
}
