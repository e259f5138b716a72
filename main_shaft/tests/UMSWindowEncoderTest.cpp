// The window encoder manager, its windows and the speed components on a test thread, against
// a hand-driven machine position point.
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IMachinePosition.h"
#include "main_shaft/UMS/CManager2Encoder.h"
#include "main_shaft/UMS/CSpeedMeasuring.h"
#include "main_shaft/UMS/CSpeedMsgHandler.h"
#include "main_shaft/UMS/CSpeedSensorKR.h"
#include "main_shaft/UMS/CSyncObservers.h"
#include "main_shaft/UMS/CWindow2Msg.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMS/evUMSEncoder.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/SERI/CTextFileInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <tuple>

namespace
{

using UMS::CManager2Encoder;
using UMS::CTrigger2Encoder;
using UMS::CWindow2Encoder;
using UMS::CWindowEncoderManager;

class CFakePosition : public IOPI::IMachinePosition
{
public:
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    bool getPosition(int& position) override
    {
        position = m_position;
        return true;
    }
    bool isSynchronized(bool& s) override
    {
        s = true;
        return true;
    }
    bool enablePositionCB(int32_t p) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_enabled.insert(p).second;
    }
    bool setPositionParameter(IOPI::IInterruptCB* cb) override
    {
        m_callback = cb;
        return true;
    }
    bool requestPosition(IOPI::IInterruptCB*) override { return true; }
    void cancelRequest(OMThread*) override {}
    bool disablePositionCB(int32_t p) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_enabled.erase(p) == 1;
    }

    // Steps one position at a time, reporting every enabled position passed.
    void step(int count, int size)
    {
        const int dir = count >= 0 ? 1 : -1;
        for (int i = 0; i != count; i += dir)
        {
            const int position = (m_position + dir + size) % size;
            m_position = position;
            bool enabled = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                enabled = m_enabled.count(position) != 0;
            }
            if (enabled && m_callback != nullptr)
            {
                m_callback->onInterruptData(position, dir > 0 ? 1 : 0);
            }
        }
    }

    // Written by the test, read on the main-shaft thread.
    std::atomic<int> m_position{0};
    std::mutex m_mutex;
    std::set<int32_t> m_enabled;
    IOPI::IInterruptCB* m_callback = nullptr;
};

class CFakeInput : public IOPI::IDigitalInput
{
public:
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    bool read(int& value) override
    {
        value = m_value;
        return true;
    }
    bool setInterruptCB(IOPI::IInterruptCB*) override { return true; }
    uint32_t getRangeMax() override { return 1; }
    uint32_t getRangeMin() override { return 0; }
    int m_value = 1;
};

class CFakeSpeedSensor : public UMS::ISpeedSensor
{
public:
    long getSpeedFactorPercent() override { return 90; }
    long getSpeed() override { return m_speed; }
    long m_speed = 0;
};

struct SNote
{
    std::string name;
    bool inWindow;
    long direction;
    unsigned long windowTime;
    int client;
    bool operator==(const SNote&) const = default;
};

class CRecorder : public UMS::CWindowCB
{
public:
    CRecorder(std::vector<SNote>& log, int id) : m_log(log), m_id(id) {}
    void onWindow(const std::string& name, bool inWindow, long direction, unsigned long time,
                  void*) override
    {
        m_log.push_back({name, inWindow, direction, time, m_id});
    }
    std::vector<SNote>& m_log;
    int m_id;
};

class CMinTimeRecorder : public UMS::CMinTimeCB
{
public:
    void onWindowTimeChanged(CManager2Encoder*) override { ++changed; }
    void addWindow(CManager2Encoder*) override { ++added; }
    void removeWindow(CManager2Encoder*) override { ++removed; }
    int changed = 0, added = 0, removed = 0;
};

class UMSWindowEncoderTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("IO_MachinePosition", &m_point);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("diUmsAbDirection", &m_direction);
        m_ums = std::make_unique<MSGITest::CTestThread>("UMS", 13);
        m_manager = std::make_unique<CWindowEncoderManager>(m_ums->get());
        m_manager->setEncoderSize(10);
    }

    void TearDown() override
    {
        m_ums->run([&] { m_manager.reset(); });
        m_ums.reset();
        IOPI::IIOPointMGR::deleteInstance();
        CMessagingFixture::TearDown();
    }

    void addWindow(const std::string& name, unsigned long start, unsigned long stop)
    {
        m_manager->addWindow(name, std::make_unique<CWindow2Encoder>(start, stop));
    }

    void init()
    {
        m_manager->setMinTimeCB(&m_minTime);
        std::string error;
        ASSERT_TRUE(m_manager->initialize(error)) << error;
    }

    void flush()
    {
        m_ums->run([] {});
    }

    CFakePosition m_point;
    CFakeInput m_direction;
    CFakeSpeedSensor m_sensor;
    CMinTimeRecorder m_minTime;
    std::unique_ptr<MSGITest::CTestThread> m_ums;
    std::unique_ptr<CWindowEncoderManager> m_manager;
    std::vector<SNote> m_log;
};

TEST_F(UMSWindowEncoderTest, WrappingWindowGeometryAndBackwardEdges)
{
    addWindow("W", 8, 2);
    init();
    CManager2Encoder* w = m_manager->findWindow("W");
    EXPECT_EQ(w->getLength(), 5u);
    auto* window = static_cast<CWindow2Encoder*>(w);
    EXPECT_EQ(window->getEnteringEdge()->getIndex(), 8u);
    EXPECT_EQ(window->getLeavingEdge()->getIndex(), 3u);
    for (unsigned long p = 0; p < 10; ++p)
    {
        EXPECT_EQ(w->contains(p), p >= 8 || p <= 2) << p;
    }
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    m_ums->run([&] {
        rec.registerWindow("W", true, false);
        m_manager->synchronize(5, true);
        w->onEdge(3, false); // position 2: inside
        w->onEdge(8, false); // position 7: outside
    });
    ASSERT_EQ(m_log.size(), 3u);
    EXPECT_FALSE(m_log[0].inWindow);
    EXPECT_EQ(m_log[1], (SNote{"W", true, -1, 0, 1}));
    EXPECT_EQ(m_log[2], (SNote{"W", false, -1, 0, 1}));
    m_ums->run([&] { rec.registerWindow("W", false, false); });
}

TEST_F(UMSWindowEncoderTest, WholeTurnWindowNeverAttachesAndReportsInsideAtOnce)
{
    addWindow("All", 0, 9);
    init();
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    m_ums->run([&] { rec.registerWindow("All", true, true); });
    EXPECT_TRUE(m_point.m_enabled.empty());
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_TRUE(m_log[0].inWindow);
    EXPECT_EQ(m_minTime.added, 0);
    m_ums->run([&] { rec.registerWindow("All", false, false); });
}

TEST_F(UMSWindowEncoderTest, NothingBeforeSynchronisationThenEdgesInOrder)
{
    addWindow("W", 2, 4);
    init();
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    m_ums->run([&] { rec.registerWindow("W", true, true); });
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_point.m_enabled, (std::set<int32_t>{2, 5}));
    m_point.step(3, 10); // crosses edge 2 unsynchronised: dropped
    flush();
    EXPECT_TRUE(m_log.empty());
    // Level 0: backward, so position 3 decides from 2 (inside).
    m_ums->run([&] { m_manager->synchronize(3, false); });
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0], (SNote{"W", true, -1, 0, 1}));
    m_log.clear();
    // Several turns queued while the thread is busy: every crossing arrives, in order.
    m_ums->post([&] {
        m_point.step(30, 10);
        m_point.step(-10, 10);
    });
    flush(); // the steps ran; their crossings queue behind this
    flush();
    ASSERT_EQ(m_log.size(), 8u);
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(m_log[i].inWindow, i % 2 == 1) << i;
        EXPECT_EQ(m_log[i].direction, 1);
    }
    // Backward, the point reports the position reached and the window decides the one before.
    EXPECT_EQ(m_log[6], (SNote{"W", false, -1, 0, 1}));
    EXPECT_EQ(m_log[7], (SNote{"W", true, -1, 0, 1}));
    EXPECT_EQ(UMS::CEncoderEventPool::instance().getInUse(), 0u);
    EXPECT_GE(UMS::CEncoderEventPool::instance().getHighWaterMark(), 8u);
    EXPECT_EQ(m_manager->getLostCrossings(), 0u);
    m_ums->run([&] { rec.registerWindow("W", false, false); });
}

