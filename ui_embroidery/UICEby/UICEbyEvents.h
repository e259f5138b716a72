// The fifty events of the embroidery control, ids 11201 to 11250 without gaps, in one table.
// Each row is one class of the UI utilities' event shape (UICUtil::TUICUtilEvent): a fixed id
// (its type test answers that id only), a pool of its own named after the class, and a payload
// struct whose members it carries after the event base. Handles, the confirmation and the bus
// message in a payload hold one reference each, taken when the event is made and released when
// the framework deletes the event: after the control took it, or when it was refused or dropped
// unconsumed (a queue purged at termination). The control's transitions read the payload and
// release nothing themselves.
//
// All are made on the window thread and sent to the control's own queue; a refused send is a
// broken invariant of the sender. evUICEbyDesignChanged comes from a pool of 8 and its creator
// makes a new one only while none is alive (getPoolUsedCount() == 0), so one pending event
// stands for any number of design changes.
//
// A row:
//     UICUTIL_EVENT(evUICEbyLoadDesign, 11206, kEbyEventBlocks, CReaderEntryPayload)
// declares `evUICEbyLoadDesign`, made as `new evUICEbyLoadDesign(reader, entry)` and read as
// `event.reader`, `event.entry`; UICEbyEvents.cpp defines its pool with UICUTIL_EVENT_POOL.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "ui_utilities/UICUtil/UICUtilEvents.h"

namespace MSBI
{
class IMsg;
}

namespace UICEby
{

using UICUtil::CConfirmationPayload;
using UICUtil::CEntryPayload;
using UICUtil::CNamePayload;
using UICUtil::CNoPayload;
using UICUtil::CReaderEntryPayload;
using UICUtil::CWriterEntryPayload;
using UICUtil::TUICUtilEvent;

// A bus message re-posted from the bus thread to the control's own thread.
struct CBusMessagePayload
{
    RcHandle<MSBI::IMsg> message;
};
// Stitches to skip; negative skips backwards.
struct CSkipPayload
{
    int stitchCount = 0;
};
// The embroidery controller's stitching status, in the order the control reads it.
struct CStitchingStatusPayload
{
    int stitchIndex = 0;
    int stopLayerIndex = 0;
    int positionX = 0; // 1/10 mm
    int positionY = 0;
    int remainingLayerTime = 0; // minutes
    int remainingTotalTime = 0;
};
struct CStopLayerPayload
{
    int previousStopLayer = 0;
    int newStopLayer = 0;
};
struct CNearestStitchPayload
{
    int previousStitch = 0;
    int newStitch = 0;
    int stitchDelta = 0;
};
struct CBastingPayload
{
    bool alongHoop = false;
};
struct CResequencePayload
{
    bool resequence = false;
};

// The control has at most a few of each queued; the stitching status arrives with every stitch.
inline constexpr uint16_t kEbyEventBlocks = 8;
inline constexpr uint16_t kEbyMessageEventBlocks = 16;
inline constexpr uint16_t kEbyStatusEventBlocks = 32;
inline constexpr uint16_t kEbyDesignChangedBlocks = 8;

UICUTIL_EVENT(evUICEbyInitialize, 11201, kEbyEventBlocks, CConfirmationPayload)
UICUTIL_EVENT(evUICEbyDeInitialize, 11202, kEbyEventBlocks, CConfirmationPayload)
UICUTIL_EVENT(evUICEbyTerminate, 11203, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyDispatchMsg, 11204, kEbyMessageEventBlocks, CBusMessagePayload)
UICUTIL_EVENT(evUICEbyStart, 11205, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyLoadDesign, 11206, kEbyEventBlocks, CReaderEntryPayload)
UICUTIL_EVENT(evUICEbySelectCatalogEntry, 11207, kEbyEventBlocks, CEntryPayload)
UICUTIL_EVENT(evUICEbyNewDesign, 11208, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyStitchOut, 11209, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyEditDesign, 11210, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyAddDesign, 11211, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyStitchingStarted, 11212, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyStitchingStoppedByUser, 11213, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyHoopAttached, 11214, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyNoHoopAttached, 11215, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyDesignChanged, 11216, kEbyDesignChangedBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyCheckDesignOutline, 11217, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyCheckDesignTopLeft, 11218, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyCheckDesignTopRight, 11219, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyCheckDesignBottomLeft, 11220, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyCheckDesignBottomRight, 11221, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyHoopMovingNotAllowed, 11222, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyStitchingStoppedLayerFinished, 11223, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyStitchingStoppedBeginSecured, 11224, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyStitchingStoppedDesignFinished, 11225, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyEscape, 11226, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbySelectTestDesign, 11227, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbySelectDesignByNumber, 11228, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbySkipStitches, 11229, kEbyEventBlocks, CSkipPayload)
UICUTIL_EVENT(evUICEbyUndoSkipStitches, 11230, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyOK, 11231, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyMoveHoopToThreadingPosition, 11232, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyAdjustThreadTension, 11233, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbySaveDesign, 11234, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyWriteDesign, 11235, kEbyEventBlocks, CWriterEntryPayload)
UICUTIL_EVENT(evUICEbyDeleteDesign, 11236, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyError, 11237, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyUniqueEntryName, 11238, kEbyEventBlocks, CNamePayload)
UICUTIL_EVENT(evUICEbyThreadBreakage, 11239, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyChangeThreadBrand, 11240, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyStitchingStoppedNextStitchOutOfHoop, 11241, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyHoopPosChanged, 11242, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyStitchingStatus, 11243, kEbyStatusEventBlocks, CStitchingStatusPayload)
UICUTIL_EVENT(evUICEbyStopLayerSelected, 11244, kEbyEventBlocks, CStopLayerPayload)
UICUTIL_EVENT(evUICEbyChangeStitchSettings, 11245, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyNearestStitchSelected, 11246, kEbyEventBlocks, CNearestStitchPayload)
UICUTIL_EVENT(evUICEbyAddBastingStitches, 11247, kEbyEventBlocks, CBastingPayload)
UICUTIL_EVENT(evUICEbyRemoveBastingStitches, 11248, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyEndlessEbyFillHoop, 11249, kEbyEventBlocks, CNoPayload)
UICUTIL_EVENT(evUICEbyResequenceColorLayers, 11250, kEbyEventBlocks, CResequencePayload)

} // namespace UICEby
