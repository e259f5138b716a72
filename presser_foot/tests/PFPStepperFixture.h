// The fixture of the tests around the presser foot stepper handler: the handler on its own
// thread ("PFP") in virtual time, over a fake stepper that completes every motion at once (its
// log shows each executed distance), synthetic window messages from another thread, and a
// calibration script from a start-up archive made by zip.
#pragma once

#include "PFPTestSupport.h"

#include "actuators/tests/StepperCalibrationFixture.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IStepperRampStrategy.h"
#include "io/tests/IOPIFakePoints.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/win/tests/WinTestFolder.h"
#include "presser_foot/PFPI/CMsgPFPStepperStrategy.h"
#include "presser_foot/PFPI/PFPIRegistration.h"
#include "presser_foot/PFPKR7/CPFPStepperHandler.h"
#include "runtime/MSGI/CMsgValue.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace PFPStepperHandler
{

using namespace CMDITest;
using MSGITest::CTestThread;
using PFPKR7::CPFPStepperHandler;

// Counts the two outcomes a step token can report back. The counters are atomic because the
// callbacks may come on the handler's thread while the test reads them on its own.
class CPhase : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

// TAV_PRESSER_FOOT_STEPPER_POSITION as published: "moving" or the height to 3 places.
class CHeightWatch : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    CHeightWatch() { subscribe(PARI::TAV_PRESSER_FOOT_STEPPER_POSITION, true); }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr p = message.getParameter();
        char text[32] = "moving";
        // Without a value in the TEMP layer the text stays "moving". With one, step 59 at 39.5
        // steps per mm from 10.5 mm is 11.9937 and is noted as "11.994".
        if (PARI::CParameter::hasValue(p, PARI::TEMP, true))
            std::snprintf(text, sizeof text, "%.3f",
                          static_cast<double>(p->getValue(PARI::TEMP, true)->getFloat()));
        std::lock_guard<std::mutex> lock(m_mutex);
        // One space between entries lets a test check a whole sequence with one string: a single
        // move reads "moving 11.994".
        m_text += (m_text.empty() ? "" : " ") + std::string(text);
    }
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Leaves the record empty, so the next call returns only what was published after this
        // one.
        return std::exchange(m_text, {});
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

// The senders live in one object so that the fixture can create, use and destroy them all on the
// "Others" thread.
struct CRequests
{
    MSGI::CMsgValue::CMsgValueSender value;
    PFPI::CMsgPFPStepperStrategy::CMsgPFPStepperStrategySender strategy;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameter;
    UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
};

// A calibration script: a logged step with the outcomes, then the offset when one is given.
inline std::string calibrationScript(const std::string& outcome, const std::string& offset)
{
    std::string commands = step("calibrating", outcome);
    // Has to match the number of commands in the text: 1 for the step alone, 3 with the offset,
    // which adds one command to set the variable and one to send it.
    int count = 1;
    if (!offset.empty())
    {
        commands += element("CCmdSetVariable", "<Name>\"v_PFPCalibrationOffset\"</Name><Value>" +
                                                   offset + "</Value>") +
                    element("CCmdSendVariable", "<Name>\"v_PFPCalibrationOffset\"</Name>");
        count += 2;
    }
    return script(commands, count);
}

