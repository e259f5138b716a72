// The service pages' test-state models, actions, production-test confirmations and status
// models, on the window thread with the message bus booted: responses arrive as bus messages,
// and what the models and actions post is recorded by a handler on the bus.
#include "ui_utilities/tests/UICITestSupport.h"

#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "runtime/MSBI/CMsgEnterProductionTestMode.h"
#include "runtime/MSBI/CMsgEnterServiceMode.h"
#include "runtime/MSBI/CMsgPTStatus.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"
#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_subapps/UICSrc/CUIActionSrc.h"
#include "ui_subapps/UICSrc/CUICSrcModelPTStatusFactory.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"
#include "ui_subapps/UICSrc/CUICSrcPTUserConfirmationFactory.h"
#include "ui_subapps/UICSrc/UICSrcTraceZone.h"

#include <memory>
#include <mutex>

using UICI::CUIConfirmation;
using UICI::CUIConfirmationPtr;

namespace
{

// Counts the notifications of one model.
class CCountingObserver : public UIF::CUIFModelCB
{
public:
    // Counts every call whichever model sent it, so an observer should be attached to one model at
    // a time.
    void modelChanged(UIF::CUIFModel*) override { ++count; }
    int count = 0;
};

// What went over the bus: "SrcCommand <n>", "EnterServiceMode <n>", "EnterProductionTestMode <n>".
class CBusRecorder : public MSBI::CMsgHandler
{
public:
    // Each subscription belongs to one handle() overload below; recording a further message type
    // needs both.
    CBusRecorder()
    {
        setSubscription(MSBI::CMsgSrcCommand::ID, true);
        setSubscription(MSBI::CMsgEnterServiceMode::ID, true);
        setSubscription(MSBI::CMsgEnterProductionTestMode::ID, true);
    }
    const char* getName() const override { return "recorder"; }
    // The message calls back the handle() overload for its own type, so no switch over message ids
    // is needed here.
    void dispatchMsg(MSBI::IMsg& message) override { message.dispatch(*this); }
    void handle(MSBI::CMsgSrcCommand& m) override { add("SrcCommand", m.getCommand()); }
    void handle(MSBI::CMsgEnterServiceMode& m) override { add("EnterServiceMode", m.getSubMode()); }
    void handle(MSBI::CMsgEnterProductionTestMode& m) override
    {
        add("EnterProductionTestMode", m.getSubMode());
    }
    // Empties the list while returning it, so each check sees only the messages since the last
    // one. The lock is needed because the messages are recorded on another thread than the test's.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_seen, {});
    }

private:
    void add(const char* name, int32_t value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back(std::string(name) + " " + std::to_string(value));
    }
    std::mutex m_mutex;
    std::vector<std::string> m_seen;
};

// The user's answers on their typed channel, received on the test's UI thread.
class CConfirmationRecorder
    : public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver
{
public:
    // Needs no lock, unlike the bus recorder: the list is filled on the UI thread and the test
    // also takes it there.
    void receive(const SRCI::CMsgSRCTestUserConfirmed& message) override
    {
        seen.push_back(message.getConfirmation());
    }
    std::vector<int32_t> seen;
};

// Keeps the models a test makes in a list and ends them in TearDown. The bus recorder is a member
// of the fixture, so it has to leave the bus before the fixture is destroyed.
class UICSrcModels : public UICITest::CUIFixture
{
protected:
    void SetUp() override
    {
        CUIFixture::SetUp();
        onBusThread([this] { m_recorder.registerAtMsgBus(1); });
        // The last system mode is static and outlives a test, so it is cleared before and after
        // each one; otherwise a run mode from an earlier test could decide whether confirmations
        // are sent.
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
    }
    void TearDown() override
    {
        // Deinitialised, then terminated: the behaviour ends and the framework deletes them.
        onUIThread([this] {
            for (auto* r : m_reactives)
                r->deInitialize(CUIConfirmation::create(&rootCB));
        });
        // All models must have finished deinitialising before they are terminated.
        OXF::waitAllIdle();
        onUIThread([this] {
            for (auto* r : m_reactives)
                r->terminate();
        });
        OXF::waitAllIdle();
        // One test takes the recorder off the bus itself, so this is done only if it is still
        // registered.
        if (m_recorder.isRegistered())
            onBusThread([this] { m_recorder.unregisterFromMsgBus(); });
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        CUIFixture::TearDown();
    }

    // Made, given the UI thread, its things created and initialised to ready.
    template <class M> M* ready()
    {
        // The order is fixed: the thread is given first, then the things are created, then
        // initialize() starts the way to "ready", which is reached only after the wait. The model
        // is then noted for TearDown, so a test must not delete it.
        M* model = nullptr;
        onUIThread([&] {
            model = new M();
            EXPECT_TRUE(model->setThread(uiThread()));
            EXPECT_TRUE(model->createThings());
            model->initialize(CUIConfirmation::create(&rootCB));
        });
        OXF::waitAllIdle();
        EXPECT_TRUE(model->isIn("ready"));
        m_reactives.push_back(model);
        return model;
    }

