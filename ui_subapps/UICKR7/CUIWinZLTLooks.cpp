// The stitch-regulator screen's looks as one table: a row per look and state, in the order the
// screen first applies the looks and, within a look, the order of its states. Kinds: 1 fill
// without frame, 2 rectangle with a 1-pixel frame, 4 and 6 the normal and the pressed button face,
// 7 rectangle with chamfered corners. Placements are (h, dx, v, dy, s); fonts 2 regular, 3 bold.
// A colour of (128, 255, 255) or (0, 255, 255) is shown as (160, 240, 245) by the framework.
#include "ui_subapps/UICKR7/CUIWinZLTLooks.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CWindowBuilder.h"

#include <array>
#include <iterator>
#include <vector>

namespace UICKR7
{

namespace
{

using Look = CUIWinZLTLooks;

// Turns the five numbers of a table entry into a placement, in the order (h, dx, v, dy, s). The
// last one is written as 0 or 1 to keep the rows compact, and any non-zero value counts as true.
// For example at(0, 4, 1, 0, 1) passes h 0 with dx 4, v 1 with dy 0, and shrinking on.
UIF::CUIFPlacement at(int h, int16_t dx, int v, int16_t dy, int shrink)
{
    return place(h, dx, v, dy, shrink != 0);
}

// Starts an aspect for one state number; the rows then chain fill, frame, text and picture calls
// onto it. Leaving out the kind passes -1, which is none of the kinds listed at the top. The rows
// for state 1 do this because they set nothing but a picture, such as FORBIDDEN on the stitch item
// or SCROLL_UP_DISABLED on the scroll key.
SAspect state(int number, int kind = -1)
{
    return SAspect(number, kind);
}

// The usual fill of a pressed key. Some rows write (0, 255, 255) instead, mainly the bars. By the
// substitution described at the top both come out as the same colour on the screen, although the
// stored values differ.
SColour cyan()
{
    return rgb(128, 255, 255);
}

// The key fill of the Escape, OK and Reset looks. Reset keeps it in state 2 as well, while Escape
// and OK change to cyan there.
SColour grey()
{
    return rgb(164, 164, 164);
}

// A neutral light grey packed as 5-6-5 bits: 0xC618 splits into red 24 of 31, green 48 of 63 and
// blue 24 of 31. Shifted up to eight bits each part is 192, so this is lighter than grey(), which
// uses 164.
SColour silver()
{
    return rgb565(0xC618);
}

// 0xFFE0 has all five red bits and all six green bits set and no blue bits, which makes full
// yellow. It serves the wallpaper and the yellow panel.
SColour yellow()
{
    return rgb565(0xFFE0);
}

// Used in the table only as a text colour: for the value text in state 2, the knob's text and the
// offset value.
SColour blue()
{
    return rgb(0, 0, 255);
}

// Has three uses in the table: the fill of the security key in state 2, the fill of the tension
// bars (with a matching frame on two of them), and the text colour of the clock in state 3.
SColour red()
{
    return rgb(255, 0, 0);
}

// Marks state 3 of the scale button, the scale bar, the default bar and the offset default bar.
// These looks use state 2 for their cyan version, so the two fills keep the states apart.
SColour lightRed()
{
    return rgb(255, 128, 128);
}

// One state of one look. The table is a flat list of these, and getLook later collects the rows
// with the same look, so a look with three states takes three rows.
struct SRow
{
    // Serves as the array index when getLook groups the rows, so it must be a real look below
    // LookCount and not LookCount itself.
    Look::ELook look;
    SAspect aspect;
};

// The key with a centred label, normal and pressed.
SRow needleTextRow(Look::ELook look, int number, const char* label)
{
    // The number works as a switch and is not passed on: 0 gives state 0 with the normal face and
    // no fill of its own, anything else gives state 2 with the pressed face in cyan. Passing 3
    // would therefore still produce a row for state 2; a look that needs a further state has to be
    // written out with state().
    SAspect aspect = number == 0 ? state(0, 4) : state(2, 6).fill(cyan());
    // The label goes in the middle both ways without an offset, with shrinking on and in the
    // regular font. For instance, the call with 2 and "1.6" yields state 2, kind 6, a cyan fill
    // and a centred black 1.6. The labels passed in are string literals, so they stay valid for
    // the whole run, however the aspect holds them.
    return {look, aspect.text(label, at(1, 0, 1, 0, 1), black(), 2)};
}

// The key with a centred model picture, normal and pressed.
SRow pictureKeyRow(Look::ELook look, int number, const char* picture)
{
    // Follows the same rule as needleTextRow: 0 selects the normal face, any other number the
    // pressed one in state 2.
    SAspect aspect = number == 0 ? state(0, 4) : state(2, 6).fill(cyan());
    // The picture is set through modelBitmap and not bitmap, and with shrinking off, unlike the
    // text keys. Both rows of a key name the same picture, so only the face and the fill change
    // when it is pressed.
    return {look, aspect.modelBitmap(picture, at(1, 0, 1, 0, 0))};
}

// A plain panel with one fixed picture.
SRow pictureRow(Look::ELook look, const char* picture, const UIF::CUIFPlacement& placement)
{
    // Covers state 0 only and uses the frameless kind 1. Where such a look needs more states, they
    // follow as rows of their own: the pressure icon starts with this helper and then adds states
    // 2 and 3 by hand.
    return {look, state(0, 1).bitmap(picture, placement)};
}

// The table is built on the first call and then kept until the program ends, so the returned
// reference stays valid. Building it inside the function also avoids relying on the order in which
// static objects of different source files are initialised.
const std::vector<SRow>& rows()
{
    // Rows of one look must stay in ascending state order, because the grouping keeps the order
    // found here; each look starts with state 0. The state number does not fix the face: the ZLT1
    // key has the pressed face in state 0 and the normal one in state 2, while the ZLT2 key has
    // them the other way round. Rows with a nullptr picture give a placement but no picture name,
    // so they add nothing to PictureNames. A row that names a new picture needs an entry there as
    // well.
    static const std::vector<SRow> table{
        {Look::eLookPlain, state(0, 1)},
        {Look::eLookWallpaper, state(0, 1).fill(yellow()).bitmap(nullptr, at(1, 0, 1, 0, 0))},
        {Look::eLookGreyPanel, state(0, 1).fill(silver())},
        {Look::eLookFrame, state(0, 2)},
        {Look::eLookStitchItem, state(0, 4)
                                    .fill(rgb(221, 221, 187))
                                    .modelText(at(2, 2, 0, 1, 1), black(), 3)
                                    .modelBitmap(nullptr, at(1, 0, 0, 13, 0))},
        {Look::eLookStitchItem, state(1).bitmap("FORBIDDEN", at(0, 2, 0, 2, 0))},
        {Look::eLookStitchItem, state(2, 6)
                                    .fill(cyan())
                                    .modelText(at(2, 2, 0, 1, 1), black(), 3)
                                    .modelBitmap(nullptr, at(1, 0, 0, 15, 0))},
        {Look::eLookScrollUp,
         state(0, 4).fill(rgb(255, 153, 187)).modelBitmap("SCROLLUP", at(1, 0, 0, 12, 0))},
        {Look::eLookScrollUp, state(1).modelBitmap("SCROLL_UP_DISABLED", at(1, 0, 0, 12, 0))},
        {Look::eLookScrollUp, state(2, 6).fill(cyan()).modelBitmap("SCROLLUP", at(1, 0, 0, 12, 0))},
        {Look::eLookScrollDown,
         state(0, 4).fill(rgb(255, 153, 187)).modelBitmap("SCROLLDOWN", at(1, 0, 2, 12, 0))},
        {Look::eLookScrollDown, state(1).modelBitmap("SCROLL_DOWN_DISABLED", at(1, 0, 2, 12, 0))},
        {Look::eLookScrollDown,
         state(2, 6).fill(cyan()).modelBitmap("SCROLLDOWN", at(1, 0, 2, 12, 0))},
        {Look::eLookWideItem,
         state(0, 4).fill(rgb(221, 221, 187)).modelText(at(2, 2, 0, 1, 1), black(), 2)},
        {Look::eLookWideItem, state(2, 6).fill(cyan()).modelText(at(2, 2, 0, 1, 1), black(), 2)},
        {Look::eLookSecurity, state(0, 4)
                                  .modelText(at(1, 0, 1, 0, 1), black(), 2)
                                  .modelBitmap("SECURITY", at(1, 0, 1, 0, 0))},
        {Look::eLookSecurity, state(2, 6)
                                  .fill(red())
                                  .modelText(at(1, 0, 1, 0, 1), black(), 2)
                                  .modelBitmap("SECURITY", at(1, 0, 1, 0, 0))},
        {Look::eLookZLTOn, state(0, 6)
                               .fill(cyan())
                               .text("ZLT", at(1, 0, 1, 0, 1), black(), 3)
                               .bitmap("ON", at(0, 4, 1, 0, 1))},
        {Look::eLookZLTOn,
         state(2, 6).text("ZLT", at(1, 0, 1, 0, 1), black(), 3).bitmap("OFF", at(0, 4, 1, 0, 1))},
        {Look::eLookZLTOff,
         state(0, 4).text("ZLT", at(1, 0, 1, 0, 1), black(), 3).bitmap("OFF", at(0, 4, 1, 0, 1))},
        {Look::eLookZLTOff, state(2, 6)
                                .fill(rgb(0, 255, 255))
                                .text("ZLT", at(1, 0, 1, 0, 1), black(), 3)
                                .bitmap("ON", at(0, 4, 1, 0, 1))},
        {Look::eLookAudio, state(0, 4).bitmap("AUDIO_OFF", at(1, 0, 1, 0, 1))},
        {Look::eLookAudio, state(2, 6).fill(cyan()).bitmap("AUDIO_ON", at(0, 4, 1, 0, 1))},
        {Look::eLookSecuring,
         state(0, 4).fill(silver()).modelBitmap("SECURINGFUNCTION", at(1, 0, 1, 0, 0))},
        {Look::eLookSecuring,
         state(2, 6).fill(cyan()).modelBitmap("SECURINGFUNCTION", at(1, 0, 1, 0, 0))},
        {Look::eLookClock, state(0, 4)
                               .modelText(at(1, 0, 1, 0, 1), black(), 3)
                               .bitmap("WATCH_SMALL", at(1, 0, 0, 2, 1))},
        {Look::eLookClock, state(2, 6)
                               .fill(cyan())
                               .modelText(at(1, 0, 1, 0, 1), black(), 3)
                               .bitmap("WATCH_SMALL", at(1, 0, 0, 2, 1))},
        {Look::eLookClock, state(3, 4)
                               .modelText(at(1, 0, 1, 0, 1), red(), 3)
                               .bitmap("WATCH_SMALL", at(1, 0, 0, 2, 1))},
        {Look::eLookTensionButton, state(0, 4).bitmap("TENSION", at(0, 2, 1, 0, 0))},
        {Look::eLookTensionButton, state(2, 6).fill(cyan()).bitmap("TENSION", at(0, 2, 1, 0, 0))},
        {Look::eLookSmallTensionBar, state(0, 2).frame(black())},
        {Look::eLookSmallTensionBar,
         state(2, 2).fill(red()).frame(red()).modelText(at(1, 0, 1, 0, 1), black(), 2)},
        {Look::eLookValueText, state(0, 1).modelText(at(1, 0, 1, 0, 1), black(), 2)},
        {Look::eLookValueText, state(2, 1).modelText(at(1, 0, 1, 0, 1), blue(), 2)},
        pictureRow(Look::eLookOffsetChanged, "STP_THREAD_OFFSET_CHANGED", at(1, 0, 1, 0, 0)),
        {Look::eLookPressureButton, state(0, 4).bitmap("PRESSERFOOTPRESSURE", at(0, 2, 2, 3, 0))},
        {Look::eLookPressureButton,
         state(2, 6).fill(cyan()).bitmap("PRESSERFOOTPRESSURE", at(0, 2, 2, 3, 0))},
        {Look::eLookPressureButton,
         state(3, 6).fill(cyan()).bitmap("PRESSERFOOTUP", at(0, 2, 2, 2, 0))},
        {Look::eLookYellowPanel, state(0, 1).fill(yellow())},
        {Look::eLookZLT1Key, state(0, 6).fill(cyan()).text("ZLT1", at(1, 0, 1, 0, 1), black(), 3)},
        {Look::eLookZLT1Key, state(2, 4).text("ZLT1", at(1, 0, 1, 0, 1), black(), 2)},
        {Look::eLookZLT2Key, state(0, 4).text("ZLT2", at(1, 0, 1, 0, 1), black(), 2)},
        {Look::eLookZLT2Key, state(2, 6).fill(cyan()).text("ZLT2", at(1, 0, 1, 0, 1), black(), 3)},
        {Look::eLookBare, state(0, 1)},
        {Look::eLookBare, state(2, 1)},
        pictureRow(Look::eLookFoot, "ZLTFOOT", at(0, 0, 2, 1, 0)),
        {Look::eLookLowerFoot, state(0, 1).modelBitmap("LOWERPRESSERFOOT", at(2, 0, 2, 0, 0))},
        pictureRow(Look::eLookFootInset, "ZLTFOOT", at(0, 0, 2, 0, 0)),
        {Look::eLookNeedleStop, state(0, 1).modelBitmap("NEEDLE_SMALL", at(1, 0, 2, 0, 0))},
        {Look::eLookNeedleStop, state(2, 1).modelBitmap("NEEDLE_SMALL", at(1, 0, 0, 0, 0))},
        {Look::eLookStitchDisplay, state(0, 4).fill(cyan())},
        {Look::eLookStitchDisplay, state(2, 6)},
        {Look::eLookNumber, state(0, 1).modelText(at(2, 2, 0, 1, 1), black(), 3)},
        {Look::eLookBobbinLevel, state(0, 1)
                                     .text("%", at(2, 0, 2, 0, 1), black(), 2)
                                     .modelText(at(1, 0, 2, 0, 1), black(), 2)
                                     .bitmap("LOWER_THREAD", at(1, 0, 0, 0, 0))},
        {Look::eLookScaleButton, state(0, 1)},
        {Look::eLookScaleButton, state(2, 6).fill(cyan())},
        {Look::eLookScaleButton, state(3, 7).fill(lightRed())},
        {Look::eLookScaleBar, state(0, 2)},
        {Look::eLookScaleBar, state(2, 2).fill(rgb(0, 255, 255)).frame(rgb(34, 153, 255))},
        {Look::eLookScaleBar,
         state(3, 2).fill(lightRed()).modelText(at(1, 0, 1, 0, 1), black(), 2)},
        {Look::eLookDefaultBar, state(0, 2)},
        {Look::eLookDefaultBar, state(2, 2).fill(rgb(0, 255, 255)).frame(rgb(153, 153, 153))},
        {Look::eLookDefaultBar,
         state(3, 2).fill(lightRed()).modelText(at(1, 0, 1, 0, 1), black(), 2)},
        {Look::eLookWidthScale5, state(0, 1)
                                     .modelText(at(0, 2, 0, 0, 1), black(), 3)
                                     .bitmap("SWGSTITCHWIDTHSCALE_5", at(0, 0, 0, 0, 0))},
        {Look::eLookWidthScale9, state(0, 1)
                                     .modelText(at(0, 2, 0, 0, 1), black(), 3)
                                     .bitmap("SWGSTITCHWIDTHSCALE_9", at(0, 0, 0, 0, 0))},
        {Look::eLookLengthScale, state(0, 1)
                                     .modelText(at(0, 2, 0, 0, 1), black(), 3)
                                     .bitmap("SWGSTITCHLENGTHSCALE", at(0, 0, 0, 0, 0))},
        pictureRow(Look::eLookPositionStrip, "SWGSTITCHPOSITION", at(0, 0, 0, 0, 0)),
        {Look::eLookPositionStrip, state(2, 1)
                                       .bitmap("LMR_DEFAULT", at(1, 0, 1, 0, 0))
                                       .modelBitmap("LMR", at(1, 0, 1, 0, 0))},
        {Look::eLookPositionIndicator, state(0, 1)},
        {Look::eLookPositionIndicator, state(2, 2)
                                           .bitmap("LMR_DEFAULT", at(1, 0, 1, 0, 0))
                                           .modelBitmap("LMR", at(1, 0, 1, 0, 0))},
        {Look::eLookSaveSettings,
         state(0, 4).fill(silver()).bitmap("SWG_SAVE_SETTINGS", at(0, 4, 1, 0, 0))},
        {Look::eLookSaveSettings,
         state(2, 6).fill(cyan()).bitmap("SWG_SAVE_SETTINGS", at(0, 4, 1, 0, 0))},
        {Look::eLookResetSettings,
         state(0, 4).fill(silver()).bitmap("SWG_RESET_SETTINGS", at(0, 4, 1, 0, 0))},
        {Look::eLookResetSettings,
         state(2, 6).fill(cyan()).bitmap("SWG_RESET_SETTINGS", at(0, 4, 1, 0, 0))},
        {Look::eLookDelimiter, state(0, 2).fill(rgb(128, 128, 128))},
        {Look::eLookEscape, state(0, 4).fill(grey()).bitmap("ESC", at(1, 0, 1, 0, 0))},
        {Look::eLookEscape, state(2, 6).fill(cyan())},
        {Look::eLookNeedleLimitation, state(0, 2).bitmap("NEEDLELIMITATION", at(1, 0, 1, 0, 0))},
        needleTextRow(Look::eLookNeedleText10, 0, "1.0"),
        needleTextRow(Look::eLookNeedleText10, 2, "1.0"),
        needleTextRow(Look::eLookNeedleText16, 0, "1.6"),
        needleTextRow(Look::eLookNeedleText16, 2, "1.6"),
        needleTextRow(Look::eLookNeedleText20, 0, "2.0"),
        needleTextRow(Look::eLookNeedleText20, 2, "2.0"),
        needleTextRow(Look::eLookNeedleText25, 0, "2.5"),
        needleTextRow(Look::eLookNeedleText25, 2, "2.5"),
        needleTextRow(Look::eLookNeedleText30, 0, "3.0"),
        needleTextRow(Look::eLookNeedleText30, 2, "3.0"),
        needleTextRow(Look::eLookNeedleText40, 0, "4.0"),
        needleTextRow(Look::eLookNeedleText40, 2, "4.0"),
        pictureKeyRow(Look::eLookWingNeedle, 0, "WINGNEEDLE"),
        pictureKeyRow(Look::eLookWingNeedle, 2, "WINGNEEDLE"),
        pictureKeyRow(Look::eLookTwinHONeedle, 0, "TWINHO"),
        pictureKeyRow(Look::eLookTwinHONeedle, 2, "TWINHO"),
        {Look::eLookGreenFrame, state(0, 7).fill(rgb(0, 255, 0)).frame(rgb(0, 255, 0))},
        pictureKeyRow(Look::eLookStandardNeedle, 0, "STANDARDNEEDLE"),
        pictureKeyRow(Look::eLookStandardNeedle, 2, "STANDARDNEEDLE"),
        needleTextRow(Look::eLookNeedleText60, 0, "6.0"),
        needleTextRow(Look::eLookNeedleText60, 2, "6.0"),
        needleTextRow(Look::eLookNeedleText80, 0, "8.0"),
        needleTextRow(Look::eLookNeedleText80, 2, "8.0"),
        pictureRow(Look::eLookSecurityLimitation, "SECURITYNEEDLELIMITATION", at(1, 0, 1, 0, 0)),
        {Look::eLookOK, state(0, 4).fill(grey()).bitmap("OK", at(1, 0, 1, 0, 0))},
        {Look::eLookOK, state(2, 6).fill(cyan())},
        pictureKeyRow(Look::eLookStitchPlate55, 0, "STITCHPLATE5.5MM"),
        pictureKeyRow(Look::eLookStitchPlate55, 2, "STITCHPLATE5.5MM"),
        pictureKeyRow(Look::eLookStitchPlate0, 0, "STITCHPLATE0MM"),
        pictureKeyRow(Look::eLookStitchPlate0, 2, "STITCHPLATE0MM"),
        pictureKeyRow(Look::eLookStitchPlate9, 0, "STITCHPLATE9MM"),
        pictureKeyRow(Look::eLookStitchPlate9, 2, "STITCHPLATE9MM"),
        {Look::eLookBoxFrame, state(0, 7).frame(rgb(128, 128, 128))},
        {Look::eLookTensionBar, state(0, 2)},
        {Look::eLookTensionBar,
         state(2, 2).fill(red()).frame(red()).modelText(at(1, 0, 1, 0, 1), black(), 2)},
        {Look::eLookTensionDefaultBar, state(0, 2)},
        {Look::eLookTensionDefaultBar, state(2, 2).fill(red()).frame(rgb(128, 128, 128))},
        pictureRow(Look::eLookTensionScale, "SWGTENSIONSCALE", at(0, 0, 2, 0, 0)),
        pictureRow(Look::eLookTensionCard8, "THREAD_TENSION_CARD8", at(1, 0, 1, 0, 0)),
        pictureRow(Look::eLookTensionCard7, "THREAD_TENSION_CARD7", at(1, 0, 1, 0, 0)),
        pictureRow(Look::eLookTensionCard6, "THREAD_TENSION_CARD6", at(1, 0, 1, 0, 0)),
        pictureRow(Look::eLookTensionCard5, "THREAD_TENSION_CARD5", at(1, 0, 1, 0, 0)),
        pictureRow(Look::eLookTensionCard4, "THREAD_TENSION_CARD4", at(1, 0, 1, 0, 0)),
        pictureRow(Look::eLookTensionCard3, "THREAD_TENSION_CARD3", at(1, 0, 1, 0, 0)),
        pictureRow(Look::eLookTensionCard2, "THREAD_TENSION_CARD2", at(1, 0, 1, 0, 0)),
        pictureRow(Look::eLookTensionCard1, "THREAD_TENSION_CARD1", at(1, 0, 1, 0, 0)),
        {Look::eLookKnob, state(0, 1)
                              .modelText(at(1, 0, 0, 2, 1), blue(), 3)
                              .modelBitmap("SW_KNOB_SL_KNOB", at(1, 0, 2, 0, 0))},
        pictureRow(Look::eLookOffsetIcon, "AS1-G", at(2, 0, 1, 0, 0)),
        {Look::eLookOffsetValue, state(0, 1)
                                     .modelText(at(2, 0, 1, 0, 1), blue(), 2)
                                     .bitmap("THREADTENSIONOFFSET", at(0, 0, 1, 0, 0))},
        {Look::eLookOffsetBar, state(0, 2)},
        {Look::eLookOffsetBar, state(2, 2)
                                   .fill(rgb(0, 255, 255))
                                   .frame(rgb(0, 255, 255))
                                   .modelText(at(1, 0, 1, 0, 1), black(), 2)},
        {Look::eLookOffsetDefaultBar, state(0, 2)},
        {Look::eLookOffsetDefaultBar, state(2, 2).fill(rgb(0, 255, 255)).frame(rgb(128, 128, 128))},
        {Look::eLookOffsetDefaultBar,
         state(3, 2).fill(lightRed()).modelText(at(1, 0, 1, 0, 1), black(), 2)},
        pictureRow(Look::eLookTensionIcon, "TENSION", at(1, 0, 1, 0, 0)),
        {Look::eLookReset, state(0, 4).fill(grey()).bitmap("TAV_RESET", at(1, 0, 1, 0, 0))},
        {Look::eLookReset, state(2, 4).fill(grey()).bitmap("TAV_RESET", at(1, 0, 1, 0, 0))},
        {Look::eLookPressureBar, state(0, 2)},
        {Look::eLookPressureBar,
         state(2, 2).fill(cyan()).frame(cyan()).modelText(at(1, 0, 1, 0, 1), black(), 2)},
        {Look::eLookPressureDefaultBar, state(0, 2)},
        {Look::eLookPressureDefaultBar, state(2, 2).fill(cyan()).frame(rgb(128, 128, 128))},
        pictureRow(Look::eLookPressureScale, "SWGFOOTPRESSURESCALE", at(0, 0, 2, 0, 0)),
        pictureRow(Look::eLookFabricThickness, "FABRIC_THICKNESS", at(1, 0, 1, 0, 0)),
        {Look::eLookFootIndicator, state(0, 1)},
        {Look::eLookFootIndicator, state(2, 1).modelBitmap("PRESSERFOOTUP", at(1, 0, 1, 0, 0))},
        pictureRow(Look::eLookPressureIcon, "PRESSERFOOTPRESSURE", at(1, 0, 1, 0, 0)),
        {Look::eLookPressureIcon, state(2, 1).bitmap("PRESSERFOOTPRESSURE", at(1, 0, 1, 0, 0))},
        {Look::eLookPressureIcon, state(3, 1).bitmap("PRESSERFOOTUP", at(1, 0, 1, 0, 0))},
        pictureRow(Look::eLookKnobIcon, "SW_KNOB_SL_KNOB", at(1, 0, 1, 0, 0)),
        {Look::eLookPreviousPage,
         state(0, 4).fill(silver()).modelBitmap("PREVIOUS_PAGE_ENABLED", at(1, 0, 1, 0, 0))},
        {Look::eLookPreviousPage,
         state(1).modelBitmap("PREVIOUS_PAGE_DISABLED", at(1, 0, 1, 0, 0))},
        {Look::eLookPreviousPage,
         state(2, 6).fill(cyan()).modelBitmap("PREVIOUS_PAGE_ENABLED", at(1, 0, 1, 0, 0))},
        {Look::eLookNextPage,
         state(0, 4).fill(silver()).modelBitmap("NEXT_PAGE_ENABLED", at(1, 0, 1, 0, 0))},
        {Look::eLookNextPage, state(1).modelBitmap("NEXT_PAGE_DISABLED", at(1, 0, 1, 0, 0))},
        {Look::eLookNextPage,
         state(2, 6).fill(cyan()).modelBitmap("NEXT_PAGE_ENABLED", at(1, 0, 1, 0, 0))},
        pictureRow(Look::eLookHourglass, "HOURGLASS_SMALL", at(1, 0, 1, 0, 0)),
    };
    return table;
}

// Indexed directly by the ELook value, so the entries must follow the order of the enumeration,
// which lies outside the table above. A new look has to be inserted here at the same position as
// its enumerator.
const char* const Names[] = {
    "Plain",
    "Wallpaper",
    "Grey panel",
    "Frame",
    "Stitch item",
    "Scroll up",
    "Scroll down",
    "Wide item",
    "Security",
    "ZLT on",
    "ZLT off",
    "Audio",
    "Securing",
    "Clock",
    "Tension button",
    "Small tension bar",
    "Value text",
    "Offset changed",
    "Pressure button",
    "Yellow panel",
    "ZLT1 key",
    "ZLT2 key",
    "Bare",
    "Foot",
    "Lower foot",
    "Foot inset",
    "Needle stop",
    "Stitch display",
    "Number",
    "Bobbin level",
    "Scale button",
    "Scale bar",
    "Default bar",
    "Width scale 5",
    "Width scale 9",
    "Length scale",
    "Position strip",
    "Position indicator",
    "Save settings",
    "Reset settings",
    "Delimiter",
    "Escape",
    "Needle limitation",
    "Needle text \"1.0\"",
    "Needle text \"1.6\"",
    "Needle text \"2.0\"",
    "Needle text \"2.5\"",
    "Needle text \"3.0\"",
    "Needle text \"4.0\"",
    "Wing needle",
    "TWINHO needle",
    "Green frame",
    "Standard needle",
    "Needle text \"6.0\"",
    "Needle text \"8.0\"",
    "Security limitation",
    "OK",
    "Stitch plate 5.5",
    "Stitch plate 0",
    "Stitch plate 9",
    "Box frame",
    "Tension bar",
    "Tension default bar",
    "Tension scale",
    "Tension card 8",
    "Tension card 7",
    "Tension card 6",
    "Tension card 5",
    "Tension card 4",
    "Tension card 3",
    "Tension card 2",
    "Tension card 1",
    "Knob",
    "Offset icon",
    "Offset value",
    "Offset bar",
    "Offset default bar",
    "Tension icon",
    "Reset",
    "Pressure bar",
    "Pressure default bar",
    "Pressure scale",
    "Fabric thickness",
    "Foot indicator",
    "Pressure icon",
    "Knob icon",
    "Previous page",
    "Next page",
    "Hourglass",
};

// The pictures in the order the screen's looks first name them.
const char* const PictureNames[] = {
    "FORBIDDEN",
    "SCROLLUP",
    "SCROLL_UP_DISABLED",
    "SCROLLDOWN",
    "SCROLL_DOWN_DISABLED",
    "SECURITY",
    "ON",
    "OFF",
    "AUDIO_OFF",
    "AUDIO_ON",
    "SECURINGFUNCTION",
    "WATCH_SMALL",
    "TENSION",
    "STP_THREAD_OFFSET_CHANGED",
    "PRESSERFOOTPRESSURE",
    "PRESSERFOOTUP",
    "ZLTFOOT",
    "LOWERPRESSERFOOT",
    "NEEDLE_SMALL",
    "LOWER_THREAD",
    "SWGSTITCHWIDTHSCALE_5",
    "SWGSTITCHWIDTHSCALE_9",
    "SWGSTITCHLENGTHSCALE",
    "SWGSTITCHPOSITION",
    "LMR_DEFAULT",
    "LMR",
    "SWG_SAVE_SETTINGS",
    "SWG_RESET_SETTINGS",
    "ESC",
    "NEEDLELIMITATION",
    "WINGNEEDLE",
    "TWINHO",
    "STANDARDNEEDLE",
    "SECURITYNEEDLELIMITATION",
    "OK",
    "STITCHPLATE5.5MM",
    "STITCHPLATE0MM",
    "STITCHPLATE9MM",
    "SWGTENSIONSCALE",
    "THREAD_TENSION_CARD8",
    "THREAD_TENSION_CARD7",
    "THREAD_TENSION_CARD6",
    "THREAD_TENSION_CARD5",
    "THREAD_TENSION_CARD4",
    "THREAD_TENSION_CARD3",
    "THREAD_TENSION_CARD2",
    "THREAD_TENSION_CARD1",
    "SW_KNOB_SL_KNOB",
    "AS1-G",
    "THREADTENSIONOFFSET",
    "TAV_RESET",
    "SWGFOOTPRESSURESCALE",
    "FABRIC_THICKNESS",
    "PREVIOUS_PAGE_ENABLED",
    "PREVIOUS_PAGE_DISABLED",
    "NEXT_PAGE_ENABLED",
    "NEXT_PAGE_DISABLED",
    "HOURGLASS_SMALL",
};
// Catches a look that was added to or removed from only one side. It compares the number of
// entries, not their order, so two swapped names would still compile.
static_assert(std::size(Names) == Look::LookCount);
// Keeps the published picture count equal to the list. Each picture is listed once however many
// looks use it: TENSION serves both the tension button and the tension icon but has a single
// entry. The count says nothing about whether the spelling matches the rows.
static_assert(std::size(PictureNames) == CUIWinZLTLooks::PictureCount);

} // namespace

// Returns the states of one look as a reference into an array that lives until the program ends,
// so callers may hold on to it and need not free anything.
const SLook& CUIWinZLTLooks::getLook(ELook look)
{
    // The lambda is called on the spot and its result initialises the static, so the grouping
    // happens once, on the first call. The language guarantees that this also holds when several
    // threads make that first call together. Later calls only index the array.
    static const std::array<SLook, LookCount> looks = [] {
        // Every slot begins as a default-constructed SLook, so a look without a row in the table
        // would simply stay that way.
        std::array<SLook, LookCount> grouped;
        // Appending keeps the table order within each look. The three stitch item rows end up as
        // states 0, 1 and 2 at positions 0, 1 and 2, but the two rows of eLookBare put state 2 at
        // position 1. A state must therefore be found by the number in its aspect, not by its
        // position.
        for (const SRow& row : rows())
            grouped[row.look].push_back(row.aspect);
        return grouped;
    }();
    // LookCount is the number of looks and not a look itself, so it is rejected along with
    // anything above it. The check has to come before the access, since indexing a std::array with
    // square brackets does no required range check of its own.
    TCSI_ASSERT_TEXT(look < LookCount, "stitch-regulator look out of range");
    return looks[look];
}

// Gives the readable name of a look. The pointer refers to a string literal: it stays valid for
// the whole run, and the caller must neither change nor free it.
const char* CUIWinZLTLooks::getName(ELook look)
{
    // Applies the same limit as getLook, which fits here because the assertion on Names ties its
    // length to LookCount.
    TCSI_ASSERT_TEXT(look < LookCount, "stitch-regulator look out of range");
    return Names[look];
}

// Supplies the one picture list shared by all looks, in the form of a window layout in which only
// the bitmaps and the rule for the disabled state are set. It is built on the first call, and the
// reference stays valid afterwards.
const CWindowLayout& CUIWinZLTLooks::getPictures()
{
    static const CWindowLayout layout = [] {
        CWindowLayout pictures;
        // Each entry is made from the name alone. Since they are appended in turn, the position of
        // a picture in the layout equals its position in PictureNames, and reordering that list
        // also reorders the layout.
        for (const char* name : PictureNames)
            pictures.bitmaps.push_back({name});
        // This belongs to the shared layout, so the choice holds for every look that apply hands
        // over and cannot be set for a single one here. It has to be set before the layout is
        // returned, because callers only get a const reference.
        pictures.disabledDerivation = CWindowLayout::EDisabledDerivation::eBeforeModelBitmap;
        return pictures;
    }();
    return layout;
}

// Gives a widget one of the looks. The work is done by the window builder; this method only brings
// together the shared pictures and the states of the requested look, and keeps no record of the
// widget.
void CUIWinZLTLooks::apply(ELook look, UIF::CUIFWidget* widget)
{
    // The two getters may run in either order, because C++ does not fix the order of arguments and
    // neither getter depends on the other. On the very first call both build their static data
    // here; after that the call costs only the lookups and the builder's own work.
    CWindowBuilder::applyLook(getPictures(), getLook(look), widget);
}

} // namespace UICKR7
