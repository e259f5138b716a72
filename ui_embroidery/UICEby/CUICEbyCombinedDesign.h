// The embroidery screen's model of the designs placed in the hoop. It wraps the one combined
// design of the embroidery-design manager (UEPI::ICombinedDesign) and adds what the screen needs:
// which design is selected, which stitch and which colour block (stop layer) are current, the
// hoop-position and stop-layer modes, the width, height and stitching-time texts, the nested
// models that feed the screen's buttons, the observers told of every change, the fits-in-hoop
// test and the stitch data handed to the embroidery module.
//
// Three index spaces, all 0-based and in stitching order over the whole combined design: the
// design index (place in the design list), the stop-layer index (place over all colour blocks
// of all designs) and the stitch index (place over all nodes of the combined design's stitch
// walk: stitches, jumps and stops all count; where stitches rather than nodes are compared or
// counted, only nodes whose isStitch is true take part). Coordinates are design coordinates in
// 1/10 mm, y up; a node's position is truncated toward zero.
//
// Selection states: no design selected (-1, and -2 right after all designs were removed), or
// one; with exactly one design, selectDesign(-1) selects it. Stop-layer mode (work on one colour
// block) and hoop-position mode (the current position is the selected design's centre) exclude
// each other. Every query walks the combined design afresh; only the fits-in-hoop answer is
// kept, until the geometry changes or the stitches are recalculated.
//
// Lifecycle: made by the embroidery sub-application as one of its children, which gives it the
// hoop model. createThings takes a reference on the model itself and makes the nested models
// and actions; resolveRelations takes the combined design from the design manager (false
// without one, and until then no operation may be used); terminate lets everything go, its own
// reference last. Reference-counted through its presentation-model base. Window thread only.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "embroidery/UEPI/CRect.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFColorBitmapProvider.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace SDDI
{
class CDeviceCatalogWriter;
}
namespace SERI
{
class IOutputStreamer;
}
namespace UEPI
{
class ICombinedDesign;
class IDesign;
class IDesignElement;
class IStopLayer;
class IThreadData;
class IUepProgressCB;
class IUepStopWorkCB;
} // namespace UEPI
namespace UIF
{
class CUIFColor;
}

namespace UICEby
{

class CUICEbyModelHoop;
class IUIEbyDesignCB;

class CUICEbyCombinedDesign : public UICI::IUIThing, public UIF::CUIFDefaultPresentationModel
{
public:
    // The design of tacking stitches around the designs or along the hoop.
    static constexpr const char* kBastingDesignName = "$basting_stitches";

    // The base of the nested models and actions: each holds its owner, this combined design, as
    // a plain pointer; a null owner is a broken invariant.
    template <class TBase> class TPart : public TBase
    {
    public:
        template <class... TArgs>
        explicit TPart(CUICEbyCombinedDesign* owner, TArgs&&... args)
            : TBase(std::forward<TArgs>(args)...), m_owner(owner)
        {
            TCSI_ASSERT(owner != nullptr);
        }

    protected:
        CUICEbyCombinedDesign& owner() const { return *m_owner; }

    private:
        CUICEbyCombinedDesign* m_owner;
    };

    // One of the owner's indices as a value model: the maximum is the count - 1, a new value
    // selects its integer part. A text provider over the model's text is made on first use.
    class CModelIndex : public TPart<UIF::CUIFValueModel>
    {
    public:
        float getMaximum() override;
        float getValue() override;
        void setValue(float value) override;

    protected:
        using Count = int (CUICEbyCombinedDesign::*)();
        using Index = int (CUICEbyCombinedDesign::*)() const;
        using Select = void (CUICEbyCombinedDesign::*)(int);
        CModelIndex(CUICEbyCombinedDesign* owner, Count count, Index index, Select select);
        UIF::IUIFTextProvider* provideText(const char* text);

    private:
        Count m_count;
        Index m_index;
        Select m_select;
        UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_textProvider;
    };