    void respond(int32_t response)
    {
        bus().sendMsg(new MSBI::CMsgSrcResponse(response));
        OXF::waitAllIdle();
    }

    std::vector<std::string> posted()
    {
        OXF::waitAllIdle();
        return m_recorder.take();
    }

    // Announces a run mode as the machine would, with a sender that exists only for this one
    // message.
    void setMode(SYMI::ERunModes runMode)
    {
        onUIThread([&] {
            MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
            sender.send(runMode, SYMI::Default);
        });
        OXF::waitAllIdle();
    }

    CBusRecorder m_recorder;
    // Holds plain pointers without ownership. A test that ends a model itself has to take it out
    // of the list first, or TearDown would use a deleted object.
    std::vector<UICI::IUIReactive*> m_reactives;
};

using Strings = std::vector<std::string>;

TEST_F(UICSrcModels, StartStepModelReadsTheResponsesAndPostsStepOnlyWhileRunning)
{
    auto* model = ready<UICSrc::CUICSrcModelStartStep>();
    CCountingObserver observer;
    onUIThread([&] { model->addObserver(&observer); });
    EXPECT_EQ(model->getValue(), 0);
    EXPECT_FALSE(model->isHighlighted());
    EXPECT_STREQ(model->getName(), "CUICSrcModelStartStep");

    // response -> value, highlighted
    const struct
    {
        // The value is not the raw response: only 1 and 2 come through and highlight the model,
        // while the others, even -1, become 0. The raw response stays readable as the test state.
        int32_t response;
        float value;
        bool highlighted;
    } cases[] = {{1, 1, true},  {2, 2, true},  {3, 0, false},
                 {4, 0, false}, {7, 0, false}, {-1, 0, false}};
    for (const auto& c : cases)
    {
        respond(c.response);
        EXPECT_EQ(model->getValue(), c.value) << c.response;
        EXPECT_EQ(model->isHighlighted(), c.highlighted) << c.response;
        EXPECT_EQ(model->getTestState(), c.response) << "kept as it came";
    }
    // One notification per response: 3, 4, 7 and -1 all give the value 0 and are still reported
    // each time.
    EXPECT_EQ(observer.count, 6);

    // After response 1 the test runs, so the button posts command 1, a step; after response 3 it
    // no longer runs and the same button posts command 0, a start.
    respond(1);
    onUIThread([&] { model->setValue(0); });
    EXPECT_EQ(posted(), Strings{"SrcCommand 1"});
    respond(3);
    onUIThread([&] { model->setValue(1); });
    EXPECT_EQ(posted(), Strings{"SrcCommand 0"});
    // The observer is on the stack and disappears before TearDown ends the model, so it has to be
    // detached here.
    onUIThread([&] { model->removeObserver(&observer); });
}

TEST_F(UICSrcModels, StartStopAndStepModelsPostTheirCommandWhateverTheState)
{
    auto* startStop = ready<UICSrc::CUICSrcModelStartStop>();
    auto* step = ready<UICSrc::CUICSrcModelStep>();
    for (int32_t state : {0, 1, 3})
    {
        respond(state);
        // Only state 1 counts as running for these two models, and both then show 1.
        const float running = state == 1 ? 1 : 0;
        EXPECT_EQ(startStop->getValue(), running);
        EXPECT_EQ(step->getValue(), running);
        onUIThread([&] {
            // The start-stop model turns 1 into command 0 and 0 into command 2, and the step model
            // posts command 1. The same three commands are expected in every state, also where a
            // start makes no sense.
            startStop->setValue(1);
            startStop->setValue(0);
            step->setValue(0);
        });
        EXPECT_EQ(posted(), (Strings{"SrcCommand 0", "SrcCommand 2", "SrcCommand 1"})) << state;
    }
    EXPECT_EQ(startStop->getMaximum(), 1);
    EXPECT_STREQ(startStop->getName(), "CUICSrcModelStartStop");
    EXPECT_STREQ(step->getName(), "CUICSrcModelStep");
}

