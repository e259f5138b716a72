// The root of the thread-tension strategies: the shifters, which set the thread-tension axis's
// offset or the pattern's default tension, and the directional-sewing strategies, which set its
// emphasis. It keeps the sewing configuration, looks values up in the two-key correction
// tables (stitch width and stitch length), and measures the stitch: the needle's swing range
// and the largest work feed, from the axes of the axis registry.
//
// A two-key table keeps its rows under the one key 10 x (whole millimetres of width) + length;
// a width between two whole millimetres blends the rows on either side.
//
// Every strategy lives on the sewing controller thread and takes no locks.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"

#include <memory>

namespace PDU
{
class CCorrectionTableHolder;
}

namespace SWC
{

class CSwcConfiguration;
class CSwcLogicalAxis;

class ISwcThreadTensionStrategy
    : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    // A null configuration is a broken invariant.
    explicit ISwcThreadTensionStrategy(CSwcConfiguration* configuration);
    virtual ~ISwcThreadTensionStrategy();
    ISwcThreadTensionStrategy(const ISwcThreadTensionStrategy&) = delete;
    ISwcThreadTensionStrategy& operator=(const ISwcThreadTensionStrategy&) = delete;

    // Positions in mm, the new one already fitted into the allowed needle-bar range.
    virtual void notifyNewNeedlePosition(float oldPosition, float newPosition);
    virtual void notifyNewThreadConsumption(float consumption);
    virtual bool notifyScaleChanged(const PARI::CParameterPtr& changed);
    virtual void activate();

    // The two-key lookup (width aKey1, length aKey2, both mm) in the table, undivided; a null
    // table leaves aValue untouched. A table that is not loaded answers 0.0: callers that must
    // not take that for a value ask isLoaded first.
    void getCorrespondingThreadTensionValue(double aKey1, double aKey2, double& aValue,
                                            const PDU::CCorrectionTableHolder* table) const;

    // The needle's swing (most positive minus most negative position of the needle-position X
    // axis; 5.5 without that axis) and the fabric feed Y's largest work feed (5.0 without it).
    void getNeedleRangeMm(double& out) const;
    void getMaxWorkFeedMm(double& out) const;

    CSwcConfiguration* getConfiguration() const { return m_configuration; }

    // The table with object id 1 from storage; a table storage does not hold is traced once, as
    // a warning naming it, and its users leave the tension uncorrected.
    static std::unique_ptr<PDU::CCorrectionTableHolder> loadTable(const char* name);

protected:
    // The effective value of the processor's control link; false without one or without a
    // number.
    static bool getControlLinkValue(int id, double& out);
    // The effective value of a parameter; false when it is null or has no number.
    static bool getEffectiveValue(const PARI::CParameterPtr& parameter, double& out);
    // Effective SEW_SCALE_X times the needle range, and SEW_SCALE_Y times the largest work feed;
    // 0 when the control link has no value.
    double getStitchWidthMm() const;
    double getStitchLengthMm() const;
    // The registry's thread-tension axis.
    static CSwcLogicalAxis& getThreadTensionAxis();

private:
    CSwcConfiguration* m_configuration;
};

} // namespace SWC
