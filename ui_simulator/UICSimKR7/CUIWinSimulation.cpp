// The machine panel as data and the one loop that builds it. The control table lists the widgets
// in build order, each naming its parent row (0: the machine panel), its model, actions and
// look; the look table gives each look's visual states 0, 2 and 3. A look's image and text may
// come from the row ("the row's picture"), so that one look serves every key. Window thread.
#include "ui_simulator/UICSimKR7/CUIWinSimulation.h"

#include "platform/peg/PegPresentationManager.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUII/IUUIMGR.h"
#include "ui_simulator/UICSim/CUICSimModelPFEItem.h"
#include "ui_simulator/UICSim/CUISimActionEncoder.h"
#include "ui_simulator/UICSim/CUISimActionKey.h"
#include "ui_simulator/UICSim/CUISimActionTerminate.h"
#include "ui_simulator/UICSim/CUISimModelContextHelp.h"
#include "ui_simulator/UICSim/CUISimModelKeyLED.h"
#include "ui_simulator/UICSimKR7/UICSimKR7PanelPictures.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace UICSimKR7
{

// Bitmap provider over the bytes of one named panel picture. It keeps the name beside the data, so
// that pictureName can later tell which picture an aspect shows. The name is stored as a pointer,
// not copied; the tables pass string literals, which live as long as the program.
class CUIWinSimulation::CPicture : public UIF::CUIFStreamedBitmapProvider
{
public:
    explicit CPicture(const char* name) : m_name(name)
    {
        // The lookup comes first because both the address and the length of the data are read from
        // its result. A picture name added to a table therefore needs its entry among the panel
        // pictures as well.
        const SPanelPicture* picture = findPanelPicture(name);
        TCSI_ASSERT_TEXT(picture != nullptr, "the machine panel names a picture it does not have");
        // The tag "png" leads the file; the stream reader takes the tagged bytes.
        setData(picture->bytes, picture->length);
        // White is the transparent colour for every picture of the panel, so pure white in the
        // artwork cannot be used as a visible colour.
        setTransparentColor(255, 255, 255);
    }
    const char* getName() const { return m_name; }

private:
    const char* m_name;
};

namespace
{

using UIF::CUIFPlacement;

// Selects the class that CBuild::make constructs. A new value needs a case there, because the
// steps after that switch use the widget without a null check.
enum class EWidget : uint8_t
{
    Panel,
    ActionButton,
    ValueButton,
    CardDeck,
    HTMLPanel,
};

// Says where a widget's model comes from. Item and DeckItem go through itemModel; KeyLED,
// ContextHelp and Fabric through presentation; ScrollItem gets its item model directly in make.
// For Own and ScrollItem presentation returns null, and the panel is constructed without a model
// argument.
enum class EModel : uint8_t
{
    Own,
    Item,       // a value model of the item, with default, minimum and maximum
    ScrollItem, // own presentation model; the vertical scroll model multiplies the item
    DeckItem,   // the deck's selector; its maximum becomes its minimum + 1
    KeyLED,
    ContextHelp,
    Fabric,
};

enum class EAction : uint8_t
{
    None,
    Key,
    Encoder,
    Terminate,
    SelectFabric, // click: the fabric model set to 1
    ShowFabric,   // show: the fabric model set to 1
};

// Key into the look table. Each value used by a row needs an entry in looks(), or lookOf reports a
// failure.
enum class ELook : uint8_t
{
    MachineBackground,
    FootLight,
    HotSpot,
    PlainHotSpot,
    Terminate,
    ScreenFrame,
    Empty,
    Foot,
    NeedleBar,
    Bobbin,
    LED,
    FramedLED,
    CardFrame,
    Fabric,
    PresserFoot,
    Pedal,
    FootButton,
    SwitchButton,
    ColumnKey,
    HelpFrame,
    HelpText,
};

// Row flags.
constexpr uint8_t kTransparent = 0x01;     // kit status 0x8000
constexpr uint8_t kNoSelected = 0x02;      // the look's state 3 left out
// Row 34 uses this flag: it has the same box as the foot light of row 1. Its highlighted aspect
// still gets its kind, text and picture; only the fill colour is left as the aspect had it.
constexpr uint8_t kNoHighlightFill = 0x04; // the look's state 2 without its fill
constexpr uint8_t kScreen = 0x08;          // the root widget of the user interface

// Single letters keep the table rows short. L, C and R belong in the horizontal field of a
// placement, T, M and B in the vertical one; both kinds are plain int, so a swap compiles without
// a word.
constexpr int L = CUIFPlacement::eLeft, C = CUIFPlacement::eCentre, R = CUIFPlacement::eRight;
constexpr int T = CUIFPlacement::eTop, M = CUIFPlacement::eMiddle, B = CUIFPlacement::eBottom;

// A placement with its offsets counted inwards from the aligned side.
struct SPlace
{
    int h = C;
    int16_t dx = 0;
    int v = M;
    int16_t dy = 0;
    bool shrink = false;
    // Converts to the kit's placement at the moment of use. An empty {} in a table keeps the
    // defaults above, which means centred both ways, without offset and without shrinking.
    CUIFPlacement get() const { return {h, dx, v, dy, shrink}; }
};

// One row of the control table. Rows are filled by position, so the order of the fields is a
// contract with the helpers below and with the rows written out in full. Several floats and
// several integers stand side by side, where swapped values would still compile. A new field
// belongs at the end, or every initialiser must change with it.
struct SControl
{
    // Other rows name their parent by this text, so it has to be unique: find returns the first
    // match.
    const char* row;
    EWidget widget;
    const char* parent; // row name, or null for the machine panel
    // A child's position counts from its parent: card 30a at 0, 0 with 118 by 160 fills deck 30,
    // which itself stands at 256, 383.
    int16_t x, y;
    uint16_t width, height;
    const char* help;
    EModel model;
    const char* item; // item id
    float defaultValue, minimum, maximum;
    float step;       // value buttons; 0: the button's own
    // Zero cannot stand for "none" here, because it is a real value: the 5 mm foot button of row
    // 32 is fixed at 0.0.
    float fixedValue; // value buttons; < 0: none
    float factor;     // scroll item; user value of the fabric panel
    EAction action;
    int code;      // key code, encoder id, LED id
    int increment; // encoder
    ELook look;
    const char* picture; // the row's picture
    SPlace place;        // where the row's picture goes
    const char* text;    // the row's text
    uint8_t flags;
};

// Shorthands for the table.
constexpr SPlace at(int h, int dx, int v, int dy)
{
    // The casts are needed because braces do not allow an int parameter to narrow to int16_t
    // implicitly. The table can then pass plain numbers.
    return {h, static_cast<int16_t>(dx), v, static_cast<int16_t>(dy), false};
}

// Row for a machine key, always a child of the machine panel. The look decides whether a picture
// is required: HotSpot shows the row's picture when highlighted, so it must be named, while
// PlainHotSpot and ColumnKey have no image slot and work with null.
SControl key(const char* row, int16_t x, int16_t y, uint16_t w, uint16_t h, const char* help,
             int code, ELook look, const char* picture = nullptr, SPlace place = {},
             uint8_t flags = 0)
{
    return {row,
            EWidget::ActionButton,
            nullptr,
            x,
            y,
            w,
            h,
            help,
            EModel::Own,
            nullptr,
            0,
            0,
            0,
            0,
            -1,
            0,
            EAction::Key,
            code,
            0,
            look,
            picture,
            place,
            nullptr,
            flags};
}

// Row for one direction of a knob; the sign of the increment gives the direction. Each knob
// therefore takes two rows with the same id, as rows 4 and 5 do with id 1 and increments 5 and -5.
// The look is always HotSpot, which is why the picture has no default.
SControl encoder(const char* row, int16_t x, int16_t y, uint16_t w, uint16_t h, const char* help,
                 int id, int increment, const char* picture, SPlace place)
{
    return {row,
            EWidget::ActionButton,
            nullptr,
            x,
            y,
            w,
            h,
            help,
            EModel::Own,
            nullptr,
            0,
            0,
            0,
            0,
            -1,
            0,
            EAction::Encoder,
            id,
            increment,
            ELook::HotSpot,
            picture,
            place,
            nullptr,
            0};
}

// Row for a button that changes an emulator item between 0 and the given maximum. A step of 0
// keeps the button's own step. Where step and maximum are equal, one step spans the whole range:
// row 31 has 0.8 for both.
SControl itemButton(const char* row, int16_t x, int16_t y, uint16_t w, uint16_t h, const char* help,
                    const char* item, float maximum, float step, ELook look)
{
    return {row,
            EWidget::ValueButton,
            nullptr,
            x,
            y,
            w,
            h,
            help,
            EModel::Item,
            item,
            0,
            0,
            maximum,
            step,
            -1,
            0,
            EAction::None,
            0,
            0,
            look,
            nullptr,
            {},
            nullptr,
            0};
}

// Row for a button that stands for one fixed foot type. The three buttons share the item to which
// CUISimulation::receive sends its foot types: the 1.0 sent there is the value of row 33, while no
// button carries 2.0.
SControl footButton(const char* row, int16_t x, int16_t y, float value, const char* text,
                    const char* picture, uint8_t flags = 0)
{
    return {row,
            EWidget::ValueButton,
            nullptr,
            x,
            y,
            72,
            24,
            nullptr,
            EModel::Item,
            "AttachedPresserFootType",
            0,
            0,
            1,
            0,
            value,
            0,
            EAction::None,
            0,
            0,
            ELook::FootButton,
            picture,
            {L, 5, M, 0, true},
            text,
            flags};
}

// Row for a panel without help id or action. The code matters only with the KeyLED model, where it
// is the LED id; note that it follows the flags in the argument list.
SControl panel(const char* row, const char* parent, int16_t x, int16_t y, uint16_t w, uint16_t h,
               EModel model, ELook look, uint8_t flags, int code = 0, const char* picture = nullptr,
               SPlace place = {})
{
    return {row,           EWidget::Panel, parent, x,    y,       w,     h,       nullptr,
            model,         nullptr,        0,      0,    0,       0,     -1,      0,
            EAction::None, code,           0,      look, picture, place, nullptr, flags};
}

// Row for a picture that moves with an emulator item. The parent is fixed to row "21", so that row
// has to stand earlier in the table than any row made here.
SControl scrolled(const char* row, int16_t x, int16_t y, uint16_t w, uint16_t h, const char* item,
                  float factor, ELook look)
{
    return {row,
            EWidget::Panel,
            "21",
            x,
            y,
            w,
            h,
            nullptr,
            EModel::ScrollItem,
            item,
            0,
            0,
            1,
            0,
            -1,
            factor,
            EAction::None,
            0,
            0,
            look,
            nullptr,
            {},
            nullptr,
            0};
}

// The control table, in build order.
const std::vector<SControl>& controls()
{
    // Built on the first call and then shared. A parent must stand before its children, since find
    // searches only the widgets made so far. The order also matters where boxes coincide: rows 23,
    // 24 and 25 put two LED panels and a key into the same 31 by 31 box at 169, 382. Moving a row
    // can thus change more than the reading order.
    static const std::vector<SControl> table = {
        // The foot light shares its box with the ZLT foot button (row 34), which comes later.
        itemButton("1", 157, 548, 72, 24, nullptr, "ZltPresserFootLight", 1.0f, 0,
                   ELook::FootLight),
        key("2", 765, 318, 30, 30, "w0336", 5, ELook::HotSpot, "K5", at(L, 1, T, 5)),
        key("3", 803, 318, 30, 30, "w0336", 2, ELook::HotSpot, "K2", at(L, 4, T, 5)),
        encoder("4", 801, 151, 31, 78, "w0331", 1, 5, "E1P", at(R, 5, T, 4)),
        encoder("5", 764, 148, 33, 81, "w0331", 1, -5, "E1M", at(L, 4, T, 10)),
        key("6", 288, 278, 42, 35, "w0209", 507, ELook::PlainHotSpot),
        key("7", 335, 279, 41, 33, "t091", 508, ELook::PlainHotSpot),
        key("8", 61, 409, 22, 22, "w0318", 3, ELook::HotSpot, "K3", at(L, 0, T, 2)),
        key("9", 150, 414, 39, 45, "w0201", 1, ELook::HotSpot, "K1", at(L, 0, T, 2)),
        {"10",
         EWidget::ActionButton,
         nullptr,
         855,
         4,
         69,
         39,
         nullptr,
         EModel::Own,
         nullptr,
         0,
         0,
         0,
         0,
         -1,
         0,
         EAction::Terminate,
         0,
         0,
         ELook::Terminate,
         nullptr,
         {},
         nullptr,
         0},
        key("11", 381, 279, 42, 33, "w0207", 509, ELook::PlainHotSpot),
        panel("12", nullptr, 284, 41, 320, 234, EModel::Own, ELook::ScreenFrame,
              kTransparent | kScreen),
        encoder("13", 764, 229, 33, 81, "w0334", 2, -5, "E2M", at(L, 4, T, 3)),
        encoder("14", 801, 229, 31, 78, "w0334", 2, 5, "E2P", at(R, 6, T, 1)),
        key("15", 34, 433, 22, 22, "w4658", 0, ELook::HotSpot, "K0", at(L, 2, T, 2)),
        key("16", 29, 409, 22, 22, "w4663", 7, ELook::HotSpot, "K7", at(L, 0, T, 2), kNoSelected),
        key("17", 427, 279, 42, 33, "t060", 520, ELook::PlainHotSpot),
        key("18", 473, 279, 42, 33, "w0111", 521, ELook::PlainHotSpot),
        key("19", 519, 279, 41, 33, nullptr, 523, ELook::PlainHotSpot, nullptr, {}, kNoSelected),
        key("20", 63, 433, 22, 22, "w0198", 9, ELook::HotSpot, "K9", at(L, 2, T, 2)),
        panel("21", nullptr, 103, 470, 47, 75, EModel::Own, ELook::Empty, kTransparent),
        scrolled("21a", 0, -5, 43, 80, "PresserFootPosition", 3.5f, ELook::Foot),
        scrolled("21b", 7, -9, 36, 105, "NeedleBar", 55.0f, ELook::NeedleBar),
        itemButton("22", 868, 50, 52, 54, "t013", "BobbinWinderFillLevel", 0.2f, 0.2f,
                   ELook::Bobbin),
        panel("23", nullptr, 169, 382, 31, 31, EModel::KeyLED, ELook::LED, 0, 3, "L3",
              at(R, 0, T, 1)),
        panel("24", nullptr, 169, 382, 31, 31, EModel::KeyLED, ELook::LED, 0, 4, "L4",
              at(L, 0, T, 3)),
        key("25", 169, 382, 31, 31, "w4662", 6, ELook::HotSpot, "K6", at(L, 1, T, 5), kNoSelected),
        panel("26", nullptr, 20, 381, 29, 27, EModel::KeyLED, ELook::FramedLED, 0, 1, "L1"),
        key("27", 23, 383, 22, 22, "w4659", 10, ELook::HotSpot, "K10", at(L, 1, T, 1)),
        panel("28", nullptr, 55, 380, 29, 27, EModel::KeyLED, ELook::FramedLED, 0, 2, "L2"),
        key("29", 58, 383, 22, 22, "w4586", 4, ELook::HotSpot, "K4", at(L, 2, T, 2)),
        {"30",
         EWidget::CardDeck,
         nullptr,
         256,
         383,
         118,
         160,
         nullptr,
         EModel::DeckItem,
         "EmbroideryModule",
         0,
         0,
         1,
         0,
         -1,
         0,
         EAction::None,
         0,
         0,
         ELook::Empty,
         nullptr,
         {},
         nullptr,
         kTransparent},
        panel("30a", "30", 0, 0, 118, 160, EModel::Own, ELook::CardFrame, kTransparent),
        {"30a1",
         EWidget::Panel,
         "30a",
         1,
         1,
         116,
         158,
         nullptr,
         EModel::Fabric,
         nullptr,
         0,
         0,
         0,
         0,
         -1,
         5.0f,
         EAction::ShowFabric,
         0,
         0,
         ELook::Fabric,
         nullptr,
         {},
         nullptr,
         kTransparent},
        {"30a2",
         EWidget::ActionButton,
         "30a1",
         0,
         0,
         116,
         158,
         nullptr,
         EModel::Own,
         nullptr,
         0,
         0,
         0,
         0,
         -1,
         0,
         EAction::SelectFabric,
         0,
         0,
         ELook::PresserFoot,
         nullptr,
         {},
         nullptr,
         0},
        panel("30b", "30", 0, 0, 118, 160, EModel::Own, ELook::Empty, 0),
        itemButton("31", 151, 499, 100, 45, nullptr, "FootControlSensor", 0.8f, 0.8f, ELook::Pedal),
        footButton("32", 4, 548, 0.0f, "5 mm", "F5"),
        footButton("33", 81, 548, 1.0f, "9 mm", "F5"),
        footButton("34", 157, 548, 3.0f, "ZLT", "FZ", kNoHighlightFill),
        key("35", 608, 43, 44, 38, "w0269", 501, ELook::ColumnKey),
        key("36", 609, 82, 44, 38, "w0270", 502, ELook::ColumnKey),
        key("37", 608, 121, 44, 38, "w0271", 503, ELook::ColumnKey),
        key("38", 608, 160, 44, 38, "w0272", 504, ELook::ColumnKey),
        key("39", 608, 199, 44, 38, "w0273", 505, ELook::ColumnKey),
        key("40", 608, 237, 44, 38, "w0274", 510, ELook::ColumnKey),
        key("41", 609, 277, 44, 38, "w0243", 522, ELook::ColumnKey),
        panel("42", nullptr, 383, 384, 458, 186, EModel::Own, ELook::HelpFrame, kTransparent),
        {"42a",
         EWidget::HTMLPanel,
         "42",
         0,
         0,
         458,
         186,
         nullptr,
         EModel::ContextHelp,
         nullptr,
         0,
         0,
         0,
         0,
         -1,
         0,
         EAction::None,
         0,
         0,
         ELook::HelpText,
         nullptr,
         {},
         nullptr,
         0},
        // The bobbin winder's switch under the bobbin: a click pushes it over, the next back.
        {"43",
         EWidget::ValueButton,
         nullptr,
         858,
         108,
         66,
         24,
         "t043",
         EModel::Item,
         "BobbinWinderSwitch",
         0,
         0,
         1,
         1,
         -1,
         0,
         EAction::None,
         0,
         0,
         ELook::SwitchButton,
         nullptr,
         {},
         "Winder",
         0},
    };
    return table;
}

// A colour of the look table: RGB, RGB565, or none.
struct SColour
{
    enum EForm : uint8_t
    {
        eNone,
        eRGB,
        eRGB565,
    };
    // An empty {} in the look table means "no colour given", which differs from black: applyTo
    // then leaves the aspect's colour as it was.
    EForm form = eNone;
    uint8_t r = 0, g = 0, b = 0;
    uint16_t value = 0;

    void applyTo(UIF::CUIFColor& colour) const
    {
        if (form == eRGB)
            colour.setRGB(r, g, b);
        else if (form == eRGB565)
            colour.setRGB565(value);
    }
};

constexpr SColour rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return {SColour::eRGB, r, g, b, 0};
}
constexpr SColour rgb565(uint16_t value)
{
    // RGB565 packs five bits of red, six of green and five of blue. 0xFFE0 has all red and green
    // bits set and no blue, which is yellow; 0xC618 has 24 of 31, 48 of 63 and 24 of 31, a light
    // grey.
    return {SColour::eRGB565, 0, 0, 0, value};
}
constexpr SColour kBlack = rgb(0, 0, 0);
constexpr SColour kCyan = rgb(128, 255, 255);

// One slot of an aspect.
struct SSlot
{
    enum EKind : uint8_t
    {
        eNone,
        eImage,      // the named picture, or the row's with a null name
        eEmptyImage, // a fixed image slot without a picture
        eModelImage, // a model image slot without a picture (the model offers none)
        eRowText,    // the row's text
        eModelText,
    };
    // Aspects with fewer than three slots leave the rest at eNone, which applySlot passes over.
    EKind kind = eNone;
    const char* picture = nullptr;
    // When set, the slot's own place is ignored in favour of the row's, provided there is a row;
    // the machine panel itself is styled without one.
    bool rowPlace = false; // the row's placement
    SPlace place;
    // Index for UIF::getFont, read for the two text kinds only; image slots carry 0 here without
    // effect.
    int font = 2;
};

constexpr SSlot image(const char* name, SPlace place)
{
    return {SSlot::eImage, name, false, place, 0};
}
// Takes both picture and place from the row. A slot may also mix the two sources: FramedLED takes
// the row's picture but puts it at the top left itself.
constexpr SSlot rowImage()
{
    return {SSlot::eImage, nullptr, true, {}, 0};
}
constexpr SSlot modelText(int font)
{
    return {SSlot::eModelText, nullptr, false, {C, 0, M, 0, true}, font};
}

struct SAspect
{
    // The -1 lets a look leave out a state with {}: applyLook skips such an entry and does not
    // touch the widget's aspect for it.
    int state = -1; // -1: no aspect
    int kind = 1;
    SColour fill;
    SColour frame;
    SSlot slots[3];
};

struct SLookRow
{
    ELook look;
    // applyLook goes by the state number inside each aspect and not by its position, so a wrong
    // number would style another state without an error.
    SAspect states[3]; // 0, 2 and 3, in that order
};

// The look table.
const std::vector<SLookRow>& looks()
{
    static const SPlace centred{C, 0, M, 0, false};
    // Shared by all widgets and never changed, as per-row differences come from the row's flags,
    // picture, place and text. HotSpot shows the pattern: state 0 has neither colour nor slot,
    // state 2 adds the row's picture, and state 3 gets a black frame.
    static const std::vector<SLookRow> table = {
        {ELook::MachineBackground,
         {{0, 2, rgb(99, 99, 99), {}, {image("BACKGROUND", at(L, 0, T, 0))}},
          {2, 2, rgb565(0xFFE0), kBlack, {}},
          {3, 2, rgb(255, 0, 0), kBlack, {}}}},
        {ELook::FootLight, {{0, 6, kCyan, {}, {}}, {2, 6, rgb(255, 40, 40), {}, {}}, {}}},
        {ELook::HotSpot,
         {{0, 1, {}, {}, {}}, {2, 1, {}, {}, {rowImage()}}, {3, 8, {}, kBlack, {}}}},
        {ELook::PlainHotSpot, {{0, 1, {}, {}, {}}, {}, {3, 8, {}, kBlack, {}}}},
        {ELook::Terminate,
         {{0, 4, rgb(239, 239, 239), {}, {image("EXIT", centred)}},
          {2, 6, kCyan, {}, {image("EXIT", centred)}},
          {3, 8, {}, kBlack, {}}}},
        {ELook::ScreenFrame, {{0, 2, {}, kBlack, {}}, {}, {}}},
        {ELook::Empty, {{0, 1, {}, {}, {}}, {}, {}}},
        {ELook::Foot, {{0, 1, {}, {}, {image("FOOT", at(L, 0, B, 0))}}, {}, {}}},
        {ELook::NeedleBar, {{0, 1, {}, {}, {image("NEEDLEBAR", at(L, 0, T, 0))}}, {}, {}}},
        {ELook::Bobbin,
         {{0, 1, {}, {}, {image("BOBBIN", at(L, 0, T, 0))}},
          {2, 1, {}, {}, {}},
          {3,
           4,
           rgb(0, 255, 0),
           {},
           {{SSlot::eEmptyImage, nullptr, false, {L, 5, M, 0, true}, 0},
            {SSlot::eModelImage, nullptr, false, centred, 0}}}}},
        {ELook::LED,
         {{0, 1, {}, {}, {modelText(2)}}, {2, 1, {}, {}, {modelText(2), rowImage()}}, {}}},
        {ELook::FramedLED,
         {{0, 1, {}, {}, {modelText(2)}},
          {2,
           8,
           {},
           rgb(255, 255, 255),
           {modelText(2), {SSlot::eImage, nullptr, false, at(L, 0, T, 0), 0}}},
          {}}},
        {ELook::CardFrame, {{0, 7, {}, rgb565(0xC618), {}}, {}, {}}},
        {ELook::Fabric,
         {{0, 1, rgb(255, 255, 255), {}, {image("FABRIC", centred)}},
          {2, 7, rgb565(0xC618), {}, {image("FABRIC", centred)}},
          {}}},
        {ELook::PresserFoot, {{0, 1, {}, {}, {image("PRESSERFOOT", at(C, 0, B, 0))}}, {}, {}}},
        {ELook::Pedal,
         {{0, 1, {}, {}, {image("PEDAL_UP", centred)}},
          {2, 1, {}, {}, {image("PEDAL_DOWN", centred)}},
          {}}},
        {ELook::FootButton,
         {{0,
           4,
           rgb(218, 218, 218),
           {},
           {{SSlot::eRowText, nullptr, false, {C, 0, M, 0, true}, 3},
            {SSlot::eImage, nullptr, true, {}, 0}}},
          {2,
           6,
           kCyan,
           {},
           {{SSlot::eRowText, nullptr, false, {C, 0, M, 0, true}, 3},
            {SSlot::eImage, nullptr, true, {}, 0}}},
          {}}},
        {ELook::SwitchButton,
         {{0,
           4,
           rgb(218, 218, 218),
           {},
           {{SSlot::eRowText, nullptr, false, {C, 0, M, 0, true}, 3}}},
          {2, 6, kCyan, {}, {{SSlot::eRowText, nullptr, false, {C, 0, M, 0, true}, 3}}},
          {}}},
        {ELook::ColumnKey, {{0, 1, {}, {}, {}}, {2, 6, {}, {}, {}}, {}}},
        {ELook::HelpFrame, {{0, 2, rgb(255, 255, 255), {}, {}}, {}, {}}},
        {ELook::HelpText, {{0, 1, {}, {}, {modelText(2)}}, {}, {}}},
    };
    return table;
}

const SLookRow& lookOf(ELook look)
{
    // A linear search is enough for a table this short that is read only during a build. If the
    // failure report below returns, the first row, MachineBackground, stands in, so the caller
    // always gets a valid reference.
    for (const SLookRow& row : looks())
        if (row.look == look)
            return row;
    TCSI_FAIL("machine panel look without a row in the look table");
    return looks().front();
}

// One build of the panel.
class CBuild
{
public:
    explicit CBuild(CUIWinSimulation& window) : m_window(window) {}

    // Makes the machine panel, then walks the control table once, creating each widget and hanging
    // it under its parent. The screen argument is an output: it is set when the row flagged
    // kScreen is reached and otherwise keeps the caller's value.
    UIF::CUIFPanel* run(UIF::CUIFPanel*& screen)
    {
        auto* machine =
            new UIF::CUIFPanel(0, 0, CUIWinSimulation::kWidth, CUIWinSimulation::kHeight);
        machine->setStatusFlags(UIF::CUIFWidget::kPaintsUnderlay);
        // There is no table row for the machine panel, hence the null. Its look may therefore use
        // only pictures that it names itself, never the row's picture or text.
        applyLook(machine, lookOf(ELook::MachineBackground), nullptr);
        for (const SControl& row : controls())
        {
            UIF::CUIFWidget* widget = make(row);
            // Recorded under its row name, so that later rows can find it as their parent.
            m_built.emplace_back(row.row, widget);
            UIF::CUIFWidget* parent = row.parent ? find(row.parent) : machine;
            // A deck takes its children as cards through addCard, not as ordinary children. The
            // order of the rows is the order in which the cards are added: 30a with the fabric
            // first, then the empty 30b.
            if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(parent))
                deck->addCard(widget);
            else
                parent->add(widget, true);
            // The cast is unchecked, so the flag may stand only on a row whose widget is a Panel.
            // Row 12 carries it.
            if (row.flags & kScreen)
                screen = static_cast<UIF::CUIFPanel*>(widget);
        }
        return machine;
    }

private:
    UIF::CUIFWidget* find(const char* row) const
    {
        // The names are compared as text, since equal literals need not share an address. The
        // match is exact, so "30" does not find "30a". The result is used unchecked in run, which
        // is why parents must come first.
        for (const auto& [name, widget] : m_built)
            if (std::strcmp(name, row) == 0)
                return widget;
        TCSI_FAIL("machine panel row names a parent built after it");
        return nullptr;
    }

    // Makes a new model on each call, even for an item that already has one: the foot buttons of
    // rows 32 to 34 each get their own model of the same item. The false argument asks for a model
    // that is not an angle.
    UIF::CUIFValueModel* itemModel(const SControl& row)
    {
        UICSim::CUICSimModelPFEItem* model = m_window.createModelPFEItem(row.item, false);
        model->setDefaultValue(row.defaultValue);
        model->setMinimum(row.minimum);
        model->setMaximum(row.maximum);
        return model;
    }

    // Returns null for rows without a presentation model, and also for the fabric row when the
    // window has no simulation or no observer. The Panel case in make allows for that null.
    UIF::CUIFPresentationModel* presentation(const SControl& row)
    {
        switch (row.model)
        {
        case EModel::KeyLED:
            return m_window.createModelKeyLED(row.code);
        case EModel::ContextHelp:
            return m_window.createModelContextHelp();
        case EModel::Fabric:
            // Unlike the two cases above, this hands out an existing model. The observer must have
            // been made before the panel is built; the subsystem manager sees to it by calling
            // createThings before it creates the window.
            return m_window.getFabricModel();
        default:
            return nullptr;
        }
    }

    // Creates the widget of one row and finishes it in fixed steps: construction with its model,
    // transparency, help name, look and actions. Placing it under its parent is left to run.
    UIF::CUIFWidget* make(const SControl& row)
    {
        const int16_t x = row.x, y = row.y;
        const uint16_t w = row.width, h = row.height;
        UIF::CUIFWidget* widget = nullptr;
        switch (row.widget)
        {
        case EWidget::Panel:
        {
            UIF::CUIFPresentationModel* model = presentation(row);
            auto* panel = model ? new UIF::CUIFPanel(x, y, w, h, model, 0, 0)
                                : new UIF::CUIFPanel(x, y, w, h);
            // The item's value is multiplied by the row's factor to give the scroll position. With
            // the factor 55 of the needle bar in row 21b, an item value of 0.5 scrolls by 27.5.
            if (row.model == EModel::ScrollItem)
                panel->setScrollModel(new UIF::CUIFMultipliedValueModel(
                    m_window.createModelPFEItem(row.item, false), row.factor));
            // The factor field is used a second time here: for the fabric panel it is a user
            // value, 5.0 in row 30a1, and multiplies nothing.
            if (row.model == EModel::Fabric)
                panel->setUserValue(row.factor);
            widget = panel;
            break;
        }
        case EWidget::HTMLPanel:
            widget = new UIF::CUIFHTMLPanel(x, y, w, h, presentation(row), 0, 0);
            break;
        case EWidget::CardDeck:
        {
            auto* deck = new UIF::CUIFCardDeck(x, y, w, h, itemModel(row), 0, 0);
            // Replaces the maximum that itemModel took from the row. With the minimum 0 of row 30
            // the range becomes 0 to 1, one value for each of the two cards; a third card would
            // need another maximum.
            UIF::CUIFValueModel* selector = deck->getValueModel();
            selector->setMaximum(selector->getMinimum() + 1.0f);
            widget = deck;
            break;
        }
        case EWidget::ActionButton:
            widget = new UIF::CUIFActionButton(x, y, w, h);
            break;
        case EWidget::ValueButton:
        {
            auto* button = new UIF::CUIFValueButton(x, y, w, h, itemModel(row), 0, 0);
            if (row.step > 0)
                button->setStep(row.step);
            // The comparison includes zero on purpose, so the 5 mm button with its value 0.0 gets
            // a fixed value too. Only negative numbers mean none.
            if (row.fixedValue >= 0)
                button->setFixedValue(row.fixedValue);
            widget = button;
            break;
        }
        }
        if (row.flags & kTransparent)
            widget->setStatusFlags(UIF::CUIFWidget::kPaintsUnderlay);
        // This name is the help id that the context help model looks for under the pointer. That
        // search climbs through the parents, so a widget left without a name shows the page of a
        // named parent, if there is one.
        if (row.help)
            widget->setName(row.help);
        applyLook(widget, lookOf(row.look), &row);
        attachActions(widget, row);
        return widget;
    }

    void attachActions(UIF::CUIFWidget* widget, const SControl& row)
    {
        switch (row.action)
        {
        case EAction::Key:
            // Press and release are separate actions with the same key code, so the machine can
            // see how long a key is held. Both must be attached; with the first alone it would
            // never hear of the release.
            widget->addPressAction(m_window.createActionKey(row.code, true));
            widget->addReleaseAction(m_window.createActionKey(row.code, false));
            // The start keys arm the safety circuit on the machine's head, whatever the screen
            // shows: a script's notice asking for the start key must not keep it from the key.
            if (UICSim::CUISimActionKey::isSensedKey(static_cast<uint16_t>(row.code)))
                widget->setStatusFlags(PegStatus::PastModal);
            break;
        case EAction::Encoder:
            widget->addClickAction(m_window.createActionEncoder(row.code, row.increment));
            // Encoder buttons alone are switched to the repeating press mode. The cast is
            // unchecked, so an Encoder row must use a clickable widget, as the encoder helper
            // does.
            static_cast<UIF::CUIFClickable*>(widget)->setPressMode(
                UIF::CUIFClickable::ePressRepeat);
            break;
        case EAction::Terminate:
            widget->addClickAction(m_window.createActionTerminate());
            // The power switch is the machine's own: it works whatever dialog the screen shows.
            widget->setStatusFlags(PegStatus::PastModal);
            break;
        case EAction::SelectFabric:
        case EAction::ShowFabric:
            // Without a fabric model the row simply gets no action, and the panel is still built.
            if (UIF::CUIFValueModel* fabric = m_window.getFabricModel())
            {
                // Both rows set the same model to 1 and differ only in the trigger: the fabric
                // panel does it when it is shown, the presser foot on it when it is clicked. The
                // action is created inside the check, so none is left without a widget.
                auto* select = new UIF::CUIFActionSelectValue(fabric, 1.0f);
                if (row.action == EAction::ShowFabric)
                    widget->addShowAction(select);
                else
                    widget->addClickAction(select);
            }
            break;
        case EAction::None:
            break;
        }
    }

    // Copies one look into the widget's visual aspects, with the row's flags as exceptions. It is
    // static and accepts a null row, which counts as a row without flags, because the machine
    // panel is styled before any row is made.
    static void applyLook(UIF::CUIFWidget* widget, const SLookRow& look, const SControl* row)
    {
        const uint8_t flags = row ? row->flags : 0;
        for (const SAspect& state : look.states)
        {
            // A state that is skipped keeps whatever aspect the widget had. Keys with kNoSelected,
            // such as row 19, therefore do not get the black frame of their look's state 3.
            if (state.state < 0 || (state.state == UIF::eVisualSelected && (flags & kNoSelected)))
                continue;
            UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(state.state);
            aspect->getKind() = state.kind;
            if (!(state.state == UIF::eVisualHighlighted && (flags & kNoHighlightFill)))
                state.fill.applyTo(aspect->getFillColor());
            state.frame.applyTo(aspect->getFrameColor());
            for (const SSlot& slot : state.slots)
                applySlot(aspect, slot, row);
        }
    }

    // Fills one part of an aspect. Fixed parts get their content here; model parts get a null
    // provider and only their place, plus colour and font for text, as the content comes from the
    // widget's model.
    static void applySlot(UIF::CUIFVisualAspect* aspect, const SSlot& slot, const SControl* row)
    {
        const UIF::CUIFPlacement place = (slot.rowPlace && row ? row->place : slot.place).get();
        UIF::CUIFColor black;
        kBlack.applyTo(black);
        switch (slot.kind)
        {
        case SSlot::eImage:
        {
            // A picture named by the look wins over the row's. If neither names one, the assertion
            // reports it, so a look with a row image must not be given to a row without a picture.
            const char* name = slot.picture ? slot.picture : (row ? row->picture : nullptr);
            TCSI_ASSERT_TEXT(name != nullptr, "machine panel image slot without a picture");
            // Each slot gets a provider of its own, even for a picture used elsewhere. The local
            // reference holds it during setBitmap and is dropped at the end of the case.
            UIF::TUIFRef<UIF::IUIFBitmapProvider> provider(new CUIWinSimulation::CPicture(name));
            aspect->getFixedBitmap()->setBitmap(provider.get(), place);
            break;
        }
        case SSlot::eEmptyImage:
            aspect->getFixedBitmap()->setBitmap(nullptr, place);
            break;
        case SSlot::eModelImage:
            aspect->getModelBitmap()->setBitmap(nullptr, place);
            break;
        case SSlot::eRowText:
        {
            // The empty string covers only a missing row. A row with the FootButton or
            // SwitchButton look has to supply a text of its own, because its pointer is passed on
            // unchecked.
            UIF::TUIFRef<UIF::IUIFTextProvider> text(
                new UIF::CUIFSimpleTextProvider(row ? row->text : "", false));
            aspect->getFixedText()->setText(text.get(), place, black, UIF::getFont(slot.font));
            break;
        }
        case SSlot::eModelText:
            aspect->getModelText()->setText(nullptr, place, black, UIF::getFont(slot.font));
            break;
        case SSlot::eNone:
            break;
        }
    }

    CUIWinSimulation& m_window;
    // Widgets made so far with their row names, in build order. The list serves the parent search
    // only and goes with the build object.
    std::vector<std::pair<const char*, UIF::CUIFWidget*>> m_built;
};

} // namespace

