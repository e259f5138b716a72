// The SDL2 back end of the host window: a window without sizing border whose surface gets the
// changed rectangles of the picture, widened from RGB565 exactly as the PNG writer does, so a
// screenshot of the window equals the saved picture pixel for pixel.
#include "platform/win/WinHostWindow.h"

#include "platform/win/WinPng.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>

namespace
{

class SdlWindow : public WinHostWindow
{
public:
    SdlWindow(const std::string& title, SDL_Window* window, int width, int height)
        : WinHostWindow(title, width, height), m_window(window)
    {
    }
    ~SdlWindow() override
    {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool isHeadless() const override { return false; }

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
    void show(int x, int y, int width, int height) override
    {
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        if (!surface)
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
    SDL_Window* m_window;
};

} // namespace

std::unique_ptr<WinHostWindow> winOpenSdlWindow(const std::string& title, int x, int y, int width,
                                                int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "host window: no display (%s), running headless\n", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_SHOWN);
    if (!window)
    {
        std::fprintf(stderr, "host window: cannot open a %dx%d window (%s)\n", width, height,
                     SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<SdlWindow>(title, window, width, height);
}
