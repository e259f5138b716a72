// The layout of a generated window as data: the window's bitmaps with their transparent colours,
// and its widgets in build order, each with its class, parent, place, model, container flag,
// style class, name, user value, look, class settings, actions and the references to other
// widgets of the tree that are attached once the tree is complete. Each window writes its layout
// as one table in a source file of its own; CWindowBuilder turns a table into a widget tree, and
// CWindowFrame writes the rows that recur in every window.
//
// Rows are numbered from 1 in build order, and a row names its parent by number (0 for the
// root), so a table reads like the window's own description:
//
//     const CWindowLayout& speedLayout()
//     {
//         static const CWindowLayout layout{
//             {{"ESC"}, CWindowLayout::unkeyed("ANIMATION_22")},
//             {CWindowFrame::root(1, UIF::eAspectFrame),
//              CWindowFrame::dialogBar(2, 1),
//              CWindowFrame::delimiter(3, 2),
//              CWindowFrame::escKey(4, 2).onClickClose(),
//              SWidget(5, EWidget::ValueButton, 1, 3, 8, 45, 32)
//                  .bind(SModel::parameter(PARI::TAV_BOBBIN_WINDER_FILL_LEVEL))
//                  .look({SAspect(0, 4).fill(rgb565(0xC618)).text("25%", centredShrink(), black(),
//                  2)}) .fixedValue(25)}};
//         return layout;
//     }
//
// Everything here is plain data, written once and read on the window thread.
#pragma once

#include "ui_framework/UIF/CUIFPlacement.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace UIF
{
class CUIFColor;
class CUIFPresentationModel;
class CUIFWidget;
class IUIFActionCB;
} // namespace UIF

namespace UICI
{
class IUIWinAdapter;
}

namespace UICKR7
{

// A colour as a look gives it: an RGB565 value or an RGB triplet, or none.
struct SColour
{
    enum EForm : uint8_t
    {
        eUnset,
        eRGB565,
        eRGB,
        eNone, // defined and not drawn: hides a text in its state
    };
    EForm form = eUnset;
    uint16_t value = 0;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    bool isSet() const { return form != eUnset; }
    // Through the setter the form names (setRGB565 or setRGB).
    void applyTo(UIF::CUIFColor& colour) const;
};

SColour rgb565(uint16_t value);
SColour rgb(int r, int g, int b);
SColour noColour();
inline SColour black()
{
    return rgb(0, 0, 0);
}

// The common placements (horizontal alignment, offset, vertical alignment, offset, shrink).
inline UIF::CUIFPlacement centred()
{
    return {1, 0, 1, 0, false};
}
inline UIF::CUIFPlacement centredShrink()
{
    return {1, 0, 1, 0, true};
}
inline UIF::CUIFPlacement place(int h, int16_t hOffset, int v, int16_t vOffset, bool shrink)
{
    return {h, hOffset, v, vOffset, shrink};
}

// A text slot: the fixed text of a literal (one provider per literal and look), or the model's.
struct SText
{
    bool set = false;
    const char* literal = nullptr;
    UIF::CUIFPlacement placement;
    SColour colour;
    int font = 2;
    // Cut with "..." where it does not fit (UIF::CUIFTextDescriptor::setCutWithEllipsis).
    bool ellipsis = false;
};

// A bitmap slot: a picture of the window's bitmap list by name, or none (the empty factory).
struct SBitmap
{
    bool set = false;
    const char* name = nullptr;
    UIF::CUIFPlacement placement;
};

// When a look's disabled state is derived from its normal state, which it copies as it stands
// at that moment.
enum class EDisabledDerivation
{
    // Right after state 0's kind and colours: the disabled face gets none of state 0's texts
    // and pictures (the global windows).
    eBeforeItems,
    // After state 0's texts and fixed picture, before its model picture: the disabled face
    // keeps the texts and the fixed picture, greyed, and loses only the model's picture (the
    // sewing screens).
    eBeforeModelBitmap,
};

// Texts and picture names a look reads from a notation, kept for the life of the process: text
// providers point at them without copying. Each text is kept once; any thread.
const char* keptText(std::string_view text);

// The look of one visual state. Only what is given is set; a kind of -1 is left as it is.
struct SAspect
{
    explicit SAspect(int state, int kind = -1) : state(state), kind(kind) {}

