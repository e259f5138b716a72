// The facade's combination and mode logic, its coordinate limits and securing overrides, and the
// function-chain securing statechart: on the package's real processor with small authored
// combinations, the facade's recording sewing worker and main drive, and messages heard on a
// panel thread (condition items, the function-chain LED, mode change requests). Parameters the
// facade reads as "last published" are sent from the panel thread first.
#include "sewing_control/SWC/CSewingController.h"

#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/MACIRegistration.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/IErrorManager.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/CCommandCreator.h"
#include "pattern_processor/tests/USPProcessorSupport.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/SYMI/ERunModes.h"
#include "sensors_inputs/KICI/CMsgKICActivateLED.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/CSwcFunctionChainSecuring.h"
#include "sewing_control/SWC/CSwcMsgBusClient.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/tests/SWCEditorSupport.h"
#include "sewing_control/tests/SWCFacadeFixture.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"
#include "sewing_production/SWC/CSwcOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace
{

using SWC::CSewingController;
using SWC::CSwcCallLog;
using SWCTest::Lines;
using USPTest::makeParameter;

USP::IOperandPtr link(int id, double value)
{
    return USP::IOperandPtr(new USP::CControlLink(makeParameter(id, value)));
}

// The model's elements come from pools sized for their own class: a test subclass is made on
// the heap.
#define SWC_TEST_HEAP_ELEMENT                                                                      \
    static void* operator new(std::size_t size)                                                    \
    {                                                                                              \
        return ::operator new(size);                                                               \
    }                                                                                              \
    static void operator delete(void* block)                                                       \
    {                                                                                              \
        ::operator delete(block);                                                                  \
    }

// A state output of the element's own, found before the model's.
void scaleOutput(USP::IOperandPtr& out, int id, int scaleId, double scale)
{
    if (id == scaleId)
        out = link(scaleId, scale);
}

// A pattern with fixed extents, whatever its stitches, and a pattern scale X of 2.
class CMeasuredPattern : public USP::CPattern
{
public:
    SWC_TEST_HEAP_ELEMENT

    CMeasuredPattern(float minX, float extentX, float maxX) : CPattern(0.0F, 0.0F)
    {
        m_x[0] = minX;
        m_x[1] = extentX;
        m_x[2] = maxX;
    }
    float getMinX() override { return m_x[0]; }
    float getExtentX() override { return m_x[1]; }
    float getMaxX() override { return m_x[2]; }
    float getMinFfx() override { return -1.0F; }
    float getMaxFfx() override { return 1.5F; }
    float getMinY() override { return -2.0F; }
    float getMaxStepY() override { return 3.0F; }
    float getMaxY() override { return 4.0F; }
    void getStateOutputOperand(USP::IOperandPtr& out, int id) override
    {
        CPattern::getStateOutputOperand(out, id);
        scaleOutput(out, id, PARI::SEW_PATTERN_SCALE_X, 2.0);
    }

private:
    float m_x[3];
};

// A segment with a segment scale X of 2.
class CScaledSegment : public USP::CSegment
{
public:
    SWC_TEST_HEAP_ELEMENT

    CScaledSegment() : CSegment(0.0F, 0.0F) {}
    void getStateOutputOperand(USP::IOperandPtr& out, int id) override
    {
        CSegment::getStateOutputOperand(out, id);
        scaleOutput(out, id, PARI::SEW_SEGMENT_SCALE_X, 2.0);
    }
};

// One segment of actions with the given X moves under the pattern.
USP::CPattern* withActions(USP::CPattern* pattern, std::initializer_list<float> xs)
{
    auto* segment = new USP::CSegment(0.0F, 0.0F);
    segment->setTitle("S");
    pattern->addChild(segment);
    for (float x : xs)
        segment->addChild(new USP::CAction(x, 1.0F, false));
    return pattern;
}

// A combination of the patterns, each titled P<i>.
USP::AElementPtr combinationOf(const std::vector<USP::CPattern*>& patterns)
{
    auto* c = new USP::CCombination(0.0F, 0.0F);
    c->setTitle("Comb");
    for (std::size_t i = 0; i < patterns.size(); ++i)
    {
        patterns[i]->setTitle("P" + std::to_string(i));
        c->addChild(patterns[i]);
    }
    return USP::AElementPtr(c);
}

USP::CPattern* plainPattern()
{
    return withActions(new USP::CPattern(0.0F, 0.0F), {-1.0F, 1.0F, 0.0F});
}

// Every LED message and every mode change request, heard on the panel thread.
class CPanelReceiver : public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver,
                       public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver
{
public:
    void receive(const KICI::CMsgKICActivateLED& message) override
    {
        add("LED " + std::to_string(message.getLEDID()) + (message.getActivate() ? " on" : " off"));
    }
    void receive(const MACI::CMsgMACChangeSystemMode& message) override
    {
        add("Mode " + std::to_string(message.getRunMode()) + " " +
            std::to_string(message.getSubMode()));
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Lines taken;
        taken.swap(m_lines);
        return taken;
    }

private:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    std::mutex m_mutex;
    Lines m_lines;
};

class SWCFacadeModes : public SWCTest::CFacadeFixture
{
protected:
    void SetUp() override
    {
        CFacadeFixture::SetUp();
        MACI::registerMessageCreators();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        KICI::CMsgKICActivateLED::forgetLEDStates();
        m_panel->run([this] {
            m_receiver = std::make_unique<CPanelReceiver>();
            m_publisher =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
            m_modes =
                std::make_unique<MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender>();
        });
        m_stitchManager.setController(m_facade.get());
        onSwc([this] {
            ASSERT_TRUE(m_facade->startBehavior());
            processor()->start(false);
        });
        CSwcCallLog::take();
        m_conditions->take();
    }

    void TearDown() override
    {
        m_stitchManager.setController(nullptr);
        m_panel->run([this] {
            m_receiver.reset();
            m_publisher.reset();
            m_modes.reset();
        });
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        KICI::CMsgKICActivateLED::forgetLEDStates();
        CFacadeFixture::TearDown();
    }

    static USP::IProcessor* processor() { return SWC::getUspProcessor(); }

    // The log of fn without what the processor's notifications publish through the
    // out-operations (the facade publishes nothing itself while it prepares a mode).
    Lines facadeLog(const std::function<void()>& fn)
    {
        Lines lines = logOf(fn);
        std::erase_if(lines, [](const std::string& line) {
            return line.rfind("BusClient.publishParameter ", 0) == 0;
        });
        return lines;
    }

    void publish(int id, PARI::CVariant* value)
    {
        m_panel->run(
            [&] { m_publisher->send(PARI::CParameterPtr(new PARI::CParameter(id, value))); });
        OXF::waitAllIdle();
    }

    // Installs the combination in the processor, processed, the iterator on pattern index.
    void sew(const USP::AElementPtr& combination, int index = 0)
    {
        onSwc([&] {
            ASSERT_TRUE(processor()->setCombination(combination));
            ASSERT_TRUE(processor()->process(false));
            ASSERT_TRUE(SWC::CSWCHelper::rewind(index, 0, 0));
        });
    }

    // The value of the switch's control link at the pattern (TEMP with inheritance), or "none".
    std::string linkAt(int id, int pattern)
    {
        std::string text = "none";
        onSwc([&] {
            const PARI::CParameterPtr p =
                processor()->getControlLinkParameterAt(id, pattern, -1, -1);
            if (!p.isNull() && p->getValue(PARI::TEMP, true) != nullptr)
                text = p->getValue(PARI::TEMP, true)->getBool() ? "1" : "0";
        });
        return text;
    }

    std::vector<int> pendingIds()
    {
        std::vector<int> ids;
        onSwc([&] {
            for (const PARI::CParameterPtr& p :
                 m_facade->getMsgBusClient()->takePendingParameters())
                ids.push_back(PARI::CParameter::getIdOf(p));
        });
        return ids;
    }

    SWC::CSwcFunctionChainSecuring& chain() { return *m_facade->getFunctionChainSecuring(); }

    std::unique_ptr<CPanelReceiver> m_receiver;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> m_publisher;
    std::unique_ptr<MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender> m_modes;
};

// ---- sewing modes ----

TEST_F(SWCFacadeModes, ALaterPreparationTakesTheModesStepsInOrder)
{
    // The first preparation starts the processor afresh.
    onSwc([this] { EXPECT_TRUE(m_facade->prepareSewingMode()); });
    bool prepared = false;
    const Lines lines = facadeLog([&] { prepared = m_facade->prepareSewingMode(); });
    EXPECT_TRUE(prepared);
    EXPECT_EQ(lines, (Lines{"Worker.doRegisterCB", "MainDrive.unsetSwcZLTStopController",
                            "StitchManager.getUtilitySecuring", "Worker.doPrepareSewingMode"}));
}

TEST_F(SWCFacadeModes, EachModeTakesItsStopControllerSecuringAndWorkerPreparation)
{
    struct SCase
    {
        const char* name;
        std::function<bool(CSewingController&)> prepare;
        Lines expected;
    };
    const std::vector<SCase> cases = {
        {"zlt sewing",
         [](auto& f) { return f.prepareZLTSewingMode(); },
         // The ZLT modes switch function-chain securing off, cancelling a chain.
         {"Worker.doRegisterCB", "StitchManager.quitEditing", "MainDrive.setSwcZLTStopController",
          "FunctionChain.evSwcCancelFunctionChainSecuring",
          "Operations.remove CInOpFunctionChainSecuring 56", "StitchManager.getSecuringStitchData",
          "Worker.doPrepareZLTSewingMode"}},
        {"zlt free hand",
         [](auto& f) { return f.prepareZLTFreeHandSewingMode(); },
         {"Worker.doRegisterCB", "StitchManager.quitEditing", "MainDrive.unsetSwcZLTStopController",
          "StitchManager.getSecuringStitchData", "Worker.doPrepareZLTFreeHandSewingMode"}},
        {"regular",
         [](auto& f) { return f.prepareSewingMode(); },
         {"Worker.doRegisterCB", "MainDrive.unsetSwcZLTStopController",
          "StitchManager.getUtilitySecuring", "Worker.doPrepareSewingMode"}},
    };
    // The one-time initialisation is behind us.
    onSwc([this] { EXPECT_TRUE(m_facade->prepareSewingMode()); });
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        bool prepared = false;
        EXPECT_EQ(facadeLog([&] { prepared = row.prepare(*m_facade); }), row.expected);
        EXPECT_TRUE(prepared);
        EXPECT_EQ(m_facade->isZltModeActive(), std::string(row.name) != "regular");
    }
    // A worker that fails its preparation fails the mode's.
    bool prepared = true;
    onSwc([&] {
        worker()->setPrepareAnswer(false);
        prepared = m_facade->prepareZLTSewingMode();
    });
    EXPECT_FALSE(prepared);
}

