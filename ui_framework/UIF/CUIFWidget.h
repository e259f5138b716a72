// The base of every widget of the framework: a kit thing (type byte 80) that takes its state
// from a presentation model, keeps one visual aspect per visual state (deriving the disabled
// look from the normal one), runs the actions attached to it on touch, show and hide, repaints
// lazily through the process-wide pending redraw, collapses to an empty rectangle while its model
// says invisible, and destroys itself later through a message to the window thread, so it may
// ask for that from inside one of its own actions.
//
// Every list holds one reference per entry. Window thread only.
#pragma once

#include "platform/peg/PegThing.h"
#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/IUIFActionCB.h"
#include "ui_framework/UIF/IUIFBitmapCB.h"
#include "ui_framework/UIF/TUIFSmallVector.h"

#include <string>
#include <vector>

namespace UIF
{

class CUIFStyleSheet;

enum EUIFWidgetType
{
    eWidgetPanel = 0,
    eWidgetCardDeck = 1,
    eWidgetBarGraph = 2,
    eWidgetValueButton = 3,
    eWidgetActionButton = 4,
    eWidgetList = 5,
};

class CUIFWidget : public PegThing, public CUIFModelCB, public IUIFBitmapCB
{
public:
    // The actions of one event in the order they were added. Most widgets have at most one for
    // an event: the first is kept inside the widget, so a window's build makes no list on the heap.
    using ActionList = TUIFSmallVector<IUIFActionCB*, 1>;
    using PosActionList = TUIFSmallVector<IUIFActionPosCB*, 1>;

    // The kit type byte of every framework widget ("P").
    static constexpr uint8_t kWidgetTypeByte = 80;

    CUIFWidget(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id, uint16_t style);
    CUIFWidget();
    ~CUIFWidget() override;

    // Hide, show, pointer move and down, and the destroy request; then the kit's own handling.
    int message(const PegMessage& msg) override;

    virtual void addVisualAspect(CUIFVisualAspect* aspect);
    // Queues the destroy request (0x4000) for this widget.
    virtual void postDestroy();
    // Without a model 0; enabled: selected 3, highlighted 2, else 0; disabled: selected 3, else 1.
    virtual int getVisualState();
    // The widget's own name, else its model's.
    virtual const char* getName();
    virtual CUIFPresentationModel* getModel() = 0;
    virtual int getWidgetType() = 0;
    // The model's answers; false without a model.
    virtual bool isSelected();
    virtual bool isEnabled();
    virtual bool isHighlighted();
    virtual bool isVisible();
    // No current aspect, or no children and an empty current aspect.
    virtual bool isTransparentLook();
    // The current aspect has no fill colour.
    virtual bool isSeeThrough();
    virtual void setPosition(PegPoint position);
    virtual void removeClickAction(IUIFActionCB* action);
    virtual void removeHideAction(IUIFActionCB* action);
    virtual void removePressAction(IUIFActionPosCB* action);
    virtual void removeReleaseAction(IUIFActionPosCB* action);
    virtual void removeMoveAction(IUIFActionPosCB* action);
    virtual void removeShowAction(IUIFActionCB* action);
    // Immediately (only when no redraw is pending) or through the pending redraw; only while
    // shown, with a model that says visible.
    virtual void repaint(bool immediate);
    // The kit rectangles from the stored geometry, inside the parent's client area.
    virtual void updateRect();

    void modelChanged(CUIFModel* model) override;
    void bitmapChanged(IUIFBitmapProvider* provider) override;

    PegPoint getPosition() const { return {m_x, m_y}; }
    void setWidth(uint16_t width) { m_width = width; }
    uint16_t getWidth() const { return m_width; }
    void setHeight(uint16_t height) { m_height = height; }
    uint16_t getHeight() const { return m_height; }
    void setName(const char* name) { m_name = name; }
    // The name given with setName, without the model's.
    const char* getOwnName() const { return m_name; }
    void setStyleClass(const char* styleClass) { m_styleClass = styleClass; }
    const char* getStyleClass() const { return m_styleClass; }
    void setUserValue(float value) { m_userValue = value; }
    void setUserValue(int value) { m_userValue = static_cast<float>(value); }
    void setUserValue(long value) { m_userValue = static_cast<float>(value); }
    float getUserValue() const { return m_userValue; }
    bool isHiddenByModel() const { return m_hiddenByModel; }