    SAspect& fill(SColour colour);
    SAspect& frame(SColour colour);
    SAspect& text(const char* literal, const UIF::CUIFPlacement& placement, SColour colour,
                  int font);
    SAspect& modelText(const UIF::CUIFPlacement& placement, SColour colour, int font);
    // The model text, once set, ends in "..." where it does not fit.
    SAspect& modelTextCutWithEllipsis();
    // name null: the slot is set with no provider.
    SAspect& bitmap(const char* name, const UIF::CUIFPlacement& placement);
    SAspect& modelBitmap(const char* name, const UIF::CUIFPlacement& placement);
    // On a state-1 aspect: when it is derived from state 0, in place of the layout's choice.
    SAspect& derivedFromNormal(EDisabledDerivation when);

    int state;
    int kind;
    SColour fillColour;
    SColour frameColour;
    SText fixedText;
    SText modelTextSlot;
    SBitmap fixedBitmap;
    SBitmap modelBitmapSlot;
    std::optional<EDisabledDerivation> derivation;
};

using SLook = std::vector<SAspect>;

enum class EWidget
{
    Panel,
    CardDeck,
    ActionButton,
    ValueButton,
    List,
    BarGraph,
    HTMLPanel,
    // A panel that shows its model's number or text but not the model's picture.
    TextPanel,
};

// Made by the window's logic half when the widget is built.
using ModelFactory = UIF::CUIFPresentationModel* (*)(UICI::IUIWinAdapter& window);
using ActionFactory = UIF::IUIFActionCB* (*)(UICI::IUIWinAdapter& window);
// As ActionFactory, for an action of a text the row gives (a key's string, not copied).
using TextActionFactory = UIF::IUIFActionCB* (*)(UICI::IUIWinAdapter& window, const char* text);
// As ActionFactory, for an action of the widget it is attached to (a registration of the
// widget with a service); null when the service does not exist: nothing is attached then.
using WidgetActionFactory = UIF::IUIFActionCB* (*)(UICI::IUIWinAdapter& window,
                                                   UIF::CUIFWidget* widget);

// The model a widget is constructed with.
struct SModel
{
    enum EKind
    {
        eOwn,       // the class's own (a card deck makes a value model)
        eParameter, // the window's adapter of a public parameter
        eLogic,     // what the logic half hands out
    };
    static SModel own() { return {}; }
    static SModel parameter(int id)
    {
        SModel m;
        m.kind = eParameter;
        m.parameterId = id;
        return m;
    }
    static SModel logic(ModelFactory factory)
    {
        SModel m;
        m.kind = eLogic;
        m.factory = factory;
        return m;
    }
    // A new model of the logic half that comes with one reference for its caller (a create
    // operation): the widget takes it over, the builder drops the caller's once the widget holds
    // its own.
    static SModel created(ModelFactory factory)
    {
        SModel m = logic(factory);
        m.adopted = true;
        return m;
    }

    EKind kind = eOwn;
    int parameterId = 0;
    ModelFactory factory = nullptr;
    bool adopted = false;
};

struct SAction
{
    enum EEvent
    {
        eClick,
        eShow,
        eHide,
        ePress,   // the pointer going down on the widget
        eRelease, // the pointer coming up after a press, wherever it is
    };
    enum EKind
    {
        eClose,      // the window adapter's close action
        eSelectPage, // the deck's model set to its minimum plus the card's index; after the tree
        eLogic,      // what the logic half hands out
    };

    EEvent event = eClick;
    EKind kind = eClose;
    ActionFactory factory = nullptr;
    int deck = 0;
    int card = 0;
    // A logic action made of a text instead of factory.
    TextActionFactory textFactory = nullptr;
    const char* text = nullptr;
    // A logic action made of the widget instead of factory; it may be missing.
    WidgetActionFactory widgetFactory = nullptr;
};

struct SSettings
{
    std::optional<int> selectMode;
    // Slide show period in UI timer ticks (0: none), looping or once.
    int slideShowTicks = 0;
    bool loopingSlideShow = true;
    std::optional<int> scrollStep;
    std::optional<int> pressMode;
    std::optional<float> step;
    std::optional<int> mode;
    std::optional<float> fixedValue;
    std::optional<bool> wrap;
    // A bar graph that shows its model's default value instead of its value.
    bool showDefaultValue = false;
    // A bar graph's range in place of its model's limits.
    std::optional<std::pair<float, float>> scale;
    // The page an HTML panel opens when it is built, the first of its history.
    const char* htmlPage = nullptr;
};

// One widget of the table. The setters return the row, so a row is written in one expression.
struct SWidget
{
    SWidget(int number, EWidget type, int parent, int16_t x, int16_t y, uint16_t width,
            uint16_t height)
        : number(number), type(type), parent(parent), x(x), y(y), width(width), height(height)
    {
    }

