// Helpers of the simulator panel's tests: the UI core's fixture (framework on the virtual clock,
// the message bus booted on its thread, a framework thread "UIThread" standing for the window
// thread) with a second thread standing for the emulator. On that thread the emulator's side
// is played: a recording input item that takes the change requests of chosen item ids, and the
// senders of the item announcements and value reports.
#pragma once

#include "ui_utilities/tests/UICITestSupport.h"

#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "emulator/PFEI/CMsgPFEItemInitialized.h"
#include "emulator/PFEI/CMsgPFEItemValueChanged.h"
#include "runtime/tests/MSGITestSupport.h"
#include "ui_framework/UIF/CUIFModel.h"
#include "ui_framework/UIF/CUIFModelCB.h"

#include <cstdio>
#include <memory>
#include <string>

namespace UICSimTest
{

// "<item id>=<value>" for each change request it takes, into the log. It takes them at once on
// the sender's thread, so its entry comes before anything the sender does next.
class CRecordingInputItem : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver
{
public:
    explicit CRecordingInputItem(UICITest::CLog& log) : m_log(log) { setSynchronous(true); }
    void receive(const PFEI::CMsgPFEChangeItemValue& message) override
    {
        char value[32];
        std::snprintf(value, sizeof value, "%g", message.getValue());
        m_log.add(message.getItemId() + "=" + value);
    }

private:
    UICITest::CLog& m_log;
};

// Counts the notifications of the models it observes.
struct CNotificationCounter : UIF::CUIFModelCB
{
    void modelChanged(UIF::CUIFModel*) override { ++count; }
    int count = 0;
};

class CSimFixture : public UICITest::CUIFixture
{
protected:
    void SetUp() override
    {
        UICITest::CUIFixture::SetUp();
        m_emulator = std::make_unique<MSGITest::CTestThread>("PFE", 0);
        onEmulator([this] {
            m_inputItem = std::make_unique<CRecordingInputItem>(log);
            m_announce =
                std::make_unique<PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender>();
            m_report =
                std::make_unique<PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender>();
        });
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        onEmulator([this] {
            m_inputItem.reset();
            m_announce.reset();
            m_report.reset();
        });
        m_emulator.reset();
        UICITest::CUIFixture::TearDown();
    }

    void onEmulator(std::function<void()> fn) { m_emulator->run(std::move(fn)); }

    // The emulator's input item of that id records the change requests it gets.
    void recordChangesOf(const std::string& itemId)
    {
        onEmulator([&] { m_inputItem->subscribe(itemId, true); });
    }

    // An output item's announcement, as the emulator sends it while it initialises.
    void announce(const std::string& itemId, double value, double factor, double rangeMin,
                  double rangeMax)
    {
        onEmulator(
            [&] { m_announce->send(itemId, 1u, true, "", value, factor, rangeMin, rangeMax, ""); });
        OXF::waitAllIdle();
    }

    // An output item's new value.
    void report(const std::string& itemId, double value)
    {
        onEmulator([&] { m_report->send(itemId, value); });
        OXF::waitAllIdle();
    }

private:
    std::unique_ptr<MSGITest::CTestThread> m_emulator;
    std::unique_ptr<CRecordingInputItem> m_inputItem;
    std::unique_ptr<PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender> m_announce;
    std::unique_ptr<PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender> m_report;
};

} // namespace UICSimTest
