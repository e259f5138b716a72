// Message boxes on the real window thread: a box is a real modal dialog (UIF::CUIFDialog run by
// the window thread's nested loop) made by a test factory, and the test answers it from another
// reactive of the window thread, as a touch would. The box service takes its requests from a
// peer thread and from the message bus; the welcome and popup logic sit beside it.
#include "scripts/tests/CMDITraceCapture.h"
#include "ui_framework/tests/WindowThreadSupport.h"
#include "ui_utilities/tests/UICIParamTestSupport.h"
#include "ui_utilities/tests/UICUtilBusSupport.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/MSBI/CMsgUIMessageBoxResult.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICI/UICIDebugWord.h"
#include "ui_utilities/UICUtil/CUIActionEditParameter.h"
#include "ui_utilities/UICUtil/CUIModelParams.h"
#include "ui_utilities/UICUtil/CUIMsgBusMsgBox.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"
#include "ui_utilities/UICUtil/IUIWinPopup.h"
#include "ui_utilities/UICUtil/IUIWinWelcome.h"
#include "ui_utilities/UICUtil/UICUtilEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace msgboxtest
{

using UICUtil::CUIMsgBusMsgBox;
using UICUtil::IUIWinMsgBox;

// The boxes the test factory made and that are still open, oldest first, and what each was
// shown with: "<box type> <text> <parameter id or none>". Window thread.
struct SBoxes
{
    std::vector<IUIWinMsgBox*> open;
    std::vector<std::string> shown;
};
SBoxes s_boxes;

// A layout half of one panel.
class CTestBox : public IUIWinMsgBox
{
public:
    CTestBox(int boxType, const char* text, const PARI::CParameterHandle& parameter)
        : IUIWinMsgBox(boxType, text, parameter)
    {
        s_boxes.shown.push_back(std::to_string(boxType) + " " + text + " " +
                                (parameter.isNull() ? "none" : std::to_string(parameter->getId())));
        s_boxes.open.push_back(this);
    }
    ~CTestBox() override { std::erase(s_boxes.open, this); }
    UIF::CUIFWidget* createLayout() override { return new UIF::CUIFPanel(0, 0, 200, 100); }
};

// The peer's side: its show and close requests and the results it received, "<id>:<result>".
class CPeer : public UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver
{
public:
    using UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver::receive;
    void receive(const UICI::CMsgUICMessageBoxResult& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.push_back(std::to_string(message.getBoxId()) + ":" +
                            std::to_string(message.getResult()));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_results, {});
    }

    UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender shows;
    UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseSender closes;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_results;
};

class UICUtilMessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry = windowthread::useFreshRegistry("msgbox");
        UICI::reloadDebugWord();
        ASSERT_NO_FATAL_FAILURE(windowthread::startFramework(true));
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        bus = std::make_unique<UICUtilTest::CBootedBus>();
        busAnswers.onMessage = [this](MSBI::IMsg& message) {
            if (auto* r = dynamic_cast<MSBI::CMsgUIMessageBoxResult*>(&message))
                busResults.add(std::to_string(r->getNumber()) + ":" +
                               std::to_string(r->getAnswer()));
        };
        busAnswers.setSubscription(MSBI::CMsgUIMessageBoxResult::ID, true);
        busAnswers.registerAtMsgBus(1);

        window = std::make_unique<windowthread::WindowRunner>();
        user = std::make_unique<windowthread::WindowRunner>();
        windowthread::StepResult started;
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
        s_boxes = {};
        window->runAndWait(
            [] { IUIWinMsgBox::setFactory(new IUIWinMsgBox::TFactory<CTestBox>()); });

        peerThread = std::make_unique<MSGITest::CTestThread>("Peer", 0);
        peerThread->run([this] { peer = std::make_unique<CPeer>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        peerThread->run([this] { peer.reset(); });
        peerThread.reset();
        if (service != nullptr)
            window->runAndWait([this] { delete service; });
        window->runAndWait([] { IUIWinMsgBox::deleteFactory(); });
        windowthread::stopWindowLoop();
        window.reset();
        user.reset();
        busAnswers.unregisterFromMsgBus();
        OXF::waitAllIdle();
        busAnswers.onMessage = nullptr;
        bus.reset();
        windowthread::endFramework();
        windowthread::dropRegistry(registry);
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        s_boxes = {};
    }

    // The box service, made, initialised and started on the window thread as the frame does.
    void startService()
    {
        window->runAndWait([this] {
            service = new CUIMsgBusMsgBox(OMThread::getCurrentThread());
            EXPECT_TRUE(service->setThread(OMThread::getCurrentThread()));
            service->setShouldDelete(false);
            EXPECT_TRUE(service->createThings());
            EXPECT_TRUE(service->resolveRelations());
            service->initialize(UICI::CUIConfirmation::create(nullptr));
        });
        service->start();
        OXF::waitAllIdle();
        ASSERT_STREQ(service->getCurrentStateName(), "CUIMsgBusMsgBox_started");
    }
    uint32_t show(int32_t type, const std::string& text)
    {
        uint32_t id = 0;
        peerThread->run([&] { id = peer->shows.send(type, text); });
        OXF::waitAllIdle();
        return id;
    }
    void close(uint32_t id)
    {
        peerThread->run([&] { peer->closes.send(static_cast<int32_t>(id)); });
        OXF::waitAllIdle();
    }
    void busSend(MSBI::IMsg* message) { bus->send(message); }
    // The boxes still open (a closed box lives on until its call returns), oldest first.
    static std::vector<IUIWinMsgBox*> shownBoxes()
    {
        std::vector<IUIWinMsgBox*> boxes;
        std::copy_if(s_boxes.open.begin(), s_boxes.open.end(), std::back_inserter(boxes),
                     [](IUIWinMsgBox* box) { return box->isOpen(); });
        return boxes;
    }
    // The user presses a button of an open box (0 oldest).
    void answer(std::size_t box, int result)
    {
        user->runAndWait([&] {
            const auto boxes = shownBoxes();
            ASSERT_LT(box, boxes.size());
            boxes[box]->confirm(result);
        });
    }
    std::size_t openBoxes()
    {
        std::size_t count = 0;
        user->runAndWait([&] { count = shownBoxes().size(); });
        return count;
    }
    static std::string result(uint32_t id, int value)
    {
        return std::to_string(id) + ":" + std::to_string(value);
    }

    std::string registry;
    std::unique_ptr<UICUtilTest::CBootedBus> bus;
    std::unique_ptr<windowthread::WindowRunner> window;
    std::unique_ptr<windowthread::WindowRunner> user;
    std::unique_ptr<MSGITest::CTestThread> peerThread;
    std::unique_ptr<CPeer> peer;
    CUIMsgBusMsgBox* service = nullptr;
    MSBTest::CBusLog busLog;
    // The bus answers: "<number>:<answer>".
    MSBTest::CBusLog busResults;
    MSBTest::CLogHandler busAnswers{"answers", busLog};
};

// ----- the message box and its factory

TEST_F(UICUtilMessageBoxTest, ABoxClosedWithoutAButtonAnswersCancelled)
{
    int result = -1;
    window->run([&] { result = IUIWinMsgBox::showMessageBox(0, "Plain", {}); });
    OXF::waitAllIdle();
    ASSERT_EQ(openBoxes(), 1u);
    user->runAndWait([] { s_boxes.open[0]->close(); });
    EXPECT_EQ(result, IUIWinMsgBox::kCancelled);
    EXPECT_EQ(openBoxes(), 0u);
    EXPECT_EQ(s_boxes.shown, (std::vector<std::string>{"0 Plain none"}));
}

