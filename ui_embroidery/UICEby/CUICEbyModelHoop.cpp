#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"

namespace UICEby
{

namespace
{
CUICEbyModelHoop* s_instance = nullptr;
}

CUICEbyModelHoop::CUICEbyModelHoop()
{
    setMaximum(static_cast<float>(kHoopCount - 1));
    s_instance = this;
}

CUICEbyModelHoop::~CUICEbyModelHoop()
{
    if (s_instance == this)
        s_instance = nullptr;
}

CUICEbyModelHoop* CUICEbyModelHoop::getInstance()
{
    return s_instance;
}

} // namespace UICEby
