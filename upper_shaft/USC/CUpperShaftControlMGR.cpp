/*
 * Maps a type number to one of three upper shaft controls, owns the one it made and hands the
 * caller a plain pointer that is valid until release. One control exists at a time, so release
 * must come before the next create.
 */
#include "upper_shaft/USC/CUpperShaftControlMGR.h"

#include "parameters/PARI/CPublicParamSetPacker.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "upper_shaft/USC/CUpperShaftControlEMC.h"
#include "upper_shaft/USC/CUpperShaftControlSWC.h"
#include "upper_shaft/USC/CUpperShaftControlZLT.h"

#include <string>

namespace USC
{

// Defined here because the header only forward-declares the types that the unique_ptr members
// delete.
CUpperShaftControlMGR::CUpperShaftControlMGR() = default;

CUpperShaftControlMGR::~CUpperShaftControlMGR()
{
    // Members are destroyed in reverse order of declaration, which would take the parameter set
    // first; the control was built on it and must go before it.
    m_control.reset();
    m_parameterSet.reset();
}

USCI::IUpperShaftControl* CUpperShaftControlMGR::create(int type, OMThread* thread)
{
    TCSI_ASSERT_TEXT(m_control == nullptr, "a second upper shaft control before release");
    switch (type)
    {
    case 0:
        m_control = std::make_unique<CUpperShaftControlSWC>(thread, m_parameterSet);
        break;
    case 1:
        m_control = std::make_unique<CUpperShaftControlEMC>(thread, m_parameterSet);
        break;
    case 2:
        m_control = std::make_unique<CUpperShaftControlZLT>(thread, m_parameterSet);
        break;
    default:
        TCSI_FAIL(("no upper shaft control of type " + std::to_string(type)).c_str());
    }
    m_thread = thread;
    return m_control.get();
}

USCI::IUpperShaftControl* CUpperShaftControlMGR::create(OMThread* thread)
{
    // Type 0, the sewing control, is the default.
    return create(0, thread);
}

USCI::IUpperShaftControl* CUpperShaftControlMGR::create(int32_t, int32_t, int32_t)
{
    TCSI_FAIL("the upper shaft control has no creation with three arguments");
}

void CUpperShaftControlMGR::release(OMThread* thread)
{
    TCSI_ASSERT_TEXT(m_control != nullptr && thread == m_thread,
                     "upper shaft control released by another thread than its creator's");
    m_control.reset();
    m_thread = nullptr;
}

} // namespace USC
