// Fake I/O points of every interface for the tests of the I/O packages and of their users: each
// keeps what it was told, answers what the test sets, counts open, activate and deactivate, and
// completes motions and transfers at once inside the call (as the emulator's points do).
// Fakes are driven from the test's thread and read by the code under test on its own thread:
// the values the code reads are atomics, logs are guarded.
#pragma once

#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IAnalogOutput.h"
#include "io/IOPI/IAsyncSerialInputOutput.h"
#include "io/IOPI/ICommunicationChannel.h"
#include "io/IOPI/ICommunicationChannelCB.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IExtendedStepper.h"
#include "io/IOPI/IGraphicScreen.h"
#include "io/IOPI/IHardwareTimer.h"
#include "io/IOPI/IIicDevice.h"
#include "io/IOPI/IInterruptCB.h"
#include "io/IOPI/IMachinePosition.h"
#include "io/IOPI/ISpeedMeasuring.h"
#include "io/IOPI/IStreamReader.h"
#include "io/IOPI/IStreamWriter.h"
#include "io/IOPI/IStreamerClientCB.h"
#include "io/IOPI/ITouch.h"
#include "io/IOPI/IUartDevice.h"
#include "io/IOPI/IUartDeviceCB.h"
#include "io/IOPI/IWatchDog.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace IOPITest
{

// open, activate and deactivate of a fake: counted, answered as the test sets.
template <class I> class TFakePoint : public I
{
public:
    // Counts the call and succeeds, whether or not the point was active.
    bool deactivate() override
    {
        ++deactivations;
        return true;
    }
    bool activate() override
    {
        ++activations;
        return true;
    }
    bool open() override
    {
        ++opens;
        // A test sets openResult to false to play a point that cannot be opened; the attempt is
        // counted all the same.
        return openResult.load();
    }

    // These count calls, not states: two activations and one deactivation read 2 and 1, and
    // nothing here pairs them.
    std::atomic<int> opens{0};
    std::atomic<int> activations{0};
    std::atomic<int> deactivations{0};
    std::atomic<bool> openResult{true};
};

// The configured range of a numeric fake: 0 and 1 unless set.
template <class I> class TFakeNumericPoint : public TFakePoint<I>
{
public:
    uint32_t getRangeMax() override { return rangeMax; }
    uint32_t getRangeMin() override { return rangeMin; }
    uint32_t rangeMin = 0;
    uint32_t rangeMax = 1;
};

class CFakeDigitalInput : public TFakeNumericPoint<IOPI::IDigitalInput>
{
public:
    bool read(int& v) override
    {
        // Counted before the failure check, so reads includes the failed ones.
        ++reads;
        // On a failure v keeps what the caller put there.
        if (failReads.load())
            return false;
        v = value.load();
        return true;
    }
    bool setInterruptCB(IOPI::IInterruptCB* cb) override
    {
        callback = cb;
        return true;
    }
    // Sets the value and reports a change to the callback.
    void set(int v)
    {
        // The new value is stored before the callback runs, so a read made from onInterrupt
        // already sees it. Going from 0 to 1 reports once; setting 1 again reports nothing. The
        // callback runs on the thread that called set.
        const int old = value.exchange(v);
        if (old != v && callback != nullptr)
            callback->onInterrupt();
    }

    std::atomic<int> value{0};
    std::atomic<bool> failReads{false};
    std::atomic<int> reads{0};
    // Not owned; it must outlive the calls to set, or be replaced by null first.
    IOPI::IInterruptCB* callback = nullptr;
};

class CFakeDigitalOutput : public TFakeNumericPoint<IOPI::IDigitalOutput>
{
public:
    bool write(uint32_t v) override
    {
        // A write that is set to fail still stores its value and is counted, so a test can see
        // what was attempted.
        value = v;
        ++writes;
        return !failWrites.load();
    }
    std::atomic<uint32_t> value{0};
    std::atomic<int> writes{0};
    std::atomic<bool> failWrites{false};
};

class CFakeAnalogInput : public TFakeNumericPoint<IOPI::IAnalogInput>
{
public:
    // Like the digital input's read, but it also notes the filter count asked for, even when the
    // read then fails.
    bool read(int& v, uint16_t filterCount) override
    {
        ++reads;
        lastFilterCount = filterCount;
        if (failReads.load())
            return false;
        v = value.load();
        return true;
    }
    std::atomic<int> value{0};
    std::atomic<bool> failReads{false};
    std::atomic<int> reads{0};
    std::atomic<uint16_t> lastFilterCount{0};
};

class CFakeAnalogOutput : public TFakeNumericPoint<IOPI::IAnalogOutput>
{
public:
    // Keeps the last value only and does not check it against the configured range.
    bool write(uint32_t v) override
    {
        value = v;
        return true;
    }
    std::atomic<uint32_t> value{0};
};

// A line with nothing on it: reads deliver no bytes and writes claim the whole length, while the
// data is dropped.
class CFakeAsyncSerialInputOutput : public TFakeNumericPoint<IOPI::IAsyncSerialInputOutput>
{
public:
    uint32_t read(char*, uint32_t) override { return 0; }
    uint32_t write(const char*, uint32_t length) override { return length; }
    bool control(int32_t, int32_t) override { return true; }
};

// Accepts every call but does not run: the callback is not kept, no interrupt comes and the count
// reads 0 whatever setCount was given.
class CFakeHardwareTimer : public TFakeNumericPoint<IOPI::IHardwareTimer>
{
public:
    bool start(uint32_t) override { return true; }
    bool stop() override { return true; }
    bool setInterruptCB(IOPI::IInterruptCB*) override { return true; }
    bool getCount(uint32_t& count) override
    {
        count = 0;
        return true;
    }
    bool setCount(uint32_t) override { return true; }
};

// A panel nobody touches: not pressed, position 0/0, and no interrupt, since the callback is
// dropped.
class CFakeTouch : public TFakeNumericPoint<IOPI::ITouch>
{
public:
    bool readPosition(int32_t& x, int32_t& y) override
    {
        x = y = 0;
        return true;
    }
    bool isPressed(bool& pressed) override
    {
        pressed = false;
        return true;
    }
    bool setInterruptCB(IOPI::IInterruptCB*) override { return true; }
};

class CFakeWatchDog : public TFakePoint<IOPI::IWatchDog>
{
public:
    bool enable(uint32_t) override { return true; }
    bool disable() override { return true; }
    bool trigger() override { return true; }
};

class CFakeGraphicScreen : public TFakePoint<IOPI::IGraphicScreen>
{
public:
    // A fixed size; update accepts the data without looking at it.
    bool getSize(uint32_t& width, uint32_t& height) override
    {
        width = 800;
        height = 480;
        return true;
    }
    bool update(const void*, uint32_t) override { return true; }
};

class CFakeSpeedMeasuring : public TFakePoint<IOPI::ISpeedMeasuring>
{
public:
    // The flag is true on every read, also while value is still 0.
    bool readSpeed(uint32_t& v, bool& flag) override
    {
        v = value.load();
        flag = true;
        return true;
    }
    bool setMeasuringPeriod(uint32_t) override { return true; }
    bool setInterruptCB(IOPI::IInterruptCB*) override { return true; }
    bool resetMeasurement() override { return true; }
    // Null unless the test names another sensor; the delegate is not owned and has to outlive this
    // point.
    IOPI::ISpeedMeasuring* getDelegate() override { return delegate; }

    std::atomic<uint32_t> value{0};
    IOPI::ISpeedMeasuring* delegate = nullptr;
};

// A stepper that makes every motion at once inside the executing call. A motion towards a
// sensor reads the sensor before the first step and after every step and stops at the edge.
class CFakeStepper : public TFakeNumericPoint<IOPI::IExtendedStepper>
{
public:
    void setStepTimeTables(const CStepTimeTables&) override {}
    // Takes up to the absolute value of prepared in steps and hands the steps not made to done.
    // With 10 steps prepared and a rising edge after the third, done gets 7; without an edge it
    // gets 0, which an edge on the very last step gives as well.
    bool doExecuteMotionToSensor(int edge, IOPI::IDigitalInput* sensor,
                                 IStepperMotionDoneCB* done) override
    {
        log("executeToSensor " + std::to_string(edge));
        if (!completeAtOnce)
        {
            // The motion is held: prepared stays as it is and no step is made. The test either
            // calls pendingMotionDone itself or lets stopMotion drop it.
            pendingMotionDone = done;
            return executeResult;
        }
        int remaining = std::abs(prepared);
        if (sensor != nullptr && edge != eNoEdge)
        {
            // Both readings start from 0, so a sensor whose read fails and leaves its argument
            // alone counts as 0.
            int previous = 0;
            sensor->read(previous);
            while (remaining > 0)
            {
                --remaining;
                // The hook runs before the reading, so a sensor it changes is seen at this same
                // step.
                if (onStep)
                    onStep();
                int now = 0;
                sensor->read(now);
                if (isEdge(edge, previous, now))
                    break;
                previous = now;
            }
        }
        else
        {
            // With no sensor or no edge to wait for, the motion runs its full length.
            remaining = 0;
        }
        // Cleared before the callback, so that onMotionDone can prepare the next motion without
        // having it wiped afterwards.
        prepared = 0;
        if (done != nullptr)
            done->onMotionDone(true, remaining);
        return executeResult;
    }
    bool stopMotion() override
    {
        log("stopMotion");
        // True only if a motion to a sensor was being held. Its callback is forgotten without
        // being called, so a second stop answers false. A plain motion waiting in pendingDone is
        // left alone.
        return std::exchange(pendingMotionDone, nullptr) != nullptr;
    }
    // Completes through done at once, or with completeAtOnce off leaves done in pendingDone for
    // the test to call. The log line carries the prepared steps, so an execute with nothing
    // prepared shows as "execute 0".
    bool doExecuteMotion(IOPI::IInterruptCB* done) override
    {
        log("execute " + std::to_string(prepared));
        // Reset before done is called, as in the motion to a sensor, so the callback can prepare
        // again.
        prepared = 0;
        if (done != nullptr && completeAtOnce)
            done->onInterrupt();
        else
            pendingDone = done;
        return executeResult;
    }
    bool doPrepareMotion(int32_t steps, int32_t timeUs) override
    {
        log("prepare " + std::to_string(steps) + " " + std::to_string(timeUs));
        // The call is logged even when it is refused for want of a ramp strategy, and an earlier
        // prepared value then stays in place.
        if (strategy.isNull())
            return false;
        prepared = steps;
        return true;
    }
    void setRampStrategy(IOPI::IStepperRampStrategyPtr s) override { strategy = s; }
    PARI::CNullableValue<uint32_t> getMotionTime(uint32_t steps, int, int, uint16_t) override
    {
        // Linear with no ramp, so expected values are easy to work out: 5 steps give 500.
        return PARI::CNullableValue<uint32_t>(steps * 100);
    }
    // Makes no log line and reports through the callback of setMotionDoneCB even when
    // completeAtOnce is off.
    bool moveLegacy(const uint16_t*, uint16_t, int, bool, uint32_t, bool, int32_t, int32_t,
                    int32_t) override
    {
        if (motionDone != nullptr)
            motionDone->onInterrupt();
        return true;
    }
    PARI::CNullableValue<uint32_t> moveWithResult(uint16_t steps, int stepMode, bool forward,
                                                  uint16_t overrun) override
    {
        log("moveWithResult " + std::to_string(steps) + " " + std::to_string(stepMode) + " " +
            (forward ? "true" : "false") + " " + std::to_string(overrun));
        moveSteps = steps;
        // 16 for each step, whatever the mode, direction and overrun: 100 steps give 1600.
        return PARI::CNullableValue<uint32_t>(16u * steps);
    }
    bool setMotionDoneCB(IOPI::IInterruptCB* cb) override
    {
        motionDone = cb;
        return true;
    }
    // Only kept for the test to look at; the motions here take their edge and sensor from their
    // own arguments.
    void setEndCondition(int edge, IOPI::IDigitalInput* sensor) override
    {
        log("endCondition " + std::to_string(edge) + (sensor != nullptr ? " sensor" : ""));
        endEdge = edge;
        endSensor = sensor;
    }
    void setProperty(std::pair<int32_t, int32_t>) override {}
    // Reports to the callback of setMotionDoneCB, which therefore has to be set before. With
    // completeAtOnce off it moves to pendingDone and the test finishes the move.
    void startMove() override
    {
        log("startMove");
        if (motionDone != nullptr && completeAtOnce)
            motionDone->onInterrupt();
        else
            pendingDone = motionDone;
    }
    // Calls the callback it is given, not the one of setMotionDoneCB, and ignores completeAtOnce.
    bool moveWithCB(IOPI::IInterruptCB* done, const uint16_t*, uint16_t, int, bool, uint32_t, bool,
                    int32_t, int32_t, int32_t) override
    {
        if (done != nullptr)
            done->onInterrupt();
        return true;
    }

    // The calls so far, one line each, forgotten.
    std::vector<std::string> takeLog()
    {
        // The log is guarded because the code under test may add lines from its own thread while
        // the test takes them.
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(calls, {});
    }

    // Only zero and non-zero count as levels: from 1 to 5 is no edge of any kind, from 0 to 5 is a
    // rising one.
    static bool isEdge(int edge, int previous, int now)
    {
        switch (edge)
        {
        case eRisingEdge:
            return previous == 0 && now != 0;
        case eFallingEdge:
            return previous != 0 && now == 0;
        case eBothEdges:
            return (previous != 0) != (now != 0);
        default:
            return false;
        }
    }

    IOPI::IStepperRampStrategyPtr strategy;
    // Signed steps of the last accepted doPrepareMotion, used up by the next motion that
    // completes.
    int32_t prepared = 0;
    uint16_t moveSteps = 0;
    int endEdge = 0;
    IOPI::IDigitalInput* endSensor = nullptr;
    IOPI::IInterruptCB* motionDone = nullptr;
    // Callbacks of held motions, not owned. The fake does not call them; the test does when the
    // motion should end.
    IOPI::IInterruptCB* pendingDone = nullptr;
    IOPI::IStepper::IStepperMotionDoneCB* pendingMotionDone = nullptr;
    // Switch this off to see the code under test while a motion is still running.
    bool completeAtOnce = true;
    bool executeResult = true;
    // Called after each step towards a sensor, typically to change the sensor partway through the
    // motion.
    std::function<void()> onStep;

private:
    void log(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(line);
    }
    std::mutex mutex;
    std::vector<std::string> calls;
};

// A UART whose writer hands the bytes to its own reader when echo is on (a loop-back plug).
class CFakeUartDevice : public TFakeNumericPoint<IOPI::IUartDevice>
{
public:
    // Limits both the bytes waiting to be read and the total kept in sent.
    static constexpr size_t BUFFER_SIZE = 4096;

    class CReader : public IOPI::IStreamReader
    {
    public:
        explicit CReader(CFakeUartDevice& uart) : m_uart(uart) {}
        int getErrorState() override { return 0; }
        bool isReady() override { return true; }
        // Starts a request and returns the bytes available right now; the rest follows as bytes
        // arrive. With 3 bytes waiting, a read of 8 returns 3 and onDataReceived comes after 5
        // more. The buffer must stay valid until then. A new read replaces an unfinished one, and
        // a length of 0 completes at once.
        uint32_t read(char* buffer, uint32_t length) override
        {
            std::lock_guard<std::recursive_mutex> lock(m_uart.mutex);
            m_pending = buffer;
            m_wanted = length;
            return deliver();
        }
        void control(int32_t, int32_t) override {}

        // Copies what the pending request still wants; the callback when it is satisfied.
        uint32_t deliver()
        {
            uint32_t copied = 0;
            while (m_pending != nullptr && copied < m_wanted && !m_uart.received.empty())
            {
                m_pending[copied++] = m_uart.received.front();
                m_uart.received.pop_front();
            }
            if (m_pending != nullptr)
            {
                // The request moves on past what was copied, so the next delivery continues where
                // this one stopped.
                m_pending += copied;
                m_wanted -= copied;
                if (m_wanted == 0)
                {
                    // The request is closed before the callback, because onDataReceived may start
                    // the next read. That nested read takes further waiting bytes itself: of 10
                    // bytes read in fours, two reads complete and the third holds 2.
                    m_pending = nullptr;
                    if (m_uart.callback != nullptr)
                        m_uart.callback->onDataReceived();
                }
            }
            return copied;
        }
        // Drops the request without a callback, so the reader no longer touches the caller's
        // buffer.
        void discard()
        {
            m_pending = nullptr;
            m_wanted = 0;
        }

    private:
        CFakeUartDevice& m_uart;
        char* m_pending = nullptr;
        uint32_t m_wanted = 0;
    };

    class CWriter : public IOPI::IStreamWriter
    {
    public:
        explicit CWriter(CFakeUartDevice& uart) : m_uart(uart) {}
        int getErrorState() override { return 0; }
        bool isReady() override { return true; }
        void control(int32_t, int32_t) override {}
        // Reports the data sent before any echo arrives, so the callback sees onDataSent first and
        // onDataReceived after it. The whole exchange happens under the lock and before write
        // returns.
        int write(const char* data, int length) override
        {
            std::lock_guard<std::recursive_mutex> lock(m_uart.mutex);
            // The writer only appends to sent, so the limit applies to all writes together until
            // the test clears it.
            TCSI_ASSERT_TEXT(m_uart.sent.size() + length <= BUFFER_SIZE,
                             "fake UART send buffer overflow");
            m_uart.sent.append(data, length);
            if (m_uart.callback != nullptr)
                m_uart.callback->onDataSent();
            // A corrupted echo keeps the length and replaces every byte by 0x55, so the reader
            // still completes but with wrong data.
            if (m_uart.echo)
                m_uart.receive(m_uart.corrupt ? std::string(length, '\x55')
                                              : std::string(data, length));
            return length;
        }

    private:
        CFakeUartDevice& m_uart;
    };

    IOPI::IStreamReader* getStreamReader() override { return &reader; }
    IOPI::IStreamWriter* getStreamWriter() override { return &writer; }
    bool setUartDeviceCB(IOPI::IUartDeviceCB* cb) override
    {
        callback = cb;
        return true;
    }
    bool configure(const IOPI::CUartSettings*) override { return true; }
    bool deactivate() override
    {
        // Waiting bytes and the open request go together under the lock, so nothing from before
        // turns up after the next activation. The callback and sent are kept.
        std::lock_guard<std::recursive_mutex> lock(mutex);
        received.clear();
        reader.discard();
        return TFakeNumericPoint::deactivate();
    }

    // Bytes arriving from the line.
    void receive(const std::string& bytes)
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        for (char c : bytes)
        {
            // Bytes beyond the limit are dropped silently. Delivery starts only after the loop, so
            // 5000 bytes into an empty queue leave the first 4096 even if a read is waiting.
            if (received.size() < BUFFER_SIZE)
                received.push_back(c);
        }
        reader.deliver();
    }

    // Recursive because callbacks run with the lock held and may call read or write again on the
    // same thread; a plain mutex would deadlock there.
    std::recursive_mutex mutex;
    std::deque<char> received;
    std::string sent;
    bool echo = false;
    bool corrupt = false;
    IOPI::IUartDeviceCB* callback = nullptr;
    // Both hold a reference back to this device and use its mutex, queue and callback, so they
    // must not be used after it is gone.
    CReader reader{*this};
    CWriter writer{*this};
};

