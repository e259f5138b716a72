// The stitch processor (a singleton of the pattern package). The sewing controller hands it a
// combination (setCombination), has it checked and prepared (process) and takes stitch
// commands through its embedded command iterator. Beside the commands it keeps the machine's
// control inputs and state outputs (made by the machine default factory at start), finds the
// effective control link of an id (the element at the position first, then the machine's),
// and tells its parameter observers which ids enter, leave or change scope as the position
// moves through the tree. Errors go to the package's error handler with an info text naming
// the operation. Used on the thread of the sewing controller; no locks.
//
// Life cycle: created -> start (set up) -> setCombination (initialized) -> process
// (processed); reset and setCombination end with processed false.
#pragma once

#include "parameters/PARI/CParameterIdSet.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/IControlLinkObserver.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_processor/USP/CCommandCreator.h"
#include "pattern_processor/USP/IElementPosition.h"
#include "pattern_processor/USP/IProcessor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace USP
{

class AElement;
class CElementVector;
class IErrorHandler;
class IMachineDefaultFactory;

class CProcessor : public IProcessor, public IControlLinkObserver
{
public:
    using CCommandCreator = ::USP::CCommandCreator;

    // The most commands one pass of getNextCommands with a negative count takes: far above any
    // pattern's pass, and reached only by a walk that never ends (warning 11).
    static constexpr int MAX_PASS_COMMANDS = 50000;

    // Walks the combination in sewing order and yields the stitch commands: the plain sequence
    // (one command per element plus the creator's own stitches) and the sequences built on it
    // (break tagging, fade look-ahead, assembled, sewing and dual-layered). Copies continue
    // independently from the same position.
    class CCommandIterator : public IElementPosition
    {
    public:
        explicit CCommandIterator(CProcessor* processor = nullptr);
        CCommandIterator(CProcessor* processor, const CElementPointer& position,
                         const CCommandCreator& creator);
        CCommandIterator(const CCommandIterator& other) = default;
        CCommandIterator& operator=(const CCommandIterator& other) = default;
        ~CCommandIterator() override = default;

        void bind(CProcessor* processor) { setProcessor(processor); }
        void setProcessor(CProcessor* processor);
        CProcessor* getProcessor() const { return m_processor; }
        CElementPointer& getPosition() { return m_position; }
        const CElementPointer& getPosition() const { return m_position; }
        CCommandCreator& getCreator() { return m_creator; }
        void setLastAbsX(double x) { m_myLastAbsX = x; }
        double getLastAbsX() const { return m_myLastAbsX; }
        void setNoAssembling() { m_creator.setNoAssembling(true); }
        int getCommandCounter() const { return m_counter; }
        // True while the last command came from a plain action in its segment's middle (so
        // neither the segment's last action nor one with anything of its own).
        bool isAtPlainAction() const { return m_plainStep; }
        // A walk that does not follow repeats takes every element once: a silent walk counts
        // no repeat, so a repeat would come round for ever. Snapshots show the repeat count.
        void setFollowRepeats(bool follow) { m_followRepeats = follow; }
        void setCommandCounter(int counter) { m_counter = counter; }

        // ---- IElementPosition ----
        int getBreakAtEnd() override;
        void getPosition(int& pattern, int& segment, int& action) override;
        bool isFirstAction() override;
        bool isLastAction(bool respectFinalize) override;
        bool isFirstPattern() override;
        bool isLastPattern() override;
        bool isFirstSegment() override;
        bool isLastSegment() override;
        bool isSecondAction() override;
        // Sets the position (all -1: before the combination) and rebuilds the creator as a
        // walk that arrived there would have; false when the indices do not resolve.
        bool rewind(int patternIndex, int segmentIndex, int actionIndex, bool silent) override;
        bool makeDualLayered(const CCommandPtr& command) override;
        bool isLastActionOfPattern(bool respectFinalize)
        {
            return isLastAction(respectFinalize) && isLastSegment();
        }

        // ---- sequences ----
        void getNextCommand(CCommandPtr& out, bool silent, bool updatingFadeAndBreak,
                            bool& lastPattern, bool& lastAction, bool& lastActionOfPattern);
        void getNextCommandWithBreak(CCommandPtr& out, bool silent, bool updatingFadeAndBreak,
                                     bool& lastPattern, bool& lastAction,
                                     bool& lastActionOfPattern);
        void getNextUpdatedAssembledSewCommand(CCommandPtr& out, bool absorbStart,
                                               bool& lastPattern, bool& lastAction,
                                               bool& lastActionOfPattern);
        bool makeSewCommand(CCommandPtr& out, bool silent, bool& lastPattern, bool& lastAction,
                            bool& lastActionOfPattern);
        void getNextDualLayeredCommand(CCommandPtr& out, bool silent, bool& lastPattern,
                                       bool& lastAction, bool& lastActionOfPattern);
        AElement* advance(bool silent);
        void fadeLookAhead(const CCommandPtr& command);
        bool plainActionsAhead(int count);
        bool plainAcrossSegmentEnd(AElement* segment, int index, int count);
        void rotate(const CCommandPtr& command);
        // k <= 0: nothing; k == 1: odd counts that are not from a stop-skip run move; k > 1:
        // counts that are not a multiple of k + 1 move, and true (restart) for such a count
        // from a stop-skip.
        static bool applySkipStitches(int count, int counter, const CCommandPtr& command,
                                      bool fromStopSkip);
        // The next pattern by the pattern-type rule from the position's pattern; -1 when none.
        // The position itself does not move.
        int nextPatternIndex(bool skipping);

    private:
        void orFlags(bool& lastPattern, bool& lastAction, bool& lastActionOfPattern);
        // getNextCommand's plain step: true when it made the command.
        bool takePlainStep(CCommandPtr& out, bool silent, bool updatingFadeAndBreak,
                           bool& lastPattern);
        // getNextCommand's way where the step is not a plain one.
        void takeNextCommand(CCommandPtr& out, bool silent, bool updatingFadeAndBreak,
                             bool& lastPattern, bool& lastAction, bool& lastActionOfPattern);
        // getNextCommandWithBreak's tagging of the command getNextCommand made.
        void tagBreak(const CCommandPtr& out);
        // makeSewCommand's folding of the command getNextCommandWithBreak made.
        bool finishSewCommand(const CCommandPtr& out, bool silent, bool& lastPattern,
                              bool& lastAction, bool& lastActionOfPattern);
        // Hands the creator the actions sewn before the given one in its segment.
        void passOverActionsBefore(AElement* action);
        void tellObservers(const CCommandPtr& command, bool silent);
        bool temporaryBreakMayChange(const CCommandPtr& command);
        void serveTemporaryBreak(const CCommandPtr& command);
        bool repeatsFrozen();
        bool linkDouble(int id, double& value);

        // The usual step of a walk: from an action to the next one of its segment, where that
        // one is a plain action in the segment's middle. Makes its command and true; false,
        // with nothing changed, where the step takes the full way.
        bool stepToPlainAction(CCommandPtr& out, bool silent, bool updatingFadeAndBreak);
        // The links a command asks for, read for the plain actions of one segment: these have
        // no links of their own, so the segment's link scope is theirs. Kept while no link,
        // parentage or value moves, and for a walk other than the processor's own while the
        // processor's walk stands still (the processor finds links at its walk's position).
        // None where a link reads other than through its parameter's value.
        struct SPlainReadings
        {
            const CProcessor* processor = nullptr;
            // The segment for the processor's own walk; the root and the indices of that
            // walk's position for another.
            const AElement* segment = nullptr;
            bool own = false;
            int32_t where[4] = {-1, -1, -1, -1};
            uint32_t linkGeneration = 0;
            uint64_t valueGeneration = 0;
            bool usable = false;
            double range[2] = {0.0, 0.0};
            double skipCount = 0.0;
            int fadeCount = 1;
            double angle = 0.0;
            bool sideways = false;
            IOperand* temporaryBreak = nullptr;
            bool temporaryBreakInPlace = false;
        };
        const SPlainReadings* plainReadings();
        // plainReadings' way where the kept readings are not the processor's own walk's of
        // the current segment: compares them at length and reads them again where they moved.
        const SPlainReadings* readPlainReadings();
        bool plainAhead(int count);
        void prefetchNextSegment(AElement* segment, std::size_t index);
        // plainAhead right after a plain step, which leaves the creator on the position's action
        // with nothing more to make: answered by the kept run where it reaches far enough.
        bool plainAheadOfPlainStep(int count);
        // True where the segment's children from first to last (both within the list) are
        // plain actions. How far they are plain is kept from one call to the next while no
        // link, parentage or property set moves (a change of a child list moves the links'
        // count), so a walk tests each action once rather than once for each look at it.
        bool plainActions(const AElement* segment, const CElementVector& children, int first,
                          int last);
        // plainActions' way where the kept run does not already cover them.
        bool extendPlainRun(const AElement* segment, const CElementVector& children, int first,
                            int last);
        struct SPlainRun
        {
            const AElement* segment = nullptr;
            uint32_t linkGeneration = 0;
            uint32_t propertyGeneration = 0;
            // The children from `from` up to, not including, `end` are plain.
            int from = 0;
            int end = 0;
            // The segment's child count when the run was taken (a change of the list moves the
            // links' count).
            int size = 0;
        };
        SPlainRun m_plainRun;
        void finishPlainDualLayered(const CCommandPtr& out, const SPlainReadings& readings,
                                    bool silent);
        SPlainReadings m_plainReadings;
        // Set while the last command came from stepToPlainAction's own making; m_plainStepRead
        // when that step read the links from the kept plain readings.
        bool m_plainStep = false;
        bool m_plainStepRead = false;

        double m_myLastAbsX = 0.0;
        int32_t m_counter = 0;
        CCommandCreator m_creator;
        CElementPointer m_position;
        bool m_temporaryBreakSet = false;
        int32_t m_maximumSkipRun = 5;
        bool m_followRepeats = true;
        CProcessor* m_processor = nullptr;
    };

    // The processor's side of the element tree's owner link.
    class CParameterNotifierAdapter : public IParameterNotifier
    {
    public:
        explicit CParameterNotifierAdapter(CProcessor* processor) : m_processor(processor) {}
        void changeControlLinkRange(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                    bool notifyLink, int patternIndex, int segmentIndex,
                                    int actionIndex) override;
        bool changeControlLinkValue(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                    bool notifyLink, int patternIndex, int segmentIndex,
                                    int actionIndex) override;
        void changeStateOutputRange(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                    bool notifyLink, int patternIndex, int segmentIndex,
                                    int actionIndex) override;
        void changeStateOutputValue(const PARI::CParameterPtr& parameter, bool notifyObservers,
                                    bool notifyLink, int patternIndex, int segmentIndex,
                                    int actionIndex) override;
        void stateOutputChanged(int id) override;

    private:
        CProcessor* m_processor;
    };

    // getInstance creates the processor when there is none; destroyInstance empties the
    // machine links and deletes it.
    static void createInstance();
    static CProcessor* getInstance();
    static void destroyInstance();
    static bool exists() { return s_instance != nullptr; }

    CProcessor();
    ~CProcessor() override;
    CProcessor(const CProcessor&) = delete;
    CProcessor& operator=(const CProcessor&) = delete;

    void setErrorHandler(IErrorHandler* handler) { m_errorHandler = handler; }
    void setMachineDefaultFactory(IMachineDefaultFactory* factory)
    {
        m_machineDefaultFactory = factory;
    }
    IErrorHandler* getErrorHandler() const { return m_errorHandler; }
    IMachineDefaultFactory* getMachineDefaultFactory() const { return m_machineDefaultFactory; }
    double getTolerance() const { return m_tolerance; }
    void setTolerance(double tolerance) { m_tolerance = tolerance; }
    static bool getIteratorPatternMode() { return s_iteratorPatternMode; }

    // ---- IProcessor ----
    void acquireControlInputKeys(PARI::CParameterIdSet& keys) override;
    void acquireMachineControlInputKeys(PARI::CParameterIdSet& keys) override;
    void acquireMachineStateOutputKeys(PARI::CParameterIdSet& keys) override;
    void acquireStateOutputKeys(PARI::CParameterIdSet& keys) override;
    void addObservedControlInput(IParameterObserver* observer) override;
    void addObservedStateOutput(IParameterObserver* observer) override;
    void addProcessorObserver(IProcessorObserver* observer) override;
    void clearParameterLayer(int patternIndex, int segmentIndex, int layer) override;
    void clearParameterLayer(int layer) override;
    bool compileToDualLayeredCommands(AElementPtr combination,
                                      std::list<CCommandPtr>& commands) override;
    bool compileToSecuringData(AElementPtr combination) override;
    AElementPtr getCombination() override { return m_combination; }
    PARI::CParameterPtr getControlLinkParameter(int id) override;
    PARI::CParameterPtr getControlLinkParameterAt(int id, int patternIndex, int segmentIndex,
                                                  int actionIndex) override;
    CCommandPtr getCurrentCommand() override;
    CCommandIterator* getIterator() override { return &m_iterator; }
    void getIteratorScaledExtendY(double& extent) override;
    bool getNextCommands(std::list<CCommandPtr>& commands, int count) override;
    bool getPrecedingCommands(std::list<CCommandPtr>& commands, int count) override;
    void getUpdateCommands(std::list<CCommandPtr>& commands) override;
    PARI::CParameterPtr getMachineControlInputParameter(int id) override;
    PARI::CParameterPtr getMachineStateOutputParameter(int id) override;
    CCommandPtr getNextCommand() override;
    CCommandPtr getUpdatedSewCommand(bool silent) override;
    PARI::CParameterPtr getStateOutputParameter(int id) override;
    PARI::CParameterPtr getStateOutputParameterAt(int id, int patternIndex, int segmentIndex,
                                                  int actionIndex) override;
    bool isObservingBreakAtEnd() override { return m_observingBreakAtEnd; }
    bool isCombinationMode() override;
    bool isSnapshotMode() override;
    bool isInitialized() override { return m_initialized; }
    void getIteratorPosition(int& patternIndex, int& segmentIndex, int& actionIndex) override;
    bool isProcessed() override { return m_processed; }
    bool isSetUp() override { return m_setUp; }
    bool hasSidewayMotion() override;
    bool hasOrientationOrSkipStitches() override;
    bool process(bool option) override;
    // The command at the position, as getCurrentCommand answers it.
    void setCurrentCommand(const CCommandPtr& command) { m_currentCommand = command; }
    // What the sewing walk holds for its position: the last command and the pending sew
    // command with the rest of its feed steps. Dropped when the processor's own iterator is
    // rewound, never by a copy's rewind.
    void dropPendingCommands();
    void notifyCommand(const CCommandPtr& command);
    void removeObservedControlInput(IParameterObserver* observer) override;
    void removeObservedStateOutput(IParameterObserver* observer) override;
    void removeProcessorObserver(IProcessorObserver* observer) override;
    void reset() override;
    void resetMachineControlInputs() override;
    void resetMachineStateOutputs() override;
    bool rewind(int patternIndex, int segmentIndex, int actionIndex) override;
    bool saveTemporaryLayer() override;
    bool setCombination(AElementPtr combination) override;
    bool setControlLinkRange(const PARI::CParameterPtr& parameter, bool notifyObservers,
                             bool notifyLink, bool force) override;
    bool setControlLinkValue(const PARI::CParameterPtr& parameter, bool notifyObservers,
                             bool notifyLink, bool force, int layer) override;
    bool setElementControlLinkValue(const PARI::CParameterPtr& parameter, int patternIndex,
                                    int segmentIndex, int actionIndex, bool force,
                                    int layer) override;
    void setIteratorPatternMode(bool mode) override { s_iteratorPatternMode = mode; }
    void start(bool observeBreakAtEnd) override;
    void setMode(bool simplifiedScope) override { m_simplifiedScopeMode = simplifiedScope; }

    // ---- snapshots (CProcessorSnapshot.cpp) ----
    // The commands of one pattern (or of all, pattern -1) as a walk of its own would take
    // them; the processor's position does not move. The action index must be -1.
    bool getSnapshot(std::list<CCommandPtr>& commands, int patternIndex, int segmentIndex,
                     int actionIndex) override;
    // Fills the records with the stitches from the pattern (and segment) on, in micrometres;
    // clears *inRange when a needle position lies outside the allowed needle-bar ranges (no
    // check without ranges). False, records untouched, when nothing is processed or the
    // indices do not resolve. The two doubles are not written.
    bool getVisualStitchSnapshot(int patternIndex, int segmentIndex,
                                 MSBI::CSewCombinationStitches* stitches,
                                 PARI::CParameterPtr allowedRange, bool* inRange, double* unusedX,
                                 double* unusedY) override;
    // Not supported: a broken invariant.
    [[noreturn]] void getSewCommandUpdate() override;

    // ---- IControlLinkObserver ----
    void controlLinkChanged(int parameterId) override;

    // ---- for the iterator, the creator and the snapshots ----
    bool isIteratorAtLastAction();
    bool isIteratorAtSecondAction();
    // Keeps the two look-back copies of the iterator and takes its next dual-layered command.
    virtual CCommandPtr computeNextSewCommand(bool silent);
    void savePatternStartIterator();
    void saveSecuringStartIterator();
    IOperandPtr findControlLink(int id);
    IOperandPtr findStateOutput(int id);
    // The effective link (a state output when asked) of the walk's position, not counted: it
    // stays valid while no link table or parentage changes.
    IOperand* linkAt(int id, bool output);
    IOperandPtr findMachineControlInput(int id);
    IOperandPtr findMachineStateOutput(int id);
    // The control link's temporary value, inherited, as a number; false when it has none.
    bool controlLinkDouble(int id, double& value);
    // The pattern's and the combination's orientation angles together.
    double orientationAngle();
    void setStateOutputRange(const PARI::CParameterPtr& parameter, bool notifyObservers,
                             bool notifyLink);
    void setStateOutputValue(const PARI::CParameterPtr& parameter, bool notifyObservers,
                             bool notifyLink);
    bool setElementControlLinkRange(const PARI::CParameterPtr& parameter, bool notifyLink,
                                    bool force, int patternIndex, int segmentIndex,
                                    int actionIndex);
    void scopeTransition(const CElementPointer& from, const CElementPointer& to);
    void publishPosition();
    void suppressNotifications();
    void restoreNotifications();
    bool areNotificationsEnabled() const { return m_notificationsEnabled; }
    void setBalanceValues(AElement* element, const CCommandPtr& command);
    // The balance values setBalanceValues sets on a command for the element: X, then Y; an
    // axis not found leaves the command's value as it is.
    void balanceValues(AElement* element, bool found[2], float values[2]);
    // The machine's own needle range X (for the processor's own commands).
    void getMachineXRange(double& min, double& max);
    void computeXRange(double& min, double& max);

private:
    enum ENotification
    {
        eChangeRange,
        eChangeScope,
        eChangeValue,
        eEnterScope,
        eExitScope
    };
    using LinkMap = std::map<int, IOperandPtr>;

    void notifyObservers(const std::vector<IParameterObserver*>& observers, ENotification kind,
                         int id);
    void notifyControlInputs(ENotification kind, int id)
    {
        notifyObservers(m_controlInputObservers, kind, id);
    }
    void notifyStateOutputs(ENotification kind, int id)
    {
        notifyObservers(m_stateOutputObservers, kind, id);
    }
    void reportError(int id, const char* info, AElement* titled = nullptr);
    // How many commands of a pass a walk from the combination's start takes before the stitch
    // of the element the processor's walk was placed at (0 at the start, or where no stitch of
    // the pass is it).
    size_t commandsBeforeTheWalk(size_t passLength);
    bool startSnapshot(CCommandIterator& iterator, int patternIndex, int segmentIndex,
                       const char* info);
    void forgetLinkObservers();
    bool initialize(const AElementPtr& combination);
    void rebuildMachineLinks(bool controlInputs);
    void addStateOutputIfMissing(int id, PARI::CVariant* value, PARI::CVariant* min,
                                 PARI::CVariant* max);
    void clearLayerOf(AElement* element, int layer);
    void mirrorPatterns();
    AElement* elementAt(int patternIndex, int segmentIndex, int actionIndex);
    // Sewable range and the pass's helpers.
    void updateSewableRange();
    bool checkSewingMode();
    void observeRangeLinks();
    void observeLink(int id);
    // One feed step of the command against the feed handed out so far (previous); true when
    // the step completes the command's move.
    bool splitFeedStep(const CCommandPtr& command, const CCommandPtr& previous);
    void feedRange(int id, double& min, double& max);

    // How far each segment's actions are plain, taken for the whole tree when it is processed
    // so that a walk entering a segment need not test its actions one by one: `end` is the
    // first action from the second on that is not plain (the child count where none is), and
    // `firstPlain` whether the first action is. Valid while the links' and the property sets'
    // counts stand where they were taken and the segment keeps its child count.
    struct SPlainSummary
    {
        int end = 0;
        int size = 0;
        bool firstPlain = false;
    };
    void summarizePlainActions();
    // The summary of the segment, or null where there is none or it may be stale (the caller
    // compares the child count).
    const SPlainSummary* plainSummary(const AElement* segment) const;
    std::unordered_map<const AElement*, SPlainSummary> m_plainSummaries;
    uint32_t m_plainSummaryLinkGeneration = 0;
    uint32_t m_plainSummaryPropertyGeneration = 0;

    AElementPtr m_combination;
    CCommandPtr m_previousUpdateCommand;
    CCommandPtr m_currentUpdateCommand;
    CCommandIterator m_iterator;
    std::unique_ptr<CCommandIterator> m_patternStartIterator;
    std::unique_ptr<CCommandIterator> m_securingStartIterator;
    CCommandPtr m_pendingSewCommand;
    CCommandPtr m_currentCommand;
    double m_tolerance = 0.001;
    bool m_observingBreakAtEnd = false;
    bool m_notificationsEnabled = true;
    bool m_initialized = false;
    LinkMap m_machineControlInputs;
    LinkMap m_machineStateOutputs;
    bool m_processed = false;
    bool m_setUp = false;
    std::unique_ptr<CCommandIterator> m_lookBackIterator;
    std::unique_ptr<CCommandIterator> m_secondLookBackIterator;
    bool m_simplifiedScopeMode = false;
    std::unique_ptr<CParameterNotifierAdapter> m_parameterNotifier;
    std::vector<IParameterObserver*> m_controlInputObservers;
    IErrorHandler* m_errorHandler = nullptr;
    IMachineDefaultFactory* m_machineDefaultFactory = nullptr;
    std::vector<IParameterObserver*> m_stateOutputObservers;
    std::vector<IProcessorObserver*> m_processorObservers;

    static CProcessor* s_instance;
    static bool s_iteratorPatternMode;
};

} // namespace USP