TEST_F(UMSWindowEncoderTest, SubscribersInOrderAndEdgesReleasedAfterTheLast)
{
    addWindow("W", 2, 4);
    m_manager->addWindow("T", std::make_unique<CTrigger2Encoder>(7));
    init();
    CRecorder a(m_log, 1), b(m_log, 2);
    a.setManager(m_manager.get());
    b.setManager(m_manager.get());
    m_ums->run([&] {
        m_manager->synchronize(0, true);
        a.registerWindow("W", true, false);
        b.registerWindow("W", true, false);
        a.registerWindow("T", true, false);
    });
    EXPECT_EQ(m_minTime.added, 1);
    m_point.step(8, 10);
    flush();
    ASSERT_EQ(m_log.size(), 5u);
    EXPECT_EQ(m_log[0].client, 1);
    EXPECT_EQ(m_log[1].client, 2);
    EXPECT_TRUE(m_log[1].inWindow);
    EXPECT_FALSE(m_log[3].inWindow);
    EXPECT_EQ(m_log[4], (SNote{"T", true, 1, 0, 1}));
    m_ums->run([&] { a.registerWindow("W", false, false); });
    EXPECT_EQ(m_point.m_enabled, (std::set<int32_t>{2, 5, 7}));
    m_ums->run([&] {
        b.registerWindow("W", false, false);
        a.registerWindow("T", false, false);
    });
    EXPECT_TRUE(m_point.m_enabled.empty());
    EXPECT_EQ(m_minTime.removed, 1);
}

TEST_F(UMSWindowEncoderTest, MinimumTimeGivesMaximumSpeed)
{
    addWindow("W", 0, 4);
    init();
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    CManager2Encoder* w = m_manager->findWindow("W");
    m_ums->run([&] {
        rec.setWindowMinTime("W", 50000, true); // inactive: not applied
        EXPECT_EQ(w->getMinTimeUs(), 0u);
        rec.registerWindow("W", true, false);
        rec.setWindowMinTime("W", 50000, true);
        EXPECT_EQ(w->getMinTimeUs(), 52300u);
        EXPECT_EQ(w->getMaxSpeed(), 570u);
        EXPECT_TRUE(w->getUseBrake());
        rec.setWindowMinTime("W", 0, false);
        EXPECT_EQ(w->getMaxSpeed(), 2147483647u);
        rec.setWindowMaxSpeed("W", 300, false);
        EXPECT_EQ(w->getMaxSpeed(), 300u);
        rec.registerWindow("W", false, false);
    });
    EXPECT_EQ(m_minTime.changed, 3);
}

TEST_F(UMSWindowEncoderTest, InitialisationNamesWhatIsWrong)
{
    const std::vector<std::tuple<unsigned long, unsigned long, std::string>> cases = {
        {0, 2, "EncoderSize 0"},
        {10, 10, "Start 10"},
    };
    for (const auto& [size, start, text] : cases)
    {
        m_ums->run([&] { m_manager.reset(); });
        m_manager = std::make_unique<CWindowEncoderManager>(m_ums->get());
        m_manager->setEncoderSize(size);
        addWindow("W", start, 2);
        std::string error;
        EXPECT_FALSE(m_manager->initialize(error));
        EXPECT_NE(error.find(text), std::string::npos) << error;
    }
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("diUmsAbDirection");
    m_ums->run([&] { m_manager.reset(); });
    m_manager = std::make_unique<CWindowEncoderManager>(m_ums->get());
    std::string error;
    EXPECT_FALSE(m_manager->initialize(error));
    EXPECT_NE(error.find("diUmsAbDirection"), std::string::npos);
}

TEST_F(UMSWindowEncoderTest, SyncObserversRunOnTheShaftThread)
{
    addWindow("W", 2, 4);
    init();
    CRecorder rec(m_log, 1);
    rec.setManager(m_manager.get());
    m_ums->run([&] { rec.registerWindow("W", true, true); });
    // Reported from another thread with level 0: position 3 decides from 2, inside.
    m_manager->getSyncObserver()->onInterruptData(3, 0);
    flush();
    EXPECT_TRUE(m_manager->isSynchronized());
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0], (SNote{"W", true, -1, 0, 1}));
    m_manager->getSyncLostObserver()->onInterruptData(0, 1);
    flush();
    EXPECT_EQ(m_manager->getSyncErrors(), 1u);
    m_ums->run([&] { rec.registerWindow("W", false, false); });
}

