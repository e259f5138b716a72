// The fixture of the upper shaft control's tests: the control on its thread "SWC" in virtual time,
// made through its manager, against a recording peer on another thread that plays the foot
// control, the main shaft drive, the condition checker, the parameter owners, the machine
// controller and the stitch-regulator foot controller, and a recording callback. The shipped
// configuration (MinMSSSpeed 5, PosSpeed 25, FadingSpeed 60) and set "USC"
// (SEW_NEEDLE_STOP_POSITION_IS_UP true) are in an in-memory persistence manager; SEW_MAX_SPEED is
// published as 1000.
//
// A scenario is a table of events, each with the state the control then rests in and what reached
// the peer since the event before, in order. Peer lines: "mss <State>@<Id>" (Id "set" is the
// serial number of the last set message the peer sent), "move <window or -> d<Direction>
// r<Rotations> v<Speed>[ soft]", "lock <Set>", "check|assert|ignore <set>", "leds disabled|
// enabled|running" (LED 3 on and 4 off, 3 off and 4 on, both off), "change IS_UP=<value>"
// (ZLT_IS_UP for the stitch-regulator parameter) and "sew <Command>". Events: "set <State>
// <Value>", "result <State> <Reason>" (Id the last move's serial number), "drive <offset> <State>
// <Reason>" (Id the last move's plus the offset), "cond <set> <Ok>", "window <InWindow>"
// ("USC_Kickback"), "wait <ms>", "toggle", "param <key> <value>", "submode <SubMode>", "lock
// <Set>" (the peer's own start lock), "sewResult <offset> <Result>" (Id the last command's plus
// the offset), and the interface operations "stopTop", "softTop", "stopBottom", "stopPosition",
// "resume", "kickbackEnd", "disableStart", "fading", "cancelFading", "maxSpeed <n>".
#pragma once

