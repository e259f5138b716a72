// The thread manager: priorities, default configuration, reuse of left threads, names, and
// the window thread.
#include "platform/oxf/OMThread.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/THM/CThreadInfo.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/THMI/IThreadOwner.h"
#include "runtime/THMI/IWinThread.h"
#include "serialisation/BTI/ITypedWriter.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>

namespace
{

// Holds its own copy of the name, so the pointer from getName stays valid as long as the owner
// lives.
class Owner : public THMI::IThreadOwner
{
public:
    Owner(const char* name, unsigned priority, bool winThread = false)
        : m_name(name), m_priority(priority), m_winThread(winThread)
    {
    }
    const char* getName() const override { return m_name.c_str(); }
    unsigned getPriority() const override { return m_priority; }
    bool wantsWinThread() const override { return m_winThread; }

private:
    std::string m_name;
    unsigned m_priority;
    bool m_winThread;
};

class WinThread : public THMI::IWinThread
{
public:
    // Starts the thread on the first call and returns the same one afterwards, which is how
    // several owners come to share it.
    OMThread* getThread() override
    {
        if (!m_thread.isRunning()) [[maybe_unused]]
            bool started = m_thread.start();
        return &m_thread;
    }
    void stop() override { m_thread.stop(); }

private:
    OMThread m_thread{"WinThread"};
};

// Keeps what is written as "id name" pairs, one per line.
class CPairWriter : public BTI::ITypedWriter
{
public:
    std::string text;

    void flush() override {}
    int getCurrentPos() override { return static_cast<int>(text.size()); }
    bool isOk() override { return true; }
    using BTI::ITypedWriter::write;
    // The id ends in a space and the name in a line end, so an id followed by a name makes one
    // complete line.
    ITypedWriter& write(uint32_t value) override { return add(std::to_string(value) + " "); }
    ITypedWriter& write(const std::string& value) override { return add(value + "\n"); }
    // This and the other overloads that add "?" make a value written with an unexpected type
    // visible when the text is compared.
    ITypedWriter& write(char) override { return add("?"); }
    ITypedWriter& write(const BTI::CByteArray&) override { return add("?"); }
    ITypedWriter& write(uint16_t) override { return add("?"); }
    ITypedWriter& write(int16_t) override { return add("?"); }
    ITypedWriter& write(int32_t) override { return add("?"); }
    ITypedWriter& write(float) override { return add("?"); }
    ITypedWriter& write(double) override { return add("?"); }
    ITypedWriter& write(unsigned char) override { return add("?"); }
    void setCurrentPos(int) override {}
    void writeBytes(const void*, int) override {}
    void writeChars(const char*, int) override {}

private:
    ITypedWriter& add(const std::string& part)
    {
        text += part;
        return *this;
    }
};

// Every test gets a fresh manager, so threads and names left by one test cannot be met by the
// next.
class THMThreadMGR : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The services are set only if there are none yet, and they stay in place after the suite.
        // The manager is created later, in SetUp.
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }
    void SetUp() override { THM::CThreadMGR::createInstance(); }
    void TearDown() override { THM::CThreadMGR::deleteInstance(); }

    THM::CThreadMGR& mgr() { return *THM::CThreadMGR::getInstance(); }
    std::string nameOf(const THMI::IThreadOwner& owner)
    {
        std::string name;
        return mgr().getThreadName(name, owner.getThread()->getOsId());
    }
};

TEST_F(THMThreadMGR, PrioritiesMapOntoTheOperatingSystemBands)
{
    // Covers both edges of the bands: 31 alone, 29 to 30, 27 to 28, 21 to 26, 11 to 20 and 0 to
    // 10. A higher configured number gives a lower operating-system number.
    const std::pair<uint32_t, int> cases[] = {{31, -15}, {30, -2}, {29, -2}, {28, -1},
                                              {27, -1},  {26, 0},  {21, 0},  {20, 1},
                                              {11, 1},   {10, 2},  {1, 2},   {0, 2}};
    for (auto [priority, expected] : cases)
        EXPECT_EQ(THM::CConfigurationItem::mapPriority(priority), expected) << priority;
}