TEST_F(SWCFacadeModes, ASecondPreparationDoesNotInitialiseTheProcessorAgain)
{
    // The first initialises the processor and lets the stitch manager reapply its mode. On
    // registering, the processor reports what is in scope: the pattern's reverse sewing, its
    // reverse switch and back-stepping refresh the stitch and the snapshot, the speed without a
    // value limits by its maximum, the pressure is recomputed.
    EXPECT_EQ(facadeLog([this] { EXPECT_TRUE(m_facade->prepareSewingMode()); }),
              (Lines{"Worker.doRegisterCB",
                     "MainDrive.unsetSwcZLTStopController",
                     "MainDrive.doRevokeSpeedRestriction",
                     "Worker.doUpdateCurrentStitch 226 false",
                     "SnapShot.requestComplete",
                     "Worker.doUpdateCurrentStitch 262 false",
                     "SnapShot.requestComplete",
                     "Worker.doUpdateCurrentStitch 319 true",
                     "MainDrive.doSetSpeedRestriction 2147483647",
                     "Worker.doUpdateCurrentStitch 262 false",
                     "SnapShot.requestComplete",
                     "Worker.doUpdatePresserFootPressure",
                     "StitchManager.reapplyMode",
                     "StitchManager.switchToSingleMode",
                     "Worker.setCombinationMode false",
                     "Worker.beginRewind true",
                     "Worker.handleRestartSegment",
                     "Worker.doRestartActuations",
                     "Worker.setProcessTrigger false",
                     "Worker.finishRewind",
                     "StitchManager.getUtilitySecuring",
                     "Worker.doPrepareSewingMode"}));
    // Another handler and the fade-and-break observation set after the first preparation stay.
    USPTest::CErrorLog errors;
    onSwc([&] {
        USP::CUspManager::getInstance()->getErrorManager()->setErrorHandler(&errors);
        processor()->start(true);
    });
    const Lines lines = facadeLog([this] { EXPECT_TRUE(m_facade->prepareSewingMode()); });
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "StitchManager.reapplyMode"), 0);
    onSwc([&] {
        EXPECT_TRUE(processor()->isObservingBreakAtEnd());
        // An error of the processor still reaches the handler set last.
        EXPECT_FALSE(processor()->compileToSecuringData(USP::AElementPtr()));
        USP::CUspManager::getInstance()->getErrorManager()->setErrorHandler(nullptr);
    });
    ASSERT_EQ(errors.log.size(), 1u);
    EXPECT_EQ(errors.log[0].rfind("error 55", 0), 0u);
}

