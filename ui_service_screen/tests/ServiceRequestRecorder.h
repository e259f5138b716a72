// What the service pages ask of the machine, in the one order they ask it, recorded on the bus
// thread, where the window's parameter requests and its bus messages arrive in the order they
// were sent: "change <id> true|false|<number>|'<text>'" for the ids of interest, "save",
// "clear <layer>", "reset <scope>", "confirmed OK|Cancelled" and "enter <sub-mode>".
//
//     CServiceRequests requests;
//     requests.start({PARI::SRC_CALIBRATION_PFP_DONE});   // made on the bus thread
//     ... touches ...
//     EXPECT_EQ(requests.take(), (Lines{"confirmed OK", "change 281 true", "save"}));
//     requests.stop();                                     // in TearDown, before the machine ends
#pragma once

#include "ServiceWindowFixture.h"

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARClearParameterLayer.h"
#include "parameters/PARI/CMsgPARResetParameterToFactory.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSBI/CMsgEnterServiceMode.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace servicewindowtest
{

// The recorder itself; made and deleted on the bus thread.
class CServiceRequestRecorder
    : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
      public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
      public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
      public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
      public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver,
      public MSBI::CMsgHandler,
      public CLines
{
public:
    explicit CServiceRequestRecorder(std::set<int> ids) : m_ids(std::move(ids))
    {
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribeAll(true);
        setSubscription(MSBI::CMsgEnterServiceMode::ID, true);
        registerAtMsgBus(1);
    }
    ~CServiceRequestRecorder() override { unregisterFromMsgBus(); }

    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver::receive;
    using PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver::receive;
    using PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver::receive;
    using SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver::receive;
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        if (m_ids.count(parameter->getId()) == 0)
            return;
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        std::string text = "?";
        if (value != nullptr && value->isBool())
            text = value->getBool() ? "true" : "false";
        else if (value != nullptr && value->isString())
            text = "'" + value->getString() + "'";
        else if (value != nullptr && value->isLong())
            text = std::to_string(value->getLong());
        add("change " + std::to_string(parameter->getId()) + " " + text);
    }
    void receive(const PARI::CMsgPARSaveParameterSettings&) override { add("save"); }
    void receive(const PARI::CMsgPARResetParameterToFactory& message) override
    {
        add("reset " + std::to_string(message.getAppScope()));
    }
    void receive(const PARI::CMsgPARClearParameterLayer& message) override
    {
        add("clear " + std::to_string(message.getLayer()));
    }
    void receive(const SRCI::CMsgSRCTestUserConfirmed& message) override
    {
        add(std::string("confirmed ") +
            SRCI::CMsgSRCTestUserConfirmed::getValueText(message.getConfirmation()));
    }
    const char* getName() const override { return "ServiceRequestRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        if (auto* enter = dynamic_cast<MSBI::CMsgEnterServiceMode*>(&message))
            add("enter " + std::to_string(static_cast<int>(enter->getSubMode())));
    }

private:
    std::set<int> m_ids;
};

// The recorder's life on the bus thread, and its lines once what was sent has arrived.
class CServiceRequests
{
public:
    void start(std::set<int> ids)
    {
        onBusThread(
            [&] { m_recorder = std::make_unique<CServiceRequestRecorder>(std::move(ids)); });
    }
    void stop()
    {
        if (m_recorder)
            onBusThread([this] { m_recorder.reset(); });
    }
    std::vector<std::string> take()
    {
        OXF::waitAllIdle();
        return m_recorder ? m_recorder->take() : std::vector<std::string>{};
    }

private:
    static void onBusThread(const std::function<void()>& fn)
    {
        MSGITest::CThreadRunner runner(MSBI::IMsgBusMGR::getInstance()->getThread());
        runner.run(fn);
        OXF::waitAllIdle();
    }

    std::unique_ptr<CServiceRequestRecorder> m_recorder;
};

} // namespace servicewindowtest
