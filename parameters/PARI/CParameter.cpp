// Parameters: layers, limits, clamping, observers, pooled allocation and streaming.
#include "parameters/PARI/CParameter.h"

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "parameters/PARI/CParameterAdditionalData.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/PARIAssert.h"
#include "parameters/PARI/ValueGeneration.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/SERI/SERIStreamErrors.h"

#include <atomic>
#include <string>

namespace PARI
{

namespace
{

CMemoryPool& parameterPool()
{
    // Created with new and never deleted, so parameters destroyed late, while the program's
    // statics go, can still return their blocks.
    static CMemoryPool* pool =
        new CMemoryPool(CParameter::POOL_SIZE, sizeof(CParameter), "CParameter");
    return *pool;
}

// Nothing reads this reference; initialising it builds the pool along with the program's statics
// instead of at the first allocation.
[[maybe_unused]] const CMemoryPool& parameterPoolAtStart = parameterPool();

// Live and peak number of parameters per id, for diagnostics.
std::atomic<int32_t> parameterCurrentCounts[PARAMETER_ID_COUNT];
// Raised by countInstance and never lowered.
std::atomic<int32_t> parameterPeakCounts[PARAMETER_ID_COUNT];

// Guards the indexing of both count arrays: ids outside the table are simply not counted, and
// their counts read as 0.
bool parameterIdIsCounted(int id)
{
    return id >= 0 && id < PARAMETER_ID_COUNT;
}

} // namespace

void parameterPointerNullDereference()
{
    TCSI_FAIL("parameter pointer without a parameter dereferenced");
}

void CParameter::countInstance(int id)
{
    if (!parameterIdIsCounted(id))
    {
        return;
    }
    // fetch_add returns the count before the addition, so one is added to include this instance.
    const int32_t live = parameterCurrentCounts[id].fetch_add(1, std::memory_order_relaxed) + 1;
    int32_t peak = parameterPeakCounts[id].load(std::memory_order_relaxed);
    // A failed exchange reloads peak with the current value, so the loop ends as soon as another
    // thread has stored a peak at least as high. With live 5 and peak 3, another thread storing 6
    // makes the exchange fail, and 5 > 6 then stops the loop.
    while (live > peak &&
           !parameterPeakCounts[id].compare_exchange_weak(peak, live, std::memory_order_relaxed))
    {
    }
}

void CParameter::uncountInstance(int id)
{
    if (parameterIdIsCounted(id))
    {
        parameterCurrentCounts[id].fetch_sub(1, std::memory_order_relaxed);
    }
}

int32_t CParameter::getCurrentCount(int id)
{
    return parameterIdIsCounted(id) ? parameterCurrentCounts[id].load(std::memory_order_relaxed)
                                    : 0;
}

int32_t CParameter::getPeakCount(int id)
{
    return parameterIdIsCounted(id) ? parameterPeakCounts[id].load(std::memory_order_relaxed) : 0;
}

// Every field must start as NO_HANDLE, because storeLayer releases whatever a field held before.
// Whoever uses this constructor sets m_id and calls countInstance itself, since the destructor
// uncounts the id in any case. The reference count starts at 0: the first holder adds its own
// reference.
CParameter::CParameter(SUnset)
    : m_id(0), m_refCount(0), m_additionalData(nullptr), m_default(CVariant::NO_HANDLE),
      m_max(CVariant::NO_HANDLE), m_min(CVariant::NO_HANDLE), m_temp(CVariant::NO_HANDLE),
      m_user(CVariant::NO_HANDLE)
{
}

CParameter::CParameter(int id, CVariant* value, CVariant* min, CVariant* max) : CParameter(SUnset{})
{
    // The id is kept in 16 bits, so a larger one would be cut to a different key.
    PARI_ASSERT(id >= 0 && id <= 0xFFFF);
    m_id = static_cast<uint16_t>(id);
    countInstance(id);
    const int32_t type = getType();
    PARI_ASSERT(min == nullptr || min->getType() == type);
    PARI_ASSERT(max == nullptr || max->getType() == type);
    // A missing value becomes an empty variant, so the DEFAULT layer is set from construction on
    // and an inheriting getValue finds something, even if undefined.
    if (value == nullptr)
    {
        value = new CVariant();
    }
    else
    {
        // The thumbnail key takes a text as well as its byte array.
        PARI_ASSERT(value->getType() == type || (id == TAV_THUMBNAIL && value->isString()));
    }
    storeLayer(m_default, value);
    storeLayer(m_min, min);
    storeLayer(m_max, max);
}

CParameter::~CParameter()
{
    uncountInstance(m_id);
    // Storing null releases the variant each field holds.
    for (uint16_t* field : {&m_default, &m_max, &m_min, &m_temp, &m_user})
    {
        storeLayer(*field, nullptr);
    }
    delete m_additionalData;
    m_additionalData = nullptr;
}

CParameter& CParameter::operator=(const CParameter& other)
{
    // Values only make sense under the key whose type they have, so assignment never changes the
    // id.
    PARI_ASSERT(other.m_id == m_id);
    if (&other == this)
    {
        return *this;
    }
    // The variants are shared with the other parameter, not copied; storeLayer takes a reference
    // for this one.
    storeLayer(m_default, CVariant::getByHandle(other.m_default));
    storeLayer(m_user, CVariant::getByHandle(other.m_user));
    storeLayer(m_temp, CVariant::getByHandle(other.m_temp));
    storeLayer(m_min, CVariant::getByHandle(other.m_min));
    storeLayer(m_max, CVariant::getByHandle(other.m_max));
    if (other.m_additionalData)
    {
        *getOrCreateRecord() = *other.m_additionalData;
        valuesChanged();
    }
    return *this;
}

void* CParameter::operator new(std::size_t size)
{
    // The pool hands out blocks of exactly this size, so a larger derived class cannot be
    // allocated here.
    PARI_ASSERT(size == sizeof(CParameter));
    return parameterPool().allocate();
}

void CParameter::operator delete(void* block)
{
    parameterPool().deallocate(block);
}

// Shares the source's variants but copies its additional record. Sharing works because setters put
// another variant into a field instead of editing the one there, so a later change of either
// parameter leaves the other alone. The copy is returned with reference count 0, so the caller
// must take a reference.
CParameter* CParameter::clone(const CParameter* source)
{
    PARI_ASSERT(source != nullptr);
    CParameter* copy = new CParameter(SUnset{});
    copy->m_id = source->m_id;
    countInstance(copy->m_id);
    copy->storeLayer(copy->m_default, CVariant::getByHandle(source->m_default));
    copy->storeLayer(copy->m_user, CVariant::getByHandle(source->m_user));
    copy->storeLayer(copy->m_temp, CVariant::getByHandle(source->m_temp));
    copy->storeLayer(copy->m_min, CVariant::getByHandle(source->m_min));
    copy->storeLayer(copy->m_max, CVariant::getByHandle(source->m_max));
    if (source->m_additionalData)
    {
        copy->m_additionalData = new CParameterAdditionalData(*source->m_additionalData);
    }
    return copy;
}

void CParameter::addRef()
{
    OSSI::interlockedIncrement(m_refCount);
}

void CParameter::release()
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
    {
        // Goes through the class's operator delete, which gives the block back to the pool.
        delete this;
    }
}

