// The embroidery screen's model of the designs placed in the hoop. It wraps the one combined
// design of the embroidery-design manager (UEPI::ICombinedDesign) and adds what the screen needs:
// which design is selected, which stitch and which colour block (stop layer) are current, the
// hoop-position and stop-layer modes, the width, height and stitching-time texts, the nested
// models that feed the screen's buttons, the observers told of every change, the fits-in-hoop
// test, the stitch data handed to the embroidery module, and the drawing of the designs into the
// hoop views (kept as off-screen drawings per view, plain while a design moves) and thumbnails.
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
#include "embroidery/UEPI/CIteratorAccess.h"
#include "embroidery/UEPI/CRecalculationParameters.h"
#include "embroidery/UEPI/CRect.h"
#include "embroidery/UEPI/CTransformation.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CHoopViewTransform.h"
#include "ui_embroidery/UICEby/CStitchLineQueue.h"
#include "ui_embroidery/UICEby/IUIEbyDesignCB.h"
#include "ui_framework/UIF/CUIFColorBitmapProvider.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PegThing;
struct PegOwnedBitmap;

namespace PCC
{
class CCatalogEntry;
}
namespace SDDI
{
class CDeviceCatalogReader;
class CDeviceCatalogWriter;
} // namespace SDDI
namespace SERI
{
class IOutputStreamer;
}
namespace UEPI
{
class IStitchIterator;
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

class CStitchRaster;
class CUICEbyModelHoop;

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

    // The presentation model's bitmap provider: it has no picture, so a widget showing the model
    // gets the designs drawn into it instead, fitted to the widget (the selected design alone
    // when one is selected).
    class CDrawer : public TPart<UIF::IUIFBitmapProvider>
    {
    public:
        using TPart::TPart;
        void drawMissing(PegThing* widget) override;
        PegBitmap* getBitmap() override { return nullptr; }
    };

    // One drawing of the designs for one widget size and transform, kept as an off-screen bitmap
    // from the drawing pool and put on the screen again while the designs do not change.
    class CCachedDrawing
    {
    public:
        CCachedDrawing() = default;
        // Gives the bitmap back to the pool.
        virtual ~CCachedDrawing();
        CCachedDrawing(const CCachedDrawing&) = delete;
        CCachedDrawing& operator=(const CCachedDrawing&) = delete;

        // A bitmap of the widget's size for a drawing with the transform, which is kept and then
        // moved so that drawing with it lands in the bitmap's own coordinates; null when the
        // screen makes none.
        PegOwnedBitmap* capture(PegThing* widget, CHoopViewTransform& transform);
        // Puts the bitmap at the widget's top left corner; nothing without one.
        void drawTo(PegThing* widget);
        // The bitmap has the widget's size and was drawn with exactly that transform.
        bool isValidFor(PegThing* widget, const CHoopViewTransform& transform) const;

    private:
        PegOwnedBitmap* m_bitmap = nullptr;
        CHoopViewTransform m_transform;
    };

    // Switches the shaded drawing on again 700 ms after the last step of a moving design.
    class CArtisticViewRedrawTimer : public TPart<MSGI::CMsgTimer::CMsgTimerReceiver>
    {
    public:
        static constexpr unsigned kDelayMs = 700;
        using TPart::TPart;
        // Stops a running count and counts 700 ms anew.
        void restart();
        void onTimeout();
        void receive(const MSGI::CMsgTimer& message) override;
        using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    };

    // The kinds of a transformation step (values 1 and 2 are floats; where a kind takes a whole
    // number the value is truncated toward zero). For kinds 0 to 13 the even kind sets and the odd
    // kind changes; for 19 to 22 the odd kind changes and the even kind sets.
    enum ETransformationKind
    {
        eSetOffsetX = 0,
        eMoveX = 1,
        eSetOffsetY = 2,
        eMoveY = 3,
        eMove = 4,
        eSetRotation = 5,
        eRotate = 6,
        eRotateToNextQuarter = 7,
        eSetScale = 8,
        eChangeScale = 9,
        eSetScaleX = 10,
        eChangeScaleX = 11,
        eSetScaleY = 12,
        eChangeScaleY = 13,
        eMirrorX = 14,
        eMirrorY = 15,
        eSetRecalculationFlag = 16,
        eSetRecalculationLength = 17,
        eSetRecalculationFactor = 18,
        eChangeArc = 19,
        eSetArc = 20,
        eChangeLayoutOption = 21,
        eSetLayoutOption = 22,
    };
    static constexpr int kTransformationKindCount = 23;

