// The events of the UI utilities' statecharts, ids 13001 to 13031, in one table. Each row is one
// class of one shape: a fixed id (its type test answers that id only), a pool of its own named
// after the class, and a payload struct whose members it carries after the event base. Handles
// and confirmations in a payload hold one reference each, released when the framework deletes
// the event after it was taken, refused or dropped. Most events belong to the storage-device
// catalog; 13012 to the manual increment encoder, 13028 and 13029 to the audio output device,
// 13030 to the message-box bus client. Any thread may make and post them.
//
// A row:
//     UICUTIL_EVENT(evUICUtilPCCReceiveFolder, 13008, 32, CFolderPayload)
// declares `evUICUtilPCCReceiveFolder`, made as `new evUICUtilPCCReceiveFolder(folder)` and read
// as `event.folder`; UICUtilEvents.cpp defines its pool with UICUTIL_EVENT_POOL.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "parameters/PARI/CParameter.h"
#include "persistence/SDDI/SDDIHandles.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/MSGI/CMsgPtr.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"
#include "ui_utilities/UICI/CUIConfirmationPtr.h"

#include <cstdint>
#include <string>
#include <utility>

namespace SDDI
{
class ILogicDevice;
}

namespace UICUtil
{

// The payloads. Aggregates, so a row's constructor takes their members in order.
struct CNoPayload
{
};
struct CConfirmationPayload
{
    UICI::CUIConfirmationPtr confirmation;
};
// The device name is a copy: the caller's text may go before the event is taken.
struct CAcquirePayload
{
    std::string deviceName;
    PARI::CParameterPtr key;
    bool notify = false;
};
// A device the manager answered with or whose state changed; not owned (devices live for the
// whole run).
struct CDevicePayload
{
    SDDI::ILogicDevice* device = nullptr;
};
struct CFolderPayload
{
    SDDI::CFolderHandle folder;
};
struct CEntryPayload
{
    SDDI::CEntryHandle entry;
};
struct CReaderPayload
{
    SDDI::CReaderHandle reader;
};
struct CWriterPayload
{
    SDDI::CWriterHandle writer;
};
// A catalog entry opened for reading or writing, as the catalog's callbacks hand it on.
struct CReaderEntryPayload
{
    SDDI::CReaderHandle reader;
    SDDI::CEntryHandle entry;
};
struct CWriterEntryPayload
{
    SDDI::CWriterHandle writer;
    SDDI::CEntryHandle entry;
};
struct CNamePayload
{
    std::string name;
};
struct CCreatePayload
{
    std::string name;
    SDDI::CNodePropertySetHandle properties;
};
struct CChangePayload
{
    SDDI::CEntryHandle entry;
    SDDI::CNodePropertySetHandle properties;
    bool flag = false;
};
struct COverwritePayload
{
    SDDI::CEntryHandle entry;
    SDDI::CNodePropertySetHandle properties;
};
// A knob moved by delta ticks.
struct CDeltaPayload
{
    int32_t delta = 0;
    int32_t getDelta() const { return delta; }
};
// A box request on its way to be shown; the event holds one reference on the request, released
// with the event whether it was taken, refused or dropped.
struct CMessageBoxPayload
{
    MSGI::CMsgPtr<UICI::CMsgUICMessageBoxShow> message;
    UICI::CMsgUICMessageBoxShow* getMessage() const { return message.get(); }
};

template <uint16_t ID, class Payload> class TUICUtilEvent : public OMEventOf<ID>, public Payload
{
public:
    TUICUtilEvent() = default;
    template <class... Members>
    explicit TUICUtilEvent(Members&&... members) : Payload{std::forward<Members>(members)...}
    {
    }
};

#define UICUTIL_EVENT(Name, Id, Blocks, Payload)                                                   \
    class Name : public TUICUtilEvent<Id, Payload>                                                 \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
    public:                                                                                        \
        static constexpr uint16_t kPoolSize = Blocks;                                              \
        using TUICUtilEvent::TUICUtilEvent;                                                        \
        ~Name() override;                                                                          \
    };