// Type 5 edits a copy of the parameter: confirmed, the typed text is its TEMP value before the
// box closes; cancelled, nothing changes and nothing is sent.
TEST_F(UICUtilMessageBoxTest, AnEditBoxAppliesTheTypedValueOnlyWhenConfirmed)
{
    UICIParamTest::COwner* owner = nullptr;
    MSGITest::CTestThread ownerThread("Owner", 0);
    ownerThread.run([&] { owner = new UICIParamTest::COwner(); });
    for (const int button : {IUIWinMsgBox::kConfirmed, IUIWinMsgBox::kCancelled})
    {
        UIF::TUIFRef<UICI::IUIAction> edit;
        window->runAndWait([&] {
            edit = IUIWinMsgBox::createChangeParamAction(PARI::TAV_WELCOME_TEXT);
            edit->execute();
        });
        ASSERT_EQ(openBoxes(), 1u) << button;
        std::string temp;
        user->runAndWait([&] {
            IUIWinMsgBox* box = s_boxes.open[0];
            box->getTextEntryModel()->addText("Hello");
            box->confirm(button);
            const PARI::CVariant* value = box->getBoxParameter()->getValue(PARI::TEMP, false);
            temp = value != nullptr ? value->getString() : "none";
        });
        EXPECT_EQ(temp, button == IUIWinMsgBox::kConfirmed ? "Hello" : "none");
        window->runAndWait([&] { edit = nullptr; });
        EXPECT_EQ(owner->take(), button == IUIWinMsgBox::kConfirmed
                                     ? std::vector<std::string>{"change 259 string Hello"}
                                     : std::vector<std::string>{});
    }
    // A parameter never published is edited without values.
    EXPECT_EQ(s_boxes.shown, (std::vector<std::string>{"5  259", "5  259"}));
    ownerThread.run([&] { delete owner; });
}

// What the owner of SEW_MAX_SPEED received: "default user temp min max" of each request.
class CLayerOwner : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    CLayerOwner() { subscribeAll(true); }
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        const PARI::CParameterPtr p = message.getParameter();
        auto text = [](const PARI::CVariant* v) {
            return v != nullptr && !v->isEmpty() ? std::to_string(v->getLong()) : std::string("-");
        };
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(text(p->getValue(PARI::DEFAULT, false)) + " " +
                          text(p->getValue(PARI::USER, false)) + " " +
                          text(p->getValue(PARI::TEMP, false)) + " " + text(p->getMin()) + " " +
                          text(p->getMax()));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// The edit button edits a copy of the published parameter with all its layers and limits.
TEST_F(UICUtilMessageBoxTest, TheEditButtonSendsTheEditedCopyOnlyWhenConfirmed)
{
    MSGITest::CTestThread ownerThread("Owner", 0);
    CLayerOwner* owner = nullptr;
    ownerThread.run([&] {
        owner = new CLayerOwner();
        PARI::CParameterPtr published = UICIParamTest::makeParameter<int32_t>(
            PARI::SEW_MAX_SPEED, 700, std::nullopt, 100, 1000);
        published->setUserValue(new PARI::CVariant(int32_t{800}));
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(published);
    });
    OXF::waitAllIdle();
    for (const int button : {IUIWinMsgBox::kCancelled, IUIWinMsgBox::kConfirmed})
    {
        window->run([&] {
            UIF::TUIFRef<UICI::IUIAction> edit(
                new UICUtil::CUIActionEditParameter(PARI::SEW_MAX_SPEED));
            edit->execute();
        });
        OXF::waitAllIdle();
        user->runAndWait([&] {
            ASSERT_EQ(shownBoxes().size(), 1u);
            EXPECT_STREQ(shownBoxes()[0]->getTextEntryModel()->getText(), "800");
            shownBoxes()[0]->getTextEntryModel()->setClearOnNextInput();
            shownBoxes()[0]->getTextEntryModel()->addText("950");
            shownBoxes()[0]->confirm(button);
        });
        EXPECT_EQ(owner->take(), button == IUIWinMsgBox::kConfirmed
                                     ? std::vector<std::string>{"700 800 950 100 1000"}
                                     : std::vector<std::string>{});
    }
    // Id -1 does nothing.
    window->runAndWait([&] {
        UIF::TUIFRef<UICI::IUIAction> none(new UICUtil::CUIActionEditParameter(-1));
        none->execute();
    });
    EXPECT_EQ(openBoxes(), 0u);
    ownerThread.run([&] { delete owner; });
}

