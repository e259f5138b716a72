// The hoop model's bindings of the embroidery service pages; see the header.
#include "ui_service_screen/UICKR7/CUIWinServiceHoopModels.h"

#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"

namespace UICKR7
{

namespace
{

// No hoop selected, its default the same so that it is never highlighted.
UIF::CUIFValueModel* noHoop()
{
    using Hoop = UICEby::CUICEbyModelHoop;
    auto* none = new UIF::CUIFDefaultValueModel();
    none->setMaximum(static_cast<float>(Hoop::kHoopCount - 1));
    none->setDefaultValue(static_cast<float>(Hoop::kNoHoop));
    none->setValue(static_cast<float>(Hoop::kNoHoop));
    return none;
}

} // namespace

UIF::CUIFValueModel* CUIWinServiceHoopModels::selectedHoop(UICEby::CUICEbyModelHoop* hoop)
{
    if (hoop != nullptr)
        return hoop;
    return noHoop();
}

UIF::CUIFValueModel* CUIWinServiceHoopModels::hoopRecognised(UICEby::CUICEbyModelHoop* hoop)
{
    return new UIF::CUIFSelectedValueModel(selectedHoop(hoop), true);
}

UIF::CUIFPresentationModel* CUIWinServiceHoopModels::xSensor(UICEby::CUICEbyModelHoop* hoop)
{
    if (hoop != nullptr && hoop->getModelXSensorDetected() != nullptr)
        return hoop->getModelXSensorDetected();
    return noHoop();
}

UIF::CUIFPresentationModel* CUIWinServiceHoopModels::ySensor(UICEby::CUICEbyModelHoop* hoop)
{
    if (hoop != nullptr && hoop->getModelYSensorDetected() != nullptr)
        return hoop->getModelYSensorDetected();
    return noHoop();
}

} // namespace UICKR7
