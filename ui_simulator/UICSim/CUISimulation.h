// The simulation object of the simulator panel: a user-interface sub-application on the window
// thread that owns the fabric observer and the bobbin winder and mirrors the selected presser
// foot into the emulator's item "AttachedPresserFootType".
//
// The subsystem manager drives it through its phases: createThings makes the fabric observer and
// the bobbin winder, activate (on initialise) subscribes TAV_PRESSER_FOOT_NAME and confirms at
// once, terminateThings deletes both. The bus handler takes no bus message.
//
// Presser-foot follower: every change of the foot's name to "9XZ" sends the foot type 2.0 (also
// when it was that foot already); the first change away from "9XZ" to another foot sends 1.0; a
// change between two other feet sends nothing. Whether the simulation has set the type for
// "9XZ" is one flag for the process, touched only on the window thread.
#pragma once

#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_utilities/UICI/IUISubApp.h"

namespace UICSim
{

class CSimFabricObserver;
class CUICSimBobbinWinder;

class CUISimulation : public UICI::IUISubApp,
                      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                      public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender
{
public:
    static constexpr const char* kFootTypeItem = "AttachedPresserFootType";
    static constexpr const char* kZigzagFoot = "9XZ";
    static constexpr double kZigzagFootType = 2.0;
    static constexpr double kOtherFootType = 1.0;

    // Without a thread; the thread comes with the manager's initialise.
    CUISimulation();
    ~CUISimulation() override;

    // Confirm at once; activate first starts the children and subscribes the foot's name.
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void activate(UICI::CUIConfirmationPtr handle) override;
    void startThings() override {}
    // Deletes the fabric observer and the bobbin winder.
    void terminateThings() override;
    // Makes the fabric observer and the bobbin winder; true.
    bool createThings() override;

    const char* getName() const override { return "CUISimulation"; }

    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override;

    // Null before createThings and after terminateThings.
    CSimFabricObserver* getFabricObserver() const { return m_fabricObserver; }
    CUICSimBobbinWinder* getBobbinWinder() const { return m_bobbinWinder; }

    // The process-wide flag: the simulation has set the foot type for "9XZ" (tests reset it).
    static bool isZigzagFootSet();
    static void resetZigzagFootFlag();

private:
    CSimFabricObserver* m_fabricObserver = nullptr;
    CUICSimBobbinWinder* m_bobbinWinder = nullptr;
};

} // namespace UICSim
