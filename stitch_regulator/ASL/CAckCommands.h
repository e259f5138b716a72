// The foot's action commands: each writes its request and is answered by the single byte 0x06
// (ACK), reported as commandDone; any other byte is a rejected reply (traced, reply-error rule).
// The request of CSetAddress, CSetLed and CCommand is class-wide: set by its class-wide setter
// before the command is queued, one copy for all objects of the class. Used on the
// stitch-regulator subsystem's thread.
//
//     CStartBootloaderMode   'P'                        100 ms   the foot runs its bootloader
//     CSetAddress            0x40, high, low            100 ms   the word address (UART reset
//     first) CSetLed                'l', 1 or 0                100 ms CPageWrite             'm'
//     600 ms   the filled buffer into flash CCommand               the command byte ('e')     500
//     ms   'e' erases the flash CStartApplication      'Z'                        500 ms   the
//     bootloader starts the application
#pragma once

#include "stitch_regulator/ASL/CZltCommand.h"

#include <cstdint>

namespace ASL
{

class CAckCommand : public CZltCommand
{
public:
    static constexpr char ACK = 0x06;

    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;
    void onStreamRead() override { checkReply(); }
    void checkReply() override;

protected:
    CAckCommand(CZLTReader& reader, CZLTWriter& writer, const char* name, int timeoutMs,
                bool resetFirst = false)
        : CZltCommand(reader, writer), m_name(name), m_timeoutMs(timeoutMs),
          m_resetFirst(resetFirst)
    {
    }
    virtual const char* request() const = 0;
    virtual int requestLength() const = 0;

private:
    const char* m_name;
    int m_timeoutMs;
    bool m_resetFirst;
    char m_reply[1] = {};
};

// An action command whose request never changes.
template <char LETTER> class TFixedAckCommand : public CAckCommand
{
public:
    using CAckCommand::CAckCommand;

protected:
    const char* request() const override { return &s_request; }
    int requestLength() const override { return 1; }

private:
    static constexpr char s_request = LETTER;
};

class CStartBootloaderMode : public TFixedAckCommand<'P'>
{
public:
    CStartBootloaderMode(CZLTReader& reader, CZLTWriter& writer)
        : TFixedAckCommand(reader, writer, "CStartBootloaderMode", 100)
    {
    }
};

class CPageWrite : public TFixedAckCommand<'m'>
{
public:
    CPageWrite(CZLTReader& reader, CZLTWriter& writer)
        : TFixedAckCommand(reader, writer, "CPageWrite", 600)
    {
    }
};

class CStartApplication : public TFixedAckCommand<'Z'>
{
public:
    CStartApplication(CZLTReader& reader, CZLTWriter& writer)
        : TFixedAckCommand(reader, writer, "CStartApplication", 500)
    {
    }
};

class CSetAddress : public CAckCommand
{
public:
    CSetAddress(CZLTReader& reader, CZLTWriter& writer)
        : CAckCommand(reader, writer, "CSetAddress", 100, true)
    {
    }
    // The request becomes 0x40, address >> 8, address & 0xFF.
    static void setAddress(uint16_t wordAddress);

protected:
    const char* request() const override { return s_request; }
    int requestLength() const override { return 3; }

private:
    static char s_request[3];
};

class CSetLed : public CAckCommand
{
public:
    CSetLed(CZLTReader& reader, CZLTWriter& writer) : CAckCommand(reader, writer, "CSetLed", 100) {}
    // The request becomes 'l', then 1 when on and 0 otherwise.
    static void setLed(bool on);

protected:
    const char* request() const override { return s_request; }
    int requestLength() const override { return 2; }

private:
    static char s_request[2];
};

class CCommand : public CAckCommand
{
public:
    static constexpr char CHIP_ERASE = 'e';

    CCommand(CZLTReader& reader, CZLTWriter& writer) : CAckCommand(reader, writer, "CCommand", 500)
    {
    }
    static void setCommandByte(char command);

protected:
    const char* request() const override { return &s_request; }
    int requestLength() const override { return 1; }

private:
    static char s_request;
};

} // namespace ASL
