// A colour block: an intrusive chain of stitch nodes that the block owns, and the thread it is
// sewn with, which is a second face of the same object. Blocks are chained into a design. Used
// on the user interface's thread.
//
// A drawing reads every node of a block at each new zoom or pan, 24 bytes a node with its link:
// the block keeps its nodes' truncated positions and kinds, 16 bits a coordinate (5 bytes a
// node), as a whole walk of its stitch iterator's nextPoints read them, until a node may change.
// Every way to a node that can change it drops them: getFirstNode, getLastNode, setFirstNode and
// clear here, and the stitch iterator's ways to a node (nextNode, currentNode, lastNode).
#pragma once

#include "embroidery/UEPExp/CStitchCoord.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UEPExp
{

// A block's nodes as its stitch iterator's nextPoints hands them out, each position in 16 bits.
struct SBlockPoints
{
    std::vector<int16_t> xs;
    std::vector<int16_t> ys;
    std::vector<uint8_t> kinds;
};

class CStopLayer : public UEPI::IStopLayer, public UEPI::IThreadData
{
public:
    CStopLayer() = default;
    ~CStopLayer() override;
    CStopLayer(const CStopLayer&) = delete;
    CStopLayer& operator=(const CStopLayer&) = delete;

    // Deletes every node.
    void clear() override;
    // Truncated positions; (0, 0, 0, 0) when no node is taken.
    UEPI::CRect& getBoundingRect(UEPI::CRect& out, bool stitchesOnly) override;
    // Walks this block's nodes only.
    UEPI::CIteratorAccess<UEPI::IStitchIterator> createStitchIterator() override;
    UEPI::IThreadData* getThreadData() override { return this; }

    unsigned char getColor1() override { return m_color1; }
    unsigned char getColor2() override { return m_color2; }
    unsigned char getColor3() override { return m_color3; }
    const char* getName() override { return m_name.c_str(); }
    const char* getNumber() override { return m_number.c_str(); }
    const char* getBrand() override { return m_brand.c_str(); }
    void setColor1(unsigned char value) override { m_color1 = value; }
    void setColor2(unsigned char value) override { m_color2 = value; }
    void setColor3(unsigned char value) override { m_color3 = value; }
    // A null text is taken as empty.
    void setName(const char* name) override { m_name = name != nullptr ? name : ""; }
    void setNumber(const char* number) override { m_number = number != nullptr ? number : ""; }
    void setBrand(const char* brand) override { m_brand = brand != nullptr ? brand : ""; }

    // The colours of a design's first block until a thread list names them.
    void setFirstBlockColours();
    // The colours of a block that a colour change starts: each moved on from the block before,
    // so that neighbouring blocks differ without a thread list.
    void setColoursFollowing(CStopLayer& previous);
    // The whole thread of other: colours, name, number and brand.
    void takeThread(CStopLayer& other);

    // A new block with the same thread and a copy of every node; when a node copy fails the
    // copy holds the nodes made so far. Null when the block cannot be made.
    CStopLayer* clone();

    CStopLayer* getNext() const { return m_next; }
    void setNext(CStopLayer* next)
    {
        CStitchCoord::noteStructureChange();
        m_next = next;
    }
    // The first node, which may be changed: the kept points go.
    CStitchCoord* getFirstNode() const
    {
        dropKeptPoints();
        return m_firstNode;
    }
    // The first node for a walk that only reads, and for the stitch iterator, which drops the
    // kept points itself before it hands a node out.
    CStitchCoord* firstNodeKeepingPoints() const { return m_firstNode; }
    void setFirstNode(CStitchCoord* node)
    {
        dropKeptPoints();
        CStitchCoord::noteStructureChange();
        m_firstNode = node;
    }
    // The last node, null when empty (walks the chain); the kept points go.
    CStitchCoord* getLastNode() const;
    int getNodeCount() const;

    // The kept points of the nodes; null while none are kept.
    std::shared_ptr<const SBlockPoints> keptPoints() const { return m_keptPoints; }
    // A walk found a position beyond 16 bits: none are kept until the nodes change.
    bool refusesPoints() const { return m_pointsRefused; }
    // Counts the drops, so that a walk keeps what it read only when no drop came meanwhile.
    uint32_t pointsGeneration() const { return m_pointsGeneration; }
    // How many points the block kept last: room a walk that keeps them makes at once.
    size_t pointsHint() const { return m_pointsHint; }
    // What a whole walk from the first node read (null: a position beyond 16 bits), kept when no
    // drop came since generation.
    void keepPoints(std::shared_ptr<SBlockPoints> points, uint32_t generation) const;
    void dropKeptPoints() const
    {
        m_keptPoints.reset();
        m_pointsRefused = false;
        ++m_pointsGeneration;
    }

private:
    CStopLayer* m_next = nullptr;
    unsigned char m_color1 = 0;
    unsigned char m_color2 = 0;
    unsigned char m_color3 = 0;
    std::string m_name = "Default";
    std::string m_number;
    std::string m_brand;
    CStitchCoord* m_firstNode = nullptr;
    // A cache of what the nodes hold: kept and dropped by const members too.
    mutable std::shared_ptr<const SBlockPoints> m_keptPoints;
    mutable bool m_pointsRefused = false;
    mutable uint32_t m_pointsGeneration = 0;
    mutable size_t m_pointsHint = 0;
};

} // namespace UEPExp
