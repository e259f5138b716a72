// The fabric under the needle, as the simulator panel shows it: the observer follows seven
// emulator items (needle bar, needle position, the feed dog's three coordinates, the fabric's
// two) and the embroidery module's hoop moves, and keeps the newest 800 needle penetrations
// together with the fabric's displacement between consecutive ones.
//
// Units: the feed dog's positions, the hoop's (in tenths, sign reversed) and the stitch records
// share one unit; the fabric-position items count in a unit 1000 times larger. The feed dog
// moves the fabric only while its height is 0 or more; its travel, and the hoop's, is summed
// until the next penetration, which turns the sums into a stitch.
//
// The fabric model (CFabric) is what a widget shows: its drawer paints the stitches as a
// polyline that travels with the fabric, the current needle position and a needle symbol, and
// on widgets that report clicks the two-click measurement. The three pointer actions let the
// user drag the fabric by hand (the observer sends the fabric-position items; its own state
// follows only what the emulator reports back) and measure. Until the model is asked for, the
// pointer actions and the fabric-position changes are dropped.
//
// The model, its drawer and the actions hold the observer only while it lives: the destructor
// detaches them, and a detached model draws nothing, ignores setValue, and the actions do
// nothing. Widgets may keep them longer than the observer lives.
//
// Made, used and destroyed on the window thread, where the emulator's and the embroidery
// module's messages arrive as events.
#pragma once

