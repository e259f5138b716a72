/*
 * Builds back-step commands by walking the recorded history with the shared iterator, and copies
 * entries instead of changing them. The first step after a start has to pair the oldest feed still
 * to be undone with a newer needle position, fetched from the processor if the history has none;
 * later steps go through furtherStep. Update requests go through appendUpdates, which moves the
 * same iterator, so the next regular step continues behind the commands already given out.
 */
#include "sewing_production/SWC/CSwcCmdSupplierBackSteppingActive.h"

#include "parameters/PARI/EParameterId.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_production/SWC/CSwcCommandSupplierCB.h"

namespace SWC
{

USP::CCommandPtr CSwcCmdSupplierBackSteppingActive::getNextCommand(USP::CCommandPtr last)
{
    USP::CCommandPtr result = last;
    if (!backStep(result))
        supplier().startBackSteppingRestoring();
    setSteppedBack(true);
    return result;
}

// Returns false only with the iterator at the end, which makes the caller ask for restoring;
// result then still holds the command passed in.
bool CSwcCmdSupplierBackSteppingActive::backStep(USP::CCommandPtr& result)
{
    if (isIteratorAtEnd())
        return false;
    if (!isFirstStep())
    {
        furtherStep(result);
        setNewestReached(false);
        return true;
    }
    setFirstStep(false);
    // The stitch to undo is the one at the iterator only when the walk stands at the newest entry
    // and restoring has not just reached it; otherwise it is one older.
    if (!isIteratorAtBegin() || isNewestReached())
        stepToOlder(true);
    const USP::CCommandPtr entry = atIterator();
    double feedX = 0.0;
    double feedY = 0.0;
    float balanceX = 0.0F;
    float balanceY = 0.0F;
    if (!entry.isNull())
    {
        feedX = entry->getMyFFX();
        feedY = entry->getMyFFY();
        balanceX = entry->getMyAuxValue1();
        balanceY = entry->getMyAuxValue2();
    }
    // The command that supplies the needle position: one newer than the entry whose feed is
    // undone. With a feed of 2.0 in entry, the result sews at newer's position and feeds -2.0.
    USP::CCommandPtr newer;
    if (isIteratorAtBegin())
    {
        newer = CSWCHelper::getNextCommand();
        if (newer.isNull())
        {
            // Nothing new to sew at: walk back from the newest recorded stitch.
            furtherStep(result);
            setNewestReached(false);
            return true;
        }
        addCommand(newer);
    }
    else
    {
        stepToNewer(true);
        newer = atIterator();
    }
    stepToOlder(true);
    if (!newer.isNull())
    {
        result = copyWithFeeds(newer, -feedX, -feedY);
        result->setMyAuxValue1(balanceX);
        result->setMyAuxValue2(balanceY);
    }
    setNewestReached(false);
    return true;
}

// With the iterator on entry 5, the result is a copy of 5 with the negated feeds and the balance
// values of 4 and the kind of 3, or of 4 if there is no 3. The iterator is left on 4, ready for
// the next call.
void CSwcCmdSupplierBackSteppingActive::furtherStep(USP::CCommandPtr& result)
{
    const USP::CCommandPtr e0 = atIterator();
    if (e0.isNull())
        return;
    int32_t kind = e0->getKind();
    stepToOlder(true);
    const USP::CCommandPtr e1 = atIterator();
    kind = e1->getKind();
    stepToOlder(true);
    const USP::CCommandPtr e2 = atIterator();
    if (!e2.isNull())
        kind = e2->getKind();
    stepToNewer(true);
    result = copyWithFeeds(e0, -e1->getMyFFX(), -e1->getMyFFY());
    result->setKind(kind);
    result->setMyAuxValue1(e1->getMyAuxValue1());
    result->setMyAuxValue2(e1->getMyAuxValue2());
}

void CSwcCmdSupplierBackSteppingActive::getUpdatedCommands(std::list<USP::CCommandPtr>& commands,
                                                           bool immediate)
{
    if (isIteratorAtEnd() || history().empty())
        return;
    appendUpdates(commands, immediate);
}

void CSwcCmdSupplierBackSteppingActive::getUpdatedCommands(std::list<USP::CCommandPtr>& commands,
                                                           bool immediate, int parameterId,
                                                           USP::CCommandPtr /*command*/)
{
    if (iteratorIndex() < 0)
        resetIterator();
    if (isIteratorAtEnd() || parameterId != PARI::SEW_BACK_STEPPING || history().empty())
        return;
    appendUpdates(commands, immediate);
}

void CSwcCmdSupplierBackSteppingActive::appendUpdates(std::list<USP::CCommandPtr>& commands,
                                                      bool immediate)
{
    if (!isIteratorAtBegin() || isNewestReached())
        stepToOlder(true);
    USP::CCommandPtr walk[4];
    // Looks at four entries, then takes back exactly the steps that succeeded, so the look-ahead
    // itself leaves the iterator where it was.
    walk[0] = atIterator();
    int stepped = 0;
    for (int i = 1; i < 4 && stepToOlder(true); ++i, ++stepped)
        walk[i] = atIterator();
    for (int i = 0; i < stepped; ++i)
        stepToNewer(true);
    const bool complete =
        !walk[0].isNull() && !walk[1].isNull() && !walk[2].isNull() && !walk[3].isNull();
    if (complete)
    {
        auto negated = [](const USP::CCommandPtr& c) {
            return copyWithFeeds(c, -c->getMyFFX(), -c->getMyFFY());
        };
        // From entry 9, the walk is 9, 8, 7, 6. Immediate gives 7 and 6 and ends on 6; otherwise 9
        // and 8 are given and it ends on 8. With fewer than four entries nothing is appended, but
        // the iterator still takes the final step.
        if (immediate)
        {
            commands.push_back(negated(walk[2]));
            commands.push_back(negated(walk[3]));
            stepToOlder(true);
            stepToOlder(true);
        }
        else
        {
            commands.push_back(negated(walk[0]));
            commands.push_back(negated(walk[1]));
        }
    }
    stepToOlder(true);
    setFirstStep(false);
}

} // namespace SWC
