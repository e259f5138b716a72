// The operator's answer to the message box with the same number.
#pragma once

#include "runtime/MSBI/CMsg.h"

#include <cstdint>

namespace MSBI
{

class CMsgUIMessageBoxResult : public CMsg
{
    MSBI_BUS_MESSAGE(CMsgUIMessageBoxResult, 46)

public:
    CMsgUIMessageBoxResult(int32_t number, int32_t answer) : m_answer(answer), m_number(number) {}

    int32_t getAnswer() const { return m_answer; }
    int32_t getNumber() const { return m_number; }

private:
    int32_t m_answer;
    int32_t m_number;
};

} // namespace MSBI
