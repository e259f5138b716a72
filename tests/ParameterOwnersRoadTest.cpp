// The whole-machine check of parameter owners. Every public parameter that something of the
// running machine subscribes to or reads must be published by an owner; the machine keeps which
// ids were asked for and lists those nothing published (on the boot log at its end, and through
// the parameter-changed cache for a test in its process).
//
// In this process the machine is booted and used as its user uses it (the zigzag touched and
// sewn with the pedal, the clock popup, the bobbin winder, the column keys, the help layer, the
// exceptions window's log page); then every id left without an owner must be one of the table
// below, each with the reason it is left. The ids the user interface's own sets own are
// published with their factory values.
#include "tests/T52UserInterfaceTools.h"

#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterLayer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace parameterownersroadtest
{

// Ids nothing publishes on this run of the machine, and why.
const std::map<int, const char*> kLeftWithReason = {
    // Properties of the loaded stitch: the sewing controller publishes each as the walk of the
    // loaded combination enters its scope, when the stitch carries it. The machine's zigzag and
    // straight stitch carry none of these.
    {12, "pattern property"},  // SEW_BALANCE_X
    {13, "pattern property"},  // SEW_BALANCE_Y
    {20, "pattern property"},  // SEW_SEGMENT_CHANGE
    {23, "pattern property"},  // SEW_PATTERN_REPEAT_COUNT
    {26, "pattern property"},  // SEW_PATTERN_REPEAT_REMAINDER
    {33, "pattern property"},  // SEW_COMBINATION_MIRROR_HORIZONTAL
    {34, "pattern property"},  // SEW_PATTERN_MIRROR_HORIZONTAL
    {37, "pattern property"},  // SEW_PATTERN_MIRROR_VERTICAL
    {56, "pattern property"},  // SEW_INSERT_SECURING_STITCHES
    {63, "pattern property"},  // SEW_STITCH_COUNTER_AMOUNT
    {82, "pattern property"},  // SEW_LENGTH_CONTROL_MODE
    {114, "pattern property"}, // SEW_PATTERN_SHOW_PENETRATION_POINT
    {120, "pattern property"}, // SEW_PATTERN_HAS_SIDEWAY_MOTION
    {128, "pattern property"}, // SEW_PATTERN_CUTTING_SPACE_WIDTH
    {167, "pattern property"}, // SEW_PATTERN_CUTTING_SPACE_LENGTH
    {183, "pattern property"}, // SEW_ELONGATION_FACTOR
    {202, "pattern property"}, // SEW_PATTERN_FAMILY
    {203, "pattern property"}, // SEW_PATTERN_FAMILY_INDEX
    {213, "pattern property"}, // SEW_SKIP_STITCHES_COUNT
    {217, "pattern property"}, // TAV_PRESSER_FOOT_RECOMMENDATION
    {218, "pattern property"}, // TAV_PRESSER_FOOT_ALTERNATIVES
    {301, "pattern property"}, // SEW_TAPERING_IS_ACTIVE
    {302, "pattern property"}, // SEW_PATTERN_TAPERING_CENTER_LINE_POSITION
    {303, "pattern property"}, // SEW_PATTERN_TAPERING_ANGLE
    {304, "pattern property"}, // SEW_PATTERN_TAPERING_LENGTH
    {334, "pattern property"}, // SEW_PATTERN_ORIENTATION_ANGLE
    {338, "pattern property"}, // SEW_COMBINATION_ORIENTATION_ANGLE
    {395, "pattern property"}, // SEW_PATTERN_DARNING_LENGTH
    {408, "pattern property"}, // SEW_BALANCE_UPPER_Y
    // Published by a subsystem on an event this run did not bring: the stitch-regulator foot's
    // sensor test, the maintenance watchdog when a service is due or reset, the presser-foot
    // measurement once it measures, the sewing-tool handler once needle and plate widths are
    // known, the lower-thread link from the bobbin's signals while sewing with the monitor on.
    {247, "event"}, // ZLT_DIRECTION
    {252, "event"}, // TAV_STITCHES_OVER_MAINTENANCE
    {254, "event"}, // TAV_STITCHES_OVER_LUBRICATION
    {313, "event"}, // TAV_PRESSER_FOOT_POSITION
    {330, "event"}, // TAV_NEEDLE_WIDTH_RANGE
    {337, "event"}, // TAV_LOWER_BOBBIN_FILL_LEVEL
    {349, "event"}, // TAV_STITCH_PLATE_WIDTH_RANGE
    {360, "event"}, // TAV_ALLOWED_NEEDLE_PENETRATION_RANGE
    // States and settings of parts of the machine whose owners are still to come (the presser
    // foot's lift and feed dog sensors, the needle and plate chosen on the sewing screen's
    // needle page, the upper feed, the embroidery module, the presser-foot types' speed and
    // pressure data, the tension display strategy): every reader takes them only while they have
    // a value.
    {54, "owner to come"},  // TAV_PRESSER_FOOT_IS_UP
    {55, "owner to come"},  // TAV_FEED_DOG_IS_UP
    {65, "owner to come"},  // TAV_NEEDLE_WIDTH
    {67, "owner to come"},  // TAV_STITCH_PLATE_WIDTH
    {308, "owner to come"}, // EBY_SPEED_LIMIT
    {317, "owner to come"}, // TAV_UPPER_FEED_Y_FACTOR
    {325, "owner to come"}, // TAV_UPPER_FEED_IS_ACTIVATED
    {336, "owner to come"}, // TAV_NPX_STEPPER_STRATEGY
    {352, "owner to come"}, // TAV_PRESSER_FOOT_SPEED_MAX
    {356, "owner to come"}, // TAV_PRESSER_FOOT_PRESSURE_CONTROL_TYPE
    {357, "owner to come"}, // TAV_PRESSER_FOOT_UPPER_FEED
    {366, "owner to come"}, // EBY_INSERT_BASTING_STITCHES
    {406, "owner to come"}, // TAV_UPPER_FEED_Y_OFFSET
    {418, "owner to come"}, // SEW_SHOW_THREAD_TENSION_STRATEGY
    {498, "owner to come"}, // EBY_RESEQUENCE_COLOR_LAYERS
    // The storage handler publishes the flash's initial free space once an owner has published
    // the parameter as 0; no Part names that owner.
    {430, "no owner named"}, // TAV_FLASH_INITIAL_FREE_SPACE
};

class ParameterOwnersRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    static std::string names(const std::vector<int>& ids)
    {
        std::string text;
        for (int id : ids)
        {
            const char* name = PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(id));
            text += std::to_string(id) + " " + (name ? name : "?") + "\n";
        }
        return text;
    }
};

