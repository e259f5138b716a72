// A walk over stitch nodes. A fresh iterator's first next (or current) shows the first node;
// nextWithInfo hands the stitch data out as signed byte displacements, each with the function
// of the step, and reports the end once with (0, 0, end of data). nextNodes hands out what the
// views of many nodes tell at once, for walks that read every node of a large design.
#pragma once

#include "embroidery/UEPI/IRCIterator.h"
#include "embroidery/UEPI/IStitchCoord.h"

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
};

} // namespace UEPI
