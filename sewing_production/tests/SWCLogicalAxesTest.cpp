// The logical axes and their registry on a sewing controller thread, with recording receivers
// of the actuator messages on a thread of their own and a processor answering from a table:
// the range queries of every axis (available or not, with or without the actuator's report),
// clamped moves, traversing ranges, the stitch-regulator foot, the needle-bar clutch, the
// thread tension with offset, emphasis and mapping, the presser-foot pressure, and the mounts.
#include "sewing_production/SWC/CSwcAxisRegistry.h"

#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "actuators/NBCI/CMsgNBCStateChanged.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "actuators/UFYI/CMsgUFYWorkFeedStateChanged.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_production/SWC/CSwcAxisFabricFeedX.h"
#include "sewing_production/SWC/CSwcAxisFabricFeedY.h"
#include "sewing_production/SWC/CSwcAxisNeedleBarClutch.h"
#include "sewing_production/SWC/CSwcAxisNeedlePositionX.h"
#include "sewing_production/SWC/CSwcAxisNeedlePositionY.h"
#include "sewing_production/SWC/CSwcAxisPresserFootPressure.h"
#include "sewing_production/SWC/CSwcAxisThreadTension.h"
#include "sewing_production/SWC/CSwcAxisUpperFeedY.h"
#include "sewing_production/SWC/CSwcAxisZLT.h"
#include "sewing_production/tests/SWCTestSupport.h"
#include "stitch_regulator/ASLI/CMsgASLRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using SWC::CSwcAxisRegistry;
using SWC::CSwcLogicalAxis;
using Lines = std::vector<std::string>;

// Goes in as the first field of a needle or feed report, where the step position belongs: the
// actuator gives its limits but not where it stands.
// TheNeedlesCurrentPositionIsTheReportedOneOrTheLastTarget passes a real 100 there instead.
PARI::CNullableValue<int32_t> noSteps()
{
    return {};
}

// A parameter of a float key; a missing limit is left out.
PARI::CParameterPtr floatParameter(int id, float value, std::optional<float> min,
                                   std::optional<float> max)
{
    // A missing limit goes in as a null pointer and not as a variant holding 0, since the mapping
    // tests need "no maximum" to differ from "maximum 0".
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value),
                                                    min ? new PARI::CVariant(*min) : nullptr,
                                                    max ? new PARI::CVariant(*max) : nullptr));
}

// Holds the two threads the tests work with: axes are driven on m_swc, reports and published
// parameters are sent from m_device, and the test's own thread checks what m_recorder collected.
// Last reports, last parameters and the axes' class-wide flags outlive a single axis, so the
// fixture clears them on both sides of every test.
class SWCLogicalAxesTest : public MSGITest::CMessagingFixture
{
protected:
    // The stored reports and class-wide flags are cleared before any thread or axis exists, so the
    // first axis a test makes finds no report and no changed flag. The registry is not made here:
    // a test makes it when it first asks for it, and may attach receivers beforehand.
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        forgetReports();
        CSwcLogicalAxis::resetClassWideState();
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 3);
        m_device = std::make_unique<MSGITest::CTestThread>("Device", 4);
        m_recorder = std::make_unique<SWCTest::CActuatorRecorder>();
        m_processor = std::make_unique<SWCTest::CFakeProcessor>();
    }

    // Takes things down in the reverse order of SetUp, with the registry first because its axes
    // live on the controller thread.
    void TearDown() override
    {
        // Has to come before m_swc is reset, since it runs on that thread. Without it the
        // singleton and its mounted roles would be carried into the next test.
        m_swc->run([] { CSwcAxisRegistry::destroyInstance(); });
        m_processor.reset();
        m_recorder.reset();
        m_device.reset();
        m_swc.reset();
        forgetReports();
        CSwcLogicalAxis::resetClassWideState();
        CMessagingFixture::TearDown();
    }

    // Drops the last message kept for each report type and the last published parameters. Besides
    // SetUp and TearDown, the range query test calls it for every row, as a NoReport row would
    // otherwise find the report of the row before.
    static void forgetReports()
    {
        NPXI::CMsgNPXStateChanged::resetLastMessage();
        FFXI::CMsgFFXWorkFeedStateChanged::resetLastMessage();
        FFYI::CMsgFFYWorkFeedStateChanged::resetLastMessage();
        UFYI::CMsgUFYWorkFeedStateChanged::resetLastMessage();
        NBCI::CMsgNBCStateChanged::resetLastMessage();
        ASLI::CMsgASLRange::resetLastMessage();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
    }

    // The registry, made on the sewing controller thread, without what its mount sent.
    CSwcAxisRegistry& registry()
    {
        // The singleton is made inside the controller thread and only its address comes out. The
        // reference holds until destroyInstance, which TearDown calls.
        CSwcAxisRegistry* registry = nullptr;
        m_swc->run([&] { registry = &CSwcAxisRegistry::getInstance(); });
        // Every call empties the recorder, not just the one that makes the registry. Call it
        // before the actions whose messages are to be checked; a test that wants the mount's own
        // messages has to use getInstance directly.
        m_recorder->take();
        return *registry;
    }

    // The tests read variables that fn filled by reference right after this call, so they depend
    // on run returning only when fn is done.
    void onSwc(const std::function<void()>& fn) { m_swc->run(fn); }
    // Taking also empties the record, so each check sees just the lines since the previous one. A
    // bare sent() in a test throws away lines that are of no interest to what follows.
    Lines sent() { return m_recorder->take(); }

    // An actuator's report, sent from the device thread and kept as the last one.
    template <class Msg, class... Args> void report(Args... args)
    {
        // The arguments are captured by copy and sent from the device thread, so the report
        // reaches the axes from a thread other than their own, as a message.
        m_device->run([=] {
            typename MSGI::TMsgSender<Msg> sender;
            sender.send(args...);
        });
        // Waits until the message has been worked off; a query made straight after could otherwise
        // still see the state before the report.
        OXF::waitAllIdle();
    }

    void publish(const PARI::CParameterPtr& parameter)
    {
        // Capturing by reference is enough here, because the parameter outlives the run call.
        m_device->run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(parameter);
        });
        // The same wait as in report: the next tension or pressure computation must already find
        // the new parameter.
        OXF::waitAllIdle();
    }

    // Made in this order by SetUp and reset in the opposite one by TearDown, so the recorder and
    // the processor are gone before the threads are.
    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<MSGITest::CTestThread> m_device;
    std::unique_ptr<SWCTest::CActuatorRecorder> m_recorder;
    std::unique_ptr<SWCTest::CFakeProcessor> m_processor;
};

// ---- range queries ----

// What a query leaves: the start value every query is asked with here.
constexpr double L = 77.0;

// All eight answers are doubles, so that one constant, L, can stand for "left alone" in float and
// whole-number fields alike. An int32_t fits a double exactly, so the whole numbers lose nothing.
// The initialisers in the case tables depend on the field order: both float maxima, both whole
// maxima, then the same for the minima.
struct SQueries
{
    // getMaxNegativeValue, getMaxValue (float, long), then getMinNegativeValue, getMinValue
    // (float, long).
    double maxNegF, maxF, maxNegL, maxL, minNegF, minF, minNegL, minL;
};

