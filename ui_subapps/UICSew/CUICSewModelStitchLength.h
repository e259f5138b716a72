// The stitch length of the sewing screens as a text on steps of 0.05 mm: the scale SEW_SCALE_Y
// times the measure of SEW_SCALE_MEASURE_Y (its maximum, 5.0 when that is 1.0 or less). The
// sewing sub-application makes it; it binds its adapters in createThings, keeps itself alive
// until terminate and only reads parameters. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_subapps/UICSew/CUICSewAdapterBinding.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICI
{
class CUIParameters;
}

namespace UICSew
{

class CUICSewModelStitchLength : public UICI::IUIThing,
                                 public UIF::CUIFSimpleTextPresentationModel,
                                 public UIF::CUIFModelCB
{
public:
    static constexpr float DEFAULT_MEASURE = 5.0f;

    // A null parameters object is a broken invariant; nothing is bound yet.
    explicit CUICSewModelStitchLength(UICI::CUIParameters* parameters);

    bool createThings() override;
    void terminate() override;

    // SEW_SCALE_Y differs from its default.
    bool isHighlighted() override;
    // Makes the text anew, then tells the observers.
    void modelChanged(UIF::CUIFModel* model) override;

    const char* getLengthText() const { return m_lengthText; }

private:
    void updateText();

    // Borrowed by the presentation model's text provider.
    char m_lengthText[20] = {};
    CUICSewAdapterBinding m_adapters;
    UICI::CUIParameters* m_parameters;
};

} // namespace UICSew
