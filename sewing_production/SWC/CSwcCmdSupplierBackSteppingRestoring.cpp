/*
 * Walks the history from the iterator towards the newest entry, handing out recorded commands with
 * their forward feeds. Stitch requests go through restoreStep, which also detects the end of the
 * walk; update requests go through fillUpdates, which advances the same iterator past what it
 * lists.
 */
#include "sewing_production/SWC/CSwcCmdSupplierBackSteppingRestoring.h"

#include "parameters/PARI/EParameterId.h"
#include "sewing_production/SWC/CSwcCommandSupplierCB.h"

namespace SWC
{

USP::CCommandPtr CSwcCmdSupplierBackSteppingRestoring::produceNextCommand()
{
    USP::CCommandPtr command;
    if (!restoreStep(command))
        supplier().startRegularSewing();
    return command;
}

// False means the walk is over, yet command may still hold the newest entry, which is sewn before
// regular sewing takes over. With the iterator on C and newer entries B and A, three calls give C,
// B and A, and only the third returns false.
bool CSwcCmdSupplierBackSteppingRestoring::restoreStep(USP::CCommandPtr& command)
{
    setNewestReached(false);
    if (isIteratorAtEnd())
        stepToNewer(true);
    command = atIterator();
    if (command.isNull() || isIteratorAtBegin())
        return false;
    stepToNewer(true);
    // Remembers that the iterator rests on the newest entry before that entry was handed out;
    // back-stepping starting now then begins one entry older.
    if (isIteratorAtBegin())
        setNewestReached(true);
    return true;
}

void CSwcCmdSupplierBackSteppingRestoring::getUpdatedCommands(std::list<USP::CCommandPtr>& commands,
                                                              bool immediate)
{
    if (history().empty())
        return;
    fillUpdates(commands, immediate);
}

void CSwcCmdSupplierBackSteppingRestoring::getUpdatedCommands(std::list<USP::CCommandPtr>& commands,
                                                              bool immediate, int parameterId,
                                                              USP::CCommandPtr /*command*/)
{
    if (parameterId != PARI::SEW_BACK_STEPPING || history().empty())
        return;
    fillUpdates(commands, immediate);
}

void CSwcCmdSupplierBackSteppingRestoring::fillUpdates(std::list<USP::CCommandPtr>& commands,
                                                       bool immediate)
{
    // Callers leave before this on an empty history, so their list is kept then; with too few
    // entries for a full look-ahead the list ends up empty.
    commands.clear();
    stepToNewer(true);
    USP::CCommandPtr walk[4];
    walk[0] = atIterator();
    int stepped = 0;
    for (int i = 1; i < 4 && stepToNewer(true); ++i, ++stepped)
        walk[i] = atIterator();
    for (int i = 0; i < stepped; ++i)
        stepToOlder(true);
    const bool complete =
        !walk[0].isNull() && !walk[1].isNull() && !walk[2].isNull() && !walk[3].isNull();
    if (complete)
    {
        auto withFeedsOf = [](const USP::CCommandPtr& c, const USP::CCommandPtr& feeds) {
            return copyWithFeeds(c, feeds->getMyFFX(), feeds->getMyFFY());
        };
        // From entry 4, the walk is 5, 6, 7, 8. Immediate gives 7 with the feeds of 6 and 8 with
        // those of 7; otherwise 5 keeps its own feeds and 6 takes those of 5.
        if (immediate)
        {
            commands.push_back(withFeedsOf(walk[2], walk[1]));
            commands.push_back(withFeedsOf(walk[3], walk[2]));
            stepToNewer(true);
            stepToNewer(true);
        }
        else
        {
            commands.push_back(copyWithFeeds(walk[0], walk[0]->getMyFFX(), walk[0]->getMyFFY()));
            commands.push_back(withFeedsOf(walk[1], walk[0]));
        }
    }
    if (!history().empty())
        stepToNewer(true);
}

} // namespace SWC
