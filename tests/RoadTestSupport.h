// What the road tests of the actuators share: a machine booted in this process on the virtual
// clock, a probe thread that holds the senders and receivers a test plays with, the emulator's
// graph values and the shaft's position, the observables as the trace system writes them, the
// upper shaft security armed as the panel arms it, and shaft moves run as scripts of the main
// shaft's commands.
#pragma once

#include "emulator/PFE/CExpression.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IMachinePosition.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IProcessor.h"
#include "platform/oxf/OXF.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/TCSI/CObservableRegistry.h"
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWC/CSewingControllerMGR.h"
#include "sewing_control/SWC/CSwcModeChanger.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "tests/T52ProcessTools.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace t52road
{

class CScriptOutcome : public CMDI::CCmdExecuter::ICmdExecuterCB
{
public:
    void scriptFailed() override { outcome = -1; }
    void scriptSuccessful() override { outcome = 1; }
    std::atomic<int> outcome{0};
};

// The value of an emulator's point (a stepper's graph reads millimetres), or -1000 if there is
// no such point.
inline double graph(const char* point)
{
    auto* node =
        dynamic_cast<PFE::CExpression*>(IOPI::IIOPointMGR::getInstance()->getIOPoint(point));
    return node != nullptr ? node->getValue() : -1000.0;
}

// The machine's five steppers, as the emulator names them.
inline const char* const kSteppers[] = {"stNeedlePositionX", "stFabricFeedY", "stThreadTension",
                                        "stConsole", "stPresserFoot"};

// Steps the clock until every stepper has stood still for half a second (at most 10 s): the
// boot's own placing of the steppers (the sewing controller's first work feed and thread
// tension, which wait for their windows) may still be under way when a booted test starts.
inline void steppersAtRest()
{
    const auto positions = [] {
        std::vector<double> at;
        for (const char* point : kSteppers)
            at.push_back(graph(point));
        return at;
    };
    std::vector<double> last = positions();
    for (int still = 0, tick = 0; still < 50 && tick < 1000; ++tick)
    {
        OXF::stepTicks(1);
        OXF::waitAllIdle();
        const std::vector<double> now = positions();
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

// The main shaft's position in encoder counts, or -1.
inline int32_t shaftPosition()
{
    auto* point = IOPI::IMachinePosition::castFrom(
        IOPI::IIOPointMGR::getInstance()->getIOPoint("IO_MachinePosition"));
    int position = -1;
    if (point != nullptr)
        static_cast<void>(point->getPosition(position));
    return position;
}

// The value column of an observable as the trace system writes it ("name|type|value|"), or
// "none" where no observable has that name. Where two observables share a name, the type (the
// trace system's number of the value's type) tells them apart.
inline std::string observable(const std::string& name, const std::string& type = "")
{
    std::string written;
    {
        CMDITest::CTextWriter writer([&](const std::string& text) { written = text; }, "|");
        TCSI::CObservableRegistry::getInstance()->writeObservables(writer);
    }
    const std::string field = "|" + name + "|" + (type.empty() ? "" : type + "|");
    const size_t at = written.find(field);
    if (at == std::string::npos)
        return "none";
    const size_t value =
        type.empty() ? written.find('|', at + field.size()) + 1 : at + field.size();
    return written.substr(value, written.find('|', value) - value);
}

// Arms the upper shaft security as the simulator panel does for a start key: the emulator's item
// "SCKeySenseActive" goes to 1 for a few ticks (the security polls its inputs every 20 ms) and
// back to 0, and the clock steps until the security says Active, at most maxTicks. The item
// changes are sent from thread. An armed security that is not asked for by the main drive falls
// back after its time-out, and after the end of the drive's request, so each run arms it anew.
inline bool armSecurity(MSGITest::CTestThread& thread, int maxTicks = 100)
{
    const auto sense = [&thread](double value) {
        thread.run([value] {
            PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender sender;
            sender.send("SCKeySenseActive", value);
        });
    };
    sense(1.0);
    OXF::stepTicks(3);
    sense(0.0);
    for (int tick = 0; tick < maxTicks && !USSI::CMsgUSSState::getLastActive(); ++tick)
        OXF::stepTicks(1);
    return USSI::CMsgUSSState::getLastActive();
}

// Runs fn with the booted sewing controller's mode changer on the sewing controller thread;
// false (fn not run) when the machine runs no sewing controller.
inline bool onSewingController(const std::function<void(SWC::CSwcModeChanger&)>& fn)
{
    auto* manager =
        dynamic_cast<SWC::CSewingControllerMGR*>(SWCI::ISewingControllerMGR::getInstance());
    if (manager == nullptr)
        return false;
    MSGITest::CThreadRunner runner(manager->getThread());
    runner.run([&fn, manager] {
        if (SWC::CSwcModeChanger* changer = manager->getModeChanger())
            fn(*changer);
    });
    return true;
}

// Takes the upper shaft control away from the booted sewing controller, as leaving its sewing
// mode does, so that a test may play that control itself (make one through the control's
// manager, or answer the foot control). On the sewing controller thread.
inline void releaseSewingControllersShaftControl()
{
    if (onSewingController([](SWC::CSwcModeChanger& changer) {
            if (SWC::CSewingController* facade = changer.getSewingController())
                facade->unregisterMainDrive();
        }))
        OXF::waitAllIdle();
}

// Takes the booted sewing controller's whole influence on the actuators away, so that a test
// may play the sewing controller's axes itself: its upper shaft control as above, and its stitch
// production silenced as the Setup sub-mode silences it (the coordinate distributor sends no
// more axis moves). What its stitch update placed before the test stays where it is.
inline void silenceSewingController()
{
    releaseSewingControllersShaftControl();
    if (onSewingController([](SWC::CSwcModeChanger& changer) {
            if (SWC::CSewingController* facade = changer.getSewingController())
                facade->enterSilentMode();
        }))
        OXF::waitAllIdle();
}

// Whether the booted sewing controller holds a combination with stitches in it (false without
// a sewing controller). Asked on the controller's thread, so a combination being installed is
// seen only once its installation is done.
inline bool sewingControllerHasCombination()
{
    bool loaded = false;
    onSewingController([&loaded](SWC::CSwcModeChanger&) {
        const USP::AElementPtr combination = SWC::getUspProcessor()->getCombination();
        loaded = !combination.isNull() && combination->getChildCount() > 0;
    });
    return loaded;
}

// The state of the booted sewing controller's mode changer by name ("standby", "sewingWorking"
// ...); empty when the machine runs no sewing controller.
inline std::string sewingControllerState()
{
    std::string state;
    onSewingController(
        [&state](SWC::CSwcModeChanger& changer) { state = changer.getCurrentStateName(); });
    return state;
}

// A script of one main shaft move ("CCmdUMSMoveToWindow", "CCmdUMSRunWithSpeed" ...), forward.
inline std::string shaftMoveScript(const std::string& command, const std::string& window,
                                   uint32_t speed, uint32_t timeoutMs)
{
    return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\"><Element TYPE=\"" + command +
           "\"><WindowName>\"" + window +
           "\"</WindowName><SoftStop>0</SoftStop><Direction>1</Direction><Rotations>0</"
           "Rotations><Speed>" +
           std::to_string(speed) + "</Speed><TimeoutMs>" + std::to_string(timeoutMs) +
           "</TimeoutMs></Element></Commands></CCmdComposite>\r\n</OBJECT>\r\n";
}

// The booted machine with a probe thread "RoadProbe" that makes, uses and destroys a TProbe
// (the senders and receivers of one test) on its own thread.
template <class TProbe> class CProbedMachineTest : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        CBootedMachineTest::SetUp();
        if (!m_started)
            return;
        m_thread = std::make_unique<MSGITest::CTestThread>("RoadProbe", 0);
        THM::CThreadMGR::getInstance()->registerThread(m_thread->get(), "RoadProbe");
        m_thread->run([this] { m_probe = std::make_unique<TProbe>(); });
        OXF::stepMs(1000); // past the welcome screen
        // The machine loads its last combination as Sewing begins, and installing it sets the
        // sewing controller's axes (the needle bar clutch's declutch withdrawn among them). On
        // a loaded machine that load comes late: a test plays those parts only after it.
        for (int tick = 0;
             tick < 1000 && waitsForBootCombination() && !sewingControllerHasCombination(); ++tick)
            OXF::stepTicks(1);
    }

    void TearDown() override
    {
        if (m_thread)
        {
            m_thread->run([this] { m_probe.reset(); });
            m_thread.reset();
        }
        CBootedMachineTest::TearDown();
    }

    // Whether SetUp waits for the combination the machine loads as Sewing begins: a probe that
    // puts a processor of its own in the pattern package's place answers false.
    virtual bool waitsForBootCombination() const { return true; }

    // Runs fn with the probe on the probe's thread, then lets the machine take what it sent.
    void send(const std::function<void(TProbe&)>& fn)
    {
        m_thread->run([&] { fn(*m_probe); });
        OXF::waitAllIdle();
    }

    // Runs a script on the probe's thread, stepping the clock tick by tick until it ends or
    // maxTicks have passed: 1 succeeded, -1 failed, 0 still running.
    int runScript(const std::string& text, int maxTicks)
    {
        CScriptOutcome outcome;
        bool loaded = false;
        m_thread->run([&] {
            auto* executer = new CMDI::CCmdExecuter(m_thread->get());
            loaded = executer->loadFromString(text);
            if (loaded)
                executer->execute(&outcome, true);
            else
                delete executer;
        });
        EXPECT_TRUE(loaded) << text;
        for (int tick = 0; tick < maxTicks && outcome.outcome.load() == 0; ++tick)
            OXF::stepTicks(1);
        return outcome.outcome.load();
    }

    // Moves the shaft forward into the window at a slow speed, so that it stops near the
    // window's start; the upper shaft security is armed first.
    void shaftTo(const std::string& window)
    {
        ASSERT_TRUE(armSecurity(*m_thread)) << "the upper shaft security armed";
        ASSERT_EQ(runScript(shaftMoveScript("CCmdUMSMoveToWindow", window, 60, 5000), 600), 1)
            << "the shaft reached " << window;
        OXF::stepTicks(5); // the stepper's move and its report
    }

    std::unique_ptr<MSGITest::CTestThread> m_thread;
    std::unique_ptr<TProbe> m_probe;
};

} // namespace t52road