    // How far one design (or, for the whole-set record, the set) was moved, turned, scaled,
    // mirrored, bent and laid out, and which recalculation parameters it was given; it carries
    // out every further step on the design's stitches and tells the owner. Owned by the
    // combined design, one per design and one for the set.
    class CTransformationRecord
    {
    public:
        CTransformationRecord(CUICEbyCombinedDesign* owner, UEPI::IDesign* design);

        // One step of a kind (see ETransformationKind); a kind past 22 is a broken invariant.
        // Steps that change nothing (a scale to 1 % or below, a mirror already so, bending a
        // design that is no lettering, a recalculation factor of 0 or less) tell nobody.
        void applyStep(int kind, float value1, float value2);
        // The centre becomes that of the design's rectangle.
        void refreshCentre();
        // The whole-set record refreshes every other record's centre, any other record the
        // whole-set record's.
        void refreshRelatedCentres();
        bool isWholeSetRecord() const;

        UEPI::IDesign* getDesign() const { return m_design; }
        bool isMirroredX() const { return m_mirroredX; }
        bool isMirroredY() const { return m_mirroredY; }
        float getArc() const { return m_arc; }
        int getLayoutValue() const { return m_layoutValue; }
        int getCentreX() const { return m_centreX; }
        int getCentreY() const { return m_centreY; }
        int getOffsetX() const { return m_offsetX; }
        int getOffsetY() const { return m_offsetY; }
        float getRotation() const { return m_rotation; }
        float getScaleX() const { return m_scaleX; }
        float getScale() const { return m_scale; }
        float getScaleY() const { return m_scaleY; }
        const UEPI::CRecalculationParameters* getRecalculationParameters() const
        {
            return &m_recalculation;
        }
        // Store only; endless embroidery uses them after baking a transformation into a design.
        void setOffsetX(int value) { m_offsetX = value; }
        void setOffsetY(int value) { m_offsetY = value; }
        void setScaleX(float value) { m_scaleX = value; }
        void setScale(float value) { m_scale = value; }
        void setScaleY(float value) { m_scaleY = value; }

    private:
        void move(int dx, int dy);
        void rotate(float degrees);
        void changeScale(int kind, float change);
        void mirror(int kind, bool on);
        void bend(float arc);
        void layOut(float value);
        void recalculate(int kind, float value);
        // Moves the design back so that its rectangle's centre is the stored centre.
        void recentre();
        void apply(const UEPI::CTransformation& transformation);
        void finish();

        UEPI::IDesign* m_design;
        bool m_mirroredX = false;
        bool m_mirroredY = false;
        float m_arc = 0.0f;
        int m_layoutValue = 0;
        int m_centreX = 0;
        int m_centreY = 0;
        int m_offsetX = 0;
        int m_offsetY = 0;
        float m_rotation = 0.0f;
        float m_scaleX = 100.0f;
        float m_scale = 100.0f;
        float m_scaleY = 100.0f;
        UEPI::CRecalculationParameters m_recalculation;
        CUICEbyCombinedDesign* m_owner;
    };

    // One kind of transformation of the selected design as a value model: immediate models apply
    // every new value at once, deferred ones collect it (shared by all models of the kind) until
    // an apply action applies or discards what all deferred models collected. Holds a reference
    // on the owner's presentation model and observes the owner.
    class CModelDesignTransformation : public UIF::CUIFValueModel, public IUIEbyDesignCB
    {
    public:
        // Applies (true) or discards (false) what the deferred models collected.
        class CActionApply : public UICI::IUIAction
        {
        public:
            explicit CActionApply(bool apply) : m_apply(apply) {}
            void doExecute(int argument) override;

