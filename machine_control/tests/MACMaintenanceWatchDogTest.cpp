// The reminder check of the maintenance watchdog: which reminder a start gives for the stitch
// counts the observer last published and the stored warning counts, and what it stores.
#include "machine_control/MAC/CMaintenanceWatchDog.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/oxf/OXF.h"
#include "runtime/tests/MSGITestSupport.h"

#include <memory>
#include <optional>

namespace
{

using MAC::CMaintenanceWatchDog;

class MACMaintenanceWatchDogTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        m_peer = std::make_unique<MSGITest::CTestThread>("Peer", 20);
    }
    void TearDown() override
    {
        m_peer.reset();
        CMessagingFixture::TearDown();
    }

    // Plays the observer's part by publishing a count from the peer thread. The wait ensures that
    // the value is the last known one before a check reads it.
    void publish(int id, int32_t value)
    {
        m_peer->run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
        });
        OXF::waitAllIdle();
    }

    // Gives no value when the parameter was never published or is not numeric, so a missing
    // publication cannot be mistaken for a number.
    static std::optional<int32_t> last(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        if (p.isNull() || !p->hasNumericValue(PARI::TEMP, true))
            return std::nullopt;
        return p->getValue(PARI::TEMP, true)->getLong();
    }

    // Runs one start's check on the thread that owns the watchdog's sender.
    void runCheck(CMaintenanceWatchDog& dog)
    {
        m_peer->run([&] { dog.check(); });
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_F(MACMaintenanceWatchDogTest, ServiceReminderFollowsTheWarningCounts)
{
    // One row is one start: the stitch count and stored warning count going in, the published
    // excess and the warning count coming out.
    struct SCase
    {
        int32_t sinceMaintenance;
        uint32_t serviceCount;
        std::optional<int32_t> over; // published TAV_STITCHES_OVER_MAINTENANCE, if any
        uint32_t countAfter;
    };
    // The interval is 2000000 stitches, and the published excess is always measured from the first
    // one: 4000001 gives 2000001, 6000001 gives 4000001. Warning counts 0 and 2 lie below the
    // limit of 3 and still warn; 3 pauses until the count passes 4000000.
    const SCase cases[] = {
        {2000001, 0, 1, 1},            // just past the interval
        {2000001, 2, 1, 3},            // third start
        {2000001, 3, std::nullopt, 3}, // fourth start: pause until twice the interval
        {4000001, 3, 2000001, 4},      // past twice the interval
        {6000001, 9, 4000001, 10},     // beyond three intervals: every start
        {1999999, 0, std::nullopt, 0}, // not yet due
        {100, 4, std::nullopt, 0},     // after a service the count is reset
    };
    // Each round first publishes a new negative number as the excess. If it is still there after
    // the check, nothing was published; a reminder would have replaced it with a positive one.
    int32_t marker = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.sinceMaintenance);
        publish(CMaintenanceWatchDog::OVER_MAINTENANCE_ID, --marker);
        publish(CMaintenanceWatchDog::SINCE_MAINTENANCE_ID, c.sinceMaintenance);
        // Zero keeps lubrication from being due, so only the service reminder is at work.
        publish(CMaintenanceWatchDog::SINCE_LUBRICATION_ID, 0);
        // A new watchdog for each row, since one object checks only once.
        CMaintenanceWatchDog dog;
        CMaintenanceWatchDog::SSettings s;
        s.serviceWarningCount = c.serviceCount;
        dog.setSettings(s);
        runCheck(dog);
        EXPECT_EQ(last(CMaintenanceWatchDog::OVER_MAINTENANCE_ID), c.over ? *c.over : marker);
        EXPECT_EQ(dog.getSettings().serviceWarningCount, c.countAfter);
        // A store is made only when the warning count changes. The pause and the not yet due row
        // expect none, while the reset from 4 to 0 expects one.
        EXPECT_EQ(dog.getStoreCount(), c.countAfter != c.serviceCount ? 1 : 0);
    }
}

TEST_F(MACMaintenanceWatchDogTest, LubricationOnlyWhenNoServiceIsDue)
{
    publish(CMaintenanceWatchDog::SINCE_MAINTENANCE_ID, 2000001);
    // Both reminders would be due here. The service reminder wins, and the marker -1 published
    // next stays untouched.
    publish(CMaintenanceWatchDog::SINCE_LUBRICATION_ID, 200000);
    publish(CMaintenanceWatchDog::OVER_LUBRICATION_ID, -1);
    CMaintenanceWatchDog both;
    runCheck(both);
    EXPECT_EQ(last(CMaintenanceWatchDog::OVER_LUBRICATION_ID), -1);
    EXPECT_EQ(both.getSettings().serviceWarningCount, 1u);

    publish(CMaintenanceWatchDog::SINCE_MAINTENANCE_ID, 10);
    // With service no longer due, a fresh watchdog gives the lubrication reminder. 200000 stitches
    // give an excess of 20000, so its interval is 180000.
    CMaintenanceWatchDog lubrication;
    runCheck(lubrication);
    EXPECT_EQ(last(CMaintenanceWatchDog::OVER_LUBRICATION_ID), 20000);
    EXPECT_EQ(lubrication.getSettings().lubricationWarningCount, 1u);
}

TEST_F(MACMaintenanceWatchDogTest, ChecksOnceAndRefusesZeroLimits)
{
    publish(CMaintenanceWatchDog::SINCE_MAINTENANCE_ID, 2000001);
    publish(CMaintenanceWatchDog::SINCE_LUBRICATION_ID, 0);
    CMaintenanceWatchDog dog;
    CMaintenanceWatchDog::SSettings s;
    // Zero limits are not taken over; the settings read back 3 for both.
    s.serviceWarningLimit = 0;
    s.lubricationWarningLimit = 0;
    dog.setSettings(s);
    runCheck(dog);
    // The second run must change nothing. The count of 1 is still below the limit of 3, so a
    // repeated check would raise it to 2.
    runCheck(dog);
    EXPECT_TRUE(dog.isCheckDone());
    EXPECT_EQ(dog.getSettings().serviceWarningCount, 1u);
    EXPECT_EQ(dog.getSettings().serviceWarningLimit, 3u);
    EXPECT_EQ(dog.getSettings().lubricationWarningLimit, 3u);
}

} // namespace
