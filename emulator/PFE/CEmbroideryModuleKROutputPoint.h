// The point "EmbroideryModuleKROutputPoint": an embroidery module with a framed protocol on its
// serial line, answering each command inside the machine software's write. Frames end in an
// XOR check. A move ("D" or "M" with X and Y) is acknowledged at once and its answer frame is
// held until EFControl (the module's motion, driven by the simulation) is 0: when it is 0
// already the frame follows at once, otherwise it is pushed from the propagation that sets
// EFControl back to 0, and again at every later return to 0 until another move replaces it.
// Commands it does not know are answered NAK (0x15), since any bytes may arrive here. A
// disconnected module is silent.
//
// Nested nodes: Connected, HoopType, EFControl. The point's graph value is EFControl's.
#pragma once

#include "emulator/PFE/CUartOutputPoint.h"

#include <mutex>
#include <string>

namespace PFE
{

class CEmbroideryModuleKROutputPoint : public CUartOutputPoint
{
public:
    static constexpr char kAck = 0x06;
    static constexpr char kNak = 0x15;

    CEmbroideryModuleKROutputPoint() { m_pendingFrame.reserve(8); }

    const char* getName() const override { return "EmbroideryModuleKROutputPoint"; }
    void resolveOperands() override;
    // EFControl's value; at 0 the held move answer goes out.
    double calculate() override;

    int getX() const { return m_x; }
    int getY() const { return m_y; }

    // The XOR of the bytes.
    static char check(const std::string& bytes, std::size_t from, std::size_t to);

protected:
    void onWritten(int length) override;

private:
    // Answers of one command.
    std::string process(const std::string& command, bool& move);

    CExpression* m_connected = nullptr;
    CExpression* m_hoopType = nullptr;
    CExpression* m_efControl = nullptr;
    std::string m_pendingFrame;
    int m_x = 0;
    int m_y = 0;
    // The pending frame: the writer's thread and the propagating thread.
    std::mutex m_frameMutex;
};

// The point "EmbroideryModuleANSOutputPoint": a minimal module that acknowledges a handful of
// one-letter commands; others are answered NAK. Nested nodes: Connected, HoopType, EFControl
// (read, not used). Its graph value is 0.
class CEmbroideryModuleANSOutputPoint : public CUartOutputPoint
{
public:
    const char* getName() const override { return "EmbroideryModuleANSOutputPoint"; }
    void resolveOperands() override;

protected:
    void onWritten(int length) override;
};

} // namespace PFE
