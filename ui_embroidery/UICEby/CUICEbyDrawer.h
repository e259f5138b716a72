// The hoop view drawer: draws the hoop, the designs of the combined design, the needle, the
// cross hair or grid, the selection frame and the border reference points into whatever widget a
// layout binds to the drawer's model (its bitmap provider has no picture and draws instead), and
// turns touches on that widget into actions on the designs: select the nearest stitch, set a
// border reference point, drag a design, or pan the zoomed view.
//
// Each drawing and each touch first computes the widget's view transform from the drawer mode
// (or the mode the widget's user value forces), the widget's rectangle less its margins, and the
// option bits of the widget's status flags:
//
// clang-format off
//     mode  view                                   option bit  effect
//       0   the whole hoop fitted                  0x0100      margins 10, frame round the selection
//       1   the selected design fitted             0x0200      hoop area and outline
//       2   the current stop layer fitted          0x0400      needle
//       3   fixed scale about the needle           0x0800      no cross hair or grid
//       4   fixed scale about a border point       0x1000      designs through their kept drawing
//       5   all designs fitted                     0x2000      border end point (room below)
//       6   fixed scale on the selection, panned   0x4000      border start point (room above)
//                                                  0x8000      the border's neighbouring repeats
// clang-format on
//
// The bits share the widget's 16-bit status flags with the GUI's own (0x8000 marks a transparent
// panel), so a layout gives a hoop view only the bits it means. A view that cannot be mapped
// (mode 0 without a selected hoop, a mode above 6) is left undrawn and its touches do nothing.
//
// A drag begins with the first pointer move while pressed (shading off while it lasts) and ends
// with the release, which the drawer hears as the pointing message on its thread. Made by the
// embroidery sub-application on the window thread (its receiver thread); createThings takes a
// reference on the drawer's own model, terminate lets it and everything made go. Window thread.
#pragma once

#include "io/PDCI/CMsgPDCPointingStateChanged.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CHoopViewTransform.h"
#include "ui_embroidery/UICEby/IUIEbyDesignCB.h"
#include "ui_embroidery/UICEby/IUIEbyHoopCB.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/IUIFActionCB.h"
#include "ui_framework/UIF/IUIFBitmapProvider.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <cstdint>
#include <utility>

class OMThread;
class PegThing;