TEST_F(SWCFacadeModes, TheRegularModeCompilesTheUtilitySecuring)
{
    // Actions with X 1, 2, 3 compile to two securing commands.
    m_stitchManager.securing =
        combinationOf({withActions(new USP::CPattern(0.0F, 0.0F), {1.0F, 2.0F, 3.0F})});
    onSwc([this] { EXPECT_TRUE(m_facade->prepareSewingMode()); });
    EXPECT_EQ(USP::CCommandCreator::securingData().size(), 2u);
}

// ---- machine ranges, with the machine's own data ----

// The facade with the set "SWC" and the configuration the machine ships, read from a copy of
// the built data folder.
class SWCFacadeRanges : public SWCFacadeModes
{
protected:
    void SetUp() override
    {
        SWCFacadeModes::SetUp();
        // Made after the shipped set was read from the source tree: the folder becomes the
        // current one.
        m_folder.emplace();
        namespace fs = std::filesystem;
        const fs::path built = fs::read_symlink("/proc/self/exe").parent_path() / "AppData";
        ASSERT_TRUE(fs::exists(built / "V/SWC1.xml")) << "the build assembles " << built;
        const fs::path copy = fs::path(m_folder->data()) / "V";
        for (const char* name : {"SWC1.xml", "SWC_CSwcConfiguration1.xml"})
            fs::copy_file(built / "V" / name, copy / name);

        PARI::CParamSetPacker set("SWC");
        ASSERT_EQ(
            pubset::readXml(SensorsInputsTest::objectOf(m_folder->read("AppData/V/SWC1.xml")), set),
            SERI::IStreamer::eOk);
        m_persistence.records["SWC"] = pubset::writeBinary(set);
        SWC::CSwcConfiguration configuration;
        ASSERT_EQ(pubset::readXml(SensorsInputsTest::objectOf(
                                      m_folder->read("AppData/V/SWC_CSwcConfiguration1.xml")),
                                  configuration),
                  SERI::IStreamer::eOk);
        m_persistence.records[SWC::CSwcConfiguration::CLASS_NAME] =
            pubset::writeBinary(configuration);
        onSwc([this] { EXPECT_TRUE(m_facade->readConfiguration()); });
    }

    // The control link's value, minimum and maximum as the position reads them.
    struct SLink
    {
        int id;
        double value;
        double min;
        double max;
    };
    void expectLinks(const std::vector<SLink>& rows)
    {
        for (const SLink& row : rows)
        {
            SCOPED_TRACE(PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(row.id)));
            onSwc([&] {
                const PARI::CParameterPtr p = processor()->getControlLinkParameter(row.id);
                ASSERT_FALSE(p.isNull());
                ASSERT_NE(p->getValue(PARI::TEMP, true), nullptr);
                ASSERT_NE(p->getMin(), nullptr);
                ASSERT_NE(p->getMax(), nullptr);
                EXPECT_NEAR(p->getValue(PARI::TEMP, true)->getDouble(), row.value, 1e-9);
                EXPECT_NEAR(p->getMin()->getDouble(), row.min, 1e-9);
                EXPECT_NEAR(p->getMax()->getDouble(), row.max, 1e-9);
            });
        }
    }

    std::optional<WinTestFolder> m_folder;
};

TEST_F(SWCFacadeRanges, PreparingAModePublishesTheWorkersAxesAsControlLinks)
{
    onSwc([this] { EXPECT_TRUE(m_facade->prepareSewingMode()); });
    // A combination at the position: the links are read through its elements, which have none
    // of these, down to the machine's.
    sew(combinationOf({plainPattern()}));
    // The worker's axes: needle X -4.5..4.5 mm over indexes -90..90 (steps of 9 / 180 = 0.05),
    // feed X and Y -5..5 mm over -500..500 (steps of 10 / 1000 = 0.01). Each range is value 0
    // with the axis' limits; the resolution |max - min| / (indexHigh - indexLow) is value,
    // minimum and maximum: 9 / 180 = 0.05 and 10 / 1000 = 0.01. A float parameter reads back
    // cut to five decimals: 0.05f (0.0500000007) as 0.05, 0.01f (0.0099999998) as 0.00999.
    expectLinks({{PARI::SEW_MACHINE_RANGE_X, 0.0, -4.5, 4.5},
                 {PARI::SEW_MIN_STEP_X, 0.0, -0.05, 0.05},
                 {PARI::SEW_MAX_STEP_X, 0.0, -4.5, 4.5},
                 {PARI::SEW_X_AXIS_RESOLUTION, 0.05, 0.05, 0.05},
                 {PARI::SEW_MACHINE_RANGE_FFX, 0.0, -5.0, 5.0},
                 {PARI::SEW_MACHINE_RANGE_Y, 0.0, -5.0, 5.0},
                 {PARI::SEW_MIN_STEP_Y, 0.0, -0.00999, 0.00999},
                 {PARI::SEW_MAX_STEP_Y, 0.0, -5.0, 5.0},
                 {PARI::SEW_Y_AXIS_RESOLUTION, 0.00999, 0.00999, 0.00999}});
    double min = 0.0, max = 0.0;
    onSwc([&] { EXPECT_TRUE(SWC::CSWCHelper::getMachineRangeX(min, max)); });
    EXPECT_EQ(min, -4.5);
    EXPECT_EQ(max, 4.5);
}