#include "machine_control/CCVI/CCVIRegistration.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/MACIRegistration.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "main_shaft/UMSI/UMSIRegistration.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/tests/PublicSetTestSupport.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/tests/WinTestFolder.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "sensors_inputs/KICI/KICIRegistration.h"
#include "sensors_inputs/MSSI/MSSIRegistration.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"
#include "stitch_regulator/ASLI/ASLIRegistration.h"
#include "stitch_regulator/ASLI/CMsgASLSew.h"
#include "stitch_regulator/ASLI/CMsgASLSewResult.h"
#include "upper_shaft/USC/CUpperShaftControl.h"
#include "upper_shaft/USC/CUpperShaftControlMGR.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace USCControl
{

using MSGITest::CTestThread;
using SensorsInputsTest::CLines;
using USC::CUpperShaftControl;

// Every handler turns its message into one text line, except that two LED messages share a line.
// The serial numbers of the last set, move and sew command are kept beside the lines, so that
// tables can name them without knowing the running numbers. The fixture makes, uses and destroys
// the peer on the peer's thread.
class CPeer
    : public MSSI::CMsgMSSResult::CMsgMSSResultReceiver,
      public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
      public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver,
      public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver,
      public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetReceiver,
      public CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetReceiver,
      public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
      public ASLI::CMsgASLSew::CMsgASLSewReceiver
{
public:
    CPeer()
    {
        // Just these two ids are subscribed, which is why the receiver below can take any id other
        // than the stitch-regulator one as the sewing one.
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::SEW_NEEDLE_STOP_POSITION_IS_UP, true);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::ZLT_NEEDLE_STOP_POSITION_IS_UP, true);
    }

    using ASLI::CMsgASLSew::CMsgASLSewReceiver::receive;
    using CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetReceiver::
        receive;
    using CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver::receive;
    using CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetReceiver::receive;
    using KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver::receive;
    using MSSI::CMsgMSSResult::CMsgMSSResultReceiver::receive;
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver::receive;
    using UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver::receive;

    void receive(const MSSI::CMsgMSSResult& m) override
    {
        const int32_t id = m.getId();
        // With the last set message numbered 57, a result of state 3 and Id 57 reads "mss 3@set",
        // and one with Id 56 reads "mss 3@56". Id 0 is kept out of the comparison because lastSet
        // is 0 until a set was sent, and would otherwise match it.
        lines.add("mss " + std::to_string(m.getState()) + "@" +
                  (id != 0 && id == static_cast<int32_t>(lastSet.load()) ? std::string("set")
                                                                         : std::to_string(id)));
    }
    void receive(const UMSI::CMsgUMSMoveToWindow& m) override
    {
        // Remembered before the line is written, so that a later "result" or "drive" event can
        // answer this move.
        lastMove = m.getSerialNumber();
        // An empty window name is written as "-", which keeps the number of words in the line the
        // same for every move.
        lines.add("move " + (m.getWindowName().empty() ? std::string("-") : m.getWindowName()) +
                  " d" + std::to_string(m.getDirection()) + " r" +
                  std::to_string(m.getRotations()) + " v" + std::to_string(m.getSpeed()) +
                  (m.getSoftStop() ? " soft" : ""));
    }
    void receive(const UMSI::CMsgUMSDisableStart& m) override
    {
        lines.add(std::string("lock ") + (m.getSet() ? "1" : "0"));
    }
    void receive(const CCVI::CMsgCCVCheckConditionSet& m) override
    {
        lines.add("check " + m.getConditionName());
    }
    void receive(const CCVI::CMsgCCVCheckAndAssertConditionSet& m) override
    {
        lines.add("assert " + m.getConditionName());
    }
    void receive(const CCVI::CMsgCCVIgnoreConditionSet& m) override
    {
        lines.add("ignore " + m.getConditionName());
    }
    void receive(const KICI::CMsgKICActivateLED& m) override
    {
        // The control sends LED 3, then LED 4: one line per pair.
        if (m.getLEDID() == 3)
        {
            // LED 3 writes no line yet; its value waits for the next LED message, and any id other
            // than 3 closes the pair.
            m_led3 = m.getActivate();
            return;
        }
        // LED 3 picks the inner choice and this message's value the word. Both on has a word of
        // its own, so that a table expecting one of the three known displays fails on it.
        lines.add(std::string("leds ") + (m_led3 ? (m.getActivate() ? "both" : "disabled")
                                                 : (m.getActivate() ? "enabled" : "running")));
    }
    void receive(const PARI::CMsgPARChangeParameter& m) override
    {
        // The id decides the prefix only; the value is read the same way for both parameters.
        const bool zlt = m.getParameter()->getId() == PARI::ZLT_NEEDLE_STOP_POSITION_IS_UP;
        lines.add(std::string(zlt ? "change ZLT_IS_UP=" : "change IS_UP=") +
                  (m.getParameter()->getValue(PARI::TEMP, true)->getBool() ? "1" : "0"));
    }
    void receive(const ASLI::CMsgASLSew& m) override
    {
        lastSew = m.getSerialNumber();
        lines.add("sew " + std::to_string(m.getCommand()));
    }

    // The fixture calls send on these from the peer's thread only, through onPeer(), publish() or
    // publishBool().
    MSSI::CMsgMSSSet::CMsgMSSSetSender sets;
    UMSI::CMsgUMSResult::CMsgUMSResultSender results;
    CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender conditions;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
    MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionSender toggles;
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
    ASLI::CMsgASLSewResult::CMsgASLSewResultSender sewResults;
    UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender locks;
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
    CLines lines;
    std::atomic<uint32_t> lastSet{0};
    // Still 0 before the first move: a "result" played that early carries Id 0, and a "drive" with
    // offset 1 carries Id 1.
    std::atomic<uint32_t> lastMove{0};
    std::atomic<uint32_t> lastSew{0};

private:
    // The last LED 3 value, off at first. It is not cleared after a pair, so an LED 4 message
    // arriving alone is paired with the old value.
    bool m_led3 = false;
};

// The sewing controller's side of the callbacks, on the control's thread.
class CCallback : public USCI::IUpperShaftControlCB
{
public:
    void onMachineStarted() override { lines.add("started"); }
    void onMachineStopped(bool softStop) override
    {
        lines.add(std::string("stopped ") + (softStop ? "1" : "0"));
    }
    // playSteps() compares the peer's lines only, so a test that cares about the callbacks has to
    // look at these itself.
    CLines lines;
};

// One row of a scenario. An event "toggle" that leaves the control in state S and sends the peer
// nothing expects "S: -".
struct CStep
{
    std::string event;
    // Compared as text, so the order of the peer lines and the ", " between them count.
    std::string expected; // "<state>: <peer lines>" ("-" when none)
};

// The lines "lock 1" and "leds running" become "lock 1, leds running"; an empty list becomes "-",
// so that silence is visible in a table.
inline std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : ", ") + line;
    return text.empty() ? "-" : text;
}

