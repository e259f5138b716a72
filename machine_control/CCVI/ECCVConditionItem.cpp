/*
 * Translates between condition items and their texts through one table whose index is the item's
 * value. TConditionItemMessage uses both directions: value to name when a message is made, name to
 * value when its attributes are serialised.
 */
#include "machine_control/CCVI/ECCVConditionItem.h"

#include <iterator>

namespace CCVI
{

namespace
{
// The order must follow the enum exactly: "FeedDogRaised" stands at index 16 because its value is
// 16. A new item needs its text at the matching place.
const char* const s_names[] = {
    "UNDEFINED",
    "AdequateSewingTool",
    "ZltFootAttached",
    "ValidEbyStitchPos",
    "AttachEmbroideryModule",
    "ModuleConnectionOk",
    "EmbroideryModuleReady",
    "EmbroideryModuleReadyForCommand",
    "VastoHoopUpper",
    "VastoHoopMiddle",
    "VastoHoopLower",
    "AttachEmbroideryHoop",
    "AttachEmbroideryPresserFoot",
    "AttachLargeHoop",
    "DetachEmbroideryHoop",
    "FeedDogLowered",
    "FeedDogRaised",
    "NeedleZPositionTop",
    "OpticalFilterSet",
    "PresserFootLowered",
    "PresserFootRaised",
    "RepositionToVastoHoopLower",
    "RepositionToVastoHoopMiddle",
    "RepositionToVastoHoopUpper",
    "ThreaderLowered",
    "ThreaderRaised",
    "LowerBobbinRecognized",
    "PresserFootNeedleBarClearance",
    "PresserFootFeedDogClearance",
    "PresserFootUpperFeedYClearance",
    "UpperThreadInserted",
    "UpperThreadNotInserted",
    "LowerThreadInserted",
    "LowerThreadNotInserted",
    "MainDriveUnblocked",
    "LowerBobbinThreadedCorrectly",
    "LowerThreadLevelOk",
    "ThreaderClearance",
    "CNSUnblocked",
    "SwivelClosed",
    "HookTurnedIn",
    "ThreadTensionOk",
    "ThreadTensionNotTooLow",
    "ThreadTensionNotTooHigh",
    "PreparedForSewing",
    "MainShaftPositionSynchronized",
    "AttachLargeHoopToCalibrate",
    "AttachVastoHoopToCalibrate",
    "AttachKolosHoopToCalibrate",
    "UpperFeedDeactivated",
    "UpperFeedActivated",
    "UpperThreadPreloadSensorNotTriggered",
    "LAST_ENUM",
};
// The extra entry is "LAST_ENUM" itself: 52 items from 0 to 51 and one end mark make 53. Only the
// number of entries is checked, so two swapped names would still compile.
static_assert(std::size(s_names) == LAST_ENUM + 1);
} // namespace

ECCVConditionItem conditionItemFromName(const std::string& name)
{
    // Compares the whole text with case, one entry after another, and stops before the end mark.
    for (int32_t item = UNDEFINED; item < LAST_ENUM; ++item)
    {
        if (name == s_names[item])
        {
            return static_cast<ECCVConditionItem>(item);
        }
    }
    return UNDEFINED;
}

const char* conditionItemToName(int32_t item)
{
    // LAST_ENUM is inside the range here: 52 gives "LAST_ENUM", while -1 and 53 give "UNDEFINED".
    // Looking up "LAST_ENUM" again gives UNDEFINED, so that value does not survive a round trip.
    return item >= UNDEFINED && item <= LAST_ENUM ? s_names[item] : s_names[UNDEFINED];
}

} // namespace CCVI
