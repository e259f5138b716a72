// The warning level of the attached presser foot for the sewing screen: 2 (selected) while the
// upper feed is activated (TAV_UPPER_FEED_IS_ACTIVATED) with a foot without upper feed
// (TAV_PRESSER_FOOT_UPPER_FEED), else 1 (highlighted) while the foot is not recognised
// (TAV_PRESSER_FOOT_RECOGNIZED) and TAV_PRESSER_FOOT_WARNING_LEVEL asks for warnings, else 0.
// A thing of the sewing sub-application, bound from createThings to terminate. Window thread.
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

class CUICSewModelPresserFootWarning : public UICI::IUIThing,
                                       public UIF::CUIFModelCB,
                                       public UIF::CUIFValueModel
{
public:
    // A null parameters object is a broken invariant.
    explicit CUICSewModelPresserFootWarning(UICI::CUIParameters* parameters);

    // Binds the adapters and decides the level.
    bool createThings() override;
    void terminate() override;

    // Decides the level anew, then tells the observers.
    void modelChanged(UIF::CUIFModel* model) override;

    bool isSelected() override { return m_level >= 2; }
    bool isHighlighted() override { return m_level == 1; }
    float getMaximum() override { return 2.0f; }
    float getMinimum() override { return 0.0f; }
    float getValue() override { return static_cast<float>(m_level); }

private:
    int evaluate();

    int m_level = 0;
    CUICSewAdapterBinding m_adapters;
    UICI::CUIParameters* m_parameters;
};

} // namespace UICSew
