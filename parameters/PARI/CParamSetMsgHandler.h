// The message side of a public parameter set: it takes the change requests for the ids of its
// set, applies them to the TEMP layer and answers each with a change notification; it carries
// out the save, clear-layer and reset-to-factory requests that every public set receives and
// publishes what changed; and it publishes the whole set once it is loaded.
//
// All its receivers are bound to the thread that constructs it (the owner's), one message at a
// time; storing blocks that thread until the storage handler's thread has written the set.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARClearParameterLayer.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARResetParameterToFactory.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "parameters/PARI/CPublicParamSetPacker.h"

namespace PARI
{

class CPublicParamSetPacker::CParamSetMsgHandler
    : public CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
      public CMsgPARParameterChanged::CMsgPARParameterChangedSender,
      public CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
      public CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
      public CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver
{
public:
    // A null packer is a programming error. Change requests reach it only after subscribe.
    CParamSetMsgHandler(CParamSetPacker* packer, CPublicParamSetPacker* owner);
    ~CParamSetMsgHandler() override;

    // Change requests for every id the set holds now; a parameter added later gets none.
    void subscribe();
    // One change notification per parameter, in ascending id.
    void publish();
    // Applies a requested parameter to TEMP and answers with the set's parameter as it then
    // is (clamped, or unchanged when refused). Ignored: empty, an id outside the set, refused
    // by a callback.
    void handleChangeRequest(const CParameterPtr& requested);
    // Commit TEMP to USER, clear TEMP, publish the committed parameters and store, when
    // modified; false when a store failed.
    // groupId: the store group of a save request every owner takes (0: none).
    bool save(uint32_t groupId = 0);
    // Stores the packer and waits; a failure is traced and leaves the packer modified.
    bool store(uint32_t groupId = 0);

    void receive(const CMsgPARChangeParameter& message) override;
    void receive(const CMsgPARResetParameterToFactory& message) override;
    void receive(const CMsgPARClearParameterLayer& message) override;
    void receive(const CMsgPARSaveParameterSettings& message) override;

private:
    CParamSetPacker* m_packer;
    CPublicParamSetPacker* m_owner;
};

} // namespace PARI
