#include "ui_embroidery/UICEby/CUICEbyControl.h"

namespace UICEby
{

CUICEbyControl::CUICEbyControl() : m_selector(new UIF::CUIFDefaultValueModel())
{
    m_selector->setMaximum(1.0f);
}

void CUICEbyControl::terminate()
{
    UICI::IUIThing::terminate();
    delete this;
}

} // namespace UICEby
