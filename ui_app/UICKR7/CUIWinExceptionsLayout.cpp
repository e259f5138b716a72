// The exceptions window's table and the models and actions its widgets take from the logic half.
#include "ui_app/UICKR7/CUIWinExceptions.h"

#include "ui_app/UICKR7/CUIWrappedTraceLog.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFTextDescriptor.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_utilities/UICUtil/CUIModelExceptions.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <string>

namespace UICKR7
{

// Named, not anonymous: the unity build joins this file with the other windows' tables.
namespace exceptionslayout
{

CUIWinExceptions& exceptions(UICI::IUIWinAdapter& window)
{
    return static_cast<CUIWinExceptions&>(window);
}

UIF::CUIFPresentationModel* exceptionList(UICI::IUIWinAdapter& window)
{
    return exceptions(window).getModel();
}

// The log's lines broken to the log page's rows: a row's text starts 2 pixels in, in font 2, and
// ends before the row's right frame.
constexpr int kLogFont = 2;
constexpr int kLogRowWidth = 314;
constexpr int kLogTextWidth = kLogRowWidth - 2 - 3;

UIF::CUIFPresentationModel* traceLog(UICI::IUIWinAdapter& window)
{
    auto* lines = new CUIWrappedTraceLog(exceptions(window).getTraceLog(), kLogFont, kLogTextWidth);
    lines->addRef();
    return lines;
}

UIF::IUIFActionCB* confirmAll(UICI::IUIWinAdapter& window)
{
    return exceptions(window).getModel()->getConfirmAction();
}

UIF::IUIFActionCB* takeSnapshot(UICI::IUIWinAdapter& window)
{
    return exceptions(window).getTraceLog()->getDoSnapshotAction();
}

// A touch on an entry shown cut (it ends in "...": longer than the model's limit, or more than
// its line holds) shows its whole text in a message box that the user closes with ESC; an entry
// shown whole takes the touch as before.
class CActionShowWholeEntry : public UIF::IUIFActionCB
{
public:
    void execute(UIF::CUIFWidget* source) override
    {
        auto* entry =
            source != nullptr
                ? dynamic_cast<UICUtil::CUIModelExceptions::CException*>(source->getModel())
                : nullptr;
        UIF::CUIFVisualAspect* aspect = entry ? source->getCurrentVisualAspect() : nullptr;
        UIF::CUIFTextDescriptor* text = aspect ? aspect->findModelText() : nullptr;
        if (text == nullptr || text->getFont() == nullptr || entry->getText().empty())
            return;
        const UIF::STextLayout laid = UIF::layoutText(entry->getText(), *text->getFont(),
                                                      text->getPlacement(), source->mClient);
        if (entry->getWholeText() == entry->getText() && !UIF::isCut(laid, source->mClient))
            return;
        // A copy: the entry may be confirmed away while the box is open.
        const std::string whole = entry->getWholeText();
        (void)UICUtil::IUIWinMsgBox::showMessageBox(kWholeEntryBox, whole.c_str(),
                                                    PARI::CParameterHandle());
    }

private:
    // The dismissible message: the text and ESC.
    static constexpr int kWholeEntryBox = 1;
};

UIF::IUIFActionCB* showWholeEntry(UICI::IUIWinAdapter&)
{
    return new CActionShowWholeEntry();
}

constexpr int kNormal = UIF::eVisualNormal;
constexpr int kDisabled = UIF::eVisualDisabled;
constexpr int kPressed = UIF::eVisualHighlighted;
constexpr int kSelected = UIF::eVisualSelected;
constexpr int kRepeat = UIF::CUIFClickable::ePressRepeat;
constexpr int kDeck = 2;

SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::Panel, parent, x, y, width, height);
}

SWidget button(int number, int parent, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    return SWidget(number, EWidget::ActionButton, parent, x, y, width, height);
}

// A dialog-bar key with its picture in the fixed slot, normal and pressed.
SLook barButton(const char* picture)
{
    return {SAspect(kNormal, UIF::eAspectButton)
                .fill(rgb(164, 164, 164))
                .bitmap(picture, place(1, 0, 1, 0, false)),
            SAspect(kPressed, UIF::eAspectButtonOther)
                .fill(rgb(128, 255, 255))
                .bitmap(picture, place(1, 0, 1, 0, false))};
}

// An arrow key: its picture in the model slot 12 pixels from the top (up) or the bottom (down),
// its own picture when it cannot move further.
SWidget scrollKey(int number, int parent, bool up)
{
    const char* picture = up ? "SCROLLUP" : "SCROLLDOWN";
    const char* disabled = up ? "SCROLL_UP_DISABLED" : "SCROLL_DOWN_DISABLED";
    const UIF::CUIFPlacement at = place(1, 0, up ? 0 : 2, 12, false);
    return button(number, parent, up ? 76 : 125, 196, 40, 35)
        .named(up ? "w0326" : "w0219")
        .look({SAspect(kNormal, UIF::eAspectButton).fill(rgb565(0xC618)).modelBitmap(picture, at),
               SAspect(kDisabled).modelBitmap(disabled, at),
               SAspect(kPressed, UIF::eAspectButtonOther)
                   .fill(rgb(128, 255, 255))
                   .modelBitmap(picture, at)})
        .pressMode(kRepeat);
}

