// The machine observer on the virtual clock with an EEPROM held in memory: what is counted in
// which run mode, the minute tick with its stores and publications, the operator's resets, and
// statistics that survive a restart.
#include "machine_control/MAC/CMachineObserver.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "platform/oxf/OXF.h"
#include "runtime/tests/MSGITestSupport.h"

#include <map>
#include <memory>

namespace
{

using MAC::CMachineObserver;

// An EEPROM in memory; its contents outlive the observers of one test.
class CMemoryEeprom : public FSAI::IEepromDevice
{
public:
    // A word that was never written makes this return false and leaves value untouched, so a fresh
    // EEPROM differs from one holding zeros. Tests plant words directly in the map before a start.
    bool readHeaderWord(int index, int& value) override
    {
        auto found = words.find(index);
        if (found == words.end())
            return false;
        value = found->second;
        return true;
    }
    bool readParamData(std::string&) override { return false; }
    bool readServiceData(int, std::string&, int) override { return false; }
    // Fails until counters have been written once, so the first start in a test finds no stored
    // statistics.
    bool readCounters(FSAI::CMachineCounters& out) override
    {
        if (!hasCounters)
            return false;
        out = counters;
        return true;
    }
    bool writeHeaderWord(int index, int value) override
    {
        words[index] = value;
        return true;
    }
    bool writeParamData(const std::string&) override { return false; }
    bool writeServiceData(int, const std::string&) override { return false; }
    bool writeCounters(const FSAI::CMachineCounters& in) override
    {
        counters = in;
        hasCounters = true;
        return true;
    }

    std::map<int, int> words;
    FSAI::CMachineCounters counters;
    bool hasCounters = false;
};

class MACMachineObserverTest : public MSGITest::CMessagingFixture
{
protected:
    // The EEPROM must be installed and the MAC thread must exist before start(), because the
    // observer reads its configuration there.
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        // The fixture keeps only a plain pointer. The object is handed to the IEepromDevice
        // singleton, and TearDown ends it through deleteInstance() instead of deleting it here.
        eeprom = new CMemoryEeprom();
        FSAI::IEepromDevice::setInstance(eeprom);
        m_mac = std::make_unique<MSGITest::CTestThread>("MAC", 25);
        m_peer = std::make_unique<MSGITest::CTestThread>("Peer", 20);
        start();
    }
    void TearDown() override
    {
        // Has to come first: stop() runs on the MAC thread, and the observer stores its counts to
        // the EEPROM while terminating, so both must still exist.
        stop();
        m_peer.reset();
        m_mac.reset();
        FSAI::IEepromDevice::deleteInstance();
        CMessagingFixture::TearDown();
    }

    void start()
    {
        m_mac->run([this] {
            observer = new CMachineObserver(m_mac->get());
            observer->initialize(SYMI::CStepTokenPtr());
            observer->readConfiguration();
        });
        // Lets messages sent during the start be delivered before a test looks at published
        // values.
        OXF::waitAllIdle();
    }
    void stop()
    {
        // After a stop the pointer is null, so a second stop without a start in between does
        // nothing.
        if (observer == nullptr)
            return;
        m_mac->run([this] { observer->prepareTerminate(SYMI::CStepTokenPtr()); });
        // Messages caused by prepareTerminate() are worked off while the observer still exists;
        // deleting it in the same step would take it away from under them.
        OXF::waitAllIdle();
        m_mac->run([this] {
            delete observer;
            observer = nullptr;
        });
    }
    void setRunMode(SYMI::ERunModes mode)
    {
        // mode is captured by reference, so this relies on run() finishing the lambda before it
        // returns.
        m_mac->run([&] { observer->setRunMode(mode); });
    }
    void stitches(int n)
    {
        // Calls the observer directly from the test's own thread. With the window name and true,
        // each call is one stitch.
        for (int i = 0; i < n; ++i)
            observer->onWindowReached(CMachineObserver::WINDOW_NAME, true);
    }
    // Steps the virtual clock, so no real time passes. The cast comes before the multiplication to
    // keep the product unsigned.
    void minutes(int n) { OXF::stepMs(static_cast<uint32_t>(n) * CMachineObserver::MINUTE_MS); }
    void requestChange(int id, int32_t value)
    {
        // Sends as another thread would, then waits until all threads are idle so that the
        // observer's answer is already published when the caller checks it.
        m_peer->run([&] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            EXPECT_TRUE(sender.sendLong(id, value));
        });
        OXF::waitAllIdle();
    }
    static int32_t last(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        // -999 stands for a parameter that was never published, which keeps it apart from a
        // published 0.
        return p.isNull() ? -999 : p->getValue(PARI::TEMP, true)->getLong();
    }

    CMemoryEeprom* eeprom = nullptr;
    // Created and deleted on the MAC thread; null between stop() and the next start().
    CMachineObserver* observer = nullptr;

