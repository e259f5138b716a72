// Whether a needle or stitch plate is set that differs from its default (TAV_NEEDLE_WIDTH,
// TAV_STITCH_PLATE_WIDTH), for the sewing screen's security lamp. A thing of the sewing
// sub-application, bound from createThings to terminate. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_subapps/UICSew/CUICSewAdapterBinding.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICI
{
class CUIParameters;
}

namespace UICSew
{

class CUICSewModelSecuritySelected : public UICI::IUIThing,
                                     public UIF::CUIFPresentationModel,
                                     public UIF::CUIFModelCB
{
public:
    // A null parameters object is a broken invariant.
    explicit CUICSewModelSecuritySelected(UICI::CUIParameters* parameters);

    bool createThings() override;
    void terminate() override;

    bool isHighlighted() override;

    void modelChanged(UIF::CUIFModel*) override { notifyObservers(); }

private:
    CUICSewAdapterBinding m_adapters;
    UICI::CUIParameters* m_parameters;
};

} // namespace UICSew
