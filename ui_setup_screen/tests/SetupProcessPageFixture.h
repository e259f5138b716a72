// What the tests of the setup pages that start processes share (the software update, the test
// scripts, the cleaning and calibration page): the page fixture with a recorder of the bus's
// service test commands ("eStart", "eStep", "eStop"), the answers of a test party on the bus
// (MsgSrcResponse with a state 0 to 4, waited for until the sub-application's state model holds
// it), the state and start/stop models as the pages read them, and the shown card of a deck of a
// page's rows. Suites are named SetupPage* (the ThreadSanitizer build runs those).
#pragma once

#include "SetupWindowFixture.h"

#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBus.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"

namespace setupwindowtest
{

// The service test commands on the bus, by name, in the order sent.
class CSrcCommandRecorder : public MSBI::CMsgHandler
{
public:
    CSrcCommandRecorder() { setSubscription(MSBI::CMsgSrcCommand::ID, true); }
    const char* getName() const override { return "SetupCommandRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        static const char* const Names[] = {"eStart", "eStep", "eStop"};
        if (const auto* command = dynamic_cast<const MSBI::CMsgSrcCommand*>(&message))
        {
            const int32_t value = command->getCommand();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.emplace_back(value >= 0 && value <= 2 ? Names[value] : std::to_string(value));
        }
    }
    std::vector<std::string> take()
    {
        OXF::waitAllIdle();
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class CSetupProcessPageTest : public CSetupWindowTest
{
protected:
    void SetUp() override
    {
        CSetupWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        onBusThread([this] { commands = std::make_unique<CSrcCommandRecorder>(); });
        onBusThread([this] { commands->registerAtMsgBus(1); });
    }
    void TearDown() override
    {
        if (commands)
            onBusThread([this] {
                commands->unregisterFromMsgBus();
                commands.reset();
            });
        CSetupWindowTest::TearDown();
    }

    // The test party's answer on the bus; waits until the state model has it.
    void respond(int state)
    {
        onBusThread([state] {
            MSBI::IMsgBusMGR::getInstance()->getMsgBus()->sendMsg(new MSBI::CMsgSrcResponse(state));
        });
        ASSERT_TRUE(settle([&] { return window->getModelState()->getTestState() == state; }))
            << "state " << state;
    }
    int state()
    {
        return onWinGet<int>([&] { return window->getModelState()->getTestState(); });
    }
    float startStop()
    {
        return onWinGet<float>([&] { return window->getModelStartStop()->getValue(); });
    }
    // The card a deck of the page's rows shows (-1: none).
    int shownOfPage(int page, int deckRow)
    {
        return onWinGet<int>([&] { return shown(pageRow(page, deckRow)); });
    }

    std::unique_ptr<CSrcCommandRecorder> commands;
};

} // namespace setupwindowtest
