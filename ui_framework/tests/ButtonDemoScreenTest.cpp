// The demo screen of the buttons: every framed look, a chamfered and an elliptic widget, a value
// button showing its number, bitmaps and texts, and a see-through widget over a tiled panel;
// rendered into the in-memory screen normal, with one button pressed and with all disabled, and
// compared with golden pictures.
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/UIFKit.h"

#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "platform/win/WinPng.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace UIF;

namespace buttondemo
{

std::string sourceDir()
{
    const char* dir = std::getenv("T52_SOURCE_DIR");
    return dir ? dir : T52_SOURCE_FALLBACK;
}

// The pictures' pixels as raw streams: a 4 x 4 checker tile and an 8 x 8 arrow.
std::vector<uint8_t> raw(int w, int h, const std::vector<uint16_t>& px)
{
    std::vector<uint8_t> s{
        'p', 'e', 'g', 0, 16, static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h), 0, 0, 0, 0, 0};
    for (uint16_t p : px)
    {
        s.push_back(static_cast<uint8_t>(p));
        s.push_back(static_cast<uint8_t>(p >> 8));
    }
    return s;
}

struct Demo
{
    Demo()
    {
        std::vector<uint16_t> tile, arrow;
        for (int i = 0; i < 16; ++i)
            tile.push_back(((i / 4 + i % 4) % 2) ? 0xC618 : 0x9CD3);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                arrow.push_back(x >= y / 2 && x <= 7 - y / 2 ? 0x0010 : 0xFFFF);
        tileBytes = raw(4, 4, tile);
        arrowBytes = raw(8, 8, arrow);

        root = new CUIFActionButton(0, 0, 320, 240);
        look(root, eAspectFill, CUIFColor(250, 250, 245), CUIFColor());
        kit.pm->add(root, false);

        const struct
        {
            int kind;
            const char* text;
        } framed[] = {{eAspectButton, "Raised"},
                      {eAspectButtonDisabled, "Flat"},
                      {eAspectButtonOther, "Sunken"},
                      {eAspectChamfered, "Chamfer"}};
        for (int i = 0; i < 4; ++i)
        {
            auto* b = button(10 + i * 75, 10, 70, 30);
            look(b, framed[i].kind, CUIFColor(200, 210, 220), CUIFColor(0, 0, 0), framed[i].text);
        }
        auto* ellipse = button(10, 50, 70, 40);
        look(ellipse, eAspectEllipse, CUIFColor(120, 180, 250), CUIFColor(0, 0, 120), "Oval");
        auto* wash = button(85, 50, 70, 40);
        CUIFColor washed(255, 200, 0);
        washed.setFillMode(CUIFColor::eFillWash);
        look(wash, eAspectFrame, washed, CUIFColor(200, 0, 0), "Frame");

        auto* model = new CUIFDefaultValueModel;
        model->setMaximum(9);
        model->setValue(3);
        value = new CUIFValueButton(160, 50, 70, 40, model);
        CUIFVisualAspect* v = look(value, eAspectButton, CUIFColor(230, 230, 230), CUIFColor());
        TUIFRef<CUIFTextDescriptor> number(new CUIFTextDescriptor());
        number->setText(nullptr, CUIFPlacement(), CUIFColor(0, 0, 0), pegDefaultFont(4));
        v->setModelTextDescriptor(number.get());
        add(value);

        auto* arrowProvider = new CUIFStreamedBitmapProvider;
        arrowProvider->setTransparentColorIndex(255);
        arrowProvider->setData(arrowBytes.data(), static_cast<int32_t>(arrowBytes.size()));
        auto* withBitmap = button(235, 50, 75, 40);
        CUIFVisualAspect* a =
            look(withBitmap, eAspectButton, CUIFColor(200, 230, 200), CUIFColor(), "Go");
        CUIFPlacement left(0, 4, 1, 0, true);
        a->getFixedBitmap()->setBitmap(arrowProvider, left);

        // A tiled panel with a see-through widget on it.
        auto* tiledProvider = new CUIFStreamedBitmapProvider;
        tiledProvider->setData(tileBytes.data(), static_cast<int32_t>(tileBytes.size()));
        panel = new CUIFActionButton(10, 100, 300, 130);
        CUIFVisualAspect* p = look(panel, eAspectNone, CUIFColor(), CUIFColor());
        p->getFixedBitmap()->setBitmap(tiledProvider, CUIFPlacement());
        p->getFixedBitmap()->setDrawMode(3);
        root->add(panel, false);
        auto* over = new CUIFActionButton(20, 20, 120, 40);
        look(over, eAspectFrame, CUIFColor(), CUIFColor(0, 120, 0), "Over tiles");
        over->setStatusFlags(CUIFWidget::kPaintsUnderlay);
        panel->add(over, false);
        buttons.push_back(over);
    }

