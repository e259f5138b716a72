// A point of a hoop description in design units (tenths of a millimetre), stored as two signed
// 16-bit coordinates; results of arithmetic are cut to 16 bits like the stored values.
#pragma once

#include "serialisation/SERI/AComplexType.h"

#include <cstdint>

namespace HGD
{

class CPoint : public SERI::AComplexType
{
public:
    static constexpr const char* className = "CPoint";

    CPoint() = default;
    CPoint(int x, int y) : m_x(static_cast<int16_t>(x)), m_y(static_cast<int16_t>(y)) {}
    // Copies take the coordinates, never the object id.
    CPoint(const CPoint& other) : SERI::AComplexType(), m_x(other.m_x), m_y(other.m_y) {}
    CPoint& operator=(const CPoint& other)
    {
        m_x = other.m_x;
        m_y = other.m_y;
        return *this;
    }

    int16_t getX() const { return m_x; }
    int16_t getY() const { return m_y; }
    void setX(int x) { m_x = static_cast<int16_t>(x); }
    void setY(int y) { m_y = static_cast<int16_t>(y); }

    bool operator==(const CPoint& other) const { return m_x == other.m_x && m_y == other.m_y; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }
    CPoint operator+(const CPoint& other) const { return CPoint(m_x + other.m_x, m_y + other.m_y); }
    CPoint operator-(const CPoint& other) const { return CPoint(m_x - other.m_x, m_y - other.m_y); }
    CPoint operator*(int factor) const { return CPoint(m_x * factor, m_y * factor); }
    // Truncates toward zero; a zero divisor is a broken invariant.
    CPoint operator/(int divisor) const;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;

private:
    int16_t m_x = 0;
    int16_t m_y = 0;
};

} // namespace HGD