// Each answer as the case expects it: the float ones to float precision, the whole ones exactly.
void expectQueries(const SQueries& got, const SQueries& e)
{
    // The answer was a float widened to double, the expectation is a double literal. Widened 1.08F
    // is not equal to 1.08, so the comparison has to narrow both back to float first.
    EXPECT_FLOAT_EQ(got.maxNegF, e.maxNegF);
    EXPECT_FLOAT_EQ(got.maxF, e.maxF);
    // Exact comparison works for the whole numbers: both sides are small integers held in doubles.
    EXPECT_EQ(got.maxNegL, e.maxNegL);
    EXPECT_EQ(got.maxL, e.maxL);
    EXPECT_FLOAT_EQ(got.minNegF, e.minNegF);
    EXPECT_FLOAT_EQ(got.minF, e.minF);
    EXPECT_EQ(got.minNegL, e.minNegL);
    EXPECT_EQ(got.minL, e.minL);
}

// Puts all eight range queries to one axis; the type of the argument selects the float or the
// whole-number overload. Call it on the controller thread, as the tests do through onSwc.
SQueries ask(CSwcLogicalAxis& axis)
{
    // Each output starts at 77, the value of L, so a query that writes nothing shows up as L and
    // cannot be mistaken for an answer of 0.
    float f[4] = {77.0F, 77.0F, 77.0F, 77.0F};
    int32_t l[4] = {77, 77, 77, 77};
    axis.getMaxNegativeValue(f[0]);
    axis.getMaxValue(f[1]);
    axis.getMinNegativeValue(f[2]);
    axis.getMinValue(f[3]);
    axis.getMaxNegativeValue(l[0]);
    axis.getMaxValue(l[1]);
    axis.getMinNegativeValue(l[2]);
    axis.getMinValue(l[3]);
    // The answers are put into the field order of SQueries, which differs from the order of the
    // calls. The casts are needed because turning an int32_t variable into a double inside braces
    // is a narrowing conversion; float to double is not.
    return {f[0], f[1], double(l[0]), double(l[1]), f[2], f[3], double(l[2]), double(l[3])};
}

// Separates the two things an axis depends on: somebody receiving its move message, and the last
// report of its actuator.
enum class EState
{
    NotAvailable, // no receiver of the move; the report is there all the same
    NoReport,     // a receiver, no report yet
    Report        // a receiver and a report
};

// Expected values from the axes' range tables: the defaults while an actuator is not there,
// nothing (L) between its first receiver and its first report, then the report's values
// (NPX 3.0..3.5 mm and steps 10/200, both long limits the negated step counts; FFX largest
// feed 1.0 mm/40 steps both ways; FFY 4.0..6.0 mm, 120 steps both ways; UFY 2.0..3.0 mm).
TEST_F(SWCLogicalAxesTest, EveryAxisAnswersTheRangeQueriesOfItsTable)
{
    // One row: the axis by its name in byName, the state to set up, and the eight answers.
    struct SCase
    {
        const char* axis;
        EState state;
        SQueries expected;
    };
    // The smaller feed figures of a report do not show in the answers: FFX reports 5 and 40 steps,
    // 0.2 and 1.0 mm, and answers with 40 and 1.0 in both directions. UFY answers the float maxima
    // alone, so its other six fields stay L even with a report. The last five axes leave every
    // query unanswered, although their rows have the reports and, where one is named, the
    // receiver.
    const SCase cases[] = {
        {"NPX", EState::NotAvailable, {-4.5, 4.5, -25, 25, 0, 0, 0, 0}},
        {"NPX", EState::NoReport, {L, L, L, L, L, L, L, L}},
        {"NPX", EState::Report, {-3.0, 3.5, -10, -200, 0, 0, 0, 0}},
        {"FFX", EState::NotAvailable, {-1.08, 1.08, -48, 48, 0, 0, 0, 0}},
        {"FFX", EState::NoReport, {L, L, L, L, L, L, L, L}},
        {"FFX", EState::Report, {-1.0, 1.0, -40, 40, 0, 0, 0, 0}},
        {"FFY", EState::NotAvailable, {-5.0, 5.0, -100, 100, -5.0, 0, 0, 0}},
        {"FFY", EState::NoReport, {L, L, L, L, L, L, L, L}},
        {"FFY", EState::Report, {-4.0, 6.0, -120, 120, 0, 0, 0, 0}},
        {"UFY", EState::NotAvailable, {-5.0, 5.0, L, L, L, L, L, L}},
        {"UFY", EState::NoReport, {L, L, L, L, L, L, L, L}},
        {"UFY", EState::Report, {-2.0, 3.0, L, L, L, L, L, L}},
        {"NPY", EState::Report, {L, L, L, L, L, L, L, L}},
        {"NBC", EState::Report, {L, L, L, L, L, L, L, L}},
        {"TT", EState::Report, {L, L, L, L, L, L, L, L}},
        {"PFP", EState::Report, {L, L, L, L, L, L, L, L}},
        {"default", EState::Report, {L, L, L, L, L, L, L, L}},
    };
    // All rows work on the same axis objects, so whatever a row sets up has to be undone before
    // the next one.
    CSwcAxisRegistry& axes = registry();
    // Pairs each axis with the message whose receiver makes it available. An empty name means that
    // the test has no receiver to attach for that axis.
    const std::map<std::string, std::pair<CSwcLogicalAxis*, std::string>> byName = {
        {"NPX", {axes.getNeedlePositionXAxis(), "NPXMoveToPositionMm"}},
        {"FFX", {axes.getFabricFeedXAxis(), "FFXSetWorkFeedMm"}},
        {"FFY", {axes.getFabricFeedYAxis(), "FFYSetWorkFeedMm"}},
        {"UFY", {axes.getUpperFeedYAxis(), "UFYSetWorkFeedMm"}},
        {"NPY", {axes.getNeedlePositionYAxis(), ""}},
        {"NBC", {axes.getNeedleBarClutchAxis(), "NBCSetNeedleBarClutch"}},
        {"TT", {axes.getThreadTensionAxis(), "TAV_THREAD_TENSION"}},
        {"PFP", {axes.getPresserFootPressureAxis(), "TAV_PRESSER_FOOT_PRESSURE"}},
        {"default", {axes.getDefaultAxis(), ""}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.axis) + " state " + std::to_string(int(c.state)));
        // Needed ahead of the NoReport rows: each follows a NotAvailable row that sent all the
        // reports, and with those still stored the answers would not be L.
        forgetReports();
        const auto& [axis, receiver] = byName.at(c.axis);
        if (!receiver.empty() && c.state != EState::NotAvailable)
            m_recorder->attach(receiver);
        // NotAvailable rows get the reports too. Their defaults, such as 4.5 mm for NPX against
        // the reported 3.5, thus show that a missing receiver outweighs a report that is there.
        if (c.state != EState::NoReport)
        {
            report<NPXI::CMsgNPXStateChanged>(noSteps(), 10, 200, 3.0F, 3.5F, 0, 0.0F);
            report<FFXI::CMsgFFXWorkFeedStateChanged>(noSteps(), 5, 40, 0.2F, 1.0F, 0, 0.0F);
            report<FFYI::CMsgFFYWorkFeedStateChanged>(noSteps(), PARI::CNullableValue<double>(), 10,
                                                      120, 4.0F, 6.0F, 0, 0.0F);
            report<UFYI::CMsgUFYWorkFeedStateChanged>(noSteps(), PARI::CNullableValue<double>(), 10,
                                                      120, 2.0F, 3.0F, 0, 0.0F);
            report<NBCI::CMsgNBCStateChanged>(true);
        }
        SQueries got{};
        onSwc([&] { got = ask(*axis); });
        expectQueries(got, c.expected);
        // Runs for NotAvailable rows as well, where nothing was attached. It leaves no receiver
        // behind, so the next row of the same axis can attach it anew.
        if (!receiver.empty())
            m_recorder->detach(receiver);
    }
}