int32_t CParameter::getType() const
{
    return CParameterKeyTable::getTypeById(static_cast<int16_t>(m_id));
}

const char* CParameter::getName() const
{
    return CParameterKeyTable::getNameById(static_cast<int16_t>(m_id));
}

// Every change of a layer or fixed limit goes through here; null empties the field. The new
// variant gets its reference before the old one is released, so storing the variant the field
// already holds takes its count from 1 to 2 and back to 1 instead of destroying it.
void CParameter::storeLayer(uint16_t& field, CVariant* value)
{
    const uint16_t handle = CVariant::getHandleForHolding(value);
    if (value)
    {
        value->addRef();
    }
    CVariant* old = CVariant::getByHandle(field);
    field = handle;
    if (old)
    {
        old->release();
    }
    valuesChanged();
}

// Returns the field itself, not a copy. Any code other than the three layers stops the program, so
// codes from outside must be checked before they get here.
uint16_t& CParameter::layerField(CParameter* parameter, int layer)
{
    switch (layer)
    {
    case DEFAULT:
        return parameter->m_default;
    case USER:
        return parameter->m_user;
    case TEMP:
        return parameter->m_temp;
    default:
        TCSI_FAIL("unknown parameter layer");
    }
}

uint16_t CParameter::layerHandle(int layer) const
{
    // The cast lets const readers use the same switch; the handle is returned by value, so nothing
    // is modified.
    return layerField(const_cast<CParameter*>(this), layer);
}

