// The parameter set base: content, iteration, set algebra, observer relay and streaming.
#include "parameters/PARI/IParameterSet.h"

#include "parameters/PARI/PARIAssert.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"

#include <algorithm>

namespace PARI
{

// Keeps reference-counted parameters in a map ordered by id, with one reference held per entry.
// Additions go through store() and removals through removeParameter(), which keep the references
// and the set's own registration as an observer in step. The map streamer instead fills the map
// directly, so serializeAttributes() registers the entries afterwards. Once the set has observers,
// it listens to its parameters and relays their changes. The set algebra and layer filters share
// parameters with the output set, whereas copyTo() stores clones.
IParameterSet::IParameterSet() : m_objectId(0) {}

// A copy starts empty: what it holds is the deriving class's choice (clones or shares).
IParameterSet::IParameterSet(const IParameterSet&)
    : SERI::IComplexType(), CParameter::CParameterCB(), m_objectId(0)
{
}

IParameterSet::~IParameterSet()
{
    // Removing the entries first also unregisters this set from each parameter; one that outlives
    // the set through another holder would otherwise keep a pointer to it.
    clear();
    m_observers.clear();
}

// Adds a parameter or replaces the entry with the same id; null is ignored.
void IParameterSet::store(CParameter* parameter)
{
    if (parameter == nullptr)
    {
        return;
    }
    // The new reference is taken before the old one is dropped, because both may be the same
    // object: with a count of 1, storing it again goes to 2 and back to 1 instead of reaching 0.
    parameter->addRef();
    auto found = m_content.find(parameter->getId());
    if (found != m_content.end())
    {
        CParameter* old = found->second;
        old->removeObserver(this);
        found->second = parameter;
        old->release();
    }
    else
    {
        m_content.emplace(parameter->getId(), parameter);
    }
    // Without observers there is nobody to relay to, so registration waits until addObserver()
    // catches up through registerWithAll().
    if (hasObservers())
    {
        parameter->addObserver(this);
    }
}

void IParameterSet::registerWithAll()
{
    for (auto& entry : m_content)
    {
        entry.second->addObserver(this);
    }
}

// The returned vector is separate from the map, so a caller can change the set while walking
// through it.
std::vector<CParameterHandle> IParameterSet::snapshot() const
{
    std::vector<CParameterHandle> parameters;
    parameters.reserve(m_content.size());
    for (const auto& entry : m_content)
    {
        parameters.emplace_back(entry.second);
    }
    return parameters;
}

// An iterator is only the lowest id still to visit, so adding or removing parameters between steps
// cannot invalidate it. With ids 3 and 7, the steps find 3, continue from 4, find 7, continue from
// 8 and end.
void IParameterSet::begin(Iterator& it) const
{
    it.nextId = INT16_MIN;
}

bool IParameterSet::iteratorValid(const Iterator& it) const
{
    // The range test must precede the cast: after id 32767 the next id is 32768, which no longer
    // fits in 16 bits and would wrap to the lowest id.
    return it.nextId <= INT16_MAX &&
           m_content.lower_bound(static_cast<int16_t>(it.nextId)) != m_content.end();
}

void IParameterSet::getIterated(CParameterPtr& out, Iterator& it) const
{
    if (!iteratorValid(it))
    {
        out = nullptr;
        return;
    }
    auto found = m_content.lower_bound(static_cast<int16_t>(it.nextId));
    out = found->second;
    it.nextId = found->first + 1;
}

// Advances like getIterated() but yields only the id, with -1 at the end.
int16_t IParameterSet::nextId(Iterator& it) const
{
    if (!iteratorValid(it))
    {
        return -1;
    }
    auto found = m_content.lower_bound(static_cast<int16_t>(it.nextId));
    it.nextId = found->first + 1;
    return found->first;
}

CParameter* IParameterSet::findParameter(int16_t id) const
{
    auto found = m_content.find(id);
    return found == m_content.end() ? nullptr : found->second;
}

void IParameterSet::getParameter(CParameterPtr& out, int16_t id) const
{
    out = findParameter(id);
}

void IParameterSet::addParameter(CParameter* parameter)
{
    PARI_ASSERT(parameter != nullptr);
    store(parameter);
}

void IParameterSet::addParameter(const CParameterPtr& parameter)
{
    PARI_ASSERT(!parameter.isNull());
    store(parameter.get());
}

// For an id present in both sets, the other set's parameter replaces this one's; the parameters
// are shared, not cloned.
void IParameterSet::addAll(const IParameterSet& other)
{
    if (&other == this)
    {
        return;
    }
    for (const auto& entry : other.m_content)
    {
        store(entry.second);
    }
}

void IParameterSet::removeParameter(int16_t id)
{
    auto found = m_content.find(id);
    if (found == m_content.end())
    {
        return;
    }
    // The pointer is saved before the entry is erased, and the release comes last because it may
    // end the parameter's life.
    CParameter* parameter = found->second;
    m_content.erase(found);
    parameter->removeObserver(this);
    parameter->release();
}

void IParameterSet::clear()
{
    while (!m_content.empty())
    {
        // Each pass erases the first entry, so begin() is fetched anew instead of advancing an
        // iterator that the erase has invalidated.
        removeParameter(m_content.begin()->first);
    }
}

void IParameterSet::copyTo(IParameterSet& target) const
{
    if (&target == this)
    {
        return;
    }
    target.clear();
    for (const auto& entry : m_content)
    {
        target.store(CParameter::clone(entry.second));
    }
}

// Shares the other set's parameters and leaves this set's observer list as it is. The self test
// matters because clear() would empty the source.
IParameterSet& IParameterSet::operator=(const IParameterSet& other)
{
    if (&other != this)
    {
        clear();
        for (const auto& entry : other.m_content)
        {
            store(entry.second);
        }
    }
    return *this;
}

int IParameterSet::countWithValue(int layer) const
{
    return static_cast<int>(
        std::count_if(m_content.begin(), m_content.end(), [layer](const auto& entry) {
            return entry.second->getValue(layer, false) != nullptr;
        }));
}

// The output must be a third set, since the callers clear it before reading the operands.
void IParameterSet::checkOperands(const IParameterSet& other, const IParameterSet& out) const
{
    PARI_ASSERT(&out != this && &out != &other);
}

// Collects the parameters whose id is in exactly one set: ids {1, 2, 3} and {2, 3, 4} give {1, 4}.
void IParameterSet::symmetricDifference(const IParameterSet& other, IParameterSet& out) const
{
    checkOperands(other, out);
    out.clear();
    for (const auto& entry : m_content)
    {
        if (!other.contains(entry.first))
        {
            out.addParameter(CParameterHandle(entry.second));
        }
    }
    for (const auto& entry : other.m_content)
    {
        if (!contains(entry.first))
        {
            out.addParameter(CParameterHandle(entry.second));
        }
    }
}

// Ids decide the match, and the parameters put out are this set's, even where the other set holds
// a different object under that id.
void IParameterSet::intersection(const IParameterSet& other, IParameterSet& out) const
{
    checkOperands(other, out);
    out.clear();
    for (const auto& entry : m_content)
    {
        if (other.contains(entry.first))
        {
            out.addParameter(CParameterHandle(entry.second));
        }
    }
}

void IParameterSet::unite(const IParameterSet& other, IParameterSet& out) const
{
    checkOperands(other, out);
    out.clear();
    for (const auto& entry : m_content)
    {
        out.addParameter(CParameterHandle(entry.second));
    }
    for (const auto& entry : other.m_content)
    {
        // This set wins for an id in both; without the test, addParameter() would replace its
        // entry with the other's.
        if (!out.contains(entry.first))
        {
            out.addParameter(CParameterHandle(entry.second));
        }
    }
}

void IParameterSet::getLayerParameters(int layer, IParameterSet& out) const
{
    PARI_ASSERT(&out != this);
    out.clear();
    for (const auto& entry : m_content)
    {
        if (entry.second->isLayerSet(layer))
        {
            out.addParameter(CParameterHandle(entry.second));
        }
    }
}

void IParameterSet::getUserLayerParameters(IParameterSet& out) const
{
    getLayerParameters(USER, out);
}

void IParameterSet::getTempLayerParameters(IParameterSet& out) const
{
    getLayerParameters(TEMP, out);
}

void IParameterSet::replaceShared(const IParameterSet& other, IParameterSet& out)
{
    out.clear();
    // Each of other's parameters is visited once, even when other is this set or out.
    for (const CParameterHandle& parameter : other.snapshot())
    {
        const int16_t id = parameter->getId();
        if (contains(id))
        {
            removeParameter(id);
            addParameter(parameter);
            out.addParameter(parameter);
        }
    }
}

void IParameterSet::addObserver(CParameter::CParameterCB* observer)
{
    if (observer == nullptr)
    {
        return;
    }
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    {
        m_observers.push_back(observer);
    }
    registerWithAll();
}

// The set stays registered with its parameters; with no observers left, parameterChanged() simply
// has nobody to call.
void IParameterSet::removeObserver(CParameter::CParameterCB* observer)
{
    if (observer != nullptr)
    {
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                          m_observers.end());
    }
}