TEST_F(SWCFacadeRanges, EveryModeDividesTheNeedleTravelByItsIndexes)
{
    // |max - min| / (indexHigh - indexLow) over -4.5..4.5 mm: 9 / 180 = 0.05 either way round;
    // equal indexes count as -1 and 1, so 9 / 2 = 4.5. Each row takes another mode: every
    // preparation publishes the ranges last.
    struct SCase
    {
        const char* mode;
        int32_t indexLow;
        int32_t indexHigh;
        double resolution;
    };
    for (const SCase& row : {SCase{"regular", 0, 180, 0.05}, SCase{"zlt sewing", 180, 0, 0.05},
                             SCase{"zlt free hand", 7, 7, 4.5}, SCase{"regular", -3, -3, 4.5}})
    {
        SCOPED_TRACE(std::string(row.mode) + " " + std::to_string(row.indexLow) + ".." +
                     std::to_string(row.indexHigh));
        SWC::CSwcSewingWorker::SAxisLimits needle;
        needle.min = -4.5F;
        needle.minStepLow = -0.05F;
        needle.minStepHigh = 0.05F;
        needle.max = 4.5F;
        needle.indexLow = row.indexLow;
        needle.indexHigh = row.indexHigh;
        onSwc([&] {
            worker()->setNeedlePositionXLimits(needle);
            const std::string mode = row.mode;
            EXPECT_TRUE(mode == "regular"      ? m_facade->prepareSewingMode()
                        : mode == "zlt sewing" ? m_facade->prepareZLTSewingMode()
                                               : m_facade->prepareZLTFreeHandSewingMode());
        });
        expectLinks({{PARI::SEW_X_AXIS_RESOLUTION, row.resolution, row.resolution, row.resolution},
                     {PARI::SEW_MACHINE_RANGE_X, 0.0, -4.5, 4.5}});
    }
}

// ---- combinations ----

TEST_F(SWCFacadeModes, AnEmptyCombinationDisablesTheStartAndAsksForACompleteSnapshot)
{
    m_stitchManager.empty = false;
    bool installed = true;
    const Lines lines = logOf([&] { installed = m_facade->installCombination(combinationOf({})); });
    // The processor takes no empty combination.
    EXPECT_FALSE(installed);
    EXPECT_EQ(lines, (Lines{"MainDrive.doDisableStart", "SnapShot.requestComplete"}));
    onSwc([] { EXPECT_TRUE(processor()->getCombination().isNull()); });
}

TEST_F(SWCFacadeModes, ARefusedCombinationLeavesTheStartDisabled)
{
    m_stitchManager.empty = false;
    struct SCase
    {
        const char* name;
        bool connectingAnswer;
        bool expected;
        Lines tail;
    };
    for (const SCase& row : {SCase{"accepted",
                                   true,
                                   true,
                                   {"BusClient.publishParameter 61", "Worker.handleRestartSegment",
                                    "Worker.doRestartActuations", "Worker.setProcessTrigger true",
                                    "MainDrive.doEnableStart", "SnapShot.requestUpdate -1 -1 -1"}},
                             SCase{"refused",
                                   false,
                                   false,
                                   {"Worker.handleRestartSegment", "Worker.doRestartActuations",
                                    "Worker.setProcessTrigger true", "SnapShot.requestComplete"}}})
    {
        SCOPED_TRACE(row.name);
        m_stitchManager.connectingAnswer = row.connectingAnswer;
        bool installed = !row.expected;
        Lines lines = logOf(
            [&] { installed = m_facade->installCombination(combinationOf({plainPattern()})); });
        EXPECT_EQ(installed, row.expected);
        std::erase_if(lines, [](const std::string& line) {
            return line == "StitchManager.updateConnectingStitches";
        });
        ASSERT_GE(lines.size(), row.tail.size());
        EXPECT_EQ(Lines(lines.end() - static_cast<long>(row.tail.size()), lines.end()), row.tail);
    }
}

TEST_F(SWCFacadeModes, SelectingPublishesTheCombinationsIdAndNumber)
{
    const USP::AElementPtr numbered = combinationOf({plainPattern()});
    numbered->setObjectId(812);
    numbered->setProperty(makeParameter(PARI::SEW_COMBINATION_NUMBER, 7));
    const USP::AElementPtr plain = combinationOf({plainPattern()});
    plain->setObjectId(5);
    for (const USP::AElementPtr& combination : {numbered, plain})
    {
        pendingIds();
        bool selected = false;
        onSwc([&] { selected = m_facade->selectCombination(combination); });
        EXPECT_TRUE(selected);
        std::vector<PARI::CParameterPtr> published;
        onSwc([&] { published = m_facade->getMsgBusClient()->takePendingParameters(); });
        // The starter's length-control switches come first (the processor took the
        // combination).
        std::erase_if(published, [](const PARI::CParameterPtr& p) {
            const int id = PARI::CParameter::getIdOf(p);
            return id == PARI::SEW_LMS_IS_ACTIVE || id == PARI::SEW_STITCH_COUNTER_IS_ACTIVE ||
                   id == PARI::SEW_MM_COUNTER_IS_ACTIVE || id == PARI::SEW_MANUAL_IS_ACTIVE;
        });
        ASSERT_EQ(published.size(), 2u);
        EXPECT_EQ(PARI::CParameter::getIdOf(published[0]), PARI::SEW_COMBINATION_ID);
        EXPECT_EQ(published[0]->getValue(PARI::TEMP, true)->getLong(), combination->getObjectId());
        EXPECT_EQ(PARI::CParameter::getIdOf(published[1]), PARI::SEW_COMBINATION_NUMBER);
        if (combination == numbered)
            EXPECT_EQ(published[1]->getValue(PARI::TEMP, true)->getLong(), 7);
        else
            EXPECT_FALSE(published[1]->isLayerSet(PARI::TEMP) ||
                         published[1]->isLayerSet(PARI::USER));
    }
    // A null element selects nothing and answers true.
    bool selected = false;
    EXPECT_TRUE(logOf([&] { selected = m_facade->selectCombination(USP::AElementPtr()); }).empty());
    EXPECT_TRUE(selected);
}

// ---- checks over the patterns ----

TEST_F(SWCFacadeModes, OrientationsAddingUpToAFullTurnAreNoSidewayMotion)
{
    struct SCase
    {
        double pattern;
        bool sideway;
    };
    for (const SCase& row : {SCase{160.0, false}, SCase{170.0, true}})
    {
        SCOPED_TRACE(row.pattern);
        USP::CPattern* pattern = plainPattern();
        pattern->setProperty(makeParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, row.pattern));
        const USP::AElementPtr combination = combinationOf({pattern});
        combination->setProperty(makeParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 200.0));
        sew(combination);
        pendingIds();
        const Lines lines = logOf([this] { m_facade->updateSidewayMotionAndBalance(false); });
        std::vector<PARI::CParameterPtr> published;
        onSwc([&] { published = m_facade->getMsgBusClient()->takePendingParameters(); });
        ASSERT_EQ(published.size(), 1u);
        EXPECT_EQ(PARI::CParameter::getIdOf(published[0]), PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
        EXPECT_EQ(published[0]->getValue(PARI::TEMP, true)->getBool(), row.sideway);
        EXPECT_EQ(lines.back(),
                  std::string("Worker.setSidewayMotion ") + (row.sideway ? "true" : "false"));
        bool any = !row.sideway;
        onSwc([&] { any = m_facade->hasSidewayMotion(false); });
        // 200 alone counts for the combination either way.
        EXPECT_TRUE(any);
    }
}

