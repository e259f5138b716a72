/*
 * Passes an execute on to the owning sub-application and ignores the argument; the owner must
 * outlive the action.
 */
#include "ui_embroidery/UICEby/CUIActionEbySelectHoop.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CUICEbyApp.h"

namespace UICEby
{

CUIActionEbySelectHoop::CUIActionEbySelectHoop(CUICEbyApp* owner) : m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr);
}

void CUIActionEbySelectHoop::doExecute(int)
{
    m_owner->selectHoop();
}

} // namespace UICEby
