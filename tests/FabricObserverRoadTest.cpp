// The simulator panel's fabric observer on the machine's own expression file, on the virtual
// clock: the emulator announces every item the fabric window and the value tracks follow, and a
// turning shaft with the feed stepper at a stitch length records one stitch per turn whose
// displacement along the seam is that length (the feed dog pushes while it is up and returns
// while it is down).
#include "emulator/PFE/CExpression.h"
#include "emulator/PFE/CPlatformEmulatorMGR.h"
#include "emulator/PFEI/CMsgPFEItemInitialized.h"
#include "emulator/tests/PFETestSupport.h"
#include "io/IOPI/IAnalogOutput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IExtendedStepper.h"
#include "ui_simulator/UICSim/CSimFabricObserver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using MSGITest::CTestThread;
using Observer = UICSim::CSimFabricObserver;

// The factor of every output item announced to it (a settable item's input half announces
// itself with factor 0 under the same id).
class CAnnouncements : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver
{
public:
    void receive(const PFEI::CMsgPFEItemInitialized& message) override
    {
        if (!message.isOutput())
            return;
        std::lock_guard<std::mutex> lock(mutex);
        factors[message.getItemId()] = message.getFactor();
    }
    std::mutex mutex;
    std::map<std::string, double> factors;
};

class FabricObserverRoad : public PFETest::CPlatformFixture
{
protected:
    void SetUp() override
    {
        CPlatformFixture::SetUp();
        writeMachineFiles();
        ASSERT_TRUE(PFE::CPlatformEmulatorMGR::createInstance())
            << PFE::CPlatformEmulatorMGR::getStartupError();
        m_window = std::make_unique<CTestThread>("WinThread", 15);
        m_window->run([this] {
            observer = std::make_unique<Observer>();
            announcements = std::make_unique<CAnnouncements>();
        });
        MSGI::startMessaging();
        announce();
        OXF::stepTicks(1);
    }

    void TearDown() override
    {
        if (m_window)
            m_window->run([this] {
                observer.reset();
                announcements.reset();
            });
        m_window.reset();
        PFE::CPlatformEmulatorMGR::deleteInstance();
        CPlatformFixture::TearDown();
    }

    static double graph(const char* name)
    {
        auto* node =
            dynamic_cast<PFE::CExpression*>(IOPI::IIOPointMGR::getInstance()->getIOPoint(name));
        return node != nullptr ? node->getValue() : -1.0;
    }

    std::vector<Observer::CStitch> stitches()
    {
        std::vector<Observer::CStitch> out;
        m_window->run([&] { out.assign(observer->beginStitches(), observer->endStitches()); });
        return out;
    }

    std::unique_ptr<CTestThread> m_window;
    std::unique_ptr<Observer> observer;
    std::unique_ptr<CAnnouncements> announcements;
};

TEST_F(FabricObserverRoad, TheFileAnnouncesTheFabricAndTrackItemsWithAFactor)
{
    std::lock_guard<std::mutex> lock(announcements->mutex);
    for (const char* item :
         {"NeedleBar", "NeedlePosition", "FeedDogXPosition", "FeedDogYPosition", "FeedDogZPosition",
          "FabricPositionX", "FabricPositionY", "Handwheel", "CNSWheel", "TTAMotorAxis",
          "NPXMotorAxis", "FFYMotorAxis", "doMainMotorBrake", "doNbcMagnet", "MainDriveSpeed"})
    {
        SCOPED_TRACE(item);
        const auto found = announcements->factors.find(item);
        ASSERT_NE(found, announcements->factors.end());
        EXPECT_NE(found->second, 0.0);
    }
}

TEST_F(FabricObserverRoad, EachTurnOfTheShaftRecordsOneStitchOfTheFeedStepsLength)
{
    // The feed stepper 400 quarter steps forward: 2.5 mm at 160 quarter steps a millimetre.
    auto* feed = IOPI::IExtendedStepper::castFrom(point("stFabricFeedY"));
    ASSERT_NE(feed, nullptr);
    (void)feed->moveWithResult(400, 2, true, 0);
    feed->startMove();
    const double length = graph("stFabricFeedY");
    ASSERT_NEAR(length, 2.5, 0.01);
    OXF::stepTicks(1);

    // The motor turns at 55 rpm (the low range's lowest speed, about 109 ticks a turn) while
    // its safety circuit is armed.
    playSafetyCircuit(true);
    ASSERT_TRUE(IOPI::IDigitalOutput::castFrom(point("doMainMotorSpeedLow"))->write(1));
    ASSERT_TRUE(IOPI::IAnalogOutput::castFrom(point("aoMainMotor"))->write(3070));
    // The shaft starts at 0 with the needle just in; it enters again half a turn later and then
    // once every turn.
    int ticks = 0;
    while (stitches().size() < 3 && ticks < 400)
    {
        OXF::stepTicks(1);
        ++ticks;
    }
    ASSERT_TRUE(IOPI::IAnalogOutput::castFrom(point("aoMainMotor"))->write(0));
    playSafetyCircuit(false);
    const std::vector<Observer::CStitch> all = stitches();
    ASSERT_EQ(all.size(), 3u) << "after " << ticks << " ticks";
    // From the first entry to the third: two turns of 109 ticks and a few.
    EXPECT_GE(ticks, 2 * 100);
    EXPECT_LE(ticks, 330);
    for (const Observer::CStitch& stitch : all)
    {
        EXPECT_NEAR(stitch.dy, length, 1e-4);
        EXPECT_EQ(stitch.dx, 0.0f);
        EXPECT_EQ(stitch.needlePosition, 0.0f);
    }
}

} // namespace
