// Receivers on the thread manager's working threads: delivery follows the priorities of the
// owners' configuration, as the thread manager reports them.
#include "MSGITestSupport.h"

#include "runtime/MSGI/CMsgXXXYYY.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/THMI/IThreadOwner.h"

#include <mutex>
#include <string>
#include <vector>

namespace
{

using MSGI::CMsgXXXYYY;

// Checks that one message reaches receivers on four working threads in the order set by their
// owners' priorities. Each owner is registered with the thread manager, which provides the thread,
// and a receiver is made on that thread. A fifth owner's thread then sends, and each receiver
// appends its name to a shared log that gives the order. Teardown runs on the same threads before
// their owners are unregistered.
class CMsgThreadOwner : public THMI::IThreadOwner
{
public:
    CMsgThreadOwner(std::string name, unsigned priority)
        : m_name(std::move(name)), m_priority(priority)
    {
    }
    const char* getName() const override { return m_name.c_str(); }
    unsigned getPriority() const override { return m_priority; }

private:
    std::string m_name;
    unsigned m_priority;
};

class CMsgOwnerReceiver : public CMsgXXXYYY::CMsgXXXYYYReceiver
{
public:
    CMsgOwnerReceiver(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log)
    {
        // The shared log has no lock and is read as soon as the sender's thread is done, so the
        // test relies on synchronous delivery.
        setSynchronous(true);
    }
    void receive(const CMsgXXXYYY&) override { m_log.push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class MSGIThreadManagerTest : public MSGITest::CMessagingFixture
{
protected:
    // The thread manager is created on a running framework, and TearDown() deletes it before the
    // framework ends.
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        THM::CThreadMGR::createInstance();
    }
    void TearDown() override
    {
        THM::CThreadMGR::deleteInstance();
        MSGITest::CMessagingFixture::TearDown();
    }
};

TEST_F(MSGIThreadManagerTest, DeliveryFollowsTheConfiguredPrioritiesOfTheOwners)
{
    // Registered in this order; delivered 25, 13, 9, then 29 (operating-system 0, 1, 2, -2).
    std::vector<CMsgThreadOwner> owners = {
        {"MSGI29", 29}, {"MSGI9", 9}, {"MSGI25", 25}, {"MSGI13", 13}};
    CMsgThreadOwner senderOwner("MSGISender", 20);
    THM::CThreadMGR& manager = *THM::CThreadMGR::getInstance();
    std::vector<std::string> log;
    // Sized up front with null pointers, so each thread fills its own element and the vector never
    // reallocates.
    std::vector<std::unique_ptr<CMsgOwnerReceiver>> receivers(owners.size());
    for (std::size_t i = 0; i < owners.size(); ++i)
    {
        manager.registerThreadOwner(&owners[i]);
        MSGITest::CThreadRunner runner(owners[i].getThread());
        runner.run([&, i] {
            receivers[i] = std::make_unique<CMsgOwnerReceiver>(owners[i].getName(), log);
            // The message system's view of the thread is the thread manager's.
            const uint32_t id = MSGI::IThreadDirectory::getCurrentThreadId();
            EXPECT_EQ(MSGI::IThreadDirectory::getInstance().findThread(id), manager.findThread(id));
            // The comparison is unsigned: an operating-system priority of -2 becomes 4294967294,
            // which fits MSGI29 coming last in an ascending order.
            EXPECT_EQ(receivers[i]->getPriority(),
                      static_cast<uint32_t>(manager.getThreadPriority(id)));
        });
    }
    manager.registerThreadOwner(&senderOwner);
    MSGITest::CThreadRunner(senderOwner.getThread()).run([] {
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        EXPECT_TRUE(sender.trySend(1));
    });

    EXPECT_EQ(log, (std::vector<std::string>{"MSGI25", "MSGI13", "MSGI9", "MSGI29"}));
    for (std::size_t i = 0; i < owners.size(); ++i)
    {
        // A receiver belongs to the thread that made it, so it is destroyed there, while its owner
        // is still registered.
        MSGITest::CThreadRunner(owners[i].getThread()).run([&, i] { receivers[i].reset(); });
        manager.unregisterThreadOwner(&owners[i]);
    }
    manager.unregisterThreadOwner(&senderOwner);
}

} // namespace