// A row of the parameter list edits its key in a box; confirmed, the change goes before the
// request to store the settings.
TEST_F(UICUtilMessageBoxTest, AConfirmedParameterRowIsChangedThenStored)
{
    MSGITest::CTestThread ownerThread("Owner", 0);
    std::unique_ptr<UICIParamTest::COwner> owner;
    ownerThread.run([&] {
        owner = std::make_unique<UICIParamTest::COwner>();
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
            UICIParamTest::makeParameter<int32_t>(PARI::SEW_MAX_SPEED, 700));
    });
    OXF::waitAllIdle();
    int row = 0;
    while (PARI::CParameterKeyTable::getIdByName(PARI::CParameterKeyTable::getNameByIndex(
               static_cast<int16_t>(row))) != PARI::SEW_MAX_SPEED)
        ++row;
    for (const int button : {IUIWinMsgBox::kCancelled, IUIWinMsgBox::kConfirmed})
    {
        window->run([&] {
            UIF::TUIFRef<UICUtil::CUIModelParams> list(new UICUtil::CUIModelParams());
            list->setValue(static_cast<float>(row));
        });
        OXF::waitAllIdle();
        user->runAndWait([&] {
            ASSERT_EQ(shownBoxes().size(), 1u);
            EXPECT_EQ(s_boxes.shown.back(), "5  " + std::to_string(PARI::SEW_MAX_SPEED));
            EXPECT_STREQ(shownBoxes()[0]->getTextEntryModel()->getText(), "700");
            shownBoxes()[0]->getTextEntryModel()->setClearOnNextInput();
            shownBoxes()[0]->getTextEntryModel()->addText("950");
            shownBoxes()[0]->confirm(button);
        });
        OXF::waitAllIdle();
        const std::vector<std::string> expected =
            button == IUIWinMsgBox::kConfirmed
                ? std::vector<std::string>{"change 1 long 950", "save"}
                : std::vector<std::string>{};
        EXPECT_EQ(owner->take(), expected);
    }
    ownerThread.run([&] { owner.reset(); });
}

// Item of the fault list: without a factory (before the main application registers it, after it
// deleted it) a box cannot be shown; the caller gets "cancelled" and the error is traced.
TEST_F(UICUtilMessageBoxTest, WithoutAFactoryABoxAnswersCancelledWithAnErrorTrace)
{
    CMDITest::CZoneTraces traces({"UICUtil"});
    int answered = -1;
    window->runAndWait([&] {
        IUIWinMsgBox::deleteFactory();
        answered = IUIWinMsgBox::showMessageBox(2, "Help?", {});
    });
    EXPECT_EQ(answered, IUIWinMsgBox::kCancelled);
    const auto lines = traces.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("UICUtil 2 No message box factory"), std::string::npos) << lines[0];

    // The box service answers such a request as not confirmed.
    startService();
    const uint32_t id = show(1, "Early");
    EXPECT_EQ(peer->take(), (std::vector<std::string>{result(id, 0)}));
}

// ----- the box service

TEST_F(UICUtilMessageBoxTest, ARequestIsShownAsItsBoxTypeAndAnsweredWithTheUsersButton)
{
    startService();
    const struct
    {
        int32_t requested;
        int shownAs;
        int button;
        int32_t answer;
    } cases[] = {{0, 8, 0, 1}, {1, 0, 1, 0}, {2, 1, 0, 1},
                 {3, 2, 0, 1}, {4, 9, 1, 0}, {7, 0, 0, 1}};
    for (const auto& c : cases)
    {
        const uint32_t id = show(c.requested, "Go on?");
        ASSERT_EQ(openBoxes(), 1u) << c.requested;
        EXPECT_EQ(s_boxes.shown.back(), std::to_string(c.shownAs) + " Go on? none");
        EXPECT_TRUE(peer->take().empty());
        answer(0, c.button);
        EXPECT_EQ(peer->take(), (std::vector<std::string>{result(id, c.answer)})) << c.requested;
    }
    EXPECT_EQ(service->getEntryCount(), 0u);
}