// SetUp() prepares the records, the threads, the peer and the manager, but no control. A test
// calls create() first, which makes the variant and fills m_control and m_reactive, and then plays
// its events. Only play(), publish(), publishBool() and create() wait for the threads to become
// idle; after a direct onPeer() or onControl() the test has to do so itself.
class USCControlFixture : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        // The factory is set before anything reads a file, and TearDown() deletes it last.
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_zip = std::make_unique<PLA::CZIPFileHandler>();
        MSSI::registerMessageCreators();
        UMSI::registerMessageCreators();
        CCVI::registerMessageCreators();
        MACI::registerMessageCreators();
        KICI::registerMessageCreators();
        ASLI::registerMessageCreators();
        // The last parameters are static and outlive a test, so they are forgotten here as well as
        // in TearDown(); a value from an earlier test could otherwise reach this one's control.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        // Both records must be stored before create(), since they are the configuration and the
        // parameter set of the control made there.
        storeShipped("USC_UpperShaftControl1.xml", CUpperShaftControl::CConfiguration::CLASS_NAME,
                     m_configuration);
        PARI::CParamSetPacker set(CUpperShaftControl::PARAMETER_SET_NAME);
        storeShipped("USC1.xml", CUpperShaftControl::PARAMETER_SET_NAME, set);
        m_swc = std::make_unique<CTestThread>("SWC", 13);
        m_peerThread = std::make_unique<CTestThread>("Peer", 11);
        // The peer has to exist before the next line, because publish() sends through it.
        m_peerThread->run([this] { m_peer = std::make_unique<CPeer>(); });
        // Published while there is no control yet. A test that wants to start with another limit
        // can publish it again before create().
        publish(PARI::SEW_MAX_SPEED, 1000);
        m_swc->run([this] { m_manager = std::make_unique<USC::CUpperShaftControlMGR>(); });
    }

    void TearDown() override
    {
        // Lets messages on their way be handled while the control and the peer still exist.
        OXF::waitAllIdle();
        m_swc->run([this] {
            // A test that never called create() has no control to release. Release and manager
            // both run on the control's thread, in this order.
            if (m_manager->getControl() != nullptr)
                m_manager->release(m_swc->get());
            m_manager.reset();
        });
        // The peer goes after the control, so that its receivers are still there while the control
        // is being released, and on the thread it was made on.
        m_peerThread->run([this] { m_peer.reset(); });
        // Whatever the two destructions left queued is worked off before the threads themselves
        // are deleted.
        OXF::waitAllIdle();
        m_swc.reset();
        m_peerThread.reset();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        // A "submode" event publishes a system mode that is kept statically; without the reset the
        // next test would start with it.
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        CMDIFixture::TearDown();
        m_zip.reset();
        FSAI::IAbstractFactory::deleteInstance();
    }

    void storeShipped(const char* file, const std::string& key, SERI::IComplexType& object)
    {
        // A read that fails ends the helper here, naming the file, before a record is stored under
        // the key. On success the object keeps what was read, so m_configuration holds the shipped
        // values afterwards.
        ASSERT_EQ(pubset::readXml(SensorsInputsTest::objectOf(SensorsInputsTest::shippedText(
                                      std::string("data/V/") + file)),
                                  object),
                  SERI::IStreamer::eOk)
            << file;
        // The text is shipped as XML, but the record is kept in the binary form written from the
        // object.
        m_persistence.records[key] = pubset::writeBinary(object);
    }

    // The start-up archive with the control's scripts, each given as its commands' text.
    void scriptArchive(const std::map<std::string, std::string>& scripts)
    {
        // Collected with a blank before each name, so the list can be appended directly to the zip
        // command. The names reach the shell unquoted and must be plain file names without blanks.
        std::string names;
        for (const auto& [name, text] : scripts)
        {
            m_folder.write("src/" + name, text);
            names += " " + name;
        }
        // Changing into the folder first gives the archive entries bare names, without "src/" in
        // front.
        ziptest::run("cd " + ziptest::shellQuote(m_folder.root + "/src") + " && zip -q -X " +
                     ziptest::shellQuote(m_folder.data() + "/startupscripts.zip") + names);
    }

    // For integer parameters: the argument's type selects the variant's constructor, so a boolean
    // parameter has to go through publishBool().
    void publish(int id, int32_t value)
    {
        m_peerThread->run([&] {
            m_peer->parameters.send(
                PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
        });
        // On return the subscribers have handled the new value, so the next event already meets
        // it.
        OXF::waitAllIdle();
    }

    // Differs from publish() only in the type of the variant. Sending 1 through the other one
    // would make an integer.
    void publishBool(int id, bool value)
    {
        m_peerThread->run([&] {
            m_peer->parameters.send(
                PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
        });
        OXF::waitAllIdle();
    }

    // Makes the variant of the type through the manager (-1: the one-argument form, the sewing
    // variant); answers the state reached and what the peer got.
    std::string create(int type = -1)
    {
        // Creation, casts and callbacks form one job on the control's thread, so no event queued
        // to that thread can be taken before the callbacks are set.
        m_swc->run([this, type] {
            USCI::IUpperShaftControl* control =
                type < 0 ? m_manager->create(m_swc->get()) : m_manager->create(type, m_swc->get());
            // Two views of the same object: the class for its operations, the statechart base for
            // the name of the current state.
            m_control = dynamic_cast<CUpperShaftControl*>(control);
            m_reactive = dynamic_cast<OMReactive*>(control);
            m_control->setStartedCallback(&m_callback);
            m_control->setStoppedCallback(&m_callback);
        });
        OXF::waitAllIdle();
        // Taking the lines empties the peer's list, so the first step played afterwards does not
        // see those of the start.
        return state() + ": " + joined(m_peer->lines.take());
    }

    std::string state()
    {
        std::string name;
        // Asked on the control's own thread, where its transitions run, so the name is never read
        // in the middle of one. Writing to a local by reference relies on run() returning only
        // after the job has ended.
        m_swc->run([&] { name = m_reactive->getCurrentStateName(); });
        return name;
    }

    std::string needleStopWindow()
    {
        std::string window;
        m_swc->run([&] { window = m_control->getNeedleStopWindow(); });
        return window;
    }

    void onPeer(const std::function<void(CPeer&)>& fn)
    {
        // The function runs on the peer's thread while the caller waits, so it may use the
        // caller's locals by reference. Messages it sends may still be on their way when this
        // returns.
        m_peerThread->run([&] { fn(*m_peer); });
    }

    void onControl(const std::function<void(CUpperShaftControl&)>& fn)
    {
        // Interface operations belong on the control's thread. This needs an earlier create(), as
        // m_control is null until then.
        m_swc->run([&] { fn(*m_control); });
    }

    void play(const std::string& event)
    {
        // The first word selects the branch, which then reads just the words it needs. A number
        // left out of the event stays 0, so a bare "lock" releases the lock like "lock 0".
        std::istringstream words(event);
        std::string verb;
        std::string name;
        int32_t first = 0;
        int32_t second = 0;
        words >> verb;
        if (verb == "set")
        {
            words >> first >> second;
            // Sending answers the serial number of the set message; the peer compares the Ids of
            // later results with it.
            onPeer(
                [&](CPeer& p) { p.lastSet = p.sets.send(first, static_cast<uint32_t>(second)); });
        }
        else if (verb == "result")
        {
            words >> first >> second;
            // With a last move numbered 41, "result 2 5" sends Id 41, state 2 and reason 5.
            onPeer([&](CPeer& p) {
                p.results.send(static_cast<int32_t>(p.lastMove.load()), first, 0u, second);
            });
        }
        else if (verb == "cond")
        {
            words >> name >> first;
            onPeer([&](CPeer& p) { p.conditions.send(name, first != 0); });
        }
        else if (verb == "window")
        {
            words >> first;
            // The name must outlive the message.
            static const std::string window = "USC_Kickback";
            onPeer([&](CPeer& p) { p.windows.send(&window, first != 0, 1, 0, nullptr, nullptr); });
        }
        else if (verb == "wait")
        {
            words >> first;
            // Advances the virtual clock, so timeouts that fall due within the step expire without
            // real waiting.
            OXF::stepMs(static_cast<uint32_t>(first));
        }
        else if (verb == "toggle")
            onPeer([](CPeer& p) { p.toggles.send(); });
        else if (verb == "param")
        {
            words >> name >> first;
            // A name missing from this table makes at() throw, so a parameter used in a new
            // scenario has to be added here first.
            const std::map<std::string, int> ids = {
                {"SEW_MAX_SPEED", PARI::SEW_MAX_SPEED},
                {"SEW_SPEED_LIMIT", PARI::SEW_SPEED_LIMIT},
                {"TAV_SPEED_LIMIT", PARI::TAV_SPEED_LIMIT},
                {"EBY_SPEED_LIMIT", PARI::EBY_SPEED_LIMIT},
                {"TAV_PRESSER_FOOT_SPEED_MAX", PARI::TAV_PRESSER_FOOT_SPEED_MAX},
                {"ZLT_NEEDLE_STOP_POSITION_IS_UP", PARI::ZLT_NEEDLE_STOP_POSITION_IS_UP}};
            // The ending of the name decides the type: "param SEW_SPEED_LIMIT 600" publishes the
            // integer 600, while "param ZLT_NEEDLE_STOP_POSITION_IS_UP 1" publishes true.
            if (name.ends_with("_IS_UP"))
                publishBool(ids.at(name), first != 0);
            else
                publish(ids.at(name), first);
        }
        else if (verb == "stopTop")
            onControl([](CUpperShaftControl& c) { c.stopAtNeedleTop(false); });
        else if (verb == "stopBottom")
            onControl([](CUpperShaftControl& c) { c.stopAtNeedleBottom(false); });
        else if (verb == "stopPosition")
            onControl([](CUpperShaftControl& c) { c.stopAtNeedleStopPosition(false); });
        else if (verb == "fading")
            onControl([](CUpperShaftControl& c) { c.startFading(); });
        else if (verb == "cancelFading")
            onControl([](CUpperShaftControl& c) { c.cancelFading(); });
        else if (verb == "softTop")
            onControl([](CUpperShaftControl& c) { c.stopAtNeedleTop(true); });
        else if (verb == "resume")
            onControl([](CUpperShaftControl& c) { c.resumeSoftStop(); });
        else if (verb == "kickbackEnd")
            onControl([](CUpperShaftControl& c) { c.toMSSKickbackEnd(); });
        else if (verb == "disableStart")
            onControl([](CUpperShaftControl& c) { c.disableStart(); });
        else if (verb == "submode")
        {
            words >> first;
            // The mode is fixed at 2 and only the sub mode comes from the table. The explicit type
            // keeps the argument an int32_t.
            onPeer([&](CPeer& p) { p.modes.send(int32_t{2}, first); });
        }
        else if (verb == "lock")
        {
            words >> first;
            onPeer([&](CPeer& p) { p.locks.send(first != 0); });
        }
        else if (verb == "sewResult")
        {
            // Id the last command's serial number plus the offset.
            words >> first >> second;
            // After a command numbered 12, "sewResult 0 1" sends result 1 for Id 12 and "sewResult
            // -1 1" sends it for Id 11, which is not the last command.
            onPeer([&](CPeer& p) {
                p.sewResults.send(second, static_cast<int32_t>(p.lastSew.load()) + first);
            });
        }
        else if (verb == "drive")
        {
            // A result for the last move's serial number plus the offset.
            int32_t reason = 0;
            // The offset comes before the state here, unlike in "result". With a last move
            // numbered 41, "drive 0 2 5" equals "result 2 5", while "drive -1 2 5" carries Id 40
            // and so tests how a result for another move is treated.
            words >> first >> second >> reason;
            onPeer([&](CPeer& p) {
                p.results.send(static_cast<int32_t>(p.lastMove.load()) + first, second, 0u, reason);
            });
        }
        else if (verb == "maxSpeed")
        {
            words >> first;
            onControl([&](CUpperShaftControl& c) { c.setMaxSpeed(static_cast<uint32_t>(first)); });
        }
        else
            ADD_FAILURE() << "no such event: " << event;
        // Every event ends here, so the state and the lines read next are those at rest. An
        // unknown verb marks the test as failed but does not stop the scenario.
        OXF::waitAllIdle();
    }

    // Plays the steps and compares "<event> -> <state>: <peer lines>" for each.
    void playSteps(const std::vector<CStep>& steps)
    {
        // Both lists are filled over the whole scenario and compared once, so a failure shows the
        // complete course and not just the first deviation.
        std::vector<std::string> expected;
        std::vector<std::string> actual;
        for (const CStep& step : steps)
        {
            play(step.event);
            expected.push_back(step.event + " -> " + step.expected);
            // The event's text stands on both sides, so a difference can be found by its step.
            // Lines left over from direct calls made before the scenario are counted to its first
            // step.
            actual.push_back(step.event + " -> " + state() + ": " + joined(m_peer->lines.take()));
        }
        EXPECT_EQ(actual, expected);
    }

    WinTestFolder m_folder;
    std::unique_ptr<PLA::CZIPFileHandler> m_zip;
    pubset::CMemoryPersistence m_persistence;
    CUpperShaftControl::CConfiguration m_configuration;
    // TearDown() resets the threads, the peer and the manager by hand: the last two must be
    // destroyed on their threads while these still run.
    std::unique_ptr<CTestThread> m_swc;
    std::unique_ptr<CTestThread> m_peerThread;
    std::unique_ptr<CPeer> m_peer;
    std::unique_ptr<USC::CUpperShaftControlMGR> m_manager;
    // Not owned: the control belongs to the manager. Both pointers are valid from create() until
    // TearDown() releases the control.
    CUpperShaftControl* m_control = nullptr;
    OMReactive* m_reactive = nullptr;
    // The control is given this object's address, so it has to live until the control is released.
    CCallback m_callback;
};

} // namespace USCControl
