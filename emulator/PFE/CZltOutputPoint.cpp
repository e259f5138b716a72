#include "emulator/PFE/CZltOutputPoint.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

namespace PFE
{

namespace
{

// One bootloader for every foot, as the machine has one foot line.
std::atomic<bool> s_applicationMode{false};
std::atomic<uint16_t> s_bootloaderAddress{0};

int truncated(float value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    return static_cast<int>(std::fmax(std::fmin(value, 2147483520.0F), -2147483648.0F));
}

} // namespace

CZltOutputPoint::CZltOutputPoint() : m_flash(2u * kFlashWords, 0xFF) {}

CZltOutputPoint::~CZltOutputPoint()
{
    stopTimer();
}

bool CZltOutputPoint::isApplicationMode()
{
    return s_applicationMode.load();
}

void CZltOutputPoint::setApplicationMode(bool application)
{
    s_applicationMode.store(application);
}

void CZltOutputPoint::resolveOperands()
{
    CUartOutputPoint::resolveOperands();
    CExpression** operands[] = {&m_connected,   &m_positionX,   &m_positionY,
                                &m_resolutionX, &m_resolutionY, &m_behavior};
    const char* roles[] = {"Connected",   "PositionX",   "PositionY",
                           "ResolutionX", "ResolutionY", "Behavior"};
    for (std::size_t i = 0; i < 6; ++i)
    {
        *operands[i] = &getSubExpression(roles[i]);
        appendOperand(**operands[i]);
    }
}

void CZltOutputPoint::initializeValue()
{
    CUartOutputPoint::initializeValue();
    m_lastX = static_cast<float>(m_positionX->getCachedValue());
    m_lastY = static_cast<float>(m_positionY->getCachedValue());
}

bool CZltOutputPoint::connected()
{
    return m_connected->getValue() != 0.0;
}

void CZltOutputPoint::setLed(bool on)
{
    {
        CMutexGuard guard(getPropagationMutex());
        m_led = on ? 1.0 : 0.0;
    }
    propagateChange();
}

void CZltOutputPoint::stopMeasuring()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_measuring)
    {
        stopTimer();
        m_measuring = false;
    }
}

void CZltOutputPoint::computeIncrements()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const double x = m_positionX->getValue();
    const auto px = static_cast<float>((x - m_lastX) * 1000.0);
    m_dx = truncated(static_cast<float>(px / m_resolutionX->getValue()));
    m_lastX = static_cast<float>(x);
    const double y = m_positionY->getValue();
    const auto py = static_cast<float>((y - m_lastY) * 1000.0);
    m_dy = truncated(static_cast<float>(py / m_resolutionY->getValue()));
    m_lastY = static_cast<float>(y);
}

std::string CZltOutputPoint::single(char letter, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return std::string{letter, static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                       static_cast<char>(bits >> 8), static_cast<char>(bits)};
}

