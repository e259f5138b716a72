// The streamed provider: decoding through the kit's converters, the raw stream, and the frames,
// canvas, signs and timer of an animated GIF. Window thread only.
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"

#include "platform/oxf/OXF.h"
#include "platform/peg/PegMessageQueue.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "ui_framework/UIF/CUIFBitmapDrawer.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPlacement.h"
#include "ui_framework/UIF/CUIFStyleSheet.h"
#include "ui_framework/UIF/IUIFBitmapCB.h"
#include "ui_framework/UIF/UIFBitmapStreams.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace UIF
{

namespace
{

constexpr int StreamChunk = 32000;
constexpr int ReaderBuffer = 2048;
constexpr int RunningPauseMs = 5;
constexpr int ResumeDelayMs = 600;
constexpr int SignMargin = 5;

// The fraction of a frame a relative seek could not use, added to the next one. One value serves
// all providers, and unload leaves it alone.
float s_seekCarry = 0.0f;

void traceDecodeError(const std::string& what, const std::string& text)
{
    if (!traceZoneUIF.isEnabled(TCSI::eWarning))
        return;
    RcPtr<BTI::ITypedWriter> w;
    traceZoneUIF.getWriter(w, TCSI::eWarning, TCSI::eDefault);
    if (w)
        w->write("bitmap ").write(what.c_str()).write(": ").write(text.c_str());
}

// The three signs of animations, made on first use and kept for the process.
CUIFLoadableBitmapProvider* sign(const char* name)
{
    // Each sign keeps the reference taken in make, so none is released while the process runs. Any
    // name other than the first two gives the play sign.
    struct Signs
    {
        CUIFLoadableBitmapProvider* busy = make("hourglass_small");
        CUIFLoadableBitmapProvider* pause = make("pause_movie");
        CUIFLoadableBitmapProvider* play = make("play_movie");
        static CUIFLoadableBitmapProvider* make(const char* n)
        {
            auto* p = new CUIFLoadableBitmapProvider(n, nullptr);
            p->addRef();
            p->setTransparentColor(255, 255, 255);
            return p;
        }
    };
    static Signs* signs = new Signs;
    if (std::strcmp(name, "hourglass_small") == 0)
        return signs->busy;
    if (std::strcmp(name, "pause_movie") == 0)
        return signs->pause;
    return signs->play;
}

} // namespace

int CUIFStreamedBitmapProvider::CAnimation::message(const PegMessage& msg)
{
    if (msg.type != PegMsg::Timer || msg.param != AnimationTimerId)
        return PegThing::message(msg);
    // Tells endAnimation that this object is still on the call stack, so that it defers the
    // delete. Without it, the writes and tests after advance would touch freed memory.
    m_handling = true;
    if (m_provider)
        m_provider->advance();
    m_handling = false;
    // The provider let go of the animation while it advanced: nothing may touch it after this.
    if (m_orphaned)
        delete this;
    return 0;
}

void CUIFStreamedBitmapProvider::CAnimation::setDelay(int ms)
{
    // Rounds up to timer ticks of 50 ms, with at least one tick: 0 gives 1, 100 gives 2, 120 gives
    // 3. The timer is not periodic; advance sets it again after each frame.
    setTimer(AnimationTimerId, std::max(1, (ms + 49) / 50), 0);
}

CUIFStreamedBitmapProvider::CUIFStreamedBitmapProvider() = default;

CUIFStreamedBitmapProvider::~CUIFStreamedBitmapProvider()
{
    unload();
}

void CUIFStreamedBitmapProvider::setData(const uint8_t* bytes, int32_t length)
{
    // Must come first, as unload clears the two stream members. Only the pointer is kept and
    // getBitmap decodes later, so the bytes must stay valid until then.
    unload();
    m_streamBytes = bytes;
    m_streamLength = length;
}

// The first three bytes name the format and choose the decoder. unload forgets the stream set by
// setData, so getBitmap tries to decode it once, whether or not that succeeds; its arguments are
// copies and survive the clearing.
bool CUIFStreamedBitmapProvider::loadFromStream(const uint8_t* bytes, int32_t length)
{
    unload();
    if (!bytes || length < 4)
        return false;
    const std::string tag(reinterpret_cast<const char*>(bytes), 3);
    if (tag == "peg")
    {
        std::string error;
        // The raw reader gets the whole stream, tag included. Its bitmap keeps its own flags, as
        // the provider's transparent colour is not applied on this path.
        m_bitmap = readRawBitmapStream(bytes, length, error);
        if (!m_bitmap)
            traceDecodeError("peg", error);
        return m_bitmap != nullptr;
    }
    auto converter = PegImageConvert::create(tag);
    if (!converter)
        return false;
    converter->setMode(PegImageConvert::Mode16Bit);
    const uint8_t* at = bytes + 3;
    int32_t left = length - 3;
    // Hands out the rest in pieces and returns 0 at the end: with 70,000 bytes left and a large
    // max, the pieces are 32,000, 32,000 and 6,000. The captured locals must outlive the read.
    converter->setReadCallback([&at, &left](uint8_t* buffer, int max) {
        const int n = std::min({max, StreamChunk, static_cast<int>(left)});
        std::memcpy(buffer, at, static_cast<size_t>(n));
        at += n;
        left -= n;
        return n;
    });
    // A failed read is traced but still goes on to takeStill, so false can be returned with a
    // bitmap in place. loadFromReader takes nothing after a failure.
    const bool ok = converter->readImage(100) == 1;
    if (!ok)
        traceDecodeError(tag, converter->getErrorText());
    converter->convertToScreen();
    takeStill(*converter);
    return ok;
}

// Takes ownership of reader, which is deleted on return. decoded, if given, is filled only when a
// still picture was taken; an animation or a failure leaves it as it was.
bool CUIFStreamedBitmapProvider::loadFromReader(IStreamReader* reader,
                                                std::unique_ptr<PegOwnedBitmap>* decoded)
{
    unload();
    if (!reader)
        return false;
    std::unique_ptr<IStreamReader> owned(reader);
    const std::string type = reader->getType();
    auto converter = PegImageConvert::create(type);
    if (!converter)
    {
        traceDecodeError(type, "no converter for this type");
        return false;
    }
    converter->setMode(PegImageConvert::Mode16Bit);
    std::vector<uint8_t> buffer(ReaderBuffer);
    int position = 0;
    int filled = 0; // what the last refill holds: never offer stale bytes
    converter->setReadCallback([&](uint8_t* out, int max) {
        if (position == filled)
        {
            // A negative result counts as the end of the data. Requests are served from the buffer
            // without crossing a refill: after a full read, two requests for 1,500 get 1,500 and
            // then 548.
            filled = std::clamp(reader->read(buffer.data(), ReaderBuffer), 0, ReaderBuffer);
            position = 0;
            if (filled == 0)
                return 0;
        }
        const int n = std::min(max, filled - position);
        std::memcpy(out, buffer.data() + position, static_cast<size_t>(n));
        position += n;
        return n;
    });
    // Until the first animation tick sets m_allFrames, the smaller limit applies, so an animation
    // that is only shown and never run is not decoded in full.
    const bool ok = converter->readImage(m_allFrames ? FullDecodeImages : FirstDecodeImages) == 1;
    if (!ok)
        traceDecodeError(type, converter->getErrorText());
    else if (type == "gif" && converter->getImageCount() > 1 && converter->isAnimatable())
        takeFrames(*converter);
    else
    {
        converter->convertToScreen();
        takeStill(*converter, decoded);
    }
    return ok;
}

void CUIFStreamedBitmapProvider::loadStill(const PegOwnedBitmap& decoded)
{
    unload();
    // A copy, so the caller's bitmap can feed several providers, each with its own transparent
    // colour.
    m_bitmap = decoded.clone();
    applyTransparentColor();
}

void CUIFStreamedBitmapProvider::takeStill(PegImageConvert& converter,
                                           std::unique_ptr<PegOwnedBitmap>* decoded)
{
    m_bitmap = converter.takeBitmap(0);
    if (!m_bitmap)
        return;
    // Cloned before the transparent colour is applied, so the copy carries no setting of this
    // provider and suits loadStill.
    if (decoded != nullptr)
        *decoded = m_bitmap->clone();
    applyTransparentColor();
}

void CUIFStreamedBitmapProvider::applyTransparentColor()
{
    // Needs m_bitmap. Without a colour set here, the flag is cleared even if the decoder had set
    // it, so the bitmap is drawn opaque.
    if (m_transparentFlag)
    {
        m_bitmap->bitmap.flags |= PegBitmap::Transparent;
        m_bitmap->bitmap.transparentColor = m_transparentColor;
    }
    else
        m_bitmap->bitmap.flags &= static_cast<uint8_t>(~PegBitmap::Transparent);
}

void CUIFStreamedBitmapProvider::takeFrames(PegImageConvert& converter)
{
    // Frames keep their 8-bit pixels with the palette the file gave them (their own or the
    // global one) and their transparent index.
    bool disposes = false;
    for (int j = 0; j < converter.getImageCount(); ++j)
    {
        const PegImageConvert::ImageInfo info = converter.getImageInfo(j);
        CFrame frame;
        frame.bitmap = converter.takeBitmap(j);
        // A frame without a bitmap is skipped, so m_frames may be shorter than the image count,
        // but each entry has a bitmap and the drawing code need not test for one.
        if (!frame.bitmap)
            continue;
        // GIF delays are in hundredths of a second; this makes milliseconds.
        frame.delay = info.delay * 10;
        frame.disposal = info.disposal;
        frame.x = info.x;
        frame.y = info.y;
        disposes = disposes || frame.disposal > 1;
        m_frames.push_back(std::move(frame));
    }
    m_frameIndex = 0;
    // A canvas only accumulates frames, which is enough while none has to be removed again. With
    // any disposal above 1, m_bitmap stays null and draw composes the frames each time.
    if (disposes || m_frames.empty())
        return;
    const PegBitmap& first = m_frames[0].bitmap->bitmap;
    m_bitmap = std::make_unique<PegOwnedBitmap>();
    m_bitmap->allocate(first.width, first.height, 16, PegBitmap::Transparent);
    m_bitmap->bitmap.transparentColor = 0xFFFF;
    fillCanvasTransparent();
    drawBitmapIntoBitmap(&m_bitmap->bitmap, 0, 0, &first);
    // The hourglass marks an animation of which only the first images are decoded so far.
    if (!m_allFrames)
        drawSign("hourglass_small", true);
}

void CUIFStreamedBitmapProvider::setTransparentColor(uint8_t r, uint8_t g, uint8_t b)
{
    // Affects bitmaps taken from now on; one already loaded keeps its colour until the next load.
    m_transparentColor = makeRgb565(r, g, b);
    m_transparentFlag = 1;
}

void CUIFStreamedBitmapProvider::setTransparentColorIndex(uint16_t code)
{
    m_transparentFlag = 1;
    // Two codes become 16-bit colours; any other is stored unchanged, so 7 stays 7.
    m_transparentColor = code == 255 ? 0xFFFF : code == 224 ? 0xF800 : code;
}

void CUIFStreamedBitmapProvider::unload()
{
    IUIFBitmapCB::unregisterProvider(this);
    // Ends the animation before the frames it steps through are dropped. m_allFrames and the
    // transparent colour survive, so the next load uses them.
    endAnimation();
    m_bitmap.reset();
    m_frames.clear();
    m_frameIndex = 0;
    m_streamBytes = nullptr;
    m_streamLength = 0;
}

PegBitmap* CUIFStreamedBitmapProvider::getBitmap()
{
    if (!m_bitmap && m_streamBytes)
        loadFromStream(m_streamBytes, m_streamLength);
    if (m_bitmap)
        return &m_bitmap->bitmap;
    // An animation without a canvas gives its current frame alone, not the composed picture.
    if (m_frameIndex >= 0 && m_frameIndex < getFrameCount())
        return &m_frames[static_cast<size_t>(m_frameIndex)].bitmap->bitmap;
    return nullptr;
}

bool CUIFStreamedBitmapProvider::isAnimated()
{
    return !m_frames.empty();
}

void CUIFStreamedBitmapProvider::drawFrame(PegThing* thing, int x, int y, const CFrame& frame)
{
    drawBitmapWithFlag(
        thing, PegPoint{static_cast<int16_t>(x + frame.x), static_cast<int16_t>(y + frame.y)},
        frame.bitmap->bitmap, 0);
}

void CUIFStreamedBitmapProvider::draw(PegThing* thing, const CUIFPlacement& placement, int mode,
                                      const PegRect& areaIn, PegRect* remaining)
{
    const PegRect area = areaIn; // remaining may be the caller's area itself
    if (!thing)
        return;
    // A still or a canvas is one finished bitmap, which the base class can draw. Only an animation
    // without a canvas is composed below.
    if (m_bitmap || m_frames.empty())
        IUIFBitmapProvider::draw(thing, placement, mode, areaIn, remaining);
    else
    {
        const PegBitmap& first = m_frames[0].bitmap->bitmap;
        const PegRect placed = placement.computeRect(area, first.width, first.height, remaining);
        const int n = getFrameCount();
        if (mode == 3)
        {
            // Tiles from the area's corner to the edge of the clip, stacking frames 0 to the
            // current one in each tile. The step of at least 1 keeps the loops finite for a bitmap
            // of zero size.
            for (int y = area.top; y <= thing->mClip.bottom; y += std::max<int>(1, first.height))
                for (int x = area.left; x <= thing->mClip.right; x += std::max<int>(1, first.width))
                    for (int i = 0; i <= m_frameIndex && i < n; ++i)
                        drawFrame(thing, x, y, m_frames[static_cast<size_t>(i)]);
        }
        else if (m_frameIndex >= 0 && m_frameIndex < n)
        {
            const CFrame& current = m_frames[static_cast<size_t>(m_frameIndex)];
            int from = 0;
            int to = m_frameIndex - 1;
            // By default all earlier frames lie under the current one. An empty range, here to =
            // -1, leaves the current frame alone.
            if (current.disposal == 2)
                to = -1;
            else if (current.disposal == 3)
            {
                // The frame before the restored ones is the last to show; the newest frame
                // that restores to background at or below it starts the composition.
                int last = m_frameIndex - 1;
                // With disposals 1, 2, 1, 3, 3 and frame 4 current, last goes from 3 to 2 and
                // first from 2 to 1, so frames 1, 2 and 4 are drawn. If all earlier frames have
                // disposal 3, last ends at -1 and only the current one is drawn.
                while (last >= 0 && m_frames[static_cast<size_t>(last)].disposal == 3)
                    --last;
                int first = last;
                while (first > 0 && m_frames[static_cast<size_t>(first)].disposal != 2)
                    --first;
                from = std::max(first, 0);
                to = last;
            }
            for (int i = from; i <= to; ++i)
                if (m_frames[static_cast<size_t>(i)].disposal != 3)
                    drawFrame(thing, placed.left, placed.top, m_frames[static_cast<size_t>(i)]);
            drawFrame(thing, placed.left, placed.top, current);
        }
    }
    // A running animation leaves the other threads a moment after each frame; on the virtual
    // clock the frames are paced by the test's ticks alone.
    if (m_animation && !OXF::isVirtualClock())
        OXF::delay(RunningPauseMs);
}

void CUIFStreamedBitmapProvider::startAnimation(IUIFBitmapCB*)
{
    if (m_animation || m_frames.empty())
        return;
    m_animation = new CAnimation(this);
    // With only the first images decoded, one short tick is enough: advance then drops them so
    // that all get decoded.
    startTimer(m_allFrames ? m_frames[static_cast<size_t>(m_frameIndex)].delay : 50);
}

void CUIFStreamedBitmapProvider::startTimer(int ms)
{
    if (m_animation)
        m_animation->setDelay(ms);
}

void CUIFStreamedBitmapProvider::endAnimation()
{
    // The member is cleared first, so a second call finds nothing to end. Timer and queued
    // messages go before the delete, as a later message would reach a freed object.
    CAnimation* animation = std::exchange(m_animation, nullptr);
    if (!animation)
        return;
    animation->m_provider = nullptr;
    animation->killTimer(0);
    if (PegThing::messageQueue())
        PegThing::messageQueue()->purge(animation);
    if (animation->m_handling)
        animation->m_orphaned = true;
    else
        delete animation;
}

void CUIFStreamedBitmapProvider::advance()
{
    if (!m_animation || m_frames.empty())
        return;
    m_frameIndex = (m_frameIndex + 1) % getFrameCount();
    // The index has already moved on, so whoever is notified sees the new frame. If the
    // notification reports false, the animation stops instead of running on.
    if (!IUIFBitmapCB::notifyProvider(this))
    {
        endAnimation();
        return;
    }
    if (!m_allFrames)
    {
        // The first tick asks for every frame: the next use decodes them all.
        m_allFrames = 1;
        // This also ends the animation and sets the index back to 0. As the tick is still being
        // handled, message deletes the animation object afterwards.
        unload();
        return;
    }
    if (m_bitmap)
    {
        // Back at the first frame, the canvas is emptied so that the last round does not show
        // through.
        if (m_frameIndex == 0)
            fillCanvasTransparent();
        const CFrame& frame = m_frames[static_cast<size_t>(m_frameIndex)];
        drawBitmapIntoBitmap(&m_bitmap->bitmap, frame.x, frame.y, &frame.bitmap->bitmap);
        // Drawn again after each frame, as the frame may have covered it.
        drawSign("pause_movie", false);
    }
    startTimer(m_frames[static_cast<size_t>(m_frameIndex)].delay);
}

void CUIFStreamedBitmapProvider::fillCanvasTransparent()
{
    if (!m_bitmap || !m_bitmap->bitmap.isTransparent())
        return;
    const size_t n = static_cast<size_t>(m_bitmap->bitmap.width) * m_bitmap->bitmap.height;
    std::fill(m_bitmap->pixels16(), m_bitmap->pixels16() + n,
              static_cast<uint16_t>(m_bitmap->bitmap.transparentColor));
}

void CUIFStreamedBitmapProvider::drawFramesIntoCanvas(int first, int last)
{
    // Both ends are bounded, but the canvas must exist; the callers test m_bitmap first. A range
    // that includes frame 0 starts from an empty canvas, a later one builds on what is there.
    for (int i = std::max(first, 0); i <= last && i < getFrameCount(); ++i)
    {
        if (i == 0)
            fillCanvasTransparent();
        const CFrame& frame = m_frames[static_cast<size_t>(i)];
        drawBitmapIntoBitmap(&m_bitmap->bitmap, frame.x, frame.y, &frame.bitmap->bitmap);
    }
}

void CUIFStreamedBitmapProvider::drawSign(const char* name, bool centred)
{
    if (!m_bitmap)
        return;
    const PegBitmap* bitmap = sign(name)->getBitmap();
    if (!bitmap)
        return;
    const PegBitmap& canvas = m_bitmap->bitmap;
    // On a canvas 100 wide, a sign 20 wide goes to x = 40 when centred, otherwise to 100 - 20 - 5
    // = 75.
    const int x =
        centred ? (canvas.width - bitmap->width) / 2 : canvas.width - bitmap->width - SignMargin;
    const int y = centred ? (canvas.height - bitmap->height) / 2
                          : canvas.height - bitmap->height - SignMargin;
    drawBitmapIntoBitmap(&m_bitmap->bitmap, x, y, bitmap);
}

void CUIFStreamedBitmapProvider::toggleAnimation(IUIFBitmapCB*)
{
    if (m_animation)
    {
        endAnimation();
        // Without a canvas no sign is drawn, but the animation still stops.
        drawSign("play_movie", false);
        IUIFBitmapCB::notifyProvider(this);
        return;
    }
    if (m_frames.empty())
        return;
    if (!IUIFBitmapCB::notifyProvider(this) || !m_bitmap)
        return;
    // Rebuilding from frame 0 wipes the play sign off the canvas. An animation without a canvas
    // has returned above and is not resumed here.
    drawFramesIntoCanvas(0, m_frameIndex);
    m_animation = new CAnimation(this);
    startTimer(ResumeDelayMs);
}

void CUIFStreamedBitmapProvider::seekAnimation(IUIFBitmapCB*, bool relative, int amount)
{
    if (m_frames.empty())
        return;
    if (!IUIFBitmapCB::notifyProvider(this) || !m_bitmap)
        return;
    endAnimation();
    const int count = getFrameCount();
    int target = amount;
    if (relative)
    {
        // Moving by 1.3 canvas widths runs through all frames. With 10 frames, a width of 100 and
        // no carry, an amount of 20 gives 1.54: one step, carry 0.54. The next 20 gives 2.08: two
        // steps. The cast cuts towards zero, so backward moves carry a negative rest.
        const float n = static_cast<float>(count) * static_cast<float>(amount) /
                            (static_cast<float>(m_bitmap->bitmap.width) * 1.3f) +
                        s_seekCarry;
        const int steps = static_cast<int>(n);
        s_seekCarry = n - static_cast<float>(steps);
        if (steps == 0)
        {
            drawSign("play_movie", false);
            return;
        }
        target = m_frameIndex + steps;
    }
    target = std::clamp(target, 0, count - 1);
    // Going forward builds on the canvas, from 5 to 8 drawing frames 5 to 8. Going back, or
    // staying, must rebuild from 0, as drawn frames cannot be taken off.
    const int first = target > m_frameIndex ? m_frameIndex : 0;
    m_frameIndex = target;
    drawFramesIntoCanvas(first, target);
    drawSign("play_movie", false);
}

float CUIFStreamedBitmapProvider::getSeekCarry()
{
    return s_seekCarry;
}

void CUIFStreamedBitmapProvider::setSeekCarry(float carry)
{
    s_seekCarry = carry;
}

} // namespace UIF