// The destructor is defined beside the pool, so the handles' classes need not be complete where
// the table is only included.
#define UICUTIL_EVENT_POOL(Name)                                                                   \
    CMEMORYPOOL_DEFINE(Name, Name::kPoolSize)                                                      \
    Name::~Name() = default;

// The catalogs of all sub-applications share these pools; a few dozen catalogs each have at
// most a handful of events queued.
inline constexpr uint16_t kCatalogEventBlocks = 64;

UICUTIL_EVENT(evUICUtilInitialize, 13001, kCatalogEventBlocks, CConfirmationPayload)
UICUTIL_EVENT(evUICUtilDeinitialize, 13002, kCatalogEventBlocks, CConfirmationPayload)
UICUTIL_EVENT(evUICUtilTerminate, 13003, kCatalogEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICUtilSDAcquire, 13004, kCatalogEventBlocks, CAcquirePayload)
UICUTIL_EVENT(evUICUtilSDReceiveDevice, 13005, kCatalogEventBlocks, CDevicePayload)
// The device whose state changed: the catalog compares it with its own on its own thread.
UICUTIL_EVENT(evUICUtilDevicePassivated, 13006, kCatalogEventBlocks, CDevicePayload)
UICUTIL_EVENT(evUICUtilDeviceActivated, 13007, kCatalogEventBlocks, CDevicePayload)
UICUTIL_EVENT(evUICUtilPCCReceiveFolder, 13008, kCatalogEventBlocks, CFolderPayload)
UICUTIL_EVENT(evUICUtilSDOpenCatalogEntryReader, 13009, kCatalogEventBlocks, CEntryPayload)
UICUTIL_EVENT(evUICUtilSDReceiveReader, 13010, kCatalogEventBlocks, CReaderPayload)
UICUTIL_EVENT(evUICUtilPCCOpenFolder, 13011, kCatalogEventBlocks, CFolderPayload)
UICUTIL_EVENT(evUICUtilMIEValueChanged, 13012, 30, CDeltaPayload)
UICUTIL_EVENT(evUICUtilPCCCatalogChanged, 13013, kCatalogEventBlocks, CFolderPayload)
UICUTIL_EVENT(evUICUtilSDCreateCatalogEntry, 13014, kCatalogEventBlocks, CCreatePayload)
UICUTIL_EVENT(evUICUtilSDError, 13015, kCatalogEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICUtilPCCReceiveEntry, 13016, kCatalogEventBlocks, CEntryPayload)
UICUTIL_EVENT(evUICUtilSDOpenCatalogEntryWriter, 13017, kCatalogEventBlocks, CEntryPayload)
UICUTIL_EVENT(evUICUtilSDReceiveWriter, 13018, kCatalogEventBlocks, CWriterPayload)
UICUTIL_EVENT(evUICUtilSDDeleteCatalogEntry, 13019, kCatalogEventBlocks, CNamePayload)
UICUTIL_EVENT(evUICUtilSDSuccess, 13020, kCatalogEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICUtilSDChangeCatalogEntry, 13021, kCatalogEventBlocks, CChangePayload)
UICUTIL_EVENT(evUICUtilSDReceiveEntryName, 13022, kCatalogEventBlocks, CNamePayload)
UICUTIL_EVENT(evUICUtilSDMakeUniqueEntryName, 13023, kCatalogEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICUtilSDOverwriteCatalogEntry, 13024, kCatalogEventBlocks, COverwritePayload)
UICUTIL_EVENT(evUICUtilSDDeleteAllCatalogEntries, 13025, kCatalogEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICUtilFinished, 13026, kCatalogEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICUtilSDEmptyAllCatalogEntries, 13027, kCatalogEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICUtilTestSoundOn, 13028, 4, CNoPayload)
UICUTIL_EVENT(evUICUtilTestSoundOff, 13029, 4, CNoPayload)
UICUTIL_EVENT(evUICUtilMessageBoxShow, 13030, 16, CMessageBoxPayload)
UICUTIL_EVENT(evUICUtilSDDeleteAllCatalogEntriesRecursively, 13031, kCatalogEventBlocks, CNoPayload)

} // namespace UICUtil