// The encoder: moveTo walks the shorter way, one position at a time, and reports every
// enabled position it steps onto.
class CFakeMachinePosition : public TFakePoint<IOPI::IMachinePosition>
{
public:
    // Takes the largest position, not the number of positions: 143 gives 144 entries, 0 to 143.
    explicit CFakeMachinePosition(int32_t largest = 143)
        : m_largest(largest), m_enabled(largest + 1, false)
    {
    }

    bool getPosition(int& p) override
    {
        p = position;
        return true;
    }
    bool isSynchronized(bool& s) override
    {
        s = true;
        return true;
    }
    bool enablePositionCB(int32_t p) override
    {
        // Checked because p indexes the vector directly. Enabling a position twice is the same as
        // once; one disable switches it off.
        TCSI_ASSERT_TEXT(p >= 0 && p <= m_largest, "machine position outside the encoder's range");
        m_enabled[p] = true;
        return true;
    }
    // Replaces the callback and leaves the enabled positions alone; null silences the reports.
    bool setPositionParameter(IOPI::IInterruptCB* cb) override
    {
        callback = cb;
        return true;
    }
    bool requestPosition(IOPI::IInterruptCB* cb) override
    {
        // Answered inside the call with state 1, whichever way the encoder last moved, so
        // cancelRequest has nothing to cancel.
        if (cb != nullptr)
            cb->onInterruptData(position, 1);
        return true;
    }
    void cancelRequest(OMThread*) override {}
    bool disablePositionCB(int32_t p) override
    {
        TCSI_ASSERT_TEXT(p >= 0 && p <= m_largest, "machine position outside the encoder's range");
        m_enabled[p] = false;
        return true;
    }

