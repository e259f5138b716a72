// The embroidery module and the embroidery controller for the tests: the machine software does
// not contain them, it only sends them its "MsgEby..." requests on the message bus and hears
// their answers as typed messages. The stand-in is a bus handler that records the name of every
// "MsgEby..." bus message in the order the bus delivers them, and answers as the test's script
// says, from a framework thread of its own ("EbyModule") to which its senders belong.
//
// Its default script is the hoop part of the module: a detection ("MsgEbyDetectHoop") is
// answered with a hoop status at rest naming the hoop the test attached (attachHoop), at the
// current needle position; a move ("MsgEbyMoveHoopTo") takes the needle to the requested point
// and is answered the same way. The exchange position and everything else get no answer. A test
// replaces or adds the answer to a request by its name (answer); an answer runs on the module's
// thread and sends there (sendHoopStatus). From the test's own thread, reportHoopStatus sends a
// status now, as the module does when a hoop is changed by hand.
//
//     t52process::CEmbroideryModuleStandIn module;      // on the bus, with its thread
//     module.attachHoop(13);                             // the small hoop
//     ... the hoop model's detectHoop ...
//     OXF::waitAllIdle();
//     EXPECT_EQ(module.take(), std::vector<std::string>{"MsgEbyDetectHoop"});
//
// The bus (MSBI::IMsgBusMGR) must exist for the stand-in's whole life. Any thread may call it.
#pragma once

#include "embroidery/EMMI/CMsgEMMEbyHoopStatus.h"
#include "runtime/MSBI/CMsgEbyInitializeStitchData.h"
#include "runtime/MSBI/CMsgEbyMoveHoopTo.h"
#include "runtime/MSBI/CMsgEbyMoveHoopToAndSetStitchIndex.h"
#include "runtime/MSBI/CMsgEbyRunningAllowed.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/tests/MSGITestSupport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace t52process
{

class CEmbroideryModuleStandIn : public MSBI::CMsgHandler
{
public:
    // What the module reports of the hoop.
    struct SHoop
    {
        int32_t hoopType = 0; // 0 and every type the machine does not know: no hoop
        int32_t x = 0;        // the needle position in the hoop, 1/10 mm
        int32_t y = 0;
        bool xSensorOk = true;
        bool ySensorOk = true;
    };
    // Runs on the module's thread with the request, which it may read but not keep.
    using Answer = std::function<void(CEmbroideryModuleStandIn& module, MSBI::IMsg& request)>;

    static constexpr const char* kRequestPrefix = "MsgEby";
    static constexpr int32_t kAtRest = 0;

    CEmbroideryModuleStandIn() : m_thread("EbyModule", 50)
    {
        m_thread.run([this] {
            m_hoopStatus =
                std::make_unique<EMMI::CMsgEMMEbyHoopStatus::CMsgEMMEbyHoopStatusSender>();
        });
        m_answers["MsgEbyDetectHoop"] = [](CEmbroideryModuleStandIn& module, MSBI::IMsg&) {
            module.sendHoopStatus(kAtRest);
        };
        m_answers["MsgEbyMoveHoopTo"] = [](CEmbroideryModuleStandIn& module, MSBI::IMsg& request) {
            const auto& move = dynamic_cast<const MSBI::CMsgEbyMoveHoopTo&>(request);
            module.moveNeedleTo(move.getX(), move.getY());
            module.sendHoopStatus(kAtRest);
        };
        setSubscription(ALL_MESSAGES, true);
        registerAtMsgBus(1);
    }
    // Off the bus first; the answers under way end before the senders go.
    ~CEmbroideryModuleStandIn() override
    {
        unregisterFromMsgBus();
        m_thread.run([this] { m_hoopStatus.reset(); });
    }
    CEmbroideryModuleStandIn(const CEmbroideryModuleStandIn&) = delete;
    CEmbroideryModuleStandIn& operator=(const CEmbroideryModuleStandIn&) = delete;

    const char* getName() const override { return "EmbroideryModuleStandIn"; }

    // On the bus thread: notes a request and hands its answer, if any, to the module's thread.
    void dispatchMsg(MSBI::IMsg& message) override
    {
        const std::string name = message.getName();
        if (name.rfind(kRequestPrefix, 0) != 0)
            return;
        Answer answer;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_names.push_back(name);
            const auto found = m_answers.find(name);
            if (found != m_answers.end())
                answer = found->second;
        }
        if (!answer)
            return;
        message.addRef();
        m_thread.post([this, answer, &message] {
            answer(*this, message);
            message.release();
        });
    }

    // The hoop reported from now on (the needle position stays).
    void attachHoop(int32_t hoopType)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hoop.hoopType = hoopType;
    }
    void setHoop(const SHoop& hoop)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hoop = hoop;
    }
    SHoop getHoop() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_hoop;
    }
    void moveNeedleTo(int32_t x, int32_t y)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hoop.x = x;
        m_hoop.y = y;
    }

    // The answer to the request of that name from now on; an empty one answers nothing.
    void answer(const std::string& name, Answer fn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[name] = std::move(fn);
    }

    // On the module's thread (in an answer): the hoop status of the current hoop.
    void sendHoopStatus(int32_t movingStatus)
    {
        if (!m_hoopStatus)
            return; // an answer still under way while the stand-in goes
        const SHoop hoop = getHoop();
        m_hoopStatus->send(hoop.hoopType, movingStatus, hoop.x, hoop.y, hoop.xSensorOk,
                           hoop.ySensorOk, 0, ++m_statusCount);
    }
    // From any other thread: sends the status on the module's thread and returns once it is
    // sent (its receivers get it when their threads run).
    void reportHoopStatus(int32_t movingStatus = kAtRest)
    {
        m_thread.run([this, movingStatus] { sendHoopStatus(movingStatus); });
    }

    // The requests since the last take, in the order the bus delivered them.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_names, {});
    }
    int count(const std::string& name) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count(m_names.begin(), m_names.end(), name));
    }

    OMThread* getThread() const { return m_thread.get(); }