void IParameterSet::parameterChanged(CParameter* parameter)
{
    // Works on a copy, so an observer may add or remove observers during its call without
    // invalidating the loop; such changes count from the next notification.
    const std::vector<CParameter::CParameterCB*> observers = m_observers;
    for (CParameter::CParameterCB* observer : observers)
    {
        observer->parameterChanged(parameter);
    }
}

void IParameterSet::serializeAttributes(SERI::ISerContext& context)
{
    CMapStreamer content("Content", &m_content, this);
    context.serialize(content);
    // Reading puts entries into the map without store(), so they are registered here.
    if (hasObservers())
    {
        registerWithAll();
    }
}

void IParameterSet::writeAsXml(std::string& text)
{
    SERI::CStringBufferWriter writer(&text);
    SERI::CObj2XMLStreamer streamer(&writer, nullptr);
    streamer.writeComplexType(*this);
    streamer.flush();
}

// The initialiser tests for null itself because it runs before the assertion in the body.
IParameterSet::CMapStreamer::CMapStreamer(const char* name, ContentMap* map,
                                          CParameter::CParameterCB* owner)
    : SERI::ICollectionAttribute(name, map ? static_cast<int32_t>(map->size()) : 0), m_map(map),
      m_owner(owner)
{
    PARI_ASSERT(map != nullptr);
}