    CUIFActionButton* button(int x, int y, int w, int h)
    {
        auto* b = new CUIFActionButton(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                       static_cast<uint16_t>(w), static_cast<uint16_t>(h));
        add(b);
        return b;
    }
    void add(CUIFClickable* b)
    {
        root->add(b, false);
        buttons.push_back(b);
    }
    static CUIFVisualAspect* look(CUIFWidget* w, int kind, const CUIFColor& fill,
                                  const CUIFColor& frame, const char* text = nullptr)
    {
        auto* a = new CUIFVisualAspect(eVisualNormal);
        a->getKind() = kind;
        a->getFillColor() = fill;
        a->getFrameColor() = frame;
        if (text)
        {
            TUIFRef<IUIFTextProvider> provider(new CUIFSimpleTextProvider(text, false));
            TUIFRef<CUIFTextDescriptor> d(new CUIFTextDescriptor());
            d->setText(provider.get(), CUIFPlacement(), CUIFColor(0, 0, 0), pegDefaultFont(2));
            a->setFixedTextDescriptor(d.get());
        }
        w->addVisualAspect(a);
        return a;
    }
    void render()
    {
        flushPendingRedraw();
        kit.pm->draw();
    }
    // Exact comparison with the golden picture (T52_UPDATE_GOLDEN rewrites it).
    void expectGolden(const std::string& name)
    {
        const std::string actual = (std::filesystem::temp_directory_path() /
                                    ("t52-" + name + "-" + std::to_string(::getpid()) + ".png"))
                                       .string();
        ASSERT_TRUE(WinPng::writeRgb565(actual, kit.screen.frame(), 320, 320, 240, ""));
        const std::string golden = sourceDir() + "/ui_framework/tests/golden/" + name + ".png";
        if (std::getenv("T52_UPDATE_GOLDEN"))
            std::filesystem::copy_file(actual, golden,
                                       std::filesystem::copy_options::overwrite_existing);
        FILE* p = ::popen(
            ("compare -metric AE '" + golden + "' '" + actual + "' null: 2>&1").c_str(), "r");
        ASSERT_NE(nullptr, p);
        char buf[256] = {0};
        const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
        ::pclose(p);
        EXPECT_EQ("0", std::string(buf, n)) << "actual picture: " << actual;
        if (std::string(buf, n) == "0")
            std::filesystem::remove(actual);
    }

    PegKit kit;
    std::vector<uint8_t> tileBytes, arrowBytes;
    CUIFActionButton* root = nullptr;
    CUIFActionButton* panel = nullptr;
    CUIFValueButton* value = nullptr;
    std::vector<CUIFClickable*> buttons;
};

} // namespace buttondemo

using namespace buttondemo;

TEST(ButtonDemoScreen, NormalPressedAndDisabledMatchTheGoldenPictures)
{
    Demo demo;
    demo.render();
    demo.expectGolden("buttons_normal");

    demo.buttons[0]->press();
    demo.value->press();
    demo.render();
    demo.expectGolden("buttons_pressed");
    demo.buttons[0]->release();
    demo.value->release();

    TUIFRef<CUIFDefaultPresentationModel> off(new CUIFDefaultPresentationModel);
    off->setEnabled(false);
    for (CUIFClickable* b : demo.buttons)
        b->setEnableModel(off.get());
    demo.render();
    demo.expectGolden("buttons_disabled");
    for (CUIFClickable* b : demo.buttons)
        b->setEnableModel(nullptr);
}