CParameterAdditionalData* CParameter::getOrCreateRecord()
{
    if (m_additionalData == nullptr)
    {
        m_additionalData = new CParameterAdditionalData();
    }
    return m_additionalData;
}

// One dynamic limit is enough; the other side then falls back to the fixed limit in getMin or
// getMax.
bool CParameter::hasDynamicLimit() const
{
    return m_additionalData &&
           (m_additionalData->m_dynamicMax.get() || m_additionalData->m_dynamicMin.get());
}

// With inherit, searches from the given layer down to DEFAULT and returns the first one set. With
// TEMP unset, USER 7 and DEFAULT 5, asking for TEMP gives 7; without inherit it gives null.
CVariant* CParameter::getValue(int layer, bool inherit) const
{
    const int lowest = inherit ? DEFAULT : layer;
    CVariant* found = nullptr;
    // A layer holding an empty variant still ends the search, so an empty TEMP hides a USER value
    // below it. Without inherit, lowest equals layer and the loop runs once.
    for (int current = layer; current >= lowest && found == nullptr; --current)
    {
        found = CVariant::getByHandle(layerHandle(current));
    }
    if (found && inherit && layer == TEMP && hasDynamicLimit() && isOutOfRange(found))
    {
        // Hand out a clamped copy; the stored layer value keeps what was set.
        CScratchVariantScope scratch;
        // One copy per parameter is kept and overwritten in place, so a pointer returned by an
        // earlier call shows the newer value after the next clamped read.
        CVariant* copy = m_additionalData->m_clampedTemp.get();
        if (copy)
        {
            *copy = *found;
        }
        else
        {
            copy = new CVariant(*found);
            CVariantHandle::set(&m_additionalData->m_clampedTemp, copy);
        }
        // With a stored TEMP of 15 and a dynamic range of 0 to 10 this returns 10. Raise the
        // dynamic maximum to 20 and the next read gives 15 again, since the layer was never
        // altered.
        clampToLimits(copy, getMin(), getMax());
        return copy;
    }
    return found;
}

bool CParameter::isLayerSet(int layer) const
{
    return layerHandle(layer) != CVariant::NO_HANDLE;
}

bool CParameter::isUndefined(int layer, bool inherit) const
{
    const CVariant* value = getValue(layer, inherit);
    // A missing variant and an empty one count alike here, whereas isLayerSet takes an empty one
    // as set.
    return value == nullptr || value->isEmpty();
}

bool CParameter::hasNumericValue(int layer, bool inherit) const
{
    const int32_t type = getType();
    // Booleans do not count as numeric, although the typed setters accept them.
    return (type == VT_LONG || type == VT_FLOAT) && !isUndefined(layer, inherit);
}

CVariant* CParameter::getMax() const
{
    // A dynamic limit replaces the fixed one and is not combined with it: fixed 100 and dynamic
    // 120 give 120.
    if (m_additionalData && m_additionalData->m_dynamicMax.get())
    {
        return m_additionalData->m_dynamicMax.get();
    }
    return CVariant::getByHandle(m_max);
}

CVariant* CParameter::getMin() const
{
    if (m_additionalData && m_additionalData->m_dynamicMin.get())
    {
        return m_additionalData->m_dynamicMin.get();
    }
    return CVariant::getByHandle(m_min);
}

bool CParameter::isMaxUndefined() const
{
    // Looks at the fixed limit alone, so a dynamic maximum does not make this false.
    const CVariant* max = CVariant::getByHandle(m_max);
    return max == nullptr || max->isEmpty();
}