private:
    MSGITest::CTestThread m_thread;
    std::unique_ptr<EMMI::CMsgEMMEbyHoopStatus::CMsgEMMEbyHoopStatusSender> m_hoopStatus;
    int32_t m_statusCount = 0; // the module's thread only
    mutable std::mutex m_mutex;
    SHoop m_hoop;
    std::map<std::string, Answer> m_answers;
    std::vector<std::string> m_names;
};

// The module's requests as a test reads them, with what they carry, in the order the bus
// delivers them, and the records of the last stitch data. Plain hoop moves, which follow the
// editing, are left out unless asked for.
class CModuleRequestRecorder : public MSBI::CMsgHandler
{
public:
    explicit CModuleRequestRecorder(bool hoopMoves = false) : m_hoopMoves(hoopMoves)
    {
        setSubscription(ALL_MESSAGES, true);
        registerAtMsgBus(1);
    }
    ~CModuleRequestRecorder() override { unregisterFromMsgBus(); }
    const char* getName() const override { return "EbyModuleRequests"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        std::string text = message.getName();
        if (text.rfind("MsgEby", 0) != 0)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (auto* running = dynamic_cast<MSBI::CMsgEbyRunningAllowed*>(&message))
            text = running->isAllowed() ? "running" : "no running";
        else if (auto* to = dynamic_cast<MSBI::CMsgEbyMoveHoopToAndSetStitchIndex*>(&message))
            text = "stitch " + std::to_string(to->getIndex()) + " at " +
                   std::to_string(to->getX()) + "," + std::to_string(to->getY());
        else if (auto* move = dynamic_cast<MSBI::CMsgEbyMoveHoopTo*>(&message))
        {
            if (!m_hoopMoves)
                return;
            text = "hoop to " + std::to_string(move->getX()) + "," + std::to_string(move->getY());
        }
        else if (auto* data = dynamic_cast<MSBI::CMsgEbyInitializeStitchData*>(&message))
        {
            const auto& records = data->getData();
            m_records.clear();
            for (uint32_t i = 0; i < records.getCount(); ++i)
                m_records.push_back({static_cast<int8_t>(records.getByte(i, 0)),
                                     static_cast<int8_t>(records.getByte(i, 1)),
                                     static_cast<int8_t>(records.getByte(i, 2))});
            const bool end =
                m_records.size() == 1 && m_records[0] == std::array<int8_t, 3>{0, 0, 3};
            text = end ? "end record" : "stitch data " + std::to_string(records.getCount());
        }
        else if (text == "MsgEbyMoveHoopToExchangePos")
            text = "exchange";
        else if (text == "MsgEbyDetectHoop")
            text = "detect";
        m_requests.push_back(text);
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }
    std::vector<std::array<int8_t, 3>> records()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }

private:
    const bool m_hoopMoves;
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::vector<std::array<int8_t, 3>> m_records;
};

} // namespace t52process
