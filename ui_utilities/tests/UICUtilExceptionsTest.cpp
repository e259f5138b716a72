// The exceptions model and the exceptions window's logic on the real window thread, with the
// real message bus and the real exception manager: exceptions thrown through the manager reach
// the model as bus messages, a layout half of one panel counts its builds, and a peer records the
// message boxes the model asks for.
#include "ui_framework/tests/WindowThreadSupport.h"
#include "ui_utilities/tests/UICIParamTestSupport.h"
#include "ui_utilities/tests/UICUtilBusSupport.h"

#include "serialisation/EXM/CExmMGR.h"
#include "serialisation/EXMI/CTAV_LowMemory.h"
#include "serialisation/tests/EXMTestSupport.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICUtil/CUIModelExceptions.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"
#include "ui_utilities/UICUtil/IUIWinExceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace exceptionstest
{

using UICUtil::CUIModelExceptions;
using UICUtil::IUIWinExceptions;

// A layout half of one panel that counts its builds.
class CTestExceptions : public IUIWinExceptions
{
public:
    using IUIWinExceptions::IUIWinExceptions;
    UIF::CUIFWidget* createLayout() override
    {
        ++builds;
        return new UIF::CUIFPanel(0, 0, 320, 234);
    }
    int builds = 0;
};

// The boxes asked for: "<BoxType> <Text>".
class CBoxRequests : public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver
{
public:
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;
    void receive(const UICI::CMsgUICMessageBoxShow& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::to_string(message.getBoxType()) + " " + message.getText());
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

class UICUtilExceptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry = windowthread::useFreshRegistry("exceptions");
        ASSERT_NO_FATAL_FAILURE(windowthread::startFramework(true));
        bus = std::make_unique<UICUtilTest::CBootedBus>();
        exm = new EXM::CExmMGR();
        SYMI::registerThreadOwner(exm);
        EXMI::IExmMGR::setInstance(exm);
        exm->doCreateSubSystem();
        ASSERT_TRUE(exm->doResolveRelations());
        exm->doInitialize(SYMI::CStepTokenPtr());

        window = std::make_unique<windowthread::WindowRunner>();
        windowthread::StepResult started;
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
        peerThread = std::make_unique<MSGITest::CTestThread>("Peer", 0);
        peerThread->run([this] { boxes = std::make_unique<CBoxRequests>(); });
        window->runAndWait([this] {
            model = new CUIModelExceptions(nullptr);
            EXPECT_TRUE(model->setThread(OMThread::getCurrentThread()));
            EXPECT_TRUE(model->createThings());
            EXPECT_TRUE(model->resolveRelations());
            logic = new CTestExceptions(model);
        });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        window->runAndWait([this] {
            delete logic;
            if (model->getCurrentStateName() != std::string("uninitialized"))
                model->deInitialize(UICI::CUIConfirmation::create(nullptr));
        });
        // The last reference ends the model's statechart, which deletes it.
        window->runAndWait([this] { model->terminate(); });
        peerThread->run([this] { boxes.reset(); });
        peerThread.reset();
        windowthread::stopWindowLoop();
        window.reset();
        exm->doTerminate();
        OXF::waitAllIdle();
        delete exm;
        bus.reset();
        windowthread::endFramework();
        windowthread::dropRegistry(registry);
    }

    void initialize()
    {
        window->runAndWait([this] { model->initialize(UICI::CUIConfirmation::create(nullptr)); });
        model->start();
        OXF::waitAllIdle();
        ASSERT_STREQ(model->getCurrentStateName(), "started");
    }
    void raise(int id, const char* text, int severity = 1)
    {
        exm->throwException(new EXMTest::CCountedException(id, severity, text));
        OXF::waitAllIdle();
    }
    // "open <builds> [texts]" or "closed <builds> [texts]".
    std::string state()
    {
        std::string text;
        window->runAndWait([&] {
            text =
                std::string(logic->isOpen() ? "open " : "closed ") + std::to_string(logic->builds);
            for (float i = 1; i <= model->getMaximum(); ++i)
                text += std::string(" ") +
                        static_cast<CUIModelExceptions::CException*>(model->getItem(i))->getText();
        });
        return text;
    }

    std::string registry;
    std::unique_ptr<UICUtilTest::CBootedBus> bus;
    EXM::CExmMGR* exm = nullptr;
    std::unique_ptr<windowthread::WindowRunner> window;
    std::unique_ptr<MSGITest::CTestThread> peerThread;
    std::unique_ptr<CBoxRequests> boxes;
    CUIModelExceptions* model = nullptr;
    CTestExceptions* logic = nullptr;
};

