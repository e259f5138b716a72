// The setup window's bitmap table and the factories generated over it (TBitmapFactories).
#include "ui_setup_screen/UICKR7/CUIWinSetupBitmaps.h"

#include "ui_app/UICKR7/TBitmapFactories.h"

namespace UICKR7
{

// Named, not anonymous: the window's sources are built in unity batches with their neighbours.
namespace SetupBitmaps
{

// Holds one constant table of picture names with key colours and generates the factories from it,
// so names, colours and factory numbers come from a single list. The two small helpers build its
// rows. The layout copies the table into its own bitmap list, while the look templates use the
// name lookup to check that a picture exists.
constexpr SBitmapName white(const char* name)
{
    return {name, true, 255, 255, 255};
}
constexpr SBitmapName red(const char* name)
{
    return {name, true, 255, 0, 0};
}

// Position decides the factory number: "LCD" is entry 0 and factory 1, "HOURGLASS_SMALL" entry 11
// and factory 12, "SEWINGMACHINE" entry 91 and factory 92. Inserting a row in the middle therefore
// shifts the number of every later picture. NamedCount must change with the rows: too many do not
// compile, but too few do, leaving entries at the end with a null name.
constexpr std::array<SBitmapName, CUIWinSetupBitmaps::NamedCount> s_table{{
    white("LCD"),
    white("TOUCH_CALIBRATION"),
    white("AS5-A"),
    white("AS0-1"),
    white("TAV_RESET_SETTINGS"),
    white("EYE_OPEN"),
    white("AUDIO_ON"),
    white("TAV_UPDATE_SOFTWARE"),
    white("ESC"),
    white("AS1-G"),
    white("BOBBIN_WINDING"),
    white("HOURGLASS_SMALL"),
    white("AS0-5"),
    white("BRIGHTNESS"),
    white("MINUS"),
    white("PLUS"),
    white("TAV_RESET"),
    white("KNOBSTITCHWIDTH"),
    white("TAV_WELCOME_TEXT"),
    white("OK"),
    white("LIGHT"),
    white("OFF"),
    white("KNOBSTITCHLENGTH"),
    white("ARROW_UP_ENABLED"),
    white("ARROW_UP_DISABLED"),
    white("ARROW_DOWN_ENABLED"),
    white("ARROW_DOWN_DISABLED"),
    white("PREVIOUS_PAGE_ENABLED"),
    white("PREVIOUS_PAGE_DISABLED"),
    white("NEXT_PAGE_ENABLED"),
    white("NEXT_PAGE_DISABLED"),
    white("GAUGH"),
    white("THREADTENSIONOFFSET"),
    white("TIEUPSTITCHES"),
    white("SECURINGFUNCTIONPROG"),
    white("SRC_3C9"),
    white("PRESSERFOOT_BIG"),
    white("ARROW_SMALL_UP"),
    white("NEEDLEDOWN_SMALL"),
    white("NEEDLEUP_SMALL"),
    white("STANDARDNEEDLE"),
    white("THREADCUTTERBUTTON"),
    white("FUSS"),
    white("NADEL"),
    white("B2374"),
    white("HEIGHT"),
    white("SW_KNOB_SL_KNOB"),
    white("NEEDLE"),
    white("SCROLLUP"),
    white("SCROLL_UP_DISABLED"),
    white("SCROLLDOWN"),
    white("SCROLL_DOWN_DISABLED"),
    white("LANGUAGES"),
    white("AS1-B"),
    white("DEALERDATA"),
    white("DEALERFIRSTNAME"),
    white("DEALERLASTNAME"),
    white("DEALERTELEPHONENUMBER"),
    white("DEALERMOBILENUMBER"),
    white("MEMORYSTICK"),
    white("TAV_RESET_SETTINGS_TEXT"),
    white("DELETE"),
    white("TAV_DELETE_USER_DATA"),
    white("TAV_RESET_SWG_SETTINGS"),
    white("TAV_RESET_ALL_SETTINGS"),
    white("TAV_RESET_WFC"),
    white("SWG_DELETE_PERSONAL_PROGRAM"),
    white("TAV_FREE_CAPACITY"),
    white("ARROW_SMALL_RIGHT"),
    red("TRASHCAN_OPENED"),
    red("TRASHCAN_CAP"),
    white("EBY_DELETE_MY_DESIGNS"),
    red("QUESTIONMARK"),
    white("EBY_DELETE_MEMORY_STICK"),
    white("TAV_RESET_EBY_SETTINGS"),
    white("SELECT_STITCH"),
    white("AUDIO_OFF"),
    white("SELECT_FUNCTION"),
    white("ZLT_FABRIC_MOVED_TOO_FAST"),
    white("PUNCHING_MODE"),
    white("EYE_CLOSE"),
    white("THREAD_BREAKAGE_1"),
    white("THREAD_BREAKAGE_2"),
    white("LOWER_BOBBIN"),
    white("LOWER_BOBBIN_EMPTY"),
    white("TAV_THREADTENSION_MONITOR1"),
    white("TAV_THREADTENSION_MONITOR2"),
    white("ARROW_RIGHT_ENABLED"),
    white("PRESSER_FOOT_9XZ"),
    white("TAV_CALIBRATE_BUTTONHOLE_FOOT"),
    white("B2378"),
    white("SEWINGMACHINE"),
}};

using Factories = TBitmapFactories<s_table>;

} // namespace SetupBitmaps

// The reference is to a constant with static storage, so it stays valid for the whole run and
// callers need no copy to keep it.
const std::array<SBitmapName, CUIWinSetupBitmaps::NamedCount>& CUIWinSetupBitmaps::getTable()
{
    return SetupBitmaps::s_table;
}

// Indexes run one ahead of the table because 0 is taken by the empty picture: valid values are 0
// to 92, and 93, which equals FactoryCount, already gives null.
CUIWinSetupBitmaps::Factory CUIWinSetupBitmaps::getFactory(size_t index)
{
    return SetupBitmaps::Factories::get(index);
}

// The looks reader takes a null result as "no such picture", so a name has to be in the table
// before a page's look can use it.
CUIWinSetupBitmaps::Factory CUIWinSetupBitmaps::findFactory(const char* name)
{
    return SetupBitmaps::Factories::find(name);
}

} // namespace UICKR7
