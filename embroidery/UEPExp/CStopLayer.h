// A colour block: an intrusive chain of stitch nodes that the block owns, and the thread it is
// sewn with, which is a second face of the same object. Blocks are chained into a design. Used
// on the user interface's thread.
#pragma once

#include "embroidery/UEPExp/CStitchCoord.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"

#include <string>

namespace UEPExp
{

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
    void setNext(CStopLayer* next) { m_next = next; }
    CStitchCoord* getFirstNode() const { return m_firstNode; }
    void setFirstNode(CStitchCoord* node) { m_firstNode = node; }
    // The last node, null when empty (walks the chain).
    CStitchCoord* getLastNode() const;
    int getNodeCount() const;

private:
    CStopLayer* m_next = nullptr;
    unsigned char m_color1 = 0;
    unsigned char m_color2 = 0;
    unsigned char m_color3 = 0;
    std::string m_name = "Default";
    std::string m_number;
    std::string m_brand;
    CStitchCoord* m_firstNode = nullptr;
};

} // namespace UEPExp