TEST_F(UICSrcModels, ResetNotifiesAlsoAtZeroAndResponsesBeforeReadyAreDropped)
{
    auto* model = ready<UICSrc::CUICSrcModelState>();
    CCountingObserver observer;
    onUIThread([&] {
        model->addObserver(&observer);
        model->reset();
    });
    EXPECT_EQ(observer.count, 1);
    respond(2);
    EXPECT_TRUE(model->isHighlighted());
    EXPECT_EQ(model->getValue(), 2);
    EXPECT_EQ(model->getMaximum(), 4);
    onUIThread([&] { model->reset(); });
    EXPECT_EQ(model->getValue(), 0);
    // Three in all: the reset at zero, response 2 and the second reset.
    EXPECT_EQ(observer.count, 3);
    onUIThread([&] { model->removeObserver(&observer); });

    // A model that is not initialised is not at the bus and takes nothing.
    UICSrc::CUICSrcModelState* fresh = nullptr;
    onUIThread([&] {
        fresh = new UICSrc::CUICSrcModelState();
        ASSERT_TRUE(fresh->setThread(uiThread()));
        fresh->createThings();
        // Subscribes and delivers the message by hand, so that it surely reaches the model. The
        // value stays 0 because the model is not initialised, not because the message got lost.
        fresh->setSubscription(MSBI::CMsgSrcResponse::ID, true);
        fresh->dispatchMsg(*new MSBI::CMsgSrcResponse(1));
    });
    OXF::waitAllIdle();
    EXPECT_EQ(fresh->getValue(), 0);
    EXPECT_TRUE(fresh->isIn("uninitialized"));
    // Noted although it was never initialised, so that TearDown terminates it like the others.
    m_reactives.push_back(fresh);
}

TEST_F(UICSrcModels, LastReferenceOfTheValueModelEndsTheReactive)
{
    auto* model = ready<UICSrc::CUICSrcModelStep>();
    // This test ends the model itself, so TearDown must not touch it again.
    m_reactives.clear();
    onUIThread([&] {
        // Stands for the reference a widget holds. terminate() gives up only the model's own one,
        // so the model lives on until the release() at the end; the pointer is invalid after that.
        model->addRef();
        model->terminate(); // the thing part's reference
    });
    OXF::waitAllIdle();
    EXPECT_TRUE(model->isIn("ready")) << "a widget still holds it";
    // Deinitialised first, as the owner does before the end.
    onUIThread([&] { model->deInitialize(CUIConfirmation::create(&rootCB)); });
    OXF::waitAllIdle();
    EXPECT_TRUE(model->isIn("uninitialized"));
    // The release ends the behaviour; the framework deletes the model on its thread.
    onUIThread([&] { model->release(); });
    OXF::waitAllIdle();
}

TEST_F(UICSrcModels, ActionsPostTheirValueOnceAndNeedTheBus)
{
    auto command = std::make_unique<UICSrc::CUIActionSrcCommand>(2);
    auto mode = std::make_unique<UICSrc::CUIActionSrcMode>(80);
    auto ptMode = std::make_unique<UICSrc::CUIActionPTMode>(33);
    EXPECT_TRUE(command->resolveRelations());
    onUIThread([&] {
        command->execute();
        // The 5 passed here is not posted: the message carries the 80 given to the constructor.
        mode->doExecute(5);
        ptMode->execute(nullptr);
    });
    EXPECT_EQ(posted(),
              (Strings{"SrcCommand 2", "EnterServiceMode 80", "EnterProductionTestMode 33"}));

    const TCSI::CTraceZone& zone = UICSrc::getTraceZone();
    EXPECT_STREQ(zone.getName(), "UICSrc");
    EXPECT_EQ(zone.getConfiguredLevel(), 3);

    // Without a bus: no relation, and nothing goes anywhere.
    onBusThread([this] { m_recorder.unregisterFromMsgBus(); });
    onBusThread([this] { m_manager->doTerminate(); });
    OXF::waitAllIdle();
    EXPECT_FALSE(command->resolveRelations());
    onUIThread([&] { command->execute(); });
    EXPECT_TRUE(posted().empty());
}

TEST_F(UICSrcModels, ConfirmationsAreSentOnlyInServiceAndProductionTest)
{
    auto* factory = ready<UICSrc::CUICSrcPTUserConfirmationFactory>();
    CConfirmationRecorder* recorder = nullptr;
    // Made on the UI thread, and deleted there at the end, because its receiver belongs to the
    // thread it is created on.
    onUIThread([&] { recorder = new CConfirmationRecorder(); });
    UICI::IUIAction* ok = factory->getActionPTUserOKConfirmation();
    UICI::IUIAction* cancel = factory->getActionPTUserCancelConfirmation();
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);

    // run mode -> what OK then Cancel send
    const struct
    {
        // The modes are taken in turn with the same two actions. Setup follows ProductionTest to
        // show that sending stops again once the mode is left.
        SYMI::ERunModes mode;
        std::vector<int32_t> sent;
    } cases[] = {{SYMI::Sewing, {}},
                 {SYMI::Service, {0, 1}},
                 {SYMI::ProductionTest, {0, 1}},
                 {SYMI::Setup, {}}};
    for (const auto& c : cases)
    {
        setMode(c.mode);
        onUIThread([&] {
            ok->execute();
            cancel->execute();
        });
        OXF::waitAllIdle();
        std::vector<int32_t> sent;
        // Takes the list and clears it in one go, so that the answers of one mode are not counted
        // to the next.
        onUIThread([&] { sent = std::exchange(recorder->seen, {}); });
        EXPECT_EQ(sent, c.sent) << c.mode;
    }
    onUIThread([&] { delete recorder; });
}