    void moveTo(int32_t target)
    {
        const int32_t turn = m_largest + 1;
        // The way forwards, from 0 to one less than a turn. The % operator keeps the sign of its
        // left side, so a turn is added: from 140 to 12 is -128, which becomes 16 steps through 0.
        const int32_t forward = ((target - position) % turn + turn) % turn;
        // From 21 to 10 it is 133 forwards against 11 back, so the walk goes backwards. Exactly
        // half a turn, such as 0 to 72, goes forwards.
        const bool forwards = forward <= turn - forward;
        const int32_t count = forwards ? forward : turn - forward;
        for (int32_t i = 0; i < count; ++i)
        {
            // Stored before the report, so getPosition called from the callback agrees with the
            // reported value. Adding a turn before stepping back takes 0 to 143 instead of -1.
            position = forwards ? (position + 1) % turn : (position + turn - 1) % turn;
            if (m_enabled[position] && callback != nullptr)
                callback->onInterruptData(position, forwards ? 1 : 0);
        }
    }

    int32_t position = 0;
    IOPI::IInterruptCB* callback = nullptr;

private:
    int32_t m_largest;
    std::vector<bool> m_enabled;
};

// Memory of the given size; transfers complete inside the call.
class CFakeIicDevice : public TFakePoint<IOPI::IIicDevice>
{
public:
    // Starts filled with zero bytes; the test can read and change memory directly.
    explicit CFakeIicDevice(uint32_t size = 4096) : memory(size, '\0') {}
    uint32_t getSize() override { return static_cast<uint32_t>(memory.size()); }
    void read(uint32_t offset, char* buffer, uint32_t length,
              IOPI::IStreamerClientCB* client) override
    {
        // A transfer is done whole or not at all: one that reaches past the end copies nothing and
        // reports error 1 instead of completion. With 4096 bytes, 4 bytes at 4092 still fit and 5
        // do not. A null client is allowed and learns nothing.
        if (offset + length > memory.size())
        {
            if (client != nullptr)
                client->onStreamError(1);
            return;
        }
        std::memcpy(buffer, memory.data() + offset, length);
        if (client != nullptr)
            client->onStreamRead();
    }
    void write(uint32_t offset, const char* data, uint32_t length,
               IOPI::IStreamerClientCB* client) override
    {
        if (offset + length > memory.size())
        {
            if (client != nullptr)
                client->onStreamError(1);
            return;
        }
        // The bytes are in memory before the client is told, so it can read them back from
        // onStreamWritten.
        std::memcpy(memory.data() + offset, data, length);
        if (client != nullptr)
            client->onStreamWritten();
    }
    std::string memory;
};

