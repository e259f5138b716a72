// The shape of a simulated numeric point, written once: a node of the graph (GraphBase) that the
// machine software sees as an I/O point (Interface). The point owns its numeric companion,
// reads the companion's attributes before its graph base resolves its operands, answers the
// IIOPoint and range operations from the companion and registers Interface under its name.
//
//     class CDigitalOutputPoint : public TNumericPoint<CInputExpression, IOPI::IDigitalOutput>
//     {
//     public:
//         const char* getName() const override { return "DigitalOutputPoint"; }
//         bool write(uint32_t value) override { writeValue(value); return true; }
//     };
//
// Input points (read by the machine software) take COutputExpression as their graph base,
// output points (written by it) CInputExpression; see CInputExpression and COutputExpression.
#pragma once

#include "emulator/PFE/CIOPoint.h"

namespace PFE
{

template <class GraphBase, class Interface> class TNumericPoint : public GraphBase, public Interface
{
public:
    using GraphBase::getName;

    bool deactivate() override { return m_point.deactivate(); }
    bool activate() override { return m_point.activate(); }
    bool open() override { return m_point.open(); }
    uint32_t getRangeMax() override { return m_point.getRangeMax(); }
    uint32_t getRangeMin() override { return m_point.getRangeMin(); }

    void resolveOperands() override
    {
        m_point.readPointAttributes(*this);
        GraphBase::resolveOperands();
    }

    void registerIOPoint() override
    {
        m_point.registerPoint(*this, static_cast<Interface*>(this));
        GraphBase::registerIOPoint();
    }

    const CNumericIOPoint& getIOPoint() const { return m_point; }

protected:
    TNumericPoint() = default;

    CNumericIOPoint m_point;
};

} // namespace PFE
