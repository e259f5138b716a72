// The service window's bitmap table and the factories generated over it (TBitmapFactories).
#include "ui_service_screen/UICKR7/CUIWinServiceBitmaps.h"

#include "ui_app/UICKR7/TBitmapFactories.h"

namespace UICKR7
{

// Named, as other sources of the window are built in one unit with this one.
namespace ServiceBitmaps
{

// Pixels of the key colour are left out when the picture is drawn, so white suits pictures whose
// white is mere background. Being constexpr, this and the next function can fill the table at
// compile time.
constexpr SBitmapName white(const char* name)
{
    return CWindowLayout::keyedBy(name, 255, 255, 255);
}
// For pictures with white inside the drawing: keyed by white, those parts would show the
// background through. With red as the key, such a picture must have no pure red in what should
// show.
constexpr SBitmapName red(const char* name)
{
    return CWindowLayout::keyedBy(name, 255, 0, 0);
}

// The order is a contract, since factory i makes entry i - 1: AS0-1 is factory 1, AS1-A factory 9
// and NEXT_PAGE_DISABLED factory 148. An entry put in the middle moves the index of each one after
// it. NamedCount has to change with the number of entries, as one too many does not compile. The
// table is also a template argument of the factories, so it must stay a compile-time constant.
// Each name is listed once, which leaves a lookup by name a single answer.
constexpr std::array<SBitmapName, CUIWinServiceBitmaps::NamedCount> s_table{{
    // The main menu's tiles.
    white("AS0-1"),
    white("AS0-2"),
    white("AS0-3"),
    white("AS0-4"),
    white("AS0-5"),
    white("AS0-6"),
    white("SRC_SIGNALS"),
    white("FOOTCONTROLWIRELESS"),
    // Service information (group 1).
    white("AS1-A"),
    white("AS1-B"),
    white("AS1-C"),
    white("AS1-D"),
    white("AS1-F"),
    white("AS1-G"),
    white("AS1-H"),
    white("AS1-I"),
    red("MEMORYSTICK"),
    red("STORE"),
    white("FOLDER_SMALL"),
    white("DEALERFIRSTNAME"),
    white("DEALERLASTNAME"),
    white("DEALERTELEPHONENUMBER"),
    white("DEALERMOBILENUMBER"),
    // Display (group 2).
    white("AS2-A"),
    white("AS2-B"),
    white("AS2-C"),
    white("AS2-D"),
    white("WATCH_SMALL"),
    white("LIGHT"),
    white("MINUS"),
    white("PLUS"),
    CWindowLayout::unkeyed("SRC_TESTRGB"),
    // Sensors (group 3).
    white("SENSOR1"),
    white("SENSOR2"),
    white("CNL"),
    white("FHS"),
    white("THREAD_PRELOAD_SENSOR"),
    white("SENSOR_LOWER_SWIVEL"),
    white("THREADTENSION"),
    white("UPPERFEED"),
    white("BOBBIN"),
    white("HOOKAREA"),
    white("FOOTPRESS"),
    white("ZOOM_OUT"),
    white("HOOK"),
    white("LOWER_BOBBIN"),
    white("XXX"),
    white("OPTIC"),
    // Signals (group 4).
    white("SRC_3B"),
    white("SRC_3C"),
    white("SRC_3D"),
    white("SRC_4T"),
    white("AS3-D"),
    white("AS3-D1"),
    white("AS3-E"),
    white("AS3U"),
    white("AS4-H"),
    white("AS4-I"),
    white("AS5-J"),
    white("AUDIO_ON"),
    white("SRC_3C1"),
    white("SRC_3C2"),
    white("SRC_3C3"),
    white("SRC_3C6"),
    white("SRC_3C7"),
    white("SRC_3C9"),
    white("SRC_3C10"),
    white("SECURINGFUNCTION"),
    white("THREAD_NEEDLE1"),
    white("PRESSERFOOT_BIG"),
    red("KNOBSTITCHWIDTH"),
    red("KNOBSTITCHLENGTH"),
    // Motors (group 5).
    white("SB"),
    white("PFP"),
    white("TT"),
    white("SPU"),
    white("UFY"),
    white("WINKEL"),
    white("SL"),
    white("CNS"),
    white("SM"),
    // Adjustments (group 6).
    white("AS4-J"),
    white("AS5-A"),
    white("AS5-B"),
    white("AS5-C"),
    white("AS5-E"),
    white("SRC_4I"),
    white("SRC_4J"),
    white("SRC_5H"),
    white("SRC_3G"),
    white("RESET_ALL"),
    white("RESET"),
    white("THREADTENSIONOFFSET"),
    white("CALIBRATETTA"),
    white("AUTOEINF"),
    white("HOOKSWING"),
    white("CNS-CALIB"),
    white("B2378"),
    white("BALANCELIGHT"),
    white("FEEDDOGUP"),
    white("UFY_FOOT"),
    white("ARROW_SMALL_RIGHT"),
    white("SWG_PERMANENT_REVERSE"),
    white("ZLT_UPDA"),
    red("EYE_CLOSE"),
    red("EYE_OPEN"),
    white("THREAD_BREAKAGE_1"),
    white("THREAD_BREAKAGE_2"),
    // Embroidery (group 7).
    white("USEREMBROIDERY"),
    white("SRC_DETECTHOOP"),
    white("SRC_EBYPOSITIONTESTX"),
    white("SRC_EBYPOSITIONTESTY"),
    white("SRC_BELTX"),
    white("SRC_BELTY"),
    white("AS5-L"),
    white("AS6-A"),
    white("AS6-C"),
    white("AS6-D"),
    white("AS6-E"),
    white("AS6-F"),
    white("AS6-G"),
    white("AS6-H"),
    white("AS6-H2"),
    white("AS6-H3"),
    white("AS6-H4"),
    white("AS6-H5"),
    white("AS6-H7"),
    white("AS6-H8"),
    white("AS6-H9"),
    white("AS6-H10"),
    white("AS6-I"),
    white("SMALLHOOP_INFO"),
    white("MIDDLEHOOP_INFO"),
    white("OVALHOOP_INFO"),
    white("VASTOHOOP_INFO"),
    white("KOLOSHOOP_INFO"),
    // Navigation and the keys every page shows.
    white("ESC"),
    white("OK"),
    white("ON"),
    white("OFF"),
    white("SCROLLUP"),
    white("SCROLL_UP_DISABLED"),
    white("SCROLLDOWN"),
    white("SCROLL_DOWN_DISABLED"),
    white("PREVIOUS_PAGE_ENABLED"),
    white("PREVIOUS_PAGE_DISABLED"),
    white("NEXT_PAGE_ENABLED"),
    white("NEXT_PAGE_DISABLED"),
}};

using Factories = TBitmapFactories<s_table>;

} // namespace ServiceBitmaps

// Indices here are one lower than those of getFactory: entry 0 belongs to factory 1, because
// factory 0 stands for no picture. The reference is to a constant with static lifetime and stays
// valid.
const std::array<SBitmapName, CUIWinServiceBitmaps::NamedCount>& CUIWinServiceBitmaps::getTable()
{
    return ServiceBitmaps::s_table;
}

// Valid indices run from 0 to 148; 149 is the first to give null.
CUIWinServiceBitmaps::Factory CUIWinServiceBitmaps::getFactory(size_t index)
{
    return ServiceBitmaps::Factories::get(index);
}

// The caller gives just the name; the colour key comes from the entry, so STORE yields a provider
// keyed red and SRC_TESTRGB one without a key.
CUIWinServiceBitmaps::Factory CUIWinServiceBitmaps::findFactory(const char* name)
{
    return ServiceBitmaps::Factories::find(name);
}

} // namespace UICKR7
