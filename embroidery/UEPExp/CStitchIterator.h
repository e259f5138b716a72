// The stitch iterator of designs and colour blocks. It walks raw nodes from one of three starts:
// a design (its blocks, then every design chained behind it, as a combined design's list), a
// colour block (it and the blocks behind it in the design), or a node (that chain only). A
// block without nodes ends the walk. nextWithInfo hands the walk out as byte displacements: a
// step to another block or design is a stop, an unflagged node a jump, a flagged node with a
// thread cut a thread cut, else the node's own function. A move longer than 127 units on an
// axis, which normalised stitch data never holds, is handed out as several steps of at most
// 127 units per axis (jumps, the node's own function on the last), so no consumer ever gets a
// truncated byte. The iterator keeps raw pointers into the walked chains, the truncated
// position of the node it stands on and the steps it read ahead, and is valid only while the
// chains and their nodes do not change. A block's own iterator reads the block's kept points in
// nextPoints instead of its nodes, or, while the block keeps none, has the block keep what a whole
// walk in nextPoints from the first node read; a node it hands out (nextNode, currentNode,
// lastNode) may be changed, so that block's kept points go then. One thread.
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
    // A walk mostly hands out steps that an earlier call read ahead; every other step, and the
    // reading of the next steps, is the slow way's. The slow way answers into values of its own,
    // so that the caller's may stay in registers over a whole walk.
    bool nextWithInfo(char& dx, char& dy, int& function) override
    {
        if (m_stepAt < m_stepCount) [[likely]]
        {
            const int at = m_stepAt++;
            dx = m_stepXs[at];
            dy = m_stepYs[at];
            function = m_stepFunctions[at];
            return true;
        }
        char slowDx = 0, slowDy = 0;
        int slowFunction = 0;
        if (!nextWithInfoSlow(slowDx, slowDy, slowFunction))
            return false;
        dx = slowDx;
        dy = slowDy;
        function = slowFunction;
        return true;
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
    // A coordinate whose truncation a step may take as it is, and whose difference to another
    // such one fits 32 bits. One comparison of the magnitude; a NaN fails it too.
    static bool inShortRange(float value) { return std::fabs(value) < 1e9f; }
    // Every other step: block and design changes, the end, long moves handed out in parts; from a
    // node whose truncated position is kept, it first reads the steps ahead.
    bool nextWithInfoSlow(char& dx, char& dy, int& function);
    // Reads ahead, from the node the walk stands on with its kept truncated position, the short
    // moves inside its block onto nodes that do not end the data, as nextWithInfo hands them out,
    // kSteps or up to 7 more; tells how many.
    int readSteps();
    // The walk stands on the node the last step handed out reached, and the steps read ahead
    // beyond it go.
    void leaveSteps();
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

    // Steps read ahead (each one's displacements and function), those handed out, the node they
    // start from and the node the last of them reaches; while there are some, m_node is null (a
    // step of the walk from it first takes the node the steps handed out reached) and
    // m_truncatedX and m_truncatedY hold the last one's position.
    static constexpr int kSteps = 128;
    char m_stepXs[kSteps + 7];
    char m_stepYs[kSteps + 7];
    uint8_t m_stepFunctions[kSteps + 7];
    int m_stepAt = 0;
    int m_stepCount = 0;
    CStitchCoord* m_stepsFrom = nullptr;
    CStitchCoord* m_stepsEnd = nullptr;
};

} // namespace UEPExp
