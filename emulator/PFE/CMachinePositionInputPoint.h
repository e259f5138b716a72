// The point "MachinePositionInputPoint": the simulated main-shaft encoder, always registered as
// "IO_MachinePosition". The graph computes the shaft position, a whole number of encoder
// positions on the circle 0..RangeMax, from the nested node "Value".
//
// On every change the point walks from the last position to the new one the shorter way round
// (exactly half a turn goes forward when the difference is positive, backward when negative)
// and calls the position callback's onInterruptData(position, 1 forward / 0 backward) for every
// enabled position it steps onto, in order, the target included and the start left out, in
// both directions. Telling edges from positions is the window encoder's business.
//
// The walk runs in the propagating thread under the propagation mutex. The enabled positions
// are a bit vector sized to the circle at set-up and never reallocated; enabling, disabling and
// setting the callback take the same mutex, so no walk sees them change halfway. getPosition
// reads the last position without a lock.
#pragma once

#include "emulator/PFE/CIOPoint.h"
#include "emulator/PFE/COutputExpression.h"
#include "io/IOPI/IMachinePosition.h"

#include <atomic>
#include <vector>

namespace PFE
{

class CMachinePositionInputPoint : public COutputExpression, public IOPI::IMachinePosition
{
public:
    static constexpr const char* kPointName = "IO_MachinePosition";
    // The largest circle a file may give; a bit vector of this size is set up once.
    static constexpr uint32_t kMaxRange = 1048575;

    CMachinePositionInputPoint() : m_point(kPointName) {}

    const char* getName() const override { return "MachinePositionInputPoint"; }

    bool deactivate() override { return m_point.deactivate(); }
    bool activate() override { return m_point.activate(); }
    bool open() override { return m_point.open(); }

    bool getPosition(int& position) override;
    bool isSynchronized(bool& synchronized) override;
    // A position outside RangeMin..RangeMax is a broken invariant of the caller.
    bool enablePositionCB(int32_t position) override;
    bool setPositionParameter(IOPI::IInterruptCB* callback) override;
    // Answers onInterruptData(position, 1) at once, inside the call.
    bool requestPosition(IOPI::IInterruptCB* callback) override;
    void cancelRequest(OMThread*) override {}
    bool disablePositionCB(int32_t position) override;

    void resolveOperands() override;
    void registerIOPoint() override;
    void initializeValue() override;
    void onValueChanged(double value) override;

    uint32_t getRangeMax() const { return m_point.getRangeMax(); }
    uint32_t getRangeMin() const { return m_point.getRangeMin(); }

private:
    void setEnabled(int32_t position, bool enabled);

    CNumericIOPoint m_point;
    std::vector<bool> m_enabled;
    bool m_initialised = false;
    std::atomic<int32_t> m_position{0};
    IOPI::IInterruptCB* m_callback = nullptr;
};

} // namespace PFE
