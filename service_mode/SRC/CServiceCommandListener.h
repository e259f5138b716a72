// The service subsystem's input side: the service-test commands and the operator's
// confirmations from the message bus, the upper shaft security's safety state, and four key
// functions (needle left 6, needle right 7, start/stop on 32 and off 33), all turned into calls
// on the mode master. Keys and the bus ids 46, 16, 43 and 17 are on only while the machine is in
// Service, Setup or ProductionTest on a sub-mode above 4 (IdleProduction).
//
//     ROOT
//       Listening         evDispatchMsg: the typed handle operation
//
// Everything runs on the service thread: bus messages arrive as evDispatchMsg, the key code
// handler (its own, on the same thread) calls the key commands there, and the safety-state
// receiver belongs to the constructing thread.
#pragma once

#include "machine_control/VFM/IStateObserver.h"
#include "machine_control/VFM/IVirtualFunctionCB.h"
#include "runtime/MSBI/CMsgBusClient.h"
#include "service_mode/SRC/IReactive.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

#include <memory>

namespace VFM
{
class CKeyCodeHandler;
}

namespace SRC
{

class CServiceModeMaster;
class CServiceOutputGenerator;

class CServiceCommandListener : public MSBI::CMsgBusClient,
                                public IReactive,
                                public USSI::CMsgUSSSet::CMsgUSSSetReceiver
{
public:
    static constexpr int NEEDLE_LEFT = 6;
    static constexpr int NEEDLE_RIGHT = 7;
    static constexpr int START_STOP_ON = 32;
    static constexpr int START_STOP_OFF = 33;
    static constexpr int SAFETY_ACTIVE = 29;
    static constexpr int SAFETY_INACTIVE = 13;
    // The bus ids subscribed while the keys are on, in this order.
    static constexpr int BUS_IDS[] = {46, 16, 43, 17};

    // A needle key: hands its code to the mode master.
    class CNeedleCommand : public VFM::IVirtualFunctionCB
    {
    public:
        CNeedleCommand(CServiceModeMaster* modeMaster, int code)
            : m_modeMaster(modeMaster), m_code(code)
        {
        }
        void onVirtualFunctionCalled() override;
        int getFunctionState() const override { return m_functionState; }
        void setFunctionState(int state) override { m_functionState = state; }

    private:
        CServiceModeMaster* m_modeMaster;
        int m_code;
        int m_functionState = 0;
    };
    class CCmdNeedleLeft : public CNeedleCommand
    {
    public:
        explicit CCmdNeedleLeft(CServiceModeMaster* modeMaster)
            : CNeedleCommand(modeMaster, NEEDLE_LEFT)
        {
        }
    };
    class CCmdNeedleRight : public CNeedleCommand
    {
    public:
        explicit CCmdNeedleRight(CServiceModeMaster* modeMaster)
            : CNeedleCommand(modeMaster, NEEDLE_RIGHT)
        {
        }
    };
    // The start/stop state: on by function 32, off by 33.
    class CCmdStartStop : public VFM::IStateObserver
    {
    public:
        explicit CCmdStartStop(CServiceModeMaster* modeMaster) : m_modeMaster(modeMaster) {}
        void onStateOn(int code) override;
        void onStateOff(int code) override;

    private:
        CServiceModeMaster* m_modeMaster;
    };

    // Made on the service thread (the thread given); the keys start disabled.
    CServiceCommandListener(CServiceOutputGenerator* outputGenerator,
                            CServiceModeMaster* modeMaster, OMThread* thread);
    ~CServiceCommandListener() override;

    const char* getName() const override { return "SRC"; }

    // Bus messages (the service thread).
    void handle(MSBI::CMsgPTUserConfirmed& message) override;
    void handle(MSBI::CMsgSrcCommand& message) override;
    void handle(MSBI::CMsgSrcResponse& message) override;

    // The upper shaft security's request: 29 when active, 13 when not.
    using USSI::CMsgUSSSet::CMsgUSSSetReceiver::receive;
    void receive(const USSI::CMsgUSSSet& message) override;

    // Registers or unregisters the key commands and sets the four bus subscriptions; nothing
    // when the keys are already so.
    void setKeysEnabled(bool on);
    bool areKeysEnabled() const { return m_keysEnabled; }

    // IReactive.
    bool startComponent() override;
    void stopComponent() override;
    bool enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                      SYMI::CStepTokenPtr token) override;
    bool prepareModeChange(SYMI::CStepTokenPtr token) override;
    void terminate() override;

    // Null after terminate.
    VFM::CKeyCodeHandler* getKeyCodeHandler() const { return m_keyCodeHandler.get(); }

private:
    bool m_keysEnabled = false;
    std::unique_ptr<CCmdNeedleLeft> m_needleLeftCommand;
    std::unique_ptr<CCmdNeedleRight> m_needleRightCommand;
    std::unique_ptr<CCmdStartStop> m_startStopCommand;
    std::unique_ptr<VFM::CKeyCodeHandler> m_keyCodeHandler;
    CServiceModeMaster* m_modeMaster;
    [[maybe_unused]] CServiceOutputGenerator* m_outputGenerator;
};

} // namespace SRC