namespace UICEby
{

class CUICEbyCombinedDesign;
class CUICEbyModelHoop;

class CUICEbyDrawer : public UICI::IUIThing,
                      public UIF::CUIFDefaultPresentationModel,
                      public IUIEbyDesignCB,
                      public IUIEbyHoopCB,
                      public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver
{
public:
    // The option bits of a hoop view widget's status flags.
    enum EViewOption : uint16_t
    {
        eEbyViewSelectionFrame = 0x0100,
        eEbyViewHoop = 0x0200,
        eEbyViewNeedle = 0x0400,
        eEbyViewNoHoopLines = 0x0800,
        eEbyViewUseCache = 0x1000,
        eEbyViewBorderEnd = 0x2000,
        eEbyViewBorderStart = 0x4000,
        eEbyViewBorderRepeat = 0x8000,
    };
    static constexpr int kZoomMode = 6;
    static constexpr int kMaxPanOffset = 30000;
    // Half the side of a border point's sign, in pixels.
    static constexpr int kPointSignSize = 12;

    // The base of the nested classes: each holds the drawer; a null drawer is a broken invariant.
    template <class TBase> class TPart : public TBase
    {
    public:
        explicit TPart(CUICEbyDrawer* drawer) : m_drawer(drawer) { TCSI_ASSERT(drawer != nullptr); }

    protected:
        CUICEbyDrawer& drawer() const { return *m_drawer; }

    private:
        CUICEbyDrawer* m_drawer;
    };

    // The drawer model's bitmap provider: no picture, the hoop view drawn into the widget.
    class CDrawer : public TPart<UIF::IUIFBitmapProvider>
    {
    public:
        using TPart::TPart;
        PegBitmap* getBitmap() override { return nullptr; }
        void drawMissing(PegThing* widget) override;
    };

    // Zoomed (drawer mode 6) or not (mode 0).
    class CModelZoom : public TPart<UIF::CUIFValueModel>
    {
    public:
        using TPart::TPart;
        float getMinimum() override { return 0.0f; }
        float getMaximum() override { return 1.0f; }
        float getValue() override;
        bool isHighlighted() override { return getValue() != 0.0f; }
        void setValue(float value) override;
    };

    // The grid mode: 0 none, 1 cross hair, 2 grid.
    class CModelGrid : public TPart<UIF::CUIFValueModel>
    {
    public:
        using TPart::TPart;
        float getMinimum() override { return 0.0f; }
        float getMaximum() override { return 2.0f; }
        float getValue() override;
        bool isHighlighted() override;
        void setValue(float value) override;
    };

    // Panning, shown only while zoomed.
    class CModelPan : public TPart<UIF::CUIFValueModel>
    {
    public:
        using TPart::TPart;
        float getMinimum() override { return 0.0f; }
        float getMaximum() override { return 1.0f; }
        float getValue() override;
        bool isHighlighted() override { return drawer().isPanning(); }
        bool isVisible() override;
        void setValue(float value) override;
    };

    // The touch actions, executed with the widget and the pixel touched.
    class CActionSelectStitch : public TPart<UIF::IUIFActionPosCB>
    {
    public:
        using TPart::TPart;
        void execute(UIF::CUIFWidget* source, int x, int y) override;
    };
    class CActionSelectBorderRefStartPoint : public TPart<UIF::IUIFActionPosCB>
    {
    public:
        using TPart::TPart;
        void execute(UIF::CUIFWidget* source, int x, int y) override;
    };
    class CActionSelectBorderRefEndPoint : public TPart<UIF::IUIFActionPosCB>
    {
    public:
        using TPart::TPart;
        void execute(UIF::CUIFWidget* source, int x, int y) override;
    };
    // On pointer moves: drags the designs, or pans the zoomed view.
    class CActionMoveDesign : public TPart<UIF::IUIFActionPosCB>
    {
    public:
        using TPart::TPart;
        void execute(UIF::CUIFWidget* source, int x, int y) override;
    };

    // The receiver moves to the thread when one is given.
    explicit CUICEbyDrawer(OMThread* thread = nullptr);
    ~CUICEbyDrawer() override;

    bool createThings() override;
    void terminate() override;

    // Each holds one reference and observes what it holds; null lets go.
    void setCombinedDesign(CUICEbyCombinedDesign* design);
    void setHoopModel(CUICEbyModelHoop* hoop);
    CUICEbyCombinedDesign* getCombinedDesign() const { return m_design; }
    CUICEbyModelHoop* getHoopModel() const { return m_hoop; }

    // A new mode resets the pan offset and tells the zoom, pan and drawer models.
    void setDrawerMode(int mode);
    void setGridMode(int mode);
    // Panning can be switched on only while zoomed; off always.
    void setPanEnabled(bool enabled);
    int getDrawerMode() const { return m_drawerMode; }
    int getGridMode() const { return m_gridMode; }
    bool isPanEnabled() const { return m_panEnabled; }
    bool isPanning() const { return m_panEnabled && m_drawerMode == kZoomMode; }
    bool isDragging() const { return m_dragging; }
    int getPanOffsetX() const { return m_panOffsetX; }
    int getPanOffsetY() const { return m_panOffsetY; }
    int getLastPointerX() const { return m_lastPointerX; }
    int getLastPointerY() const { return m_lastPointerY; }

    CModelZoom* getModelZoom() const { return m_zoom.get(); }
    CModelGrid* getModelGrid() const { return m_grid.get(); }
    CModelPan* getModelPan() const { return m_pan.get(); }
    CActionSelectStitch* getActionSelectStitch() const { return m_selectStitch.get(); }
    CActionSelectBorderRefStartPoint* getActionSelectBorderRefStartPoint() const
    {
        return m_selectStart.get();
    }
    CActionSelectBorderRefEndPoint* getActionSelectBorderRefEndPoint() const
    {
        return m_selectEnd.get();
    }
    // The caller takes the new action over.
    CActionMoveDesign* createActionMoveDesign() { return new CActionMoveDesign(this); }
    UIF::IUIFBitmapProvider* getBitmapProvider() override;

    // The widget's view transform; false (the transform untouched) when the view has no mapping.
    // A null widget, or no combined design, is a broken invariant.
    bool computeViewTransform(PegThing* widget, CHoopViewTransform& transform);
    // The hoop view into the widget (see above).
    void draw(PegThing* widget);

    void onDesignChanged(bool geometryChanged) override;
    void onHoopPositionChanged() override;
    using PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver::receive;
    void receive(const PDCI::CMsgPDCPointingStateChanged& message) override;

private:
    void setLastPointer(int x, int y);
    // A border reference point sign at the pixel.
    static void drawPointSign(PegThing* widget, int x, int y);
    // The touch mapped into the hoop; false without a mapping.
    bool toHoop(UIF::CUIFWidget* widget, int& x, int& y);
    void selectStitch(UIF::CUIFWidget* widget, int x, int y);
    void selectBorderPoint(UIF::CUIFWidget* widget, int x, int y, bool start);
    void moveDesign(UIF::CUIFWidget* widget, int x, int y);

    int m_gridMode = 0;
    bool m_dragging = false;
    bool m_panEnabled = false;
    int16_t m_lastPointerX = 0;
    int16_t m_lastPointerY = 0;
    int m_drawerMode = 0;
    int16_t m_panOffsetX = 0;
    int16_t m_panOffsetY = 0;
    UIF::TUIFRef<CActionSelectBorderRefEndPoint> m_selectEnd;
    UIF::TUIFRef<CActionSelectBorderRefStartPoint> m_selectStart;
    UIF::TUIFRef<CActionSelectStitch> m_selectStitch;
    UIF::TUIFRef<CDrawer> m_provider;
    UIF::TUIFRef<CModelGrid> m_grid;
    UIF::TUIFRef<CModelPan> m_pan;
    UIF::TUIFRef<CModelZoom> m_zoom;
    CUICEbyCombinedDesign* m_design = nullptr;
    CUICEbyModelHoop* m_hoop = nullptr;
    // The reference createThings took on the drawer's own model, until terminate.
    bool m_ownReference = false;
};

} // namespace UICEby