TEST_F(SWCFacadeModes, SidewayMotionLooksAtTheFlagAndTheAngleOfEachPattern)
{
    USP::CPattern* turned = plainPattern();
    turned->setProperty(makeParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 90.0));
    sew(combinationOf({plainPattern(), turned}));
    onSwc([this] {
        EXPECT_FALSE(m_facade->hasSidewayMotion(true));
        EXPECT_TRUE(m_facade->hasSidewayMotion(false));
    });
    USP::CPattern* flagged = plainPattern();
    flagged->setProperty(makeParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, 1));
    sew(combinationOf({flagged}));
    onSwc([this] { EXPECT_TRUE(m_facade->hasSidewayMotion(true)); });
}

TEST_F(SWCFacadeModes, TheCommonPresserFootRecommendationNeedsAllPatternsToAgree)
{
    // Without a combination there is nothing to disagree.
    std::string none = "unchanged";
    onSwc([&] { EXPECT_TRUE(m_facade->getCommonPresserFootRecommendation(none)); });
    EXPECT_EQ(none, "unchanged");

    auto recommending = [](const char* text) {
        USP::CPattern* pattern = plainPattern();
        if (text != nullptr)
            pattern->setProperty(PARI::CParameterHandle(new PARI::CParameter(
                PARI::TAV_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant(text))));
        return pattern;
    };
    struct SCase
    {
        const char* name;
        std::vector<const char*> texts;
        bool expected;
        std::string recommendation;
    };
    const std::vector<SCase> cases = {
        {"same", {"1A", "1A"}, true, "1A"},
        {"different", {"1A", "20"}, false, "unchanged"},
        {"first without", {nullptr, "1A"}, false, "unchanged"},
        {"second without", {"1A", nullptr}, true, "1A"},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        std::vector<USP::CPattern*> patterns;
        for (const char* text : row.texts)
            patterns.push_back(recommending(text));
        sew(combinationOf(patterns));
        std::string recommendation = "unchanged";
        bool result = !row.expected;
        onSwc([&] { result = m_facade->getCommonPresserFootRecommendation(recommendation); });
        EXPECT_EQ(result, row.expected);
        EXPECT_EQ(recommendation, row.recommendation);
    }
}

TEST_F(SWCFacadeModes, AStitchCommandReleasesItsStopAndFading)
{
    struct SCase
    {
        int32_t stop;
        bool fading;
        bool silent;
        Lines expected;
    };
    const std::string chain = "FunctionChain.evSwcFunctionChainStopPositionReached";
    const std::vector<SCase> cases = {
        {0,
         false,
         false,
         {"MainDrive.doReleaseStopPositionReached", chain, "MainDrive.doReleaseCancelFading"}},
        {1,
         false,
         false,
         {"MainDrive.doReleaseBreakAtPreselected", chain, "MainDrive.doReleaseCancelFading"}},
        {2,
         true,
         false,
         {"MainDrive.doReleaseBreakAtTop", chain, "MainDrive.doReleaseStartFading"}},
        {3,
         false,
         false,
         {"MainDrive.doReleaseBreakAtBottom", chain, "MainDrive.doReleaseCancelFading"}},
        {7,
         false,
         false,
         {"MainDrive.doReleaseCancelFading", chain, "MainDrive.doReleaseCancelFading"}},
        {1, true, true, {"MainDrive.doReleaseStartFading"}},
        {1, false, true, {}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.stop) + (row.fading ? " fading" : "") +
                     (row.silent ? " silent" : ""));
        USP::CCommandPtr command = USP::CCommand::create(1, 0.0, 0.0, 0.0, -4.5, 4.5, 0.0);
        command->setMyBreakAtEnd(row.stop);
        command->setMyFadeAndBreak(row.fading);
        EXPECT_EQ(logOf([&] { m_facade->onStitchCommand(command, row.silent); }), row.expected);
    }
    EXPECT_TRUE(logOf([this] { m_facade->onStitchCommand(USP::CCommandPtr(), false); }).empty());
}

TEST_F(SWCFacadeModes, TheNeedleBarRangeCheckSendsTheConditionItem)
{
    // The item's state is known as violated; nothing published yet: every position is outside.
    m_panel->run([this] { m_conditionSender->send(CCVI::AdequateSewingTool, false, false); });
    OXF::waitAllIdle();
    m_conditions->take();
    onSwc([this] { m_facade->checkNeedleBarRange(0.0); });
    EXPECT_TRUE(m_conditions->take().empty());
    EXPECT_FALSE(m_facade->getConditionSender()->isFulfilled());

    publish(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE,
            new PARI::CVariant(std::vector<double>{10.0, 20.0, 30.0, 40.0}));
    // 10 and 20 lie on the borders of [10, 20], 25 between the ranges, 35 inside [30, 40].
    Lines states;
    for (double position : {10.0, 20.0, 25.0, 35.0, 45.0})
    {
        onSwc([&] { m_facade->checkNeedleBarRange(position); });
        states.push_back(m_facade->getConditionSender()->isFulfilled() ? "in" : "out");
    }
    EXPECT_EQ(states, (Lines{"in", "in", "out", "in", "out"}));
    EXPECT_EQ(m_conditions->take(), (Lines{"fulfilled", "violated", "fulfilled", "violated"}));

    publish(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, new PARI::CVariant(std::vector<double>{}));
    onSwc([this] {
        m_facade->checkNeedleBarRange(35.0);
        m_facade->checkNeedleBarRange(0.0);
    });
    EXPECT_TRUE(m_conditions->take().empty());
}

// The operations' parameter messages are switched together with the bus client.
TEST_F(SWCFacadeModes, TheMessageBusIsAllowedWithTheConfiguredPeriods)
{
    EXPECT_EQ(logOf([this] { m_facade->setMsgBusAllowed(true); }),
              (Lines{"BusClient.allowMessages 333 100", "Operations.enableMessages true"}));
    EXPECT_EQ(logOf([this] { m_facade->setMsgBusAllowed(false); }),
              (Lines{"BusClient.forceNotification", "BusClient.disallowMessages",
                     "Operations.enableMessages false",
                     // The forced notification runs after the call, on the client's thread.
                     "SnapShot.send"}));
}

