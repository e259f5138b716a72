// The sewing window's bitmap table and the factories generated over it (TBitmapFactories): each
// is a plain function without arguments, as the looks and the stitch snapshot's icon actions
// take them.
#include "ui_sewing_screen/UICKR7/CUIWinSewingBitmaps.h"

#include "ui_app/UICKR7/TBitmapFactories.h"

namespace UICKR7
{

namespace
{

// Gives the same entry as keyed(name, 255, 255, 255); the short form keeps the few entries with
// another colour visible in the table. It has to stay constexpr, as keyed does, because the table
// built from it is a compile-time constant.
constexpr SBitmapName white(const char* name)
{
    return {name, true, 255, 255, 255};
}
// For a picture whose entry carries a colour other than white: PATTERN_END is entered with 0, 255,
// 0 and STORE with 255, 0, 0. Each part is one byte, so it must lie in 0 to 255; an argument of
// 256 would be converted to 0.
constexpr SBitmapName keyed(const char* name, uint8_t r, uint8_t g, uint8_t b)
{
    return {name, true, r, g, b};
}

// The table is itself the template argument of TBitmapFactories, so it must remain a constexpr
// object with static storage; that is how a factory can know its entry without taking an argument.
// Order matters to callers that use an index: FORBIDDEN is entry 0 and PATTERN_END entry 13, and
// inserting a line moves all entries after it. NamedCount must change together with the list:
// surplus entries do not compile, while missing ones are filled from empty braces at the end.
// LOWERPRESSERFOOT and FABRIC_THICKNESS stand here twice with equal contents, so removing one of a
// pair also shifts the later indexes.
constexpr std::array<SBitmapName, CUIWinSewingBitmaps::NamedCount> s_table{{
    white("FORBIDDEN"),
    white("SCROLLUP"),
    white("SCROLL_UP_DISABLED"),
    white("SCROLLDOWN"),
    white("SCROLL_DOWN_DISABLED"),
    white("SINGLEMODE"),
    white("COMBIMODE"),
    white("UPPERLOWERCASE"),
    white("LOWERUPPERCASE"),
    white("BACKSPACE"),
    white("OK"),
    white("ESC"),
    white("SELECTIONBYNUMBER"),
    keyed("PATTERN_END", 0, 255, 0),
    white("TAPERING_STYLE1"),
    white("TAPERING_STYLE2"),
    white("TAPERING_STYLE3"),
    white("TAPERING_STYLE4"),
    white("NEXT_PAGE_ENABLED"),
    white("PREVIOUS_PAGE_DISABLED"),
    white("PREVIOUS_PAGE_ENABLED"),
    white("MINUS"),
    white("PLUS"),
    white("TAPERING_FREE_ANGLE"),
    white("SECURITY"),
    white("PATTERNEND1-9"),
    white("BALANCE"),
    white("TENSION"),
    white("STP_THREAD_OFFSET_CHANGED"),
    white("PRESSERFOOTPRESSURE"),
    white("PRESSERFOOTUP"),
    white("WATCH_SMALL"),
    white("PRESSERFOOT"),
    white("FEEDDOGDOWN"),
    keyed("FEEDDOGUP", 255, 255, 0),
    white("SECURINGFUNCTION"),
    white("SECURINGATENDFUNCTION"),
    white("MEMORYSEWING"),
    keyed("STORE", 255, 0, 0),
    white("SWGSTITCHLENGTHSCALE"),
    white("SWGSTITCHWIDTHSCALE_5"),
    white("SWGSTITCHWIDTHSCALE_9"),
    white("PATTERNELONGATION"),
    white("MIRRORLEFT-RIGHT"),
    white("MIRRORUP-DOWN"),
    white("LONGSTITCH"),
    white("STITCHCOUNTER"),
    white("PATTERNBEGIN"),
    white("PATTERNSIZE12"),
    white("PATTERNSIZE22"),
    white("PATTERNSIZE13"),
    white("PATTERNSIZE23"),
    white("PATTERNSIZE33"),
    white("LMSSYSTEM"),
    white("RECORDING"),
    white("MMCOUNTER"),
    white("SWG_CUTTING_SPACE_WIDTH"),
    white("TAPERING_LENGTH"),
    white("DARNING_LENGTH"),
    white("MANUALBUTTONHOLE"),
    white("SUBDIVIDER"),
    white("SIDEWAY_MOTION_PATTERN"),
    white("SWG_PERMANENT_REVERSE"),
    white("LOWER_THREAD"),
    keyed("BACKSTEPPING", 255, 0, 0),
    keyed("BACKSTEPPING_RESTORING", 255, 0, 0),
    white("QUICKREVERSEREQUESTED1"),
    keyed("QUICKREVERSEREQUESTED2", 255, 0, 0),
    white("PUNCHING_MODE"),
    white("SWG_LMS_MANUAL"),
    white("SWG_LMS_AUTO"),
    white("SWG_LMS_RECORDING"),
    white("SWG_LMS_AUTO_COUNTER"),
    white("SWG_LMS_COUNTING"),
    white("SWG_MM_RECORDING"),
    white("SWG_MM_AUTO"),
    white("OPENPOPUP"),
    white("DELETE"),
    white("LOWERPRESSERFOOT"),
    white("NEEDLE_SMALL"),
    white("SWGSTITCHPOSITION"),
    white("LMR_DEFAULT"),
    white("LMR"),
    white("BALANCE_ORIGINAL"),
    white("BALANCE_BALANCE"),
    white("KNOBSTITCHLENGTH"),
    white("TAV_RESET"),
    white("BALANCELIGHT"),
    white("UFY_FOOT"),
    white("ARROW_SMALL_RIGHT"),
    white("KNOBSTITCHWIDTH"),
    white("SW_KNOB_SL_KNOB"),
    white("FABRIC_THICKNESS"),
    white("SUBDIVISION"),
    white("NEEDLELIMITATION"),
    white("WINGNEEDLE"),
    white("TWINHO"),
    white("STANDARDNEEDLE"),
    white("SECURITYNEEDLELIMITATION"),
    white("STITCHPLATE5.5MM"),
    white("STITCHPLATE0MM"),
    white("STITCHPLATE9MM"),
    white("SWG_SAVE_SETTINGS"),
    white("SWG_RESET_SETTINGS"),
    white("PERSONALPROGRAMCUSTOMIZE"),
    white("SWGTENSIONSCALE"),
    white("THREAD_TENSION_CARD8"),
    white("THREAD_TENSION_CARD7"),
    white("THREAD_TENSION_CARD6"),
    white("THREAD_TENSION_CARD5"),
    white("THREAD_TENSION_CARD4"),
    white("THREAD_TENSION_CARD3"),
    white("THREAD_TENSION_CARD2"),
    white("THREAD_TENSION_CARD1"),
    white("AS1-G"),
    white("THREADTENSIONOFFSET"),
    white("FOLDER"),
    white("LOWERPRESSERFOOT"),
    white("TAV_FREE_CAPACITY"),
    white("LMSBUTTON"),
    white("HANDTOLEFT"),
    white("HANDTORIGHT"),
    white("LMSINDICATOR"),
    white("BUTTONHOLE_LENGTH"),
    white("LMSBUTTONGREEN"),
    white("SWGFOOTPRESSURESCALE"),
    white("FABRIC_THICKNESS"),
    white("DIRECTIONAL_SEWING"),
    white("DIRECTORYUP"),
    white("PRESSERFOOT_BIG"),
    white("QUESTIONMARK"),
    white("NEXT_PAGE_DISABLED"),
    white("HOURGLASS_SMALL"),
}};

using Factories = TBitmapFactories<s_table>;

} // namespace

// Returns a reference to the constant table, not a copy; it stays valid for the whole run and the
// caller has nothing to release.
const std::array<SBitmapName, CUIWinSewingBitmaps::NamedCount>& CUIWinSewingBitmaps::getTable()
{
    return s_table;
}

// The index counts from 0 in table order, so valid values end at NamedCount - 1. It is handed on
// unchanged, without a range check at this level.
CUIWinSewingBitmaps::Factory CUIWinSewingBitmaps::getFactory(size_t index)
{
    return Factories::get(index);
}

// Looks an entry up by its text, which does not depend on table order. Names are plain strings,
// some with characters no identifier could hold, as in STITCHPLATE5.5MM, so the compiler cannot
// notice a misspelt one.
CUIWinSewingBitmaps::Factory CUIWinSewingBitmaps::findFactory(const char* name)
{
    return Factories::find(name);
}

} // namespace UICKR7
