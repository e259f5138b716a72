// Hands the embroidery module the stitch records of the design to embroider: one record of
// three bytes per stitch in a buffer that copies of the data share (one record {0, 0, 3} when
// running is no longer allowed). The records are filled before the message is sent.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

class CMsgEbyInitializeStitchData : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgEbyInitializeStitchData, 4)

public:
    // A handle to a shared buffer of stitch records; copies share the buffer, the last one
    // frees it. The count is changed under the buffer's own mutex, so copies may live on
    // different threads.
    class CData
    {
    public:
        class CDataShared
        {
        public:
            explicit CDataShared(uint32_t count);
            virtual ~CDataShared();
            CDataShared(const CDataShared&) = delete;
            CDataShared& operator=(const CDataShared&) = delete;

            CMutex mutex;
            uint32_t count;
            uint8_t* records;
            int32_t refCount = 1;
        };

        // A new buffer of count records, all bytes 0; a count of 0 is a broken invariant.
        explicit CData(uint32_t count);
        CData(const CData& other);
        CData& operator=(const CData&) = delete;
        virtual ~CData();

        bool isValid() const { return m_shared != nullptr && m_shared->records != nullptr; }
        uint32_t getCount() const { return m_shared->count; }
        // An index at or above the count is a broken invariant.
        void setByte0(uint32_t index, uint8_t value) { setByte(index, 0, value); }
        void setByte1(uint32_t index, uint8_t value) { setByte(index, 1, value); }
        void setByte2(uint32_t index, uint8_t value) { setByte(index, 2, value); }
        uint8_t getByte(uint32_t index, uint32_t which) const;

    private:
        void setByte(uint32_t index, uint32_t which, uint8_t value);

        CDataShared* m_shared;
    };

    // The message shares the buffer of data.
    explicit CMsgEbyInitializeStitchData(const CData& data) : m_data(data) {}

    // The records, for the module that embroiders them.
    const CData& getData() const { return m_data; }

private:
    CData m_data;
};

} // namespace MSBI
