// The hoop model of the embroidery user interface: a value model whose value is the selected
// hoop, 0 "Small" to 4 "Giant". The embroidery sub-application makes the one of the process;
// the hoop geometry, its drawing and the embroidery module's hoop reports are not part of the
// machine yet. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFDefaultValueModel.h"

namespace UICEby
{

class CUICEbyModelHoop : public UIF::CUIFDefaultValueModel
{
public:
    static constexpr int kHoopCount = 5;

    // Hoop 0 selected, range 0 to 4.
    CUICEbyModelHoop();
    ~CUICEbyModelHoop() override;

    // The hoop model of the process, or null while there is none.
    static CUICEbyModelHoop* getInstance();
};

} // namespace UICEby