// The foot's range report in micrometres: 6000 / 1000 = 6.0 mm, 300 / 1000 = 0.3 mm; the whole
// numbers in steps of the resolution, 6.0 / 0.05 = 120 and 0.3 / 0.05 = 6; a resolution of 0
// counts as 0.1: 60 and 3. No receiver changes any of it.
TEST_F(SWCLogicalAxesTest, TheZltAxisAnswersFromTheFootsRangeReportInItsResolution)
{
    CSwcLogicalAxis* zlt = registry().getZltAxis();
    struct SCase
    {
        // Empty stands for no report at all, which is a different case from a reported resolution
        // of 0.
        std::optional<float> resolution;
        SQueries expected;
    };
    // Without a report the whole-number answers are 0 and not 77: this axis does answer those
    // queries, it just has no steps to give. The float answers fall back to 4.0 and 0.4 mm.
    const SCase cases[] = {
        {std::nullopt, {-4.0, 4.0, 0, 0, -0.4, 0.4, 0, 0}},
        {0.05F, {-6.0, 6.0, -120, 120, -0.3, 0.3, -6, 6}},
        {0.0F, {-6.0, 6.0, -60, 60, -0.3, 0.3, -3, 3}},
    };
    for (const SCase& c : cases)
    {
        // Each row starts without a stored report; the row without a resolution relies on it.
        ASLI::CMsgASLRange::resetLastMessage();
        // The smallest length comes first, then the largest, both in micrometres, then the
        // resolution.
        if (c.resolution)
            report<ASLI::CMsgASLRange>(300u, 6000u, *c.resolution);
        SQueries got{};
        onSwc([&] { got = ask(*zlt); });
        expectQueries(got, c.expected);
    }
}

// ---- moves ----

TEST_F(SWCLogicalAxesTest, AnAvailableNeedlePositionWithoutAReportClampsEveryTargetToZero)
{
    CSwcLogicalAxis* npx = registry().getNeedlePositionXAxis();
    // The receiver of the move makes the axis available; the receiver of the range is there so
    // that the range message is recorded as well.
    m_recorder->attach("NPXMoveToPositionMm");
    m_recorder->attach("NPXSetMaxTraversingRangeMm");
    // With a receiver but no report the range queries write nothing, and both limits count as 0. A
    // target of 1.5 or -3.0 is therefore sent as 0 and not dropped. The second move has no range
    // line before it, because the first one already sent the range.
    onSwc([&] {
        npx->doMove(1.5F);
        npx->doMove(-3.0F);
    });
    // The range starts changed, so the first move sends the stored range (all 0) first.
    EXPECT_EQ(sent(), (Lines{"NPXSetMaxTraversingRangeMm 0 0 0", "NPXMoveToPositionMm 0 0",
                             "NPXMoveToPositionMm 0 0"}));
}