// A channel with a peer the test plays: connect, then bytes arrive through peerSends.
class CFakeCommunicationChannel : public TFakePoint<IOPI::ICommunicationChannel>
{
public:
    bool activate() override
    {
        // Counted first, so a refused activation shows in activations too.
        TFakePoint::activate();
        if (callback == nullptr)
            return false;
        active = true;
        return true;
    }
    bool deactivate() override
    {
        TFakePoint::deactivate();
        // Ends the connection as well, without calling onDisconnected; connect has to be called
        // again before send and receive work. The callback stays set.
        active = connected = false;
        return true;
    }
    bool receive(char* buffer, uint32_t length) override
    {
        // One request at a time: a second is refused until the first has been filled, and this
        // holds for a length of 0 too.
        if (!connected || m_buffer != nullptr)
            return false;
        if (length == 0)
        {
            // Answered here because an empty request needs no bytes from the peer; no buffer is
            // kept, so the next receive is free to start.
            callback->onDataReceived(0);
            return true;
        }
        m_buffer = buffer;
        m_wanted = length;
        // Bytes the peer sent earlier may fill the request at once; onDataReceived has then
        // already run when receive returns true.
        deliver();
        return true;
    }
    bool setCallback(IOPI::ICommunicationChannelCB* cb) override
    {
        TCSI_ASSERT_TEXT(cb != nullptr, "null channel callback");
        // A callback is not replaced, not even by itself; removeCallback has to come first.
        if (callback != nullptr)
            return false;
        callback = cb;
        return true;
    }
    bool send(const char* data, uint32_t length) override
    {
        if (!connected)
            return false;
        sent.append(data, length);
        callback->onDataSent(length);
        return true;
    }
    // Settings are accepted only while the channel is not active.
    bool configure(int32_t, int32_t) override { return !active; }
    bool removeCallback(IOPI::ICommunicationChannelCB* cb) override
    {
        TCSI_ASSERT_TEXT(cb != nullptr, "null channel callback");
        // Only the callback that is set can be removed; another one is refused and changes
        // nothing.
        if (cb != callback)
            return false;
        callback = nullptr;
        return true;
    }

