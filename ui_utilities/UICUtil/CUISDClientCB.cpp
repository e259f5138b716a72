/*
 * Passes the storage devices' callbacks on to a CUIStorageDeviceCatalog and ends each callback
 * object when deliver() says so. Answers are delivered with true and may delete the callback;
 * observer news is delivered with false and leaves it in place. CUISDAnswerCount keeps the catalog
 * pointer and the number of outstanding answers under one mutex.
 */
#include "ui_utilities/UICUtil/CUISDClientCB.h"

#include "persistence/SDDI/CLogicDeviceList.h"
#include "ui_utilities/UICUtil/CUISDNotificationCB.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

namespace UICUtil
{

void CUISDAnswerCount::expectAnswer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_outstanding;
}

// Cuts the link to the catalog but, unlike orphan(), neither marks the count as orphaned nor
// reports on it.
void CUISDAnswerCount::detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_catalog = nullptr;
}

bool CUISDAnswerCount::orphan()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_catalog = nullptr;
    m_orphaned = true;
    // Read under the same lock as the marking, so the result fits the moment of orphaning; with
    // one answer outstanding it is false.
    return m_outstanding == 0;
}

template <class F> void CUISDClientCB::answer(F&& fn)
{
    // The object may be gone after this, so a caller must touch no member once answer() returns.
    if (deliver(true, std::forward<F>(fn)))
        delete this;
}

void CUISDClientCB::logicDeviceCatalogChanged(const SDDI::CFolderHandle& folder)
{
    // Observer news, not an answer: the unregistration's answer comes after the last of them.
    (void)deliver(false, [&](CUIStorageDeviceCatalog& c) { c.receiveCatalogChanged(folder); });
}

void CUISDClientCB::logicDeviceError()
{
    // An error is an answer like a success, so it goes through the same path and may end the
    // callback.
    answer([](CUIStorageDeviceCatalog& c) { c.receiveError(); });
}

void CUISDClientCB::logicDeviceReceiveEntry(const SDDI::CEntryHandle& entry)
{
    answer([&](CUIStorageDeviceCatalog& c) { c.receiveEntry(entry); });
}

void CUISDClientCB::logicDeviceReceiveEntryName(const std::string& name)
{
    answer([&](CUIStorageDeviceCatalog& c) { c.receiveEntryName(name); });
}

void CUISDClientCB::logicDeviceReceiveFolder(const SDDI::CFolderHandle& folder)
{
    answer([&](CUIStorageDeviceCatalog& c) { c.receiveFolder(folder); });
}

void CUISDClientCB::logicDeviceReceiveReader(const SDDI::CReaderHandle& reader)
{
    answer([&](CUIStorageDeviceCatalog& c) { c.receiveReader(reader); });
}

void CUISDClientCB::logicDeviceReceiveWriter(const SDDI::CWriterHandle& writer)
{
    answer([&](CUIStorageDeviceCatalog& c) { c.receiveWriter(writer); });
}

void CUISDClientCB::logicDeviceSuccess()
{
    answer([](CUIStorageDeviceCatalog& c) { c.receiveSuccess(); });
}

void CUISDNotificationCB::deviceNotificationReceiveKnownDevices(SDDI::CLogicDeviceList* devices)
{
    // The list is not handed to the catalog; it is deleted here, and the empty function below just
    // lets the answer count.
    delete devices;
    if (deliver(true, [](CUIStorageDeviceCatalog&) {}))
        delete this;
}

void CUISDNotificationCB::deviceNotificationOnActivated(SDDI::ILogicDevice* device)
{
    (void)deliver(false, [&](CUIStorageDeviceCatalog& c) { c.onDeviceActivated(device); });
}

void CUISDNotificationCB::deviceNotificationOnPassivated(SDDI::ILogicDevice* device)
{
    (void)deliver(false, [&](CUIStorageDeviceCatalog& c) { c.onDevicePassivated(device); });
}

void CUISDNotificationCB::deviceNotificationReceiveDevice(SDDI::ILogicDevice* device)
{
    if (deliver(true, [&](CUIStorageDeviceCatalog& c) { c.onReceiveDevice(device); }))
        delete this;
}

void CUISDNotificationCB::deviceNotificationUnregistered()
{
    // The catalog has nothing to do, but the answer must still be delivered, as it may be the one
    // that ends this object.
    if (deliver(true, [](CUIStorageDeviceCatalog&) {}))
        delete this;
}

} // namespace UICUtil