    SWidget& bind(SModel m)
    {
        model = m;
        return *this;
    }
    SWidget& thingId(uint16_t value)
    {
        id = value;
        return *this;
    }
    // The style word the widget is constructed with (0 unless given).
    SWidget& styleWord(uint16_t value)
    {
        word = value;
        return *this;
    }
    SWidget& asContainer()
    {
        container = true;
        return *this;
    }
    SWidget& styled(const char* styleClass)
    {
        style = styleClass;
        return *this;
    }
    SWidget& named(const char* helpId)
    {
        name = helpId;
        return *this;
    }
    SWidget& userValue(float value)
    {
        user = value;
        return *this;
    }
    SWidget& look(SLook aspects)
    {
        looks = std::move(aspects);
        return *this;
    }
    SWidget& selectMode(int value)
    {
        settings.selectMode = value;
        return *this;
    }
    SWidget& slideShow(int ticks, bool looping)
    {
        settings.slideShowTicks = ticks;
        settings.loopingSlideShow = looping;
        return *this;
    }
    SWidget& scrollStep(int value)
    {
        settings.scrollStep = value;
        return *this;
    }
    SWidget& pressMode(int value)
    {
        settings.pressMode = value;
        return *this;
    }
    SWidget& step(float value)
    {
        settings.step = value;
        return *this;
    }
    SWidget& mode(int value)
    {
        settings.mode = value;
        return *this;
    }
    SWidget& fixedValue(float value)
    {
        settings.fixedValue = value;
        return *this;
    }
    SWidget& wrap(bool value)
    {
        settings.wrap = value;
        return *this;
    }
    SWidget& showsDefaultValue()
    {
        settings.showDefaultValue = true;
        return *this;
    }
    SWidget& scale(float minimum, float maximum)
    {
        settings.scale = std::make_pair(minimum, maximum);
        return *this;
    }
    // An HTML panel opened on the page, as the first entry of its history.
    SWidget& opensHtmlPage(const char* page)
    {
        settings.htmlPage = page;
        return *this;
    }
    // A button enabled only while the logic's model is enabled.
    SWidget& enabledBy(ModelFactory factory)
    {
        enable = factory;
        return *this;
    }
    // A child of a list added as a plain child, not as one of its items.
    SWidget& plainChild()
    {
        plain = true;
        return *this;
    }
    SWidget& onClickClose() { return action({SAction::eClick, SAction::eClose}); }
    SWidget& onClick(ActionFactory factory)
    {
        return action({SAction::eClick, SAction::eLogic, factory});
    }
    SWidget& onClick(TextActionFactory factory, const char* text)
    {
        SAction a{SAction::eClick, SAction::eLogic};
        a.textFactory = factory;
        a.text = text;
        return action(a);
    }
    SWidget& onShow(ActionFactory factory)
    {
        return action({SAction::eShow, SAction::eLogic, factory});
    }
    SWidget& onHide(ActionFactory factory)
    {
        return action({SAction::eHide, SAction::eLogic, factory});
    }
    SWidget& onPress(ActionFactory factory)
    {
        return action({SAction::ePress, SAction::eLogic, factory});
    }
    SWidget& onRelease(ActionFactory factory)
    {
        return action({SAction::eRelease, SAction::eLogic, factory});
    }
    // An action of the widget itself for the event, attached only when the logic makes one.
    SWidget& onEventOf(SAction::EEvent event, WidgetActionFactory factory)
    {
        SAction a{event, SAction::eLogic};
        a.widgetFactory = factory;
        return action(a);
    }
    // Click: the deck (by row number) shows its card of that index.
    SWidget& selectsPage(int deckRow, int cardIndex)
    {
        return action({SAction::eClick, SAction::eSelectPage, nullptr, deckRow, cardIndex});
    }
    SWidget& action(SAction a)
    {
        actions.push_back(a);
        return *this;
    }
    // A list driven by the value model of another row's widget (a deck's selector).
    SWidget& modelFrom(int row)
    {
        modelOf = row;
        return *this;
    }
    // A list's keys: back moves its position back by the step (the up arrow), forward on. A
    // card deck's keys show its previous and its next card. An HTML panel's keys go back and
    // forward in its history.
    SWidget& scrollKeys(int backRow, int forwardRow)
    {
        scrollBack = backRow;
        scrollForward = forwardRow;
        return *this;
    }