class CReachedLog : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override
    {
        notes.push_back({message.getWindowName(), message.getInWindow(), message.getDirection(),
                         static_cast<unsigned long>(message.getWindowTimeUs()), 0});
    }
    std::vector<SNote> notes;
};

TEST_F(UMSWindowEncoderTest, WindowsReachTheSystemAsMessages)
{
    addWindow("USC_NeedleStopTop", 2, 4);
    init();
    std::unique_ptr<UMS::CWindow2Msg> bridge;
    m_ums->run([&] {
        bridge = std::make_unique<UMS::CWindow2Msg>();
        bridge->setManager(m_manager.get());
        m_manager->synchronize(0, true);
    });
    MSGITest::CTestThread peer("USC", 20);
    std::unique_ptr<CReachedLog> log;
    peer.run([&] {
        log = std::make_unique<CReachedLog>();
        log->registerWindow("USC_NeedleStopTop", 50000);
        log->registerWindow("NoSuchWindow");
    });
    OXF::waitAllIdle();
    EXPECT_EQ(bridge->getRefusedNames(), 1u);
    EXPECT_EQ(m_manager->findWindow("USC_NeedleStopTop")->getMinTimeUs(), 52300u);
    m_point.step(3, 10);
    OXF::waitAllIdle();
    OXF::waitAllIdle();
    peer.run([&] {
        ASSERT_EQ(log->notes.size(), 2u);
        EXPECT_FALSE(log->notes[0].inWindow); // the state at registration
        EXPECT_EQ(log->notes[1].name, "USC_NeedleStopTop");
        EXPECT_TRUE(log->notes[1].inWindow);
        EXPECT_EQ(log->notes[1].direction, 1);
        log.reset();
    });
    OXF::waitAllIdle();
    m_ums->run([&] { bridge.reset(); });
}

class CPositionLog : public UMS::CPropagatePosParam
{
public:
    using CPropagatePosParam::CPropagatePosParam;
    std::vector<float> angles;
    std::vector<std::pair<int, bool>> bits;

protected:
    void publishAngle(float angle) override { angles.push_back(angle); }
    void publishBit(int id, bool value) override { bits.emplace_back(id, value); }
};

TEST_F(UMSWindowEncoderTest, PositionPropagationPublishesChanges)
{
    init();
    CFakeInput absolute;
    absolute.m_value = 7;
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("eDI_AbsoluteMachinePosition", &absolute);
    CPositionLog propagation(m_manager.get());
    m_point.m_position = 5;
    propagation.start();
    propagation.propagate(); // unchanged: nothing
    EXPECT_EQ(propagation.angles, (std::vector<float>{180.0F}));
    EXPECT_EQ(propagation.bits, (std::vector<std::pair<int, bool>>{{PARI::SRC_PPRINT_1, true},
                                                                   {PARI::SRC_PPRINT_2, true}}));
    absolute.m_value = 2;
    propagation.propagate();
    EXPECT_EQ(propagation.bits.back(), (std::pair<int, bool>{PARI::SRC_PPRINT_1, false}));
    propagation.onDriveState(1);
    EXPECT_FALSE(propagation.isPublishing());
    propagation.onDriveState(0);
    EXPECT_TRUE(propagation.isPublishing());
    IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("eDI_AbsoluteMachinePosition");
}