        private:
            bool m_apply;
        };

        // A null owner or a kind outside 0 to 22 is a broken invariant.
        CModelDesignTransformation(CUICEbyCombinedDesign* owner, int kind, bool immediate);
        ~CModelDesignTransformation() override;

        float getDefaultValue() override;
        float getMaximum() override;
        float getMinimum() override;
        // The kind's value of the selected design's record (immediate) or the collected value;
        // the recalculation factor in percent.
        float getValue() override;
        void setValue(float value) override;
        bool isHighlighted() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        void onDesignChanged(bool geometryChanged) override;

        static void applyAll(bool apply);
        static CActionApply* createApplyAction(bool apply) { return new CActionApply(apply); }

    private:
        float currentValue();
        void updateText();

        bool m_immediate;
        bool m_pending = false;
        int m_kind;
        char m_text[24] = {};
        CUICEbyCombinedDesign* m_owner;
        UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_textProvider;
    };

    // Drawings kept for the hoop views at the most; the oldest goes first.
    static constexpr size_t kMaxCachedDrawings = 4;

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

    // The embroidery snapshot: the designs with their threads in "ebysnapshot.dat" (binary:
    // version 3, generation, the thread list as a parameter set, the designs as the set writes
    // itself) and the hoop with the position of the reference stitch in "ebysnapshot.xml" (XML:
    // version 3, generation, hoop, x, y). The reference stitch is the first stitch of the first
    // design that is not the basting design (0, 0 without one). The bare names land in the data
    // folder; each file is replaced whole or not at all. A save writes the designs to
    // "ebysnapshot.next" first, then the position file (its commit), then renames the designs to
    // "ebysnapshot.dat": the position file's generation names the designs that go with it, under
    // either name, so a kill or a power cut leaves the old pair or the new one. Generations are
    // counted. Files of version 2 (no generation) are still read: a pair of them as before, and a
    // position file of generation 0 goes with such a designs' file.
    static constexpr const char* kSnapshotDesignFile = "ebysnapshot.dat";
    static constexpr const char* kSnapshotPendingDesignFile = "ebysnapshot.next";
    static constexpr const char* kSnapshotPositionFile = "ebysnapshot.xml";
    static constexpr int32_t kSnapshotVersion = 3;
    static constexpr int32_t kSnapshotVersionWithoutGeneration = 2;
    // Writes the designs and the position as above. The designs' bytes are kept in memory too,
    // for restoreSavedSnapshot. False when the new pair could not be kept: the earlier pair stays
    // as it was, the failure is traced with the file's name, and saveSnapshotPosition writes no
    // position until a save or a restore puts the files level with the model again.
    bool saveSnapshot();
    // Writes the position's file alone, with the generation of the designs it goes with, and
    // keeps the position in memory; false as above.
    bool saveSnapshotPosition();
    // Reads both files and checks them whole before anything changes: a designs' file that
    // does not open is no error (the hoop alone comes back), one of another version or cut
    // short is, as is a position file that is missing, of another version or cut short, and a
    // position whose generation no designs' file carries. On an
    // error the answer is -1 and nothing changed. Otherwise the hoop is selected and, when the
    // designs' file held designs, they replace the designs in the hoop, moved so that their
    // first stitch lies on the saved position, with their records made and one change
    // notification; the answer is the hoop. designsRestored (when given) tells whether designs
    // came back.
    int restoreSnapshot(bool* designsRestored = nullptr);
    // The same from the snapshot this model saved last (the designs' bytes of saveSnapshot and
    // the position of saveSnapshotPosition, from memory), so that what a stitch-out began with
    // comes back whatever happened to the files meanwhile; from the files when this model
    // saved none.
    int restoreSavedSnapshot(bool* designsRestored = nullptr);

