// A position window of the main shaft: a configured range of encoder positions (Start..Stop
// inclusive, wrapping over 0 when Start > Stop) or a single trigger position. The window attaches
// to the encoder edges where the shaft enters and leaves it while it has subscribers, and turns
// each edge crossing into an "entered" or "left" notification for its subscribers, in
// subscription order. Windows and triggers belong to the main shaft thread.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UMS
{

class CEncoder2Window;
class CMinTimeCB;
class CWindowCB;
class CWindowEncoderManager;

class CManager2Encoder : public SERI::IComplexType
{
public:
    static constexpr unsigned long kUnlimitedSpeed = 2147483647UL;

    CManager2Encoder(unsigned long start, unsigned long stop) : m_start(start), m_stop(stop) {}
    virtual ~CManager2Encoder() = default;
    CManager2Encoder(const CManager2Encoder&) = delete;
    CManager2Encoder& operator=(const CManager2Encoder&) = delete;

    virtual const char* getTypeName() const = 0;
    const char* getName() const override { return getTypeName(); }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 1; }
    void setObjectId(uint16_t) override {}
    int32_t getVersion() const override { return 1; }

    // Binds the window to its manager and computes its length and edges. Start or Stop off the
    // circle is refused (false); the manager reports it.
    virtual bool resolve(CWindowEncoderManager* manager, const std::string& name);
    virtual bool isInWindow() const { return m_inWindow; }
    virtual unsigned long getMaxSpeed() const { return kUnlimitedSpeed; }
    virtual unsigned long speedToWindowTime(unsigned long /*speedRpm*/) const { return 0; }
    virtual unsigned long getTimeAllowanceUs() const { return 0; }
    virtual bool getUseBrake() const { return m_useBrake; }
    virtual void onEdge(unsigned long edge, bool forward) = 0;
    virtual void subscribe(CWindowCB* cb, bool notifyNow) = 0;
    virtual void setMaxSpeed(unsigned long /*speedRpm*/, bool /*useBrake*/) {}
    virtual void setMinTime(unsigned long /*us*/, bool /*useBrake*/) {}
    virtual void unsubscribe(CWindowCB* cb) = 0;

    // Inside the range: Start <= p <= Stop, or over 0 for Start > Stop.
    bool contains(unsigned long position) const;

    const std::string& getWindowName() const { return m_name; }
    unsigned long getStart() const { return m_start; }
    unsigned long getStop() const { return m_stop; }
    unsigned long getLength() const { return m_length; }
    unsigned long getMinTimeUs() const { return m_minTime; }
    unsigned long getWindowTime() const { return m_windowTime; }
    bool isActive() const { return m_active; }
    size_t getSubscriberCount() const { return m_subscribers.size(); }
    void setReceiverList(void* list) { m_receiverList = list; }
    void* getReceiverList() const { return m_receiverList; }

protected:
    void notify(bool inWindow, long direction);

    bool m_inWindow = false;
    unsigned long m_maxSpeed = 4294967295UL;
    unsigned long m_minTime = 0;
    unsigned long m_windowTime = 0;
    bool m_active = false;
    unsigned long m_start;
    unsigned long m_stop;
    bool m_useBrake = false;
    std::string m_name;
    unsigned long m_length = 0;
    void* m_receiverList = nullptr;
    CWindowEncoderManager* m_manager = nullptr;
    std::vector<CWindowCB*> m_subscribers;
};

class CWindow2Encoder : public CManager2Encoder
{
public:
    static constexpr unsigned long kAllowanceUs = 2300;

    CWindow2Encoder(unsigned long start = 0, unsigned long stop = 0) : CManager2Encoder(start, stop)
    {
    }

    const char* getTypeName() const override { return "UMS_Window2Encoder"; }
    bool resolve(CWindowEncoderManager* manager, const std::string& name) override;
    unsigned long getMaxSpeed() const override { return m_maxSpeed; }
    unsigned long speedToWindowTime(unsigned long speedRpm) const override;
    unsigned long getTimeAllowanceUs() const override { return kAllowanceUs; }
    void onEdge(unsigned long edge, bool forward) override;
    void subscribe(CWindowCB* cb, bool notifyNow) override;
    void setMaxSpeed(unsigned long speedRpm, bool useBrake) override;
    void setMinTime(unsigned long us, bool useBrake) override;
    void unsubscribe(CWindowCB* cb) override;

    void setMinTimeCB(CMinTimeCB* cb) { m_minTimeCB = cb; }
    CEncoder2Window* getEnteringEdge() const { return m_entering; }
    CEncoder2Window* getLeavingEdge() const { return m_leaving; }

private:
    unsigned long computeMaxSpeed() const;
    unsigned long encoderSize() const;

    bool m_seenEdge = true;
    CMinTimeCB* m_minTimeCB = nullptr;
    CEncoder2Window* m_entering = nullptr;
    CEncoder2Window* m_leaving = nullptr;
};

class CTrigger2Encoder : public CManager2Encoder
{
public:
    explicit CTrigger2Encoder(unsigned long trigger = 0) : CManager2Encoder(trigger, trigger) {}
    void serializeAttributes(SERI::ISerContext& context) override;

    const char* getTypeName() const override { return "UMS_Trigger2Encoder"; }
    bool resolve(CWindowEncoderManager* manager, const std::string& name) override;
    void onEdge(unsigned long edge, bool forward) override;
    void subscribe(CWindowCB* cb, bool notifyNow) override;
    void unsubscribe(CWindowCB* cb) override;

private:
    CEncoder2Window* m_edge = nullptr;
};

} // namespace UMS