private:
    std::unique_ptr<MSGITest::CTestThread> m_mac;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_F(MACMachineObserverTest, NothingIsCountedOutsideTheCountingModes)
{
    setRunMode(SYMI::Service);
    stitches(10);
    observer->onWindowReached("OtherWindow", true);
    minutes(2);
    EXPECT_EQ(observer->getTotal().stitches.load(), 0);
    EXPECT_EQ(observer->getTotal().powerOnMinutes, 0);
    setRunMode(SYMI::Sewing);
    // In a counting mode a call still counts nothing if the flag is false or the window has
    // another name.
    observer->onWindowReached(CMachineObserver::WINDOW_NAME, false);
    observer->onWindowReached("OtherWindow", true);
    EXPECT_EQ(observer->getTotal().stitches.load(), 0);
}

TEST_F(MACMachineObserverTest, StandingMinutesArePublishedAndStoredEverySixth)
{
    setRunMode(SYMI::Sewing);
    // Taken as a base because the test makes no assumption about stores made during the start.
    const int storesBefore = observer->getStoreCount();
    minutes(5);
    EXPECT_EQ(observer->getStoreCount(), storesBefore);
    EXPECT_EQ(last(468), 5); // published every minute
    minutes(1);
    EXPECT_EQ(observer->getStoreCount(), storesBefore + 1);
    // Minutes 7 to 11 are counted in memory only. The next store would come with minute 12, so the
    // EEPROM still shows 6 while the observer shows 11.
    minutes(5);
    EXPECT_EQ(observer->getSewing().powerOnMinutes, 11);
    EXPECT_EQ(observer->getTotal().powerOnMinutes, 11);
    // No running drive was reported, so the minutes count as power-on time but not as working
    // time.
    EXPECT_EQ(observer->getTotal().workingMinutes, 0);
    EXPECT_EQ(last(469), 11);
    EXPECT_EQ(eeprom->counters.getPowerOnTime(), 6);
}

TEST_F(MACMachineObserverTest, RunningMinutesCountAsWorkingAndArePublishedAtTheStop)
{
    setRunMode(SYMI::Embroidery);
    observer->onDriveState(1);
    OXF::waitAllIdle();
    minutes(2);
    // Two working minutes have passed, but the published value stays 0 until the drive stops; the
    // stop then brings it to 2.
    EXPECT_EQ(last(470), 0);
    observer->onDriveState(0);
    OXF::waitAllIdle();
    EXPECT_EQ(last(470), 2);
    EXPECT_EQ(last(472), 2);
}

TEST_F(MACMachineObserverTest, EmbroideryStitchesCountHalfForMaintenance)
{
    const int32_t before = observer->getMaintenanceStitches();
    setRunMode(SYMI::Sewing);
    stitches(1000);
    setRunMode(SYMI::Embroidery);
    stitches(1000);
    // One minute tick publishes the counts. Maintenance gets 1000 sewing stitches plus half of
    // 1000 embroidery stitches, 1500, while 474 shows all 2000.
    minutes(1);
    EXPECT_EQ(last(491), before + 1500);
    EXPECT_EQ(last(474), 2000);
}

TEST_F(MACMachineObserverTest, OperatorResetsTheSinceCounts)
{
    setRunMode(SYMI::Sewing);
    stitches(300);
    minutes(1);
    // A value other than 0 is no reset, so the count stays at 300.
    requestChange(252, 5);
    EXPECT_EQ(last(491), 300);
    requestChange(252, 0);
    EXPECT_EQ(last(491), 0);
    EXPECT_EQ(last(490), 0);
    // The reset stores the current count as the reference. The count since then is the difference,
    // here 300 - 300 = 0.
    EXPECT_EQ(eeprom->words[11], 300);
    stitches(20);
    // Resets 490 alone. 491 keeps counting from the earlier reset, 320 - 300 = 20, and is up to
    // date without a further minute tick.
    requestChange(254, 0);
    EXPECT_EQ(last(490), 0);
    EXPECT_EQ(last(491), 20);
}

TEST_F(MACMachineObserverTest, StatisticsSurviveARestart)
{
    setRunMode(SYMI::StitchRegulator);
    stitches(40);
    minutes(2);
    stop();                // termination stores what was counted
    eeprom->words[12] = 5; // older than the maintenance reference: raised
    // Word 11 is the maintenance reference and word 12 the lubrication reference. With 10 and 5
    // the start raises the second to 10, and 491 becomes 40 - 10 = 30.
    eeprom->words[11] = 10;
    start();
    EXPECT_EQ(observer->getStitchRegulator().stitches.load(), 40);
    EXPECT_EQ(observer->getTotal().stitches.load(), 40);
    EXPECT_EQ(observer->getTotal().powerOnMinutes, 2);
    EXPECT_EQ(observer->getLubricationReference(), 10);
    EXPECT_EQ(last(491), 30);

    stop();
    eeprom->words[11] = 1000; // beyond the count: lowered to it
    start();
    // Without the limit the count since maintenance would be 40 - 1000, a negative number.
    EXPECT_EQ(observer->getMaintenanceReference(), 40);
}

} // namespace