TEST_F(SWCLogicalAxesTest, MovesAreClampedToTheReportAndDroppedWhenTheyCannotGo)
{
    CSwcAxisRegistry& axes = registry();
    // Every receiver is attached, so an axis that sends nothing below does so of its own accord.
    m_recorder->attachAll();
    report<NPXI::CMsgNPXStateChanged>(noSteps(), 10, 200, 3.0F, 3.5F, 0, 0.0F);
    report<FFXI::CMsgFFXWorkFeedStateChanged>(noSteps(), 5, 40, 0.2F, 1.0F, 0, 0.0F);
    report<FFYI::CMsgFFYWorkFeedStateChanged>(noSteps(), PARI::CNullableValue<double>(), 10, 120,
                                              4.0F, 6.0F, 0, 0.0F);
    report<UFYI::CMsgUFYWorkFeedStateChanged>(noSteps(), PARI::CNullableValue<double>(), 10, 120,
                                              2.0F, 3.0F, 0, 0.0F);
    // Setting a range sends it and clears the pending change, so each move below gives one line
    // and not a range line first. The range of -1 to 1 does not limit the moves: the needle still
    // goes to 3.5, the limit of its report.
    onSwc([&] {
        for (CSwcLogicalAxis* axis : {axes.getNeedlePositionXAxis(), axes.getFabricFeedXAxis(),
                                      axes.getFabricFeedYAxis(), axes.getUpperFeedYAxis()})
            axis->setMaxTraversingRange(-1.0F, 1.0F, 1.0F, false);
    });
    // Drops the range messages just caused.
    sent();

    struct SCase
    {
        // A function and not a pointer, so the registry is asked inside onSwc, when the row runs.
        std::function<CSwcLogicalAxis*()> axis;
        float target;
        std::string line;
    };
    // An empty line means that nothing may be sent. The clamping takes each direction by itself:
    // FFY reported 4.0 and 6.0 mm, so 7.0 becomes 6 and -7.0 becomes -4, while 2.5 for UFY lies
    // under its 3.0 and passes unchanged.
    const SCase cases[] = {
        {[&] { return axes.getNeedlePositionXAxis(); }, 5.0F, "NPXMoveToPositionMm 3.5 0"},
        {[&] { return axes.getNeedlePositionXAxis(); }, -5.0F, "NPXMoveToPositionMm -3 0"},
        {[&] { return axes.getNeedlePositionXAxis(); }, 1.25F, "NPXMoveToPositionMm 1.25 0"},
        {[&] { return axes.getFabricFeedXAxis(); }, -2.0F, "FFXSetWorkFeedMm -1"},
        {[&] { return axes.getFabricFeedYAxis(); }, 7.0F, "FFYSetWorkFeedMm 6"},
        {[&] { return axes.getFabricFeedYAxis(); }, -7.0F, "FFYSetWorkFeedMm -4"},
        {[&] { return axes.getUpperFeedYAxis(); }, 2.5F, "UFYSetWorkFeedMm 2.5"},
        {[&] { return axes.getUpperFeedYAxis(); }, -2.5F, "UFYSetWorkFeedMm -2"},
        {[&] { return axes.getNeedlePositionYAxis(); }, 1.0F, ""},
        {[&] { return axes.getDefaultAxis(); }, 1.0F, ""},
        // The actuators take only numbers.
        {[&] { return axes.getFabricFeedYAxis(); }, std::nanf(""), ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        onSwc([&] { c.axis()->doMove(c.target); });
        // The whole list is compared, so an additional message fails the row just as a missing one
        // does.
        EXPECT_EQ(sent(), c.line.empty() ? Lines{} : Lines{c.line});
    }

    // The last needle row asked for 1.25 and the later rows moved other axes, so that is the
    // target still held.
    float target = 0.0F;
    onSwc([&] { axes.getNeedlePositionXAxis()->getTargetValue(target); });
    EXPECT_FLOAT_EQ(target, 1.25F);

    // Moves disabled: nothing moves; enabled again, moves go.
    onSwc([&] {
        // Called through the default axis, yet it stops the needle and the fabric feed too: the
        // flag belongs to the class, not to the object.
        axes.getDefaultAxis()->setMovesEnabled(false);
        axes.getNeedlePositionXAxis()->doMove(1.0F);
        axes.getFabricFeedYAxis()->doMove(1.0F);
        CSwcLogicalAxis::setMovesEnabled(true);
        axes.getFabricFeedYAxis()->doMove(1.0F);
    });
    // One line only: the moves dropped while moves were disabled are not made up for when they are
    // enabled again.
    EXPECT_EQ(sent(), Lines{"FFYSetWorkFeedMm 1"});

    // Without a receiver nothing goes, and the targets read 0.
    m_recorder->detach("NPXMoveToPositionMm");
    onSwc([&] {
        axes.getNeedlePositionXAxis()->doMove(1.0F);
        axes.getNeedlePositionXAxis()->getTargetValue(target);
    });
    EXPECT_EQ(sent(), Lines{});
    // The variable still held 1.25 from the check above, so the 0 was written by this query.
    EXPECT_FLOAT_EQ(target, 0.0F);
}

// 100 steps of a report mapping 0..1024 steps onto 0..4 mm are 100 * 4 / 1024 = 0.390625 mm.
TEST_F(SWCLogicalAxesTest, TheNeedlesCurrentPositionIsTheReportedOneOrTheLastTarget)
{
    CSwcLogicalAxis* npx = registry().getNeedlePositionXAxis();
    // A start value that no step below expects, so the 0 for an unavailable axis has to come from
    // the query.
    float position = 9.0F;
    onSwc([&] { npx->getCurrentPosition(position); });
    EXPECT_FLOAT_EQ(position, 0.0F) << "not available";

    m_recorder->attach("NPXMoveToPositionMm");
    // This report brings limits of 4.0 mm both ways but no step position. The target of 1.5 passes
    // unclamped and serves as the current position.
    report<NPXI::CMsgNPXStateChanged>(noSteps(), 0, 1024, 4.0F, 4.0F, 0, 0.0F);
    onSwc([&] {
        npx->doMove(1.5F);
        npx->getCurrentPosition(position);
    });
    EXPECT_FLOAT_EQ(position, 1.5F) << "no step position reported";

    // With a step position in the report, that position wins over the last target of 1.5.
    report<NPXI::CMsgNPXStateChanged>(PARI::CNullableValue<int32_t>(100), 0, 1024, 0.0F, 4.0F, 0,
                                      0.0F);
    onSwc([&] { npx->getCurrentPosition(position); });
    EXPECT_FLOAT_EQ(position, 0.390625F);
}

// ---- traversing ranges ----

TEST_F(SWCLogicalAxesTest, ATraversingRangeIsCentredKeptInsideTheLimitsAndSentAtOnce)
{
    CSwcLogicalAxis* npx = registry().getNeedlePositionXAxis();
    m_recorder->attach("NPXMoveToPositionMm");
    m_recorder->attach("NPXSetMaxTraversingRangeMm");
    // Limits of 4.5 mm each way make a full range of 9.0, the number that the stroke is measured
    // against below.
    report<NPXI::CMsgNPXStateChanged>(noSteps(), 25, 25, 4.5F, 4.5F, 0, 0.0F);

    // Width 4 centred: -2..2. Stroke 12 is cut to 9.02 (the range with its slack of 0.01 each
    // side), then to 9.0 since it exceeds the 9.0 range by more than 0.01.
    onSwc([&] { npx->setMaxTraversingRange(2.0F, 6.0F, 3.0F, false); });
    // Only the width of the given range counts: 2 to 6 lies off centre, and its middle at 4 is
    // thrown away.
    EXPECT_FLOAT_EQ(npx->getMyMaxTraversingRangeMmLowerBound(), -2.0F);
    EXPECT_FLOAT_EQ(npx->getMyMaxTraversingRangeMmUpperBound(), 2.0F);
    EXPECT_FLOAT_EQ(npx->getMyMaxStroke(), 3.0F);
    EXPECT_EQ(sent(), Lines{"NPXSetMaxTraversingRangeMm -2 2 3"});
    // Sending the range clears the flag, so a following move would not have to send it first.
    EXPECT_FALSE(npx->isMaxTraversingRangeChanged());

    onSwc([&] { npx->setMaxTraversingRange(2.0F, 6.0F, 12.0F, false); });
    // The slack works out differently here than for the bounds below: a stroke of 9.02 is 0.02
    // above 9.0 and gets cut, while a bound of 4.51 is just 0.01 above 4.5 and stays.
    EXPECT_FLOAT_EQ(npx->getMyMaxStroke(), 9.0F);
    // Bounds beyond the limits: -10..10 is cut to the limits with their slack, -4.51..4.51,
    // which are within the slack of the limits and stay.
    onSwc([&] { npx->setMaxTraversingRange(-10.0F, 10.0F, 1.0F, false); });
    EXPECT_FLOAT_EQ(npx->getMyMaxTraversingRangeMmLowerBound(), -4.51F);
    EXPECT_FLOAT_EQ(npx->getMyMaxTraversingRangeMmUpperBound(), 4.51F);
    // Two lines, because the stroke call before was not taken from the recorder yet. The stored
    // values are also the ones sent.
    EXPECT_EQ(sent(), (Lines{"NPXSetMaxTraversingRangeMm -2 2 9",
                             "NPXSetMaxTraversingRangeMm -4.51 4.51 1"}));
}

TEST_F(SWCLogicalAxesTest, TheSameRangeIsSentOnceWithNotifyDifferentOnlyAndEveryTimeWithForce)
{
    CSwcAxisRegistry& axes = registry();
    CSwcLogicalAxis* ffy = axes.getFabricFeedYAxis();
    m_recorder->attach("FFYSetWorkFeedMm");
    m_recorder->attach("FFYSetMaxTraversingRangeMm");
    report<FFYI::CMsgFFYWorkFeedStateChanged>(noSteps(), PARI::CNullableValue<double>(), 10, 120,
                                              4.0F, 6.0F, 0, 0.0F);
    // The notify setting is off in a fresh registry, and identical ranges are then sent each time.
    onSwc([&] {
        ffy->setMaxTraversingRange(-1.0F, 1.0F, 2.0F, false);
        ffy->setMaxTraversingRange(-1.0F, 1.0F, 2.0F, false);
    });
    EXPECT_EQ(sent().size(), 2u) << "without the setting every range goes";

    onSwc([&] {
        // From here a range has to differ from the last one to be sent, unless the last argument
        // forces it. The first call differs from -1 to 1 and goes, the second repeats it and is
        // dropped, and the two forced ones go although nothing changed: three lines from four
        // calls.
        axes.setNotifyDifferentMaxTraversingRangeOnly(true);
        ffy->setMaxTraversingRange(-1.5F, 1.5F, 3.0F, false);
        ffy->setMaxTraversingRange(-1.5F, 1.5F, 3.0F, false);
        ffy->setMaxTraversingRange(-1.5F, 1.5F, 3.0F, true);
        ffy->setMaxTraversingRange(-1.5F, 1.5F, 3.0F, true);
    });
    EXPECT_EQ(sent(), (Lines{"FFYSetMaxTraversingRangeMm -1.5 1.5 3",
                             "FFYSetMaxTraversingRangeMm -1.5 1.5 3",
                             "FFYSetMaxTraversingRangeMm -1.5 1.5 3"}));
    // The setting was made once at the registry and has to arrive at every axis, not just at the
    // one used above.
    for (CSwcLogicalAxis* axis : axes.getAxes())
        EXPECT_TRUE(axis->isNotifyDifferentMaxTraversingRangeOnly()) << axis->getLabel();
}

// ---- the stitch-regulator foot ----

TEST_F(SWCLogicalAxesTest, TheZltAxisSendsMicrometresUnlessSendingIsSuppressed)
{
    CSwcAxisRegistry& axes = registry();
    m_recorder->attach("ASLSetStitchLength");
    onSwc([&] {
        // Moves disabled do not stop the foot; nor does its own unavailability.
        CSwcLogicalAxis::setMovesEnabled(false);
        // Lengths go out as whole micrometres without their sign: -1.0 mm gives 1000. The 0.0004
        // mm are 0.4 micrometres and give 0, which is still sent, whereas infinity is no length
        // and sends nothing.
        axes.getZltAxis()->doMove(-1.0F);
        axes.getZltAxis()->doMove(2.5F);
        axes.getZltAxis()->doMove(0.0004F);
        axes.getZltAxis()->doMove(std::numeric_limits<float>::infinity());
    });
    // Three lines from four moves; the infinite one is the one left out.
    EXPECT_EQ(sent(), (Lines{"ASLSetStitchLength 1000", "ASLSetStitchLength 2500",
                             "ASLSetStitchLength 0"}));
    // The receiver of the stitch length is attached and the axis still calls itself unavailable,
    // so availability cannot be used to tell whether the foot will be sent a length.
    EXPECT_FALSE(axes.getZltAxis()->isAvailable());

    // The distributor suppresses through the default axis; the ZLT axis obeys the same flag.
    onSwc([&] {
        // Moves are still disabled from the block above, which leaves the suppression flag as the
        // only thing deciding here.
        axes.getDefaultAxis()->setSendingSuppressed(true);
        axes.getZltAxis()->doMove(3.0F);
        axes.getDefaultAxis()->setSendingSuppressed(false);
        axes.getZltAxis()->doMove(3.0F);
    });
    // Just the second move shows up: one made while sending is suppressed is not sent later.
    EXPECT_EQ(sent(), Lines{"ASLSetStitchLength 3000"});
}

// ---- the needle-bar clutch ----

TEST_F(SWCLogicalAxesTest, TheClutchDeclutchesOnlyWhileEnabledAndCouplesOnceAfterwards)
{
    CSwcLogicalAxis* nbc = registry().getNeedleBarClutchAxis();
    // Starts as true, so the false that is expected has to come from the axis.
    bool answer = true;
    onSwc([&] { answer = nbc->enableDeclutch(); });
    EXPECT_FALSE(answer) << "no clutch there";
    EXPECT_FALSE(nbc->getMyIsNeedleBarClutchInvolved());

    m_recorder->attach("NBCSetNeedleBarClutch");
    m_recorder->attach("NBCEnableDeclutch");
    // Collects what each action sent, with the action's name in front. An action that sends
    // nothing leaves no entry, so the final list also proves the silent ones.
    Lines steps;
    // Runs one action on the controller thread and takes its messages at once, so that each line
    // is credited to the action that caused it.
    auto step = [&](const char* what, const std::function<void()>& fn) {
        onSwc(fn);
        for (const std::string& line : sent())
            steps.push_back(std::string(what) + ": " + line);
    };
    // Declutching before it is enabled sends nothing, hence no entry for this first step.
    step("doMove(true)", [&] { nbc->doMove(true); });
    step("enable", [&] { EXPECT_TRUE(nbc->enableDeclutch()); });
    step("doMove(true)", [&] { nbc->doMove(true); });
    // Disabling does not couple the needle bar by itself; it sends just the enable message with
    // false.
    step("disable", [&] { EXPECT_TRUE(nbc->disableDeclutch()); });
    // Coupling still goes out after declutching was disabled, so the needle bar can be brought
    // back. The repeated call finds it coupled and sends nothing.
    step("doMove(false)", [&] { nbc->doMove(false); });
    step("doMove(false)", [&] { nbc->doMove(false); });
    EXPECT_EQ(
        steps,
        (Lines{"enable: NBCEnableDeclutch true", "doMove(true): NBCSetNeedleBarClutch 1",
               "disable: NBCEnableDeclutch false", "doMove(false): NBCSetNeedleBarClutch 0"}));
}

TEST_F(SWCLogicalAxesTest, TheClutchTellsWhetherTheNeedleBarIsUncoupledAndKeepsTheSavedFlags)
{
    CSwcLogicalAxis* nbc = registry().getNeedleBarClutchAxis();
    // True at the start, so an unavailable clutch that wrote false would be noticed.
    bool declutched = true;
    onSwc([&] { nbc->getNeedleBarDeclutched(declutched); });
    EXPECT_TRUE(declutched) << "not available: the output stays";

    m_recorder->attach("NBCSetNeedleBarClutch");
    onSwc([&] {
        nbc->enableDeclutch();
        nbc->doMove(true);
        nbc->getNeedleBarDeclutched(declutched);
    });
    EXPECT_TRUE(declutched) << "no report: the last command";
    // A report of true means coupled, so the question about being declutched is answered with the
    // opposite. The report also wins over the last command, which was to declutch.
    report<NBCI::CMsgNBCStateChanged>(true);
    onSwc([&] { nbc->getNeedleBarDeclutched(declutched); });
    EXPECT_FALSE(declutched) << "the clutch reports it coupled";

    // Removes the declutch command from above, so that the empty record at the end speaks for the
    // setters alone.
    sent();
    onSwc([&] {
        // These calls store flags and send nothing to the clutch.
        nbc->setMyNeedleBarClutchHasToBeEnabled(true);
        nbc->setMyNeedleBarClutchHasToBeEngaged(true);
        nbc->setMyIsNeedleBarClutchInvolved(false);
        nbc->setNeedleBarClutchInvolvedAlways(true);
    });
    EXPECT_TRUE(nbc->getMyNeedleBarClutchHasToBeEnabled());
    EXPECT_TRUE(nbc->getMyNeedleBarClutchHasToBeEngaged());
    // Being involved always is kept apart from the flag set to false here: the getter goes on
    // giving the saved value.
    EXPECT_FALSE(nbc->getMyIsNeedleBarClutchInvolved());
    EXPECT_EQ(sent(), Lines{});
}

// ---- the thread tension ----

class SWCThreadTensionTest : public SWCLogicalAxesTest
{
protected:
    // Sets up all that a tension needs except the tension itself: the pattern's parameter in the
    // processor, a published offset of 0 and a receiver. Each test then removes or changes one of
    // them. The base class has to go first, as it makes the threads and the processor used here.
    void SetUp() override
    {
        SWCLogicalAxesTest::SetUp();
        tension = registry().getThreadTensionAxis();
        // The axis needs this parameter to be present and takes the range for the mapping from its
        // limits. Its value of 0.5 is not the tension sent; that comes from
        // setMyThreadTensionValue.
        m_processor->controlLinks[PARI::SEW_THREAD_TENSION] =
            floatParameter(PARI::SEW_THREAD_TENSION, 0.5F, 0.0F, 1.0F);
        publish(floatParameter(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F, -0.5F, 0.5F));
        m_recorder->attach("TAV_THREAD_TENSION");
    }

    // Asks the axis for the tension it would send, without sending it, and before it is cut to 0
    // to 1: the mapping test gets -0.2 here where a move sends 0. An empty result means that the
    // axis declined to answer.
    std::optional<float> computed()
    {
        float out = 77.0F;
        bool answered = false;
        onSwc([&] {
            // The query belongs to the derived class, and the registry hands out base pointers.
            // The registry test checks by dynamic_cast that the object really has this type.
            answered = static_cast<SWC::CSwcAxisThreadTension*>(tension)->getTavThreadTension(out);
        });
        if (!answered)
        {
            // A caller may ignore a false answer without finding its variable changed.
            EXPECT_FLOAT_EQ(out, 77.0F) << "a false answer leaves the output";
            return std::nullopt;
        }
        return out;
    }

    CSwcLogicalAxis* tension = nullptr;
};

TEST_F(SWCThreadTensionTest, NothingIsSentBeforeTheDistributorGaveThePatternsTension)
{
    // Parameters and receiver are in place, so only the missing setMyThreadTensionValue holds the
    // move back; the 0.5 of the pattern's parameter does not step in for it.
    onSwc([&] { tension->doMove(); });
    EXPECT_EQ(sent(), Lines{});
    EXPECT_FALSE(computed().has_value());
}

TEST_F(SWCThreadTensionTest, TheTensionIsKeptInZeroToOneExceptWhenGivenDirectly)
{
    // A stored tension is cut when it is sent: 1.3 goes as 1 and -0.2 as 0. A tension handed
    // straight to doMove goes as it is.
    onSwc([&] {
        tension->setMyThreadTensionValue(1.3F);
        tension->doMove();
        tension->setMyThreadTensionValue(-0.2F);
        tension->doMove();
        tension->doMove(1.3F);
    });
    EXPECT_EQ(sent(),
              (Lines{"TAV_THREAD_TENSION 1", "TAV_THREAD_TENSION 0", "TAV_THREAD_TENSION 1.3"}));
    // The target is the number last sent, so it can lie above 1 after a direct move.
    float target = 0.0F;
    onSwc([&] { tension->getTargetValue(target); });
    EXPECT_FLOAT_EQ(target, 1.3F);

    // (0.2 + 0.1) * 1.5 + 0.05 published offset = 0.5; reset sends with emphasis 1, then with
    // offset 0: (0.2 + 0.1) * 1 + 0.05 = 0.35 and 0.2 + 0.05 = 0.25.
    publish(floatParameter(PARI::SEW_THREAD_TENSION_OFFSET, 0.05F, -0.5F, 0.5F));
    // Storing the tension sends nothing, but each change of offset or emphasis sends at once. The
    // offset gives (0.2 + 0.1) * 1 + 0.05 = 0.35, the emphasis then 0.3 * 1.5 + 0.05 = 0.5, and
    // reset adds two more lines as it goes back in two steps.
    onSwc([&] {
        tension->setMyThreadTensionValue(0.2F);
        tension->setOffset(0.1F);
        tension->setEmphasis(1.5F);
        tension->reset();
    });
    EXPECT_EQ(sent(), (Lines{"TAV_THREAD_TENSION 0.35", "TAV_THREAD_TENSION 0.5",
                             "TAV_THREAD_TENSION 0.35", "TAV_THREAD_TENSION 0.25"}));
}

TEST_F(SWCThreadTensionTest, NothingIsSentWithoutAReceiverMovesOrBothParameters)
{
    // The tension is stored first, so that a missing value cannot be the reason for the silence
    // below.
    onSwc([&] { tension->setMyThreadTensionValue(0.4F); });
    m_recorder->detach("TAV_THREAD_TENSION");
    onSwc([&] { tension->doMove(); });
    m_recorder->attach("TAV_THREAD_TENSION");
    onSwc([&] {
        CSwcLogicalAxis::setMovesEnabled(false);
        tension->doMove();
        CSwcLogicalAxis::setMovesEnabled(true);
    });
    EXPECT_EQ(sent(), Lines{});
    // Neither the missing receiver nor the disabled moves lost the tension: it can still be
    // computed, only the sending was stopped.
    EXPECT_FLOAT_EQ(computed().value_or(-1.0F), 0.4F);

    m_processor->controlLinks.erase(PARI::SEW_THREAD_TENSION);
    EXPECT_FALSE(computed().has_value()) << "no pattern tension";
    // Put back, so that the next refusal can be due to the missing offset alone.
    m_processor->controlLinks[PARI::SEW_THREAD_TENSION] =
        floatParameter(PARI::SEW_THREAD_TENSION, 0.5F, 0.0F, 1.0F);
    PARI::CMsgPARParameterChanged::forgetLastParameters();
    EXPECT_FALSE(computed().has_value()) << "no published offset";
    // A published offset that is no number leaves nothing to send.
    publish(floatParameter(PARI::SEW_THREAD_TENSION_OFFSET, std::numeric_limits<float>::infinity(),
                           -0.5F, 0.5F));
    // The pattern's parameter, the receiver and the enabled moves are all there; the infinite sum
    // is what stops this move.
    onSwc([&] { tension->doMove(); });
    EXPECT_EQ(sent(), Lines{});
}

// The pattern's range is [0 + -0.5, 1 + 0.5] = [-0.5, 1.5]; onto the published [-0.2, 1.2] a
// value v becomes -0.2 + (v + 0.5) * 1.4 / 2.0: 1.0 gives 0.85.
TEST_F(SWCThreadTensionTest, WithMappingTheTensionFollowsThePublishedRange)
{
    onSwc([&] {
        tension->setMappingIsActive(true);
        tension->setMyThreadTensionValue(1.0F);
    });
    // Active mapping needs a published range to map onto. Until there is one, the tension passes
    // through as 1.0 + 0.
    EXPECT_FLOAT_EQ(computed().value_or(-1.0F), 1.0F) << "nothing published: not mapped";

    publish(floatParameter(PARI::TAV_THREAD_TENSION, 0.6F, -0.2F, 1.2F));
    // (1.0 + 0.5) * 1.4 / 2.0 = 1.05, and -0.2 + 1.05 = 0.85. The tolerance leaves room for the
    // rounding of several float steps.
    EXPECT_NEAR(computed().value_or(-1.0F), 0.85F, 1e-6);

    // A pattern range of width 0 maps onto the published minimum, which a move then sends as 0.
    m_processor->controlLinks[PARI::SEW_THREAD_TENSION] =
        floatParameter(PARI::SEW_THREAD_TENSION, 0.5F, 0.5F, 0.5F);
    // The offset's limits widen the pattern's range, so they have to be 0 as well to reach a width
    // of 0: 0.5 + 0 to 0.5 + 0. The mapping formula would divide by that width, which is why this
    // case has an answer of its own.
    publish(floatParameter(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F, 0.0F, 0.0F));
    EXPECT_FLOAT_EQ(computed().value_or(-1.0F), -0.2F);
    onSwc([&] { tension->doMove(); });
    EXPECT_EQ(sent(), Lines{"TAV_THREAD_TENSION 0"});

    // A pattern tension without maximum, or a published range without one: not mapped.
    m_processor->controlLinks[PARI::SEW_THREAD_TENSION] =
        floatParameter(PARI::SEW_THREAD_TENSION, 0.5F, 0.0F, std::nullopt);
    // One missing maximum is enough to switch the mapping off; the tension of 1.0 then passes
    // unchanged.
    EXPECT_FLOAT_EQ(computed().value_or(-1.0F), 1.0F);
    // The pattern's maximum is back, so in the next check the published range is the one without a
    // maximum.
    m_processor->controlLinks[PARI::SEW_THREAD_TENSION] =
        floatParameter(PARI::SEW_THREAD_TENSION, 0.5F, 0.0F, 1.0F);
    publish(floatParameter(PARI::TAV_THREAD_TENSION, 0.6F, -0.2F, std::nullopt));
    EXPECT_FLOAT_EQ(computed().value_or(-1.0F), 1.0F);
}

// ---- the presser-foot pressure ----

class SWCPresserFootPressureTest : public SWCLogicalAxesTest
{
protected:
    // No pattern value is set here, so a test has to call pattern before a pressure can be sent;
    // one test uses exactly that gap.
    void SetUp() override
    {
        SWCLogicalAxesTest::SetUp();
        pressure = registry().getPresserFootPressureAxis();
        m_recorder->attach("TAV_PRESSER_FOOT_PRESSURE");
    }

    // Replaces the pattern's pressure in the processor without telling the axis, which reads it
    // when it is moved. The limits matter just for the mapping and are left out elsewhere.
    void pattern(float value, std::optional<float> min = std::nullopt,
                 std::optional<float> max = std::nullopt)
    {
        m_processor->controlLinks[PARI::SEW_PRESSER_FOOT_PRESSURE] =
            floatParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, value, min, max);
    }

    CSwcLogicalAxis* pressure = nullptr;
};

