/*
 * Ties the action's life to the child calls: terminate gives back the reference createThings took,
 * so the two must come in pairs.
 */
#include "ui_embroidery/UICEby/CUIActionEbyControl.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/UICEbyModuleBus.h"

#include <bit>
#include <cstdint>

namespace UICEby
{

CUIActionEbyControl::CUIActionEbyControl(CUICEbyControl* control) : m_control(control)
{
    TCSI_ASSERT(control != nullptr);
}

bool CUIActionEbyControl::createThings()
{
    addRef();
    return true;
}

void CUIActionEbyControl::terminate()
{
    release();
}

bool CUIActionEbyControl::resolveRelations()
{
    return getModuleBus() != nullptr;
}

void CUIActionEbyControl::doExecute(int argument)
{
    // The bits are reinterpreted, not converted: 0x3F800000 arrives as 1.0f.
    doExecute(std::bit_cast<float>(static_cast<int32_t>(argument)));
}

} // namespace UICEby
