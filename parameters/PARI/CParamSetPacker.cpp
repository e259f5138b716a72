/*
 * Loads and stores a parameter set as one object and passes changes of layers on to the set it
 * owns. Both read and write go through stream, so the two directions keep the same order; read
 * adds a rollback to the old parameters, write only settles the modified flag. The packer observes
 * its own set, and each relayed change raises that flag until a successful read or write lowers
 * it. Most other methods forward to the set, which must exist; only the observer methods accept a
 * packer without one.
 */
#include "parameters/PARI/CParamSetPacker.h"

#include "parameters/PARI/CParameterSetValueStreamer.h"
#include "parameters/PARI/PARIAssert.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"

#include <vector>

namespace PARI
{

CParamSetPacker::CParameterRef::CParameterRef(CParamSetPacker* packer)
    : SERI::IReference("ParameterRef", "ParameterSet"), m_packer(packer)
{
    PARI_ASSERT(packer != nullptr);
}

void CParamSetPacker::CParameterRef::read(SERI::IInputStreamer& streamer)
{
    SERI::IComplexType::read(streamer);
}

void CParamSetPacker::CParameterRef::write(SERI::IOutputStreamer& streamer)
{
    SERI::IComplexType::write(streamer);
}

SERI::IComplexType* CParamSetPacker::CParameterRef::getReferencedObject() const
{
    // The set is fetched through the packer on each call, so the reference keeps no pointer to it
    // that could go stale.
    return &m_packer->getSet();
}

SERI::IComplexType* CParamSetPacker::CParameterRef::createReferencedObject()
{
    return &m_packer->getSet();
}

void CParamSetPacker::CParameterRef::setReferencedObject(SERI::IComplexType* object)
{
    PARI_ASSERT(object == &m_packer->getSet());
}

CParamSetPacker::CParamSetPacker(const std::string& name)
    : m_name(name), m_set(std::make_unique<CRwParamSet>()),
      m_reference(std::make_unique<CParameterRef>(this))
{
    m_set->addObserver(this);
}

CParamSetPacker::CParamSetPacker(const IParameterSet& values)
    : m_set(std::make_unique<CRwParamSet>(values)),
      m_reference(std::make_unique<CParameterRef>(this))
{
    m_set->addObserver(this);
}

// m_set and m_reference stay null here, so getSet and serializeAttributes assert on such a packer.
CParamSetPacker::CParamSetPacker() = default;

CParamSetPacker::~CParamSetPacker()
{
    // The reference goes first because it reaches the set through the packer. The packer then
    // stops observing before the set is destroyed, so the set's teardown reports nothing to a
    // half-destroyed packer.
    m_reference.reset();
    if (m_set)
    {
        m_set->removeObserver(this);
        m_set.reset();
    }
}

CRwParamSet& CParamSetPacker::getSet() const
{
    PARI_ASSERT(m_set != nullptr);
    return *m_set;
}

SERI::IComplexType* CParamSetPacker::getSerializable(bool packer)
{
    if (packer)
    {
        return this;
    }
    return &getSet();
}

void CParamSetPacker::serializeAttributes(SERI::ISerContext& context)
{
    PARI_ASSERT(m_reference != nullptr);
    SERI::CComplexAttribute reference("ParameterSetRef", m_reference.get());
    context.serialize(reference);
}

// The reference, the set itself in place, then the values of the two layers that the set's own
// form does not carry.
void CParamSetPacker::stream(SERI::IStreamer& streamer)
{
    CRwParamSet& set = getSet();
    SERI::ISerContext& context = streamer.getContext();
    serializeAttributes(context);
    streamer.stream(static_cast<SERI::IComplexType&>(set));
    CParameterSetValueStreamer temp("Temp", set, TEMP);
    context.serialize(temp);
    CParameterSetValueStreamer user("User", set, USER);
    context.serialize(user);
    streamer.releaseContext();
}

void CParamSetPacker::read(SERI::IInputStreamer& streamer)
{
    CRwParamSet& set = getSet();
    const bool wasModified = m_modified;
    // Taken before streaming, since stream fills the same set in place and would leave nothing to
    // go back to.
    const std::vector<CParameterHandle> before = set.snapshot();
    stream(streamer);
    if (streamer.getState() != SERI::IStreamer::eOk || !streamer.isOk())
    {
        // Half a set is worse than the old one: the owner keeps what it had.
        set.clear();
        for (const CParameterHandle& parameter : before)
        {
            set.addSharedParameter(parameter);
        }
        // The partial read and the refill may have raised the flag through parameterChanged; the
        // value from before the read is the one that fits the restored parameters.
        m_modified = wasModified;
        return;
    }
    // Lowered only after streaming, because filling the set can itself report changes.
    m_modified = false;
}

void CParamSetPacker::write(SERI::IOutputStreamer& streamer)
{
    stream(streamer);
    // After a failed write the flag keeps its value, so a changed set still counts as modified and
    // the next save tries again.
    if (streamer.getState() == SERI::IStreamer::eOk && streamer.isOk())
    {
        m_modified = false;
    }
}

void CParamSetPacker::parameterChanged(CParameter*)
{
    m_modified = true;
}

CParameterHandle CParamSetPacker::getParameter(int16_t id)
{
    return getSet().getParameter(id);
}

void CParamSetPacker::getParameter(CParameterPtr& out, int16_t id) const
{
    getSet().getParameter(out, id);
}

CParameterPtr CParamSetPacker::setTempValueFrom(const CParameterPtr& parameter)
{
    return getSet().setTempValueFrom(parameter);
}

void CParamSetPacker::setTempValuesFrom(const IParameterSet& values, IParameterSet& changed)
{
    getSet().setTempValuesFrom(values, changed);
}

void CParamSetPacker::addToTempValue(const CParameterPtr& parameter, IParameterSet& changed)
{
    CParameterPtr result = getSet().addToTempValue(parameter);
    // An empty result means there is nothing to report, so changed receives only parameters the
    // set returned.
    if (!result.isNull())
    {
        changed.addParameter(result);
    }
}

void CParamSetPacker::addToTempValues(const IParameterSet& values, IParameterSet& changed)
{
    for (const CParameterHandle& parameter : values.snapshot())
    {
        addToTempValue(CParameterPtr(parameter), changed);
    }
}

CParameterPtr CParamSetPacker::clearParameterLayer(int16_t id, int layer, bool* cleared)
{
    CParameterPtr parameter(getSet().findParameter(id));
    // DEFAULT is filtered out before the call because CParameter::clearLayer stops the program on
    // it. A USER value whose key does not allow clearing gives removed = false, yet the parameter
    // is still returned.
    const bool removed = !parameter.isNull() && layer != DEFAULT && parameter->clearLayer(layer);
    if (cleared != nullptr)
    {
        *cleared = removed;
    }
    return parameter;
}

void CParamSetPacker::clearLayer(int layer, IParameterSet& changed)
{
    getSet().clearLayer(layer, changed);
}

void CParamSetPacker::clearLayers(IParameterSet& changed, int32_t flagMask)
{
    // Both passes collect into the same changed set. The mask picks parameters by shared bits:
    // mask 6 matches key flags 2 or 4, but not 1.
    getSet().clearLayer(TEMP, changed, flagMask);
    getSet().clearLayer(USER, changed, flagMask);
}

void CParamSetPacker::commitTempValues(IParameterSet& changed)
{
    getSet().commitTempValues(changed);
}

void CParamSetPacker::addObserver(CParameter::CParameterCB* observer)
{
    // A packer built without a set has nothing to observe, so the call is ignored instead of
    // asserting in getSet.
    if (m_set)
    {
        m_set->addObserver(observer);
    }
}

void CParamSetPacker::removeObserver(CParameter::CParameterCB* observer)
{
    if (m_set)
    {
        m_set->removeObserver(observer);
    }
}

} // namespace PARI
