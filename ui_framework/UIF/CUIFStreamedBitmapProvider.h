// A bitmap provider that decodes its picture from a tagged bitmap stream (setData, decoded at
// the first getBitmap) or from a stream reader, through the kit's converters. A GIF of several
// images that is animatable plays as an animation: its images become frames, composed into one
// canvas when no frame restores to background or previous (disposal 2 or 3), otherwise composed
// anew at each drawing. Whoever draws the provider registers a bitmap callback, which starts the
// frame timer (kit timer 60, 50 ms ticks); each frame notifies the callbacks, which repaint and
// forward taps (toggle) and drags (seek). The first decode reads at most 2 images and shows a
// busy sign; after the first tick the provider unloads and decodes up to 300 images.
//
// A decoding error is traced through "UIF" and leaves the provider without a picture. Window
// thread only: one decode runs at a time, and the seek carry is one value for the process.
#pragma once

#include "platform/peg/PegImageConvert.h"
#include "platform/peg/PegThing.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace UIF
{

class CUIFStreamedBitmapProvider : public IUIFBitmapProvider
{
public:
    using IStreamReader = IUIFBitmapStreamFactory::IStreamReader;

    static constexpr uint16_t AnimationTimerId = 60;
    static constexpr int FirstDecodeImages = 2;
    static constexpr int FullDecodeImages = 300;

    // One frame of an animation.
    struct CFrame
    {
        std::unique_ptr<PegOwnedBitmap> bitmap;
        int delay = 0; // ms
        int disposal = 0;
        int x = 0;
        int y = 0;
    };

    // Receives the kit's timer messages while the animation runs; never shown.
    class CAnimation : public PegThing
    {
    public:
        explicit CAnimation(CUIFStreamedBitmapProvider* provider) : m_provider(provider) {}
        int message(const PegMessage& msg) override;
        // Starts timer 60 for (ms + 49) / 50 ticks, at least one, once.
        void setDelay(int ms);

    private:
        friend class CUIFStreamedBitmapProvider;
        CUIFStreamedBitmapProvider* m_provider;
        bool m_handling = false;
        bool m_orphaned = false;
    };

    CUIFStreamedBitmapProvider();
    ~CUIFStreamedBitmapProvider() override;

    // Unloads and keeps the bytes (not copied: the caller keeps them alive) for the next
    // getBitmap.
    void setData(const uint8_t* bytes, int32_t length);
    bool loadFromStream(const uint8_t* bytes, int32_t length);
    // Takes the reader (deleted here). With decoded: a copy of the picture as decoded, before
    // this provider's transparent colour, when the load made one still picture.
    bool loadFromReader(IStreamReader* reader, std::unique_ptr<PegOwnedBitmap>* decoded = nullptr);
    // Unloads and shows a copy of a still picture as decoded, with this provider's transparent
    // colour, as if loaded from its stream.
    void loadStill(const PegOwnedBitmap& decoded);
    void setTransparentColor(uint8_t r, uint8_t g, uint8_t b);
    // 255 is white (0xFFFF), 224 red (0xF800); any other code is the RGB565 colour itself.
    void setTransparentColorIndex(uint16_t code);
    // Whether a transparent colour was set, and which (RGB565).
    bool hasTransparentColor() const { return m_transparentFlag != 0; }
    uint16_t getTransparentColor() const { return m_transparentColor; }
    virtual void unload();

    PegBitmap* getBitmap() override;
    bool isAnimated() override;
    void draw(PegThing* thing, const CUIFPlacement& placement, int mode, const PegRect& area,
              PegRect* remaining) override;
    void startAnimation(IUIFBitmapCB* callback) override;
    void toggleAnimation(IUIFBitmapCB* callback) override;
    void seekAnimation(IUIFBitmapCB* callback, bool relative, int amount) override;

    // State for tests and the frame drawing.
    int getFrameIndex() const { return m_frameIndex; }
    int getFrameCount() const { return static_cast<int>(m_frames.size()); }
    const CFrame& getFrame(int index) const { return m_frames[static_cast<size_t>(index)]; }
    bool isRunning() const { return m_animation != nullptr; }
    bool hasAllFrames() const { return m_allFrames != 0; }
    CAnimation* getAnimation() const { return m_animation; }
    static float getSeekCarry();
    static void setSeekCarry(float carry);

private:
    // The converter's first image as the picture, with the transparent colour applied.
    void takeStill(PegImageConvert& converter, std::unique_ptr<PegOwnedBitmap>* decoded = nullptr);
    void applyTransparentColor();
    void takeFrames(PegImageConvert& converter);
    void advance();
    void startTimer(int ms);
    void endAnimation();
    void fillCanvasTransparent();
    void drawFramesIntoCanvas(int first, int last);
    // The sign bitmap (busy, pause, play) into the canvas, centred or in the bottom-right corner.
    void drawSign(const char* name, bool centred);
    void drawFrame(PegThing* thing, int x, int y, const CFrame& frame);

    std::unique_ptr<PegOwnedBitmap> m_bitmap;
    int m_frameIndex = 0;
    const uint8_t* m_streamBytes = nullptr;
    int32_t m_streamLength = 0;
    uint8_t m_allFrames = 0;
    uint16_t m_transparentColor = 0xFFFF;
    uint8_t m_transparentFlag = 0;
    CAnimation* m_animation = nullptr;
    std::vector<CFrame> m_frames;
};

} // namespace UIF