    // The selected design, -1 (none) to the design count - 1, shown counted from 1 ("" with
    // none selected). Highlighted while none is selected, visible with more than one design.
    class CModelDesignSelector : public CModelIndex
    {
    public:
        // Visible while the selected design (the whole set when none is) is a lettering design.
        class CModelIsLetteringDesign : public TPart<UIF::CUIFPresentationModel>
        {
        public:
            using TPart::TPart;
            bool isVisible() override;
            void update() { notifyObservers(); }
        };

        explicit CModelDesignSelector(CUICEbyCombinedDesign* owner);
        float getMinimum() override { return -1.0f; }
        bool isHighlighted() override;
        bool isVisible() override;
        UIF::IUIFTextProvider* getTextProvider() override { return provideText(m_text); }
        // The text anew, the observers told, then the lettering model's update.
        void update();
        CModelIsLetteringDesign* getModelIsLetteringDesign() const { return m_lettering.get(); }

    private:
        char m_text[16] = {};
        UIF::TUIFRef<CModelIsLetteringDesign> m_lettering;
    };

    // The current stop layer, 0 to the stop-layer count - 1, shown as "current/count" counted
    // from 1 ("2/5"). The text is built at the first request after an update.
    class CModelStopLayerSelector : public CModelIndex
    {
    public:
        explicit CModelStopLayerSelector(CUICEbyCombinedDesign* owner);
        float getMinimum() override { return 0.0f; }
        bool isHighlighted() override { return false; }
        bool isVisible() override { return true; }
        UIF::IUIFTextProvider* getTextProvider() override;
        void update();

    private:
        char m_text[20] = {};
    };

    // One of the two editing modes as a value 0 or 1, highlighted while on.
    class CModelMode : public TPart<UIF::CUIFValueModel>
    {
    public:
        float getMinimum() override { return 0.0f; }
        float getMaximum() override { return 1.0f; }
        float getValue() override;
        // On for any value above 0.
        void setValue(float value) override;
        bool isHighlighted() override;
        bool isVisible() override { return true; }

    protected:
        using Get = bool (CUICEbyCombinedDesign::*)() const;
        using Set = void (CUICEbyCombinedDesign::*)(bool);
        CModelMode(CUICEbyCombinedDesign* owner, Get get, Set set);

    private:
        Get m_get;
        Set m_set;
    };

    // The stop-layer mode; its text is the number of stop layers.
    class CModelStopLayerMode : public CModelMode
    {
    public:
        explicit CModelStopLayerMode(CUICEbyCombinedDesign* owner);
        UIF::IUIFTextProvider* getTextProvider() override;
        void update();

    private:
        char m_text[20] = {};
        UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_textProvider;
    };

    class CModelHoopPosMode : public CModelMode
    {
    public:
        explicit CModelHoopPosMode(CUICEbyCombinedDesign* owner);
        void update() { notifyObservers(); }
    };

    // A flag of the owner as a presentation model: visible (and, where it enables a button,
    // enabled) while the flag holds. Its update only tells the observers.
    class CModelFlag : public TPart<UIF::CUIFPresentationModel>
    {
    public:
        bool isEnabled() override;
        bool isVisible() override;
        void update() { notifyObservers(); }

    protected:
        using Query = bool (CUICEbyCombinedDesign::*)();
        CModelFlag(CUICEbyCombinedDesign* owner, Query query, bool enables);

    private:
        Query m_query;
        bool m_enables;
    };
    // A design is selected and there are at least two.
    class CModelCanDeleteSelectedDesign : public CModelFlag
    {
    public:
        explicit CModelCanDeleteSelectedDesign(CUICEbyCombinedDesign* owner);
    };
    // At least one design.
    class CModelCanCloneSelectedDesign : public CModelFlag
    {
    public:
        explicit CModelCanCloneSelectedDesign(CUICEbyCombinedDesign* owner);
    };
    class CModelHasMultipleStopLayers : public CModelFlag
    {
    public:
        explicit CModelHasMultipleStopLayers(CUICEbyCombinedDesign* owner);
    };
    // Visible while the hoop holds a design (always enabled).
    class CModelHasDesign : public CModelFlag
    {
    public:
        explicit CModelHasDesign(CUICEbyCombinedDesign* owner);
    };