    int number;
    EWidget type;
    int parent;
    int16_t x;
    int16_t y;
    uint16_t width;
    uint16_t height;
    SModel model;
    uint16_t id = 0;
    uint16_t word = 0;
    bool container = false;
    const char* style = nullptr;
    const char* name = nullptr;
    std::optional<float> user;
    SLook looks;
    SSettings settings;
    std::vector<SAction> actions;
    int modelOf = 0;
    ModelFactory enable = nullptr;
    bool plain = false;
    int scrollBack = 0;
    int scrollForward = 0;
};

// A picture the window names, and the colour its factory makes transparent.
struct SBitmapName
{
    const char* name;
    bool keyed = true;
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
};

// Where each row's subtree ends and how many children each row has, as CWindowBuilder reads
// them: worked out once for a table that lives as long as the program, on its first build, so
// that a build does not walk the whole table again for each deck and card (a message box's table
// has some three hundred rows). A copy of the layout starts without it and works it out again.
class CLayoutRowIndex
{
public:
    struct SRows
    {
        std::vector<uint32_t> ends;     // the first row after the row's subtree
        std::vector<uint32_t> children; // the rows whose parent is the row
    };

    CLayoutRowIndex() = default;
    CLayoutRowIndex(const CLayoutRowIndex&) {}
    CLayoutRowIndex& operator=(const CLayoutRowIndex& other);
    ~CLayoutRowIndex();

    // Made from the rows the first time it is asked for, on any thread; the rows must not change
    // after that. Null for rows not numbered from 1 in their order (the build fails on them).
    const SRows* of(const std::vector<SWidget>& rows) const;

private:
    mutable std::atomic<const SRows*> m_rows{nullptr};
};

struct CWindowLayout
{
    static constexpr SBitmapName keyedBy(const char* name, uint8_t r, uint8_t g, uint8_t b)
    {
        return {name, true, r, g, b};
    }
    static constexpr SBitmapName unkeyed(const char* name) { return {name, false}; }

    // Appends a part written in a numbering of its own (a window's page: row 1 first, parent 0
    // the row it goes under) to the widgets: its numbers, parents, models of other rows, keys and
    // page selections move by the rows before it; parent 0 becomes parent, and a page selection
    // of deck 0 selects on zeroDeck (0 leaves it). Returns the whole table's row of its row 1.
    static int appendPart(std::vector<SWidget>& widgets, const std::vector<SWidget>& part,
                          int parent, int zeroDeck = 0);

    // The window's choice for the looks that do not make their own (SAspect::derivedFromNormal).
    using EDisabledDerivation = UICKR7::EDisabledDerivation;

    std::vector<SBitmapName> bitmaps;
    std::vector<SWidget> widgets;
    EDisabledDerivation disabledDerivation = EDisabledDerivation::eBeforeItems;
    // The table lives as long as the program (a function's static) and its looks are sound: the
    // build then hands each widget its look to take on when its aspects are first asked for
    // (UIF::CUIFWidget::deferLook), so the widgets of cards and pages that a window never shows
    // make none. A broken look then fails at that moment instead of during the build.
    bool looksOnDemand = false;
    // With a table that lives as long as the program: the cards of every deck are made with
    // their user values, and the subtree of each the first time its deck shows it or its widget
    // is asked for (UIF::CUIFCardDeck::CCard), so a window that shows one card of many builds the
    // others only if it comes to show them. The window must then outlive every moment a card of
    // its tree can be made; a row that refers to a row inside a card not yet made has it made.
    bool cardsOnDemand = false;
    // Kept by the builder for a table with its looks or cards on demand.
    CLayoutRowIndex rowIndex{};
};

} // namespace UICKR7
