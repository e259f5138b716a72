// A walk over stitch nodes. A fresh iterator's first next (or current) shows the first node;
// nextWithInfo hands the stitch data out as signed byte displacements, each with the function
// of the step, and reports the end once with (0, 0, end of data). nextNodes hands out what the
// views of many nodes tell at once, for walks that read every node of a large design; nextPoints
// the same with the positions truncated to whole units, for walks that map every node to a pixel.
#pragma once

#include "embroidery/UEPI/IRCIterator.h"
#include "embroidery/UEPI/IStitchCoord.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace UEPI
{

// What the view of one node tells.
struct SStitchNode
{
    float x;
    float y;
    bool stitch;
    bool threadCut;
};

// What nextPoints tells of a node besides its position: bits of these values.
enum EStitchPointKind : uint8_t
{
    eStitchPoint_Stitch = 1,
    eStitchPoint_ThreadCut = 2,
};

// A node position truncated toward zero; beyond the int range clamped, a NaN as 0.
inline int32_t truncatedPoint(float value)
{
    if (value > -2147483648.0f && value < 2147483647.0f) [[likely]]
        return static_cast<int32_t>(value);
    if (std::isnan(value))
        return 0;
    return value < 0.0f ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

class IStitchIterator : public IRCIterator
{
public:
    ~IStitchIterator() override = default;
    void destroy() override = 0;
    // The number of elements from the start, whatever the position.
    virtual int getCount() = 0;
    // The element at the position without moving; null at the end.
    virtual IStitchCoord* current() = 0;
    // The element at the position, then moves on; null at the end.
    virtual IStitchCoord* next() = 0;
    // False once the end was reported; the outputs are then unchanged.
    virtual bool nextWithInfo(char& dx, char& dy, int& function) = 0;
    // The nodes that up to capacity calls of next would show, written into nodes; the count
    // written, less than capacity only at the end. An iterator that keeps its nodes itself
    // hands them out without a call per node.
    virtual int nextNodes(SStitchNode* nodes, int capacity)
    {
        int count = 0;
        while (count < capacity)
        {
            IStitchCoord* node = next();
            if (node == nullptr)
                break;
            SStitchNode& out = nodes[count++];
            node->getPosition(out.x, out.y);
            out.stitch = node->isStitch();
            out.threadCut = node->isThreadCut();
        }
        return count;
    }
    // What nextNodes would hand out, as three arrays of up to capacity values each: the position
    // truncated (truncatedPoint) and the kind (eStitchPoint_* bits, the thread-cut bit whatever
    // the stitch bit). The count written, less than capacity only at the end.
    virtual int nextPoints(int32_t* xs, int32_t* ys, uint8_t* kinds, int capacity)
    {
        constexpr int kChunk = 64;
        SStitchNode chunk[kChunk];
        int count = 0;
        while (count < capacity)
        {
            const int asked = capacity - count < kChunk ? capacity - count : kChunk;
            const int got = nextNodes(chunk, asked);
            for (int i = 0; i < got; ++i, ++count)
            {
                xs[count] = truncatedPoint(chunk[i].x);
                ys[count] = truncatedPoint(chunk[i].y);
                kinds[count] =
                    static_cast<uint8_t>((chunk[i].stitch ? eStitchPoint_Stitch : 0) |
                                         (chunk[i].threadCut ? eStitchPoint_ThreadCut : 0));
            }
            if (got < asked)
                break;
        }
        return count;
    }
};

} // namespace UEPI