    class CActionDeleteSelectedDesign : public TPart<UICI::IUIAction>
    {
    public:
        using TPart::TPart;
        void doExecute(int argument) override;
    };
    class CActionCloneSelectedDesign : public TPart<UICI::IUIAction>
    {
    public:
        using TPart::TPart;
        void doExecute(int argument) override;
    };

    // The colour swatch of the current stop layer's thread: 28 x 28 pixels in the thread's
    // colour, framed black, centred. Without a current stop layer it keeps its last colour.
    class CModelCurrentStopLayerThreadColor : public TPart<UIF::CUIFPresentationModel>
    {
    public:
        using TPart::TPart;
        static constexpr int kSwatchSize = 28;
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        void update();

    private:
        void refresh();
        UIF::TUIFRef<UIF::CUIFColorBitmapProvider> m_swatch;
    };

    // The thread number of the current stop layer (at most 49 characters; empty without one).
    class CModelCurrentStopLayerThreadCode : public TPart<UIF::CUIFSimpleTextPresentationModel>
    {
    public:
        explicit CModelCurrentStopLayerThreadCode(CUICEbyCombinedDesign* owner);
        void update();
        const char* getText() const { return m_text; }

    private:
        char m_text[50] = {};
    };

    // The thread line's name of the current stop layer (at most 49 characters; empty without
    // one). A name or colour name that holds "Cut 1" to "Cut 4" (or "Cut-1" ...) names a cutting
    // tool instead of a thread: the tool is published (EBY_USE_CUTTING_TOOL) and threadless
    // stitching requested, and a stop layer without one withdraws both.
    class CModelCurrentStopLayerThreadBrand
        : public TPart<UIF::CUIFSimpleTextPresentationModel>,
          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
    {
    public:
        explicit CModelCurrentStopLayerThreadBrand(CUICEbyCombinedDesign* owner);
        void update();
        // When a tool was last published, 0 and threadless stitching off; when nothing was, 0
        // only; when 0 was, nothing.
        void clearCuttingTool();
        const char* getText() const { return m_text; }

        // The first tool 1 to 4 that the name or the colour name holds, 0 for none.
        static int findCuttingTool(const char* name, const char* colourName);

    private:
        void publishCuttingTool(int tool);
        char m_text[50] = {};
    };

    // The width, height and stitching-time texts of the selected design.
    class CModelText : public TPart<UIF::CUIFSimpleTextPresentationModel>
    {
    public:
        explicit CModelText(CUICEbyCombinedDesign* owner);
        const char* getText() const { return m_text; }
        // Shows the text (cut to the buffer) and tells the observers.
        void setText(const std::string& text);

    protected:
        char m_text[20] = {};
    };
    class CModelDesignWidth : public CModelText
    {
    public:
        using CModelText::CModelText;
    };
    class CModelDesignHeight : public CModelText
    {
    public:
        using CModelText::CModelText;
    };
    class CModelStitchingTime : public CModelText
    {
    public:
        using CModelText::CModelText;
    };

    CUICEbyCombinedDesign();
    ~CUICEbyCombinedDesign() override;

    // Lifecycle (see above).
    bool createThings() override;
    bool resolveRelations() override;
    // The thread-name model's update (the cutting tool of the current stop layer), then the
    // children.
    void initialize(UICI::CUIConfirmationPtr handle) override;
    // The cutting tool withdrawn, then the children.
    void deInitialize(UICI::CUIConfirmationPtr handle) override;
    void terminate() override;

    // Holds one reference to the hoop model; null lets it go.
    void setHoopModel(CUICEbyModelHoop* hoop);
    CUICEbyModelHoop* getHoopModel() const { return m_hoopModel.get(); }

    // Observers, called in the order they registered; one is listed once; null does nothing.
    virtual void addDesignCB(IUIEbyDesignCB* callback);
    virtual void removeDesignCB(IUIEbyDesignCB* callback);

