// One behaviour of the command supplier: regular sewing, back-stepping or restoring. All three
// work on the supplier's one history (newest command first) and on one set of class-wide state
// (capacity, the history iterator, the back-stepping flags, the count of dual-layered moves), so
// switching behaviour keeps the place back-stepping reached.
//
// The iterator always points at an entry or at the end position (empty history): removing the
// entry it points at moves it to the newest entry, and replacing the newest entry keeps it
// there. Stepping wraps around, so with entries in the history it never rests at the end.
//
// Sewing controller thread only; the class-wide state is not locked.
#pragma once

#include "pattern_processor/USP/CCommand.h"

#include <cstdint>
#include <list>

namespace SWC
{

class CSwcCommandSupplierCB;

using CSwcCommandHistory = std::list<USP::CCommandPtr>;

class ISwcCmdSupplierStrategy
{
public:
    static constexpr uint32_t DefaultHistoryCapacity = 20;

    // Both must be given; the iterator goes to the newest entry.
    ISwcCmdSupplierStrategy(CSwcCommandSupplierCB* supplier, CSwcCommandHistory* history);
    virtual ~ISwcCmdSupplierStrategy() = default;
    ISwcCmdSupplierStrategy(const ISwcCmdSupplierStrategy&) = delete;
    ISwcCmdSupplierStrategy& operator=(const ISwcCmdSupplierStrategy&) = delete;

    // Stores a copy at the front (dropping the oldest entry once the capacity is reached), with
    // the last published thread tension and without attached action; the iterator goes to it.
    virtual void addCommand(const USP::CCommandPtr& command);
    // The default hands out produceNextCommand() and ignores last.
    virtual USP::CCommandPtr getNextCommand(USP::CCommandPtr last);
    // The default has none.
    virtual USP::CCommandPtr produceNextCommand();
    // Nothing in the machine calls the two-argument form.
    virtual void getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate) = 0;
    virtual void getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate,
                                    int parameterId, USP::CCommandPtr command) = 0;
    virtual bool hasDualLayeredMoves() { return false; }
    virtual void removeOldest();
    virtual void removeNewest();
    virtual void appendOldest(const USP::CCommandPtr& command);
    virtual void prependNewest(const USP::CCommandPtr& command);
    virtual void addStitchLength(float /*length*/) {}

    void resetIterator();
    bool isIteratorAtBegin() const;
    bool isIteratorAtEnd() const;
    // Each answers false only for an empty history (or, without wrap, stepping newer from the
    // newest entry). With wrap, older from the oldest continues at the newest and newer from
    // the newest at the oldest.
    bool stepToOlder(bool wrap);
    bool stepToNewer(bool wrap);
    // The command itself takes the newest place; an iterator on the newest entry stays there.
    void replaceNewest(const USP::CCommandPtr& command);
    // The entry at the iterator (null at the end position).
    USP::CCommandPtr atIterator() const;
    // How many entries lie before the iterator; -1 when it points into no entry of the history.
    int iteratorIndex() const;

    // ---- the class-wide state ----
    static uint32_t getHistoryCapacity() { return s_historyCapacity; }
    static void setHistoryCapacity(uint32_t capacity) { s_historyCapacity = capacity; }
    static bool isSteppedBack() { return s_steppedBack; }
    static void setSteppedBack(bool on) { s_steppedBack = on; }
    static bool isFirstStep() { return s_firstStep != 0; }
    static void setFirstStep(bool on) { s_firstStep = on ? 1 : 0; }
    static bool isNewestReached() { return s_newestReached; }
    static void setNewestReached(bool on) { s_newestReached = on; }
    static int32_t getDualLayeredMoveCount() { return s_dualLayeredMoveCount; }
    static void setDualLayeredMoveCount(int32_t count) { s_dualLayeredMoveCount = count; }
    // As at the start of the process; the supplier's destruction calls it.
    static void resetClassWideState();

protected:
    CSwcCommandHistory& history() const { return *m_history; }
    CSwcCommandSupplierCB& supplier() const { return *m_supplier; }
    // A new copy of the source with the feeds given (rounded to 0.001 mm).
    static USP::CCommandPtr copyWithFeeds(const USP::CCommandPtr& source, double feedX,
                                          double feedY);

private:
    static void countMove(const USP::CCommandPtr& command, int32_t delta);

    CSwcCommandHistory* m_history;
    CSwcCommandSupplierCB* m_supplier;

    static uint32_t s_historyCapacity;
    static CSwcCommandHistory::iterator s_iterator;
    static bool s_steppedBack;
    static int32_t s_firstStep;
    static bool s_newestReached;
    static int32_t s_dualLayeredMoveCount;
};

} // namespace SWC