TEST_F(SWCPresserFootPressureTest, APressureIsSentRoundedAndNotAgainWithinTheDeadBand)
{
    struct SCase
    {
        float value;
        std::string line;
    };
    // The dead band looks at the pressure before rounding. 47.505 is 0.005 from the 47.5 sent and
    // is held back; 47.52 is 0.02 away and goes out, although it rounds to the same 48. The rows
    // build on each other, so their order matters.
    const SCase cases[] = {
        {47.5F, "TAV_PRESSER_FOOT_PRESSURE 48"},
        {47.5F, ""},
        {47.505F, ""},
        {47.52F, "TAV_PRESSER_FOOT_PRESSURE 48"},
        {-47.5F, "TAV_PRESSER_FOOT_PRESSURE -48"},
        {12.4F, "TAV_PRESSER_FOOT_PRESSURE 12"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        pattern(c.value);
        onSwc([&] { pressure->doMove(); });
        EXPECT_EQ(sent(), c.line.empty() ? Lines{} : Lines{c.line});
    }
    // What is remembered is the unrounded 12.4 and not the 12 that was sent; the next comparison
    // with the dead band starts from it.
    EXPECT_FLOAT_EQ(SWC::CSwcAxisPresserFootPressure::getLastSentPressure(), 12.4F);

    // The last pressure sent is one for all pressure axes.
    onSwc([] {
        // A second axis that has sent nothing itself finds the pattern still at 12.4, equal to the
        // shared last pressure, and stays silent.
        SWC::CSwcAxisPresserFootPressure other;
        other.doMove();
    });
    EXPECT_EQ(sent(), Lines{});
}

TEST_F(SWCPresserFootPressureTest, NothingIsSentWithoutAReceiverMovesOrAPatternValue)
{
    // Four moves follow, each held back by a different cause: no pattern value, no receiver, moves
    // disabled, and a pressure that is no number. The single check at the end covers them all.
    onSwc([&] { pressure->doMove(); });
    pattern(30.0F);
    m_recorder->detach("TAV_PRESSER_FOOT_PRESSURE");
    onSwc([&] { pressure->doMove(); });
    m_recorder->attach("TAV_PRESSER_FOOT_PRESSURE");
    onSwc([&] {
        CSwcLogicalAxis::setMovesEnabled(false);
        pressure->doMove();
    });
    pattern(std::numeric_limits<float>::quiet_NaN());
    onSwc([&] {
        // Moves are enabled again before the last attempt, so the NaN is the only obstacle left.
        CSwcLogicalAxis::setMovesEnabled(true);
        pressure->doMove();
    });
    EXPECT_EQ(sent(), Lines{});
}

// Mapped onto 0..100 from the pattern's 0..1: 0.5 gives 50. With a published range 20..80 the
// pattern's range becomes 0.2..0.8 in the processor and 0.5 maps to 50 again (value × 100); 0.3
// gives 30.
TEST_F(SWCPresserFootPressureTest, WithMappingThePatternsRangeFollowsThePublishedOne)
{
    onSwc([&] { pressure->setMappingIsActive(true); });
    pattern(0.5F, 0.0F, 1.0F);
    onSwc([&] { pressure->doMove(); });
    EXPECT_EQ(sent(), Lines{"TAV_PRESSER_FOOT_PRESSURE 50"});
    // Without a published range the pattern's own limits are good as they are, and nothing is
    // written to the processor.
    EXPECT_TRUE(m_processor->writtenControlLinks.empty());

    // The published pressure and its limits are whole numbers, while the pattern's are floats from
    // 0 to 1.
    publish(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_PRESSER_FOOT_PRESSURE, new PARI::CVariant(int32_t{50}),
                             new PARI::CVariant(int32_t{20}), new PARI::CVariant(int32_t{80}))));
    pattern(0.3F, 0.0F, 1.0F);
    onSwc([&] { pressure->doMove(); });
    EXPECT_EQ(sent(), Lines{"TAV_PRESSER_FOOT_PRESSURE 30"});
    // One move writes the adjusted parameter back once; the ASSERT guards the access to the first
    // element below.
    ASSERT_EQ(m_processor->writtenControlLinks.size(), 1u);
    const PARI::CParameterPtr& written = m_processor->writtenControlLinks[0];
    EXPECT_EQ(written->getId(), PARI::SEW_PRESSER_FOOT_PRESSURE);
    // The limits are the published ones divided by 100: 20 gives 0.2 and 80 gives 0.8. The
    // pattern's value stays at 0.3, a sixth of the way through 0.2 to 0.8, and a sixth of the way
    // through 20 to 80 is 30, the pressure sent.
    EXPECT_FLOAT_EQ(written->getMin()->getFloat(), 0.2F);
    EXPECT_FLOAT_EQ(written->getMax()->getFloat(), 0.8F);
    EXPECT_FLOAT_EQ(written->getValue(PARI::TEMP, true)->getFloat(), 0.3F);
}

