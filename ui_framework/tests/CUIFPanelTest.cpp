// Panels on the kit: the scroll range of a panel taller than its parent, the scrolled position
// and bitmap, the models it holds, and its own pool; the text panel, which leaves out its
// model's picture.
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFTextPanel.h"

#include "ui_framework/UIF/CUIFBitmapDescriptor.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/KitWindow.h"

#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace UIF;

namespace paneltest
{

// The window below a 6-pixel strip.
class PanelTest : public kitwindow::KitWindowTest
{
protected:
    PanelTest() : KitWindowTest(0, 6, 320, 234) {}
};

TEST_F(PanelTest, TallPanelScrollsThroughItsModel)
{
    auto* page = new CUIFPanel(0, 0, 320, 400);
    window->add(page, false);
    CUIFValueModel* scroll = page->getScrollModel();
    EXPECT_EQ(scroll->getMinimum(), 0);
    EXPECT_EQ(scroll->getMaximum(), 166);
    EXPECT_EQ(scroll->getValue(), 0);
    EXPECT_EQ(page->mReal.top, 6);

    scroll->setValue(100);
    EXPECT_EQ(page->mReal.top, 6 - 100);
    EXPECT_EQ(page->mReal.bottom, 6 - 100 + 399);
    EXPECT_EQ(page->mReal.left, 0);

    // Shown again, it starts from the top.
    window->remove(page, false);
    window->add(page, false);
    EXPECT_EQ(scroll->getValue(), 0);
    EXPECT_EQ(page->mReal.top, 6);

    // A panel that fits does not move, and its model keeps its own range.
    auto* low = new CUIFPanel(0, 0, 320, 100);
    window->add(low, false);
    CUIFValueModel* lowScroll = low->getScrollModel();
    lowScroll->setMaximum(50);
    lowScroll->setValue(20);
    EXPECT_EQ(low->mReal.top, 6);
}

TEST_F(PanelTest, ModelsAreSwappedWithTheirReferencesAndObservers)
{
    TUIFRef<CUIFDefaultPresentationModel> hidden(new CUIFDefaultPresentationModel);
    auto* panel = new CUIFPanel(10, 10, 50, 50, hidden.get());
    EXPECT_EQ(hidden->getRefCount(), 2);
    EXPECT_EQ(hidden->getObserverCount(), 1u);
    window->add(panel, false);
    hidden->setVisible(false);
    EXPECT_TRUE(panel->mReal.isEmpty());

    TUIFRef<CUIFDefaultValueModel> scroll(new CUIFDefaultValueModel);
    panel->setScrollModel(scroll.get());
    EXPECT_EQ(panel->getScrollModel(), scroll.get());
    EXPECT_EQ(scroll->getObserverCount(), 1u);
    panel->setModel(nullptr);
    EXPECT_EQ(hidden->getRefCount(), 1);
    EXPECT_EQ(hidden->getObserverCount(), 0u);
    window->remove(panel, false);
    delete panel;
    EXPECT_EQ(scroll->getRefCount(), 1);
    EXPECT_EQ(scroll->getObserverCount(), 0u);
}

// A panel or action button made without a model has a default model of its own, made when it is
// first asked for: held once and observed by the widget alone, the same at every ask, and driving
// the widget as a model given at construction would.
TEST_F(PanelTest, AWidgetMadeWithoutAModelAnswersAModelOfItsOwn)
{
    const std::vector<std::pair<const char*, std::function<CUIFWidget*()>>> makers = {
        {"panel", [] { return new CUIFPanel(10, 10, 50, 50); }},
        {"action button", [] { return new CUIFActionButton(10, 10, 50, 50); }},
    };
    for (const auto& [what, make] : makers)
    {
        SCOPED_TRACE(what);
        CUIFWidget* widget = make();
        window->add(widget, false);
        CUIFPresentationModel* own = widget->getModel();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(widget->getModel(), own);
        EXPECT_EQ(own->getRefCount(), 1);
        EXPECT_EQ(own->getObserverCount(), 1u);
        EXPECT_TRUE(own->isVisible());
        EXPECT_TRUE(own->isEnabled());
        EXPECT_FALSE(own->isSelected());
        own->setVisible(false);
        EXPECT_TRUE(widget->mReal.isEmpty());
        own->setVisible(true);
        EXPECT_FALSE(widget->mReal.isEmpty());

        // A model set before the own one was asked for replaces it as it would a made one.
        CUIFWidget* other = make();
        TUIFRef<CUIFDefaultPresentationModel> given(new CUIFDefaultPresentationModel);
        if (auto* panel = dynamic_cast<CUIFPanel*>(other))
            panel->setModel(given.get());
        else
            static_cast<CUIFActionButton*>(other)->setModel(given.get());
        EXPECT_EQ(other->getModel(), given.get());
        EXPECT_EQ(given->getObserverCount(), 1u);
        delete other;
        EXPECT_EQ(given->getRefCount(), 1);
        EXPECT_EQ(given->getObserverCount(), 0u);

        window->remove(widget, false);
        delete widget;
        // Never asked: made and released by nobody.
        delete make();
    }
}

TEST_F(PanelTest, BitmapScrollsUpByItsModel)
{
    // A 4 x 10 bitmap whose row y has the colour y + 1, drawn at the top of a 4 x 4 panel.
    std::vector<uint8_t> stream{'p', 'e', 'g', 0, 16, 4, 0, 10, 0, 0, 0, 0, 0};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 4; ++x)
            stream.insert(stream.end(), {static_cast<uint8_t>(y + 1), 0});
    TUIFRef<CUIFStreamedBitmapProvider> provider(new CUIFStreamedBitmapProvider);
    provider->setData(stream.data(), static_cast<int32_t>(stream.size()));
    auto* panel = new CUIFPanel(20, 20, 4, 4);
    auto* aspect = new CUIFVisualAspect(eVisualNormal);
    aspect->getFixedBitmap()->setBitmap(
        provider.get(), CUIFPlacement(CUIFPlacement::eLeft, 0, CUIFPlacement::eTop, 0, false));
    panel->addVisualAspect(aspect);
    CUIFValueModel* scroll = panel->getBitmapScrollModel();
    window->add(panel, false);
    auto column = [&] {
        kit.pm->draw();
        std::vector<uint16_t> c;
        for (int y = 26; y < 30; ++y)
            c.push_back(kit.screen.getPixel(21, y));
        return c;
    };
    EXPECT_EQ(column(), (std::vector<uint16_t>{1, 2, 3, 4}));
    EXPECT_EQ(scroll->getMaximum(), 6);
    scroll->setValue(6);
    flushPendingRedraw();
    EXPECT_EQ(column(), (std::vector<uint16_t>{7, 8, 9, 10}));
}

