// The name companion of a simulated I/O point: the point name under which the machine software
// finds the point, and its description. Every point of the emulator owns one (the numeric points
// its subclass CNumericIOPoint) and forwards its IIOPoint operations to it.
//
// The attributes are read from the point's node while the namespace binds it; registration goes
// through the namespace, which refuses a name taken already as a fault of the expression file
// and unregisters its names again before its nodes go. Set-up runs on the emulator's thread.
#pragma once

#include <cstdint>
#include <string>

namespace IOPI
{
class IIOPoint;
}

namespace PFE
{

class CExpression;

class CIOPoint
{
public:
    CIOPoint() = default;
    explicit CIOPoint(std::string pointId) : m_pointId(std::move(pointId)) {}
    virtual ~CIOPoint() = default;
    CIOPoint(const CIOPoint&) = delete;
    CIOPoint& operator=(const CIOPoint&) = delete;

    // The emulator accepts these of every point.
    virtual bool deactivate() { return true; }
    virtual bool activate() { return true; }
    virtual bool open() { return true; }

    // PointId from "PointId" while it is still empty (a preset name stays), Description from
    // "Description" always (both "String").
    virtual void readPointAttributes(CExpression& owner);

    // Registers point under PointId with the point registry, when there is one.
    void registerPoint(CExpression& owner, IOPI::IIOPoint* point);

    const std::string& getPointId() const { return m_pointId; }
    const std::string& getDescription() const { return m_description; }

    // A graph value as the integer a driver reads: truncated toward zero, saturated at the ends
    // of the 32-bit range; NaN reads 0.
    static int32_t toInteger(double value);

private:
    std::string m_description;
    std::string m_pointId;
};

// The companion of a point with a range of 32-bit values.
class CNumericIOPoint : public CIOPoint
{
public:
    using CIOPoint::CIOPoint;

    // The name and description, then RangeMin and RangeMax ("UnsignedInteger").
    void readPointAttributes(CExpression& owner) override;

    virtual uint32_t getRangeMax() const { return m_rangeMax; }
    virtual uint32_t getRangeMin() const { return m_rangeMin; }

private:
    uint32_t m_rangeMax = 1;
    uint32_t m_rangeMin = 0;
};

} // namespace PFE
