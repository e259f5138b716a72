// The key code map ("VFM::CKeyCodeMap", object id 1): for every virtual function the keys that
// start it. One map per process, loaded once from the persistence manager by its first user
// (a key code handler, a script command, a screen model) and never reloaded; the start-up
// routine deletes it at the end. After loading it is only read, from any thread.
//
// The entries are kept sorted by virtual function code, so findEntry is a binary search; entries
// with the same code keep their stored order. A stored element of another class than
// "KeyCodeMapEntry" is left out with an error trace naming its class: one shaped like an entry
// is read over and the rest loads, any other shape ends the reading there (the entries before it
// stay). A map that cannot be loaded is empty, and no key starts anything.
#pragma once

#include "machine_control/VFM/CKeyCodeMapEntry.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VFM
{

class CKeyCodeMap : public SERI::IComplexType, public SERI::IComplexTypeFactory
{
public:
    static constexpr const char* CLASS_NAME = "VFM::CKeyCodeMap";

    using Entries = std::vector<std::unique_ptr<CKeyCodeMapEntry>>;

    // Creates the process's map and loads it from the store; one existing is a broken invariant.
    static CKeyCodeMap& createInstance();
    // The process's map, created (and loaded) on the first call. Any thread.
    static CKeyCodeMap& getInstance();
    // Deletes the process's map when there is one. Only when no handler uses it any more.
    static void deleteInstance();
    // Makes a map read elsewhere (tests, tools) the process's map; one existing is a broken
    // invariant.
    static CKeyCodeMap& installInstance(std::unique_ptr<CKeyCodeMap> map);

    // An empty map; loadFromStore or a streamer fills it.
    CKeyCodeMap() = default;
    ~CKeyCodeMap() override;

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    // Reads the entries, then leaves out those of foreign classes and sorts the rest.
    void read(SERI::IInputStreamer& streamer) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    // "KeyCodeMapEntry"; any other class is read as a placeholder that the read leaves out.
    SERI::IComplexType* create(const std::string& className) override;

    // Loads the stored map through the persistence manager; false (and empty) without one or
    // without a stored map.
    bool loadFromStore();

    // An entry of the code, or null.
    const CKeyCodeMapEntry* findEntry(uint16_t virtualFunctionCode) const;
    // Whether an entry of the code lists the key.
    bool hasKeyCode(uint16_t virtualFunctionCode, uint16_t keyCode) const;
    const Entries& getEntries() const { return m_entries; }

private:
    // Leaves out the placeholders of foreign elements and sorts the rest by code.
    void tidyEntries();

    uint16_t m_objectId = 1;
    Entries m_entries;
};

} // namespace VFM