bool CParameter::isMinUndefined() const
{
    const CVariant* min = CVariant::getByHandle(m_min);
    return min == nullptr || min->isEmpty();
}

bool CParameter::isOutOfRange(const CVariant* value) const
{
    const CVariant* min = getMin();
    const CVariant* max = getMax();
    // Both limits are needed: with only a maximum set, no value is out of range. The limits
    // themselves are inside the range, and types other than long and float are never out of it.
    if (min == nullptr || max == nullptr || min->isEmpty() || max->isEmpty() || value == nullptr)
    {
        return false;
    }
    if (value->isLong())
    {
        return value->getLong() < min->getLong() || value->getLong() > max->getLong();
    }
    if (value->isFloat())
    {
        return value->getFloat() < min->getFloat() || value->getFloat() > max->getFloat();
    }
    return false;
}

// Changes the variant in place, so callers pass a copy of their own. As in isOutOfRange, one
// missing or empty limit turns clamping off.
void CParameter::clampToLimits(CVariant* value, const CVariant* min, const CVariant* max) const
{
    if (min == nullptr || max == nullptr || min->isEmpty() || max->isEmpty())
    {
        return;
    }
    if (value->isLong())
    {
        if (value->getLong() < min->getLong())
        {
            *value = min->getLong();
        }
        // The maximum is applied last and wins if the limits cross: 5 with minimum 8 and maximum 6
        // becomes 8, then 6.
        if (value->getLong() > max->getLong())
        {
            *value = max->getLong();
        }
    }
    else if (value->isFloat())
    {
        if (value->getFloat() < min->getFloat())
        {
            *value = min->getFloat();
        }
        if (value->getFloat() > max->getFloat())
        {
            *value = max->getFloat();
        }
    }
}

bool CParameter::isEqual(const CParameter* other) const
{
    PARI_ASSERT(other != nullptr);
    // Compares effective values, so two parameters are equal even when the same value comes from
    // different layers.
    return m_id == other->m_id &&
           CVariant::isEqual(getValue(TEMP, true), other->getValue(TEMP, true));
}

bool CParameter::isLess(const CParameter* other) const
{
    PARI_ASSERT(other != nullptr);
    // The ids may differ here; both values are compared as this parameter's type.
    return CVariant::isLessAs(getValue(TEMP, true), other->getValue(TEMP, true), getType());
}

bool CParameter::isGreater(const CParameter* other) const
{
    PARI_ASSERT(other != nullptr);
    return CVariant::isGreaterAs(getValue(TEMP, true), other->getValue(TEMP, true), getType());
}

void CParameter::checkValueType(const CVariant* value) const
{
    // Null passes because it clears a layer, and an empty variant because a layer may be
    // explicitly undefined.
    PARI_ASSERT(value == nullptr || value->isEmpty() || value->getType() == getType());
}

void CParameter::setDefaultValue(CVariant* value)
{
    checkValueType(value);
    // Stored as given, without the range handling of setTempValue. Observers are told afterwards,
    // so they read the new value.
    storeLayer(m_default, value);
    notifyObservers();
}

void CParameter::setUserValue(CVariant* value)
{
    checkValueType(value);
    // Not checked against the limits, unlike a TEMP value.
    storeLayer(m_user, value);
    notifyObservers();
}

