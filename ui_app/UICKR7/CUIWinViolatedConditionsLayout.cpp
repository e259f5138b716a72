// The violated-conditions window's table and the models and actions its widgets take from the
// logic half. The condition deck holds one card per item number the window can show; the list
// binds its line and the deck to the shown condition, and the deck (in user-value mode) shows
// the card whose user value is the condition's item number.
#include "ui_app/UICKR7/CUIWinViolatedConditions.h"

#include "machine_control/CCVI/ECCVConditionItem.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_utilities/UICUtil/CUIModelViolatedConditions.h"

#include <utility>
#include <vector>

namespace UICKR7
{

// Named, not anonymous: the unity build joins this file with the other windows' tables.
namespace violatedconditionslayout
{

// The cast is unchecked: it holds because createLayout hands the builder this very window class.
// The model pointer is dereferenced without a test, so a window must have its model before its
// widgets ask for one.
UICUtil::CUIModelViolatedConditions& model(UICI::IUIWinAdapter& window)
{
    return *static_cast<CUIWinViolatedConditions&>(window).getModel();
}

// The condition model itself serves as the list's model, so the list and the actions below work on
// the same object.
UIF::CUIFPresentationModel* conditionList(UICI::IUIWinAdapter& window)
{
    return &model(window);
}

// Two widgets ask for this one: the deck that swaps the two keys, and the OK button itself.
UIF::CUIFPresentationModel* needsConfirmation(UICI::IUIWinAdapter& window)
{
    return model(window).getNeedsUserConfirmationModel();
}

UIF::IUIFActionCB* cancelAll(UICI::IUIWinAdapter& window)
{
    return model(window).getCancelAction();
}

UIF::IUIFActionCB* confirm(UICI::IUIWinAdapter& window)
{
    return model(window).getOKAction();
}

// Short names for the visual states, so that each look below reads as a table of state and
// appearance.
constexpr int kNormal = UIF::eVisualNormal;
constexpr int kDisabled = UIF::eVisualDisabled;
constexpr int kPressed = UIF::eVisualHighlighted;
constexpr int kRepeat = UIF::CUIFClickable::ePressRepeat;
// The value mode of a card deck: the card whose user value is the model's value.
constexpr int kByUserValue = 1;
// Ticks per card: the warning sign changes every 18, the small animations every 16.
constexpr int kWarningTicks = 18;
constexpr int kAnimationTicks = 16;

SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::Panel, parent, x, y, width, height);
}

SWidget button(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::ActionButton, parent, x, y, width, height);
}

SWidget deck(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::CardDeck, parent, x, y, width, height);
}

SLook plain()
{
    return {SAspect(kNormal, UIF::eAspectFill)};
}

// A frame without a picture, for cards whose content is drawn by child rows.
SLook frameLook()
{
    return {SAspect(kNormal, UIF::eAspectChamfered).frame(rgb(98, 98, 98))};
}

// Frame and picture in one look, so such a card needs no child rows.
SLook pictureLook(const char* picture)
{
    return {SAspect(kNormal, UIF::eAspectChamfered)
                .frame(rgb(98, 98, 98))
                .bitmap(picture, place(1, 0, 1, 0, false))};
}

// A plain area with a picture in its fixed or model slot.
SLook fixedPicture(const char* picture, const UIF::CUIFPlacement& at)
{
    return {SAspect(kNormal, UIF::eAspectFill).bitmap(picture, at)};
}

SLook modelPicture(const char* picture, const UIF::CUIFPlacement& at)
{
    return {SAspect(kNormal, UIF::eAspectFill).modelBitmap(picture, at)};
}

// The names are not formed alike (SCROLLUP but SCROLL_UP_DISABLED), so they are written out rather
// than composed. Each is also listed in the bitmaps of makeLayout.
SLook scrollLook(bool up)
{
    const char* picture = up ? "SCROLLUP" : "SCROLLDOWN";
    const char* disabled = up ? "SCROLL_UP_DISABLED" : "SCROLL_DOWN_DISABLED";
    // The colour 0xC618 is red 24 of 31, green 48 of 63 and blue 24 of 31, a light grey. The
    // disabled entry gives just a picture and leaves aspect and fill to the defaults of SAspect.
    return {
        SAspect(kNormal, UIF::eAspectButton).fill(rgb565(0xC618)).modelBitmap(picture, centred()),
        SAspect(kDisabled).modelBitmap(disabled, centred()),
        SAspect(kPressed, UIF::eAspectButtonOther)
            .fill(rgb(128, 255, 255))
            .modelBitmap(picture, centred())};
}

