// The events the sewing control posts to its own queue, ids 14201 to 14221, in one table. Each
// row is one class of the UI utilities' event shape: a fixed id (its type test answers that id
// only), a pool of its own, and a payload whose handles hold one reference each, released when
// the framework deletes the event. The drive start delayer reuses evUICSewEscape as its start.
//
// A row:
//     UICSEW_EVENT(evUICSewSelectCatalogEntry, 14201, CEntryPayload)
// declares `evUICSewSelectCatalogEntry`, made as `new evUICSewSelectCatalogEntry(entry)` and
// read as `event.entry`; UICSewEvents.cpp defines its pool with UICSEW_EVENT_POOL.
#pragma once

#include "ui_utilities/UICUtil/UICUtilEvents.h"

namespace UICSew
{

using UICUtil::CEntryPayload;
using UICUtil::CNamePayload;
using UICUtil::CNoPayload;
using UICUtil::CReaderEntryPayload;
using UICUtil::CWriterEntryPayload;

struct CParameterPayload
{
    PARI::CParameterPtr parameter;
};

// A control has at most a few of each queued; several controls share the pools.
inline constexpr uint16_t kSewEventBlocks = 32;

#define UICSEW_EVENT(Name, Id, Payload)                                                            \
    class Name : public UICUtil::TUICUtilEvent<Id, Payload>                                        \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
    public:                                                                                        \
        using TUICUtilEvent::TUICUtilEvent;                                                        \
        ~Name() override;                                                                          \
    };

#define UICSEW_EVENT_POOL(Name)                                                                    \
    CMEMORYPOOL_DEFINE(Name, kSewEventBlocks)                                                      \
    Name::~Name() = default;

UICSEW_EVENT(evUICSewSelectCatalogEntry, 14201, CEntryPayload)
UICSEW_EVENT(evUICSewLoadCombination, 14202, CReaderEntryPayload)
UICSEW_EVENT(evUICSewCombiMode, 14203, CNoPayload)
UICSEW_EVENT(evUICSewSingleMode, 14204, CNoPayload)
UICSEW_EVENT(evUICSewRemovePattern, 14205, CNoPayload)
UICSEW_EVENT(evUICSewRemoveAllPatterns, 14206, CNoPayload)
UICSEW_EVENT(evUICSewModeLoadNewCombination, 14207, CNoPayload)
UICSEW_EVENT(evUICSewEscape, 14208, CNoPayload)
UICSEW_EVENT(evUICSewModeOverwriteCombination, 14209, CNoPayload)
UICSEW_EVENT(evUICSewSaveCombination, 14210, CWriterEntryPayload)
UICSEW_EVENT(evUICSewModeDeleteCombination, 14211, CNoPayload)
UICSEW_EVENT(evUICSewAddPatternToPersonalProgram, 14212, CNoPayload)
UICSEW_EVENT(evUICSewError, 14213, CNoPayload)
UICSEW_EVENT(evUICSewRemovePatternFromPersonalProgram, 14214, CNoPayload)
UICSEW_EVENT(evUICSewUniqueEntryName, 14215, CNamePayload)
UICSEW_EVENT(evUICSewSelectFamilyEntry, 14216, CEntryPayload)
UICSEW_EVENT(evUICSewSelectUtilityEntry, 14217, CParameterPayload)
UICSEW_EVENT(evUICSewInsertFamilyEntry, 14218, CEntryPayload)
UICSEW_EVENT(evUICSewCombinationChanged, 14219, CNoPayload)
UICSEW_EVENT(evUICSewAddPatternToHistory, 14220, CNoPayload)
UICSEW_EVENT(evUICSewSuccess, 14221, CNoPayload)

} // namespace UICSew
