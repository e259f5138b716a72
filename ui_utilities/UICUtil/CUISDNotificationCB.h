// The storage-device catalog's side of the storage device manager: the answer to its look-up by
// name and the news of devices becoming active or passive, called on the "SDD" thread. Each is
// posted to the catalog as it is; the catalog decides on its own thread whether a device
// concerns it, so nothing here reads the catalog's state. Lifetime and answer counting as for
// the client callback (CUISDClientCB.h).
#pragma once

#include "persistence/SDDI/IDeviceNotificationCB.h"
#include "ui_utilities/UICUtil/CUISDClientCB.h"

namespace UICUtil
{

class CUISDNotificationCB : public SDDI::IDeviceNotificationCB, public CUISDAnswerCount
{
public:
    explicit CUISDNotificationCB(CUIStorageDeviceCatalog* catalog) : CUISDAnswerCount(catalog) {}

    // The list is deleted; nothing else happens.
    void deviceNotificationReceiveKnownDevices(SDDI::CLogicDeviceList* devices) override;
    void deviceNotificationOnActivated(SDDI::ILogicDevice* device) override;
    void deviceNotificationOnPassivated(SDDI::ILogicDevice* device) override;
    // A null device (no device of the name) posts nothing.
    void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override;
    void deviceNotificationUnregistered() override;
};

} // namespace UICUtil
