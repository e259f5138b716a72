// Lets a component made of many small objects register each of them as observer of single
// parameter ids, and receive change requests and change notifications from the message system
// once for all of them: while enabled, two adapters (message receivers of the enabling thread)
// subscribe to exactly the ids that have observers and hand each message to that id's
// observers, in registration order. The owner may also dispatch parameters itself.
//
// The registry takes no lock: registration, enabling and the owner's own dispatch belong to the
// thread that enables the adapters, on which their messages arrive too.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/IParamObserver.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace PARI
{

class CParameterObserverRegistry
{
public:
    static constexpr uint16_t NODE_POOL_SIZE = 500;

    class CMsgPARChangeAdapter : public CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
    {
    public:
        explicit CMsgPARChangeAdapter(CParameterObserverRegistry* registry);
        void receive(const CMsgPARChangeParameter& message) override;

    private:
        CParameterObserverRegistry* m_registry;
    };

    class CMsgPARChangedAdapter : public CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
    {
    public:
        explicit CMsgPARChangedAdapter(CParameterObserverRegistry* registry);
        void receive(const CMsgPARParameterChanged& message) override;

    private:
        CParameterObserverRegistry* m_registry;
    };

    CParameterObserverRegistry();
    ~CParameterObserverRegistry();
    CParameterObserverRegistry(const CParameterObserverRegistry&) = delete;
    CParameterObserverRegistry& operator=(const CParameterObserverRegistry&) = delete;

    // Each observer at most once per id; -1 does nothing; a null observer is an error.
    void registerObserver(int id, IParamObserver* observer);
    void unregisterObserver(int id, IParamObserver* observer);
    void unregisterAll();

    void enableChangeRequests(bool on);
    // Enabling hands every observed id's last published parameter to its observers at once.
    void enableChangeNotifications(bool on);

    void dispatchChangeParameter(const CParameterPtr& parameter);
    void dispatchParameterChanged(const CParameterPtr& parameter);

    bool hasChangeAdapter() const { return m_changeAdapter != nullptr; }
    bool hasChangedAdapter() const { return m_changedAdapter != nullptr; }
    int getObserverCount(int id) const;
    // Nodes in use in the pool shared by all registries.
    static int getNodePoolUsedCount();

private:
    struct CLinkNode;

    CLinkNode* head(int id) const;
    void setHead(int id, CLinkNode* node);
    void subscribeAdapters(int id, bool on);
    static void checkId(int id);
    void dispatch(const CParameterPtr& parameter,
                  void (IParamObserver::*receive)(const CParameterPtr&));
    bool isRegistered(int id, const IParamObserver* observer) const;

    uint16_t m_heads[PARAMETER_ID_COUNT];
    std::unique_ptr<CMsgPARChangeAdapter> m_changeAdapter;
    std::unique_ptr<CMsgPARChangedAdapter> m_changedAdapter;
};

} // namespace PARI