// ---- coordinate limits ----

class SWCFacadeLimits : public SWCFacadeModes
{
protected:
    // The configuration with SpeedCheckRequired as given, read by the facade.
    void configure(bool speedCheck)
    {
        SWC::CSwcConfiguration stored;
        std::string text = pubset::writeXml(stored);
        const std::string from = "<SpeedCheckRequired>0";
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), speedCheck ? "<SpeedCheckRequired>1" : from);
        SWC::CSwcConfiguration configured;
        ASSERT_EQ(pubset::readXml(text, configured), SERI::IStreamer::eOk);
        m_persistence.records[SWC::CSwcConfiguration::CLASS_NAME] = pubset::writeBinary(configured);
        onSwc([this] { EXPECT_TRUE(m_facade->readConfiguration()); });
    }

    // A combination of one pattern with X extents 2, 5, 7 and scale X state outputs of 2.
    void sewMeasured()
    {
        auto* pattern = new CMeasuredPattern(2.0F, 5.0F, 7.0F);
        auto* segment = new CScaledSegment();
        pattern->addChild(segment);
        for (float x : {-1.0F, 1.0F, 0.0F})
            segment->addChild(new USP::CAction(x, 1.0F, false));
        sew(combinationOf({pattern}));
    }

    std::array<float, 12> limits(bool flag, bool& result)
    {
        onSwc([&] { result = m_facade->setMaxDifferenceCoords(flag); });
        return worker()->getMaxDifferenceCoords();
    }
};

TEST_F(SWCFacadeLimits, CombinationModeCombinesWithZeroAndSingleModeTakesThePattern)
{
    configure(true);
    sewMeasured();
    bool result = false;
    // maxX2, minX1, maxX3, four unused, minU4, maxU6, maxY8, minY7, maxY9. Scale X 2 doubles
    // 2, 5, 7; combination mode combines each with 0: minX1 = min(0, 4) = 0.
    onSwc([this] { m_stitchManager.switchToCombinationMode(nullptr); });
    EXPECT_EQ(limits(true, result),
              (std::array<float, 12>{10, 0, 14, 0, 0, 0, 0, -1, 1.5F, 3, -2, 4}));
    EXPECT_TRUE(result);
    // Single mode: the pattern's own extents with the segment's scale X 2, so minX1 = 4.
    onSwc([this] { m_stitchManager.switchToSingleMode(nullptr); });
    EXPECT_EQ(limits(false, result),
              (std::array<float, 12>{10, 4, 14, 0, 0, 0, 0, -1, 1.5F, 3, -2, 4}));
    EXPECT_TRUE(result);
}

TEST_F(SWCFacadeLimits, WithoutTheSpeedCheckNothingReachesTheWorker)
{
    configure(false);
    sewMeasured();
    bool result = false;
    const Lines lines = logOf([&] { result = m_facade->setMaxDifferenceCoords(true); });
    EXPECT_TRUE(result);
    EXPECT_TRUE(lines.empty());
    // Nor without a processed combination, whatever the configuration.
    configure(true);
    onSwc([&] {
        processor()->reset();
        result = m_facade->setMaxDifferenceCoords(true);
    });
    EXPECT_FALSE(result);
}

// ---- securing stitches of a function chain ----

class SWCFacadeSecuring : public SWCFacadeModes
{
protected:
    // A securing combination: actions X 1, 2, 3 (two commands a pass), repeat 1, break 0.
    static USP::AElementPtr securing()
    {
        USP::CPattern* pattern = withActions(new USP::CPattern(0.0F, 0.0F), {1.0F, 2.0F, 3.0F});
        pattern->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 0));
        pattern->getChild(0)->setProperty(makeParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 1));
        return combinationOf({pattern});
    }

    static int32_t own(USP::AElement* element, int id)
    {
        int32_t value = -1;
        element->getOwnLong(id, value);
        return value;
    }
};

TEST_F(SWCFacadeSecuring, TheBreakAfterSecuringSetsTheSecuringPatternsBreakAtEnd)
{
    publish(PARI::SEW_SECURING_STITCH_MODE, new PARI::CVariant(int32_t{5}));
    publish(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT, new PARI::CVariant(int32_t{2}));
    for (const auto& [after, expected] :
         std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 2}, {2, 1}, {3, 0}})
    {
        SCOPED_TRACE(after);
        m_stitchManager.inLine = securing();
        publish(PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, new PARI::CVariant(after));
        EXPECT_EQ(logOf([this] { m_facade->overrideSecuringStitchesForFunctionChain(); }),
                  (Lines{"StitchManager.getSecuringInLineStyle"}));
        USP::AElement* pattern = m_stitchManager.inLine->getChild(0);
        EXPECT_EQ(own(pattern, PARI::SEW_BREAK_AT_END), expected);
        EXPECT_EQ(own(pattern->getChild(0), PARI::SEW_SEGMENT_REPEAT_COUNT), 2);
        // Two passes of two commands, the last carrying the break.
        ASSERT_EQ(USP::CCommandCreator::securingData().size(), 4u);
        EXPECT_EQ(USP::CCommandCreator::securingData().back()->getMyBreakAtEnd(), expected);
    }
}

TEST_F(SWCFacadeSecuring, WithoutAnAmountTheStoredPatternIsCompiled)
{
    publish(PARI::SEW_SECURING_STITCH_MODE, new PARI::CVariant(int32_t{4}));
    publish(PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, new PARI::CVariant(int32_t{2}));
    m_stitchManager.onPosition = securing();
    EXPECT_EQ(logOf([this] { m_facade->overrideSecuringStitchesForFunctionChain(); }),
              (Lines{"StitchManager.getSecuringOnPositionStyle"}));
    USP::AElement* pattern = m_stitchManager.onPosition->getChild(0);
    EXPECT_EQ(own(pattern, PARI::SEW_BREAK_AT_END), 0);
    EXPECT_EQ(own(pattern->getChild(0), PARI::SEW_SEGMENT_REPEAT_COUNT), 1);
    EXPECT_EQ(USP::CCommandCreator::securingData().size(), 2u);

    // Another mode changes nothing: the securing data stays.
    publish(PARI::SEW_SECURING_STITCH_MODE, new PARI::CVariant(int32_t{1}));
    EXPECT_TRUE(logOf([this] { m_facade->overrideSecuringStitchesForFunctionChain(); }).empty());
    EXPECT_EQ(USP::CCommandCreator::securingData().size(), 2u);
}

