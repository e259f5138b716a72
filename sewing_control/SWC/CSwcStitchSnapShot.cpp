// The stitch snapshot: two pending flags that requests set and send consumes, and the rebuild
// through the processor's visual stitch snapshot. Sewing controller thread.
#include "sewing_control/SWC/CSwcStitchSnapShot.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IProcessor.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <cmath>
#include <string>
#include <utility>

namespace SWC
{

// The stitches object is created once, then cleared and refilled by each rebuild. The complete
// flag starts out true, so the first message sent is flagged complete.
CSwcStitchSnapShot::CSwcStitchSnapShot(ISewingController* controller)
    : itsStitches(new MSBI::CSewCombinationStitches), itsSewingController(controller)
{
    TCSI_ASSERT(controller != nullptr);
}

void CSwcStitchSnapShot::requestComplete()
{
    CSwcCallLog::add("SnapShot.requestComplete");
    // An update that is already due stays due, so the next send rebuilds first and fills the
    // cleared patterns again.
    itsStitches->clearPatterns();
    itsSendPending = true;
    itsComplete = true;
}

void CSwcStitchSnapShot::requestUpdate(int pattern, int segment, int action)
{
    CSwcCallLog::add("SnapShot.requestUpdate " + std::to_string(pattern) + " " +
                     std::to_string(segment) + " " + std::to_string(action));
    itsFromStart = pattern < 0;
    // An update for pattern -1 followed by one for pattern 3 before the next send ends here the
    // second time, and the rebuild runs from -1, not from 3.
    if (itsUpdatePending && itsComplete)
    {
        // A complete picture is due anyway: it is rebuilt from the start.
        itsPatternIndex = -1;
        return;
    }
    itsPatternIndex = pattern;
    itsSegmentIndex = segment;
    itsActionIndex = action;
    if (itsFromStart)
        itsComplete = true;
    itsUpdatePending = true;
}

bool CSwcStitchSnapShot::rebuild(int pattern, int segment)
{
    // With snapshots switched off in the configuration, the stitches and the send flag stay as
    // they were.
    if (!itsSewingController->getConfiguration()->getWantGetSnapShot())
        return false;
    USP::IProcessor* processor = getUspProcessor();
    const USP::AElementPtr combination = processor->getCombination();
    if (combination.isNull() || combination->getChildCount() < 1 || !processor->isProcessed())
    {
        // With nothing processed to draw, an empty complete picture becomes due instead. The false
        // result tells buildForExport that there are no stitches; send ignores it and goes by the
        // flag set here.
        requestComplete();
        return false;
    }
    itsStitches->clearPatterns();
    const PARI::CParameterPtr range =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE);
    bool inRange = true;
    // The processor's answer overwrites the send flag, so it alone decides after a rebuild whether
    // a message is due.
    itsSendPending = processor->getVisualStitchSnapshot(pattern, segment, itsStitches.get(), range,
                                                        &inRange, nullptr, nullptr);
    itsSewingController->setNeedleBarRangeCondition(inRange);
    std::pair<int, int> first{0, 0};
    std::pair<int, int> second{0, 0};
    itsSewingController->reservedOperationD(first, second);
    return true;
}

void CSwcStitchSnapShot::send()
{
    CSwcCallLog::add("SnapShot.send");
    if (itsUpdatePending)
    {
        static_cast<void>(rebuild(itsPatternIndex, itsSegmentIndex));
        // Cleared whatever the rebuild returned, so one that could not be done is not repeated at
        // each notification.
        itsUpdatePending = false;
    }
    if (!itsSendPending)
        return;
    if (MSBI::IMsgBus* bus = MSBI::IMsgBusMGR::findMsgBus())
        bus->sendMsg(new MSBI::CMsgSewStitchSnapShot(*itsStitches, itsComplete));
    else
        trace(TCSI::eWarning, "CSwcStitchSnapShot::send: no message bus, the snapshot is dropped");
    // Cleared without a bus as well: a dropped picture is not sent later. The bus client asks for
    // a new one when it registers.
    itsSendPending = false;
    itsComplete = false;
}

MSBI::CSewCombinationStitches* CSwcStitchSnapShot::buildForExport(bool fullRange)
{
    // In combination mode -1 selects all patterns; otherwise the build starts at the current one.
    const int start =
        itsSewingController->isCombinationMode() ? -1 : CSWCHelper::getCurrentPatternIndex();
    USP::IProcessor* processor = getUspProcessor();
    double range = DEFAULT_MACHINE_RANGE_X;
    const PARI::CParameterPtr machine =
        processor->getControlLinkParameter(PARI::SEW_MACHINE_RANGE_X);
    // The sum of the two magnitudes is the width of a range that spans zero: limits of -4.5 and
    // 4.5 give 9.0. Without a value or one of the limits the default width stays.
    if (PARI::CParameter::hasValue(machine, PARI::TEMP, false) && machine->getMin() != nullptr &&
        machine->getMax() != nullptr)
        range =
            std::fabs(machine->getMin()->getDouble()) + std::fabs(machine->getMax()->getDouble());

    // The processor's own parameter is changed in place by the range setter: a copy keeps the
    // range to put back.
    PARI::CParameterPtr old;
    if (fullRange)
    {
        const PARI::CParameterPtr own =
            processor->getControlLinkParameter(PARI::SEW_RESTRICTED_RANGE_X);
        // If the parameter or one of its limits is missing, nothing is widened and old stays null,
        // which also skips the restoring below.
        if (!own.isNull() && own->getMin() != nullptr && own->getMax() != nullptr)
        {
            old = PARI::CParameterPtr(PARI::CParameter::clone(own.get()));
            const int type = PARI::CParameterKeyTable::getTypeById(PARI::SEW_RESTRICTED_RANGE_X);
            const float half = static_cast<float>(range / 2.0);
            // The wide range lies evenly around zero: a width of 9.0 gives the limits -4.5 and
            // 4.5.
            const PARI::CParameterPtr wide(new PARI::CParameter(
                PARI::SEW_RESTRICTED_RANGE_X, new PARI::CVariant(0.0F, type),
                new PARI::CVariant(-half, type), new PARI::CVariant(half, type)));
            static_cast<void>(processor->setControlLinkRange(wide, true, true, false));
        }
    }
    // Built at once, without waiting for send, but into the same stitches object that send posts
    // from.
    const bool built = rebuild(start, -1);
    // The old range is put back whether or not the rebuild succeeded. A return placed before this
    // would leave the processor with the wide range.
    if (!old.isNull())
        static_cast<void>(processor->setControlLinkRange(old, true, true, false));
    return built ? itsStitches.get() : nullptr;
}

} // namespace SWC
