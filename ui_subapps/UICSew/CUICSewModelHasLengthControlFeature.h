// Whether the machine has the length control feature: 1 while SEW_LENGTH_CONTROL_MODE is
// defined. Changes of SEW_STITCH_COUNTER_IS_ACTIVE only tell the observers. A thing of the
// sewing sub-application, bound from createThings to terminate. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_subapps/UICSew/CUICSewAdapterBinding.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICI
{
class CUIParameters;
}

namespace UICSew
{

class CUICSewModelHasLengthControlFeature : public UICI::IUIThing,
                                            public UIF::CUIFValueModel,
                                            public UIF::CUIFModelCB
{
public:
    // A null parameters object is a broken invariant.
    explicit CUICSewModelHasLengthControlFeature(UICI::CUIParameters* parameters);

    bool createThings() override;
    void terminate() override;

    float getMaximum() override { return 1.0f; }
    float getMinimum() override { return 0.0f; }
    float getValue() override;

    void modelChanged(UIF::CUIFModel*) override { notifyObservers(); }

private:
    CUICSewAdapterBinding m_adapters;
    UICI::CUIParameters* m_parameters;
};

} // namespace UICSew
