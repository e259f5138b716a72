// A design read from a DST stitch file: a 512-byte header that is skipped, then three-byte
// records whose set bits add up to steps of -121 to 121 units per axis, with the kind (stitch,
// jump, colour change, end) in the third byte. Everything but the parser is the design's. A
// file cut short inside its header or a record, or without an end record, is read as far as
// it goes and reported as truncated; positions beyond ±2^24 units end the read the same way.
// Used on the user interface's thread.
#pragma once

#include "embroidery/UEPExp/CDesign.h"

namespace UEPExp
{

class CDSTDesign : public CDesign
{
public:
    static constexpr int kHeaderSize = 512;

    explicit CDSTDesign(OMThread* workerThread = nullptr) : CDesign(workerThread) {}
    ~CDSTDesign() override = default;

    // Reads the whole file from (x, y), which it does not write back; never splits.
    CDesign* parseStitchStream(SERI::IInputStreamer& stream, int& x, int& y) override;

    // The steps of one record, each axis -121 to 121.
    static void decodeSteps(uint8_t b0, uint8_t b1, uint8_t b2, int& dx, int& dy);
};

} // namespace UEPExp