TEST_F(THMThreadMGR, OwnerWithoutConfigurationRunsOnItsOwnDefaultThread)
{
    // 13 and 20 lie in the same band, yet each owner must get a thread of its own.
    Owner ums("UMS", 13);
    Owner ccv("CCV", 20);
    mgr().registerThreadOwner(&ums);
    mgr().registerThreadOwner(&ccv);
    ASSERT_TRUE(ums.hasThread());
    EXPECT_NE(ums.getThread(), ccv.getThread());
    EXPECT_TRUE(ums.getThread()->isRunning());
    EXPECT_EQ(ums.getThread()->getPriority(), 1);
    EXPECT_EQ(ums.getThread()->getQueueSize(), 100u);
    EXPECT_EQ(nameOf(ums), "UMS");
    EXPECT_EQ(mgr().getThreadPriority(ums.getThread()->getOsId()), 1);
    EXPECT_EQ(mgr().findThread(ums.getThread()->getOsId()), ums.getThread());

    std::string report;
    EXPECT_TRUE(mgr().reportMissingConfiguration(report));
    EXPECT_EQ(report, "Configuration file 'ThreadOwnerData.xml' not found");

    std::list<THMI::IWorkingThread*> urgent;
    // Both owners map to priority 1, so both threads are returned. The case does not show how
    // threads of another priority are treated.
    mgr().getWorkingThreads(urgent, 1);
    EXPECT_EQ(urgent.size(), 2u);
    mgr().unregisterThreadOwner(&ums);
    mgr().unregisterThreadOwner(&ccv);
}

TEST_F(THMThreadMGR, ThreadLeftByItsOwnerIsReusedAndRenamed)
{
    Owner first("PFE", 13);
    mgr().registerThreadOwner(&first);
    // Thread and id are kept here because getThread may not be called on the owner once it has
    // been unregistered.
    OMThread* thread = first.getThread();
    const uint32_t id = thread->getOsId();
    mgr().unregisterThreadOwner(&first);
    EXPECT_FALSE(first.hasThread());
    EXPECT_EQ(mgr().findThread(id), nullptr);
    std::string name;
    EXPECT_EQ(mgr().getThreadName(name, id), "No Owner");

    // The new owner has a different priority on purpose. The reused thread must take on 28, which
    // maps to -1, instead of keeping the 1 it had from 13.
    Owner mac("MAC", 28);
    mgr().registerThreadOwner(&mac);
    EXPECT_EQ(mac.getThread(), thread);
    EXPECT_EQ(mgr().getThreadName(name, id), "MAC");
    EXPECT_EQ(thread->getPriority(), -1);
    EXPECT_EQ(mgr().findThread(id), thread);
    mgr().unregisterThreadOwner(&mac);
}

TEST_F(THMThreadMGR, NamesOfRegisteredAndUnknownThreads)
{
    std::string name;
    // The test never registers the calling thread itself; it is the thread on which SetUp created
    // the manager.
    EXPECT_EQ(mgr().getThreadName(name, OMThread::getCurrentOsId()), "Main");
    // An unknown id gives a placeholder name here, whereas getThreadPriority ends the process for
    // the same id.
    EXPECT_EQ(mgr().getThreadName(name, 0xFFFFFFF0u), "???");
    OMThread dispatcher("dispatcher");
    ASSERT_TRUE(dispatcher.start());
    mgr().registerThread(&dispatcher, "SYM");
    EXPECT_EQ(mgr().getThreadName(name, dispatcher.getOsId()), "SYM");
    // A name without configuration gets priority 0 and so the most urgent band.
    EXPECT_EQ(dispatcher.getPriority(), 2);
    EXPECT_EQ(mgr().getThreadPriority(dispatcher.getOsId()), 2);
}

