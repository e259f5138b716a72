/*
 * Turns a DST stitch stream into a chain of colour blocks, each holding a linked list of absolute
 * stitch positions. The parser empties the design, skips the header, then sums the relative steps
 * that decodeSteps extracts from three-byte records. It returns null on each path, so the result
 * lies in the design itself and in its read error. Stitches read before an error stay in the
 * design.
 */
#include "embroidery/UEPExp/CDSTDesign.h"

#include "embroidery/UEPI/EStitchFunction.h"
#include "serialisation/SERI/IInputStreamer.h"

#include <new>

namespace UEPExp
{

void CDSTDesign::decodeSteps(uint8_t b0, uint8_t b1, uint8_t b2, int& dx, int& dy)
{
    struct Weight
    {
        uint8_t bit;
        int x;
        int y;
    };
    // Weights of the first byte; the second byte uses the same bits at three times the size. With
    // b0 = 0x05 and b1 = 0x02, dx is 1 + 9 - 3 = 7. Together with the third byte, one record moves
    // at most 1 + 9 + 3 + 27 + 81 = 121 units per axis.
    static constexpr Weight kFirst[] = {{0x80, 0, 1},  {0x40, 0, -1}, {0x20, 0, 9},  {0x10, 0, -9},
                                        {0x08, -9, 0}, {0x04, 9, 0},  {0x02, -1, 0}, {0x01, 1, 0}};
    dx = 0;
    dy = 0;
    for (const Weight& w : kFirst)
    {
        if (b0 & w.bit)
        {
            dx += w.x;
            dy += w.y;
        }
        if (b1 & w.bit)
        {
            dx += 3 * w.x;
            dy += 3 * w.y;
        }
    }
    // The third byte carries only the 81-unit steps; its other bits are control bits.
    if (b2 & 0x20)
        dy += 81;
    if (b2 & 0x10)
        dy -= 81;
    if (b2 & 0x08)
        dx -= 81;
    if (b2 & 0x04)
        dx += 81;
}

CDesign* CDSTDesign::parseStitchStream(SERI::IInputStreamer& stream, int& startX, int& startY)
{
    clear();
    clearReadError();
    int offset = 0;
    bool headerWhole = true;
    for (int block = 0; block < kHeaderSize / 8 && stream.isOk(); ++block)
    {
        char scratch[8];
        const int got = stream.readChars(scratch, 8);
        offset += got > 0 ? got : 0;
        if (got != 8)
        {
            headerWhole = false;
            break;
        }
    }
    // The loop also stops when the stream is no longer ok, which leaves headerWhole true although
    // bytes are lacking.
    if (offset < kHeaderSize)
        headerWhole = false;

    CStopLayer* layer = new (std::nothrow) CStopLayer;
    if (layer == nullptr)
        return nullptr;
    layer->setFirstBlockColours();
    setFirstLayer(layer);
    // A jump at the start position opens the list, so last is never null when the first record is
    // linked.
    CStitchCoord* last = new CStitchCoord(float(startX), float(startY), UEPI::eFunction_Jump);
    if (last == nullptr)
        return nullptr;
    layer->setFirstNode(last);
    if (!headerWhole)
    {
        setReadError("DST", offset, "file ends inside its header");
        invalidateExtents();
        return nullptr;
    }

    int64_t x = startX;
    int64_t y = startY;
    bool ended = false;
    while (stream.isOk())
    {
        unsigned char record[3] = {0, 0, 0};
        const int got = stream.readChars(record, 3);
        if (got != 3)
        {
            if (got > 0)
                setReadError("DST", offset, "file ends inside a record");
            break;
        }
        if (!countStreamRecord("DST", offset))
        {
            ended = true;
            break;
        }
        const uint8_t b0 = record[0], b1 = record[1], b2 = record[2];
        int dx = 0;
        int dy = 0;
        decodeSteps(b0, b1, b2, dx, dy);
        // End record: both vertical 81-unit bits are set and cancel out. It is tested before the
        // position moves, so it adds no stitch.
        if ((b2 & 0xC0) == 0xC0 && b0 == 0 && b1 == 0 && (b2 & 0x30) == 0x30)
        {
            ended = true;
            break;
        }
        x += dx;
        y += dy;
        if (x > kPositionLimit || x < -kPositionLimit || y > kPositionLimit || y < -kPositionLimit)
        {
            setReadError("DST", offset,
                         "position (" + std::to_string(x) + ", " + std::to_string(y) +
                             ") beyond the limit of " + std::to_string(kPositionLimit) + " units");
            ended = true;
            break;
        }
        // Counts whole records only, so a reported offset is where the failing record begins.
        offset += 3;
        const bool control = (b2 & 0x80) != 0;
        auto* node = new CStitchCoord(float(x), float(y),
                                      control ? UEPI::eFunction_Jump : UEPI::eFunction_Design);
        if (node == nullptr)
            return nullptr;
        // A colour change starts a new block with this node; the old block's list ends at its last
        // node.
        if (control && (b2 & 0x40) != 0)
        {
            auto* block = new (std::nothrow) CStopLayer;
            if (block == nullptr)
            {
                delete node;
                return nullptr;
            }
            block->setColoursFollowing(*layer);
            block->setFirstNode(node);
            layer->setNext(block);
            layer = block;
        }
        else
            last->next = node;
        last = node;
    }
    // Keeps an earlier, more exact error, such as a partial record, from being replaced.
    if (!ended && getReadError().empty())
        setReadError("DST", offset, "file ends without an end record");
    invalidateExtents();
    return nullptr;
}

} // namespace UEPExp