// A close reaches the open box: it answers 0 at once and once more when its call returns. A
// close of an id nobody has changes nothing.
TEST_F(UICUtilMessageBoxTest, ACloseRequestClosesTheOpenBoxWhichAnswersNotConfirmedTwice)
{
    startService();
    const uint32_t id = show(1, "Thread the needle");
    close(id + 100);
    EXPECT_EQ(openBoxes(), 1u);
    EXPECT_TRUE(peer->take().empty());
    close(id);
    EXPECT_EQ(openBoxes(), 0u);
    EXPECT_EQ(peer->take(), (std::vector<std::string>{result(id, 0), result(id, 0)}));
    EXPECT_EQ(service->getEntryCount(), 0u);
    EXPECT_EQ(service->getClosedEntryCount(), 0);
}

// The second request opens over the first at once; the first box's answer waits until the
// second box's call has returned, even when the user answered the first box first.
TEST_F(UICUtilMessageBoxTest, ASecondRequestOpensOverTheFirstAtOnce)
{
    startService();
    const uint32_t first = show(1, "First");
    const uint32_t second = show(1, "Second");
    EXPECT_EQ(openBoxes(), 2u);
    answer(0, IUIWinMsgBox::kConfirmed);
    EXPECT_EQ(openBoxes(), 1u);
    EXPECT_TRUE(peer->take().empty());
    answer(0, IUIWinMsgBox::kCancelled);
    EXPECT_EQ(peer->take(), (std::vector<std::string>{result(second, 0), result(first, 1)}));

    // Answered in order, each answers at once.
    const uint32_t third = show(1, "Third");
    const uint32_t fourth = show(1, "Fourth");
    answer(1, IUIWinMsgBox::kConfirmed);
    EXPECT_EQ(peer->take(), (std::vector<std::string>{result(fourth, 1)}));
    answer(0, IUIWinMsgBox::kConfirmed);
    EXPECT_EQ(peer->take(), (std::vector<std::string>{result(third, 1)}));
    EXPECT_EQ(service->getRunnerCount(), 2u);
}

// A bus box holds the service's own step; a request that comes while a closed box is still
// listed waits for that step. Close 0 closes every open box (a box already closed once answers
// again) and flags the waiting ones, which then go without an answer.
TEST_F(UICUtilMessageBoxTest, CloseAllClosesTheOpenBoxesAndDropsTheWaitingOnes)
{
    startService();
    auto* bus = new MSBI::CMsgUIMessageBox("From the bus", nullptr);
    const int32_t busNumber = bus->getNumber();
    busSend(bus);
    ASSERT_EQ(openBoxes(), 1u);
    const uint32_t a = show(1, "A");
    const uint32_t b = show(1, "B");
    ASSERT_EQ(openBoxes(), 3u);
    close(a);
    EXPECT_EQ(peer->take(), (std::vector<std::string>{result(a, 0)}));
    const uint32_t waiting = show(1, "Waiting");
    EXPECT_EQ(openBoxes(), 2u);
    EXPECT_EQ(service->getEntryCount(), 3u);

    close(0);
    EXPECT_EQ(peer->take(),
              (std::vector<std::string>{result(a, 0), result(b, 0), result(b, 0), result(a, 0)}));
    EXPECT_EQ(openBoxes(), 1u);
    EXPECT_EQ(service->getEntryCount(), 1u);

    answer(0, IUIWinMsgBox::kConfirmed);
    EXPECT_EQ(busResults.get(), (std::vector<std::string>{std::to_string(busNumber) + ":0"}));
    EXPECT_TRUE(peer->take().empty()) << waiting;
    EXPECT_EQ(openBoxes(), 0u);
    EXPECT_EQ(service->getEntryCount(), 0u);
    EXPECT_EQ(service->getClosedEntryCount(), 0);
}

