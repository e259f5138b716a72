// Pairs simulated digital inputs with command scripts: each activation watches one input point
// and runs its script whenever the input changes to the configured value. The emulator's
// listener makes the activator and calls its configuration step, which reads nothing, so the
// running machine holds no activations; the serialised form ("PFE_ScriptActivator" with the
// collection "ScriptActivations" of "PFE_ScriptActivation") is built for files that name some.
//
// An activation is a statechart on the thread that makes it (never the framework's main thread):
//
//     ROOT
//       idle               -- evPFEStart (prepare: find the point, load the script) --> observing
//       observingIOPoint   every 200 ms: read the point; a change to Value runs the script
//                          -- evPFEStop --> idle
#pragma once

#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace CMDI
{
class CCmdExecuter;
}
namespace IOPI
{
class IDigitalInput;
}

namespace PFE
{

struct evPFEStart : OMEventOf<29803>
{
};
struct evPFEStop : OMEventOf<29804>
{
};

class CScriptActivator : public SERI::IComplexType, public SERI::IComplexTypeFactory
{
public:
    class CScriptActivation : public OMReactive, public SERI::IComplexType
    {
    public:
        static constexpr uint32_t kPollMs = 200;

        // On the calling thread's framework thread; none, or the main thread, is a broken
        // invariant.
        CScriptActivation();
        ~CScriptActivation() override;

        const char* getName() const override { return "PFE_ScriptActivation"; }
        // "PointId", "Value", "ScriptName".
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return m_objectId; }
        void setObjectId(uint16_t id) override { m_objectId = id; }

        // Post evPFEStart and evPFEStop; a refused post is a broken invariant.
        void startObserving();
        void stopObserving();

        void configure(std::string pointId, uint32_t value, std::string scriptName);
        int getRuns() const { return m_runs; }

    private:
        void buildStates();
        void prepare();
        void poll();

        int m_lastValue = 0;
        uint16_t m_objectId = 1;
        std::string m_pointId;
        std::string m_scriptName;
        uint32_t m_value = 0;
        std::unique_ptr<CMDI::CCmdExecuter> m_executer;
        IOPI::IDigitalInput* m_point = nullptr;
        int m_runs = 0;
    };

    CScriptActivator() = default;
    ~CScriptActivator() override;

    const char* getName() const override { return "PFE_ScriptActivator"; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Makes an activation on the calling thread; any other name than "PFE_ScriptActivation" is
    // a broken invariant.
    SERI::IComplexType* create(const std::string& typeName) override;

    // Reads nothing: the activator holds no activations. True.
    bool readConfiguration() { return true; }

    const std::vector<CScriptActivation*>& getActivations() const { return m_activations; }

private:
    uint16_t m_objectId = 1;
    std::vector<CScriptActivation*> m_activations;
};

} // namespace PFE
