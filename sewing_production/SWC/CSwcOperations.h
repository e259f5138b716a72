// The operations registry of the sewing controller: it owns one object of every in- and
// out-operation, registers the in-operations per parameter id with two parameter observer
// registries (one fed by change requests, one by parameter-changed notifications), maps each
// id the running pattern reports to its out-operation, and routes the processor's
// notifications (through CControlInputCB and CStateOutputCB) there, or to a default
// out-operation for an id without one. The tables are fixed at construction; only the
// securing-stitch and tie-up in-operations are registered and removed at run time.
//
// Made by the sewing controller; lives and is called on the sewing controller thread, where
// the registries' message receivers are made when messages are enabled.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "sewing_control/SWC/ASwcObject.h"

#include <map>
#include <memory>
#include <vector>

namespace PARI
{
class CParameterObserverRegistry;
}

namespace SWC
{

class CInOperation;
class CInOpBackSteppingPressed;
class CInOpBackSteppingReleased;
class CInOpFunctionChainSecuring;
class CInOpInsertSecuringStitchesInSingleMode;
class CInOpInsertTieUpStitches;
class CInOpPatternTemporaryBreakAtEnd;
class CInOpSegmentChange;
class CInOpTemporaryReverseSewingStop;
class COutOperation;
class ISewingController;

class CSwcOperations : public ASwcObject
{
public:
    // A null controller is a broken invariant. Creates and registers every operation; a key
    // entered twice into the out-operation map is a broken invariant.
    explicit CSwcOperations(ISewingController* controller);
    ~CSwcOperations() override;
    CSwcOperations(const CSwcOperations&) = delete;
    CSwcOperations& operator=(const CSwcOperations&) = delete;

    // Nothing to read; answers true.
    bool readConfiguration();

    // Switches the delivery of change requests and parameter-changed notifications on or off;
    // switching on hands each observed id's last published value to its in-operations once.
    void enableMessages(bool on);
    // Hands the parameter at once to the in-operations registered for its id for change
    // requests: as a new value, or as a change of the value. Null is a broken invariant.
    void injectChangeRequest(const PARI::CParameterPtr& parameter);
    void injectRelativeChange(const PARI::CParameterPtr& parameter);
    // For SEW_LMS_IS_ACTIVE, then SEW_STITCH_COUNTER_IS_ACTIVE, when the control link has a
    // value: false is requested back to true, then the current pattern is rewound.
    void reactivateLengthControl();

    // Register or remove an in-operation for SEW_INSERT_SECURING_STITCHES; true when that
    // changed the registration. Disabling the single-mode one also publishes the id empty.
    bool enableFunctionChainSecuring();
    bool disableFunctionChainSecuring();
    bool enableSecuringStitchesInSingleMode();
    bool disableSecuringStitchesInSingleMode();
    // The tie-up in-operation for TAV_TIE_UP_STITCHES and SEW_TIE_UP_STITCHES (on), or taken
    // out for SEW_TIE_UP_STITCHES and TAV_TIE_UP_STITCHES (off), among the notifications.
    void enableTieUpStitches(bool on);
    void setTieUpStitchesObserved(bool on) { enableTieUpStitches(on); }

    // Change-request registrations by id (a second registration adds nothing); true when the
    // registration changed; -1 (no id) changes nothing. A null in-operation is a broken
    // invariant.
    bool registerInOperation(int parameterId, CInOperation* operation);
    bool removeInOperation(int parameterId, CInOperation* operation);

    CInOpBackSteppingPressed* getInOpBackSteppingPressed() const { return m_backSteppingPressed; }
    CInOpBackSteppingReleased* getInOpBackSteppingReleased() const
    {
        return m_backSteppingReleased;
    }
    CInOpFunctionChainSecuring* getInOpFunctionChainSecuring() const { return m_functionChain; }
    CInOpPatternTemporaryBreakAtEnd* getInOpPatternTemporaryBreakAtEnd() const
    {
        return m_patternBreakAtEnd;
    }
    CInOpSegmentChange* getInOpSegmentChange() const { return m_segmentChange; }
    CInOpTemporaryReverseSewingStop* getInOpTemporaryReverseSewingStop() const
    {
        return m_reverseStop;
    }
    CInOpInsertSecuringStitchesInSingleMode* getInOpInsertSecuringStitchesInSingleMode() const
    {
        return m_singleModeSecuring;
    }
    CInOpInsertTieUpStitches* getInOpInsertTieUpStitches() const { return m_tieUp; }

    // The processor's notifications, by the parameter's id: control links (CL) and state
    // outputs (SO).
    void onCLChangeRange(int parameterId);
    void onCLChangeScope(int parameterId);
    void onCLChangeValue(int parameterId);
    void onCLEnterScope(int parameterId);
    void onCLExitScope(int parameterId);
    void onSOChangeRange(int parameterId);
    void onSOChangeScope(int parameterId);
    void onSOChangeValue(int parameterId);
    void onSOEnterScope(int parameterId);
    void onSOExitScope(int parameterId);

    // Enters the id into the out-operation map; a null operation or an id already entered is
    // a broken invariant.
    void addOutOperation(int parameterId, COutOperation* operation);
    // The out-operation entered for the id; null when it has none (the default one serves).
    COutOperation* getOutOperation(int parameterId) const;
    COutOperation* getDefaultOutOperation() const { return m_defaultOut; }
    // The in-operations in creation order (the default one first) and the out-operations
    // (the default one first), for inspection.
    const std::vector<std::unique_ptr<CInOperation>>& getInOperations() const
    {
        return m_inOperations;
    }
    const std::vector<std::unique_ptr<COutOperation>>& getOutOperations() const
    {
        return m_outOperations;
    }

private:
    template <class T, class... Args> T* createIn(Args&&... args);
    template <class T, class... Args> T* createOut(Args&&... args);
    void createInOperations();
    void createOutOperations();
    COutOperation* route(int parameterId) const;

    ISewingController* m_controller;
    std::unique_ptr<PARI::CParameterObserverRegistry> m_changeRequests;
    std::unique_ptr<PARI::CParameterObserverRegistry> m_changeNotifications;
    std::vector<std::unique_ptr<CInOperation>> m_inOperations;
    std::vector<std::unique_ptr<COutOperation>> m_outOperations;
    std::map<int, COutOperation*> m_outMap;

    CInOperation* m_defaultIn = nullptr;
    CInOpBackSteppingPressed* m_backSteppingPressed = nullptr;
    CInOpBackSteppingReleased* m_backSteppingReleased = nullptr;
    CInOpSegmentChange* m_segmentChange = nullptr;
    CInOpFunctionChainSecuring* m_functionChain = nullptr;
    CInOpPatternTemporaryBreakAtEnd* m_patternBreakAtEnd = nullptr;
    CInOpTemporaryReverseSewingStop* m_reverseStop = nullptr;
    CInOpInsertSecuringStitchesInSingleMode* m_singleModeSecuring = nullptr;
    CInOpInsertTieUpStitches* m_tieUp = nullptr;
    COutOperation* m_defaultOut = nullptr;
};

} // namespace SWC