#include "embroidery/EMMI/CMsgEMMEbyModuleMoved.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "emulator/PFEI/CMsgPFEItemInitialized.h"
#include "emulator/PFEI/CMsgPFEItemValueChanged.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/IUIFActionCB.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace UICSim
{

class CSimFabricObserver : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender,
                           public EMMI::CMsgEMMEbyModuleMoved::CMsgEMMEbyModuleMovedReceiver
{
public:
    static constexpr std::size_t kMaxStitches = 800;
    // The needle is in the fabric while the needle bar is at most this high.
    static constexpr double kNeedleInHeight = 0.5;
    // Pixels of drag per unit of the fabric-position items.
    static constexpr double kDragPixelsPerUnit = 6000.0;
    // Pixels per record unit when the widget gives no scale of its own (user value).
    static constexpr float kDefaultScale = 9.0f;
    // The widget signal of widgets that report clicks: only they show the measurement.
    static constexpr uint16_t kClickedSignal = 0x100;

    static constexpr uint16_t kSeamColour = 0x0000;
    static constexpr uint16_t kPointColour = 0xFFFF;
    static constexpr uint16_t kNeedleLineColour = 0x07E0;
    static constexpr uint16_t kMeasureColour = 0x0017;

    // The observed items by index, as the item observers carry it.
    enum EItem
    {
        eFeedDogX = 0,
        eFeedDogY = 1,
        eFeedDogZ = 2,
        eNeedleBar = 3,
        eNeedlePosition = 4,
        eFabricX = 5,
        eFabricY = 6,
        eItemCount = 7,
    };
    static const char* getItemName(int index);

    // One needle penetration: the fabric's displacement since the previous one, and where the
    // needle stood, in record units.
    struct CStitch
    {
        float dx = 0.0f;
        float needlePosition = 0.0f;
        float dy = 0.0f;
    };
    using CStitches = std::deque<CStitch>;

    // Observes one item for the observer: the announcement (filtered by the item's id; one with
    // factor 0 is ignored) and the reported changes (subscribed under the id).
    class CPFEObserver : public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver,
                         public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver
    {
    public:
        CPFEObserver(CSimFabricObserver* observer, int index);
        ~CPFEObserver() override;

        using PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver::receive;
        void receive(const PFEI::CMsgPFEItemValueChanged& message) override;
        using PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver::receive;
        void receive(const PFEI::CMsgPFEItemInitialized& message) override;

        int getIndex() const { return m_index; }
        const std::string& getItemId() const { return m_itemId; }

    private:
        int m_index;
        std::string m_itemId;
        CSimFabricObserver* m_observer;
    };

    // The model widgets show the fabric with; its value range is 0 to 1 and any setValue clears
    // the stitches.
    class CFabric : public UIF::CUIFValueModel
    {
    public:
        // Paints the fabric into the widget that draws it; it has no picture.
        class CDrawer : public UIF::IUIFBitmapProvider
        {
        public:
            explicit CDrawer(CSimFabricObserver* observer) : m_observer(observer) {}
            void drawMissing(PegThing* thing) override;
            PegBitmap* getBitmap() override { return nullptr; }

        private:
            friend class CFabric;
            CSimFabricObserver* m_observer;
        };

        explicit CFabric(CSimFabricObserver* observer) : m_observer(observer) {}
        ~CFabric() override;

        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        float getMaximum() override { return 1.0f; }
        float getMinimum() override { return 0.0f; }
        void setValue(float value) override;

        bool isDetached() const { return m_observer == nullptr; }

    private:
        friend class CSimFabricObserver;
        // The observer goes: nothing here or in the drawer reaches it from now on.
        void detach();

        CSimFabricObserver* m_observer;
        UIF::TUIFRef<CDrawer> m_drawer;
    };

    // The pointer actions for a widget's press, release and move lists.
    class CPointerAction : public UIF::IUIFActionPosCB
    {
    public:
        enum EKind
        {
            ePressed,
            eReleased,
            eMoved,
        };
        CPointerAction(CSimFabricObserver* observer, EKind kind)
            : m_observer(observer), m_kind(kind)
        {
        }
        void execute(UIF::CUIFWidget* source, int x, int y) override;

    private:
        friend class CSimFabricObserver;
        CSimFabricObserver* m_observer;
        EKind m_kind;
    };
    using CActionLBPressed = CPointerAction;
    using CActionLBReleased = CPointerAction;
    using CActionPointerMoved = CPointerAction;

    CSimFabricObserver();
    ~CSimFabricObserver() override;
    CSimFabricObserver(const CSimFabricObserver&) = delete;
    CSimFabricObserver& operator=(const CSimFabricObserver&) = delete;

    // The fabric model, made on the first call; the observer keeps one reference.
    CFabric* getFabric();
    UIF::IUIFActionPosCB* getPressAction() { return m_pressAction.get(); }
    UIF::IUIFActionPosCB* getReleaseAction() { return m_releaseAction.get(); }
    UIF::IUIFActionPosCB* getMoveAction() { return m_moveAction.get(); }

    bool isNeedleOut() const { return !m_needleIn; }
    double getNeedlePosition() const { return m_needlePosition; }
    // Both measuring points; true when both are set (a point at (0, 0) is not set).
    bool getMeasurement(int& x1, int& y1, int& x2, int& y2) const;
    // The measuring line's text for the scale (pixels per record unit), as the drawer shows it.
    std::string getMeasuringText(float scale) const;

    // Newest first.
    CStitches::const_iterator beginStitches() const { return m_stitches.begin(); }
    CStitches::const_iterator endStitches() const { return m_stitches.end(); }
    std::size_t getStitchCount() const { return m_stitches.size(); }
    // Forgets the stitches and the measurement; the travel sums stay.
    void clearStitches();

    // Feed and hoop travel summed since the last penetration, in record units.
    double getFeedTravelX() const { return m_feedTravelX; }
    double getFeedTravelY() const { return m_feedTravelY; }
    double getHoopTravelX() const { return m_hoopTravelX; }
    double getHoopTravelY() const { return m_hoopTravelY; }

    // From the item observers; indices outside the items are ignored.
    void onItemInitialized(int index, double value);
    void onItemValueChanged(int index, double value);

    // From the pointer actions: the position as the widget framework gives it.
    void onLeftButtonPressed(int16_t x, int16_t y);
    void onLeftButtonReleased(int16_t x, int16_t y);
    void onPointerMoved(int16_t x, int16_t y);

    using EMMI::CMsgEMMEbyModuleMoved::CMsgEMMEbyModuleMovedReceiver::receive;
    void receive(const EMMI::CMsgEMMEbyModuleMoved& message) override;

    // Paints the fabric into the thing's rectangle (the drawer's work).
    void draw(PegThing* thing) const;

private:
    void notify();
    void penetrate();
    void moveFabric(bool yAxis, double value);

    bool m_needleIn = false;
    double m_lastFabricX = 0.0;
    double m_lastFabricY = 0.0;
    double m_lastFeedX = 0.0;
    double m_lastFeedY = 0.0;
    double m_feedHeight = 0.0;
    double m_lastHoopX = 0.0;
    double m_lastHoopY = 0.0;
    double m_feedTravelX = 0.0;
    double m_feedTravelY = 0.0;
    double m_hoopTravelX = 0.0;
    double m_hoopTravelY = 0.0;
    double m_needlePosition = 0.0;
    int m_lastPointerX = 0;
    int m_lastPointerY = 0;
    bool m_leftButtonDown = false;
    int m_point1X = 0;
    int m_point1Y = 0;
    int m_point2X = 0;
    int m_point2Y = 0;
    bool m_measurementComplete = false;
    UIF::TUIFRef<CPointerAction> m_pressAction;
    UIF::TUIFRef<CPointerAction> m_releaseAction;
    UIF::TUIFRef<CPointerAction> m_moveAction;
    UIF::TUIFRef<CFabric> m_fabric;
    std::vector<std::unique_ptr<CPFEObserver>> m_itemObservers;
    CStitches m_stitches;
};

} // namespace UICSim
