// An ordered map from a parameter id to an operand: a segment keeps in one the properties it
// takes from other elements, each a property operation stored under the id of the property it
// refers to. The map holds one reference on each stored operand; a copy shares the operands.
//
// Stored as "OperandMap" with one attribute of the same name: its entries in ascending key
// order, each "Key" (the parameter id) and "Value" (the operand, created by name through the
// map's factory). A stored entry that is not a property operation, whose key is no parameter
// key or whose key differs from its operation's parameter id makes the stream bad data; a
// repeated key keeps its first entry. Nothing read and left out is leaked.
#pragma once

#include "parameters/PARI/CParameterIdSet.h"
#include "pattern_model/USP/USPHandles.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <map>
#include <string>

namespace SERI
{
class IComplexTypeFactory;
}

namespace USP
{

class COperandMap : public SERI::IComplexType
{
public:
    using Entries = std::map<uint32_t, IOperand*>;

    COperandMap() = default;
    COperandMap(const COperandMap& other);
    COperandMap& operator=(const COperandMap& other);
    ~COperandMap() override;

    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return m_name.c_str(); }
    // Stops without a factory.
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Shares other's operands (one more reference each), name, object id and factory.
    void assign(const COperandMap& other);
    // An empty handle changes nothing; otherwise replaces the key's entry.
    void set(uint32_t key, const IOperandPtr& operand);
    void remove(uint32_t key);
    IOperandPtr get(uint32_t key) const;
    IOperand* find(uint32_t key) const;
    bool contains(uint32_t key) const { return m_entries.count(key) != 0; }
    std::size_t size() const { return m_entries.size(); }
    void clear();
    const Entries& getEntries() const { return m_entries; }
    void setOwnerElement(const AElementPtr& element);
    // The ids of the properties the stored property operations hold.
    void collectParameterIds(PARI::CParameterIdSet& ids) const;

    void setName(const std::string& name) { m_name = name; }
    void setFactory(SERI::IComplexTypeFactory* factory) { m_factory = factory; }
    SERI::IComplexTypeFactory* getFactory() const { return m_factory; }

private:
    class CEntryStreamer;

    std::string m_name = "OperandMap";
    uint16_t m_objectId = 0;
    Entries m_entries;
    SERI::IComplexTypeFactory* m_factory = nullptr;
};

} // namespace USP
