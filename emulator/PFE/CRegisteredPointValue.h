// The node "RegisteredPointValue": the value of an input point that a part of the machine
// software registers by name (attribute "PointId") with the point registry, outside the graph
// and usually after it was set up: the wireless foot control's pedal, which a radio receiver on
// the host channel moves. It reads 0 while no such point is registered or the registered point
// is no analog or digital input. The point is read on every emulator tick, which the node takes
// synchronously in the ticker's send, and a change is passed on through the graph like an
// input's, so the hardware that follows it (the safety circuit's activation) sees it within a
// tick. The point itself is read without the propagation mutex; only the node's value changes
// under it.
#pragma once

#include "emulator/PFE/CExpression.h"
#include "emulator/PFE/CMsgPFETick.h"

#include <cstdint>
#include <string>

namespace IOPI
{
class IAnalogInput;
class IDigitalInput;
class IIOPointMGR;
} // namespace IOPI

namespace PFE
{

class CRegisteredPointValue : public CExpression, public CMsgPFETick::CMsgPFETickReceiver
{
public:
    CRegisteredPointValue();
    const char* getName() const override { return "RegisteredPointValue"; }

    void resolveOperands() override;
    double calculate() override { return m_value; }
    void receive(const CMsgPFETick&) override;
    using CMsgPFETick::CMsgPFETickReceiver::receive;

    // What the named point reads now: 0 when it is not registered or reads nothing.
    double readPoint() const;

private:
    std::string m_pointId;
    double m_value = 0.0;
    // The point found last (or none) and the registry's stamp taken before the look-up: every
    // tick reads the point, and the name is looked up again only when the registry changed.
    mutable const IOPI::IIOPointMGR* m_resolvedIn = nullptr;
    mutable uint64_t m_resolvedStamp = 0;
    mutable IOPI::IAnalogInput* m_analog = nullptr;
    mutable IOPI::IDigitalInput* m_digital = nullptr;
};

} // namespace PFE