void IParameterSet::CMapStreamer::write(SERI::IOutputStreamer& streamer)
{
    for (auto& entry : *m_map)
    {
        CParameter* parameter = entry.second;
        CParameter::CStreamer parameterStreamer(parameter);
        SERI::CComplexAttribute element("Element", &parameterStreamer);
        SERI::ISerContext& context = streamer.getContext();
        context.serialize(element);
        streamer.releaseContext();
    }
}

void IParameterSet::CMapStreamer::read(SERI::IInputStreamer& streamer)
{
    for (auto& entry : *m_map)
    {
        if (m_owner)
        {
            // Another holder may keep the parameter alive, and it must not go on notifying a set
            // that no longer contains it.
            entry.second->removeObserver(m_owner);
        }
        entry.second->release();
    }
    m_map->clear();

    for (int32_t i = 0; i < getSize() && streamer.isOk() && streamer.getState() == 1; ++i)
    {
        CParameter* parameter = nullptr;
        CParameter::CStreamer parameterStreamer(parameter);
        SERI::CComplexAttribute element("Element", &parameterStreamer);
        SERI::ISerContext& context = streamer.getContext();
        context.serialize(element);
        streamer.releaseContext();
        // The stream is tested again after the element, since it may fail midway; entries
        // completed earlier stay in the map.
        if (parameter != nullptr && (streamer.getState() != 1 || !streamer.isOk()))
        {
            // Part of a parameter from a stream that broke off.
            parameter->release();
            break;
        }
        if (parameter == nullptr)
        {
            continue;
        }
        // The slot's reference becomes the entry's. A repeated id replaces the earlier entry.
        auto found = m_map->find(parameter->getId());
        if (found != m_map->end())
        {
            // No observer needs removing here, as entries read in this loop are not registered
            // yet.
            found->second->release();
            found->second = parameter;
        }
        else
        {
            m_map->emplace(parameter->getId(), parameter);
        }
    }
}

} // namespace PARI
