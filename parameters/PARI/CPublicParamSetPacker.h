// The public parameter set of a subsystem: a named, stored set of parameters that the subsystem
// owns. It is loaded through the persistence manager at start-up (class name = the set's name,
// object id 1), answers change requests for its ids, publishes its parameters, and is stored
// on request. Its message handler does the message work; the owner takes part through
// callbacks that may adapt a requested value, veto the clearing of a layer, refuse storing,
// and hear of every change.
//
// Everything runs on the thread that constructs the public set: the handler's messages are
// delivered there. initialize and save block that thread while the storage handler's thread
// loads or stores the set; they must not be called on that thread.
#pragma once

#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CRwParamSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PARI
{

class CPublicParamSetPacker : public CParameter::CParameterCB
{
public:
    // The owner's part in the set's work; every operation has a default.
    class CPublicParamSetPackerCB
    {
    public:
        virtual ~CPublicParamSetPackerCB() = default;
        // A change request on its way: out is what goes on (empty refuses the request).
        virtual void adaptParameter(CParameterPtr& out, const CParameterPtr& in) { out = in; }
        virtual bool acceptClearParameterLayer(const CParameterPtr& /*parameter*/, int /*layer*/)
        {
            return true;
        }
        virtual void parameterChanged(const CParameterPtr& /*parameter*/) {}
        virtual bool canStore() { return true; }
    };

    class CParamSetMsgHandler;

    // A persistent set of that name; empty until initialize loads it.
    explicit CPublicParamSetPacker(const std::string& name);
    // A set over clones of the values, never stored; it subscribes and publishes at once.
    explicit CPublicParamSetPacker(const IParameterSet& values);
    // The callbacks are not told; nothing is stored.
    ~CPublicParamSetPacker() override;
    CPublicParamSetPacker(const CPublicParamSetPacker&) = delete;
    CPublicParamSetPacker& operator=(const CPublicParamSetPacker&) = delete;

    // Loads the set (blocking), takes what it lacks from its definition, then subscribes to
    // change requests for every id it holds and publishes every parameter, whatever the load
    // gave. The load's result; false also for a set that is not persistent (a programming
    // error).
    bool initialize();
    // The parameters the set holds whatever was stored (a set that lost one with damaged data
    // takes it back): after the load, each one the set lacks is added as given here, so that
    // the set answers change requests for it and stores it.
    void setDefinition(std::vector<CParameterPtr> definition)
    {
        m_definition = std::move(definition);
    }
    // The ids that the last initialize took from the definition, in the definition's order.
    const std::vector<int16_t>& getTakenFromDefinition() const { return m_takenFromDefinition; }
    // When the set was modified: TEMP values go into USER, TEMP is cleared, the committed
    // parameters are published in their new layers, and the set is stored when storing is
    // allowed. False only when a store failed: that is traced in the zone "PARI" and the set
    // stays modified, so a later save tries again.
    bool save();

    void getParameter(CParameterPtr& out, int16_t id) const;
    CParameterHandle getParameter(int16_t id);
    CParamSetPacker* getPacker() const { return m_packer.get(); }
    CRwParamSet& getSet() const { return m_packer->getSet(); }
    bool isPersistent() const { return m_persistent; }

    // Handles the parameter as if a change request for it had arrived.
    void requestChange(const CParameterPtr& parameter);

    // Null does nothing; a callback is listed once, in order of registration.
    void addCallback(CPublicParamSetPackerCB* callback);
    void removeCallback(CPublicParamSetPackerCB* callback);
    // With auto save, every change told to the callbacks is followed by save.
    void setAutoSave(bool autoSave) { m_autoSave = autoSave; }

    // The callbacks' chain: each gets the previous one's result.
    CParameterPtr adaptParameter(const CParameterPtr& in);
    // True when every callback accepts (asking stops at the first refusal).
    bool acceptClearParameterLayer(const CParameterPtr& parameter, int layer);
    void notifyParameterChanged(const CParameterPtr& parameter);
    // Each parameter of the set in ascending id to every callback, then one auto save.
    void notifySetChanged(const IParameterSet& changed);
    // Persistent, and every callback agrees.
    bool canStore();

private:
    bool m_autoSave = false;
    bool m_persistent;
    std::vector<CParameterPtr> m_definition;
    std::vector<int16_t> m_takenFromDefinition;
    std::unique_ptr<CParamSetPacker> m_packer;
    std::unique_ptr<CParamSetMsgHandler> m_handler;
    std::vector<CPublicParamSetPackerCB*> m_callbacks;
};

} // namespace PARI
