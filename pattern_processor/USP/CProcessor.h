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
#include "pattern_processor/USP/IProcessor.h"

#include <map>
#include <memory>
#include <vector>

namespace USP
{

class AElement;
class IErrorHandler;
class IMachineDefaultFactory;

class CProcessor : public IProcessor, public IControlLinkObserver
{
public:
    // Turns elements into commands for the iterator; here its range and mode settings and the
    // segment it stands on.
    class CCommandCreator
    {
    public:
        void reset(bool combinationMode)
        {
            m_combinationMode = combinationMode;
            m_accumulatedFfy = 0.0;
            m_currentSegment = nullptr;
        }
        void setXRange(double min, double max)
        {
            m_xMin = min;
            m_xMax = max;
        }
        double getXMin() const { return m_xMin; }
        double getXMax() const { return m_xMax; }
        bool isCombinationMode() const { return m_combinationMode; }
        void setMode(int mode) { m_mode = mode; }
        int getMode() const { return m_mode; }
        void setAccumulatedFfy(double value) { m_accumulatedFfy = value; }
        double getAccumulatedFfy() const { return m_accumulatedFfy; }
        AElement* getCurrentSegment() const { return m_currentSegment; }
        void setCurrentSegment(AElement* segment) { m_currentSegment = segment; }

    private:
        double m_xMin = -10000.0;
        double m_xMax = 10000.0;
        double m_accumulatedFfy = 0.0;
        bool m_combinationMode = false;
        int m_mode = 0;
        AElement* m_currentSegment = nullptr;
    };

    // Walks the combination; its element pointer is the processor's position.
    class CCommandIterator
    {
    public:
        explicit CCommandIterator(CProcessor* processor = nullptr) : m_processor(processor) {}
        void bind(CProcessor* processor) { m_processor = processor; }
        CProcessor* getProcessor() const { return m_processor; }
        CElementPointer& getPosition() { return m_position; }
        const CElementPointer& getPosition() const { return m_position; }
        CCommandCreator& getCreator() { return m_creator; }
        // Sets the position to the indices (all -1: the combination itself); false when they do
        // not resolve. The walk that follows is the command sequence's.
        bool rewind(int patternIndex, int segmentIndex, int actionIndex, bool silent);

    private:
        CProcessor* m_processor;
        CElementPointer m_position;
        CCommandCreator m_creator;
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
    AElementPtr getCombination() override { return m_combination; }
    PARI::CParameterPtr getControlLinkParameter(int id) override;
    PARI::CParameterPtr getControlLinkParameterAt(int id, int patternIndex, int segmentIndex,
                                                  int actionIndex) override;
    CCommandPtr getCurrentCommand() override;
    CCommandIterator* getIterator() { return &m_iterator; }
    void getIteratorScaledExtendY(double& extent) override;
    bool getNextCommands(std::list<CCommandPtr>& commands, int count) override;
    PARI::CParameterPtr getMachineControlInputParameter(int id) override;
    PARI::CParameterPtr getMachineStateOutputParameter(int id) override;
    CCommandPtr getNextCommand() override;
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

    // ---- IControlLinkObserver ----
    void controlLinkChanged(int parameterId) override;

    // ---- for the iterator, the creator and the snapshots ----
    bool isIteratorAtLastAction();
    bool isIteratorAtSecondAction();
    void savePatternStartIterator();
    void saveSecuringStartIterator();
    IOperandPtr findControlLink(int id);
    IOperandPtr findStateOutput(int id);
    IOperandPtr findMachineControlInput(int id);
    IOperandPtr findMachineStateOutput(int id);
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

    AElementPtr m_combination;
    CCommandPtr m_previousUpdateCommand;
    CCommandPtr m_currentUpdateCommand;
    CCommandIterator m_iterator;
    std::unique_ptr<CCommandIterator> m_patternStartIterator;
    std::unique_ptr<CCommandIterator> m_securingStartIterator;
    CCommandPtr m_pendingSewCommand;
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
