// The stitch iterator of designs and colour blocks. It walks raw nodes from one of three starts:
// a design (its blocks, then every design chained behind it, as a combined design's list), a
// colour block (it and the blocks behind it in the design), or a node (that chain only). A
// block without nodes ends the walk. nextWithInfo hands the walk out as byte displacements: a
// step to another block or design is a stop, an unflagged node a jump, a flagged node with a
// thread cut a thread cut, else the node's own function. A move longer than 127 units on an
// axis, which normalised stitch data never holds, is handed out as several steps of at most
// 127 units per axis (jumps, the node's own function on the last), so no consumer ever gets a
// truncated byte. The iterator keeps raw pointers into the walked chains, and the truncated
// position of the node it stands on, and is valid only while the chains and their nodes do not
// change. A block's own iterator reads the block's kept points in nextPoints instead of its
// nodes, or, while the block keeps none, has the block keep what a whole walk in nextPoints from
// the first node read; a node it hands out (nextNode, currentNode, lastNode) may be changed, so
// that block's kept points go then. One thread.
#pragma once

#include "embroidery/UEPExp/CStitchCoord.h"
#include "embroidery/UEPI/CIteratorAccess.h"
#include "embroidery/UEPI/CTransformation.h"
#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IStitchIterator.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace UEPExp
{

class CDesign;
class CStopLayer;
struct SBlockPoints;

// A node position truncated toward zero; values beyond the 32-bit range (only reachable
// through transformations) are clamped, and a NaN counts as 0.
int32_t truncatePosition(float value);

// The handle of a freshly made iterator (count 0), empty when it could not be made.
template <class TInterface, class TIterator>
UEPI::CIteratorAccess<TInterface> makeIteratorAccess(TIterator* iterator)
{
    UEPI::CIteratorAccess<TInterface> local(iterator);
    UEPI::CIteratorAccess<TInterface> result(local);
    return result;
}

class CStitchIterator final : public UEPI::IStitchIterator
{
public:
    // The view of one node.
    class CStitchWrapper : public UEPI::IStitchCoord
    {
    public:
        bool isStitch() override;
        UEPI::EStitchFunction getFunction() override;
        void getPosition(float& x, float& y) override;
        bool isThreadCut() override;

        CStitchCoord* node = nullptr;
    };

    explicit CStitchIterator(CDesign* start);
    explicit CStitchIterator(CStopLayer* start);
    // With block, start is that block's first node and the walk may read its kept points.
    explicit CStitchIterator(CStitchCoord* start, const CStopLayer* block = nullptr);

    void destroy() override { delete this; }
    int getCount() override;
    UEPI::IStitchCoord* current() override;
    UEPI::IStitchCoord* next() override;
    int nextNodes(UEPI::SStitchNode* nodes, int capacity) override;
    int nextPoints(int32_t* xs, int32_t* ys, uint8_t* kinds, int capacity) override;
    // The step inside a block with a short move is inline: it is what a walk mostly does. It
    // starts from the node that the last step reached with a short move, whose truncated
    // position it kept, and takes a short move onto a node that does not end the data; every
    // other step is the slow way's.
    bool nextWithInfo(char& dx, char& dy, int& function) override
    {
        CStitchCoord* previous = m_node;
        if (previous == m_truncatedNode && previous != nullptr) [[likely]]
        {
            CStitchCoord* node = previous->next;
            if (node != nullptr && node->function != UEPI::eFunction_EndOfData &&
                inShortRange(node->x) && inShortRange(node->y))
            {
                const int32_t x = static_cast<int32_t>(node->x);
                const int32_t y = static_cast<int32_t>(node->y);
                const int32_t moveX = x - m_truncatedX;
                const int32_t moveY = y - m_truncatedY;
                if (moveX >= -127 && moveX <= 127 && moveY >= -127 && moveY <= 127) [[likely]]
                {
                    m_node = node;
                    keepTruncated(node, x, y);
                    dx = static_cast<char>(moveX);
                    dy = static_cast<char>(moveY);
                    function = !node->hasStitchFlag() ? int(UEPI::eFunction_Jump)
                               : node->isThreadCut()  ? int(UEPI::eFunction_ThreadCut)
                                                      : int(node->function);
                    return true;
                }
            }
        }
        return nextWithInfoSlow(dx, dy, function);
    }

    // Back to the start element.
    void reset();
    // The current node, then steps on; null at the end.
    CStitchCoord* nextNode();
    // Stitch list preparation over the walk; each starts and ends at the start element.
    // Deletes every node without the stitch flag (connecting and splitting moves).
    void stripNonStitches();
    // With connectBlocks, a block of two nodes or more that does not begin where the previous
    // block ended gets a jump there in front; then every move longer than maxStep on an axis is
    // halved by jumps until it fits. A refused node allocation ends the work early.
    void prepareMoves(int maxStep, bool connectBlocks);
    // Splits the move from a to b (b may lie in the next block) behind a.
    static void splitMove(int maxStep, CStitchCoord* a, CStitchCoord* b);
    // Without enable clears every thread-cut flag; with it flags the last of at least three
    // design stitches before a run of jumps when three design stitches follow the run and the
    // third lies at least 60 units from it.
    void flagThreadCuts(bool enable);
    // Strips the non-stitches, then maps every node (factors must be above 0).
    void transform(const UEPI::CTransformation& transformation);
    // The last node of the walk from the start, null when there is none.
    CStitchCoord* lastNode();

    // The current node without moving.
    CStitchCoord* currentNode();
    CStopLayer* currentLayer() const { return m_layer; }

private:
    // Hands out up to capacity nodes from the current one on, calling emit(node, index) for
    // each (nextNodes and nextPoints, in the source file).
    template <class TEmit, class TEmitFour>
    int walkChains(int capacity, TEmit emit, TEmitFour emitFour);
    void keepTruncated(const CStitchCoord* node, int32_t x, int32_t y)
    {
        m_truncatedNode = node;
        m_truncatedX = x;
        m_truncatedY = y;
    }
    // A coordinate whose truncation the inline step may take as it is.
    // One comparison of the magnitude; a NaN fails it too.
    static bool inShortRange(float value) { return std::fabs(value) < 1e9f; }
    // Every other step: block and design changes, the end, long moves handed out in parts.
    bool nextWithInfoSlow(char& dx, char& dy, int& function);
    // Steps on; tells whether the step left the block or the design.
    CStitchCoord* step(bool& changedBlock);
    // Steps on from the node read last (after kept points, the nodes they stood for are passed).
    CStitchCoord* advance();
    // The walk stands on the node after the kept points handed out, and reads nodes again; a
    // walk that was keeping what it read stops.
    void leaveKeptPoints();
    // The node the walk stands on is about to be handed out and may be changed: the walk reads
    // nodes again and the points its block keeps go.
    void handOutNode();
    // A batch that nextPoints read from the nodes into the points being kept; at the end of the
    // walk the block keeps them.
    void keepRead(const int32_t* xs, const int32_t* ys, const uint8_t* kinds, int count, bool end);

    CDesign* m_design = nullptr;
    CStitchCoord* m_node = nullptr;
    CStopLayer* m_layer = nullptr;
    CDesign* m_startDesign = nullptr;
    CStitchCoord* m_startNode = nullptr;
    CStopLayer* m_startLayer = nullptr;
    CStitchWrapper m_view;
    // The block whose kept points nextPoints may read, those points while it does, and how many
    // of them it handed out (m_node stays on the node before them).
    const CStopLayer* m_block = nullptr;
    std::shared_ptr<const SBlockPoints> m_kept;
    int m_keptAt = 0;
    // The points read so far by a walk that the block is to keep, the block's generation when it
    // began, and the or of every value moved into 0..65535 (above when one does not fit).
    std::shared_ptr<SBlockPoints> m_keeping;
    uint32_t m_keepingGeneration = 0;
    uint32_t m_keepingSpread = 0;

    // A long move being handed out in parts.
    int64_t m_pendingDx = 0;
    int64_t m_pendingDy = 0;
    int64_t m_pendingParts = 0;
    int64_t m_pendingDone = 0;
    int m_pendingFunction = 0;

    // The node a step reached last with a short move, while the walk stands on it (any other
    // move of the walk clears it), and its truncated position.
    const CStitchCoord* m_truncatedNode = nullptr;
    int32_t m_truncatedX = 0;
    int32_t m_truncatedY = 0;
};

} // namespace UEPExp
