// The panel's actions: keys and encoder knobs leave as the simulated key and encoder bus
// messages (the sensed keys set "SCKeySenseActive" first), the item actions as change requests
// and the save request to the emulator; without a bus the keys and knobs send nothing and say so.
#include "ui_simulator/tests/UICSimTestSupport.h"

#include "emulator/PFEI/CMsgPFESaveItemValues.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSimEncoderValueChanged.h"
#include "runtime/MSBI/CMsgSimKeyPressed.h"
#include "runtime/MSBI/CMsgSimKeyReleased.h"
#include "service_mode/tests/SRCTraceLines.h"
#include "ui_simulator/UICSim/CUISimActionChangePFEItemValue.h"
#include "ui_simulator/UICSim/CUISimActionEncoder.h"
#include "ui_simulator/UICSim/CUISimActionKey.h"
#include "ui_simulator/UICSim/CUISimActionPressedChangePFEItemValue.h"
#include "ui_simulator/UICSim/CUISimActionSavePFEItemValues.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace
{

using namespace UICSim;

// The key input control's and the encoders' side of the bus: "<message> <code>[ <value>]".
class CRecordingBusHandler : public MSBI::CMsgHandler
{
public:
    explicit CRecordingBusHandler(UICITest::CLog& log) : m_log(log)
    {
        setSubscription(MSBI::CMsgSimKeyPressed::ID, true);
        setSubscription(MSBI::CMsgSimKeyReleased::ID, true);
        setSubscription(MSBI::CMsgSimEncoderValueChanged::ID, true);
    }
    const char* getName() const override { return "recorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        std::string entry = message.getName();
        if (auto* pressed = dynamic_cast<MSBI::CMsgSimKeyPressed*>(&message))
            entry += " " + std::to_string(pressed->getKey());
        else if (auto* released = dynamic_cast<MSBI::CMsgSimKeyReleased*>(&message))
            entry += " " + std::to_string(released->getKey());
        else if (auto* encoder = dynamic_cast<MSBI::CMsgSimEncoderValueChanged*>(&message))
            entry += " " + std::to_string(encoder->getEncoderId()) + " " +
                     std::to_string(encoder->getValue());
        m_log.add(entry);
    }

private:
    UICITest::CLog& m_log;
};

class CSaveRecorder : public PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver
{
public:
    explicit CSaveRecorder(UICITest::CLog& log) : m_log(log) {}
    void receive(const PFEI::CMsgPFESaveItemValues&) override { m_log.add("save item values"); }

private:
    UICITest::CLog& m_log;
};

class UICSimActionsTest : public UICSimTest::CSimFixture
{
protected:
    void SetUp() override
    {
        UICSimTest::CSimFixture::SetUp();
        recordChangesOf("SCKeySenseActive");
        registerHandler(busHandler);
    }
    void TearDown() override
    {
        if (busHandler.isRegistered())
            busHandler.unregisterFromMsgBus();
        UICSimTest::CSimFixture::TearDown();
    }

    // Runs the press and the release of the key on the UI thread, at (x, y).
    void pressAndRelease(uint16_t key, int x, int y)
    {
        UIF::TUIFRef<CUISimActionKey> press, release;
        onUIThread([&] {
            press = new CUISimActionKey(key, true);
            release = new CUISimActionKey(key, false);
            press->execute(nullptr, x, y);
        });
        OXF::waitAllIdle();
        onUIThread([&] {
            release->execute(nullptr, x, y);
            press = nullptr;
            release = nullptr;
        });
        OXF::waitAllIdle();
    }

    CRecordingBusHandler busHandler{log};
};

TEST_F(UICSimActionsTest, KeysGoOnTheBusAndTheSensedKeysSetTheKeySenseItemFirst)
{
    struct Case
    {
        uint16_t key;
        int x, y;
        std::string expected;
    };
    const Case cases[] = {
        {8, 0, 0, "MsgSimKeyPressed 8, MsgSimKeyReleased 8"},
        {1, 300, -7, "MsgSimKeyPressed 1, MsgSimKeyReleased 1"},
    };
    for (const Case& c : cases)
    {
        log.clear();
        pressAndRelease(c.key, c.x, c.y);
        EXPECT_EQ(log.text(), c.expected) << c.key;
    }
    for (uint16_t key : {6, 7, 9, 10})
    {
        log.clear();
        pressAndRelease(key, key * 11, -key);
        const std::string k = std::to_string(key);
        EXPECT_EQ(log.text(), "SCKeySenseActive=1, MsgSimKeyPressed " + k +
                                  ", SCKeySenseActive=0, MsgSimKeyReleased " + k);
    }
}

TEST_F(UICSimActionsTest, EncoderButtonsTurnTheirKnobByTheIncrement)
{
    onUIThread([] {
        UIF::TUIFRef<CUISimActionEncoder> up(new CUISimActionEncoder(1, 5));
        UIF::TUIFRef<CUISimActionEncoder> down(new CUISimActionEncoder(2, -5));
        up->execute(nullptr);
        down->execute(nullptr);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(log.text(), "MsgSimEncoderValueChanged 1 5, MsgSimEncoderValueChanged 2 -5");
}

TEST_F(UICSimActionsTest, WithoutABusKeysAndKnobsSendNothingAndTraceAnError)
{
    busHandler.unregisterFromMsgBus();
    onBusThread([this] { m_manager->doTerminate(); });
    SRCTest::CTraceLines trace;
    pressAndRelease(6, 0, 0);
    onUIThread([] {
        UIF::TUIFRef<CUISimActionEncoder> up(new CUISimActionEncoder(1, 5));
        up->execute(nullptr);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(
        trace.take("UICSim"),
        (std::vector<std::string>{"UICSim 2 1: no message bus, SimKeyPressed not sent",
                                  "UICSim 2 1: no message bus, SimKeyReleased not sent",
                                  "UICSim 2 1: no message bus, SimEncoderValueChanged not sent"}));
}

TEST_F(UICSimActionsTest, ItemActionsAskTheEmulatorForTheirValueAndToSaveItsItems)
{
    recordChangesOf("BobbinWinderFillLevel");
    recordChangesOf("AttachedPresserFootType");
    std::unique_ptr<CSaveRecorder> saves;
    onEmulator([&] { saves = std::make_unique<CSaveRecorder>(log); });
    // Made, run and let go on the UI thread.
    const auto run = [this](auto make, auto... position) {
        onUIThread([&] {
            UIF::TUIFRef<std::remove_pointer_t<decltype(make())>> action(make());
            action->execute(nullptr, position...);
        });
        OXF::waitAllIdle();
    };
    run([] { return new CUISimActionChangePFEItemValue("BobbinWinderFillLevel", 0.2); });
    run([] { return new CUISimActionPressedChangePFEItemValue("AttachedPresserFootType", 3.0); },
        12, 34);
    run([] { return new CUISimActionSavePFEItemValues(); });
    EXPECT_EQ(log.text(), "BobbinWinderFillLevel=0.2, AttachedPresserFootType=3, save item values");
    onEmulator([&] { saves.reset(); });
}

} // namespace