// Null clears the layer, a value in range is stored as it is, and one out of range is clamped to a
// copy or ignored, depending on the dynamic limits.
void CParameter::setTempValue(CVariant* value)
{
    if (value == nullptr)
    {
        storeLayer(m_temp, nullptr);
        notifyObservers();
        return;
    }
    checkValueType(value);
    // Keeps a reference for the length of the call, so a variant fresh from new, as the typed
    // setters pass it, is freed when it is ignored or replaced by a clamped copy.
    CVariantPtr held(value);
    if (isOutOfRange(value))
    {
        // With a dynamic maximum of 10 and TEMP 8, a request for 15 leaves 8 and tells no
        // observer.
        if (hasDynamicLimit() && m_temp != CVariant::NO_HANDLE)
        {
            // Outside a dynamic limit a set TEMP value is kept as it is.
            return;
        }
        // The caller may hold and share its variant: the clamped value is a copy.
        CVariant* clamped = new CVariant(*value);
        if (!hasDynamicLimit())
        {
            clampToLimits(clamped, getMin(), getMax());
        }
        else
        {
            // Only the fixed limits are applied to the first TEMP value; the dynamic ones act when
            // it is read. With a fixed range of 0 to 100 and a dynamic maximum of 50, 120 is
            // stored as 100 and getValue returns 50.
            clampToLimits(clamped, CVariant::getByHandle(m_min), CVariant::getByHandle(m_max));
        }
        storeLayer(m_temp, clamped);
        notifyObservers();
        return;
    }
    const CVariant* old = CVariant::getByHandle(m_temp);
    // Worked out before storeLayer, which may destroy the old variant. Observers live in the
    // additional record, so without one the comparison is skipped. Setting an equal value again
    // tells nobody.
    const bool changed =
        m_additionalData != nullptr && (old == nullptr || !CVariant::isEqual(old, value));
    storeLayer(m_temp, value);
    if (changed)
    {
        notifyObservers();
    }
}

namespace
{

int32_t parameterTypedSetterType(const CParameter* parameter)
{
    const int32_t type = parameter->getType();
    // The typed setters exist for booleans and numbers only; keys of other types, such as texts,
    // need a variant.
    PARI_ASSERT(type == VT_BOOL || type == VT_LONG || type == VT_FLOAT);
    return type;
}

// A long stays a long for a key of type long; the other types convert from it exactly enough.
CVariant* parameterLongVariant(const CParameter* parameter, int32_t value)
{
    const int32_t type = parameterTypedSetterType(parameter);
    // Long keys avoid the detour through float, which holds whole numbers exactly only up to
    // 16777216; 16777217 would come back as 16777216.
    if (type == VT_LONG)
    {
        return new CVariant(value);
    }
    return new CVariant(static_cast<float>(value), type);
}

} // namespace

void CParameter::setTempFloat(float value)
{
    setTempValue(new CVariant(value, parameterTypedSetterType(this)));
}

void CParameter::setTempLong(int32_t value)
{
    setTempValue(parameterLongVariant(this, value));
}

void CParameter::setTempBool(bool value)
{
    // Passed as 1 or 0 with the key's type, so the call also works for long and float keys.
    setTempValue(new CVariant(value ? 1.0f : 0.0f, parameterTypedSetterType(this)));
}

void CParameter::setUserFloat(float value)
{
    setUserValue(new CVariant(value, parameterTypedSetterType(this)));
}

void CParameter::setUserLong(int32_t value)
{
    setUserValue(parameterLongVariant(this, value));
}

void CParameter::setUserBool(bool value)
{
    setUserValue(new CVariant(value ? 1.0f : 0.0f, parameterTypedSetterType(this)));
}

void CParameter::setMax(CVariant* value)
{
    // Unlike the constructor, null is refused: a fixed limit can be replaced here but not removed.
    PARI_ASSERT(value != nullptr && value->getType() == getType());
    // A TEMP value already stored is not clamped again; the new limit applies from the next
    // setTempValue on.
    storeLayer(m_max, value);
    notifyObservers();
}

void CParameter::setMin(CVariant* value)
{
    PARI_ASSERT(value != nullptr && value->getType() == getType());
    storeLayer(m_min, value);
    notifyObservers();
}

void CParameter::setDynamicMax(CVariant* value)
{
    PARI_ASSERT(value != nullptr);
    // Creates the record if needed. The stored TEMP value stays, and getValue clamps it on
    // reading.
    CVariantHandle::set(&getOrCreateRecord()->m_dynamicMax, value);
    valuesChanged();
    notifyObservers();
}

void CParameter::setDynamicMin(CVariant* value)
{
    PARI_ASSERT(value != nullptr);
    CVariantHandle::set(&getOrCreateRecord()->m_dynamicMin, value);
    valuesChanged();
    notifyObservers();
}