void CZltOutputPoint::onWritten(int length)
{
    std::string command(static_cast<std::size_t>(length), '\0');
    writer().take(command.data(), length);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_requestLog)
            m_requestLog(command);
    }
    if (!connected())
    {
        return;
    }
    const bool application = s_applicationMode.load();
    const auto ack = [this] { answer(std::string(1, kAck)); };
    if (command == "J")
    {
        if (m_led != 0.0)
        {
            setLed(false);
        }
        stopMeasuring();
        answer(application ? "a" : "p");
        return;
    }
    if (command == "H" || command == "E" || command == "B")
    {
        answer(command == "H" ? "H0030" : command == "E" ? "E0033" : "B0027");
        return;
    }
    if (!application)
    {
        const auto first = static_cast<unsigned char>(command.empty() ? 0 : command[0]);
        if (command == "Z")
        {
            s_applicationMode.store(true);
            ack();
        }
        else if (command == "S")
        {
            answer(std::string{'S', 0x20});
        }
        else if (first == 0x40 && command.size() >= 3)
        {
            s_bootloaderAddress.store(
                static_cast<uint16_t>(static_cast<unsigned char>(command[1]) * 256 +
                                      static_cast<unsigned char>(command[2])));
            ack();
        }
        else if (first == 'M' && command.size() >= 2)
        {
            // k as an unsigned byte; only the bytes the command holds are written, from the
            // address on.
            const unsigned k = static_cast<unsigned char>(command[1]);
            const std::size_t held = std::min<std::size_t>(2u * k, command.size() - 2);
            const unsigned address = s_bootloaderAddress.load();
            {
                std::lock_guard<std::recursive_mutex> lock(m_mutex);
                for (std::size_t i = 0; i < held && 2u * address + i < m_flash.size(); ++i)
                    m_flash[2u * address + i] = static_cast<unsigned char>(command[2 + i]);
            }
            const unsigned end = address + k;
            answer(std::string{static_cast<char>(k), static_cast<char>(address >> 8),
                               static_cast<char>(address), static_cast<char>(end >> 8),
                               static_cast<char>(end)});
        }
        else if (command == "e")
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            std::fill(m_flash.begin(), m_flash.end(), 0xFF);
            ack();
        }
        else if (command == "R")
        {
            // The word at the address, high byte first; the address moves on by one word.
            const unsigned address = s_bootloaderAddress.fetch_add(1);
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            answer(std::string{static_cast<char>(m_flash[2u * address + 1]),
                               static_cast<char>(m_flash[2u * address])});
        }
        else
        {
            ack();
        }
        return;
    }
    const auto first = command.empty() ? '\0' : command[0];
    if (command == "K")
    {
        answer(single('K', static_cast<float>(m_resolutionX->getValue())));
    }
    else if (command == "Y")
    {
        answer(single('Y', static_cast<float>(m_resolutionY->getValue())));
    }
    else if (command == "P")
    {
        s_applicationMode.store(false);
        ack();
    }
    else if (command == "1")
    {
        setLed(true);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_measuring && startPeriodicTimer(10))
        {
            m_measuring = true;
        }
    }
    else if (command == "0")
    {
        setLed(false);
        stopMeasuring();
        ack();
    }
    else if (command == "Q")
    {
        answer("Q0");
    }
    else if (command == "N")
    {
        answer("N3333335566");
    }
    else if (command == "C")
    {
        answer("C06333355");
    }
    else if (command == "D")
    {
        answer("D06122006");
    }
    else if (command == "L")
    {
        answer(std::string{'L', static_cast<char>(m_led != 0.0 ? 1 : 0)});
    }
    else if (command == "Z")
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        computeIncrements();
        answer(std::string{'Z', static_cast<char>(m_dx >> 8), static_cast<char>(m_dx),
                           static_cast<char>(m_dy >> 8), static_cast<char>(m_dy)});
    }
    else if (first == 'l' && command.size() >= 2)
    {
        if (command[1] == 1 || command[1] == 0)
        {
            setLed(command[1] == 1);
        }
        ack();
    }
    else
    {
        answer(std::string(1, kNak));
    }
}

std::vector<unsigned char> CZltOutputPoint::getFlash(uint16_t wordAddress, std::size_t bytes)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::size_t from = 2u * wordAddress;
    const std::size_t to = std::min(m_flash.size(), from + bytes);
    return std::vector<unsigned char>(m_flash.begin() + static_cast<std::ptrdiff_t>(from),
                                      m_flash.begin() + static_cast<std::ptrdiff_t>(to));
}

void CZltOutputPoint::setRequestLog(RequestLog log)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_requestLog = std::move(log);
}

void CZltOutputPoint::receive(const MSGI::CMsgTimer&)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_measuring)
    {
        return;
    }
    if (!connected())
    {
        stopMeasuring();
        return;
    }
    computeIncrements();
    answer(std::string{'s', static_cast<char>(m_dx), static_cast<char>(m_dy)});
}

} // namespace PFE
