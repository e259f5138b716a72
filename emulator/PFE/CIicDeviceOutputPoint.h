// The base of the IIC bus devices of the expression file: a node of the graph (value 0) that the
// machine software sees as an IIC device under its "PointId". The size and the bus transfers
// are the subclass's.
#pragma once

#include "emulator/PFE/CExpression.h"
#include "emulator/PFE/CIOPoint.h"
#include "io/IOPI/IIicDevice.h"

namespace PFE
{

class CIicDeviceOutputPoint : public CExpression, public IOPI::IIicDevice
{
public:
    using CExpression::getName;

    bool deactivate() override { return m_point.deactivate(); }
    bool activate() override { return m_point.activate(); }
    bool open() override { return m_point.open(); }

    // PointId and Description.
    void resolveOperands() override { m_point.readPointAttributes(*this); }
    void registerIOPoint() override
    {
        m_point.registerPoint(*this, static_cast<IOPI::IIicDevice*>(this));
        CExpression::registerIOPoint();
    }
    double calculate() override { return 0.0; }

protected:
    CIicDeviceOutputPoint() = default;

    CIOPoint m_point;
};

} // namespace PFE