// ---- the function-chain securing ----

class SWCFunctionChain : public SWCFacadeModes
{
protected:
    // A pattern whose insert-securing link has the given value (the chain-active link every
    // pattern gets when it is processed).
    static USP::CPattern* chainable(int insert)
    {
        USP::CPattern* pattern = plainPattern();
        pattern->setProperty(makeParameter(PARI::SEW_INSERT_SECURING_STITCHES, insert));
        return pattern;
    }

    void post(void (SWC::CSwcFunctionChainSecuring::*operation)())
    {
        onSwc([&] { (chain().*operation)(); });
    }

    std::string state()
    {
        std::string name;
        onSwc([&] { name = chain().getCurrentStateName(); });
        return name;
    }

    // Primes and starts a chain.
    void open()
    {
        post(&SWC::CSwcFunctionChainSecuring::receiveEvSWCPrimeFunctionChain);
        post(&SWC::CSwcFunctionChainSecuring::receiveEvSwcStartFunctionChainSecuring);
    }

    using Chain = SWC::CSwcFunctionChainSecuring;
};

TEST_F(SWCFunctionChain, APrimeLightsTheLedOnceAndACancelOnlySwitchesItOff)
{
    sew(combinationOf({chainable(0)}));
    post(&Chain::receiveEvSWCPrimeFunctionChain);
    post(&Chain::receiveEvSWCPrimeFunctionChain);
    EXPECT_EQ(state(), "triggerPending");
    EXPECT_TRUE(chain().isTriggerPending());
    EXPECT_EQ(m_receiver->take(), (Lines{"LED 2 on"}));

    const Lines lines = logOf([this] { chain().receiveEvSwcCancelFunctionChainSecuring(); });
    EXPECT_EQ(lines, (Lines{"FunctionChain.evSwcCancelFunctionChainSecuring"}));
    EXPECT_EQ(state(), "idle");
    EXPECT_FALSE(chain().isTriggerPending());
    EXPECT_EQ(m_receiver->take(), (Lines{"LED 2 off"}));
    EXPECT_EQ(linkAt(PARI::SEW_INSERT_SECURING_STITCHES, 0), "0");
    EXPECT_EQ(linkAt(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, 0), "0");
}

TEST_F(SWCFunctionChain, TheFullSequenceCutsAndRaisesInTheLastReportedRunMode)
{
    publish(PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE, new PARI::CVariant(true));
    publish(PARI::SEW_PRESSER_FOOT_RAISING_AFTER_SECURING_ACTIVE, new PARI::CVariant(true));
    m_panel->run([this] { m_modes->send(int32_t{SYMI::Sewing}, int32_t{SYMI::UserSewing}); });
    OXF::waitAllIdle();
    sew(combinationOf({chainable(0)}));

    open();
    EXPECT_EQ(state(), "runningSWCPart");
    EXPECT_EQ(linkAt(PARI::SEW_INSERT_SECURING_STITCHES, 0), "1");
    EXPECT_EQ(linkAt(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, 0), "1");
    // Progress events out of turn are ignored.
    post(&Chain::receiveEvSwcFunctionChainStopPositionReached);
    EXPECT_EQ(state(), "runningSWCPart");
    post(&Chain::receiveEvSwcFunctionChainSecuringSWCPartFinished);
    EXPECT_EQ(state(), "finishPending");
    // The facade's stop release tells the chain.
    onSwc([this] {
        m_facade->onStitchCommand(USP::CCommand::create(1, 0.0, 0.0, 0.0, -4.5, 4.5, 0.0), false);
    });
    EXPECT_EQ(state(), "stopPending");
    m_receiver->take();
    const Lines lines = logOf([this] { m_facade->onMachineStopped(); });
    EXPECT_EQ(state(), "idle");
    EXPECT_EQ(m_receiver->take(),
              (Lines{"Mode " + std::to_string(SYMI::Sewing) + " 144", "LED 2 off"}));
    EXPECT_EQ(linkAt(PARI::SEW_INSERT_SECURING_STITCHES, 0), "0");
    // Single mode: no rewind.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Worker.doForceProcessTrigger"), 0);
}

TEST_F(SWCFunctionChain, TheModeAfterSecuringFollowsTheTwoSettings)
{
    struct SCase
    {
        bool cut;
        bool raise;
        Lines expected;
    };
    // No mode was reported yet: run mode 7.
    const std::vector<SCase> cases = {
        {false, false, {}},
        {true, false, {"Mode 7 143"}},
        {false, true, {"Mode 7 146"}},
    };
    sew(combinationOf({chainable(0)}));
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.cut) + std::to_string(row.raise));
        publish(PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE, new PARI::CVariant(row.cut));
        publish(PARI::SEW_PRESSER_FOOT_RAISING_AFTER_SECURING_ACTIVE,
                new PARI::CVariant(row.raise));
        open();
        post(&Chain::receiveEvSwcFunctionChainSecuringSWCPartFinished);
        post(&Chain::receiveEvSwcFunctionChainStopPositionReached);
        m_receiver->take();
        post(&Chain::receivEevSwcFunctionChainMachineStopped);
        Lines heard = m_receiver->take();
        std::erase(heard, "LED 2 off");
        EXPECT_EQ(heard, row.expected);
    }
}

TEST_F(SWCFunctionChain, AStartWhileWorkingClosesTheChain)
{
    sew(combinationOf({chainable(0)}));
    open();
    post(&Chain::receiveEvSwcFunctionChainSecuringSWCPartFinished);
    EXPECT_EQ(state(), "finishPending");
    post(&Chain::receiveEvSwcStartFunctionChainSecuring);
    EXPECT_EQ(state(), "idle");
    EXPECT_EQ(linkAt(PARI::SEW_INSERT_SECURING_STITCHES, 0), "0");
    EXPECT_EQ(chain().getSavedPatternIndex(), -1);
}