// The bus box answers on the bus with its number: 0 confirmed, 1 not; a second text is the
// thumbnail parameter.
TEST_F(UICUtilMessageBoxTest, ABusBoxIsAnsweredOnTheBusWithItsNumber)
{
    startService();
    auto* plain = new MSBI::CMsgUIMessageBox("Plain", "");
    const int32_t plainNumber = plain->getNumber();
    busSend(plain);
    answer(0, IUIWinMsgBox::kConfirmed);
    auto* pictured = new MSBI::CMsgUIMessageBox("Pictured", "w100.png");
    const int32_t picturedNumber = pictured->getNumber();
    busSend(pictured);
    answer(0, IUIWinMsgBox::kCancelled);
    EXPECT_EQ(s_boxes.shown, (std::vector<std::string>{"0 Plain none", "0 Pictured 44"}));
    EXPECT_EQ(busResults.get(), (std::vector<std::string>{std::to_string(plainNumber) + ":0",
                                                          std::to_string(picturedNumber) + ":1"}));
}

// A request whose delivery its thread cannot take at all (the queue full and the late list
// behind it full as well) is answered not confirmed to its sender, and no reference on it is
// left; the service's thread then has nothing of it. A request that is shown leaves nothing
// either: its event gave back its pool block and its reference.
struct evFill : OMEventOf<13990>
{
};
class CFiller : public OMReactive
{
public:
    using OMReactive::OMReactive;
    // Fills the ring and the late list behind it until a kept event is refused.
    void fill()
    {
        while (sendKept(new evFill()))
        {
        }
    }

protected:
    bool takeEvent(OMEvent&) override { return true; }
};

TEST_F(UICUtilMessageBoxTest, ARequestNobodyCanQueueIsAnsweredNotConfirmedAndLeavesNothing)
{
    MSGITest::CTestThread tiny("Tiny", 0, 4, 16);
    CUIMsgBusMsgBox* onTiny = nullptr;
    tiny.run([&] {
        onTiny = new CUIMsgBusMsgBox(OMThread::getCurrentThread());
        EXPECT_TRUE(onTiny->setThread(OMThread::getCurrentThread()));
        onTiny->setShouldDelete(false);
        EXPECT_TRUE(onTiny->createThings());
        EXPECT_TRUE(onTiny->resolveRelations());
        onTiny->initialize(UICI::CUIConfirmation::create(nullptr));
    });
    // A start that overtakes the initialisation's own confirmation is not taken: wait for it.
    OXF::waitAllIdle();
    ASSERT_STREQ(onTiny->getCurrentStateName(), "initialized");
    onTiny->start();
    OXF::waitAllIdle();
    ASSERT_STREQ(onTiny->getCurrentStateName(), "CUIMsgBusMsgBox_started");
    const int eventsBefore = UICUtil::evUICUtilMessageBoxShow::getPoolUsedCount();

    std::unique_ptr<CFiller> filler;
    tiny.run([&] {
        filler = std::make_unique<CFiller>(OMThread::getCurrentThread());
        filler->setShouldDelete(false);
    });
    std::promise<void> release;
    std::promise<void> busy;
    tiny.post([released = release.get_future().share(), &busy] {
        busy.set_value();
        released.wait();
    });
    busy.get_future().wait();
    filler->fill();
    MSGI::CMsgPtr<UICI::CMsgUICMessageBoxShow> request(
        new UICI::CMsgUICMessageBoxShow(1, "Nowhere to go"));
    uint32_t id = 0;
    peerThread->run([&] { id = peer->shows.send(request.get()); });
    release.set_value();
    OXF::waitAllIdle();

    EXPECT_EQ(peer->take(), (std::vector<std::string>{result(id, 0)}));
    EXPECT_EQ(request->getReferenceCount(), 1) << "only the test's own";
    EXPECT_EQ(onTiny->getEntryCount(), 0u);
    EXPECT_EQ(onTiny->getRunnerCount(), 0u);
    EXPECT_TRUE(s_boxes.shown.empty());
    tiny.run([&] {
        delete onTiny;
        filler.reset();
    });

    // Shown and answered on the window thread: the same request class leaves nothing either.
    startService();
    MSGI::CMsgPtr<UICI::CMsgUICMessageBoxShow> shown(new UICI::CMsgUICMessageBoxShow(1, "Here"));
    uint32_t shownId = 0;
    peerThread->run([&] { shownId = peer->shows.send(shown.get()); });
    OXF::waitAllIdle();
    ASSERT_EQ(openBoxes(), 1u);
    answer(0, IUIWinMsgBox::kConfirmed);
    EXPECT_EQ(peer->take(), (std::vector<std::string>{result(shownId, 1)}));
    OXF::waitAllIdle();
    EXPECT_EQ(shown->getReferenceCount(), 1);
    EXPECT_EQ(UICUtil::evUICUtilMessageBoxShow::getPoolUsedCount(), eventsBefore);
}

