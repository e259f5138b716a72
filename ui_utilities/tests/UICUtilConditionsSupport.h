// The violated-conditions model on the real window thread, with the real message bus and a
// condition owner on a thread of its own: the owner reports violations and state changes as the
// machine controller does and records the user's answers, the sounds the audio output plays
// (the select-function beep, event 0, is sound 1) and the parameter change requests (through
// the parameter fixture's owner). The process-wide registry of condition states is put back to
// "fulfilled, no confirmation" (the same as never reported) for every item when a test ends.
#pragma once

#include "UICUtilBusSupport.h"
#include "UICUtilTestSupport.h"

#include "ui_framework/tests/WindowThreadSupport.h"

#include "machine_control/CCVI/CCVIRegistration.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/PARIRegistration.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "runtime/MSBI/CMsgException.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "sensors_inputs/AODI/CMsgAODStartPlayingWaveFile.h"
#include "serialisation/EXMI/EExceptionId.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/CUIModelViolatedConditions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UICUtilTest
{

// The condition owner: its reports out, the user's answers in, "cancel <name>" and
// "confirm <name>" in arrival order; and the sounds the audio output asked for.
struct CConditionOwner
    : CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender,
      CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
      CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver,
      CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedReceiver,
      AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver
{
    using AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver::receive;
    using CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver::
        receive;
    using CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedReceiver::
        receive;
    void receive(const CCVI::CMsgCCVConditionItemUserCancelled& message) override
    {
        answers.add("cancel " + message.getConditionItemName());
    }
    void receive(const CCVI::CMsgCCVConditionItemUserConfirmed& message) override
    {
        answers.add("confirm " + message.getConditionItemName());
    }
    void receive(const AODI::CMsgAODStartPlayingWaveFile& message) override
    {
        sounds.add(message.getSoundEnum());
    }

    CRecord<std::string> answers;
    CRecord<int32_t> sounds;
};

class CConditionsFixture : public CUtilFixture
{
protected:
    void SetUp() override
    {
        m_registry = windowthread::useFreshRegistry("violated-conditions");
        CUtilFixture::SetUp();
        PARI::registerMessageCreators();
        CCVI::registerMessageCreators();
        m_bus = std::make_unique<CBootedBus>();
        win = std::make_unique<windowthread::WindowRunner>();
        windowthread::StepResult started;
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
        m_ownerThread = std::make_unique<MSGITest::CTestThread>("ConditionOwner", 0);
        m_ownerThread->run([this] { owner = std::make_unique<CConditionOwner>(); });
        beforeModel();
        win->runAndWait([this] {
            makeAudio();
            model = new UICUtil::CUIModelViolatedConditions(nullptr);
            EXPECT_TRUE(model->createThings());
            EXPECT_TRUE(model->setThread(OMThread::getCurrentThread()));
            EXPECT_TRUE(model->resolveRelations());
            model->initialize(UICI::CUIConfirmation::create(nullptr));
            makeWindow();
        });
        model->start();
        OXF::waitAllIdle();
        ASSERT_STREQ(model->getCurrentStateName(), "started");
        (void)sounds();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        // Every item back to the state of one never reported.
        m_ownerThread->run([this] {
            for (int item = CCVI::UNDEFINED + 1; item < CCVI::LAST_ENUM; ++item)
                owner->CCVI::CMsgCCVConditionItemStateChanged::
                    CMsgCCVConditionItemStateChangedSender::send(
                        static_cast<CCVI::ECCVConditionItem>(item), true, false);
        });
        OXF::waitAllIdle();
        win->runAndWait([this] {
            deleteWindow();
            model->deInitialize(UICI::CUIConfirmation::create(nullptr));
        });
        // The last reference ends the model's statechart, which deletes it.
        win->runAndWait([this] {
            model->terminate();
            m_audio->deInitialize(UICI::CUIConfirmation::create(nullptr));
        });
        win->runAndWait([this] {
            m_audio->terminateThings();
            delete m_audio;
            afterModel();
        });
        m_ownerThread->run([this] { owner.reset(); });
        m_ownerThread.reset();
        windowthread::stopWindowLoop();
        win.reset();
        m_bus.reset();
        CUtilFixture::TearDown();
        windowthread::dropRegistry(m_registry);
    }

    // On the test thread before the window thread makes the model; on the window thread after.
    virtual void beforeModel() {}
    virtual void makeWindow() {}
    virtual void deleteWindow() {}
    virtual void afterModel() {}

    // The device whose function beep (event 0) is sound 1, the switch on.
    void makeAudio()
    {
        m_audio = new UICUtil::CUIAudioOutputDevice();
        m_audio->setShouldDelete(false);
        PARI::CRwParamSet& set = m_audio->getParameterSet().getSet();
        set.addSharedParameter(
            new PARI::CParameter(PARI::TAV_AUDIO_OUTPUT_IS_ON, new PARI::CVariant(true)));
        set.addSharedParameter(new PARI::CParameter(PARI::TAV_AUDIO_SELECT_FUNCTION_BEEP_TYPE,
                                                    new PARI::CVariant(int32_t{1})));
        EXPECT_TRUE(m_audio->createThings());
        EXPECT_TRUE(m_audio->setThread(OMThread::getCurrentThread()));
        m_audio->readConfiguration();
        m_audio->initialize(UICI::CUIConfirmation::create(nullptr));
    }

    void onOwner(const std::function<void()>& fn)
    {
        m_ownerThread->run(fn);
        OXF::waitAllIdle();
    }
    void violated(CCVI::ECCVConditionItem item)
    {
        onOwner([&] {
            owner->CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender::send(
                item);
        });
    }
    void stateChanged(CCVI::ECCVConditionItem item, bool fulFilled, bool needsConfirmation)
    {
        onOwner([&] {
            owner->CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::
                send(item, fulFilled, needsConfirmation);
        });
    }
    // As the controller reports a violation: the state first, then the violation.
    void violate(CCVI::ECCVConditionItem item, bool needsConfirmation = false)
    {
        stateChanged(item, false, needsConfirmation);
        violated(item);
    }
    void busException(int id)
    {
        m_bus->send(new MSBI::CMsgException(1, static_cast<EXMI::EExceptionId>(id), ""));
    }
    void newCombination()
    {
        m_bus->send(new MSBI::CMsgSewLoadNewCombination(RcHandle<SDDI::CDeviceCatalogReader>()));
    }
    void monitor(int id, bool on) { publish(UICIParamTest::makeParameter<bool>(id, true, on)); }
    // The listed items' names, oldest first.
    std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        win->runAndWait([&] {
            for (float i = 1; i <= model->getMaximum(); ++i)
                names.push_back(
                    static_cast<UICUtil::CUIModelViolatedConditions::CCondition*>(model->getItem(i))
                        ->getTextProvider()
                        ->getText());
        });
        return names;
    }
    std::vector<std::string> answers()
    {
        OXF::waitAllIdle();
        return owner->answers.take();
    }
    std::vector<int32_t> sounds()
    {
        OXF::waitAllIdle();
        return owner->sounds.take();
    }

    std::unique_ptr<windowthread::WindowRunner> win;
    std::unique_ptr<CConditionOwner> owner;
    UICUtil::CUIModelViolatedConditions* model = nullptr;

private:
    std::string m_registry;
    std::unique_ptr<CBootedBus> m_bus;
    std::unique_ptr<MSGITest::CTestThread> m_ownerThread;
    UICUtil::CUIAudioOutputDevice* m_audio = nullptr;
};

} // namespace UICUtilTest
