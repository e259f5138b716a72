// The hoop selection's table: the root on the wallpaper, the cancel key, the list of the five
// hoops (each key with its size panel, added to the list as its next item) and the calibrate key.
// The size panels are wider than the 40 and 50 pixels of the dialog's first drawing, about the
// same middle, so that the sizes ("260x400") fit in the machine's regular font.
#include "ui_embroidery/UICKR7/CUIWinEmbroiderySelectHoop.h"

#include "ui_embroidery/UICEby/CUIActionEbyCalibrate.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_framework/UIF/CUIFVisualLook.h"

namespace UICKR7
{

namespace
{

// The cast is unchecked. It holds because the hoop window's build passes itself to the builder
// together with this table.
CUIWinEmbroiderySelectHoop& hoopWindow(UICI::IUIWinAdapter& window)
{
    return static_cast<CUIWinEmbroiderySelectHoop&>(window);
}

// The table stores this function and not a model, so the model is asked of the window at hand and
// one table serves each window built from it.
UIF::CUIFPresentationModel* hoopModel(UICI::IUIWinAdapter& window)
{
    return hoopWindow(window).getModelHoop();
}

UIF::IUIFActionCB* calibrateAction(UICI::IUIWinAdapter& window)
{
    return hoopWindow(window).getActionCalibrate();
}

constexpr int kNormal = UIF::eVisualNormal;
constexpr int kPressed = UIF::eVisualHighlighted;

// Each state carries its own full set of name, text place and picture, so a change to one must be
// made in both. They differ in the aspect kind and the fill: light grey when normal, light cyan
// when pressed.
SLook hoopLook(const char* name, const char* picture, int16_t textOffset)
{
    SAspect normal = SAspect(kNormal, UIF::eAspectButton)
                         .fill(rgb565(0xC618))
                         .text(name, place(1, 0, 0, textOffset, true), black(), 2);
    SAspect pressed = SAspect(kPressed, UIF::eAspectButtonOther)
                          .fill(rgb(128, 255, 255))
                          .text(name, place(1, 0, 0, textOffset, true), black(), 2);
    // A null picture leaves both states with the name alone, as the "Giant" key has it.
    if (picture != nullptr)
    {
        normal.bitmap(picture, centred());
        pressed.bitmap(picture, centred());
    }
    return {normal, pressed};
}

// The parent is fixed at 3, the number of the list row. The key's own number must be the one its
// size panel names as parent: key 4 carries panel 5, key 12 carries panel 13.
SWidget hoop(int number, int16_t x, int16_t y, uint16_t width, uint16_t height, const char* name,
             const char* picture, int16_t textOffset)
{
    return SWidget(number, EWidget::ActionButton, 3, x, y, width, height)
        .asContainer()
        .look(hoopLook(name, picture, textOffset))
        .onClickClose();
}

// The position counts from the corner of the hoop key. "72x50" lies at 3, 35 and is 60 by 12, so
// it ends at 63, 47, inside the 65 by 50 of the "Small" key.
SWidget size(int number, int parent, int16_t x, int16_t y, uint16_t width, const char* text)
{
    return SWidget(number, EWidget::Panel, parent, x, y, width, 12)
        .look({SAspect(kNormal, UIF::eAspectFill)
                   .frame(black())
                   .text(text, centredShrink(), black(), 2)});
}

} // namespace

const CWindowLayout& CUIWinEmbroiderySelectHoop::layout()
{
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid. A parent's row stands before its children's rows. The order of the hoop keys is the
    // order of the list's items, "Small" first and "Giant" fifth, so moving a row changes which
    // item a key stands for. The names at the top are the pictures the rows use; a row with a new
    // picture needs its name there too.
    static const CWindowLayout table{
        {{"ESC"},
         {"SMALLHOOP"},
         {"MIDDLEHOOP"},
         {"LARGEHOOP"},
         {"VASTOHOOP"},
         {"CHECKREFERENCEPOINT"},
         {"EBY_CALIBRATE_HOOP"}},
        {
            SWidget(1, EWidget::Panel, 0, 0, 0, 295, 215)
                .styled("_wallpaper")
                .asContainer()
                .look({SAspect(kNormal, UIF::eAspectChamfered)
                           .fill(rgb565(0xFFE0))
                           .frame(rgb(95, 95, 95))
                           .bitmap(nullptr, centred())}),
            SWidget(2, EWidget::ActionButton, 1, 239, 171, 50, 40)
                .styled("default")
                .look({SAspect(kNormal, UIF::eAspectButton)
                           .fill(rgb565(0xC618))
                           .bitmap("ESC", centred()),
                       SAspect(kPressed, UIF::eAspectButtonOther).fill(rgb(128, 255, 255))})
                .onClickClose(),
            SWidget(3, EWidget::List, 1, 2, 2, 291, 168)
                .bind(SModel::logic(&hoopModel))
                .styled("list")
                .asContainer()
                .look({SAspect(kNormal, UIF::eAspectFill).modelText(centredShrink(), black(), 2)})
                .scrollStep(1),
            hoop(4, 8, 12, 65, 50, "Small", "SMALLHOOP", 1),
            size(5, 4, 3, 35, 60, "72x50"),
            hoop(6, 8, 68, 75, 95, "Medium", "MIDDLEHOOP", 6),
            size(7, 6, 5, 74, 66, "100x130"),
            hoop(8, 92, 43, 90, 120, "Large Oval", "LARGEHOOP", 6),
            size(9, 8, 12, 99, 66, "145x255"),
            hoop(10, 192, 3, 95, 160, "Vasto", "VASTOHOOP", 6),
            size(11, 10, 15, 139, 66, "150x400"),
            hoop(12, 89, 3, 97, 38, "Giant", nullptr, 6),
            size(13, 12, 16, 24, 66, "260x400"),
            SWidget(14, EWidget::ActionButton, 1, 10, 171, 174, 40)
                .styled("default")
                .look({SAspect(kNormal, UIF::eAspectButton)
                           .fill(rgb565(0xC618))
                           .bitmap("CHECKREFERENCEPOINT", place(0, 3, 1, 0, true))
                           .modelBitmap("EBY_CALIBRATE_HOOP", centred()),
                       SAspect(kPressed, UIF::eAspectButtonOther)
                           .fill(rgb(128, 255, 255))
                           .bitmap("CHECKREFERENCEPOINT", place(0, 3, 1, 0, true))
                           .modelBitmap("EBY_CALIBRATE_HOOP", centred())})
                .onClick(&calibrateAction),
        }};
    return table;
}

} // namespace UICKR7
