// The beep set in the running machine: booted in this process on the virtual clock in a fresh
// copy of the data folder, the user interface's audio device imports the set "UIIBeepTypes" from
// the data folder through the class catalog, with the master switch on and a beep type for
// every event.
#include "parameters/PARI/EParameterId.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"
#include "tests/T52ProcessTools.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"

#include <gtest/gtest.h>

namespace
{

class BeepTypesRoad : public t52process::CBootedMachineTest
{
};

TEST_F(BeepTypesRoad, TheShippedSetLoadsWithTheSwitchOnAndABeepTypeForEveryEvent)
{
    // The user interface's own device, on the window thread.
    MSGITest::CThreadRunner ui(THMI::IWinThread::getInstance()->getThread());
    ui.run([] {
        UICUtil::CUIAudioOutputDevice* device = UICUtil::CUIAudioOutputDevice::getInstance();
        ASSERT_NE(device, nullptr);
        EXPECT_TRUE(UICUtil::CUIAudioOutputDevice::isAudioOn());
        PARI::CParameterPtr master;
        device->getParameterSet().getParameter(master, PARI::TAV_AUDIO_OUTPUT_IS_ON);
        ASSERT_FALSE(master.isNull());
        EXPECT_TRUE(master->getValue(PARI::TEMP, true)->isBool());
        for (const int16_t id :
             {PARI::TAV_AUDIO_SELECT_FUNCTION_BEEP_TYPE, PARI::TAV_AUDIO_SELECT_STITCH_BEEP_TYPE,
              PARI::TAV_AUDIO_BOBBIN_WINDER_SWITCH_BEEP_TYPE, PARI::TAV_AUDIO_FEED_DOG_BEEP_TYPE,
              PARI::TAV_AUDIO_LOWER_THREAD_MONITOR_BEEP_TYPE,
              PARI::TAV_AUDIO_PRESSER_FOOT_BEEP_TYPE, PARI::TAV_AUDIO_THREADER_ACTIVE_BEEP_TYPE,
              PARI::TAV_AUDIO_UPPER_THREAD_MONITOR_BEEP_TYPE,
              PARI::EBY_AUDIO_DESIGN_FINISHED_BEEP_TYPE,
              PARI::ZLT_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE})
        {
            PARI::CParameterPtr type;
            device->getParameterSet().getParameter(type, id);
            ASSERT_FALSE(type.isNull()) << id;
            const PARI::CVariant* value = type->getValue(PARI::TEMP, true);
            ASSERT_TRUE(value != nullptr && value->isLong()) << id;
            EXPECT_GT(value->getLong(), 0) << id;
        }
    });
    OXF::waitAllIdle();
}

} // namespace
