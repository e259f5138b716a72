// A correction table of the drivers: pairs of a set point ("SOLL_WERT") and the setting that
// belongs to it ("EINSTELL_WERT"), stored under the name of the table's user and its object
// id; its users interpolate between neighbouring pairs. The pairs are read as the collection
// "VALUE_TABLE", made by the package's object factory.
//
// A table that was read is loaded only when it can be interpolated: at least two pairs, in
// strictly ascending order of set point. Other data is refused at reading (the stream fails,
// the table stays empty and not loaded), so no user ever divides by a zero distance or
// searches an unordered table. A table belongs to the thread of its user; the persistence
// thread fills it while the user waits.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace PDU
{

class CCorrectionTable : public SERI::IComplexType
{
public:
    class CKeyValuePair : public SERI::IComplexType
    {
    public:
        static constexpr const char* className = "KeyValuePair";

        CKeyValuePair() = default;
        CKeyValuePair(double setPoint, double setting) : m_setPoint(setPoint), m_setting(setting) {}

        const char* getName() const override { return className; }
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return m_objectId; }
        void setObjectId(uint16_t id) override { m_objectId = id; }

        double getSetPoint() const { return m_setPoint; }
        void setSetPoint(double value) { m_setPoint = value; }
        double getSetting() const { return m_setting; }
        void setSetting(double value) { m_setting = value; }

    private:
        double m_setPoint = 0.0;
        uint16_t m_objectId = 0;
        double m_setting = 0.0;
    };

    // Empty name, object id 1.
    CCorrectionTable() = default;
    explicit CCorrectionTable(const std::string& name) : m_name(name) {}
    // An object id of 0 is a broken invariant.
    CCorrectionTable(const std::string& name, uint16_t objectId);
    ~CCorrectionTable() override;
    CCorrectionTable(const CCorrectionTable&) = delete;
    CCorrectionTable& operator=(const CCorrectionTable&) = delete;

    // The base read, then the check of the pairs read.
    void read(SERI::IInputStreamer& streamer) override;
    const char* getName() const override { return m_name.c_str(); }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // The index of the last pair whose set point is at most value, or -1 when every set point
    // is above it. The pairs must be in ascending order of set point.
    int findIndex(double value) const;
    // An index outside 0 .. getSize() - 1 is a broken invariant.
    CKeyValuePair* getPair(int index) const;
    int getSize() const { return static_cast<int>(m_pairs.size()); }
    bool isLoaded() const { return m_loaded; }
    // Orders the pairs by set point.
    void sort();
    // Appends a pair (tables made in code, and the tools that write them).
    void addPair(double setPoint, double setting);

private:
    // Why the pairs cannot be interpolated; empty when they can.
    std::string checkPairs() const;

    bool m_loaded = false;
    std::string m_name;
    uint16_t m_objectId = 1;
    std::vector<std::unique_ptr<CKeyValuePair>> m_pairs;
};

} // namespace PDU
