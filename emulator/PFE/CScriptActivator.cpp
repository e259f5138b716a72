/*
 * Watches digital inputs by polling and runs a command script when an input changes to a
 * configured value. The activator owns the activations and also serves as the factory that builds
 * them when its collection is read. Each activation is configured, then started by an event; its
 * point and script are found on that start, and its timeout drives the polling from then on.
 */
#include "emulator/PFE/CScriptActivator.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "platform/oxf/OMThread.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PFE
{

namespace
{

// Evaluated as the base class argument, so an unsuitable thread is caught before OMReactive is
// constructed on it.
OMThread* activationThread()
{
    OMThread* thread = OMThread::getCurrentThread();
    TCSI_ASSERT_TEXT(thread != nullptr && thread != OMThread::getMainThread(),
                     "a script activation needs a working thread of its own");
    return thread;
}

} // namespace

CScriptActivator::CScriptActivation::CScriptActivation() : OMReactive(activationThread())
{
    // The activator's destructor deletes its activations, so the framework must not delete them as
    // well.
    setShouldDelete(false);
    buildStates();
    TCSI_ASSERT_TEXT(startBehavior(), "a script activation did not start");
}

CScriptActivator::CScriptActivation::~CScriptActivation()
{
    cancelEvents();
}

void CScriptActivator::CScriptActivation::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PointId", m_pointId);
    SERI::declare(context, "Value", m_value);
    SERI::declare(context, "ScriptName", m_scriptName);
}

void CScriptActivator::CScriptActivation::configure(std::string pointId, uint32_t value,
                                                    std::string scriptName)
{
    m_pointId = std::move(pointId);
    m_value = value;
    m_scriptName = std::move(scriptName);
}

void CScriptActivator::CScriptActivation::buildStates()
{
    OMLeafState& idle = root().leaf("idle");
    OMLeafState& observing = root().leaf("observingIOPoint");
    idle.on<evPFEStart>([this, &observing] { transitionTo(observing, [this] { prepare(); }); });
    // Each expiry is a transition from the state to itself; entering it again arms the next 200 ms
    // wait.
    observing.timeout(1, kPollMs,
                      [this, &observing] { transitionTo(observing, [this] { poll(); }); });
    observing.on<evPFEStop>(idle);
}

void CScriptActivator::CScriptActivation::startObserving()
{
    TCSI_ASSERT_TEXT(send(new evPFEStart()), "a script activation refused its start");
}

void CScriptActivator::CScriptActivation::stopObserving()
{
    TCSI_ASSERT_TEXT(send(new evPFEStop()), "a script activation refused its stop");
}

void CScriptActivator::CScriptActivation::prepare()
{
    // Point and executer outlive a stop, so a later start skips the look-up. If the point was not
    // found, only another start tries again; polling does not.
    if (m_point == nullptr)
    {
        if (IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance())
        {
            m_point = IOPI::IDigitalInput::castFrom(registry->getIOPoint(m_pointId));
            if (m_point != nullptr)
            {
                (void)m_point->open();
                (void)m_point->activate();
                m_executer = std::make_unique<CMDI::CCmdExecuter>(getThread());
                // A script that cannot be read leaves the activation observing all the same.
                (void)m_executer->load(m_scriptName.c_str());
            }
        }
    }
    // Takes the starting level as the baseline. With Value 1 and an input already at 1, nothing
    // runs until the input has been seen at another value and then at 1 again.
    if (m_point != nullptr)
    {
        (void)m_point->read(m_lastValue);
    }
}

void CScriptActivator::CScriptActivation::poll()
{
    if (m_point == nullptr)
    {
        return;
    }
    int value = 0;
    (void)m_point->read(value);
    if (value == m_lastValue)
    {
        return;
    }
    // Stored for every change, not just a match, so the script runs once per arrival at the value.
    // With Value 1 and a baseline of 0, the readings 1, 1, 0, 1 run it twice. A pulse that falls
    // between two polls goes unnoticed.
    m_lastValue = value;
    if (static_cast<uint32_t>(value) == m_value && m_executer != nullptr)
    {
        ++m_runs;
        (void)m_executer->execute(nullptr, false);
    }
}

CScriptActivator::~CScriptActivator()
{
    for (CScriptActivation* activation : m_activations)
    {
        delete activation;
    }
}

void CScriptActivator::serializeAttributes(SERI::ISerContext& context)
{
    // Passing this names the activator as the factory for the elements, which leads to create().
    SERI::declare(context, "ScriptActivations", m_activations, this);
}

SERI::IComplexType* CScriptActivator::create(const std::string& typeName)
{
    TCSI_ASSERT_TEXT(typeName == "PFE_ScriptActivation",
                     "a script activator holds only script activations");
    // The new activation binds to the thread calling here, so the thread that reads the collection
    // is the one that later polls.
    return new CScriptActivation();
}

} // namespace PFE