TEST_F(UICSrcModels, ConfirmationButtonsShowByTheLastResponse)
{
    auto* factory = ready<UICSrc::CUICSrcPTUserConfirmationFactory>();
    UIF::CUIFPresentationModel* ok = factory->getModelPTUserOKConfirmation();
    UIF::CUIFPresentationModel* cancel = factory->getModelPTUserCancelConfirmation();
    CCountingObserver okObserver;
    onUIThread([&] { ok->addObserver(&okObserver); });

    // response -> OK visible, Cancel visible
    const struct
    {
        // OK is shown only for response 3. Cancel is hidden only for 1 and 2, so an unknown
        // response such as 9 still leaves the user a way out.
        int32_t response;
        bool ok;
        bool cancel;
    } cases[] = {{0, false, true}, {1, false, false}, {2, false, false},
                 {3, true, true},  {4, false, true},  {9, false, true}};
    for (const auto& c : cases)
    {
        respond(c.response);
        EXPECT_EQ(ok->isVisible(), c.ok) << c.response;
        EXPECT_EQ(cancel->isVisible(), c.cancel) << c.response;
    }
    // The five are responses 1, 2, 3, 4 and 9. The step from 1 to 2 counts too, although both
    // buttons stay hidden: the state decides, not the visibility.
    EXPECT_EQ(okObserver.count, 5) << "the first response did not change the state";
    respond(9);
    EXPECT_EQ(okObserver.count, 5);
    onUIThread([&] {
        factory->reset();
        ok->removeObserver(&okObserver);
    });
    EXPECT_TRUE(cancel->isVisible());

    // From here on the getters return null, and the pointers taken at the start are not used any
    // more.
    onUIThread([&] { factory->terminateThings(); });
    EXPECT_EQ(factory->getModelPTUserOKConfirmation(), nullptr);
    EXPECT_EQ(factory->getActionPTUserCancelConfirmation(), nullptr);
}

TEST_F(UICSrcModels, StatusModelsAreMadePerTestAndNotifyOnlyOnChange)
{
    auto* factory = ready<UICSrc::CUICSrcModelPTStatusFactory>();
    auto report = [&](int32_t test, bool enabled, int32_t status) {
        bus().sendMsg(
            new MSBI::CMsgPTStatus(static_cast<SYMI::ESYMISubModes>(test), enabled, status));
        OXF::waitAllIdle();
    };

    report(40, true, 1);
    // The report alone made the model; no page had asked for test 40 yet.
    ASSERT_EQ(factory->getModelCount(), 1u);
    UICSrc::CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus* model = nullptr;
    onUIThread([&] { model = factory->getModelPTStatus(40); });
    EXPECT_TRUE(model->isVisible());
    EXPECT_TRUE(model->isHighlighted());
    EXPECT_EQ(model->getValue(), 1);

    CCountingObserver observer;
    onUIThread([&] { model->addObserver(&observer); });
    report(40, true, 1);
    EXPECT_EQ(observer.count, 0);
    report(40, true, 2);
    EXPECT_EQ(observer.count, 1);
    // Status 1 shows as highlighted and status 2 as selected, and the change from one to the other
    // is a single notification.
    EXPECT_TRUE(model->isSelected());
    EXPECT_FALSE(model->isHighlighted());
    // The status stays 2 and only the enabled flag falls, which is enough for a notification and
    // hides the model.
    report(40, false, 2);
    EXPECT_EQ(observer.count, 2);
    EXPECT_FALSE(model->isVisible());
    onUIThread([&] { model->removeObserver(&observer); });

    UICSrc::CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus* unknown = nullptr;
    // Asking for a test without a report makes a hidden model with value 0, which is why the count
    // rises to 2.
    onUIThread([&] { unknown = factory->getModelPTStatus(41); });
    EXPECT_FALSE(unknown->isVisible());
    EXPECT_EQ(unknown->getValue(), 0);
    EXPECT_EQ(factory->getModelCount(), 2u);

    // Deinitialising drops all the models, so pointers taken earlier must not be used afterwards.
    // Test 40 then starts afresh and is hidden until it is reported again.
    onUIThread([&] { factory->deInitialize(CUIConfirmation::create(&rootCB)); });
    OXF::waitAllIdle();
    EXPECT_EQ(factory->getModelCount(), 0u);
    onUIThread([&] { unknown = factory->getModelPTStatus(40); });
    EXPECT_FALSE(unknown->isVisible()) << "a new model";
}

} // namespace
