// The point "KrAtmelOutputPoint": the simulated microcontroller on the IIC bus. The machine
// software's microcontroller link polls its status frame for the lower-thread counter and talks
// to its bootloader through ioctl3 transactions.
//
// Status frame (read, 8 bytes or more): 00 00 10 05, then the counter + 10000 as a 32-bit
// little-endian number, the rest 0. The counter is LtoAbCounter's value; when that goes back,
// 255 is added to an offset and counting restarts from it, so the reported number never falls.
//
// Bootloader transaction (ioctl3): the command is the first byte, the answer is written over the
// start of the buffer. 0x40 lo hi selects (and makes) the 64-byte page at that address; "M" n
// data writes n bytes at the start of the page and answers n, the address and the address + n;
// "R" answers the next two bytes of the page; "A" the version "A0100"; "S" "S" 0x40; "L", "w"
// echo; "e", "m" answer 0x06; other commands answer nothing. A transaction that does not fit its
// buffer, an "M" beyond 64 bytes, or an "R" without a page or past its end changes nothing and
// completes with onStreamError: any bytes may arrive here.
//
// Calls come from the link's thread; the point's own lock guards its pages and counters.
#pragma once

#include "emulator/PFE/CIicDeviceOutputPoint.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

namespace PFE
{

class CKrAtmelOutputPoint : public CIicDeviceOutputPoint
{
public:
    static constexpr uint32_t kPageSize = 64;
    static constexpr uint32_t kStatusSize = 8;
    static constexpr int kErrorCode = -1;

    const char* getName() const override { return "KrAtmelOutputPoint"; }

    // PointId, Description, then BobbinCaseCover, HookSwingPosition, LtoAbCounter, LtoCSignal.
    void resolveOperands() override;

    // Not a memory: asking is a broken invariant.
    uint32_t getSize() override;
    void ioctl3(char* buffer, uint32_t length, IOPI::IStreamerClientCB* client) override;
    // The status frame; the offset is of no meaning.
    void read(uint32_t offset, char* buffer, uint32_t length,
              IOPI::IStreamerClientCB* client) override;
    // Accepted and ignored; no completion.
    void write(uint32_t, const char*, uint32_t, IOPI::IStreamerClientCB*) override {}

private:
    struct CPage
    {
        uint16_t address = 0;
        std::array<unsigned char, kPageSize> data{};
    };

    // The answer's length, or -1 when the transaction is refused.
    int transact(unsigned char* buffer, uint32_t length);

    std::string m_version = "A0100";
    CExpression* m_counter = nullptr;
    int32_t m_lastCounter = 0;
    int32_t m_counterOffset = 0;
    uint16_t m_pageIndex = 0;
    std::map<uint16_t, CPage> m_pages;
    CPage* m_currentPage = nullptr;
    std::mutex m_mutex;
};

} // namespace PFE
