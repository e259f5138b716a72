// The foot's small queries, each one letter answered by a reply of fixed length:
//
//     CGetXYData          'Z'  5 bytes  100 ms  'Z', x, y (signed 16 bits each, high byte
//                                               first); the first reply after reset reports
//                                               (0, 0), every later one the values: xyDataIs
//     CGetLed             'L'  2 bytes  100 ms  'L', then 0 or 1: ledIsOn
//     CGetSurfaceQuality  'Q'  2 bytes  100 ms  'Q', then one byte: ends only
//     CGetPageSize        'S'  2 bytes  100 ms  'S', then the flash page size in words, 1 to
//                                               128 (what one fill command carries): pageSizeIs
//     CGetMode            'J'  1 byte   100 ms  'a' application or 'p' bootloader: modeIs; the
//                                               UART is reset first, and a timeout does not
//                                               reset it again
//     CStartMeasurement   '1'  3 bytes  400 ms  first byte 's': commandDone
//
// Any other reply is traced and goes to the reply-error rule. Used on the stitch-regulator
// subsystem's thread.
#pragma once

#include "stitch_regulator/ASL/CZltCommand.h"

namespace ASL
{

// The shape of a one-letter query with a reply of N bytes.
template <int N> class TZltQuery : public CZltCommand
{
public:
    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override
    {
        begin(callback, executor);
        exchange(&m_request, 1, m_reply, N, m_timeoutMs);
    }
    void onStreamRead() override { checkReply(); }

protected:
    TZltQuery(CZLTReader& reader, CZLTWriter& writer, char letter, int timeoutMs)
        : CZltCommand(reader, writer), m_request(letter), m_timeoutMs(timeoutMs)
    {
    }
    char m_reply[N] = {};

private:
    char m_request;
    int m_timeoutMs;
};

class CGetXYData : public TZltQuery<5>
{
public:
    CGetXYData(CZLTReader& reader, CZLTWriter& writer) : TZltQuery(reader, writer, 'Z', 100) {}
    void checkReply() override;
    // The next reply reports (0, 0).
    void reset() { m_firstReply = false; }
    int getLastX() const { return m_lastX; }
    int getLastY() const { return m_lastY; }

private:
    bool m_firstReply = false;
    int m_lastX = 0;
    int m_lastY = 0;
};

class CGetLed : public TZltQuery<2>
{
public:
    CGetLed(CZLTReader& reader, CZLTWriter& writer) : TZltQuery(reader, writer, 'L', 100) {}
    void checkReply() override;
};

class CGetSurfaceQuality : public TZltQuery<2>
{
public:
    CGetSurfaceQuality(CZLTReader& reader, CZLTWriter& writer) : TZltQuery(reader, writer, 'Q', 100)
    {
    }
    void checkReply() override;
};

class CGetPageSize : public TZltQuery<2>
{
public:
    static constexpr unsigned MAX_WORDS = 128;

    CGetPageSize(CZLTReader& reader, CZLTWriter& writer) : TZltQuery(reader, writer, 'S', 100) {}
    void checkReply() override;
};

class CGetMode : public TZltQuery<1>
{
public:
    CGetMode(CZLTReader& reader, CZLTWriter& writer) : TZltQuery(reader, writer, 'J', 100) {}
    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;
    void checkReply() override;
    // The base rule without the UART reset: execute resets it anyway.
    void onTimeout() override;
};

class CStartMeasurement : public TZltQuery<3>
{
public:
    CStartMeasurement(CZLTReader& reader, CZLTWriter& writer) : TZltQuery(reader, writer, '1', 400)
    {
    }
    void checkReply() override;
};

} // namespace ASL
