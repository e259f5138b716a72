// Watches one virtual function of the key-code service while the start-up investigation runs:
// NotPressed until the function is called, then Pressed; evMACDeInit unregisters it and ends in
// Deinitialized, the only state it may be destroyed in.
//
//     ROOT
//       Working            -- evMACDeInit (unregister) --> Deinitialized
//         NotPressed       -- evMACVirtualFunctionCalled --> Pressed
//         Pressed
//       Deinitialized
//
// The service key state (function 29) also counts the host Control key held at start as
// pressed; the calibration key state (function 28) answers only its own function, so the two
// start decisions can be told apart. Runs on the machine controller's thread;
// onVirtualFunctionCalled may come from any thread.
#pragma once

#include "machine_control/VFM/IVirtualFunctionCB.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/TCSI/CObservableReactive.h"

#include <atomic>

namespace VFM
{
class CKeyCodeHandler;
}

namespace MAC
{

class CStartupKeyState : public TCSI::CObservableReactive, public VFM::IVirtualFunctionCB
{
public:
    static constexpr int SERVICE_FUNCTION_ID = 29;
    static constexpr int CALIBRATION_FUNCTION_ID = 28;

    // A null thread or handler is a broken invariant.
    CStartupKeyState(OMThread* thread, int functionId, VFM::CKeyCodeHandler* handler);
    // Once started, outside Deinitialized a broken invariant.
    ~CStartupKeyState() override;

    // Starts the statechart and registers with the handler; a statechart that does not start
    // fails the token.
    void initialize(SYMI::CStepTokenPtr token);
    // Key input is always available here.
    bool resolveRelations();
    // The function was called (Pressed), or, for the service key, the host Control key is held.
    bool isPressed() const;
    bool isDeinitialized() const;
    int getFunctionId() const { return m_functionId; }

    // VFM::IVirtualFunctionCB.
    void onVirtualFunctionCalled() override;
    int getFunctionState() const override { return m_functionState.load(); }
    void setFunctionState(int state) override { m_functionState.store(state); }

private:
    void buildStatechart();

    const int m_functionId;
    VFM::CKeyCodeHandler* const m_handler;
    std::atomic<int> m_functionState{0};
    OMState* m_pressed = nullptr;
    OMState* m_deinitialized = nullptr;
};

} // namespace MAC