    // Queries.
    UEPI::ICombinedDesign* getCombinedDesign() const { return m_combinedDesign; }
    int getDesignCount();
    int getStopLayerCount();
    int getSelectedDesignIndex() const { return m_selectedDesign; }
    // The selected design, or the combined design itself while none is selected.
    UEPI::IDesign* getSelectedDesign();
    bool isEmpty();
    bool hasDesign() { return !isEmpty(); }
    bool hasMultipleStopLayers() { return getStopLayerCount() > 1; }
    int getCurrentStitchIndex() const { return m_currentStitch; }
    int getCurrentStopLayerIndex() const { return m_currentStopLayer; }
    UEPI::IStopLayer* getCurrentStopLayer() { return getStopLayer(m_currentStopLayer); }
    // Null for a negative index or one past the end.
    UEPI::IStopLayer* getStopLayer(int index);
    bool isArtisticView() const { return m_artisticView; }
    bool isHoopPositionMode() const { return m_hoopPositionMode; }
    bool isStopLayerMode() const { return m_stopLayerMode; }
    // The design's rectangle of its design stitches; of the whole set for null.
    void getDesignRect(UEPI::CRect& rect, UEPI::IDesign* design);
    // The union over every design but the basting design (a design without a name counts); all
    // zero when there is none.
    void getDesignsRectWithoutBasting(UEPI::CRect& rect);
    // Minimum and maximum of the positions of the element's stitches; all zero for null.
    void getStitchesRect(UEPI::CRect& rect, UEPI::IDesignElement* element);
    // Nodes of the design's stitch walk; of the whole set for null.
    int getStitchCount(UEPI::IDesign* design);
    // Nodes of that stop layer, 0 when it does not exist.
    int getStopLayerStitchCount(int layer);
    // The position of the node with that stitch index; 0, 0 when there is none.
    void getStitchPosition(int stitch, int& x, int& y);
    // In hoop-position mode (outside stop-layer mode) the centre of the selected design, else
    // the position of the current stitch.
    void getCurrentPosition(int& x, int& y);
    // The stop layer that holds the node; the stop-layer count past the end.
    int getStopLayerOfStitch(int stitch);
    // The design that holds the stop layer; 0 for an index of 0 or less, or past the end.
    int getDesignOfStopLayer(int layer);
    // The design's first stop layer; 0 for an index of 0 or less, or past the end.
    int getFirstStopLayerOfDesign(int design);
    // The first stitch of a pair inside the hoop from the stop layer's first node on, else
    // that node.
    int getFirstStitchOfStopLayer(int layer);
    // Nodes of the design (see getStitchCount) at 700 a minute, or at 70 % of the published
    // embroidery speed limit, whole minutes.
    int getStitchingMinutes(UEPI::IDesign* design);
    // Whether all designs lie inside the selected hoop: the design rectangle's four corners
    // first, then, when one lies outside, every stitch. False without a selected hoop.
    bool doesDesignFitIntoHoop();
    bool canCloneSelectedDesign();
    bool canDeleteSelectedDesign();
    // Whether colour blocks of equal threads could be brought together.
    bool canResequenceColorLayers();
    bool needsRecalculation();
    // The thread of every stop layer as the colour-information parameter.
    void getThreadList(PARI::CParameterPtr& list);
    // The stop layer's thread colour; an undefined colour for null.
    static void getStopLayerColor(UIF::CUIFColor& colour, UEPI::IStopLayer* layer);
    // The first stitch of two stitches inside the hoop that follow each other (nodes that are
    // no stitches between them do not part them, a stitch outside the hoop does), or -1.
    // Forward: the first such pair from `from` on. Backward: the last pair up to `from`; when
    // the node at `from` is no stitch, the pair it interrupts counts too. From 0 always searches
    // forward. Without a hoop model a broken invariant.
    int findStartStitch(int from, bool forward);
    // The border reference points of endless embroidery: the lower left and upper left corner
    // of the designs without basting, plus their offsets.
    void getBorderRefEndPoint(int& x, int& y);
    void getBorderRefStartPoint(int& x, int& y);