TEST_F(UMSWindowEncoderTest, TheMachineWindowTableLoadsAndResolves)
{
    const char* source = std::getenv("T52_SOURCE_DIR");
    const std::string file =
        std::string(source != nullptr ? source : ".") + "/data/V/UMS_WindowEncoderManager1.xml";
    m_ums->run([&] { m_manager.reset(); });
    m_manager = std::make_unique<CWindowEncoderManager>(m_ums->get());
    if (FSAI::IAbstractFactory::getInstance() == nullptr)
    {
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    }
    SERI::CTextFileInput input(file, "", 2, false);
    ASSERT_TRUE(input.isOk());
    input.readComplexType(*m_manager);
    ASSERT_TRUE(input.isOk());
    EXPECT_EQ(m_manager->getEncoderSize(), 144u);
    init();
    for (const char* name : {"USC_NeedleStopTop", "MMP_SpeedMeasuring", "MAC_Stitchcounter",
                             "CCV_NeedleTop", "UMS_ObserveHammer"})
    {
        EXPECT_TRUE(m_manager->hasWindow(name)) << name;
    }
    EXPECT_EQ(m_manager->findWindow("USC_NeedleStopTop")->getLength(), 9u);
    EXPECT_STREQ(m_manager->findWindow("MAC_Stitchcounter")->getName(), "UMS_Trigger2Encoder");
}

class CSpeedLog : public UMS::ISpeedMeasureCB
{
public:
    void onSpeedMeasured(unsigned long rpm) override { speeds.push_back(rpm); }
    std::vector<unsigned long> speeds;
};

TEST_F(UMSWindowEncoderTest, SpeedMeasuringFromPositionAndEntries)
{
    addWindow("MMP_SpeedMeasuring", 0, 1);
    init();
    CSpeedLog log;
    m_ums->run([&] {
        m_manager->synchronize(0, true);
        m_point.m_position = 2;
        m_sensor.m_speed = 300;
        UMS::CSpeedMeasuring measuring(500, &log, m_manager.get());
        m_point.m_position = 7;
        measuring.measure(); // 5 positions in 500 ms on 10: 300 rpm
        measuring.measure(); // forward, same position, no entry: 0
        m_sensor.m_speed = 0;
        measuring.measure(); // standing: 0 is handed on
        m_sensor.m_speed = 300;
        m_point.m_position = 2;
        measuring.onWindow("MMP_SpeedMeasuring", true, 1, 0, nullptr);
        measuring.onWindow("MMP_SpeedMeasuring", false, 1, 0, nullptr);
        measuring.measure(); // 7 -> 2 over the window: 5 positions, 300
    });
    EXPECT_EQ(log.speeds, (std::vector<unsigned long>{300, 0, 0, 300}));
    // Faster than 5000 rpm is dropped: 9 positions in a 5 ms interval.
    m_ums->run([&] {
        UMS::CSpeedMeasuring fast(5, &log, m_manager.get());
        m_point.m_position = 1;
        fast.measure();
        EXPECT_EQ(fast.getLastSpeed(), 0u);
    });
    EXPECT_EQ(log.speeds.size(), 4u);
}

TEST_F(UMSWindowEncoderTest, SpeedSensorPeriodAndMoveDetection)
{
    EXPECT_EQ(UMS::CSpeedSensorKR::periodToRpm(1), 214566);
    EXPECT_EQ(UMS::CSpeedSensorKR::periodToRpm(0), 0);
    // A zero period: the move detection tells creeping from standing.
    addWindow("W", 0, 1);
    init();
    UMS::CSpeedSensorKR::CMoveDetection detection(m_manager.get());
    m_point.m_position = 3;
    detection.start();
    detection.sample();
    EXPECT_FALSE(detection.hasMoved());
    m_point.m_position = 4;
    detection.sample();
    EXPECT_TRUE(detection.hasMoved());
    detection.sample();
    EXPECT_FALSE(detection.hasMoved());
}

class CPublishLog : public UMS::CSpeedMsgHandler
{
public:
    std::vector<long> published;

protected:
    void publish(long rpm) override { published.push_back(rpm); }
};

TEST_F(UMSWindowEncoderTest, SpeedPublicationWithHysteresis)
{
    addWindow("MMP_SpeedMeasuring", 0, 1);
    init();
    CPublishLog handler;
    m_ums->run([&] {
        handler.start(m_manager.get());
        for (unsigned long rpm : {100UL, 102UL, 103UL, 101UL, 100UL})
        {
            handler.onSpeedMeasured(rpm);
        }
        handler.getSpeedMeasuring()->registerWindow(UMS::CSpeedMeasuring::kWindowName, false,
                                                    false);
    });
    EXPECT_EQ(handler.published, (std::vector<long>{0, 100, 103, 100}));
}

} // namespace
