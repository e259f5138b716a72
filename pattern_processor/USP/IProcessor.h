// The stitch processor as the rest of the machine software sees it: the one object through
// which the sewing controller has a combination checked and prepared, takes its stitch
// commands and reads and sets the control links and state outputs that travel between the
// combination and the machine. The package manager creates and wires it. Used on the sewing
// controller's thread only.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "pattern_model/USP/USPHandles.h"
#include "pattern_processor/USP/CCommand.h"
#include "pattern_processor/USP/IElementPosition.h"

#include <atomic>
#include <list>

namespace MSBI
{
class CSewCombinationStitches;
}

namespace PARI
{
class CParameterIdSet;
}

namespace USP
{

class IElementPosition;
class IParameterObserver;
class IProcessorObserver;

class IProcessor
{
public:
    virtual ~IProcessor() = default;

    virtual void acquireControlInputKeys(PARI::CParameterIdSet& keys) = 0;
    virtual void acquireMachineControlInputKeys(PARI::CParameterIdSet& keys) = 0;
    virtual void acquireMachineStateOutputKeys(PARI::CParameterIdSet& keys) = 0;
    virtual void acquireStateOutputKeys(PARI::CParameterIdSet& keys) = 0;
    virtual void addObservedControlInput(IParameterObserver* observer) = 0;
    virtual void addObservedStateOutput(IParameterObserver* observer) = 0;
    virtual void addProcessorObserver(IProcessorObserver* observer) = 0;
    virtual void clearParameterLayer(int patternIndex, int segmentIndex, int layer) = 0;
    virtual void clearParameterLayer(int layer) = 0;
    // Compiles the first segment of the combination's first pattern (at least two actions):
    // into the caller's list as dual-layered replay commands, or into the program-wide
    // securing data. False (error 55; list or securing data untouched) when it cannot.
    virtual bool compileToDualLayeredCommands(AElementPtr combination,
                                              std::list<CCommandPtr>& commands) = 0;
    virtual bool compileToSecuringData(AElementPtr combination) = 0;
    virtual AElementPtr getCombination() = 0;
    virtual PARI::CParameterPtr getControlLinkParameter(int id) = 0;
    virtual PARI::CParameterPtr getControlLinkParameterAt(int id, int patternIndex,
                                                          int segmentIndex, int actionIndex) = 0;
    virtual CCommandPtr getCurrentCommand() = 0;
    // The processor's own command iterator (not a copy): where the sewing walk stands.
    virtual IElementPosition* getIterator() = 0;
    virtual void getIteratorScaledExtendY(double& extent) = 0;
    virtual bool getNextCommands(std::list<CCommandPtr>& commands, int count) = 0;
    // The count commands sewn before the stitch of the element the walk was placed at (rewound
    // to), the newest first, the combination's pass repeating before its start, so that they
    // keep the pattern's phase; the walk does not move. True without commands while nothing is
    // processed; false when no pass can be taken.
    virtual bool getPrecedingCommands(std::list<CCommandPtr>& commands, int count) = 0;
    // The two dual-layered update commands for the position the walk has just left.
    virtual void getUpdateCommands(std::list<CCommandPtr>& commands) = 0;
    virtual PARI::CParameterPtr getMachineControlInputParameter(int id) = 0;
    virtual PARI::CParameterPtr getMachineStateOutputParameter(int id) = 0;
    virtual CCommandPtr getNextCommand() = 0;
    // The next sew command, handed out in feed steps that fit the machine's feed ranges.
    virtual CCommandPtr getUpdatedSewCommand(bool silent) = 0;
    virtual PARI::CParameterPtr getStateOutputParameter(int id) = 0;
    virtual PARI::CParameterPtr getStateOutputParameterAt(int id, int patternIndex,
                                                          int segmentIndex, int actionIndex) = 0;
    virtual bool isObservingBreakAtEnd() = 0;
    virtual bool isCombinationMode() = 0;
    virtual bool isSnapshotMode() = 0;
    virtual bool isInitialized() = 0;
    // All -1, except at a securing pattern (type 31) or a wrap pattern (type 35): there the
    // pattern index is the pattern the walk goes on to, by the pattern-type rule with skipping.
    // The plain position is getIterator()'s.
    virtual void getIteratorPosition(int& patternIndex, int& segmentIndex, int& actionIndex) = 0;
    virtual bool isProcessed() = 0;
    virtual bool isSetUp() = 0;
    virtual bool hasSidewayMotion() = 0;
    virtual bool hasOrientationOrSkipStitches() = 0;
    virtual bool process(bool option) = 0;
    virtual void removeObservedControlInput(IParameterObserver* observer) = 0;
    virtual void removeObservedStateOutput(IParameterObserver* observer) = 0;
    virtual void removeProcessorObserver(IProcessorObserver* observer) = 0;
    virtual void reset() = 0;
    virtual void resetMachineControlInputs() = 0;
    virtual void resetMachineStateOutputs() = 0;
    virtual bool rewind(int patternIndex, int segmentIndex, int actionIndex) = 0;
    virtual bool saveTemporaryLayer() = 0;
    virtual bool setCombination(AElementPtr combination) = 0;
    virtual bool setControlLinkRange(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                     bool notifyLink, bool force) = 0;
    virtual bool setControlLinkValue(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                     bool notifyLink, bool force, int layer) = 0;
    virtual bool setElementControlLinkValue(const PARI::CParameterPtr& parameter, int patternIndex,
                                            int segmentIndex, int actionIndex, bool force,
                                            int layer) = 0;
    virtual void setIteratorPatternMode(bool) {}
    virtual void start(bool observeBreakAtEnd) = 0;
    virtual void setMode(bool simplifiedScope) = 0;

    virtual bool getSnapshot(std::list<CCommandPtr>& commands, int patternIndex, int segmentIndex,
                             int actionIndex) = 0;
    virtual bool getVisualStitchSnapshot(int patternIndex, int segmentIndex,
                                         MSBI::CSewCombinationStitches* stitches,
                                         PARI::CParameterPtr allowedRange, bool* inRange,
                                         double* unusedX, double* unusedY) = 0;
    virtual void getSewCommandUpdate() = 0;

    // The trace level the sewing controller sets: 1 while the machine runs, 0 while it stands.
    // Process-wide; any thread.
    static void setTraceLevel(int level) { s_traceLevel.store(level); }
    static int getTraceLevel() { return s_traceLevel.load(); }

private:
    static inline std::atomic<int> s_traceLevel{0};
};

} // namespace USP