// ----- welcome and popups

class CTestWelcome : public UICUtil::IUIWinWelcome
{
public:
    void close() override {}
};

TEST_F(UICUtilMessageBoxTest, TheDebugWordPutsTheWelcomeStatusBeyondItsStartValues)
{
    window->runAndWait([] {
        CTestWelcome welcome;
        UICIParamTest::CCountingObserver status;
        welcome.getAppStatusModel()->addObserver(&status);
        welcome.setAppStatus(1);
        welcome.setAppStatus(1);
        EXPECT_EQ(status.count, 1);
        welcome.setWelcomeText(UICI::DEFAULT_DEBUG_WORD);
        EXPECT_EQ(welcome.getAppStatus(), 4);
        welcome.setAppStatus(1);
        welcome.setAppStatus(0);
        EXPECT_EQ(welcome.getAppStatusModel()->getValue(), 4.0f);
        welcome.setAppStatus(3);
        EXPECT_EQ(welcome.getAppStatus(), 3);
        EXPECT_EQ(status.count, 3);

        UICIParamTest::CCountingObserver text;
        welcome.getWelcomeTextModel()->addObserver(&text);
        welcome.setWelcomeText(std::string(150, 'w').c_str());
        welcome.setWelcomeText(nullptr);
        UIF::TUIFRef<UIF::IUIFTextProvider> shown(welcome.getWelcomeTextModel()->getTextProvider());
        EXPECT_EQ(std::string(shown->getText()), std::string(99, 'w'));
        EXPECT_EQ(text.count, 2);
        EXPECT_NE(welcome.getEnterInitialModeAction(), nullptr);
        welcome.getWelcomeTextModel()->removeObserver(&text);
        welcome.getAppStatusModel()->removeObserver(&status);
    });
}

class CTestPopup : public UICUtil::IUIWinPopup
{
public:
    using IUIWinPopup::IUIWinPopup;
    UIF::CUIFWidget* createLayout() override { return new UIF::CUIFPanel(10, 10, 100, 50); }
};

// With the security active a popup that is not exempt closes and does not open; an exempt one
// (the clock) opens and stays.
TEST_F(UICUtilMessageBoxTest, PopupsCloseOnTheSecurityUnlessExempt)
{
    CTestPopup* plain = nullptr;
    CTestPopup* exempt = nullptr;
    window->runAndWait([&] {
        plain = new CTestPopup(false);
        exempt = new CTestPopup(true);
        plain->addRef();
        exempt->addRef();
        plain->execute();
        exempt->execute();
    });
    USSI::CMsgUSSSet::CMsgUSSSetSender* security = nullptr;
    peerThread->run([&] { security = new USSI::CMsgUSSSet::CMsgUSSSetSender(); });
    auto state = [&] {
        std::string text;
        window->runAndWait([&] {
            text = std::string(plain->isOpen() ? "open" : "closed") + " " +
                   (exempt->isOpen() ? "open" : "closed");
        });
        return text;
    };
    EXPECT_EQ(state(), "open open");
    peerThread->run([&] { security->send(true); });
    EXPECT_EQ(state(), "closed open");
    window->runAndWait([&] {
        plain->execute();
        exempt->execute();
        exempt->execute();
    });
    EXPECT_EQ(state(), "closed open");
    peerThread->run([&] { security->send(false); });
    window->runAndWait([&] { plain->execute(); });
    EXPECT_EQ(state(), "open open");
    window->runAndWait([&] {
        plain->closeAndRelease();
        exempt->closeAndRelease();
    });
    peerThread->run([&] { delete security; });
}

} // namespace msgboxtest
