// The logic half of the violated-conditions window: it opens as soon as the violated-conditions
// model lists a condition and closes when the list is empty; conditions added or removed while
// it is open only change the list, which follows the model by itself (see AUIWinModelDialog).
// Window thread.
#pragma once

#include "ui_utilities/UICUtil/AUIWinModelDialog.h"

namespace UICUtil
{

class CUIModelViolatedConditions;

class IUIWinViolatedConditions : public AUIWinModelDialog
{
public:
    // Takes a reference on the model and observes it; a null model is a broken invariant.
    explicit IUIWinViolatedConditions(CUIModelViolatedConditions* model);
    // Closes, then stops observing and releases the model.
    ~IUIWinViolatedConditions() override;

    CUIModelViolatedConditions* getModel() const { return m_model; }

private:
    CUIModelViolatedConditions* m_model;
};

} // namespace UICUtil
