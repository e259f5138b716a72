// The touch calibration on a framework thread with the message bus booted, a kit over an
// in-memory screen of its own, and a fake touch control behind a test pointing-device manager:
// the targets handed to the touch control and shown on the screen, the beeps, the knobs, the
// window, the failure message, and what a calibration asked for by run mode 5 sends.
//
// Targets, from the window root's rectangle (edges included): P1 (left + 40, top + 40), P2
// (right - 40, (top + bottom) / 2), P3 ((left + right) / 2, bottom - 40). The kit's 320 x 240
// screen, (0, 0)-(319, 239): (40, 40), (279, 119), (159, 199); a 321 x 242 one, (0, 0)-(320,
// 241): (40, 40), (280, 120), (160, 201) - the odd sums truncate.
//
// The target at (x, y) on the white window: black lines from x - 30 to x + 30 and y - 30 to
// y + 30, a black square outline from (x - 6, y - 6) to (x + 6, y + 6), the 22 x 22 picture
// from (x + 8, y + 8): its middle (x + 18, y + 18) red (RGB565 0xF800), its corner transparent.
#include "ui_utilities/tests/UICITestSupport.h"

#include "io/PDCI/IPointingDeviceControlMGR.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "parameters/PARI/CParameter.h"
#include "platform/peg/PegMessageWindow.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "runtime/MSBI/CMsgEnterInitialMode.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "ui_app/UICKR7/CUIActionCalibrateTouch.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace calibratetouchtest
{

using UICKR7::CUIActionCalibrateTouch;

// What the touch control was asked, in order: "start", "point x y", "finish".
class CFakeTouchControl : public PDCI::ITouchControl
{
public:
    void finishCalibration() override { log.add("finish"); }
    void startCalibration(PDCI::ITouchCalibrationCB* cb) override
    {
        callback = cb;
        log.add("start");
    }
    void calibratePoint(int x, int y) override
    {
        log.add("point " + std::to_string(x) + " " + std::to_string(y));
    }

    UICITest::CLog log;
    std::atomic<PDCI::ITouchCalibrationCB*> callback{nullptr};
};

class CTestPointingMGR : public PDCI::IPointingDeviceControlMGR
{
public:
    explicit CTestPointingMGR(PDCI::ITouchControl* control) : m_control(control) {}
    PDCI::ITouchControl* getTouchControl() override { return m_control; }
    unsigned getPriority() const override { return 0; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

private:
    PDCI::ITouchControl* m_control;
};

// Counts its beeps and its deletion.
class CCountingCalibration : public CUIActionCalibrateTouch
{
public:
    CCountingCalibration(std::atomic<int>& beeps, std::atomic<bool>& deleted)
        : m_beeps(beeps), m_deleted(deleted)
    {
    }
    ~CCountingCalibration() override { m_deleted = true; }

protected:
    void beep() override { ++m_beeps; }

private:
    std::atomic<int>& m_beeps;
    std::atomic<bool>& m_deleted;
};

// The parameter owner and the mode master, all on the bus thread, so that the log keeps the
// order in which the calibration sent.
class CRecorder : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                  public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
                  public MSBI::CMsgHandler
{
public:
    explicit CRecorder(UICITest::CLog& log) : m_log(log)
    {
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribeAll(true);
        setSubscription(MSBI::CMsgEnterInitialMode::ID, true);
        registerAtMsgBus(1);
    }
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver::receive;
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        m_log.add("change " + std::to_string(parameter->getId()) +
                  (value->isBool() && value->getBool() ? " true" : " other"));
    }
    void receive(const PARI::CMsgPARSaveParameterSettings&) override { m_log.add("save"); }
    const char* getName() const override { return "Recorder"; }
    void dispatchMsg(MSBI::IMsg& message) override { m_log.add(message.getName()); }

private:
    UICITest::CLog& m_log;
};

// During a modal run: records the message window it finds on the screen and touches it.
class CProbe : public PegThing
{
public:
    static constexpr uint16_t kLook = 0x7001;
    int message(const PegMessage& msg) override
    {
        if (msg.type != kLook)
            return PegThing::message(msg);
        for (PegThing* t = presentation()->getFirstChild(); t; t = t->getNext())
            if (auto* box = dynamic_cast<PegMessageWindow*>(t))
            {
                seen.push_back(box->getMessageTitle() + "|" + box->getMessageText() + "|" +
                               std::to_string(box->getStyle()));
                const PegRect r = box->mReal;
                messageQueue()->push(
                    pointer(PegMsg::PointerDown, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
            }
        return 0;
    }
    std::vector<std::string> seen;
};

class CUIActionCalibrateTouchTest : public UICITest::CUIFixture
{
protected:
    void SetUp() override
    {
        UICITest::CUIFixture::SetUp();
        onBusThread([this] { recorder = std::make_unique<CRecorder>(sent); });
    }
    void TearDown() override
    {
        end();
        onBusThread([this] { recorder.reset(); });
        OXF::waitAllIdle();
        manager.reset();
        UICITest::CUIFixture::TearDown();
    }

    // The kit, the knobs, the parameters and the calibration, on the UI thread; with a touch
    // control unless told otherwise.
    void make(bool withTouchControl = true, int width = 320, int height = 240)
    {
        if (withTouchControl)
        {
            manager = std::make_unique<CTestPointingMGR>(&touch);
            PDCI::IPointingDeviceControlMGR::setInstance(manager.get());
        }
        onUIThread([&] {
            kit = std::make_unique<PegKit>(width, height);
            encoder1 = std::make_unique<UICUtil::CUIManualIncrementEncoder>(1, nullptr);
            encoder2 = std::make_unique<UICUtil::CUIManualIncrementEncoder>(2, nullptr);
            parameters = std::make_unique<UICI::CUIParameters>();
            calibration = new CCountingCalibration(beeps, deleted);
            calibration->setRelations(encoder1.get(), encoder2.get(), parameters.get());
            ASSERT_TRUE(calibration->createThings());
            ASSERT_TRUE(calibration->resolveRelations());
            ASSERT_TRUE(calibration->setThread(uiThread()));
        });
    }
    // Releases the owner's reference; the statechart ends and the framework deletes it.
    void end()
    {
        if (calibration != nullptr && !deleted)
            onUIThread([&] { calibration->terminate(); });
        OXF::waitAllIdle();
        calibration = nullptr;
        onUIThread([&] {
            parameters.reset();
            encoder1.reset();
            encoder2.reset();
            // The window the calibration destroyed goes with its destroy message, as the
            // presentation manager's loop would take it.
            if (kit)
                kit->run();
            kit.reset();
        });
    }
    void execute()
    {
        onUIThread([&] { calibration->execute(); });
        OXF::waitAllIdle();
    }
    void point(bool ok)
    {
        touch.callback.load()->onCalibrationPointDone(ok);
        OXF::waitAllIdle();
    }
    void verdict(bool ok)
    {
        touch.callback.load()->onCalibrationDone(ok);
        OXF::waitAllIdle();
    }
    std::string state()
    {
        OXF::waitAllIdle();
        std::string name;
        onUIThread([&] { name = calibration->getCurrentStateName(); });
        return name;
    }
    // Whether the calibration window is among the screen's things.
    bool windowOnScreen()
    {
        bool found = false;
        onUIThread([&] {
            for (PegThing* t = kit->pm->getFirstChild(); t; t = t->getNext())
                found = found || dynamic_cast<CUIActionCalibrateTouch::CCalibrateWindow*>(t);
        });
        return found;
    }
    std::vector<size_t> knobItems()
    {
        std::vector<size_t> counts;
        onUIThread([&] { counts = {encoder1->getItemCount(), encoder2->getItemCount()}; });
        return counts;
    }
    // A probe whose look, queued before the verdict, runs inside the modal message.
    CProbe* queueProbe()
    {
        CProbe* probe = nullptr;
        onUIThread([&] {
            probe = new CProbe();
            kit->pm->addToEnd(probe, false);
            kit->queue.push(PegMessage(CProbe::kLook, probe));
        });
        return probe;
    }

    CFakeTouchControl touch;
    std::unique_ptr<CTestPointingMGR> manager;
    std::unique_ptr<CRecorder> recorder;
    UICITest::CLog sent;
    std::unique_ptr<PegKit> kit;
    std::unique_ptr<UICUtil::CUIManualIncrementEncoder> encoder1;
    std::unique_ptr<UICUtil::CUIManualIncrementEncoder> encoder2;
    std::unique_ptr<UICI::CUIParameters> parameters;
    CCountingCalibration* calibration = nullptr;
    std::atomic<int> beeps{0};
    std::atomic<bool> deleted{false};
};

TEST(CUIActionCalibrateTouchEvents, IdsAreTheCalibrationsOwn)
{
    EXPECT_EQ(UICKR7::evUICTerminate::Id, 30401);
    EXPECT_EQ(UICKR7::evUICPerformAction::Id, 30402);
    EXPECT_EQ(UICKR7::evUICCalibratePointDone::Id, 30403);
    EXPECT_EQ(UICKR7::evUICCalibratePointFailed::Id, 30404);
    EXPECT_EQ(UICKR7::evUICCalibrateDone::Id, 30405);
    EXPECT_EQ(UICKR7::evUICCalibrateFailed::Id, 30406);
}

TEST_F(CUIActionCalibrateTouchTest, ACompleteRunAskedForByRunModeFiveRecordsSavesAndLeavesTheMode)
{
    make();
    onUIThread([&] { calibration->setRequestedByRunMode(); });
    execute();
    EXPECT_EQ(state(), "CUIActionCalibrateTouch_point1");
    EXPECT_TRUE(windowOnScreen());
    EXPECT_EQ(knobItems(), (std::vector<size_t>{1, 1}));
    onUIThread([&] {
        EXPECT_NE(dynamic_cast<UICUtil::CUIManualIncrementEncoder::CActionIncrementParam*>(
                      encoder1->getTopItem()),
                  nullptr);
    });
    point(true);
    point(true);
    EXPECT_EQ(beeps.load(), 2);
    point(true);
    EXPECT_EQ(state(), "CUIActionCalibrateTouch_waitForConfirmation");
    EXPECT_EQ(touch.log.text(), "start, point 40 40, point 279 119, point 159 199, finish");
    EXPECT_TRUE(sent.get().empty());

    verdict(true);
    EXPECT_EQ(beeps.load(), 3);
    EXPECT_EQ(state(), "CUIActionCalibrateTouch_idle");
    EXPECT_FALSE(windowOnScreen());
    EXPECT_EQ(knobItems(), (std::vector<size_t>{0, 0}));
    EXPECT_EQ(sent.text(), "change 273 true, save, MsgEnterInitialMode");
    onUIThread([&] { EXPECT_FALSE(calibration->isRequestedByRunMode()); });
}

TEST_F(CUIActionCalibrateTouchTest, AFailedPointIsShownAgainUntilItSucceeds)
{
    make();
    execute();
    point(true);
    point(false);
    point(false);
    EXPECT_EQ(state(), "CUIActionCalibrateTouch_point2");
    point(true);
    EXPECT_EQ(state(), "CUIActionCalibrateTouch_point3");
    EXPECT_EQ(touch.log.text(),
              "start, point 40 40, point 279 119, point 279 119, point 279 119, point 159 199");
    // No beep for a failed point.
    EXPECT_EQ(beeps.load(), 2);
}

TEST_F(CUIActionCalibrateTouchTest, AFailureFromAButtonShowsTheMessageAndSendsNothing)
{
    make();
    execute();
    point(true);
    point(true);
    point(true);
    CProbe* probe = queueProbe();
    verdict(false);
    onUIThread([&] {
        EXPECT_EQ(probe->seen,
                  (std::vector<std::string>{"Touch Calibration|Calibration failed!|48"}));
    });
    EXPECT_EQ(state(), "CUIActionCalibrateTouch_idle");
    EXPECT_FALSE(windowOnScreen());
    EXPECT_EQ(knobItems(), (std::vector<size_t>{0, 0}));
    EXPECT_TRUE(sent.get().empty());
}

TEST_F(CUIActionCalibrateTouchTest, ExecutingDuringACalibrationDoesNothing)
{
    make();
    execute();
    point(true);
    execute();
    EXPECT_EQ(state(), "CUIActionCalibrateTouch_point2");
    EXPECT_EQ(touch.log.text(), "start, point 40 40, point 279 119");
    EXPECT_EQ(knobItems(), (std::vector<size_t>{1, 1}));
}

TEST_F(CUIActionCalibrateTouchTest, TargetsFollowTheRootsRectangleWithTheOddSumsTruncated)
{
    make(true, 321, 242);
    execute();
    onUIThread([&] {
        EXPECT_EQ(calibration->getTarget(0), (PegPoint{40, 40}));
        EXPECT_EQ(calibration->getTarget(1), (PegPoint{280, 120}));
        EXPECT_EQ(calibration->getTarget(2), (PegPoint{160, 201}));
    });
}

TEST_F(CUIActionCalibrateTouchTest, TheTargetIsDrawnAsCrossSquareAndPicture)
{
    make();
    execute();
    point(true); // the second target, (279, 119)
    onUIThread([&] {
        const int x = 279, y = 119;
        auto at = [&](int px, int py) { return kit->screen.getPixel(px, py); };
        const uint16_t black = 0x0000, white = 0xFFFF, red = 0xF800;
        struct Case
        {
            int dx, dy;
            uint16_t colour;
        };
        const Case cases[] = {
            {-30, 0, black},   {30, 0, black},  {-31, 0, white}, {0, -30, black}, {0, 30, black},
            {0, 31, white},    {-6, -6, black}, {6, 6, black},   {-6, 3, black},  {-3, -3, white},
            {-7, -7, white},   {18, 18, red},   {8, 8, white},   {29, 29, white}, // picture corner
            {-40, -60, white}, // the old target is gone
        };
        for (const Case& c : cases)
            EXPECT_EQ(at(x + c.dx, y + c.dy), c.colour) << c.dx << "," << c.dy;
        // The first target's cross is gone.
        EXPECT_EQ(at(40 + 20, 40), white);
        EXPECT_EQ(calibration->getWindow()->getTargetX(), x);
    });
}

TEST_F(CUIActionCalibrateTouchTest, EndedDuringACalibrationItLeavesNoMappingAndNoWindow)
{
    make();
    execute();
    point(true);
    ASSERT_TRUE(windowOnScreen());
    onUIThread([&] { calibration->terminate(); });
    OXF::waitAllIdle();
    EXPECT_TRUE(deleted.load());
    calibration = nullptr;
    EXPECT_FALSE(windowOnScreen());
    EXPECT_EQ(knobItems(), (std::vector<size_t>{0, 0}));
    EXPECT_TRUE(sent.get().empty());
}

TEST_F(CUIActionCalibrateTouchTest, WithoutATouchControlACalibrationEndsAtOnceAsAFailureItSays)
{
    make(false);
    // From a button: the failure is said, and nothing is sent.
    CProbe* button = queueProbe();
    execute();
    EXPECT_EQ(state(), "CUIActionCalibrateTouch_idle");
    onUIThread([&] {
        EXPECT_EQ(button->seen,
                  (std::vector<std::string>{"Touch Calibration|Calibration failed!|48"}));
    });
    EXPECT_TRUE(sent.get().empty());
    EXPECT_FALSE(windowOnScreen());

    CProbe* probe = queueProbe();
    onUIThread([&] { calibration->setRequestedByRunMode(); });
    execute();
    onUIThread([&] {
        EXPECT_EQ(probe->seen,
                  (std::vector<std::string>{"Touch Calibration|Calibration failed!|48"}));
    });
    EXPECT_EQ(sent.text(), "MsgEnterInitialMode");
    EXPECT_EQ(knobItems(), (std::vector<size_t>{0, 0}));
    EXPECT_FALSE(windowOnScreen());
}

// The outcome the action keeps for whoever started a calibration, and the calibrations it began:
// running until the verdict, then succeeded or failed by it; a calibration without a touch
// control fails at once, from a button too; an execute during a calibration begins none.
TEST_F(CUIActionCalibrateTouchTest, ItKeepsTheLastCalibrationsOutcomeAndCountsTheCalibrations)
{
    using EOutcome = CUIActionCalibrateTouch::EOutcome;
    auto outcome = [&] {
        std::pair<EOutcome, uint32_t> seen{};
        onUIThread([&] { seen = {calibration->getOutcome(), calibration->getCalibrationCount()}; });
        return seen;
    };
    auto run = [&](bool whole) {
        execute();
        EXPECT_EQ(outcome().first, EOutcome::eRunning);
        point(true);
        execute();
        point(true);
        point(true);
        EXPECT_EQ(outcome().first, EOutcome::eRunning);
        if (!whole)
            queueProbe(); // touches the failure's message
        verdict(whole);
    };

    make();
    EXPECT_EQ(outcome(), std::make_pair(EOutcome::eNone, 0u));
    run(true);
    EXPECT_EQ(outcome(), std::make_pair(EOutcome::eSucceeded, 1u));
    run(false);
    EXPECT_EQ(outcome(), std::make_pair(EOutcome::eFailed, 2u));
    run(true);
    EXPECT_EQ(outcome(), std::make_pair(EOutcome::eSucceeded, 3u));

    onUIThread([&] { calibration->setTouchControl(nullptr); });
    queueProbe(); // touches the failure's message
    execute();
    EXPECT_EQ(outcome(), std::make_pair(EOutcome::eFailed, 4u));
    EXPECT_TRUE(sent.get().empty());
}

} // namespace calibratetouchtest