// Builds no widgets yet; they are made in onWindowCreated.
CUIWinSimulation::CUIWinSimulation(UICSim::CUISimulation* simulation)
    : UICSim::CUISimWin(simulation)
{
}

CUIWinSimulation::~CUIWinSimulation()
{
    // The host must not ask a window manager that is gone.
    if (UUII::IUUIMGR* host = UUII::IUUIMGR::getInstance())
        if (host->getWindowManager() == this)
            host->setWindowManager(nullptr);
}

bool CUIWinSimulation::installWindowManager()
{
    UUII::IUUIMGR* host = UUII::IUUIMGR::getInstance();
    if (host == nullptr)
        return false;
    // Replaces whatever manager the host had. The destructor clears the entry again, but only
    // while it still points to this window, so a manager installed later is left alone.
    host->setWindowManager(this);
    return true;
}

void CUIWinSimulation::getSize(int& width, int& height)
{
    // The machine panel is made with the same two constants, so it covers the window exactly.
    width = kWidth;
    height = kHeight;
}

PegThing* CUIWinSimulation::getRootWidget()
{
    // Once the panel is built, the root is the 320 by 234 screen area of row 12, so the emulated
    // user interface appears inside the machine's picture. Before that the presentation manager
    // stands in.
    if (m_screenPanel != nullptr)
        return m_screenPanel;
    return UIF::getPresentationManager();
}

UIF::CUIFPanel* CUIWinSimulation::buildPanel()
{
    // The build object lives for this one statement. It stores the screen panel through the
    // reference, so both members are set when the call returns; a further call would make a second
    // panel and redirect both.
    m_machinePanel = CBuild(*this).run(m_screenPanel);
    return m_machinePanel;
}

void CUIWinSimulation::onWindowCreated()
{
    UIF::CUIFPanel* machine = buildPanel();
    // The finished panel is added in one go, after all its children are in place.
    if (PegPresentationManager* presentation = UIF::getPresentationManager())
        presentation->add(machine, true);
}

const char* CUIWinSimulation::pictureName(const UIF::CUIFStreamedBitmapProvider* provider)
{
    // The dynamic cast gives null both for a null provider and for one of another class, so the
    // caller can ask about any provider. The function has to stand in this file, where CPicture is
    // defined.
    auto* picture = dynamic_cast<const CPicture*>(provider);
    return picture != nullptr ? picture->getName() : nullptr;
}

} // namespace UICSimKR7