// ---- the registry ----

TEST_F(SWCLogicalAxesTest, TheRegistryMakesTenAxesInOrderAndMountsThemForRegularSewing)
{
    CSwcAxisRegistry& axes = registry();
    std::vector<std::string> labels;
    for (CSwcLogicalAxis* axis : axes.getAxes())
        labels.push_back(axis->getLabel());
    // The order is part of what is checked. The default axis comes first and is a plain
    // CSwcLogicalAxis.
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "CSwcLogicalAxis", "CSwcAxisNeedlePositionX", "CSwcAxisNeedlePositionY",
                          "CSwcAxisFabricFeedX", "CSwcAxisFabricFeedY", "CSwcAxisZLT",
                          "CSwcAxisNeedleBarClutch", "CSwcAxisThreadTension",
                          "CSwcAxisPresserFootPressure", "CSwcAxisUpperFeedY"}));
    // A label is just text, so the real type is checked for three of the axes as well; the tension
    // tests cast on the strength of it.
    EXPECT_NE(dynamic_cast<SWC::CSwcAxisZLT*>(axes.getZltAxis()), nullptr);
    EXPECT_NE(dynamic_cast<SWC::CSwcAxisThreadTension*>(axes.getThreadTensionAxis()), nullptr);
    EXPECT_NE(dynamic_cast<SWC::CSwcAxisUpperFeedY*>(axes.getUpperFeedYAxis()), nullptr);
    // Roles and axes are compared by address: a role is one of the registry's own axes, not a
    // copy.
    EXPECT_EQ(axes.getNeedlePositionXRole(), axes.getNeedlePositionXAxis());
    EXPECT_EQ(axes.getNeedlePositionYRole(), axes.getNeedlePositionYAxis());
    EXPECT_EQ(axes.getFeedXRole(), axes.getFabricFeedXAxis());
    EXPECT_EQ(axes.getFeedYRole(), axes.getFabricFeedYAxis());
    EXPECT_EQ(axes.getNeedleBarClutchRole(), axes.getNeedleBarClutchAxis());
    for (CSwcLogicalAxis* role :
         {axes.getNeedlePositionXRole(), axes.getNeedlePositionYRole(), axes.getFeedXRole(),
          axes.getFeedYRole(), axes.getNeedleBarClutchRole()})
        EXPECT_NE(role, axes.getDefaultAxis());
    EXPECT_EQ(&registry(), &axes) << "one registry";
}

