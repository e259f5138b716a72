/*
 * Hands one fixed transformation kind and the execute's value to the combined design, holding its
 * own reference between createThings and terminate.
 */
#include "ui_embroidery/UICEby/CUIActionEbyTransformDesign.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"

#include <bit>
#include <cstdint>

namespace UICEby
{

CUIActionEbyTransformDesign::CUIActionEbyTransformDesign(CUICEbyCombinedDesign* design, int kind)
    : m_kind(kind), m_design(design)
{
    TCSI_ASSERT(design != nullptr);
}

bool CUIActionEbyTransformDesign::createThings()
{
    addRef();
    return true;
}

void CUIActionEbyTransformDesign::terminate()
{
    release();
}

void CUIActionEbyTransformDesign::doExecute(int argument)
{
    // Keeps the bits, so 0x40000000 becomes 2.0f and not a huge number.
    doExecute(std::bit_cast<float>(static_cast<int32_t>(argument)));
}

void CUIActionEbyTransformDesign::doExecute(float value)
{
    m_design->applyTransformation(m_kind, value, 0.0f);
}

} // namespace UICEby