    // Null actions are ignored; an action already in its list is not added again.
    void addClickAction(IUIFActionCB* action);
    void addHideAction(IUIFActionCB* action);
    void addShowAction(IUIFActionCB* action);
    void addPressAction(IUIFActionPosCB* action);
    void addReleaseAction(IUIFActionPosCB* action);
    void addMoveAction(IUIFActionPosCB* action);
    // A plain action as press or release action: a new wrapper each time.
    void addPressAction(IUIFActionCB* action);
    void addReleaseAction(IUIFActionCB* action);
    void runClickActions();
    const ActionList& getClickActions() const { return m_clickActions; }
    const ActionList& getShowActions() const { return m_showActions; }
    const ActionList& getHideActions() const { return m_hideActions; }
    const PosActionList& getPressActions() const { return m_pressActions; }
    const PosActionList& getReleaseActions() const { return m_releaseActions; }
    void runPressActions(int x, int y);
    void runReleaseActions(int x, int y);
    void runMoveActions(int x, int y);
    void runHideActions();
    void runShowActions();

    // A look the widget takes on the first time its aspects are asked for or changed, by
    // apply(source, look, this): a window's builder hands its widgets their looks this way, so
    // that the widgets of cards and pages a window never shows make no aspects. Source and look
    // must outlive the widget. A look still pending when another is deferred is taken first.
    // A look that sets some visual states only (states: a mask of 1 << state) is taken when one
    // of those is asked for, or when the aspects are added to or changed together.
    using LookApplier = void (*)(const void* source, const void* look, CUIFWidget* widget);
    static constexpr unsigned kEveryVisualState = 0xF;
    void deferLook(LookApplier apply, const void* source, const void* look,
                   unsigned states = kEveryVisualState);
    bool hasDeferredLook() const { return m_deferredLook.apply != nullptr; }

    CUIFVisualAspect* findVisualAspect(int state) const;
    // The stored aspect, else a new one: the disabled look derived from the normal one when there
    // is one, else an empty aspect.
    CUIFVisualAspect* getVisualAspect(int state);
    CUIFVisualAspect* getCurrentVisualAspect();
    void setFixedText(IUIFTextProvider* provider);
    void setModelText(IUIFTextProvider* provider);

    // Shows a help page over the widget: an HTML panel filling it (inset by 3 pixels unless the
    // current look is of kind 0 or 1, or there is none) opens the page with history.
    void showHtmlPage(const std::string& page);
    // A sibling before this one in its parent's list covers part of it.
    bool isOverlappedBySibling() const;
    // A pointer down at the client area's corner now, the matching up through the queue; only
    // while shown with a visible, enabled model.
    void performClick();
    // Posts the kit signal message (type id * 16 + signal + 128, parameter the id) to the parent:
    // only with a visible parent, a non-zero id and the signal in the signal mask.
    void signalParent(int signal);
    void startTimer(uint16_t id, int32_t firstTicks, int32_t periodTicks);
    void stopTimer(uint16_t id);

    // Draws a text descriptor in area: the given text provider, else the descriptor's, else the
    // number of the numeric provider (truncated). A text wider than the area is wrapped, with
    // smaller fonts while it does not fit. remaining, when given, receives what the placement
    // left of the area.
    // The drawing pipeline: the style sheet, the model's prepareDraw, the background of what lies
    // under a widget with kit status 0x8000, drawBackground, drawContent and the children. Only
    // while shown and visible.
    void draw() override;
    // The background and frame by aspect kind (8 ellipse, 7 chamfered, others rectangles).
    virtual void drawBackground();
    // Fixed bitmap, overlay, model bitmap, fixed text and model text, one after the other in the
    // client area. The model bitmap slot draws its own provider, else the model's bitmap.
    virtual void drawContent();
    // Drawn between the two bitmaps; nothing here.
    virtual void drawOverlay();
    // The descriptor's provider (else the given one) drawn into thing and registered with this
    // widget's bitmap callback, so an animated bitmap repaints it.
    virtual void drawBitmap(PegThing* thing, CUIFBitmapDescriptor* descriptor,
                            IUIFBitmapProvider* provider, const PegRect& area, PegRect* remaining);
    using PegThing::drawBitmap;