    // The test's call to play the peer connecting. The flag is set before the report, so
    // onConnected can already send or receive.
    void connect()
    {
        connected = true;
        if (callback != nullptr)
            callback->onConnected();
    }
    void peerSends(const std::string& bytes)
    {
        // Bytes are kept until a request takes them, so the peer may send before the code under
        // test asks.
        m_incoming += bytes;
        deliver();
    }

    IOPI::ICommunicationChannelCB* callback = nullptr;
    bool active = false;
    bool connected = false;
    std::string sent;

private:
    void deliver()
    {
        // Waits for the full length, unlike the UART's reader, which copies piece by piece. For a
        // request of 4, 3 bytes deliver nothing; 2 more fill it and leave 1 for the next.
        if (m_buffer == nullptr || m_incoming.size() < m_wanted)
            return;
        std::memcpy(m_buffer, m_incoming.data(), m_wanted);
        m_incoming.erase(0, m_wanted);
        // Saved because the request is cleared before the callback, which lets onDataReceived call
        // receive for the next bytes.
        const uint32_t count = m_wanted;
        m_buffer = nullptr;
        m_wanted = 0;
        callback->onDataReceived(count);
    }
    char* m_buffer = nullptr;
    uint32_t m_wanted = 0;
    std::string m_incoming;
};

} // namespace IOPITest
