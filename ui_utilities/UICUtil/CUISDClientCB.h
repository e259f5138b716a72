// The storage-device catalog's side of its device: every answer and catalog change the device
// gives on the "SDD" thread becomes an event of the catalog, handled on the catalog's thread.
//
// The device keeps the callback's pointer until it has answered every request made with it and,
// for an observer, until it has answered the unregistration, which may be after the catalog is
// gone. So the catalog counts each request it makes (expectAnswer) and, when it goes, first
// detaches the callback (answers post nothing from then on) and then orphans it instead of
// deleting it: the last outstanding answer deletes an orphan; one with nothing outstanding
// goes at once.
#pragma once

#include "persistence/SDDI/ILogicDeviceClientCB.h"

#include <mutex>

namespace UICUtil
{

class CUIStorageDeviceCatalog;

// The answer counting both callbacks of the catalog share.
class CUISDAnswerCount
{
public:
    // Catalog thread, before the request is sent.
    void expectAnswer();
    // The catalog goes: nothing is posted from now on.
    void detach();
    // The catalog lets the callback go. True when nothing is outstanding, so the caller deletes
    // it at once; otherwise the last answer does.
    [[nodiscard]] bool orphan();

protected:
    explicit CUISDAnswerCount(CUIStorageDeviceCatalog* catalog) : m_catalog(catalog) {}
    ~CUISDAnswerCount() = default;

    // Runs fn with the catalog unless detached. With answer set, one outstanding answer is
    // counted off; true then means the callback is an orphan with nothing outstanding and must
    // delete itself.
    template <class F> [[nodiscard]] bool deliver(bool answer, F&& fn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_catalog != nullptr)
            fn(*m_catalog);
        if (!answer)
            return false;
        if (m_outstanding > 0)
            --m_outstanding;
        return m_orphaned && m_outstanding == 0;
    }

private:
    std::mutex m_mutex;
    CUIStorageDeviceCatalog* m_catalog;
    int m_outstanding = 0;
    bool m_orphaned = false;
};

class CUISDClientCB : public SDDI::ILogicDeviceClientCB, public CUISDAnswerCount
{
public:
    explicit CUISDClientCB(CUIStorageDeviceCatalog* catalog) : CUISDAnswerCount(catalog) {}

    void logicDeviceCatalogChanged(const SDDI::CFolderHandle& folder) override;
    void logicDeviceError() override;
    void logicDeviceReceiveEntry(const SDDI::CEntryHandle& entry) override;
    void logicDeviceReceiveEntryName(const std::string& name) override;
    void logicDeviceReceiveFolder(const SDDI::CFolderHandle& folder) override;
    void logicDeviceReceiveReader(const SDDI::CReaderHandle& reader) override;
    void logicDeviceReceiveWriter(const SDDI::CWriterHandle& writer) override;
    void logicDeviceSuccess() override;

private:
    template <class F> void answer(F&& fn);
};

} // namespace UICUtil
