// The value tracks: an oscilloscope of ten emulator items. Each track keeps the newest 5000
// time-stamped samples of its item (stamps are the host's millisecond tick count: the
// emulator's, when it made a value report, or the window thread's), hidden or not; the manager
// draws the visible tracks as curves over one common time axis, each with its label at the
// right, and throttles repaints: a sample of a visible track only marks the manager dirty, and a
// 200 ms timer notifies the observers at most once per period.
//
// As a value model the manager offers one item per track (its label, highlighted while the track
// is visible); setValue with a track's index switches that track, a negative value trims every
// history to the last 4 s before the newest sample and, the next time, restarts every history
// from its newest value at the present moment. Each track keeps its visibility in the current
// user's registry under "Software\Quallex\Tav\UICSimKR7\Track\<label>", value "Visible": one
// byte, stored with the double-word type; a value of another size counts as absent, and without
// one only the rotary "Wheel" starts visible. Registry failures change nothing else.
//
// The samples of all tracks come from one pool, "Simulation CTrack::CHistory" (50000 blocks;
// the heap serves when it runs dry). Made, used and destroyed on the window thread, where the
// emulator's messages and the timer's expiries arrive as events.
#pragma once

#include "emulator/PFEI/CMsgPFEItemInitialized.h"
#include "emulator/PFEI/CMsgPFEItemValueChanged.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"

#include <cstdint>
#include <string>
#include <vector>

class CMemoryPool;

namespace UICSim
{

class CUICSimTrackMgr : public UIF::CUIFValueModel, public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr int kMaxSamples = 5000;
    static constexpr uint16_t kHistoryPoolBlocks = 50000;
    static constexpr unsigned kRepaintMs = 200;
    // The first negative setValue keeps this much before the newest sample of all tracks.
    static constexpr uint32_t kHoldSpanMs = 4000;
    // Rotary samples closer than this are joined by a straight line, others by a step.
    static constexpr uint32_t kJoinMs = 500;
    static constexpr const char* kKeyFormat = "Software\\Quallex\\Tav\\UICSimKR7\\Track\\%s";

    class CTrack : public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver,
                   public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver,
                   public UIF::CUIFDefaultPresentationModel
    {
    public:
        // One sample, from the shared pool; the history links them oldest first.
        class CHistory
        {
        public:
            CHistory(double value, uint32_t time) : m_value(value), m_time(time) {}

            static void* operator new(std::size_t size);
            static void operator delete(void* block);
            static CMemoryPool& getMemoryPool();

            double m_value;
            uint32_t m_time;
            CHistory* m_next = nullptr;
        };

        CTrack(const std::string& itemId, bool rotary, const UIF::CUIFColor& colour,
               const std::string& label, CUICSimTrackMgr* manager, double minimum, double maximum);
        ~CTrack() override;

        void addSample(double value, uint32_t time);
        // Draws the samples into the widget's rectangle over the time range; index counts the
        // visible tracks drawn before this one.
        void draw(PegThing* thing, uint32_t start, uint32_t end, int index);
        // The stamps of the oldest and the newest sample; false without samples.
        bool getSpan(uint32_t& first, uint32_t& last) const;
        void setHistoryStart(uint32_t time);
        void clearHistory();
        // Drawn or not. Not the presentation model's visible flag: a list shows a hidden
        // track's item all the same, so that it can be switched on again.
        bool isTrackVisible() const { return m_visible; }
        // Also stores the flag in the registry.
        void setTrackVisible(bool visible);

        UIF::IUIFTextProvider* getTextProvider() override;
        bool isHighlighted() override { return m_visible; }

        using PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver::receive;
        void receive(const PFEI::CMsgPFEItemValueChanged& message) override;
        using PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver::receive;
        void receive(const PFEI::CMsgPFEItemInitialized& message) override;

        const std::string& getItemId() const { return m_itemId; }
        const std::string& getLabel() const { return m_label; }
        const UIF::CUIFColor& getColour() const { return m_colour; }
        double getMinimum() const { return m_minimum; }
        double getMaximum() const { return m_maximum; }
        bool isRotary() const { return m_rotary; }
        int getSampleCount() const { return m_sampleCount; }
        // Oldest first.
        const CHistory* getOldestSample() const { return m_oldest; }
        const CHistory* getNewestSample() const { return m_newest; }

    private:
        friend class CUICSimTrackMgr;
        void dropOldest();
        std::string keyPath() const;

        std::string m_itemId;
        std::string m_label;
        UIF::CUIFColor m_colour;
        double m_minimum;
        double m_maximum;
        bool m_rotary;
        bool m_visible;
        CHistory* m_oldest = nullptr;
        CHistory* m_newest = nullptr;
        int m_sampleCount = 0;
        CUICSimTrackMgr* m_manager;
        UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_labelText;
    };

    // Paints the visible tracks into the widget that draws it; it has no picture.
    class CDrawer : public UIF::IUIFBitmapProvider
    {
    public:
        explicit CDrawer(CUICSimTrackMgr* manager) : m_manager(manager) {}
        void drawMissing(PegThing* thing) override;
        PegBitmap* getBitmap() override { return nullptr; }

    private:
        friend class CUICSimTrackMgr;
        CUICSimTrackMgr* m_manager;
    };

    // Makes the ten tracks (each reads its visibility and subscribes to its item) and starts
    // the repaint timer.
    CUICSimTrackMgr();
    ~CUICSimTrackMgr() override;

    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    float getDefaultValue() override { return -1.0f; }
    float getMaximum() override { return static_cast<float>(m_tracks.size()) - 1.0f; }
    float getMinimum() override { return 0.0f; }
    // The track at the value truncated towards zero, or none.
    UIF::CUIFPresentationModel* getItem(float value) override;
    // A track's index switches it; a negative value trims or restarts the histories.
    void setValue(float value) override;

    void drawTracks(PegThing* thing);
    // Over all tracks with samples: the oldest first stamp and the newest last one; false (and
    // start and end untouched) when no track has a sample.
    bool getTimeRange(uint32_t& start, uint32_t& end) const;
    void setHistoryStart(uint32_t time);
    // Marks the manager dirty; the next timer expiry notifies.
    void requestRepaint() { m_dirty = true; }
    bool isRepaintRequested() const { return m_dirty; }

    int getTrackCount() const { return static_cast<int>(m_tracks.size()); }
    CTrack* getTrack(int index) const;

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;

private:
    void addTrack(CTrack* track);

    std::vector<CTrack*> m_tracks;
    UIF::TUIFRef<CDrawer> m_drawer;
    bool m_dirty = false;
    bool m_hold = false;
};

} // namespace UICSim
