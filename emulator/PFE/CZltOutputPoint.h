// The point "ZltOutputPoint": the stitch-regulator foot on its serial line. It answers each
// command inside the machine software's write: it has a bootloader and an application mode
// (shared by every foot, bootloader after start), reports fixed versions and identities, its
// optical resolution (big-endian IEEE singles) and the movement of the fabric under it (the
// increments since the last report, scaled by the resolution), switches its LED (its graph
// value) and, while a measurement runs, pushes "s dx dy" every 10 ms from its timer on the
// emulator's thread. A disconnected foot is silent. The bootloader keeps the flash as a map of
// 64 Ki words by address: 'e' erases it to 0xFF, 0x40 sets the word address, 'M' writes its
// bytes from that address on (the address stays), 'm' answers, 'R' reads the word at the
// address and moves it on by one word.
//
// Nested nodes: Connected, PositionX, PositionY, ResolutionX, ResolutionY, Behavior (read,
// not used). The last positions start at the positions at set-up.
#pragma once

#include "emulator/PFE/CUartOutputPoint.h"
#include "runtime/MSGI/CMsgTimer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace PFE
{

class CZltOutputPoint : public CUartOutputPoint, public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr char kAck = 0x06;
    static constexpr char kNak = 0x15;

    static constexpr std::size_t kFlashWords = 0x10000;

    CZltOutputPoint();
    ~CZltOutputPoint() override;

    const char* getName() const override { return "ZltOutputPoint"; }
    void resolveOperands() override;
    void initializeValue() override;
    double calculate() override { return m_led; }

    void receive(const MSGI::CMsgTimer&) override;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;

    // The mode all feet share: false is the bootloader.
    static bool isApplicationMode();
    static void setApplicationMode(bool application);
    bool isMeasuring() const { return m_measuring; }
    // The flash's bytes from the word address on (fewer at its end), in address order.
    std::vector<unsigned char> getFlash(uint16_t wordAddress, std::size_t bytes);
    // Who watches the line (a test): told every request the foot is written, connected or not,
    // on the writing thread. Empty: nobody.
    using RequestLog = std::function<void(const std::string&)>;
    void setRequestLog(RequestLog log);

protected:
    void onWritten(int length) override;
    void onReaderReset() override { stopMeasuring(); }

private:
    void setLed(bool on);
    void stopMeasuring();
    // The increments since the last computation.
    void computeIncrements();
    bool connected();
    static std::string single(char letter, float value);

    CExpression* m_connected = nullptr;
    CExpression* m_behavior = nullptr;
    CExpression* m_positionX = nullptr;
    CExpression* m_positionY = nullptr;
    CExpression* m_resolutionX = nullptr;
    CExpression* m_resolutionY = nullptr;
    double m_led = 0.0;
    bool m_measuring = false;
    int m_dx = 0;
    int m_dy = 0;
    float m_lastX = 0.0F;
    float m_lastY = 0.0F;
    std::vector<unsigned char> m_flash;
    RequestLog m_requestLog;
    // Increments, measuring, the flash and the request log: the writer's thread and the timer's
    // thread.
    std::recursive_mutex m_mutex;
};

} // namespace PFE
