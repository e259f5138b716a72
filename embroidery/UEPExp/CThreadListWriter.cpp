#include "embroidery/UEPExp/CThreadListWriter.h"

#include "embroidery/UEPExp/UEPTraceZone.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IStopLayerIterator.h"
#include "embroidery/UEPI/IThreadData.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "serialisation/BTI/CByteArray.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace UEPExp
{

namespace
{

constexpr int kHeaderSize = 16;
constexpr int kRecordFixedSize = 9; // length, index, three colours, number

// The number text as the 16-bit thread number: a leading decimal integer, 0 when there is none;
// one that does not fit is written as 0 and said so.
uint16_t threadNumber(const char* text, int index)
{
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text)
        return 0;
    if (errno == ERANGE || value < 0 || value > 0xFFFF)
    {
        traceDesignWarning("thread list: number \"" + std::string(text) + "\" of colour block " +
                           std::to_string(index) + " does not fit 16 bits, written as 0");
        return 0;
    }
    return static_cast<uint16_t>(value);
}

void put16(std::vector<unsigned char>& out, std::size_t at, unsigned value)
{
    out[at] = static_cast<unsigned char>((value >> 8) & 0xFF);
    out[at + 1] = static_cast<unsigned char>(value & 0xFF);
}

} // namespace

std::vector<unsigned char> CThreadListWriter::write(UEPI::IStopLayerIterator& blocks)
{
    std::vector<UEPI::IThreadData*> threads;
    std::size_t total = kHeaderSize;
    int skipped = 0;
    while (UEPI::IStopLayer* block = blocks.next())
    {
        UEPI::IThreadData* thread = block->getThreadData();
        const std::size_t size = kRecordFixedSize + std::strlen(thread->getName()) + 1 +
                                 std::strlen(thread->getBrand()) + 1;
        if (skipped > 0 || static_cast<int>(threads.size()) == kMaxRecords ||
            total + size > kMaxBytes)
        {
            ++skipped;
            continue;
        }
        threads.push_back(thread);
        total += size;
    }
    if (skipped > 0)
        traceDesignWarning("thread list: " + std::to_string(skipped) +
                           " colour blocks left out beyond the limit of " +
                           std::to_string(kMaxRecords) + " records or " +
                           std::to_string(kMaxBytes) + " bytes");

    std::vector<unsigned char> out(total, 0);
    out[3] = 1;
    out[7] = 8;
    put16(out, 10, static_cast<unsigned>(total - 8));
    out[15] = static_cast<unsigned char>(threads.size());
    std::size_t at = kHeaderSize;
    for (std::size_t i = 0; i < threads.size(); ++i)
    {
        UEPI::IThreadData* thread = threads[i];
        const std::size_t nameLength = std::strlen(thread->getName());
        const std::size_t brandLength = std::strlen(thread->getBrand());
        const std::size_t length = kRecordFixedSize + nameLength + 1 + brandLength + 1;
        // The length field counts the fixed part as 11 with the two NUL bytes.
        put16(out, at, static_cast<unsigned>(11 + nameLength + brandLength));
        put16(out, at + 2, static_cast<unsigned>(i + 1));
        out[at + 4] = thread->getColor3();
        out[at + 5] = thread->getColor2();
        out[at + 6] = thread->getColor1();
        put16(out, at + 7, threadNumber(thread->getNumber(), static_cast<int>(i + 1)));
        std::memcpy(&out[at + 9], thread->getName(), nameLength);
        std::memcpy(&out[at + 10 + nameLength], thread->getBrand(), brandLength);
        at += length;
    }
    return out;
}

PARI::CParameterPtr CThreadListWriter::createThreadList(UEPI::IStopLayerIterator& blocks)
{
    const std::vector<unsigned char> bytes = write(blocks);
    auto* array = new BTI::CByteArray(bytes.data(), static_cast<uint16_t>(bytes.size()));
    auto* value = new PARI::CVariant(array);
    return PARI::CParameterPtr(new PARI::CParameter(PARI::EBY_DESIGN_COLOR_INFORMATION, value));
}

} // namespace UEPExp
