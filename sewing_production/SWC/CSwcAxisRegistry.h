// The process-wide registry of the logical axes: one axis of each class, created once in a
// fixed order, and the roles through which the coordinate distributor and the thread-tension
// strategies address them without knowing the classes. Two mounts exist: regular sewing, where
// the fabric feed Y carries the stitch length, and stitch-regulator (ZLT) sewing, where the ZLT
// axis takes the feed Y role. Mounting tells the fabric feed X a zero traversing range.
//
// Made on first use and kept until the end of the process; lives on the sewing controller
// thread, where every axis operation runs.
#pragma once

#include <memory>
#include <vector>

namespace SWC
{

class CSwcConfiguration;
class CSwcLogicalAxis;

class CSwcAxisRegistry
{
public:
    // The single registry, made with its axes and mounted for regular sewing on first use.
    static CSwcAxisRegistry& getInstance();
    // Deletes the registry and its axes and resets the axes' class-wide state (moves enabled,
    // sending not suppressed, no pressure sent); the next getInstance makes them afresh. The
    // sewing controller calls it at its termination, so that a later start in this process
    // begins with its own.
    static void destroyInstance();

    ~CSwcAxisRegistry();
    CSwcAxisRegistry(const CSwcAxisRegistry&) = delete;
    CSwcAxisRegistry& operator=(const CSwcAxisRegistry&) = delete;

    // ---- roles (null until mounted) ----
    CSwcLogicalAxis* getNeedlePositionXRole() const { return m_needlePositionXRole; }
    CSwcLogicalAxis* getNeedlePositionYRole() const { return m_needlePositionYRole; }
    CSwcLogicalAxis* getFeedXRole() const { return m_feedXRole; }
    CSwcLogicalAxis* getFeedYRole() const { return m_feedYRole; }
    CSwcLogicalAxis* getNeedleBarClutchRole() const { return m_needleBarClutchRole; }
    // ---- fixed axes ----
    CSwcLogicalAxis* getThreadTensionAxis() const { return m_threadTension; }
    CSwcLogicalAxis* getPresserFootPressureAxis() const { return m_presserFootPressure; }
    CSwcLogicalAxis* getUpperFeedYAxis() const { return m_upperFeedY; }
    CSwcLogicalAxis* getDefaultAxis() const { return m_default; }
    CSwcLogicalAxis* getZltAxis() const { return m_zlt; }
    CSwcLogicalAxis* getFabricFeedXAxis() const { return m_fabricFeedX; }
    CSwcLogicalAxis* getFabricFeedYAxis() const { return m_fabricFeedY; }
    CSwcLogicalAxis* getNeedleBarClutchAxis() const { return m_needleBarClutch; }
    CSwcLogicalAxis* getNeedlePositionXAxis() const { return m_needlePositionX; }
    CSwcLogicalAxis* getNeedlePositionYAxis() const { return m_needlePositionY; }
    // Every axis in creation order.
    const std::vector<CSwcLogicalAxis*>& getAxes() const { return m_axes; }

    // Each answers true when the feed Y role was given an axis.
    bool mountRegularAxes();
    bool mountZltAxes();
    // Tells the axis a zero traversing range at once; the role keeps the axis.
    void retireAxis(CSwcLogicalAxis* axis);

    void setNotifyDifferentMaxTraversingRangeOnly(bool only);
    // The configured settings: notify-different-only for every axis, and the mappings of the
    // thread-tension and presser-foot-pressure axes.
    void configure(const CSwcConfiguration& configuration);

private:
    CSwcAxisRegistry();
    template <class Axis> CSwcLogicalAxis* create();

    std::vector<CSwcLogicalAxis*> m_axes;
    CSwcLogicalAxis* m_zlt = nullptr;
    CSwcLogicalAxis* m_fabricFeedX = nullptr;
    CSwcLogicalAxis* m_fabricFeedY = nullptr;
    CSwcLogicalAxis* m_needleBarClutch = nullptr;
    CSwcLogicalAxis* m_needlePositionX = nullptr;
    CSwcLogicalAxis* m_needlePositionY = nullptr;
    CSwcLogicalAxis* m_presserFootPressure = nullptr;
    CSwcLogicalAxis* m_threadTension = nullptr;
    CSwcLogicalAxis* m_upperFeedY = nullptr;
    CSwcLogicalAxis* m_default = nullptr;

    CSwcLogicalAxis* m_needlePositionXRole = nullptr;
    CSwcLogicalAxis* m_needlePositionYRole = nullptr;
    CSwcLogicalAxis* m_needleBarClutchRole = nullptr;
    CSwcLogicalAxis* m_feedXRole = nullptr;
    CSwcLogicalAxis* m_feedYRole = nullptr;
};

} // namespace SWC
