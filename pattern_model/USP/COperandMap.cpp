/*
 * Maps parameter keys to operands and owns one reference to each operand it holds, taken with
 * addRef and given back with release. The entries are raw pointers, so every path that adds or
 * drops one has to keep that count itself. Reading and writing run through serializeAttributes,
 * which hands the entries to a nested collection streamer; read then takes the references, since
 * the streamer stores operands without any. Copies share the operands and do not clone them.
 */
#include "pattern_model/USP/COperandMap.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CPropertyOperation.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/CSimpleAttribute.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/SERI/SERIStreamErrors.h"

namespace USP
{

// The entries as the collection of "Key" and "Value" items. Reading checks every entry and
// refuses the stream at the first one that is no property operation of its own key.
class COperandMap::CEntryStreamer : public SERI::ICollectionAttribute
{
public:
    CEntryStreamer(const char* name, Entries& entries, SERI::IComplexTypeFactory* factory)
        : ICollectionAttribute(name, static_cast<int32_t>(entries.size())), m_entries(entries),
          m_factory(factory)
    {
    }

    void read(SERI::IInputStreamer& streamer) override
    {
        // The state is tested before every entry, so nothing more is read after the first failure.
        for (int32_t i = 0; i < getSize() && streamer.isOk(); ++i)
        {
            streamer.getContext();
            uint32_t key = 0;
            SERI::CSimpleAttribute<uint32_t> keyAttribute("Key", &key, true);
            streamer.readSimpleAttribute(keyAttribute);
            // Starts as null so that the delete below is harmless when the stream yields no
            // object.
            SERI::IComplexType* object = nullptr;
            SERI::CComplexAttribute valueAttribute("Value", &object, m_factory);
            streamer.readComplexAttribute(valueAttribute);
            streamer.releaseContext();

            auto* operand = dynamic_cast<IOperand*>(object);
            // The state is tested first so that an entry spoilt by an earlier stream failure is
            // not reported again as a format error.
            if (streamer.isOk() && !isPropertyOf(operand, key))
            {
                streamer.setState(SERI::IStreamer::eBadFormat);
                SERI::reportFormatError(streamer.getCurrentPos(), "OperandMap");
            }
            // The order matters: the insertion is tried only for an accepted operand. A repeated
            // key keeps its first operand, and the later one is deleted without failing the
            // stream. Plain delete fits because the map has taken no reference yet.
            if (operand == nullptr || !streamer.isOk() || !m_entries.emplace(key, operand).second)
            {
                delete object;
            }
        }
    }

    void write(SERI::IOutputStreamer& streamer) override
    {
        for (const auto& [mapKey, operand] : m_entries)
        {
            SERI::ISerContext& context = streamer.getContext();
            uint32_t key = mapKey;
            SERI::CSimpleAttribute<uint32_t> keyAttribute("Key", &key, true);
            context.serialize(keyAttribute);
            SERI::CComplexAttribute valueAttribute("Value", operand);
            context.serialize(valueAttribute);
            streamer.releaseContext();
        }
    }

private:
    // Accepts only a property operation whose parameter id equals the key. Both are widened to 64
    // bits so that an id of -1 does not match key 4294967295, as it would in 32-bit unsigned
    // arithmetic.
    static bool isPropertyOf(IOperand* operand, uint32_t key)
    {
        auto* property = dynamic_cast<CPropertyOperation*>(operand);
        return property != nullptr && CPropertyOperation::isParameterKey(key) &&
               static_cast<int64_t>(property->getParameterId()) == static_cast<int64_t>(key);
    }

    // Refers to the map's own entries, so the streamer must not outlive the map.
    Entries& m_entries;
    SERI::IComplexTypeFactory* m_factory;
};

COperandMap::COperandMap(const COperandMap& other) : SERI::IComplexType()
{
    assign(other);
}

COperandMap& COperandMap::operator=(const COperandMap& other)
{
    if (&other != this)
    {
        assign(other);
    }
    return *this;
}

COperandMap::~COperandMap()
{
    clear();
}

void COperandMap::read(SERI::IInputStreamer& streamer)
{
    clear();
    SERI::IComplexType::read(streamer);
    // Runs even after a failed read: the entries accepted so far need their reference before clear
    // releases them.
    for (auto& [key, operand] : m_entries)
    {
        operand->addRef();
    }
    // A refused map keeps nothing of what it read.
    if (!streamer.isOk())
    {
        clear();
    }
}

void COperandMap::serializeAttributes(SERI::ISerContext& context)
{
    // The factory has to be set before writing too, although only reading uses it.
    TCSI_ASSERT(m_factory != nullptr);
    CEntryStreamer entries(m_name.c_str(), m_entries, m_factory);
    context.serialize(entries);
}

void COperandMap::assign(const COperandMap& other)
{
    if (&other == this)
    {
        return;
    }
    // References are taken before clear, otherwise an operand held by both maps could drop to zero
    // and be destroyed while it is being copied.
    for (const auto& [key, operand] : other.m_entries)
    {
        operand->addRef();
    }
    Entries shared = other.m_entries;
    clear();
    m_name = other.getName();
    m_objectId = other.m_objectId;
    m_factory = other.m_factory;
    m_entries = std::move(shared);
}

// An empty handle changes nothing and leaves the present entry in place; use remove to drop one.
void COperandMap::set(uint32_t key, const IOperandPtr& operand)
{
    if (operand.isNull())
    {
        return;
    }
    // Comes before remove so that setting the operand already stored under this key does not
    // destroy it.
    operand->addRef();
    remove(key);
    m_entries[key] = operand.get();
}

void COperandMap::remove(uint32_t key)
{
    auto found = m_entries.find(key);
    if (found != m_entries.end())
    {
        IOperand* operand = found->second;
        // The entry goes before the release, so the map never holds a pointer to an operand that
        // the release has destroyed.
        m_entries.erase(found);
        operand->release();
    }
}

IOperandPtr COperandMap::get(uint32_t key) const
{
    return IOperandPtr(find(key));
}

// Returns the pointer without a reference, so it is good only while the map or someone else holds
// the operand; get wraps it in a handle for longer use.
IOperand* COperandMap::find(uint32_t key) const
{
    auto found = m_entries.find(key);
    return found != m_entries.end() ? found->second : nullptr;
}

void COperandMap::clear()
{
    Entries released;
    // The map is already empty when the releases run, so anything they trigger sees no
    // half-released entries.
    released.swap(m_entries);
    for (auto& [key, operand] : released)
    {
        operand->release();
    }
}

// Reaches only the operands present now; one added later needs its owner set separately.
void COperandMap::setOwnerElement(const AElementPtr& element)
{
    for (const auto& [key, operand] : m_entries)
    {
        operand->setOwnerElement(element);
    }
}

// Only property operations carry a parameter; anything else (which reading never lets in)
// is passed over.
void COperandMap::collectParameterIds(PARI::CParameterIdSet& ids) const
{
    ids.clear();
    for (const auto& [key, operand] : m_entries)
    {
        if (operand->getOperationType() != OT_PROPERTY)
        {
            continue;
        }
        // An operand may have no parameter yet, and it then adds no id.
        PARI::CParameterHandle parameter = operand->getParameter();
        if (!parameter.isNull())
        {
            ids.insert(parameter->getId());
        }
    }
}

} // namespace USP
