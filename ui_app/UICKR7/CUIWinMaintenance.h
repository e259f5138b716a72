// The maintenance window: the modal reminder that the machine is due for lubrication (confirmed
// by the user once done, which resets TAV_STITCHES_OVER_LUBRICATION) or for a service (with the
// dealer's four lines from TAV_DEALER_DATA_1..4). Its page deck follows the maintenance model's
// state, so a change between the two while open switches the page in place. Each opening builds
// a new tree from the table in CUIWinMaintenanceLayout.cpp. Window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_utilities/UICUtil/IUIWinMaintenance.h"

namespace UICKR7
{

class CUIWinMaintenance : public UICUtil::IUIWinMaintenance
{
public:
    explicit CUIWinMaintenance(UICUtil::CUIModelMaintenance* model)
        : UICUtil::IUIWinMaintenance(model)
    {
    }
    ~CUIWinMaintenance() override = default;

    UIF::CUIFWidget* createLayout() override;

    static const CWindowLayout& layout();
};

} // namespace UICKR7
