// Walks colour blocks: from a design, its blocks and then those of the designs chained behind
// it; from a block, that block chain only. selectByThreads computes the order in which blocks
// with equal threads (name, number and colours) can follow each other: a later block joins an
// earlier one unless a 50-unit piece of its stitch path touches a piece of a block in between.
// A card's design may have hundreds of thousands of blocks, all near one another: the order is
// found in one walk in design order, each block asking a tree of every block's pieces for the
// latest group a piece it touches went to, never by going over the blocks in between. One
// thread.
#pragma once

#include "embroidery/UEPI/CRect.h"
#include "embroidery/UEPI/IStopLayerIterator.h"

#include <vector>

namespace UEPExp
{

class CDesign;
class CStopLayer;

class CStopLayerIterator : public UEPI::IStopLayerIterator
{
public:
    // Largest width or height of a piece of a block's stitch path.
    static constexpr int kPieceSize = 50;

    explicit CStopLayerIterator(CDesign* start);
    explicit CStopLayerIterator(CStopLayer* start);

    void destroy() override { delete this; }
    int getCount() override;
    // Fills order with every block index from the position on, grouped; true when any block
    // can move. The blocks are not changed; the iterator is reset.
    bool selectByThreads(std::vector<int>& order) override;
    UEPI::IStopLayer* current() override;
    UEPI::IStopLayer* next() override;

    void reset();
    CStopLayer* nextLayer();
    // Thread names, numbers and the three colours are equal.
    static bool equalThreads(CStopLayer* a, CStopLayer* b);
    // Appends the rectangles that cover the block's stitch path piece by piece.
    static void computeSubRects(CStopLayer* block, std::vector<UEPI::CRect>& out);

private:
    CDesign* m_design = nullptr;
    CStopLayer* m_layer = nullptr;
    CDesign* m_startDesign = nullptr;
    CStopLayer* m_startLayer = nullptr;
};

} // namespace UEPExp
