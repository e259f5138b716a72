// The upper shaft control manager: creates the variant asked for on the caller's thread, holds it
// until release and deletes it then. It also keeps the public parameter set "USC", which the
// first control makes and every later one shares, until the manager itself goes. A plain
// object of the start-up routine; create and release run on the thread of the control's user
// (the sewing controller's).
#pragma once

#include "upper_shaft/USCI/IUpperShaftControlMGR.h"

#include <memory>

namespace PARI
{
class CPublicParamSetPacker;
}

namespace USCI
{
class IUpperShaftControl;
}

namespace USC
{

class CUpperShaftControlMGR : public USCI::IUpperShaftControlMGR
{
public:
    CUpperShaftControlMGR();
    // Deletes a control still held, then the parameter set.
    ~CUpperShaftControlMGR() override;

    USCI::IUpperShaftControl* create(int type, OMThread* thread) override;
    USCI::IUpperShaftControl* create(OMThread* thread) override;
    USCI::IUpperShaftControl* create(int32_t first, int32_t second, int32_t third) override;
    void release(OMThread* thread) override;

    USCI::IUpperShaftControl* getControl() const { return m_control.get(); }
    PARI::CPublicParamSetPacker* getParameterSet() const { return m_parameterSet.get(); }

private:
    OMThread* m_thread = nullptr;
    std::unique_ptr<USCI::IUpperShaftControl> m_control;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_parameterSet;
};

} // namespace USC