    // Kit status bit of a widget that paints the background of what lies under it.
    static constexpr uint16_t kPaintsUnderlay = 0x8000;

    void drawTextDescriptor(CUIFTextDescriptor* descriptor, IUIFTextProvider* textProvider,
                            IUIFNumericValueProvider* numericProvider, const PegRect& area,
                            PegRect* remaining);

protected:
    // Swaps a model held with one reference and registered as observer; a shown widget then
    // runs its model callback.
    template <class M> void swapModel(M*& slot, M* model)
    {
        if (slot == model)
            return;
        if (slot)
        {
            slot->removeObserver(this);
            slot->release();
        }
        slot = model;
        if (slot)
        {
            slot->addRef();
            slot->addObserver(this);
        }
        if (getStatusFlags() & PegStatus::Visible)
            modelChanged(slot);
    }

    // A widget made without a model has a default presentation model of its own, which it makes
    // the first time the model is asked for: most widgets of pages never shown are never asked.
    // Until then nothing can tell the model from one made with the widget; the widget registers
    // with it as it would have at construction, without a model callback, as nothing changed.
    void takeOwnModel(bool& pending, CUIFPresentationModel*& slot);

private:
    void drawUnderlay(CUIFVisualAspect* own);
    // Paints what an ancestor with a translucent fill lies over: its tiled bitmap or solid fill.
    void drawBelowTranslucent(PegThing* from);

    // Applies the deferred look, if any; const, as findVisualAspect asks for it. Applying a look
    // may defer the rest of it again.
    void takeDeferredLook() const
    {
        while (m_deferredLook.apply != nullptr)
            applyDeferredLook();
    }
    // Applies the deferred look while it sets the state's aspect.
    void takeDeferredLook(int state) const
    {
        while (m_deferredLook.apply != nullptr &&
               (state < 0 || state > eVisualSelected || (m_deferredLook.states >> state & 1u) != 0))
            applyDeferredLook();
    }
    void applyDeferredLook() const;

    template <class T> static void addTo(TUIFSmallVector<T*, 1>& list, T* action);
    template <class T> static void removeFrom(TUIFSmallVector<T*, 1>& list, T* action);
    template <class T, std::size_t N> static void releaseAll(TUIFSmallVector<T*, N>& list);
    template <class T, class Run> void runAll(const TUIFSmallVector<T*, 1>& list, Run run);

    uint16_t m_height = 0;
    const char* m_name = nullptr;
    bool m_hiddenByModel = false;
    int16_t m_x = 0;
    int16_t m_y = 0;
    float m_userValue = 0.0f;
    const char* m_styleClass = nullptr;
    uint16_t m_width = 0;
    ActionList m_clickActions;
    ActionList m_hideActions;
    PosActionList m_pressActions;
    PosActionList m_releaseActions;
    PosActionList m_moveActions;
    ActionList m_showActions;
    // One a visual state: kept inside the widget.
    TUIFSmallVector<CUIFVisualAspect*, 4> m_aspects;
    struct SDeferredLook
    {
        LookApplier apply = nullptr;
        const void* source = nullptr;
        const void* look = nullptr;
        unsigned states = 0;
    };
    // Taken on the first look at the aspects, which may come through a const query.
    mutable SDeferredLook m_deferredLook;
};

// The style sheet the widgets are drawn with; none by default. Not owned.
void setStyleSheet(CUIFStyleSheet* sheet);
// The kit screen's ellipse for aspect kind 8.
void fillAspectKind8(PegThing* thing, const PegRect& rect, const PegColor& color, int frameWidth);
CUIFStyleSheet* getStyleSheet();

} // namespace UIF
