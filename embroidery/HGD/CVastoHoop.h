// The large hoop used in three positions ("VastoHoopData"): its own description (drawn as a
// whole, without edges) and one part hoop per position, lower, middle and upper, each with its
// own id and edges. A point is inside when one of the part hoops holds it.
#pragma once

#include "embroidery/HGD/CHoop.h"
#include "embroidery/HGD/CHoopPtr.h"

namespace HGD
{

class CVastoHoop : public CHoop
{
public:
    static constexpr const char* className = "VastoHoopData";

    // Id 106 gets the part hoops 107, 109 and 111; any other (6) gets 7, 9 and 11.
    explicit CVastoHoop(uint16_t id);
    ~CVastoHoop() override;

    void computeEdges() override;
    int getHoopIdAt(const CPoint& point) override;
    bool isInside(int x, int y) override;
    bool isInside(const CPoint& point) override { return isInside(point.getX(), point.getY()); }

    CHoopPtr getLowerHoop() const { return m_lower; }
    CHoopPtr getMiddleHoop() const { return m_middle; }
    CHoopPtr getUpperHoop() const { return m_upper; }

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;

private:
    CHoopPtr m_lower;
    CHoopPtr m_middle;
    CHoopPtr m_upper;
};

} // namespace HGD
