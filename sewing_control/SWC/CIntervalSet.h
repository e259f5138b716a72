// The allowed ranges of a needle-bar position: a list of borders, each opening (+1) or closing
// (-1) a range, built from a flat list of values that open and close ranges in turn. The
// sewing controller, the processor's stitch snapshot and the user interface ask whether a
// position lies inside, and the coordinate distributor moves a needle position that lies
// outside to the nearest allowed one. A plain value object; used on whichever thread owns it.
#pragma once

#include <vector>

namespace SWC
{

class CIntervalSet
{
public:
    struct CBorder
    {
        double position;
        int delta;
    };

    // Replaces the borders with one per value, in list order: the first opens (+1), the
    // second closes (-1), the third opens and so on. The list is expected in ascending order.
    void build(const std::vector<double>& values);

    // Walks the borders up to x with a running sum of their deltas: x is inside while the sum
    // is at least 1, and a border that x lies on counts as inside. A border above x ends the
    // walk, so borders out of order hide what follows them.
    bool contains(double x) const;

    // Moves x, when it lies outside, to the nearest allowed position: into a gap's nearer
    // neighbour, margin inside its end (a tie goes to the lower range); below the first or
    // above the last range, margin inside that range's end, or the range's middle when the
    // range is narrower than the margin. Always true; x may still lie outside afterwards (a
    // margin wider than the neighbouring range). Expects a list that isValidRangeList accepts.
    bool moveIntoRange(double& x, const double& margin) const;

    // Whether the list can be read as ranges: an even count of finite values in ascending
    // order (a range may end where the next begins). The empty list is valid.
    static bool isValidRangeList(const std::vector<double>& values);

    const std::vector<CBorder>& getBorders() const { return m_borders; }

private:
    std::vector<CBorder> m_borders;
};

} // namespace SWC