// Keeps each object on one thread: the handler is created, called and destroyed on m_pfp, the
// senders and the height watch on m_others. The helpers hand their work over with run() and then
// settle, so a test can read the logs right after a call.
class CStepperFixture : public StepperTest::CCalibrationFixture
{
protected:
    void SetUp() override
    {
        CCalibrationFixture::SetUp();
        PFPI::registerMessageCreators();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        // Registered by address and before any configure(), so that the handler finds the fake
        // under its own stepper name.
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CPFPStepperHandler::STEPPER_NAME,
                                                          &m_stepper);
        m_pfp = std::make_unique<CTestThread>("PFP", 22);
        m_others = std::make_unique<CTestThread>("Others", 20);
        m_others->run([this] {
            m_requests = std::make_unique<CRequests>();
            m_heights = std::make_unique<CHeightWatch>();
        });
    }

    void TearDown() override
    {
        // The handler, the senders and the watch go first, each on its own thread, so both threads
        // must still exist here. They end only once all is idle, and the point manager goes after
        // the handler that uses its stepper. A handler the test has already reset is no problem.
        m_pfp->run([this] { m_handler.reset(); });
        m_others->run([this] {
            m_requests.reset();
            m_heights.reset();
        });
        OXF::waitAllIdle();
        m_pfp.reset();
        m_others.reset();
        IOPI::IIOPointMGR::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CCalibrationFixture::TearDown();
    }

    // May be called again after configure(): the next calibration then runs the new script, as the
    // test of the failed calibration does.
    void calibrationArchive(const std::string& text)
    {
        startupArchive("_action_calibratepfphandler.xml", text);
    }

    bool configure(const std::string& xml = PFPTest::dataFile("V/PFPKR7_PFPStepperHandler1.xml"))
    {
        bool taken = false;
        m_pfp->run([&] {
            // The new handler is built before the assignment destroys an old one, so a test that
            // configures twice resets m_handler first to avoid two at a time.
            m_handler = std::make_unique<CPFPStepperHandler>(&m_owner, m_pfp->get());
            // configure() runs only when the XML was read. A refused handler stays in m_handler
            // until it is reset.
            taken = PFPTest::readConfiguration(xml, *m_handler) && m_handler->configure();
        });
        settle();
        return taken;
    }

    void onHandler(const std::function<void(CPFPStepperHandler&)>& fn)
    {
        // Needs a configure() before it, as m_handler is null until then. Calls made inside one fn
        // follow each other without settling, which is how a test places a second request before
        // the first move has begun.
        m_pfp->run([&] { fn(*m_handler); });
        settle();
    }
    void request(const std::function<void(CRequests&)>& send)
    {
        m_others->run([&] { send(*m_requests); });
        settle();
    }
    void clearanceWindow(bool in)
    {
        // Static because send() is given its address: the string stays valid however late the
        // message is handled.
        static const std::string name = CPFPStepperHandler::CLEARANCE_WINDOW;
        request([in](CRequests& r) { r.windows.send(&name, in, 1, 0, nullptr, nullptr); });
    }
    void publishCalibrationPosition(float mm)
    {
        request([mm](CRequests& r) {
            r.parameter.send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::TAV_PFP_CALIBRATION_POSITION, new PARI::CVariant(mm))));
        });
    }

    // Calibrated in the window by a script that reports the offset; the owner's and the
    // parameter's records are taken.
    void calibrated(const std::string& offset = "")
    {
        // Without an offset the handler ends at step 0, the position the tests count their
        // distances from.
        calibrationArchive(calibrationScript("S", offset));
        ASSERT_TRUE(configure());
        // The token holds the address of this local, so it is declared outside the lambda and
        // lives until the calibration is over.
        CPhase phase;
        onHandler([&](CPFPStepperHandler& h) {
            h.calibrate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&phase)));
        });
        EXPECT_EQ(phase.done.load(), 1) << "the phase does not wait for the calibration";
        clearanceWindow(true);
        ASSERT_EQ(CMDITest::CLog::take(), "calibrating");
        // Discards the calibration's own move, reports and heights, so that the test sees only
        // what it causes itself.
        moves();
        m_owner.take();
        m_heights->take();
    }

    // The distances the stepper executed since the last call.
    std::string moves()
    {
        std::string text;
        for (const std::string& line : m_stepper.takeLog())
        {
            // Position 0 makes rfind a test for the prefix, whose 8 characters are then cut:
            // "execute -59" gives "-59". Other log lines are dropped for good, as takeLog() has
            // removed them.
            if (line.rfind("execute ", 0) == 0)
                text += (text.empty() ? "" : " ") + line.substr(8);
        }
        return text;
    }

    // The point manager holds the address of m_stepper and the handler that of m_owner. Declared
    // before m_handler, both are destroyed after it.
    IOPITest::CFakeStepper m_stepper;
    PFPTest::COwnerProbe m_owner;
    std::unique_ptr<CTestThread> m_pfp;
    std::unique_ptr<CTestThread> m_others;
    std::unique_ptr<CPFPStepperHandler> m_handler;
    std::unique_ptr<CRequests> m_requests;
    std::unique_ptr<CHeightWatch> m_heights;
};

} // namespace PFPStepperHandler