TEST_F(SWCFunctionChain, ALastPatternWithoutTheLinkSecuresTheOneBefore)
{
    // Combination mode: the section of patterns 0 and 1 ends at 1, which has no link.
    onSwc([this] { m_stitchManager.switchToCombinationMode(nullptr); });
    sew(combinationOf({chainable(0), plainPattern()}), 0);
    open();
    EXPECT_EQ(chain().getSavedPatternIndex(), 0);
    EXPECT_EQ(linkAt(PARI::SEW_INSERT_SECURING_STITCHES, 0), "1");
    post(&Chain::receiveEvSwcFunctionChainSecuringSWCPartFinished);
    post(&Chain::receiveEvSwcFunctionChainStopPositionReached);
    // The walk has gone on to pattern 1; the chain rewinds to its start.
    onSwc([] { ASSERT_TRUE(SWC::CSWCHelper::rewind(1, 0, 0)); });
    const Lines lines = logOf([this] { chain().receivEevSwcFunctionChainMachineStopped(); });
    EXPECT_EQ(linkAt(PARI::SEW_INSERT_SECURING_STITCHES, 0), "0");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Worker.doForceProcessTrigger"), 1);
    onSwc([] { EXPECT_EQ(SWC::CSWCHelper::getCurrentPatternIndex(), 0); });
}

TEST_F(SWCFunctionChain, AChainThatSavedNothingRestoresNothing)
{
    // The first chain, in combination mode, flags pattern 1 (the section's last) and restores it.
    onSwc([this] { m_stitchManager.switchToCombinationMode(nullptr); });
    sew(combinationOf({plainPattern(), chainable(0)}), 0);
    open();
    EXPECT_EQ(chain().getSavedPatternIndex(), 1);
    post(&Chain::receiveEvSwcCancelFunctionChainSecuring);
    EXPECT_EQ(linkAt(PARI::SEW_INSERT_SECURING_STITCHES, 1), "0");
    // Pattern 1 is switched on by other means; in single mode on pattern 0 the second chain
    // finds no link at or below its pattern and saves nothing.
    onSwc([] {
        ASSERT_TRUE(processor()->setElementControlLinkValue(
            makeParameter(PARI::SEW_INSERT_SECURING_STITCHES, 1), 1, -1, -1, false, PARI::TEMP));
    });
    onSwc([this] { m_stitchManager.switchToSingleMode(nullptr); });
    open();
    EXPECT_EQ(state(), "runningSWCPart");
    EXPECT_EQ(chain().getSavedPatternIndex(), -1);
    post(&Chain::receiveEvSwcCancelFunctionChainSecuring);
    EXPECT_EQ(linkAt(PARI::SEW_INSERT_SECURING_STITCHES, 1), "1");
}

// The road of the processor's reports: the facade's observers hand them to the operations, whose
// out-operations publish what the processor holds, the scales and the offset among them.
TEST_F(SWCFacadeModes, TheProcessorsReportsArePublishedThroughTheOutOperations)
{
    onSwc([this] { EXPECT_TRUE(m_facade->prepareSewingMode()); });
    CSwcCallLog::take();
    sew(combinationOf({plainPattern()}));
    const Lines lines = CSwcCallLog::take();
    for (int id : {PARI::SEW_OFFSET_X, PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y})
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             "BusClient.publishParameter " + std::to_string(id)),
                  1)
            << id;
}

// A scale request on the authored zigzag: the processor takes it, and its report comes back
// through the scale's out-operation fitted to the needle axis's steps (the configuration asks
// for it), published and handed to the sewing run, whose current stitch is updated.
TEST_F(SWCFacadeModes, AScaleRequestIsPublishedFittedToTheNeedleAxis)
{
    const std::string text = "<OBJECT>\r\n<SWC::CSwcConfiguration ID=\"1 \"  VERSION=\"0 \">\r\n"
                             "  <FitScaleXToResolution>1</FitScaleXToResolution>\r\n"
                             "</SWC::CSwcConfiguration>\r\n</OBJECT>\r\n";
    SERI::CTextFileInput in(RcPtr<BTI::ITypedReader>(new SERI::CStringBufferReader(
                                text.data(), static_cast<int>(text.size()))),
                            SERI::CTextFileOutput::eXml);
    in.readComplexType(*m_facade->getConfiguration());
    ASSERT_TRUE(in.isOk());
    const USP::AElementPtr zigzag = SWCEditorTest::readAuthored("Practical/2.xml");
    ASSERT_FALSE(zigzag.isNull());
    onSwc([this] { EXPECT_TRUE(m_facade->prepareSewingMode()); });
    sew(USP::AElementPtr(zigzag->makeCopy()));
    // The needle's span in steps, as the axis reports it (its step limits come negated).
    int32_t low = 0;
    int32_t high = 0;
    onSwc([&] {
        SWC::CSwcLogicalAxis* needle =
            SWC::CSwcAxisRegistry::getInstance().getNeedlePositionXRole();
        ASSERT_NE(needle, nullptr);
        needle->getMaxNegativeValue(low);
        needle->getMaxValue(high);
    });
    const double steps = std::fabs(static_cast<double>(high) - static_cast<double>(low));
    ASSERT_GT(steps, 0.0);
    // The zigzag's scale in X goes from 0.011 to 1.
    const float requested = 0.5137F;
    const double fitted = std::round(static_cast<double>(requested) * steps) / steps;
    static_cast<void>(pendingIds());
    CSwcCallLog::take();
    onSwc([&] {
        m_facade->getOperations()->injectChangeRequest(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_SCALE_X, new PARI::CVariant(requested))));
    });
    const Lines lines = CSwcCallLog::take();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "Worker.doUpdateCurrentStitch " + std::to_string(PARI::SEW_SCALE_X) + " false"),
        lines.end());
    std::optional<double> published;
    onSwc([&] {
        for (const PARI::CParameterPtr& p : m_facade->getMsgBusClient()->takePendingParameters())
            if (PARI::CParameter::getIdOf(p) == PARI::SEW_SCALE_X &&
                p->getValue(PARI::TEMP, true) != nullptr)
                published = p->getValue(PARI::TEMP, true)->getFloat();
    });
    ASSERT_TRUE(published.has_value());
    EXPECT_NEAR(*published, fitted, 1e-5);
    EXPECT_GT(std::fabs(fitted - static_cast<double>(requested)), 1e-6) << "not on the grid";
}

// A change of the elongation has the facade's stitch manager post-process the combination and
// the snapshot refreshed.
TEST_F(SWCFacadeModes, AnElongationChangeAsksTheStitchManagerToPostProcess)
{
    EXPECT_EQ(
        logOf([this] { m_facade->getOperations()->onCLChangeValue(PARI::SEW_ELONGATION_FACTOR); }),
        (Lines{"StitchManager.requestPostProcessing", "SnapShot.requestComplete"}));
}

} // namespace