void CParameter::clearDynamicMax()
{
    if (m_additionalData)
    {
        m_additionalData->m_dynamicMax.release();
        // The clamped copy belonged to the old limits; if the other dynamic limit still applies,
        // the next read out of range builds a new one.
        m_additionalData->m_clampedTemp.release();
    }
    valuesChanged();
    notifyObservers();
}

void CParameter::clearDynamicMin()
{
    if (m_additionalData)
    {
        m_additionalData->m_dynamicMin.release();
        m_additionalData->m_clampedTemp.release();
    }
    valuesChanged();
    notifyObservers();
}

void CParameter::clearTemp()
{
    storeLayer(m_temp, nullptr);
    // Observers are told even if TEMP was already empty, whereas clearLayer stays silent then.
    notifyObservers();
}

// Returns true only if a value was removed, and tells observers only in that case.
// CParamSetPacker::clearParameterLayer passes the answer on, so that only real changes are
// announced.
bool CParameter::clearLayer(int layer)
{
    switch (layer)
    {
    case USER:
        // A USER value is removed only if its key carries the flag for it; otherwise it stays as
        // it is.
        if ((CParameterKeyTable::getFlagsById(getId()) & CParameterKeyTable::FLAG_CLEARABLE_USER) ==
                0 ||
            m_user == CVariant::NO_HANDLE)
        {
            return false;
        }
        storeLayer(m_user, nullptr);
        notifyObservers();
        return true;
    case TEMP:
        if (m_temp == CVariant::NO_HANDLE)
        {
            return false;
        }
        storeLayer(m_temp, nullptr);
        notifyObservers();
        return true;
    default:
        // DEFAULT and unknown codes stop the program, so callers filter the layer first.
        TCSI_FAIL("the factory value cannot be cleared");
    }
}

void CParameter::addObserver(CParameterCB* callback)
{
    getOrCreateRecord()->addObserver(callback);
}

void CParameter::removeObserver(CParameterCB* callback)
{
    // Without a record no observer was ever added, so none is created just to remove one.
    if (m_additionalData)
    {
        m_additionalData->removeObserver(callback);
    }
}

void CParameter::notifyObservers()
{
    if (m_additionalData)
    {
        m_additionalData->notify(this);
    }
}

bool CParameter::hasValue(const CParameterPtr& parameter, int layer, bool inherit)
{
    return !parameter.isNull() && !parameter->isUndefined(layer, inherit);
}

bool CParameter::hasValue(const CParameterHandle& parameter, int layer, bool inherit)
{
    return !parameter.isNull() && !parameter->isUndefined(layer, inherit);
}

int CParameter::getIdOf(const CParameterPtr& parameter)
{
    return parameter.isNull() ? -1 : parameter->getId();
}

int CParameter::getIdOf(const CParameterHandle& parameter)
{
    return parameter.isNull() ? -1 : parameter->getId();
}

// Splits a name and an optional layer at "::": a known key name followed by "::USER" gives its id
// and USER. An unknown layer word, or more than two pieces, leaves TEMP. The result reports only
// whether the name was found.
bool CParameter::parseParameterReference(const std::string& text, int16_t& id, int& layer)
{
    id = -1;
    layer = TEMP;
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (std::string::size_type found = text.find("::"); found != std::string::npos;
         found = text.find("::", start))
    {
        pieces.push_back(text.substr(start, found - start));
        start = found + 2;
    }
    // The rest after the last separator is always added, so pieces[0] exists even for an empty
    // text.
    pieces.push_back(text.substr(start));

    id = CParameterKeyTable::getIdByName(pieces[0].c_str());
    if (pieces.size() == 2)
    {
        if (pieces[1] == "DEFAULT")
        {
            layer = DEFAULT;
        }
        else if (pieces[1] == "USER")
        {
            layer = USER;
        }
    }
    return id != -1;
}

