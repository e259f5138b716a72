#include "emulator/PFE/CEmbroideryModuleKROutputPoint.h"

namespace PFE
{

namespace
{

const char* const kRoles[] = {"Connected", "HoopType", "EFControl"};

std::string takeCommand(CUartOutputPoint::CStreamWriter& writer, int length)
{
    std::string command(static_cast<std::size_t>(length), '\0');
    writer.take(command.data(), length);
    return command;
}

} // namespace

char CEmbroideryModuleKROutputPoint::check(const std::string& bytes, std::size_t from,
                                           std::size_t to)
{
    char sum = 0;
    for (std::size_t i = from; i < to && i < bytes.size(); ++i)
    {
        sum = static_cast<char>(sum ^ bytes[i]);
    }
    return sum;
}

void CEmbroideryModuleKROutputPoint::resolveOperands()
{
    CUartOutputPoint::resolveOperands();
    m_connected = &getSubExpression(kRoles[0]);
    m_hoopType = &getSubExpression(kRoles[1]);
    m_efControl = &getSubExpression(kRoles[2]);
    // Only the motion recalculates the point, and so releases a held answer.
    appendOperand(*m_efControl);
}

double CEmbroideryModuleKROutputPoint::calculate()
{
    const double value = m_efControl->getValue();
    if (value == 0.0 && m_connected->getValue() != 0.0)
    {
        std::string frame;
        {
            std::lock_guard<std::mutex> lock(m_frameMutex);
            frame = m_pendingFrame;
        }
        if (!frame.empty())
        {
            answer(frame);
        }
    }
    return value;
}

void CEmbroideryModuleKROutputPoint::onWritten(int length)
{
    const std::string command = takeCommand(writer(), length);
    if (command.empty() || m_connected->getValue() == 0.0)
    {
        return;
    }
    bool move = false;
    const std::string answers = process(command, move);
    if (!answers.empty())
    {
        answer(answers);
    }
    if (move && m_efControl->getValue() == 0.0)
    {
        std::string frame;
        {
            std::lock_guard<std::mutex> lock(m_frameMutex);
            frame = m_pendingFrame;
        }
        answer(frame);
    }
}

std::string CEmbroideryModuleKROutputPoint::process(const std::string& command, bool& move)
{
    const std::string ack(1, kAck);
    const std::string nak(1, kNak);
    const auto z = [](std::size_t n) { return std::string(n, '\0'); };
    const auto frame = [](std::string f) {
        f += check(f, 0, f.size());
        return f;
    };
    switch (command[0])
    {
    case 'C':
    case 'H':
        m_x = 1671;
        m_y = 2000;
        return ack + (command[0] == 'C' ? "c" : "h") + z(2);
    case 'D':
    case 'M':
    {
        if (command.size() < 5)
        {
            return nak;
        }
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(command[i]); };
        m_x = byte(1) * 256 + byte(2);
        m_y = byte(3) * 256 + byte(4);
        std::string f = std::string(1, command[0] == 'D' ? 'd' : 'm') + command.substr(1, 4) +
                        z(command[0] == 'D' ? 2 : 3);
        {
            std::lock_guard<std::mutex> lock(m_frameMutex);
            m_pendingFrame = frame(f);
        }
        move = true;
        return ack;
    }
    case 'E':
        return {};
    case 'F':
    {
        const double hoop = m_hoopType->getValue();
        char code = 0;
        for (int known : {5, 7, 9, 10, 11, 13, 14, 15})
        {
            if (hoop == known)
            {
                code = static_cast<char>(known);
            }
        }
        return std::string{'f', code};
    }
    case 'G':
        return "g" + z(5);
    case 'I':
    {
        const std::string text = "i010005";
        return text + check(text, 0, text.size());
    }
    case 'L':
    {
        const int n = command.size() >= 2 ? static_cast<unsigned char>(command[1]) : 0;
        std::string text;
        switch (n)
        {
        case 1:
            text = "0123456789";
            break;
        case 2:
        case 8:
            text = "01234567";
            break;
        case 3:
            text = "1966.03.08";
            break;
        case 4:
            text = "0123456789abcd";
            break;
        case 5:
            text = "0123";
            break;
        case 6:
        case 7:
        case 9:
        case 10:
            text = z(2);
            break;
        default:
            return nak;
        }
        std::string f = ack + "l" + static_cast<char>(n) + text;
        if (n == 5)
        {
            f.insert(2, 1, '.');
        }
        return f + check(f, 3, f.size());
    }
    case 'P':
        return ack + "p" + z(2);
    case 'S':
        return std::string{'s', kAck, static_cast<char>(0xD8)};
    case 'U':
        if (command == "U1X" || command == "U1Y")
        {
            return ack + "u" + z(2);
        }
        if (command == "U5X" || command == "U5Y" || command == "U5s")
        {
            return ack;
        }
        return nak;
    case 'V':
    case 'W':
    {
        const int value = command[0] == 'V' ? m_x : m_y;
        std::string f{static_cast<char>(command[0] == 'V' ? 'v' : 'w'),
                      static_cast<char>(value >> 8), static_cast<char>(value)};
        return frame(f);
    }
    case 'X':
    case 'Y':
    case 'Z':
        return ack;
    default:
        return nak;
    }
}

void CEmbroideryModuleANSOutputPoint::resolveOperands()
{
    CUartOutputPoint::resolveOperands();
    for (const char* role : kRoles)
    {
        appendOperand(getSubExpression(role));
    }
}

void CEmbroideryModuleANSOutputPoint::onWritten(int length)
{
    const std::string command = takeCommand(writer(), length);
    if (command.empty())
    {
        return;
    }
    if (command == "A")
    {
        answer("O");
    }
    else if (command == "F" || command == "C")
    {
        answer(std::string(1, '\x0F'));
    }
    else if (command == "P" || command[0] == 'D')
    {
        answer(std::string(1, CEmbroideryModuleKROutputPoint::kAck));
    }
    else
    {
        answer(std::string(1, CEmbroideryModuleKROutputPoint::kNak));
    }
}

} // namespace PFE
