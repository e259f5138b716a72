/*
 * Changes the layers of parameters that the set owns, using values read from other parameters. The
 * value methods find their own parameter by id, take the other one's effective value and store a
 * new variant, so the two parameters do not come to share one. Methods with a changed argument
 * also collect the parameters they touched, which lets a caller publish just those. The set's
 * membership is altered only by adding, taking, merging and assigning.
 */
#include "parameters/PARI/CRwParamSet.h"

#include "ExternalSource/PrecompiledHeader/CSmallObjectPool.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/PARIAssert.h"

namespace PARI
{

namespace
{

// Lives to process end, like the sets that static objects may still hold then.
CSmallObjectPool& rwParamSetPool()
{
    static CSmallObjectPool* pool = new CSmallObjectPool(sizeof(CRwParamSet));
    return *pool;
}

} // namespace

CRwParamSet::CRwParamSet() = default;

CRwParamSet::CRwParamSet(const IParameterSet& other) : IParameterSet()
{
    other.copyTo(*this);
}

CRwParamSet::CRwParamSet(const CRwParamSet& other) : IParameterSet(other)
{
    other.copyTo(*this);
}

CRwParamSet& CRwParamSet::operator=(const IParameterSet& other)
{
    // Copying a set onto itself would have copyTo read and fill the same object, so it is skipped.
    if (&other != this)
    {
        other.copyTo(*this);
    }
    return *this;
}

CRwParamSet& CRwParamSet::operator=(const CRwParamSet& other)
{
    return *this = static_cast<const IParameterSet&>(other);
}

// Classes derived from the set have another size; they are served by the general heap.
void* CRwParamSet::operator new(std::size_t size)
{
    return size == sizeof(CRwParamSet) ? rwParamSetPool().allocate() : ::operator new(size);
}

void CRwParamSet::operator delete(void* block, std::size_t size)
{
    if (size == sizeof(CRwParamSet))
    {
        rwParamSetPool().deallocate(block);
    }
    else
    {
        ::operator delete(block);
    }
}

void CRwParamSet::addParameter(const CParameterHandle& parameter)
{
    PARI_ASSERT(!parameter.isNull());
    // The clone is what keeps later layer changes away from the giver's object. addSharedParameter
    // leaves this step out, so there both sides see each change.
    store(CParameter::clone(parameter.get()));
}

void CRwParamSet::addSharedParameter(const CParameterHandle& parameter)
{
    PARI_ASSERT(!parameter.isNull());
    store(parameter.get());
}

void CRwParamSet::merge(const IParameterSet& other, IParameterSet& out)
{
    checkOperands(other, out);
    // The out set is filled before this set changes, since the intersection needs the old
    // contents. The union first shares the objects in a temporary set; copyTo then turns them into
    // clones for this set.
    out.clear();
    intersection(other, out);
    CReadParamSet united;
    other.unite(*this, united);
    united.copyTo(*this);
}

CParameterHandle CRwParamSet::getNextParameter(Iterator& it)
{
    CParameterPtr parameter;
    getIterated(parameter, it);
    return CParameterHandle(parameter);
}

CParameterHandle CRwParamSet::getParameter(int16_t id)
{
    return CParameterHandle(findParameter(id));
}

CParameterHandle CRwParamSet::getParameterCopy(int16_t id)
{
    CParameter* parameter = findParameter(id);
    return CParameterHandle(parameter ? CParameter::clone(parameter) : nullptr);
}

CParameterHandle CRwParamSet::takeParameter(int16_t id)
{
    // The handle is taken before the removal so that it keeps the object alive once the set lets
    // go. An unknown id gives an empty handle.
    CParameterHandle parameter(findParameter(id));
    removeParameter(id);
    return parameter;
}

void CRwParamSet::setUserValueFrom(const CParameterHandle& parameter)
{
    PARI_ASSERT(!parameter.isNull());
    CParameter* own = findParameter(parameter->getId());
    // A lacking id is no error: a value can only be set on a parameter the set already has.
    if (own == nullptr)
    {
        return;
    }
    // Asks for the effective value as seen from TEMP, so the source's TEMP counts here although
    // the target layer is USER.
    const CVariant* value = parameter->getValue(TEMP, true);
    PARI_ASSERT(value != nullptr);
    own->setUserValue(CVariant::clone(value));
}

void CRwParamSet::setUserValuesFrom(CRwParamSet& other)
{
    Iterator it;
    other.begin(it);
    for (CParameterHandle parameter = other.getNextParameter(it); !parameter.isNull();
         parameter = other.getNextParameter(it))
    {
        setUserValueFrom(parameter);
    }
}

// Shared core of the TEMP setters. The result refers to this set's own parameter, not to a copy,
// and is empty when the id is unknown; callers use that to tell whether anything was set.
CParameterPtr CRwParamSet::setTempValueFromParameter(CParameter* parameter)
{
    PARI_ASSERT(parameter != nullptr);
    CParameter* own = findParameter(parameter->getId());
    if (own == nullptr)
    {
        return CParameterPtr();
    }
    const CVariant* value = parameter->getValue(TEMP, true);
    PARI_ASSERT(value != nullptr);
    own->setTempValue(CVariant::clone(value));
    return CParameterPtr(own);
}

CParameterPtr CRwParamSet::setTempValueFrom(const CParameterPtr& parameter)
{
    return setTempValueFromParameter(parameter.get());
}

CParameterPtr CRwParamSet::setTempValueFrom(const CParameterHandle& parameter)
{
    return setTempValueFromParameter(parameter.get());
}

void CRwParamSet::setTempValuesFrom(const IParameterSet& other)
{
    for (const CParameterHandle& parameter : other.snapshot())
    {
        setTempValueFromParameter(parameter.get());
    }
}

void CRwParamSet::setTempValuesFrom(CRwParamSet& other)
{
    // Goes through the virtual getNextParameter, so a derived set can influence what is walked;
    // the overload for other sets uses a snapshot instead.
    Iterator it;
    other.begin(it);
    for (CParameterHandle parameter = other.getNextParameter(it); !parameter.isNull();
         parameter = other.getNextParameter(it))
    {
        setTempValueFromParameter(parameter.get());
    }
}

void CRwParamSet::setTempValuesFrom(const IParameterSet& other, IParameterSet& changed)
{
    for (const CParameterHandle& parameter : other.snapshot())
    {
        CParameterPtr result = setTempValueFromParameter(parameter.get());
        // Ids this set lacks are left out. A parameter is listed even if its new TEMP equals the
        // old one, as no comparison is made.
        if (!result.isNull())
        {
            changed.addParameter(result);
        }
    }
}

CParameterPtr CRwParamSet::addToTempValue(const CParameterPtr& parameter)
{
    PARI_ASSERT(!parameter.isNull());
    CParameter* own = findParameter(parameter->getId());
    if (own == nullptr)
    {
        return CParameterPtr();
    }
    CVariant* ownValue = own->getValue(TEMP, true);
    CVariant* addend = parameter->getValue(TEMP, true);
    PARI_ASSERT(ownValue != nullptr && addend != nullptr);
    // The sum has the type of this set's value: long 5 plus float 2.7 gives long 7, because the
    // addend is read as long 2. If either side is not numeric, TEMP stays as it was.
    if (ownValue->isNumeric() && addend->isNumeric())
    {
        own->setTempValue(ownValue->add(CVariantPtr(addend)));
    }
    // Also returned when nothing was added, so a non-empty result only says that the id exists.
    return CParameterPtr(own);
}

void CRwParamSet::clearLayer(int layer)
{
    for (const CParameterHandle& parameter : snapshot())
    {
        parameter->clearLayer(layer);
    }
}

void CRwParamSet::clearLayer(int layer, IParameterSet& changed)
{
    for (const CParameterHandle& parameter : snapshot())
    {
        // The result of clearLayer decides whether the parameter counts as changed.
        if (parameter->clearLayer(layer))
        {
            changed.addParameter(parameter);
        }
    }
}

void CRwParamSet::clearLayer(int layer, IParameterSet& changed, int32_t flagMask)
{
    for (const CParameterHandle& parameter : snapshot())
    {
        // The mask is tested first, so parameters without a common bit are never cleared. With
        // mask 0x41, a key with flags 0x40 passes and one with 0x02 does not.
        if ((CParameterKeyTable::getFlagsById(parameter->getId()) & flagMask) != 0 &&
            parameter->clearLayer(layer))
        {
            changed.addParameter(parameter);
        }
    }
}

void CRwParamSet::commitTempValues(IParameterSet& changed)
{
    for (const CParameterHandle& parameter : snapshot())
    {
        // Only parameters with a TEMP of their own are committed; the rest keep their USER value
        // and are not reported.
        if (parameter->isLayerSet(TEMP))
        {
            // USER gets its own clone because TEMP remains set here; a caller that wants TEMP
            // empty clears that layer afterwards.
            parameter->setUserValue(CVariant::clone(parameter->getValue(TEMP, true)));
            changed.addParameter(parameter);
        }
    }
}

} // namespace PARI
