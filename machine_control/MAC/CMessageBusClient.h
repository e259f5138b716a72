// The machine controller on the message bus: it takes the user interface's mode requests (bus
// ids 22 to 32) and hands them to the mode controller, and keeps the public parameter sets
// "MACHistory" (saved on every change) and "MAC", whose TAV_WELCOME_TEXT the start-up
// investigation shows. Messages arrive on the bus thread and are handled on the machine
// controller's thread, where the client is made, initialised and deleted.
#pragma once

#include "parameters/PARI/CPublicParamSetPacker.h"
#include "runtime/MSBI/CMsgBusClient.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <atomic>
#include <memory>
#include <string>

namespace MACI
{
class IMachineController;
}

namespace MAC
{

class CStartupModeInvestigator;

class CMessageBusClient : public MSBI::CMsgBusClient,
                          public PARI::CPublicParamSetPacker::CPublicParamSetPackerCB
{
public:
    static constexpr const char* HISTORY_SET = "MACHistory";
    // The bus ids the client subscribes, in the order it subscribes them.
    static constexpr int SUBSCRIBED_IDS[] = {32, 24, 22, 28, 29, 27, 26, 25, 23, 30, 31};

    // A null thread or controller is a broken invariant. The client's own set is named like it.
    CMessageBusClient(const std::string& name, MACI::IMachineController* controller,
                      OMThread* thread);
    ~CMessageBusClient() override;

    const char* getName() const override { return m_name.c_str(); }

    void resolveRelations();
    // Loads and publishes "MACHistory", and only when that succeeds "MAC"; false when a load
    // failed.
    bool readConfiguration();
    // Registers at the bus, subscribes the mode requests and starts the statechart; fails the
    // token when it does not start.
    void initialize(SYMI::CStepTokenPtr token);
    void prepareTerminate();

    void setInvestigator(CStartupModeInvestigator* investigator) { m_investigator = investigator; }
    PARI::CPublicParamSetPacker& getHistorySet() { return *m_historySet; }
    PARI::CPublicParamSetPacker& getOwnSet() { return *m_ownSet; }

    // CPublicParamSetPackerCB: a changed history parameter is saved at once.
    void parameterChanged(const PARI::CParameterPtr& parameter) override;

    // The bus messages, on the client's thread.
    void handle(MSBI::CMsgAllowChangeRunMode& message) override;
    void handle(MSBI::CMsgEnterEmbroideryMode& message) override;
    void handle(MSBI::CMsgEnterInitialMode& message) override;
    void handle(MSBI::CMsgEnterPreviousMode& message) override;
    void handle(MSBI::CMsgEnterPreviousRunMode& message) override;
    void handle(MSBI::CMsgEnterProductionTestMode& message) override;
    void handle(MSBI::CMsgEnterServiceMode& message) override;
    void handle(MSBI::CMsgEnterSetupMode& message) override;
    void handle(MSBI::CMsgEnterSewingMode& message) override;
    void handle(MSBI::CMsgEnterStitchRegulatorMode& message) override;
    void handle(MSBI::CMsgTerminateSystem& message) override;

private:
    const std::string m_name;
    MACI::IMachineController* const m_controller;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_historySet;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_ownSet;
    std::atomic<CStartupModeInvestigator*> m_investigator{nullptr};
};

} // namespace MAC
