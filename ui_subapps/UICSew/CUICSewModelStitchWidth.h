// The stitch width of the sewing screens: the width in millimetres as a value (the scale
// SEW_SCALE_X times the machine's width, never above the width class) and as a text on one
// decimal, and, nested, the width class of the attached presser foot (5.5, 9 or 11 mm) that
// the width-class indicator shows. The sewing sub-application makes it; it binds its adapters in
// createThings, keeps itself alive until terminate and only reads parameters. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_subapps/UICSew/CUICSewAdapterBinding.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICI
{
class CUIParameters;
}

namespace UICSew
{

class CUICSewModelStitchWidth : public UICI::IUIThing,
                                public UIF::CUIFModelCB,
                                public UIF::CUIFValueModel
{
public:
    // The width class as a value (getValue) between 0 and the machine's width (getMaximum):
    // the machine's width is the X range of SEW_MACHINE_RANGE_X (5.5 when it spans 1.0 or
    // less), the class that of the foot's range TAV_PRESSER_FOOT_WIDTH_RANGE cut to it.
    class CModelScaleX : public UIF::CUIFValueModel, public UIF::CUIFModelCB
    {
    public:
        static constexpr float DEFAULT_MACHINE_WIDTH = 5.5f;

        // Binds its two adapters at once; a null parameters object is a broken invariant.
        explicit CModelScaleX(UICI::CUIParameters* parameters);
        ~CModelScaleX() override;

        float getMaximum() override { return m_machineWidth; }
        float getMinimum() override { return 0.0f; }
        float getValue() override;
        // Recomputes the machine's width, then tells the observers.
        void modelChanged(UIF::CUIFModel* model) override;

    private:
        void computeMachineWidth();

        float m_machineWidth = DEFAULT_MACHINE_WIDTH;
        CUICSewAdapterBinding m_adapters;
    };

    // A null parameters object is a broken invariant; nothing is bound yet.
    explicit CUICSewModelStitchWidth(UICI::CUIParameters* parameters);
    // Lets go of what terminate did not.
    ~CUICSewModelStitchWidth() override;

    bool createThings() override;
    void terminate() override;

    // The text of the width or of the class changed: the text is made anew, then the observers
    // are told.
    void modelChanged(UIF::CUIFModel* model) override;

    // Over the width text, which it borrows.
    UIF::IUIFTextProvider* getTextProvider() override;
    bool isHighlighted() override;
    float getDefaultValue() override;
    float getMaximum() override;
    float getMinimum() override { return 0.0f; }
    float getValue() override;

    // The width class model; null outside createThings..terminate.
    CModelScaleX* getModelScaleX() const { return m_scaleModel; }
    const char* getWidthText() const { return m_widthText; }

private:
    void updateText();
    void releaseScaleModel();
    float getMachineWidth() const;
    float getWidthClass() const;
    float getScale() const;

    char m_widthText[20] = {};
    CModelScaleX* m_scaleModel = nullptr;
    UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_textProvider;
    CUICSewAdapterBinding m_adapters;
    UICI::CUIParameters* m_parameters;
};

} // namespace UICSew