// Each retirement sets the range 0, 0, 0 (sent at once) and then notifies it once more.
TEST_F(SWCLogicalAxesTest, MountingSwapsTheFeedYRoleAndTellsTheFabricFeedXAZeroRange)
{
    // Attached before the registry exists, because its very first mount already sends ranges.
    m_recorder->attach("FFXSetWorkFeedMm");
    m_recorder->attach("FFXSetMaxTraversingRangeMm");
    report<FFXI::CMsgFFXWorkFeedStateChanged>(noSteps(), 5, 40, 0.2F, 1.0F, 0, 0.0F);
    CSwcAxisRegistry* axes = nullptr;
    // getInstance is used directly, as the fixture's registry() would throw away the messages this
    // test counts.
    onSwc([&] { axes = &CSwcAxisRegistry::getInstance(); });
    const Lines zero2(2, "FFXSetMaxTraversingRangeMm 0 0 0");
    // Making the registry mounts the regular axes, with one retirement of the fabric feed X and so
    // two lines.
    EXPECT_EQ(sent(), zero2);

    bool mounted = false;
    onSwc([&] { mounted = axes->mountZltAxes(); });
    EXPECT_TRUE(mounted);
    // The foot takes over the feed Y role, while feed X keeps its fabric feed axis even though
    // that was told a zero range.
    EXPECT_EQ(axes->getFeedYRole(), axes->getZltAxis());
    EXPECT_EQ(axes->getFeedXRole(), axes->getFabricFeedXAxis());
    // Four lines are two retirements of two messages each, twice what the regular mount below
    // sends.
    EXPECT_EQ(sent(), Lines(4, "FFXSetMaxTraversingRangeMm 0 0 0"));

    onSwc([&] { mounted = axes->mountRegularAxes(); });
    EXPECT_TRUE(mounted);
    EXPECT_EQ(axes->getFeedYRole(), axes->getFabricFeedYAxis());
    EXPECT_EQ(sent(), zero2);

    // A fabric feed X that had a range is told the zero range too.
    onSwc([&] { axes->getFabricFeedXAxis()->setMaxTraversingRange(-0.5F, 0.5F, 1.0F, false); });
    // Drops the message of the range just set, leaving only what the retirement sends.
    sent();
    onSwc([&] { axes->retireAxis(axes->getFabricFeedXAxis()); });
    EXPECT_EQ(sent(), zero2);
    // A null axis is accepted and sends nothing.
    onSwc([&] { axes->retireAxis(nullptr); });
    EXPECT_EQ(sent(), Lines{});
}

