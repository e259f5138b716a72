// The embroidery group's pages built by the window builder over the service window logic of a
// service sub-application alone, in a process part without the embroidery user interface and so
// without its hoop model: the pages build, the lamps are dark, no hoop card and no jog pad show,
// and the hoop row's deck stands on its first card. The sub-application is set up as its screen
// half does it, on the window thread with the real bus.
#include "ui_utilities/tests/UICITestSupport.h"
#include "ui_utilities/tests/UICUtilCatalogTestSupport.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/MSGI/CMyTimerFactory.h"
#include "scripts/CMDI/CMDIRegistration.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_subapps/UICSrc/CUICSrcApp.h"
#include "ui_subapps/UICSrc/CUICSrcWinService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace servicewindowtest::withouthoop
{

using UICI::CUIConfirmation;
using Layout = UICKR7::CUIWinServiceLayout;

// The service sub-application as its screen half uses it.
class CServiceApp : public UICSrc::CUICSrcApp
{
public:
    using CUICSrcApp::CUICSrcApp;
    bool createThings() override
    {
        return CUICSrcApp::createThings() && getContainer()->createThings();
    }
    void activate(UICI::CUIConfirmationPtr handle) override
    {
        CUICSrcApp::activate(handle);
        getContainer()->initialize(handle);
    }
    void deactivate(UICI::CUIConfirmationPtr handle) override
    {
        CUICSrcApp::deactivate(handle);
        getContainer()->deInitialize(handle);
    }
};

class CServiceWindow : public UICSrc::CUICSrcWinService
{
public:
    using CUICSrcWinService::CUICSrcWinService;
    void close() override {}
};

class ServiceWindowWithoutHoopModel : public UICITest::CUIFixture
{
protected:
    void SetUp() override
    {
        (void)MSGI::CMyTimerFactory::getInstance();
        CUIFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        CMDI::registerCommandCreators();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_zip = std::make_unique<PLA::CZIPFileHandler>();
        new catalogtest::CFakeDeviceMGR(m_requests);
        onUIThread([this] {
            app = new CServiceApp(uiThread());
            ASSERT_TRUE(app->createThings());
            ASSERT_TRUE(app->setThread(uiThread()));
            EXPECT_TRUE(app->resolveRelations());
            app->initialize(CUIConfirmation::create(&rootCB));
        });
        OXF::waitAllIdle();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        onUIThread([this] { app->deInitialize(CUIConfirmation::create(&rootCB)); });
        OXF::waitAllIdle();
        onUIThread([this] { app->terminate(); });
        OXF::waitAllIdle();
        OXF::stepMs(1000);
        OXF::waitAllIdle();
        SDDI::IDeviceMGR::deleteInstance();
        m_zip.reset();
        FSAI::IAbstractFactory::deleteInstance();
        CUIFixture::TearDown();
    }

    WinTestFolder folder;
    CServiceApp* app = nullptr;

private:
    catalogtest::CLog m_requests;
    std::unique_ptr<PLA::CZIPFileHandler> m_zip;
};

TEST_F(ServiceWindowWithoutHoopModel, TheEmbroideryPagesBuildAndShowNoHoop)
{
    ASSERT_EQ(UICEby::CUICEbyModelHoop::getInstance(), nullptr);
    onUIThread([&] {
        // A root with the group's pages under it, as the whole window holds them.
        UICKR7::CWindowLayout layout;
        layout.bitmaps = Layout::layout().bitmaps;
        layout.widgets.push_back(UICKR7::SWidget(1, UICKR7::EWidget::Panel, 0, 0, 0, 320, 234));
        std::map<int, int> first;
        for (const auto& page : UICKR7::CUIWinServiceGroups::embroidery())
            first[page.key.number] =
                UICKR7::CWindowLayout::appendPart(layout.widgets, page.rows, 1);
        CServiceWindow window(app);
        std::unique_ptr<UIF::CUIFWidget> root(UICKR7::CWindowBuilder::build(layout, window));
        const std::vector<UIF::CUIFWidget*> widgets = UICKR7::CWindowDump::widgets(root.get());
        auto at = [&](int page, int row) {
            return widgets.at(static_cast<size_t>(first.at(page) + row - 2));
        };
        auto shown = [&](int page, int row) {
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(at(page, row));
            EXPECT_NE(deck, nullptr);
            if (deck == nullptr || deck->getShownCard() == nullptr)
                return -1;
            const auto& cards = deck->getCards();
            for (size_t i = 0; i < cards.size(); ++i)
                if (cards[i] == deck->getShownCard())
                    return static_cast<int>(i);
            return -1;
        };
        // Menu card 1: 7k's hoop row on its hoop cards, which show none.
        EXPECT_EQ(shown(1, 23), 0);
        EXPECT_EQ(shown(1, 24), -1);
        // 7h: no jog pad; 7c and 7d: the lamps dark.
        EXPECT_EQ(shown(120, 8), -1);
        EXPECT_FALSE(at(115, 6)->getModel()->isHighlighted());
        EXPECT_FALSE(at(116, 7)->getModel()->isHighlighted());
        root.reset();
    });
    OXF::waitAllIdle();
}

} // namespace servicewindowtest::withouthoop
