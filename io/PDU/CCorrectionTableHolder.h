// Owns one correction table, has the persistence manager load it by class name and object id
// when the holder is made, and turns a target value into a setting value by linear
// interpolation between two neighbouring pairs (values outside the table are extrapolated
// along the end pairs). A table that was not found, or was refused, answers 0.0.
//
// Made on its user's thread, never on the persistence thread: construction waits for the load.
// No lock: after construction the table is only read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace PDU
{

class CCorrectionTable;

class CCorrectionTableHolder
{
public:
    // No table: every interpolation answers 0.0.
    CCorrectionTableHolder();
    // An object id of 0 is a broken invariant; the persistence manager must be registered.
    CCorrectionTableHolder(const std::string& className, uint16_t objectId);
    ~CCorrectionTableHolder();
    CCorrectionTableHolder(const CCorrectionTableHolder&) = delete;
    CCorrectionTableHolder& operator=(const CCorrectionTableHolder&) = delete;

    double interpolate(double value) const;
    bool isLoaded() const;

private:
    std::unique_ptr<CCorrectionTable> m_table;
};

} // namespace PDU