// Two errors open the window once and are listed in order; confirming closes it.
TEST_F(UICUtilExceptionsTest, TwoExceptionsOpenTheWindowOnceAndConfirmClosesIt)
{
    initialize();
    EXPECT_EQ(state(), "closed 0");
    raise(5, "first");
    EXPECT_EQ(state(), "open 1 first");
    raise(9, "second");
    EXPECT_EQ(state(), "open 1 first second");
    window->runAndWait([this] { model->getConfirmAction()->execute(); });
    EXPECT_EQ(state(), "closed 1");
    window->runAndWait([this] {
        EXPECT_EQ(model->getMaximum(), 0.0f);
        EXPECT_EQ(logic->getContent(), nullptr);
    });
    raise(5, "again");
    EXPECT_EQ(state(), "open 2 again");
}

// Conditions, thread break and run-out and a blocked drive are other windows' business; low
// memory asks for its help page instead of an entry.
TEST_F(UICUtilExceptionsTest, ExceptionsOfOtherWindowsAndLowMemoryMakeNoEntry)
{
    initialize();
    for (int id : {8, 19, 20, 28})
        raise(id, "not here");
    EXPECT_EQ(state(), "closed 0");
    EXPECT_TRUE(boxes->take().empty());

    exm->throwException(new EXMI::CTAV_LowMemory());
    OXF::waitAllIdle();
    EXPECT_EQ(state(), "closed 0");
    EXPECT_EQ(boxes->take(), std::vector<std::string>{"2 htm://w4742.htm"});
}

// The user interface's own fatal message has id -1 and is listed like any other; texts are cut
// to 99 characters, the last three "..." so the cut shows, and the whole text is kept.
TEST_F(UICUtilExceptionsTest, TheFatalMessageIsListedAndLongTextsAreCut)
{
    initialize();
    bus->send(new MSBI::CMsgException(2, static_cast<EXMI::EExceptionId>(-1),
                                      "FATAL ERROR! PLEASE RESTART MACHINE!"));
    const std::string longText(150, 'L');
    raise(3, longText.c_str());
    window->runAndWait([this, &longText] {
        ASSERT_EQ(model->getMaximum(), 2.0f);
        auto* fatal = static_cast<CUIModelExceptions::CException*>(model->getItem(1));
        EXPECT_EQ(fatal->getExceptionId(), -1);
        EXPECT_EQ(fatal->getSeverity(), 2);
        EXPECT_STREQ(fatal->getTextProvider()->getText(), "FATAL ERROR! PLEASE RESTART MACHINE!");
        auto* cut = static_cast<CUIModelExceptions::CException*>(model->getItem(2.7f));
        EXPECT_EQ(cut->getExceptionId(), 3);
        EXPECT_EQ(std::string(cut->getTextProvider()->getText()), std::string(96, 'L') + "...");
        EXPECT_EQ(cut->getWholeText(), longText);
        EXPECT_EQ(model->getMinimum(), 1.0f);
        EXPECT_EQ(model->getItem(0.0f), nullptr);
        EXPECT_EQ(model->getItem(3.0f), nullptr);
    });
}

// Bus messages reach the model only between its confirmed initialisation and its
// deinitialisation.
TEST_F(UICUtilExceptionsTest, AnExceptionWhileTheModelIsNotInitialisedIsNotShown)
{
    raise(5, "too early");
    EXPECT_EQ(state(), "closed 0");
    initialize();
    raise(5, "in time");
    EXPECT_EQ(state(), "open 1 in time");
    window->runAndWait([this] { model->deInitialize(UICI::CUIConfirmation::create(nullptr)); });
    raise(5, "too late");
    EXPECT_EQ(state(), "open 1 in time");
}

// The window's trace log lives on while a widget of the log page holds it.
TEST_F(UICUtilExceptionsTest, TheTraceLogOutlivesTheWindowWhileAWidgetHoldsIt)
{
    window->runAndWait([this] {
        UICUtil::CUITraceLog* log = logic->getTraceLog();
        ASSERT_NE(log, nullptr);
        ASSERT_NE(log->getDoSnapshotAction(), nullptr);
        UIF::TUIFRef<UIF::CUIFValueModel> held(log);
        delete logic;
        logic = new CTestExceptions(model);
        EXPECT_EQ(log->getRefCount(), 1);
        EXPECT_EQ(log->getDoSnapshotAction(), nullptr);
    });
}

} // namespace exceptionstest