TEST_F(THMThreadMGR, WindowThreadOwnersShareTheWindowThread)
{
    WinThread winThread;
    // The instance is a local object, so stopInstance has to take it out before the test returns.
    THMI::IWinThread::setInstance(&winThread);
    Owner uui("UUI", 30, true);
    Owner uic("UIC", 30, true);
    mgr().registerThreadOwner(&uui);
    mgr().registerThreadOwner(&uic);
    EXPECT_EQ(uui.getThread(), uic.getThread());
    EXPECT_EQ(nameOf(uui), "WinThread");
    // Priority 30 would map to -2 on a working thread. The shared window thread has 2 instead, so
    // the owners' own priority is not applied to it.
    EXPECT_EQ(uui.getThread()->getPriority(), 2);
    mgr().unregisterThreadOwner(&uui);
    // Unlike the owner of a working thread, a window thread owner still has its thread after
    // unregistering.
    EXPECT_TRUE(uui.hasThread());
    THMI::IWinThread::stopInstance();
    EXPECT_FALSE(THMI::IWinThread::hasInstance());
}

TEST_F(THMThreadMGR, ThreadNamesAreWrittenWorkersFirstThenNamedThreadsEachInIdOrder)
{
    Owner ums("UMS", 13);
    Owner ccv("CCV", 20);
    mgr().registerThreadOwner(&ums);
    mgr().registerThreadOwner(&ccv);
    OMThread dispatcher("dispatcher");
    ASSERT_TRUE(dispatcher.start());
    mgr().registerThread(&dispatcher, "SYM");

    // The operating system chooses the ids, so the expected order cannot be written down in
    // advance. The maps sort by id, as the output must, and are kept apart so that all workers
    // come first.
    std::map<uint32_t, std::string> workers{{ums.getThread()->getOsId(), "UMS"},
                                            {ccv.getThread()->getOsId(), "CCV"}};
    const std::map<uint32_t, std::string> named{{OMThread::getCurrentOsId(), "Main"},
                                                {dispatcher.getOsId(), "SYM"}};
    std::string expected;
    for (const auto& [id, name] : workers)
        expected += std::to_string(id) + " " + name + "\n";
    for (const auto& [id, name] : named)
        expected += std::to_string(id) + " " + name + "\n";
    CPairWriter writer;
    mgr().writeThreadNames(writer);
    EXPECT_EQ(writer.text, expected);

    THM::CThreadInfo info;
    info.init(ums.getThread());
    EXPECT_EQ(info.getThread(), ums.getThread());
    EXPECT_EQ(info.getPriority(), 1);
    // In this style the child process runs the test again from its start instead of going on from
    // a fork, which matters because several threads are already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern accepts any line number, so moving code within that file does not break the
    // test.
    EXPECT_DEATH(THM::CThreadInfo().init(nullptr), "CThreadInfo\\.cpp:[0-9]+\\) broken invariant");
    // This thread is running but was never registered with the manager, which shows that a started
    // thread alone is not enough for init.
    OMThread stranger("stranger");
    ASSERT_TRUE(stranger.start());
    EXPECT_DEATH(THM::CThreadInfo().init(&stranger),
                 "CThreadInfo\\.cpp:[0-9]+\\) broken invariant");
    mgr().unregisterThreadOwner(&ums);
    mgr().unregisterThreadOwner(&ccv);
}

TEST_F(THMThreadMGR, BrokenInvariantsEndTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The report names the file, the line and the broken expression.
    EXPECT_DEATH(mgr().registerThreadOwner(nullptr), "CThreadMGR\\.cpp:[0-9]+\\) owner != nullptr");
    // The patterns quote the checked expressions, so renaming a member or rewording such a check
    // has to be followed here.
    EXPECT_DEATH(mgr().getThreadPriority(0xFFFFFFF0u),
                 "CThreadMGR\\.cpp:[0-9]+\\) item != m_configuration\\.end\\(\\)");
    // SetUp has already created the manager, so this is a second creation without a deleteInstance
    // in between.
    EXPECT_DEATH(THM::CThreadMGR::createInstance(),
                 "CThreadMGR\\.cpp:[0-9]+\\) s_threadMGRInstance == nullptr");
    // An owner that was never registered has no thread. Code that is not sure of it has to ask
    // hasThread first.
    EXPECT_DEATH(Owner("X", 1).getThread(), "IThreadOwner\\.cpp:[0-9]+\\) m_thread != nullptr");
}

} // namespace
