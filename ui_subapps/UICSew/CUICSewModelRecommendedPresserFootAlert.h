// Whether the sewing screen warns that the attached presser foot (TAV_PRESSER_FOOT_NAME) is
// neither the foot the stitch recommends (TAV_PRESSER_FOOT_RECOMMENDATION) nor one of its
// alternatives (TAV_PRESSER_FOOT_ALTERNATIVES, comma-separated; an entry may carry a label
// before a blank, "label FOOT"). Selected while it warns, which is also when the foot has no
// name or the stitch no recommendation. A thing of the sewing sub-application, bound from
// createThings to terminate. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_subapps/UICSew/CUICSewAdapterBinding.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <string>

namespace UICI
{
class CUIParameters;
}

namespace UICSew
{

class CUICSewModelRecommendedPresserFootAlert : public UICI::IUIThing,
                                                public UIF::CUIFPresentationModel,
                                                public UIF::CUIFModelCB
{
public:
    // A null parameters object is a broken invariant.
    explicit CUICSewModelRecommendedPresserFootAlert(UICI::CUIParameters* parameters);

    // Binds the adapters and decides the alert.
    bool createThings() override;
    void terminate() override;

    bool isSelected() override { return m_alert; }
    // Decides the alert anew, then tells the observers.
    void modelChanged(UIF::CUIFModel* model) override;

    // Whether the foot matches an entry of the alternatives text.
    static bool isAlternative(const std::string& alternatives, const std::string& foot);

private:
    bool evaluate();

    bool m_alert = true;
    CUICSewAdapterBinding m_adapters;
    UICI::CUIParameters* m_parameters;
};

} // namespace UICSew