    // Placing designs.
    // Moves the design (the whole set for null) so that its centre is the selected hoop's.
    void centreInHoop(UEPI::IDesign* design);
    // The attached hoop, else the first of the five hoops larger than the designs both ways (the
    // last when none is), one larger when the designs do not fit it; the designs centred in it.
    void autoSelectHoop();
    // The design (a lettering design with the text the user types into box 5, for a font entry)
    // of the entry, replacing all designs or added at the position; the new designs centred in
    // the selected hoop, the last one selected (after a replace: none selected, a hoop chosen,
    // the current stitch the first of stop layer 0). Null when nothing was added.
    UEPI::IDesign* loadAndAddDesign(bool replace,
                                    const RcHandle<SDDI::CDeviceCatalogReader>& reader,
                                    const RcHandle<PCC::CCatalogEntry>& entry, int position);
    // A design from the stitches at the position, with its record; nobody is told.
    UEPI::IDesign* addDesignFromIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator> stitches,
                                         int position);
    // A copy of the design appended, with its record; no selection change, nobody told.
    UEPI::IDesign* duplicateDesign(UEPI::IDesign* design);
    // A copy of the selected design (the whole set with none selected), placed beside it in the
    // direction its stitches run and kept inside the hoop, then selected.
    virtual void cloneSelectedDesign();
    // After the user confirmed box 7 with the design's thumbnail, the selected design removed.
    virtual void deleteSelectedDesign();
    // The design and its record gone; the design before it selected.
    void removeDesign(UEPI::IDesign* design);
    // Every design of that name, or whose only thread has that name.
    void removeDesignsNamed(const char* name);
    void removeBastingStitches();
    // No design, no record; the selection -2 until the next selectDesign.
    void removeAllDesigns();
    // Colour blocks of equal threads brought together; whether anything changed.
    bool combineEqualColours();
    // Tacking stitches around the designs (inside the hoop) or along the hoop, as the first design
    // in stitching order, named "$basting_stitches"; earlier ones replaced.
    void addBastingStitches(bool alongHoop);

    // Drawing. The designs into the widget's rectangle through the transform (design units to
    // screen pixels; the caller's is not changed), each colour block in its thread colour or
    // grey: the selected design, or in stop-layer mode the current block, coloured and drawn
    // last, every other block grey; with nothing selected (or one design) all coloured, and
    // with plain everything grey. With useCache a drawing for this widget size and transform is
    // put back when one is kept, else drawn into a new kept bitmap (finished with outlines
    // when the artistic view is on and artisticFinish). A null widget is a broken invariant.
    void draw(PegThing* widget, const CHoopViewTransform& transform, bool useCache, bool plain,
              bool artisticFinish);
    // One colour block: into the target bitmap when there is one (with shading when the
    // artistic view is on, the block coloured and 0.9 mm span 3 pixels), else on the screen
    // through the widget (with stitch dots and thread-cut circles at high zoom).
    void drawStopLayer(PegThing* widget, const CHoopViewTransform& transform,
                       UEPI::IStopLayer* layer, bool coloured, PegOwnedBitmap* target);
    // The screen's circle through the widget, filled with the colour's fill when it has one.
    static void drawCircle(PegThing* widget, int x, int y, int radius, const UIF::CUIFColor& colour,
                           int width);
    // A picture of the design (every design for null) in a frame of white, as a TAV_THUMBNAIL
    // parameter holding a BMP stream (asBmp) or a raw bitmap stream; a size of 0 is 80 x 80, or
    // 110 x 110 on a screen wider than 320 pixels. Out holds the answer, null when none could
    // be made.
    PARI::CParameterPtr& createThumbnail(PARI::CParameterPtr& out, int width, int height,
                                         UEPI::IDesign* design, bool asBmp);
    // The same picture of a design file, read into a combined design of its own: the designs
    // in the hoop are not touched. Null without a design manager or when the file gives no
    // design.
    PARI::CParameterPtr& createFileThumbnail(PARI::CParameterPtr& out,
                                             const RcHandle<SDDI::CDeviceCatalogReader>& reader,
                                             const RcHandle<PCC::CCatalogEntry>& entry, int width,
                                             int height, bool asBmp);
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // Deletes every kept drawing (every change notification, and a current stitch moving into
    // another stop layer).
    void dropCachedDrawings();
    size_t getCachedDrawingCount() const { return m_cachedDrawings.size(); }
    // A design is moving: drawn plainly now, shaded again 700 ms after the last step.
    void pauseArtisticView();
    CArtisticViewRedrawTimer* getRedrawTimer() const { return m_redrawTimer.get(); }

    // Transformations. The step goes to the selected design's record, or the whole set's while
    // none is selected; with none selected and basting stitches in the hoop, to every design but
    // the basting stitches. A step shown plainly (see pauseArtisticView).
    void applyTransformation(int kind, float value1, float value2);
    // The record of the design (the combined design itself: the whole set's), null for none.
    CTransformationRecord* findTransformationRecord(UEPI::IDesign* design);
    // After the design list changed: a record for every design and the whole set, none for a
    // design that left.
    void refreshTransformationRecords();
    // A new model of the kind over this combined design, applying at once or when told.
    CModelDesignTransformation* createTransformationModel(int kind, bool immediate);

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
    struct SSnapshotPosition
    {
        int32_t hoop = -1;
        int32_t x = 0;
        int32_t y = 0;
    };
    // The hoop and the reference stitch as the snapshot keeps them.
    SSnapshotPosition getSnapshotPosition();
    // The generations the snapshot files carry (none: not there or unreadable), after a rename
    // that a save cut short after its commit is finished; settled false when that rename failed.
    struct SSnapshotFiles
    {
        std::optional<int32_t> position;
        std::optional<int32_t> designs;
        std::optional<int32_t> pending;
        bool settled = true;
    };
    SSnapshotFiles settleSnapshotFiles();
    bool writeSnapshotPosition(int32_t generation, const SSnapshotPosition& position);
    // Checks the snapshot (designs' bytes when given, position) and restores it; see
    // restoreSnapshot.
    int restoreSnapshotFrom(const std::string* designBytes, const SSnapshotPosition& position,
                            bool* designsRestored);
    // Clears the designs and their records without telling anybody.
    void clearDesigns();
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
    // The designs in stitching order.
    std::vector<UEPI::IDesign*> getDesigns();
    // A record's centre refreshed and its offsets set.
    void refreshRecord(UEPI::IDesign* design, int offsetX, int offsetY);
    void refreshWholeSetCentre();
    // The path of basting stitches around the designs, inside the hoop.
    UEPI::CIteratorAccess<UEPI::IStitchIterator> bastingAroundDesigns();
    // The hoop model's inside test.
    bool isInHoop(int x, int y) const;
    // Every design observer, in order, over a copy of the list (an observer may leave).
    void callObservers(const std::function<void(IUIEbyDesignCB&)>& call);
    // drawStopLayer into the raster's bitmap, or onto the screen without one.
    void drawBlock(PegThing* widget, const CHoopViewTransform& transform, UEPI::IStopLayer* layer,
                   bool coloured, CStitchRaster* raster);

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
    std::unique_ptr<CArtisticViewRedrawTimer> m_redrawTimer;
    std::vector<std::unique_ptr<CTransformationRecord>> m_transformationRecords;
    std::vector<std::unique_ptr<CCachedDrawing>> m_cachedDrawings;
    // The stitch lines of the block being drawn into a bitmap, kept from one drawing to the next.
    std::unique_ptr<CStitchLineQueue> m_lineQueue;
    UIF::TUIFRef<CDrawer> m_drawer;
    UEPI::ICombinedDesign* m_combinedDesign = nullptr;
    std::vector<IUIEbyDesignCB*> m_designCallbacks;
    // The snapshot of the last saveSnapshot and saveSnapshotPosition, whether or not the files
    // could be written.
    std::optional<std::string> m_savedSnapshotDesigns;
    std::optional<SSnapshotPosition> m_savedSnapshotPosition;
    // The generation of the designs' file the position file goes with; unknown until this model
    // saved or restored a snapshot.
    std::optional<int32_t> m_snapshotGeneration;
    // The last save could not write its pair: the files hold an earlier save's.
    bool m_snapshotFilesBehind = false;
    // The reference createThings took on the model itself, until terminate.
    bool m_ownReference = false;
};

} // namespace UICEby
