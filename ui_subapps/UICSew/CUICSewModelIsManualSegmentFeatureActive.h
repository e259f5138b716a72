// Which segment feature the sewing screen shows as active: 2 tapering (SEW_TAPERING_IS_ACTIVE
// defined and true), else 1 manual segment (SEW_MANUAL_IS_ACTIVE), else 0. Setting 0 dismisses
// the display until the next publication of either parameter. A thing of the sewing
// sub-application, bound from createThings to terminate. Window thread.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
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

class CUICSewModelIsManualSegmentFeatureActive
    : public UICI::IUIThing,
      public UIF::CUIFValueModel,
      public UIF::CUIFModelCB,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    // A null parameters object is a broken invariant.
    explicit CUICSewModelIsManualSegmentFeatureActive(UICI::CUIParameters* parameters);

    bool createThings() override;
    void terminate() override;

    float getMaximum() override { return 2.0f; }
    float getMinimum() override { return 0.0f; }
    float getValue() override;
    // 0 dismisses; other values are ignored.
    void setValue(float value) override;

    void modelChanged(UIF::CUIFModel* model) override;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    // A publication of either parameter ends the dismissal.
    void receive(const PARI::CMsgPARParameterChanged& message) override;

private:
    bool m_dismissed = false;
    CUICSewAdapterBinding m_adapters;
    UICI::CUIParameters* m_parameters;
};

} // namespace UICSew