TEST_F(SWCLogicalAxesTest, TheConfiguredSettingsReachTheAxes)
{
    // Switches on the thread tension mapping and the notify setting, and says nothing about a
    // mapping of the presser-foot pressure.
    const std::string text =
        "<OBJECT>\r\n<SWC::CSwcConfiguration ID=\"1 \"  VERSION=\"0 \">\r\n"
        "  <MappingSewThreadTensionToTavThreadTensionIsActive>1 "
        "</MappingSewThreadTensionToTavThreadTensionIsActive>\r\n"
        "  <NotifyDifferentMaxTraversingRangeOnly>1 </NotifyDifferentMaxTraversingRangeOnly>\r\n"
        "</SWC::CSwcConfiguration>\r\n</OBJECT>\r\n";
    SWC::CSwcConfiguration configuration;
    SERI::CTextFileInput in(RcPtr<BTI::ITypedReader>(new SERI::CStringBufferReader(
                                text.data(), static_cast<int>(text.size()))),
                            SERI::CTextFileOutput::eXml);
    in.readComplexType(configuration);
    // Makes sure that the text was really read; otherwise a failure further down could not be told
    // from a registry that does not pass its settings on.
    ASSERT_TRUE(configuration.getNotifyDifferentMaxTraversingRangeOnly());

    CSwcAxisRegistry& axes = registry();
    onSwc([&] { axes.configure(configuration); });
    EXPECT_TRUE(axes.getThreadTensionAxis()->isMappingActive());
    // The two mappings are separate settings: the one for the tension must not switch on the one
    // for the pressure.
    EXPECT_FALSE(axes.getPresserFootPressureAxis()->isMappingActive());
    for (CSwcLogicalAxis* axis : axes.getAxes())
        EXPECT_TRUE(axis->isNotifyDifferentMaxTraversingRangeOnly()) << axis->getLabel();
}

TEST_F(SWCLogicalAxesTest, ARebuiltRegistryStartsAfresh)
{
    // This reference ends with destroyInstance in the block below; use second from there on.
    CSwcAxisRegistry& first = registry();
    onSwc([&] {
        // Changes every kind of state that could survive: a setting of the axes, a mounted role
        // and the two class-wide flags.
        first.setNotifyDifferentMaxTraversingRangeOnly(true);
        first.mountZltAxes();
        // A silent mode that never ended: the flags are class-wide, so they outlive the axes
        // unless the registry's end resets them.
        CSwcLogicalAxis::setMovesEnabled(false);
        first.getDefaultAxis()->setSendingSuppressed(true);
        CSwcAxisRegistry::destroyInstance();
    });
    // Makes a new registry, as the old one is gone, and it has to come up with the regular feed Y
    // and the notify setting off.
    CSwcAxisRegistry& second = registry();
    EXPECT_EQ(second.getFeedYRole(), second.getFabricFeedYAxis());
    EXPECT_FALSE(second.getDefaultAxis()->isNotifyDifferentMaxTraversingRangeOnly());
    EXPECT_TRUE(CSwcLogicalAxis::isMovesEnabled());
    EXPECT_FALSE(CSwcLogicalAxis::isSendingSuppressed());
}

} // namespace