TEST_F(ParameterOwnersRoad, EveryParameterTheMachineReadsHasAnOwnerOrAReason)
{
    ASSERT_TRUE(bootStitchShown())
        << "the stitch loaded at Sewing's entry never reached the screen";
    // The zigzag touched and sewn with the pedal (pressed, then pressed again to release it).
    PegPoint cell{-1, -1};
    onWin([&] { cell = t52process::sewingGridCell(mainApp, "2"); });
    ASSERT_GE(cell.x, 0);
    touchScreen(cell.x, cell.y, 500);
    clickPanel(kPanelPedal, 2000);
    EXPECT_EQ(UMSI::CMsgUMSDriveState::getLastState(), 1) << "the pedal started the machine";
    clickPanel(kPanelPedal, 3000);
    // The clock popup opened and closed, a bobbin put on the winder and taken off, the stitch
    // categories and the history shown.
    touchScreen(kSewingClock.x, kSewingClock.y);
    touchScreen(kSewingClock.x, kSewingClock.y);
    clickPanel(kPanelBobbin, 500);
    clickPanel(kPanelBobbin, 500);
    for (int key : {501, 502, 503, 504, 505, 510, 522, 501})
        pressPanelKey(key, 0, 300);

    std::vector<int> unexplained;
    for (int id : PARI::CMsgPARParameterChanged::getUnpublishedWantedIds())
        if (kLeftWithReason.count(id) == 0)
            unexplained.push_back(id);
    EXPECT_EQ(names(unexplained), "") << "asked for and published by nothing";

    // The user interface's own sets publish their parameters with the factory values, and so
    // does the lower-thread subsystem's set its monitor switch (89): all monitors off.
    struct SOwned
    {
        int id;
        const char* value;
    };
    const SOwned owned[] = {{74, "35"},
                            {89, "0"},
                            {90, "0"},
                            {138, "\"English\""},
                            {142, "0"},
                            {181, "0"},
                            {212, "\"Universal\"\"Jeans\""},
                            {258, "70"},
                            {318, "100"},
                            {322, "1"},
                            {335, "-1"},
                            {340, "7"},
                            {341, "0"},
                            {342, "\"Alarm\""},
                            {343, "0"},
                            {344, "0"},
                            {345, "20"},
                            {378, "\"Universal\""},
                            {379, "60 70 80"},
                            {380, "80"},
                            {396, "0"},
                            {425, "0"},
                            {500, "1.4"},
                            {501, "\"Polyester\"\"Cotton\""},
                            {502, "\"Polyester\""}};
    for (const SOwned& o : owned)
    {
        SCOPED_TRACE(o.id);
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(o.id);
        ASSERT_TRUE(PARI::CParameter::hasValue(p, PARI::TEMP, true));
        std::string text;
        p->getValue(PARI::TEMP, true)->toText(text);
        EXPECT_EQ(text.substr(0, std::string(o.value).size()), o.value);
    }
}

// The program itself lists, on its boot log before the closing line, what nothing published;
// the ids the user interface's sets own are never among them.
TEST(ParameterOwnersProgram, TheBootLogListsTheParametersNothingPublished)
{
    t52process::CMachineCopy machine;
    std::string log;
    ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
    const std::string prefix = "boot: parameters never published: ";
    const size_t at = log.find(prefix);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string listed =
        log.substr(at + prefix.size(), log.find('\n', at) - at - prefix.size());
    EXPECT_LT(at, log.find("boot: SYM terminated")) << "before the closing line";
    for (const char* owned :
         {"TAV_CLOCK_ALARM_ACTIVE", "TAV_SEWING_LIGHT_IS_ON", "TAV_BOBBIN_WINDER_IS_ACTIVATED",
          "TAV_CURRENT_LANGUAGE", "TAV_GUI_STYLE", "TAV_DISPLAY_CONTRAST",
          "SEW_MAX_HISTORY_STITCHES", "TAV_NEEDLE_TYPE_CURRENT"})
        EXPECT_EQ(listed.find(owned), std::string::npos) << owned << " in " << listed;
}

} // namespace parameterownersroadtest
