// Whether the sewing position stands at the beginning of the pattern (single mode: action 1,
// segment 0) or of the combination (also pattern 0), for the rewind button. Never while the
// upper shaft security is active (the main drive moves the shaft): then parameter changes tell
// nobody, and each security request (USSI::CMsgUSSSet) always tells the observers. A thing of
// the sewing sub-application, bound from createThings to terminate. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFPresentationModel.h"
#include "ui_subapps/UICSew/CUICSewAdapterBinding.h"
#include "ui_utilities/UICI/IUIThing.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

namespace UICI
{
class CUIParameters;
}

namespace UICSew
{

class CUICSewModelPositionAtCombiBegin : public UICI::IUIThing,
                                         public UIF::CUIFPresentationModel,
                                         public UIF::CUIFModelCB,
                                         public USSI::CMsgUSSSet::CMsgUSSSetReceiver
{
public:
    // A null parameters object is a broken invariant.
    explicit CUICSewModelPositionAtCombiBegin(UICI::CUIParameters* parameters);

    bool createThings() override;
    void terminate() override;

    bool isHighlighted() override;

    void modelChanged(UIF::CUIFModel* model) override;
    using USSI::CMsgUSSSet::CMsgUSSSetReceiver::receive;
    void receive(const USSI::CMsgUSSSet& message) override;

private:
    bool m_shaftActive = false;
    CUICSewAdapterBinding m_adapters;
    UICI::CUIParameters* m_parameters;
};

} // namespace UICSew
