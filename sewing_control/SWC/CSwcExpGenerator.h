// An embroidery design in the EXP stitch format, built record by record as bytes and stored
// as an entry of the storage device "MyDesign". The stitch manager's export of the sewing
// pattern drives two of them (one colour, one colour per segment) when the machine changes to
// embroidery.
//
// Moves come in 1/100 of the EXP unit (0.1 mm), relative to the last needle position, with Y
// growing the other way than in EXP. A move beyond MAX_STEP on either axis is split into n
// equal steps (n the smallest count that keeps each step within the limit); the remainder of
// that division is dropped. Each step is converted with a rounding carry per axis, so that
// the fractions of small moves are not lost: the bytes of a design add up to the moves given,
// less the split remainders, within one unit.
//
// saveAs writes the new design before it removes the old one of the same name, so a failed
// write keeps the old design; a failure is reported to the exception manager as a data error
// naming the design. Used on the sewing controller's thread (never the "SDD" or "PLA" thread,
// whose answers saveAs waits for).
#pragma once

#include "serialisation/SERI/ISerializable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SWC
{

class CSwcExpGenerator : public SERI::ISerializable
{
public:
    static constexpr const char* DEVICE_NAME = "MyDesign";
    // The largest move of one record, in the input unit.
    static constexpr int32_t MAX_STEP = 12700;
    // While a design of the same name exists, the new one is written under its name with this
    // suffix and renamed once the old one is gone.
    static constexpr const char* PENDING_SUFFIX = ".new";

    const char* getName() const override { return "CSwcExpGenerator"; }
    // Writes the design's bytes, one unsigned byte each, and nothing else.
    void write(SERI::IOutputStreamer& out) override;
    // A design is never read back into its generator.
    void read(SERI::IInputStreamer&) override {}

    void writeColorChange();
    void writeStitch(int32_t dx, int32_t dy);
    void writeJump(int32_t dx, int32_t dy);
    void writeEnd();

    static void getMonochromeName(std::string& out) { out = "Sew-Stitch-Monochrome"; }
    static void getMultiColorName(std::string& out) { out = "Sew-Stitch-Multi-Color"; }

    // Stores the design as the read-only entry of that name in the root folder of "MyDesign",
    // replacing an entry of the same name; whether it was stored.
    bool saveAs(const std::string& name);

    const std::vector<uint8_t>& getBytes() const { return m_bytes; }

private:
    // Appends one record per step of the move, each the prefix (if any) and the step's bytes.
    void writeMove(int32_t dx, int32_t dy, bool jump);
    // Reports the failure of saveAs to the exception manager; always false.
    static bool saveFailed(const std::string& name, const std::string& why);

    std::vector<uint8_t> m_bytes;
    int32_t m_remainderX = 0;
    int32_t m_remainderY = 0;
};

} // namespace SWC
