/*
 * Passes the processor's commands on while recording each one, so that the history back-stepping
 * walks matches what was sewn. Updates correct the newest record, and stitch lengths are added to
 * the segment's accumulated length in the processor.
 */
#include "sewing_production/SWC/CSwcCmdSupplierRegularSewing.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/SWCAccess.h"

namespace SWC
{

USP::CCommandPtr CSwcCmdSupplierRegularSewing::produceNextCommand()
{
    setNewestReached(false);
    // A null command is returned but not recorded, which keeps empty entries out of the history.
    USP::CCommandPtr command = CSWCHelper::getNextCommand();
    if (!command.isNull())
        addCommand(command);
    return command;
}

void CSwcCmdSupplierRegularSewing::getUpdatedCommands(std::list<USP::CCommandPtr>& commands,
                                                      bool immediate)
{
    // The overload ignores these placeholders, so both forms do the same.
    getUpdatedCommands(commands, immediate, -1, USP::CCommandPtr());
}

void CSwcCmdSupplierRegularSewing::getUpdatedCommands(std::list<USP::CCommandPtr>& commands,
                                                      bool /*immediate*/, int /*parameterId*/,
                                                      USP::CCommandPtr /*command*/)
{
    getUspProcessor()->getUpdateCommands(commands);
    if (commands.empty())
        return;
    TCSI_ASSERT(!commands.front().isNull());
    // The first update supersedes the newest recorded command; without this, a later back step
    // would undo the outdated feed.
    replaceNewest(commands.front());
}

void CSwcCmdSupplierRegularSewing::addStitchLength(float length)
{
    USP::IProcessor* processor = getUspProcessor();
    const PARI::CParameterPtr accumulated =
        processor->getControlLinkParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
    // Without a numeric TEMP value there is no sum to extend, and the length is dropped.
    if (accumulated.isNull() || !accumulated->hasNumericValue(PARI::TEMP, true))
        return;
    // An accumulated 10.0 and a length of 2.5 give 12.5, set through a new parameter object rather
    // than by editing the linked one.
    const float value = accumulated->getValue(PARI::TEMP, true)->getFloat() + length;
    const PARI::CParameterPtr changed(
        new PARI::CParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, new PARI::CVariant(value)));
    // A refused value changes nothing further.
    static_cast<void>(processor->setControlLinkValue(changed, true, true, false, 2));
}

} // namespace SWC
