// The facade's test fixture: a real sewing controller thread in virtual time, the package's
// real processor, an in-memory persistence manager holding the shipped set "SWC", a key code
// handler fed from a panel thread, and the stitch production's recording stand-ins (the sewing
// worker among them, CRecordingSewingWorker), whose calls are lines of the call log. The stitch
// manager stand-in hands out the utility patterns a test gives it.
#pragma once

#include "machine_control/CCVI/CCVIRegistration.h"
#include "machine_control/VFM/CKeyCodeHandler.h"
#include "machine_control/tests/VFMTestSupport.h"
#include "main_shaft/UMSI/UMSIRegistration.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/tests/PublicSetTestSupport.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_processor/USP/IProcessor.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWCI/ISewingControllerMGR.h"
#include "sewing_control/tests/SWCRecordingSewingWorker.h"
#include "sewing_control/tests/SWCRecordingStitchManager.h"
#include "upper_shaft/USCI/IUpperShaftControlMGR.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace SWCTest
{

using Lines = std::vector<std::string>;
using SWC::CSewingController;
using SWC::CSwcCallLog;

// Makes one upper shaft control of the test's kind at a time and logs "Manager.create <type>"
// and "Manager.release".
template <class TControl> class CLoggingUpperShaftMGR : public USCI::IUpperShaftControlMGR
{
public:
    USCI::IUpperShaftControl* create(int type, OMThread*) override
    {
        CSwcCallLog::add("Manager.create " + std::to_string(type));
        control = std::make_unique<TControl>();
        return control.get();
    }
    USCI::IUpperShaftControl* create(OMThread* thread) override { return create(0, thread); }
    USCI::IUpperShaftControl* create(int32_t, int32_t, int32_t) override { return nullptr; }
    void release(OMThread*) override
    {
        CSwcCallLog::add("Manager.release");
        control.reset();
    }

    std::unique_ptr<TControl> control;
};

// The least stitch manager with utility patterns a test sets and a supply that may be non-empty.
class CTestStitchManager : public CRecordingStitchManager
{
public:
    bool isEmpty() const override { return empty; }
    void getUtilitySecuring(USP::AElementPtr& out) override
    {
        CRecordingStitchManager::getUtilitySecuring(out);
        out = securing;
    }
    void getSecuringOnPositionStyle(USP::AElementPtr& out) override
    {
        CRecordingStitchManager::getSecuringOnPositionStyle(out);
        out = onPosition;
    }
    void getSecuringInLineStyle(USP::AElementPtr& out) override
    {
        CRecordingStitchManager::getSecuringInLineStyle(out);
        out = inLine;
    }
    void getSecuringStitchData(USP::AElementPtr& out) override
    {
        CRecordingStitchManager::getSecuringStitchData(out);
        out = stitchData;
    }
    bool updateConnectingStitches(USP::AElementPtr combination) override
    {
        return CRecordingStitchManager::updateConnectingStitches(combination) && connectingAnswer;
    }

    bool empty = true;
    bool connectingAnswer = true;
    USP::AElementPtr securing;
    USP::AElementPtr onPosition;
    USP::AElementPtr inLine;
    USP::AElementPtr stitchData;
};

// A sewing controller manager that only owns a thread.
class CThreadOnlyMGR : public SWCI::ISewingControllerMGR
{
public:
    unsigned getPriority() const override { return 13; }
    bool isInSewingMode() override { return false; }
    bool isSilent() override { return false; }
    bool isSilentSubMode(SYMI::ERunModes, SYMI::ESYMISubModes) override { return false; }
    bool isSewingSubMode(SYMI::ERunModes, SYMI::ESYMISubModes) override { return false; }

protected:
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
};

// Hears every state of "AdequateSewingTool" that is delivered.
class CConditionReceiver
    : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver
{
public:
    void receive(const CCVI::CMsgCCVConditionItemStateChanged& message) override
    {
        if (message.getConditionItem() != CCVI::AdequateSewingTool)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.push_back(message.getFulFilled() ? "fulfilled" : "violated");
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Lines taken;
        taken.swap(m_states);
        return taken;
    }

private:
    std::mutex m_mutex;
    Lines m_states;
};

// What a sewing controller needs before it is made: the message creators it sends, a fresh
// pattern package without traces, and the shipped set "SWC" in the stored records.
inline void prepareSewingController(pubset::CMemoryPersistence& persistence)
{
    CCVI::registerMessageCreators();
    UMSI::registerMessageCreators();
    PARI::CMsgPARParameterChanged::forgetLastParameters();
    USP::CUspManager::create();
    USP::IProcessor::setTraceLevel(0);
    PARI::CParamSetPacker set("SWC");
    ASSERT_EQ(
        pubset::readXml(
            SensorsInputsTest::objectOf(SensorsInputsTest::shippedText("data/V/SWC1.xml")), set),
        SERI::IStreamer::eOk);
    persistence.records["SWC"] = pubset::writeBinary(set);
}

class CFacadeFixture : public VFMTest::CHandlerFixture
{
protected:
    using ConditionSender =
        CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender;

    void SetUp() override
    {
        CHandlerFixture::SetUp();
        prepareSewingController(m_persistence);
        ASSERT_FALSE(HasFatalFailure());
        VFM::CKeyCodeMap::installInstance(
            VFMTest::mapOf({{1, {3}}, {2, {9}}, {3, {9}, false}, {12, {10}}, {42, {11}}}));
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 13);
        m_manager.setThread(m_swc->get());
        SWCI::ISewingControllerMGR::setInstance(&m_manager);
        m_panel->run([this] {
            m_conditions = std::make_unique<CConditionReceiver>();
            m_conditionSender = std::make_unique<ConditionSender>();
        });
        CSwcCallLog::setRecording(true);
        onSwc([this] { m_facade = makeFacade(); });
    }

    void TearDown() override
    {
        onSwc([this] {
            m_facade.reset();
            if (USCI::IUpperShaftControlMGR::getInstance() != nullptr)
                USCI::IUpperShaftControlMGR::deleteInstance();
        });
        CSwcCallLog::setRecording(false);
        m_panel->run([this] {
            m_conditions.reset();
            m_conditionSender.reset();
        });
        m_manager.setThread(nullptr);
        m_swc.reset();
        USP::CUspManager::destroy();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CHandlerFixture::TearDown();
    }

    void onSwc(const std::function<void()>& fn)
    {
        m_swc->run(fn);
        OXF::waitAllIdle();
    }

    // A facade with the recording sewing worker; on the sewing controller thread.
    std::unique_ptr<CSewingController> makeFacade()
    {
        return std::make_unique<CSewingController>(
            "SWC", &m_stitchManager, &m_manager,
            [](SWC::CSwcConfiguration* configuration, CSewingController* controller) {
                return new CRecordingSewingWorker(configuration, controller);
            });
    }

    CRecordingSewingWorker* worker() const
    {
        return static_cast<CRecordingSewingWorker*>(m_facade->getSewingWorker());
    }

    // Runs fn on the sewing controller thread and answers the lines it logged.
    Lines logOf(const std::function<void()>& fn)
    {
        CSwcCallLog::take();
        onSwc(fn);
        return CSwcCallLog::take();
    }

    size_t callbacks(int functionId) const
    {
        return m_facade->getKeyCodeHandler()->getCallbackCount(functionId);
    }

    // Presses and releases the key; the lines the in-operations logged on the way.
    Lines tapLogged(int32_t keyCode)
    {
        CSwcCallLog::take();
        tap(keyCode);
        return CSwcCallLog::take();
    }

    CThreadOnlyMGR m_manager;
    CTestStitchManager m_stitchManager;
    pubset::CMemoryPersistence m_persistence;
    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<CConditionReceiver> m_conditions;
    std::unique_ptr<ConditionSender> m_conditionSender;
    std::unique_ptr<CSewingController> m_facade;
};

} // namespace SWCTest