    // Selection, stop layers and stitches.
    // -1 selects design 0 when there is exactly one; past the end, the last design. The
    // selection models, the design's first stop layer, then the change notification.
    void selectDesign(int index);
    // Past the end, the last stop layer; the selected design follows it, the current stitch
    // becomes its first, then the change notification and onCurrentStopLayerChanged.
    void selectStopLayer(int index);
    // Moving into another stop layer makes that one current (the selected design follows) and
    // repaints; a stitch inside the same stop layer tells nobody.
    void setCurrentStitchIndex(int stitch);
    void setStopLayerMode(bool on);
    void setHoopPositionMode(bool on);
    void setArtisticView(bool on);
    // The stitch nearest to a touched point in the hoop becomes current; a stitch of the current
    // stop layer (stop-layer mode) closer than 2.5 mm, or of the selected design closer than
    // 7 mm, wins over a nearer one elsewhere. Observers hear onCurrentStitchChanged with the
    // number of stitches moved (negative backwards). A point outside the hoop does nothing.
    void selectNearestStitch(int x, int y);

    // Stitches and threads.
    // Recalculates the stitch data of every design that needs it; the stop handle of the running
    // recalculation, or null when nothing runs. The fits answer is asked anew afterwards.
    UEPI::IUepStopWorkCB* recalculateStitchData(UEPI::IUepProgressCB* callback);
    // The stop layer takes the thread's colour, name and number (not its brand).
    void setStopLayerThread(UEPI::IStopLayer* layer, UEPI::IThreadData* thread);
    // Hands the designs to the embroidery module: the moves first split to at most 127 units
    // per axis, one three-byte record per node ("MsgEbyInitializeStitchData"), then the hoop to
    // the first stitch pair inside the hoop from `from` on (else from the start), which becomes
    // the current stitch ("MsgEbyMoveHoopToAndSetStitchIndex"). False without nodes, without
    // such a pair, or when the walk gives another number of records than nodes (then nothing is
    // sent and it is traced). Without a hoop model a broken invariant.
    bool sendStitchData(int from);
    // With relative the offsets themselves, else points from which the offsets are computed.
    void setBorderRefStartPoint(int x, int y, bool relative);
    void setBorderRefEndPoint(int x, int y, bool relative);
    // Both points at the x of the stitch nearest to the designs' bottom; no notification.
    void resetBorderRefPoints();

    // Tells everyone that the designs changed: with geometryChanged the fits answer is dropped;
    // the cached drawings go, the presentation model's observers repaint, the width, height and
    // time texts are computed anew and the design observers hear onDesignChanged.
    void notifyDesignChanged(bool geometryChanged);
    // Writes the whole set into the writer's catalog entry; whether it was written.
    bool writeToWriter(const RcHandle<SDDI::CDeviceCatalogWriter>& writer);
    void writeTo(SERI::IOutputStreamer& stream);

    // Placing designs: loading, adding, duplicating, cloning with placement, deleting after the
    // user's confirmation, removing, colour combining, basting and choosing the hoop. The two
    // the buttons reach are here; the placement code does their work and nothing is done
    // without it.
    virtual void cloneSelectedDesign() {}
    virtual void deleteSelectedDesign() {}

    // Drawing: the drawer that the presentation model hands out as its bitmap provider, the
    // drawings cached per hoop view and the timer that shades a moved design again. Deletes
    // every cached drawing (there are none while the designs are not drawn).
    void dropCachedDrawings() {}

    // Transformation records: one per design and one for the set as a whole, found by design,
    // made whenever the design list changes and applied by applyTransformation.

    // The snapshot: the designs with their threads, the hoop and the designs' place, written when
    // a stitch-out is prepared and read back after a restart.

