// The setup screen's deletion of the personal sewing programs on the machine booted in this
// process, on a fresh copy of the data folder and the virtual clock: a script changes the system
// mode to Setup with the sub-mode ResetToFactoryTAV, the setup frame takes over and acquires the
// devices "MyCombination" and "Personal", the count model reads the saved combinations the
// machine ships ("1.xml" of MyCombination, with its thumbnail) and the personal programs stored
// meanwhile, and the delete action leaves both devices empty.
#include "tests/T52UserInterfaceTools.h"

#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_subapps/UICStp/CUIActionStpDeletePersonalSewingProgram.h"
#include "ui_subapps/UICStp/CUICStpWinSetup.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace setupresetroad
{

// The setup window's logic as the setup screen holds it.
class CWinSetup : public UICStp::CUICStpWinSetup
{
public:
    using UICStp::CUICStpWinSetup::CUICStpWinSetup;
    void close() override {}
};

class SetupFactoryResetRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override { m_peer = std::make_unique<MSGITest::CTestThread>("SetupPeer", 0); }
    void TearDown() override
    {
        if (m_logic)
            onWin([this] { m_logic.reset(); });
        OXF::waitAllIdle();
        m_peer.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    void runScript(const std::string& text) { runScriptOn(*m_peer, text, 200); }
    // The personal entries stored through a blocking catalog, as the sewing screen stores them.
    void storePersonal(const std::vector<std::string>& names)
    {
        m_peer->run([&] {
            SDDI::CSynchronousStorageDeviceCatalog personal("Personal");
            ASSERT_FALSE(personal.getRootFolder().isNull());
            for (const std::string& name : names)
                EXPECT_FALSE(
                    personal
                        .createEntry(personal.getRootFolder(), name,
                                     SDDI::CNodePropertySetHandle(new SDDI::CNodePropertySet()))
                        .isNull())
                    << name;
        });
    }
    int personalOnDevice()
    {
        int count = -1;
        m_peer->run([&] {
            SDDI::CSynchronousStorageDeviceCatalog personal("Personal");
            count = personal.countEntries(personal.getRootFolder(), true);
        });
        return count;
    }
    // The count model's value after a draw.
    float countAtDraw()
    {
        float value = -1.0F;
        onWin([&] {
            auto* model = m_logic->createModelNrOfPersonalSewingEntries();
            model->prepareDraw(nullptr);
            value = model->getValue();
        });
        return value;
    }

    std::unique_ptr<CWinSetup> m_logic;

private:
    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_F(SetupFactoryResetRoad, TheDeleteActionEmptiesTheSavedCombinationsAndThePersonalPrograms)
{
    storePersonal({"P0001", "P0002"});
    ASSERT_EQ(personalOnDevice(), 2);
    runScript("<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"
              "<Element TYPE=\"CCmdMACChangeSystemMode\"><RunMode>\"Setup\"</RunMode>"
              "<SubMode>\"ResetToFactoryTAV\"</SubMode></Element></Commands></CCmdComposite>\r\n"
              "</OBJECT>\r\n");
    UICKR7::CUISubAppSetup* setup = nullptr;
    onWin([&] {
        setup = mainApp->getSetup();
        EXPECT_EQ(mainApp->getCurrentSubApp(), setup);
        EXPECT_STREQ(setup->getCatalogMyCombination()->getDeviceName(), "MyCombination");
        EXPECT_STREQ(setup->getCatalogPersonal()->getDeviceName(), "Personal");
        // No embroidery module in this machine.
        EXPECT_EQ(setup->getCatalogMyDesign()->getDeviceName(), nullptr);
        m_logic = std::make_unique<CWinSetup>(setup);
    });
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(countAtDraw(), 3.0F) << "the shipped saved combination and two personal programs";

    onWin([&] { setup->getActionDeletePersonalSewingProgram()->execute(nullptr); });
    stepMs(500);
    EXPECT_EQ(personalOnDevice(), 0);
    EXPECT_EQ(countAtDraw(), 0.0F);
}

} // namespace setupresetroad