// A model with a picture (a 4 x 4 bitmap of colour 7) drawn in 4 x 4 panels: the plain panel
// puts it in the model bitmap slot it makes for it, the text panel leaves it out, and a look
// that gives the slot a picture of its own (colour 9) still shows that one on the text panel.
TEST_F(PanelTest, TheTextPanelLeavesOutItsModelsPicture)
{
    // The providers read their streams when they draw: the streams live as long as the test.
    std::vector<uint8_t> streams[2];
    const auto bitmap = [&streams](int index, uint8_t colour) {
        std::vector<uint8_t>& stream = streams[index];
        stream = {'p', 'e', 'g', 0, 16, 4, 0, 4, 0, 0, 0, 0, 0};
        for (int i = 0; i < 16; ++i)
            stream.insert(stream.end(), {colour, 0});
        auto* provider = new CUIFStreamedBitmapProvider;
        provider->setData(stream.data(), static_cast<int32_t>(stream.size()));
        return provider;
    };
    struct CPictureModel : CUIFDefaultPresentationModel
    {
        IUIFBitmapProvider* getBitmapProvider() override { return picture.get(); }
        TUIFRef<CUIFStreamedBitmapProvider> picture;
    };
    TUIFRef<CPictureModel> model(new CPictureModel);
    model->picture = bitmap(0, 7);
    TUIFRef<CUIFStreamedBitmapProvider> own(bitmap(1, 9));
    auto* plain = new CUIFPanel(20, 20, 4, 4, model.get());
    auto* text = new CUIFTextPanel(30, 20, 4, 4, model.get());
    auto* slotted = new CUIFTextPanel(40, 20, 4, 4, model.get());
    for (CUIFWidget* panel : {static_cast<CUIFWidget*>(plain), static_cast<CUIFWidget*>(text),
                              static_cast<CUIFWidget*>(slotted)})
    {
        auto* aspect = new CUIFVisualAspect(eVisualNormal);
        if (panel == slotted)
            aspect->getModelBitmap()->setBitmap(
                own.get(), CUIFPlacement(CUIFPlacement::eLeft, 0, CUIFPlacement::eTop, 0, false));
        panel->addVisualAspect(aspect);
        window->add(panel, false);
    }
    kit.pm->draw();
    EXPECT_EQ(kit.screen.getPixel(21, 27), 7);
    EXPECT_NE(kit.screen.getPixel(31, 27), 7);
    EXPECT_EQ(kit.screen.getPixel(41, 27), 9);
}

TEST(CUIFPanelPool, PanelsComeFromTheirOwnPool)
{
    PegKit kit;
    CSmallObjectPool& pool = CUIFPanel::getSmallObjectPool();
    const size_t before = pool.getLiveCount();
    auto* panel = new CUIFPanel(0, 0, 10, 10);
    EXPECT_EQ(pool.getLiveCount(), before + 1);
    EXPECT_EQ(pool.getBlockSize(), sizeof(CUIFPanel));
    delete panel;
    EXPECT_EQ(pool.getLiveCount(), before);
}

} // namespace paneltest