// There is no disabled state here, unlike the scroll arrows, and the picture goes in the fixed
// slot.
SLook barButton(const char* picture)
{
    return {
        SAspect(kNormal, UIF::eAspectButton).fill(rgb(164, 164, 164)).bitmap(picture, centred()),
        SAspect(kPressed, UIF::eAspectButtonOther)
            .fill(rgb(128, 255, 255))
            .bitmap(picture, centred())};
}

// The text is the model's, so one line serves whichever condition is shown. It stays red in both
// states; pressing exchanges the frame for a grey fill.
SLook conditionLine()
{
    return {SAspect(kNormal, UIF::eAspectChamfered)
                .frame(rgb(98, 98, 98))
                .modelText(centredShrink(), rgb(255, 0, 0), 3),
            SAspect(kPressed, UIF::eAspectChamfered)
                .fill(rgb565(0xC618))
                .modelText(centredShrink(), rgb(255, 0, 0), 3)};
}

// The cards of the condition deck, in the order they are added: item number and picture; the
// animated and drawn cards are written out in makeLayout.
struct SPictureCard
{
    // The item is the key by which the deck finds the card; the position in the table only decides
    // the row number.
    CCVI::ECCVConditionItem item;
    const char* picture;
};

// Two items may share a picture, as ANIMATION_53 does here; it then stands once in the bitmaps
// list. An item must not get two cards, since the deck selects by item number alone.
constexpr SPictureCard kPicturesAfterZlt[] = {
    {CCVI::AdequateSewingTool, "ANIMATION_40"},
    {CCVI::UpperThreadInserted, "ANIMATION_101"},
    {CCVI::LowerThreadInserted, "ANIMATION_53"},
    {CCVI::MainDriveUnblocked, "ANIMATION_54"},
    {CCVI::LowerBobbinRecognized, "ANIMATION_39"},
    {CCVI::PresserFootNeedleBarClearance, "ANIMATION_34"},
    {CCVI::PresserFootFeedDogClearance, "ANIMATION_35"},
    {CCVI::PresserFootUpperFeedYClearance, "ANIMATION_36"},
    {CCVI::LowerBobbinThreadedCorrectly, "ANIMATION_37"},
    {CCVI::LowerThreadLevelOk, "ANIMATION_53"},
    {CCVI::ThreaderClearance, "ANIMATION_43"},
    {CCVI::CNSUnblocked, "ANIMATION_58"},
    {CCVI::ThreadTensionOk, "ANIMATION_81"},
    {CCVI::PreparedForSewing, "ANIMATION_24"},
    {CCVI::SwivelClosed, "ANIMATION_62"},
    {CCVI::UpperThreadNotInserted, "ANIMATION_103"},
};

constexpr SPictureCard kPicturesAfterText[] = {
    {CCVI::UpperThreadPreloadSensorNotTriggered, "ANIMATION_200"},
    {CCVI::ThreadTensionNotTooLow, "ANIMATION_81"},
    {CCVI::ThreadTensionNotTooHigh, "ANIMATION_81"},
};

// The compiler joins the three literals into one string, so the space at the end of the first two
// keeps the sentences apart.
constexpr const char* kNotSynchronized =
    "Upper Mainshaft Position is not synchronized! Normal Operation is not possible anymore! "
    "Please contact your Dealer for further Information.";

// Rows are appended in build order; each helper returns the next free row number.
class CRows
{
public:
    // Keeps a reference, not a copy: the vector must outlive this object.
    explicit CRows(std::vector<SWidget>& rows) : m_rows(rows) {}