SLook exceptionLine()
{
    const UIF::CUIFPlacement at = place(1, 0, 1, 0, true);
    return {SAspect(kNormal, UIF::eAspectChamfered)
                .fill(rgb565(0xC618))
                .frame(rgb(98, 98, 98))
                .modelText(at, rgb(255, 0, 0), 3)
                .modelTextCutWithEllipsis(),
            SAspect(kPressed, UIF::eAspectChamfered)
                .fill(rgb565(0xC618))
                .modelText(at, rgb(255, 0, 0), 3)
                .modelTextCutWithEllipsis()};
}

SLook logLine()
{
    const UIF::CUIFPlacement at = place(0, 2, 1, 0, true);
    auto face = [&at](int state, SColour fill) {
        return SAspect(state, UIF::eAspectFrame)
            .fill(fill)
            .frame(black())
            .modelText(at, black(), kLogFont);
    };
    return {face(kNormal, rgb565(0xC618)), face(kPressed, rgb(255, 128, 0)),
            face(kSelected, rgb(255, 0, 0))};
}

SLook logButton()
{
    return {SAspect(kNormal, UIF::eAspectButton)
                .fill(rgb565(0xC618))
                .text("Log", place(1, 0, 1, 0, true), black(), 3),
            SAspect(kPressed, UIF::eAspectButtonOther)
                .fill(rgb(128, 255, 255))
                .text("Log", place(1, 0, 1, 0, true), black(), 2)};
}

SLook plain(SColour fill = {})
{
    SAspect aspect(kNormal, UIF::eAspectFill);
    if (fill.isSet())
        aspect.fill(fill);
    return {aspect};
}

CWindowLayout makeLayout()
{
    CWindowLayout layout;
    layout.bitmaps = {{"OK"},
                      {"ESC"},
                      {"SCROLLUP"},
                      {"SCROLL_UP_DISABLED"},
                      {"SCROLLDOWN"},
                      {"SCROLL_DOWN_DISABLED"},
                      {"TAV_FATAL_ERROR"}};
    std::vector<SWidget>& w = layout.widgets;
    w.push_back(panel(1, 0, 0, 0, 320, 234).asContainer().look(plain(rgb565(0xFFE0))));
    // Each showing of the deck turns to the exceptions page.
    w.push_back(SWidget(kDeck, EWidget::CardDeck, 1, 0, 0, 320, 234)
                    .asContainer()
                    .look(plain())
                    .action({SAction::eShow, SAction::eSelectPage, nullptr, kDeck, 0}));

    // The exceptions page.
    w.push_back(panel(3, kDeck, 0, 0, 320, 234).asContainer().look(plain()));
    w.push_back(SWidget(4, EWidget::List, 3, 3, 57, 314, 122)
                    .bind(SModel::logic(&exceptionList))
                    .asContainer()
                    .look(plain())
                    .scrollStep(2)
                    .scrollKeys(8, 9));
    w.push_back(button(5, 4, 0, 0, 314, 55).look(exceptionLine()).onClick(&showWholeEntry));
    w.push_back(button(6, 4, 0, 64, 314, 55).look(exceptionLine()).onClick(&showWholeEntry));
    w.push_back(button(7, 3, 273, 196, 40, 35).look(barButton("OK")).onClick(&confirmAll));
    w.push_back(scrollKey(8, 3, true));
    w.push_back(scrollKey(9, 3, false));
    w.push_back(button(10, 3, 185, 196, 56, 35).look(logButton()).selectsPage(kDeck, 1));
    w.push_back(panel(11, 3, 5, 5, 310, 45)
                    .look({SAspect(kNormal, UIF::eAspectFill)
                               .fill(rgb(255, 255, 255))
                               .bitmap("TAV_FATAL_ERROR", place(1, 0, 1, 0, false))}));

    // The log page: a new snapshot whenever it shows.
    w.push_back(panel(12, kDeck, 0, 0, 320, 234)
                    .asContainer()
                    .look(plain(rgb565(0xFFE0)))
                    .onShow(&takeSnapshot));
    w.push_back(button(13, 12, 273, 196, 40, 35).look(barButton("ESC")).selectsPage(kDeck, 0));
    w.push_back(SWidget(14, EWidget::List, 12, 3, 3, 314, 187)
                    .bind(SModel::created(&traceLog))
                    .asContainer()
                    .look(plain())
                    .scrollStep(6)
                    .scrollKeys(21, 22));
    for (int line = 0; line < 6; ++line)
        w.push_back(button(15 + line, 14, 0, static_cast<int16_t>(31 * line), kLogRowWidth, 32)
                        .look(logLine()));
    w.push_back(scrollKey(21, 12, true));
    w.push_back(scrollKey(22, 12, false));
    return layout;
}

} // namespace exceptionslayout

const CWindowLayout& CUIWinExceptions::layout()
{
    static const CWindowLayout table = exceptionslayout::makeLayout();
    return table;
}

UIF::CUIFWidget* CUIWinExceptions::createLayout()
{
    return CWindowBuilder::build(layout(), *this);
}

} // namespace UICKR7
