// The operations table of the stitch production: which in-operations run when the parameter of
// an id changes, and the in-operations themselves, one of each kind, owned by the table. The
// facade registers and removes in-operations by id (securing stitches, tie-up stitches) and
// binds the machine functions' adapters to the table's in-operations.
//
// The table's parameter observers and their messages come with the stitch production; until
// then enableMessages and reactivateLengthControl only record their call.
//
// Made by the facade; runs on the sewing controller thread.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "sewing_control/SWC/ASwcObject.h"

#include <memory>
#include <utility>
#include <vector>

namespace SWC
{

class AInOperation;
class ISewingController;

class CSwcOperations : public ASwcObject
{
public:
    // A null facade is a broken invariant.
    explicit CSwcOperations(ISewingController* controller);
    ~CSwcOperations() override;

    bool readConfiguration();
    // Adds the in-operation for the id (once: a second registration adds nothing); a null
    // in-operation is a broken invariant.
    void registerInOperation(int parameterId, AInOperation* operation);
    // Takes it out for the id; nothing when it is not registered there.
    void removeInOperation(int parameterId, AInOperation* operation);
    bool isRegistered(int parameterId, const AInOperation* operation) const;
    // The in-operations registered for the id, in registration order.
    std::vector<AInOperation*> getInOperations(int parameterId) const;
    // Hands a new value (notifyChange) or a change of the value (notifyRelativeChange) to the
    // in-operations registered for the parameter's id.
    void injectChangeRequest(const PARI::CParameterPtr& parameter);
    void injectRelativeChange(const PARI::CParameterPtr& parameter);
    // The tie-up in-operation for TAV_TIE_UP_STITCHES and then SEW_TIE_UP_STITCHES (on), or
    // taken out for SEW_TIE_UP_STITCHES and then TAV_TIE_UP_STITCHES (off).
    void setTieUpStitchesObserved(bool on);
    // Switches the change requests and notifications of the table's observers on or off.
    void enableMessages(bool on);
    void reactivateLengthControl();

    AInOperation* getInOpBackSteppingPressed() const { return m_backSteppingPressed.get(); }
    AInOperation* getInOpBackSteppingReleased() const { return m_backSteppingReleased.get(); }
    AInOperation* getInOpSegmentChange() const { return m_segmentChange.get(); }
    AInOperation* getInOpPatternTemporaryBreakAtEnd() const { return m_temporaryBreak.get(); }
    AInOperation* getInOpFunctionChainSecuring() const { return m_functionChain.get(); }
    AInOperation* getInOpInsertSecuringStitchesInSingleMode() const { return m_singleMode.get(); }
    AInOperation* getInOpInsertTieUpStitches() const { return m_tieUp.get(); }

private:
    std::unique_ptr<AInOperation> m_backSteppingPressed;
    std::unique_ptr<AInOperation> m_backSteppingReleased;
    std::unique_ptr<AInOperation> m_segmentChange;
    std::unique_ptr<AInOperation> m_temporaryBreak;
    std::unique_ptr<AInOperation> m_functionChain;
    std::unique_ptr<AInOperation> m_singleMode;
    std::unique_ptr<AInOperation> m_tieUp;
    std::vector<std::pair<int, AInOperation*>> m_table;
};

} // namespace SWC
