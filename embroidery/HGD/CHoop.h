// The description of one embroidery hoop ("HoopData"): its size, the vertical offset of its
// embroidery field, the start and bobbin-change positions, the centre, and the outline, grids
// and cross hair the embroidery screen draws. The outline also gives the edges of the inside
// test: each outline line is drawn with the hoop's inside on its right-hand side, so its normal
// points outwards. A description is read once from storage (getHoopData) and not changed
// afterwards, so any thread may read it without a lock; CHoopPtr shares it.
#pragma once

#include "embroidery/HGD/CHoopEdge.h"
#include "embroidery/HGD/CLineCollection.h"
#include "embroidery/HGD/CPoint.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <cstdint>
#include <vector>

namespace HGD
{

class CHoopPtr;

class CHoop : public SERI::AComplexType, public SERI::IComplexTypeFactory
{
public:
    static constexpr const char* className = "HoopData";
    static constexpr int EDGE_SCALE = 1000;
    // The id getHoopIdAt answers for a point outside, or a hoop whose id is not a known one.
    static constexpr int DEFAULT_HOOP_ID = 1;

    explicit CHoop(uint16_t id = 1);
    ~CHoop() override;
    CHoop(const CHoop&) = delete;
    CHoop& operator=(const CHoop&) = delete;

    // Rebuilds the edges from the outline. An outline line whose ends are equal has no
    // direction: it is left out and reported as a data error.
    virtual void computeEdges();
    virtual CPoint* getBobbinChange() { return &m_bobbinChange; }
    virtual CPoint* getStartPoint() { return &m_startPoint; }
    // The hoop's own id when the point is inside and the id is a known one, else 1.
    virtual int getHoopIdAt(const CPoint& point);
    virtual int getVerticalOffset() { return m_verticalOffset; }
    // Whether the point (hoop frame) lies inside every edge; a hoop without edges holds nothing.
    virtual bool isInside(int x, int y);
    virtual bool isInside(const CPoint& point) { return isInside(point.getX(), point.getY()); }

    const CPoint& getSize() const { return m_size; }
    const CPoint& getHoopCentre() const { return m_hoopCentre; }
    const CLineCollection& getOutline() const { return m_outline; }
    const CLineCollection& getGridVertical() const { return m_gridVertical; }
    const CLineCollection& getGridHorizontal() const { return m_gridHorizontal; }
    const CLineCollection& getCrossHair() const { return m_crossHair; }
    const std::vector<CHoopEdge>& getEdges() const { return m_edges; }

    // Filling a description in code (tests, tools); stored descriptions are read.
    void setSize(const CPoint& size) { m_size = size; }
    void setVerticalOffset(int32_t offset) { m_verticalOffset = offset; }
    CLineCollection& outline() { return m_outline; }

    // The line classes of a description; any other name is not part of one (null).
    SERI::IComplexType* create(const std::string& className) override;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;

    static bool isKnownId(int id);

protected:
    void serializeHoopAttributes(SERI::ISerContext& context);

private:
    friend class CHoopPtr;

    // The point in the frame centred on the embroidery field.
    void toCentred(int x, int y, int& cx, int& cy) const;

    uint16_t m_referenceCount = 0;
    CPoint m_size;
    int32_t m_verticalOffset = 0;
    CPoint m_startPoint;
    CPoint m_bobbinChange;
    CPoint m_hoopCentre;
    CLineCollection m_outline;
    CLineCollection m_gridVertical;
    CLineCollection m_gridHorizontal;
    CLineCollection m_crossHair;
    std::vector<CHoopEdge> m_edges;
};

} // namespace HGD
