// The condition items: named facts about the machine that condition sets need. Their names are
// the texts that travel in messages and configuration; in memory an item is its value.
#pragma once

#include <cstdint>
#include <string>

namespace CCVI
{

enum ECCVConditionItem : int32_t
{
    UNDEFINED = 0,
    AdequateSewingTool = 1,
    ZltFootAttached = 2,
    ValidEbyStitchPos = 3,
    AttachEmbroideryModule = 4,
    ModuleConnectionOk = 5,
    EmbroideryModuleReady = 6,
    EmbroideryModuleReadyForCommand = 7,
    VastoHoopUpper = 8,
    VastoHoopMiddle = 9,
    VastoHoopLower = 10,
    AttachEmbroideryHoop = 11,
    AttachEmbroideryPresserFoot = 12,
    AttachLargeHoop = 13,
    DetachEmbroideryHoop = 14,
    FeedDogLowered = 15,
    FeedDogRaised = 16,
    NeedleZPositionTop = 17,
    OpticalFilterSet = 18,
    PresserFootLowered = 19,
    PresserFootRaised = 20,
    RepositionToVastoHoopLower = 21,
    RepositionToVastoHoopMiddle = 22,
    RepositionToVastoHoopUpper = 23,
    ThreaderLowered = 24,
    ThreaderRaised = 25,
    LowerBobbinRecognized = 26,
    PresserFootNeedleBarClearance = 27,
    PresserFootFeedDogClearance = 28,
    PresserFootUpperFeedYClearance = 29,
    UpperThreadInserted = 30,
    UpperThreadNotInserted = 31,
    LowerThreadInserted = 32,
    LowerThreadNotInserted = 33,
    MainDriveUnblocked = 34,
    LowerBobbinThreadedCorrectly = 35,
    LowerThreadLevelOk = 36,
    ThreaderClearance = 37,
    CNSUnblocked = 38,
    SwivelClosed = 39,
    HookTurnedIn = 40,
    ThreadTensionOk = 41,
    ThreadTensionNotTooLow = 42,
    ThreadTensionNotTooHigh = 43,
    PreparedForSewing = 44,
    MainShaftPositionSynchronized = 45,
    AttachLargeHoopToCalibrate = 46,
    AttachVastoHoopToCalibrate = 47,
    AttachKolosHoopToCalibrate = 48,
    UpperFeedDeactivated = 49,
    UpperFeedActivated = 50,
    UpperThreadPreloadSensorNotTriggered = 51,
    LAST_ENUM = 52,
};

// The item whose name equals the text exactly, among "UNDEFINED" to the last real item
// ("LAST_ENUM" is never found); UNDEFINED for any other text.
ECCVConditionItem conditionItemFromName(const std::string& name);
// The item's name; "UNDEFINED" for a value outside the table.
const char* conditionItemToName(int32_t item);

} // namespace CCVI
