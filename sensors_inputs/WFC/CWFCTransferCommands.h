// The commands of the radio protocol that the controller never selects: each writes or reads a
// fixed number of bytes and reports executed. They take part in the life cycle only.
//
//     CSendData                       writes 82 bytes: 'T', 'N', then byte i = i + 1 (2..79)
//     CReceiveData                    reads 13 bytes
//     CGetModeInfo                    writes 1 byte
//     CAtmelModeInfo                  reads 7 bytes
//     CFootControlProcessorModeInfo   reads 5 bytes
#pragma once

#include "sensors_inputs/WFC/AWFCCommand.h"

#include <array>
#include <cstdint>

namespace WFC
{

// Writes its Length bytes, then reports executed.
template <uint32_t Length> class TWFCWriteCommand : public AWFCCommand
{
public:
    static constexpr uint32_t LENGTH = Length;
    void executeCommand() override { write(m_bytes.data(), Length); }
    void onWriteDone() override { reportExecuted(); }
    void onReadDone(int) override {}
    const std::array<char, Length>& getBytes() const { return m_bytes; }

protected:
    std::array<char, Length> m_bytes{};
};

// Reads its Length bytes, then reports executed.
template <uint32_t Length> class TWFCReadCommand : public AWFCCommand
{
public:
    static constexpr uint32_t LENGTH = Length;
    void executeCommand() override { read(m_bytes.data(), Length); }
    void onWriteDone() override {}
    void onReadDone(int) override { reportExecuted(); }

private:
    std::array<char, Length> m_bytes{};
};

class CSendData : public TWFCWriteCommand<82>
{
public:
    CSendData()
    {
        m_bytes[0] = 'T';
        m_bytes[1] = 'N';
        for (uint32_t i = 2; i < 80; ++i)
            m_bytes[i] = static_cast<char>(i + 1);
    }
};

class CReceiveData : public TWFCReadCommand<13>
{
};

class CGetModeInfo : public TWFCWriteCommand<1>
{
};

class CAtmelModeInfo : public TWFCReadCommand<7>
{
};

class CFootControlProcessorModeInfo : public TWFCReadCommand<5>
{
};

} // namespace WFC