    // Numbers start at 1 for an empty vector and equal the row's position. The rows written with
    // literal numbers keep to this too: after row 18 the first card gets 19. A row inserted among
    // them means renumbering those after it and every parent reference to them.
    int next() const { return static_cast<int>(m_rows.size()) + 1; }
    // Gives back the number of the row just added, which callers use as the parent of further
    // rows. It is read from the stored row because the argument has been moved from.
    int add(SWidget row)
    {
        m_rows.push_back(std::move(row));
        return m_rows.back().number;
    }
    // A card of the condition deck.
    int card(int parent, CCVI::ECCVConditionItem item, bool container, SLook look)
    {
        // The size is that of the condition deck, so a card covers it fully.
        SWidget row = panel(next(), parent, 0, 0, 225, 171).look(std::move(look));
        // Set for cards that get child rows; cards drawn by their look alone pass false.
        if (container)
            row.asContainer();
        // User values are floats. Whole numbers up to 16777216 are exact in a float, so item
        // numbers in that range stay distinct when the deck compares them.
        return add(row.userValue(static_cast<float>(item)));
    }
    // A small deck of two frames that alternate every 16 ticks; each frame a panel holding one
    // picture panel of thing id 1.
    struct SFrame
    {
        SLook look;
        int16_t x;
        int16_t y;
        uint16_t width;
        uint16_t height;
        SLook picture;
    };
    // Adds five rows: the deck, then a holder and a picture for each frame. For the first card,
    // row 19, these are deck 20, holders 21 and 23, and pictures 22 and 24, so the next card
    // becomes row 25.
    void animation(int parent, int16_t x, int16_t y, uint16_t width, uint16_t height, SFrame first,
                   SFrame second)
    {
        const int animated = add(deck(next(), parent, x, y, width, height)
                                     .asContainer()
                                     .look(plain())
                                     .slideShow(kAnimationTicks, true));
        // Pointers, because a braced list of the frames themselves would hold const copies, and
        // their looks could not be moved out.
        for (SFrame* frame : {&first, &second})
        {
            // The holder fills the deck and draws the frame's own look, such as the arrow; the
            // picture is placed inside it.
            const int holder = add(panel(next(), animated, 0, 0, width, height)
                                       .asContainer()
                                       .look(std::move(frame->look)));
            add(panel(next(), holder, frame->x, frame->y, frame->width, frame->height)
                    .thingId(1)
                    .look(std::move(frame->picture)));
        }
    }

private:
    std::vector<SWidget>& m_rows;
};