    // The nested models and actions.
    CActionCloneSelectedDesign* getActionCloneSelectedDesign() const { return m_clone.get(); }
    CActionDeleteSelectedDesign* getActionDeleteSelectedDesign() const { return m_delete.get(); }
    CModelDesignSelector::CModelIsLetteringDesign* getModelIsLetteringDesign() const;
    CModelCanCloneSelectedDesign* getModelCanCloneSelectedDesign() const
    {
        return m_canClone.get();
    }
    CModelCanDeleteSelectedDesign* getModelCanDeleteSelectedDesign() const
    {
        return m_canDelete.get();
    }
    CModelCurrentStopLayerThreadBrand* getModelCurrentStopLayerThreadBrand() const
    {
        return m_threadBrand.get();
    }
    CModelCurrentStopLayerThreadCode* getModelCurrentStopLayerThreadCode() const
    {
        return m_threadCode.get();
    }
    CModelCurrentStopLayerThreadColor* getModelCurrentStopLayerThreadColor() const
    {
        return m_threadColour.get();
    }
    CModelDesignHeight* getModelDesignHeight() const { return m_height.get(); }
    CModelDesignSelector* getModelDesignSelector() const { return m_designSelector.get(); }
    CModelDesignWidth* getModelDesignWidth() const { return m_width.get(); }
    CModelHasDesign* getModelHasDesign() const { return m_hasDesign.get(); }
    CModelHasMultipleStopLayers* getModelHasMultipleStopLayers() const
    {
        return m_hasMultipleStopLayers.get();
    }
    CModelHoopPosMode* getModelHoopPosMode() const { return m_hoopPosModeModel.get(); }
    CModelStitchingTime* getModelStitchingTime() const { return m_stitchingTime.get(); }
    CModelStopLayerMode* getModelStopLayerMode() const { return m_stopLayerModeModel.get(); }
    CModelStopLayerSelector* getModelStopLayerSelector() const { return m_stopLayerSelector.get(); }

private:
    // Every model, in this order: the design and stop-layer selectors, the thread colour, code
    // and brand, the stop-layer mode, can-delete, can-clone, multiple stop layers and has-design
    // models; after the design list changed (placing, restoring the snapshot).
    void updateModels();
    // The stop-layer selector and the thread colour, code and brand models.
    void updateLayerModels();
    // The design selector and the can-delete and can-clone models.
    void updateSelectionModels();
    // The selected design follows the current stop layer.
    void followStopLayer();
    void updateTexts();
    // The hoop model's inside test.
    bool isInHoop(int x, int y) const;
    // Every design observer, in order, over a copy of the list (an observer may leave).
    void callObservers(const std::function<void(IUIEbyDesignCB&)>& call);

    int32_t m_borderEndX = 0;
    int32_t m_borderEndY = 0;
    int32_t m_borderStartX = 0;
    int32_t m_borderStartY = 0;
    int32_t m_fitsInHoop = -1;
    bool m_artisticView = true;
    bool m_hoopPositionMode = false;
    bool m_stopLayerMode = false;
    int32_t m_selectedDesign = -1;
    int32_t m_currentStitch = -1;
    int32_t m_currentStopLayer = -1;
    UIF::TUIFRef<CActionCloneSelectedDesign> m_clone;
    UIF::TUIFRef<CActionDeleteSelectedDesign> m_delete;
    UIF::TUIFRef<CModelCanCloneSelectedDesign> m_canClone;
    UIF::TUIFRef<CModelCanDeleteSelectedDesign> m_canDelete;
    UIF::TUIFRef<CModelCurrentStopLayerThreadBrand> m_threadBrand;
    UIF::TUIFRef<CModelCurrentStopLayerThreadCode> m_threadCode;
    UIF::TUIFRef<CModelCurrentStopLayerThreadColor> m_threadColour;
    UIF::TUIFRef<CModelDesignHeight> m_height;
    UIF::TUIFRef<CModelDesignSelector> m_designSelector;
    UIF::TUIFRef<CModelDesignWidth> m_width;
    UIF::TUIFRef<CModelHasDesign> m_hasDesign;
    UIF::TUIFRef<CModelHasMultipleStopLayers> m_hasMultipleStopLayers;
    UIF::TUIFRef<CModelHoopPosMode> m_hoopPosModeModel;
    UIF::TUIFRef<CModelStitchingTime> m_stitchingTime;
    UIF::TUIFRef<CModelStopLayerMode> m_stopLayerModeModel;
    UIF::TUIFRef<CModelStopLayerSelector> m_stopLayerSelector;
    UIF::TUIFRef<CUICEbyModelHoop> m_hoopModel;
    UEPI::ICombinedDesign* m_combinedDesign = nullptr;
    std::vector<IUIEbyDesignCB*> m_designCallbacks;
    // The reference createThings took on the model itself, until terminate.
    bool m_ownReference = false;
};

} // namespace UICEby
