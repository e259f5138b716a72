// The shared history rules of the command supplier's strategies: the capacity-bounded insertion
// of handed-out commands, the wrapping iterator and the count of dual-layered moves.
#include "sewing_production/SWC/ISwcCmdSupplierStrategy.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <iterator>

namespace SWC
{

uint32_t ISwcCmdSupplierStrategy::s_historyCapacity =
    ISwcCmdSupplierStrategy::DefaultHistoryCapacity;
// Belongs to no list until a constructor or resetIterator sets it; it must not be compared or
// dereferenced before that.
CSwcCommandHistory::iterator ISwcCmdSupplierStrategy::s_iterator;
bool ISwcCmdSupplierStrategy::s_steppedBack = false;
int32_t ISwcCmdSupplierStrategy::s_firstStep = 0;
bool ISwcCmdSupplierStrategy::s_newestReached = false;
int32_t ISwcCmdSupplierStrategy::s_dualLayeredMoveCount = 0;

ISwcCmdSupplierStrategy::ISwcCmdSupplierStrategy(CSwcCommandSupplierCB* supplier,
                                                 CSwcCommandHistory* history)
    : m_history(history), m_supplier(supplier)
{
    TCSI_ASSERT(supplier != nullptr);
    TCSI_ASSERT(history != nullptr);
    // The iterator is shared, so constructing a further strategy also gives up the place that
    // back-stepping had reached.
    resetIterator();
}

void ISwcCmdSupplierStrategy::resetClassWideState()
{
    s_historyCapacity = DefaultHistoryCapacity;
    // Detached from the list again: a new strategy or resetIterator has to come before its next
    // use.
    s_iterator = CSwcCommandHistory::iterator();
    s_steppedBack = false;
    s_firstStep = 0;
    s_newestReached = false;
    s_dualLayeredMoveCount = 0;
}

void ISwcCmdSupplierStrategy::countMove(const USP::CCommandPtr& command, int32_t delta)
{
    // The insertions and removals in this class pass through here with +1 or -1; changing the list
    // directly would leave the count wrong. Null entries do not count.
    if (!command.isNull() && command->getKind() == USP::eMoveDualLayered)
        s_dualLayeredMoveCount += delta;
}

void ISwcCmdSupplierStrategy::removeOldest()
{
    CSwcCommandHistory& list = history();
    if (list.empty())
        return;
    auto oldest = std::prev(list.end());
    // Compared before the erase, which invalidates an iterator to the removed entry. Iterators to
    // other list entries stay valid, so only this case needs a reset.
    const bool atIterator = oldest == s_iterator;
    countMove(*oldest, -1);
    list.erase(oldest);
    if (atIterator)
        resetIterator();
}

void ISwcCmdSupplierStrategy::removeNewest()
{
    CSwcCommandHistory& list = history();
    if (list.empty())
        return;
    const bool atIterator = list.begin() == s_iterator;
    countMove(list.front(), -1);
    list.pop_front();
    if (atIterator)
        resetIterator();
}

void ISwcCmdSupplierStrategy::appendOldest(const USP::CCommandPtr& command)
{
    history().push_back(command);
    countMove(command, +1);
}

void ISwcCmdSupplierStrategy::prependNewest(const USP::CCommandPtr& command)
{
    history().push_front(command);
    countMove(command, +1);
}

void ISwcCmdSupplierStrategy::replaceNewest(const USP::CCommandPtr& command)
{
    // Noted first, because removeNewest moves the iterator on to the second entry. With A, B and
    // the iterator at A, the removal leaves it at B, prepending C gives C, B, and the reset brings
    // it back to C. In an empty history begin equals end, so the new sole entry gets the iterator.
    const bool atNewest = isIteratorAtBegin();
    removeNewest();
    prependNewest(command);
    if (atNewest)
        resetIterator();
}

void ISwcCmdSupplierStrategy::addCommand(const USP::CCommandPtr& command)
{
    TCSI_ASSERT(!command.isNull());
    // At most one entry goes per insertion: 20 entries at capacity 20 become 19 and then 20 again,
    // but lowering the capacity does not shrink a longer history. Even capacity 0 keeps the new
    // entry.
    if (history().size() >= s_historyCapacity)
        removeOldest();
    USP::CCommandPtr copy(USP::CCommand::clone(command.get()));
    const PARI::CParameterPtr tension =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_THREAD_TENSION);
    // Without a published numeric tension the copy keeps the one it was cloned with.
    if (!tension.isNull() && tension->hasNumericValue(PARI::TEMP, true))
        copy->setMyThreadTension(tension->getValue(PARI::TEMP, true)->getFloat());
    copy->setMyFadeAndBreak(false);
    copy->setMyBreakAtEnd(0);
    prependNewest(copy);
    resetIterator();
}

USP::CCommandPtr ISwcCmdSupplierStrategy::getNextCommand(USP::CCommandPtr /*last*/)
{
    return produceNextCommand();
}

USP::CCommandPtr ISwcCmdSupplierStrategy::produceNextCommand()
{
    return {};
}

void ISwcCmdSupplierStrategy::resetIterator()
{
    s_iterator = history().begin();
}

bool ISwcCmdSupplierStrategy::isIteratorAtBegin() const
{
    return s_iterator == history().begin();
}

bool ISwcCmdSupplierStrategy::isIteratorAtEnd() const
{
    return s_iterator == history().end();
}

bool ISwcCmdSupplierStrategy::stepToOlder(bool wrap)
{
    CSwcCommandHistory& list = history();
    if (list.empty())
        return false;
    // Happens when entries were added to an empty history through appendOldest or prependNewest,
    // which leave the iterator at the end. The step then lands on the newest entry.
    if (s_iterator == list.end())
    {
        resetIterator();
        return true;
    }
    ++s_iterator;
    if (s_iterator == list.end())
    {
        // Without wrap the step past the oldest entry is undone: the iterator stays there and the
        // answer is still true.
        if (wrap)
            resetIterator();
        else
            --s_iterator;
    }
    return true;
}

bool ISwcCmdSupplierStrategy::stepToNewer(bool wrap)
{
    CSwcCommandHistory& list = history();
    if (list.empty())
        return false;
    if (s_iterator == list.begin())
    {
        if (!wrap)
            return false;
        // From the end position the shared decrement below reaches the oldest entry; with a single
        // entry that is the same one again.
        s_iterator = list.end();
    }
    --s_iterator;
    return true;
}

USP::CCommandPtr ISwcCmdSupplierStrategy::atIterator() const
{
    return isIteratorAtEnd() ? USP::CCommandPtr() : *s_iterator;
}

int ISwcCmdSupplierStrategy::iteratorIndex() const
{
    int index = 0;
    for (auto it = history().begin();; ++it, ++index)
    {
        // Tested before the end check, so an iterator at the end position gives the number of
        // entries, for example 3 after three entries, and 0 for an empty history.
        if (it == s_iterator)
            return index;
        if (it == history().end())
            return -1;
    }
}

USP::CCommandPtr ISwcCmdSupplierStrategy::copyWithFeeds(const USP::CCommandPtr& source,
                                                        double feedX, double feedY)
{
    USP::CCommandPtr copy(USP::CCommand::clone(source.get()));
    copy->setMyFFX(feedX);
    copy->setMyFFY(feedY);
    return copy;
}

} // namespace SWC