// The rows up to 18 are numbered by hand, the cards by next(). A parent is always added before its
// children, because the child needs its number.
CWindowLayout makeLayout()
{
    CWindowLayout layout;
    // Every picture named by a look in this table is listed here, so a new card picture needs its
    // entry as well.
    layout.bitmaps = {{"SCROLLUP"},
                      {"SCROLL_UP_DISABLED"},
                      {"SCROLLDOWN"},
                      {"SCROLL_DOWN_DISABLED"},
                      {"EXCLAMATION"},
                      {"ESC"},
                      {"OK"},
                      {"ARROW_SMALL_UP"},
                      {"ARROW_SMALL_DOWN"},
                      {"PRESSERFOOT_BIG"},
                      {"FEEDDOGDOWN"},
                      {"ZLTFOOT"},
                      {"ANIMATION_24"},
                      {"ANIMATION_34"},
                      {"ANIMATION_35"},
                      {"ANIMATION_36"},
                      {"ANIMATION_37"},
                      {"ANIMATION_39"},
                      {"ANIMATION_40"},
                      {"ANIMATION_43"},
                      {"ANIMATION_50"},
                      {"ANIMATION_53"},
                      {"ANIMATION_54"},
                      {"ANIMATION_58"},
                      {"ANIMATION_62"},
                      {"ANIMATION_81"},
                      {"ANIMATION_101"},
                      {"ANIMATION_103"},
                      {"ANIMATION_200"}};
    // Writes straight into the layout's own vector.
    CRows w(layout.widgets);
    const UIF::CUIFPlacement topLeft = place(0, 0, 0, 0, false);

    // The root: yellow, its fixed picture slot set to none.
    w.add(panel(1, 0, 0, 0, 320, 234)
              .asContainer()
              .styled("_wallpaper")
              .look({SAspect(kNormal, UIF::eAspectFill)
                         .fill(rgb565(0xFFE0))
                         .bitmap(nullptr, centred())}));

    // The dialog bar: the blinking sign, the arrows and the cancel or confirm key.
    w.add(panel(2, 1, 0, 192, 320, 42).asContainer().styled("_dialogbar").look(plain()));
    // A line one pixel high along the top edge of the bar.
    w.add(panel(3, 2, 0, 0, 320, 1)
              .styled("_delemiter")
              .look({SAspect(kNormal, UIF::eAspectFrame).fill(rgb(128, 128, 128))}));
    // The arrows stand symmetrically: this one starts at 118 and the other ends at 162 + 40 = 202,
    // and 118 + 202 is the width of 320. The list refers to them by their row numbers, 4 and 5.
    w.add(button(4, 2, 118, 4, 40, 35)
              .named("w0326")
              .styled("scroll")
              .look(scrollLook(true))
              .pressMode(kRepeat));
    w.add(button(5, 2, 162, 4, 40, 35)
              .named("w0219")
              .styled("scroll")
              .look(scrollLook(false))
              .pressMode(kRepeat));
    // The blinking is a slide show of two cards, the sign and an empty one.
    w.add(deck(6, 2, 6, 5, 40, 33).asContainer().look(plain()).slideShow(kWarningTicks, true));
    w.add(panel(7, 6, 0, 0, 40, 33).look(fixedPicture("EXCLAMATION", centred())));
    // The empty half of the blink; without it the sign would stand still.
    w.add(panel(8, 6, 0, 0, 40, 33).look(plain()));
    // The two cards have no user value, so their order matters: ESC first, for no confirmation
    // needed, then OK.
    w.add(deck(9, 2, 273, 4, 40, 35)
              .bind(SModel::logic(&needsConfirmation))
              .asContainer()
              .look(plain()));
    w.add(panel(10, 9, 0, 0, 40, 35).asContainer().look(plain()));
    w.add(button(11, 10, 0, 0, 40, 35).styled("esc").look(barButton("ESC")).onClick(&cancelAll));
    w.add(panel(12, 9, 0, 0, 40, 35).asContainer().look(plain()));
    w.add(button(13, 12, 0, 0, 40, 35)
              .bind(SModel::logic(&needsConfirmation))
              .styled("ok")
              .look(barButton("OK"))
              .onClick(&confirm));

    // The page: the list of one line, the condition deck over the line.
    w.add(deck(14, 1, 0, 0, 320, 187).asContainer().look(plain()));
    // The page ends at 187, five pixels above the bar, which runs from 192 to the root's bottom
    // edge at 234.
    w.add(panel(15, 14, 0, 0, 320, 187).asContainer().look(plain()));
    // One step moves by one condition. scrollKeys takes row numbers, so it must follow if the
    // arrows are renumbered.
    w.add(SWidget(16, EWidget::List, 15, 47, 10, 229, 175)
              .bind(SModel::logic(&conditionList))
              .asContainer()
              .styled("list")
              .look(plain())
              .scrollStep(1)
              .scrollKeys(4, 5));
    // As large as the list, 229 by 175, so exactly one condition fits at a time.
    w.add(button(17, 16, 0, 0, 229, 175).asContainer().look(conditionLine()));
    // Inset by 2 pixels on each side (2 + 225 + 2 = 229, 2 + 171 + 2 = 175), which leaves the
    // line's frame visible around the card.
    const int cards =
        w.add(deck(18, 17, 2, 2, 225, 171).asContainer().look(plain()).selectMode(kByUserValue));

    const UIF::CUIFPlacement corner = place(2, 0, 2, 0, false);
    // The variable is reused: it holds the number of the card now being filled, so child rows must
    // be added before the next card is made.
    int card = w.card(cards, CCVI::PresserFootRaised, true, frameLook());
    // The foot is at y 12 beside the arrow, then at y 0 without it, so it seems to rise. The lower
    // position just fits: 12 + 28 is the deck's height of 40.
    w.animation(card, 107, 66, 32, 40,
                {fixedPicture("ARROW_SMALL_UP", corner), 0, 12, 26, 28,
                 fixedPicture("PRESSERFOOT_BIG", topLeft)},
                {plain(), 0, 0, 26, 28, fixedPicture("PRESSERFOOT_BIG", topLeft)});

    // The reverse movement: the foot goes from y 0 down to y 9.
    card = w.card(cards, CCVI::PresserFootLowered, true, frameLook());
    w.animation(card, 109, 60, 32, 40,
                {modelPicture("ARROW_SMALL_DOWN", corner), 0, 0, 26, 28,
                 fixedPicture("PRESSERFOOT_BIG", topLeft)},
                {plain(), 2, 9, 26, 28, fixedPicture("PRESSERFOOT_BIG", topLeft)});

    card = w.card(cards, CCVI::FeedDogLowered, true, frameLook());
    // The foot stands still here and ends at 58 + 28 = 86, just above the animated feed dog at 87.
    w.add(panel(w.next(), card, 114, 58, 24, 28)
              .thingId(1)
              .look(fixedPicture("PRESSERFOOT_BIG", centred())));
    w.animation(card, 109, 87, 30, 14,
                {modelPicture("ARROW_SMALL_DOWN", corner), 0, 0, 24, 6,
                 fixedPicture("FEEDDOGDOWN", topLeft)},
                {plain(), 0, 8, 24, 6, fixedPicture("FEEDDOGDOWN", topLeft)});

    // The feed dog's two positions in the opposite order, y 8 and then y 0.
    card = w.card(cards, CCVI::FeedDogRaised, true, frameLook());
    w.animation(
        card, 111, 90, 30, 14,
        {fixedPicture("ARROW_SMALL_UP", corner), 0, 8, 24, 6, fixedPicture("FEEDDOGDOWN", topLeft)},
        {plain(), 0, 0, 24, 6, fixedPicture("FEEDDOGDOWN", topLeft)});
    // The foot ends at 60 + 28 = 88 and the animation starts at 90, so they do not overlap and
    // their order does not affect the picture.
    w.add(panel(w.next(), card, 113, 60, 24, 28)
              .thingId(1)
              .look(fixedPicture("PRESSERFOOT_BIG", centred())));

    w.card(cards, CCVI::NeedleZPositionTop, false, pictureLook("ANIMATION_50"));

    card = w.card(cards, CCVI::ZltFootAttached, true, frameLook());
    w.add(panel(w.next(), card, 125, 63, 29, 44).look(fixedPicture("ZLTFOOT", centred())));
    // Text and arrow share one panel, left of the foot: it ends at 119, the foot starts at 125.
    w.add(panel(w.next(), card, 86, 60, 33, 26)
              .look({SAspect(kNormal, UIF::eAspectFill)
                         .text("ZLT", place(2, 0, 2, 0, true), black(), 3)
                         .bitmap("ARROW_SMALL_UP", place(2, 0, 0, 0, false))}));

    // One row per entry, rows 49 to 64.
    for (const SPictureCard& picture : kPicturesAfterZlt)
        w.card(cards, picture.item, false, pictureLook(picture.picture));
    w.card(cards, CCVI::MainShaftPositionSynchronized, false,
           {SAspect(kNormal, UIF::eAspectChamfered)
                .frame(rgb(98, 98, 98))
                .text(kNotSynchronized, centredShrink(), rgb(255, 0, 0), 3)});
    // These take rows 66 to 68, after the text card at 65.
    for (const SPictureCard& picture : kPicturesAfterText)
        w.card(cards, picture.item, false, pictureLook(picture.picture));
    return layout;
}

} // namespace violatedconditionslayout

const CWindowLayout& CUIWinViolatedConditions::layout()
{
    // Built at the first call and then shared by all openings. That works because the table holds
    // functions that take the window, not pointers into one window.
    static const CWindowLayout table = violatedconditionslayout::makeLayout();
    return table;
}

UIF::CUIFWidget* CUIWinViolatedConditions::createLayout()
{
    // Passing this window is what makes the cast in model() valid.
    return CWindowBuilder::build(layout(), *this);
}

} // namespace UICKR7