// A filled slot means writing, an empty one reading. Only the fixed limits and the DEFAULT value
// are taken; CParamSetPacker streams the TEMP and USER values separately. The pointers are
// borrowed from the parameter, without references.
CParameter::CStreamer::CStreamer(CParameter*& slot) : m_slot(slot), m_writing(slot != nullptr)
{
    if (m_writing)
    {
        m_id = slot->m_id;
        m_min = CVariant::getByHandle(slot->m_min);
        m_max = CVariant::getByHandle(slot->m_max);
        m_value = CVariant::getByHandle(slot->m_default);
    }
}

CParameter::CStreamer::~CStreamer()
{
    // When writing, the variants belong to the slot's parameter and must not be released here.
    if (!m_writing)
    {
        // Values read for a parameter that was refused.
        CVariantPtr min(m_min), max(m_max), value(m_value);
    }
}

void CParameter::CStreamer::read(SERI::IInputStreamer& streamer)
{
    PARI_ASSERT(m_slot == nullptr);
    SERI::IComplexType::read(streamer);
    // Reported only after the whole object was read, as serializeAttributes can merely note the
    // refusal.
    if (m_refused)
    {
        SERI::refuseValue(streamer,
                          CParameterKeyTable::getTypeById(static_cast<int16_t>(m_id)) == 0
                              ? "PARAM_ID " + std::to_string(m_id) + " is no parameter key"
                              : "the values of parameter " + std::to_string(m_id) +
                                    " do not fit its key's type");
    }
}

// Serves both directions, so the order of id, minimum, value and maximum is the same in each. When
// reading, the second half checks the values and builds the parameter.
void CParameter::CStreamer::serializeAttributes(SERI::ISerContext& context)
{
    SERI::CSimpleAttribute<uint16_t> id("PARAM_ID", &m_id, true);
    context.serialize(id);
    CVariant::CStreamer min(m_min);
    SERI::CComplexAttribute minAttribute("MIN_VALUE", &min);
    context.serialize(minAttribute);
    CVariant::CStreamer value(m_value);
    SERI::CComplexAttribute valueAttribute("VALUE", &value);
    context.serialize(valueAttribute);
    CVariant::CStreamer max(m_max);
    SERI::CComplexAttribute maxAttribute("MAX_VALUE", &max);
    context.serialize(maxAttribute);
    if (m_writing)
    {
        return;
    }

    // The values read are held by the new parameter from here on, or dropped with it.
    CVariantPtr heldMin(m_min), heldMax(m_max), heldValue(m_value);
    // The holders own the variants now; cleared members keep the destructor from releasing them
    // again.
    m_value = m_min = m_max = nullptr;
    if (m_slot != nullptr || !fitsKey(m_id, heldValue.get(), heldMin.get(), heldMax.get()))
    {
        // Outside data that does not match its key would stop the program at the first typed
        // read of it; it is refused here as a format error instead.
        m_refused = true;
        return;
    }
    // Built field by field, because the public constructor would assert on bad data; fitsKey has
    // already checked these values.
    CParameter* parameter = new CParameter(SUnset{});
    parameter->m_id = m_id;
    countInstance(m_id);
    parameter->storeLayer(parameter->m_min, heldMin.get());
    parameter->storeLayer(parameter->m_max, heldMax.get());
    parameter->storeLayer(parameter->m_default, heldValue.get() ? heldValue.get() : new CVariant());
    // The slot owns this reference, so whoever takes the parameter from it must release it.
    parameter->addRef();
    m_slot = parameter;
}

bool CParameter::CStreamer::fitsKey(uint16_t id, const CVariant* value, const CVariant* min,
                                    const CVariant* max)
{
    const int32_t type = CParameterKeyTable::getTypeById(static_cast<int16_t>(id));
    // Type 0 marks an id that the key table does not know.
    if (type == 0)
    {
        return false;
    }
    auto fits = [type](const CVariant* variant) {
        return variant == nullptr || variant->getType() == type;
    };
    // An empty value is accepted as an undefined default, but limits get no such exception: they
    // are absent or of the key's type.
    const bool valueFits = value == nullptr || value->isEmpty() || fits(value) ||
                           (id == TAV_THUMBNAIL && value->isString());
    return valueFits && fits(min) && fits(max);
}

} // namespace PARI
