// The simulator panel's keys and knobs in the running machine: a key or encoder bus message on
// the real bus reaches, through the real key input control and manual increment encoders, only
// the subscribers of its code, and the key state table follows. Booted in this process by the
// start-up routine on the virtual clock, in a fresh copy of the data folder.
#include "runtime/MSBI/CMsgSimEncoderValueChanged.h"
#include "runtime/MSBI/CMsgSimKeyPressed.h"
#include "runtime/MSBI/CMsgSimKeyReleased.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"
#include "sensors_inputs/KICI/IKeyInputControlMGR.h"
#include "sensors_inputs/MIEI/CMsgMIEEncoderValueChanged.h"
#include "sensors_inputs/MIEI/IManualIncrementEncoderMGR.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using KICI::CMsgKICKeyStateChanged;
using MIEI::CMsgMIEEncoderValueChanged;

// Turns both kinds of report into text lines in one shared list, so a single comparison checks
// content, count and the order between key and encoder reports.
class CPanelProbe : public CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver,
                    public CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver
{
public:
    void receive(const CMsgKICKeyStateChanged& m) override
    {
        add("key " + std::to_string(m.getKeyCode()) + (m.getKeyPressed() ? " down" : " up"));
    }
    void receive(const CMsgMIEEncoderValueChanged& m) override
    {
        add("encoder " + std::to_string(m.getEncoderCode()) + " " + std::to_string(m.getDelta()) +
            "/" + std::to_string(m.getTicksPerRotation()));
    }
    // Hands over the lines gathered so far and leaves the list empty, so a second call returns
    // just what arrived in between.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    // Guards m_lines: the probe lives on the "PanelProbe" thread, while the test body calls take()
    // from its own.
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class PanelInputRoad : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CBootedMachineTest::SetUp());
        m_ui = std::make_unique<MSGITest::CTestThread>("PanelProbe", 0);
        THM::CThreadMGR::getInstance()->registerThread(m_ui->get(), "PanelProbe");
        // The probe is built and subscribed inside run(), on the thread that was registered just
        // before, not on the test's thread.
        m_ui->run([this] {
            m_probe = std::make_unique<CPanelProbe>();
            // Key 600 and encoder 2 are the sole subscriptions; key 601 and encoder 1 stay without
            // one, so the test can show that their messages are filtered out.
            m_probe->registerKey(600, true, false);
            m_probe->registerCode(2, true);
        });
    }
    void TearDown() override
    {
        // The probe goes first, on the thread that created it; after m_ui.reset() there would be
        // no thread left to run this on.
        m_ui->run([this] { m_probe.reset(); });
        m_ui.reset();
        CBootedMachineTest::TearDown();
    }

    void panel(MSBI::IMsg* message)
    {
        MSBI::IMsgBusMGR::findMsgBus()->sendMsg(message);
        // Waits until the machine has worked the message off, so the checks that follow see its
        // effect and successive messages keep their order.
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_ui;
    std::unique_ptr<CPanelProbe> m_probe;
};

TEST_F(PanelInputRoad, PanelKeysAndKnobsReachTheirSubscribersThroughTheRunningMachine)
{
    ASSERT_NE(nullptr, KICI::IKeyInputControlMGR::getInstance());
    EXPECT_NE(nullptr, KICI::IKeyInputControlMGR::getInstance()->getKeyInputControl());
    ASSERT_NE(nullptr, MIEI::IManualIncrementEncoderMGR::getInstance());
    EXPECT_NE(nullptr, MIEI::IManualIncrementEncoderMGR::getInstance()->getEncoder(1));

    panel(new MSBI::CMsgSimKeyPressed(601));
    panel(new MSBI::CMsgSimKeyPressed(600));
    EXPECT_TRUE(CMsgKICKeyStateChanged::getKeyState(600));
    panel(new MSBI::CMsgSimEncoderValueChanged(1, 4));
    panel(new MSBI::CMsgSimEncoderValueChanged(2, -3));
    panel(new MSBI::CMsgSimKeyReleased(600));
    panel(new MSBI::CMsgSimKeyReleased(601));
    EXPECT_FALSE(CMsgKICKeyStateChanged::getKeyState(600));
    // Six messages went in and three lines come out: 601 and encoder 1 leave no trace. The bus
    // message for encoder 2 was given just the code and -3; the 96 ticks per rotation are added on
    // the way to the subscriber.
    EXPECT_EQ(m_probe->take(),
              (std::vector<std::string>{"key 600 down", "encoder 2 -3/96", "key 600 up"}));
}

} // namespace
