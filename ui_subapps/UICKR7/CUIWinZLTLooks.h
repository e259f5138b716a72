// The looks of the stitch-regulator screen and the pictures they name. Every widget of the screen
// wears one of these looks, applied once while its tree is built, right after the widget's style
// class and name are set. A look is a few rows of data, one per visual state (0 normal, 1
// disabled, 2 pressed or highlighted, 3 selected): the aspect kind, the fill and frame colours,
// the fixed and model pictures with their placements and the fixed and model texts with
// placement, colour and font.
//
// The window builder applies a look state by state: kind, colours, texts, the fixed picture, and
// the model picture last. The five looks with a disabled state (stitch item, the scroll keys, the
// page keys) take it after state 0's texts and before state 0's model picture, so the disabled
// face keeps the catalog text and shows only its own picture. Each look makes one text provider
// per literal, shared by its states, and a new loadable provider, keyed white, for every picture
// slot; a slot without a picture name has no provider and draws the model's picture.
//
// Plain data, read on the window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

#include <cstdint>

namespace UIF
{
class CUIFWidget;
}

namespace UICKR7
{

class CUIWinZLTLooks
{
public:
    enum ELook : uint8_t
    {
        eLookPlain,
        eLookWallpaper,
        eLookGreyPanel,
        eLookFrame,
        eLookStitchItem,
        eLookScrollUp,
        eLookScrollDown,
        eLookWideItem,
        eLookSecurity,
        eLookZLTOn,
        eLookZLTOff,
        eLookAudio,
        eLookSecuring,
        eLookClock,
        eLookTensionButton,
        eLookSmallTensionBar,
        eLookValueText,
        eLookOffsetChanged,
        eLookPressureButton,
        eLookYellowPanel,
        eLookZLT1Key,
        eLookZLT2Key,
        eLookBare,
        eLookFoot,
        eLookLowerFoot,
        eLookFootInset,
        eLookNeedleStop,
        eLookStitchDisplay,
        eLookNumber,
        eLookBobbinLevel,
        eLookScaleButton,
        eLookScaleBar,
        eLookDefaultBar,
        eLookWidthScale5,
        eLookWidthScale9,
        eLookLengthScale,
        eLookPositionStrip,
        eLookPositionIndicator,
        eLookSaveSettings,
        eLookResetSettings,
        eLookDelimiter,
        eLookEscape,
        eLookNeedleLimitation,
        eLookNeedleText10,
        eLookNeedleText16,
        eLookNeedleText20,
        eLookNeedleText25,
        eLookNeedleText30,
        eLookNeedleText40,
        eLookWingNeedle,
        eLookTwinHONeedle,
        eLookGreenFrame,
        eLookStandardNeedle,
        eLookNeedleText60,
        eLookNeedleText80,
        eLookSecurityLimitation,
        eLookOK,
        eLookStitchPlate55,
        eLookStitchPlate0,
        eLookStitchPlate9,
        eLookBoxFrame,
        eLookTensionBar,
        eLookTensionDefaultBar,
        eLookTensionScale,
        eLookTensionCard8,
        eLookTensionCard7,
        eLookTensionCard6,
        eLookTensionCard5,
        eLookTensionCard4,
        eLookTensionCard3,
        eLookTensionCard2,
        eLookTensionCard1,
        eLookKnob,
        eLookOffsetIcon,
        eLookOffsetValue,
        eLookOffsetBar,
        eLookOffsetDefaultBar,
        eLookTensionIcon,
        eLookReset,
        eLookPressureBar,
        eLookPressureDefaultBar,
        eLookPressureScale,
        eLookFabricThickness,
        eLookFootIndicator,
        eLookPressureIcon,
        eLookKnobIcon,
        eLookPreviousPage,
        eLookNextPage,
        eLookHourglass,
        LookCount
    };

    // The number of pictures the screen names.
    static constexpr size_t PictureCount = 58;

    // The states of a look in the order they are applied.
    static const SLook& getLook(ELook look);
    // The look's name as the screen's description writes it ("Stitch item").
    static const char* getName(ELook look);
    // The screen's pictures, each keyed white, and its order of deriving disabled faces; no
    // widgets. The screen's own layout takes both from here.
    static const CWindowLayout& getPictures();
    // Applies the look to the widget, as the window builder does.
    static void apply(ELook look, UIF::CUIFWidget* widget);
};

} // namespace UICKR7
