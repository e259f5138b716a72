// The text-entry model on a framework thread: what its observers hear while keys edit the text
// and when the entry ends (a parameter of the bound key's type and a number), the text of a
// bound parameter, the 199-character cap, and a help-page panel scrolled by a knob whose
// messages come from another thread.
#include "UICIParamTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICUtil/CUIModelText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace modeltexttest
{

using UICIParamTest::makeParameter;
using UICUtil::CUIModelText;

// "changed <parameter>", "number <n>", "finished <parameter>", "finished number <n>"; a
// parameter as "none", "bool true", "long 7", "float 7.90", "string abc".
class CTextLog : public CUIModelText::ITextCB
{
public:
    void onTextChanged(const PARI::CParameterPtr& p) override
    {
        lines.push_back("changed " + of(p));
    }
    void onTextFinished(const PARI::CParameterPtr& p) override
    {
        lines.push_back("finished " + of(p));
    }
    void onNumberChanged(float n) override { lines.push_back("number " + number(n)); }
    void onNumberFinished(float n) override { lines.push_back("finished number " + number(n)); }

    std::vector<std::string> lines;

private:
    static std::string number(float n)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(n));
        return text;
    }
    static std::string of(const PARI::CParameterPtr& p)
    {
        if (p.isNull())
            return "none";
        const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
        if (v == nullptr || v->isEmpty())
            return "empty";
        if (v->isBool())
            return std::string("bool ") + (v->getBool() ? "true" : "false");
        if (v->isLong())
            return "long " + std::to_string(v->getLong());
        if (v->isFloat())
            return "float " + number(v->getFloat());
        return "string " + v->getString();
    }
};

class UICUtilModelTextTest : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        onWin([this] {
            model = new CUIModelText();
            model->createThings();
            model->addTextCB(&log);
            model->addObserver(&widgets);
        });
    }
    void TearDown() override
    {
        onWin([this] {
            model->removeObserver(&widgets);
            model->removeTextCB(&log);
            model->terminate();
        });
        UICIParamTest::CParamFixture::TearDown();
    }

    CUIModelText* model = nullptr;
    CTextLog log;
    UICIParamTest::CCountingObserver widgets;
};

// The text read with "%f" (leading blanks and trailing characters allowed), then made a value of
// the key's type: bool is "greater than 0", long truncates toward zero.
TEST_F(UICUtilModelTextTest, TheFinishedEntryGivesAParameterOfTheKeysTypeAndANumber)
{
    struct Case
    {
        int id;
        const char* text;
        std::vector<std::string> finished;
    };
    const Case cases[] = {
        {PARI::SEW_MAX_SPEED, "7.9", {"finished long 7", "finished number 7.90"}},
        {PARI::SEW_MAX_SPEED, "-7.9", {"finished long -7", "finished number -7.90"}},
        {PARI::SEW_MAX_SPEED, "12abc", {"finished long 12", "finished number 12.00"}},
        {PARI::SEW_MAX_SPEED, "abc", {"finished long 0"}},
        {PARI::TAV_AUDIO_OUTPUT_IS_ON, "0.5", {"finished bool true", "finished number 0.50"}},
        {PARI::TAV_AUDIO_OUTPUT_IS_ON, "0", {"finished bool false", "finished number 0.00"}},
        {PARI::TAV_AUDIO_OUTPUT_IS_ON, "abc", {"finished bool false"}},
        {PARI::SEW_COMBINATION_SCALE_X, " 2.5x", {"finished float 2.50", "finished number 2.50"}},
        {PARI::TAV_WELCOME_TEXT, "12 abc", {"finished string 12 abc", "finished number 12.00"}},
        // A list or byte-array key gives no parameter.
        {PARI::TAV_THUMBNAIL, "abc", {"finished none"}},
    };
    for (const Case& c : cases)
    {
        onWin([&] {
            model->setParameter(PARI::CParameterPtr(new PARI::CParameter(c.id)));
            model->clear();
            model->addText(c.text);
            log.lines.clear();
            model->notifyFinished();
        });
        EXPECT_EQ(log.lines, c.finished) << c.id << " " << c.text;
    }

    // Unbound: every parameter is empty; changes and the end are told alike.
    onWin([&] {
        log.lines.clear();
        model->setText("4");
        model->notifyFinished();
    });
    EXPECT_EQ(log.lines, (std::vector<std::string>{"changed none", "number 4.00", "finished none",
                                                   "finished number 4.00"}));
}

TEST_F(UICUtilModelTextTest, ABoundParameterIsShownByItsType)
{
    struct Case
    {
        PARI::CParameterPtr parameter;
        const char* text;
    };
    const std::string longText(250, 'w');
    const Case cases[] = {
        {makeParameter<float>(PARI::SEW_COMBINATION_SCALE_X, 1.0f, 2.5f), "2.50"},
        {makeParameter<int32_t>(PARI::SEW_MAX_SPEED, 700), "700"},
        {makeParameter<bool>(PARI::TAV_AUDIO_OUTPUT_IS_ON, false, true), "true"},
        {makeParameter<std::string>(PARI::TAV_WELCOME_TEXT, "Welcome"), "Welcome"},
        {makeParameter<std::string>(PARI::TAV_WELCOME_TEXT, longText), nullptr},
        // A thumbnail given by name shows no text.
        {makeParameter<std::string>(PARI::TAV_THUMBNAIL, "pic"), ""},
        {PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MAX_SPEED)), ""},
    };
    for (const Case& c : cases)
    {
        std::string shown;
        onWin([&] {
            model->setText("old");
            model->setParameter(c.parameter);
            shown = model->getText();
        });
        EXPECT_EQ(shown, c.text != nullptr ? c.text : longText.substr(0, 199));
    }
}

TEST_F(UICUtilModelTextTest, KeysEditTheTextAndEveryChangeIsTold)
{
    std::string text;
    // Set, then the armed clear and the append: three notifications.
    onWin([&] {
        model->setText("12");
        model->setClearOnNextInput();
        UIF::TUIFRef<UICI::IUIAction> five(model->createAddTextAction("5"));
        five->execute();
        text = model->getText();
    });
    EXPECT_EQ(text, "5");
    EXPECT_EQ(widgets.count, 3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"changed none", "number 12.00", "changed none",
                                                   "changed none", "number 5.00"}));

    // Back space to empty; once more changes nothing and tells nobody.
    onWin([&] {
        UIF::TUIFRef<UICI::IUIAction> back(model->createBackSpaceAction());
        back->execute();
        widgets.count = 0;
        back->execute();
        text = model->getText();
    });
    EXPECT_EQ(text, "");
    EXPECT_EQ(widgets.count, 0);

    // 199 characters at most: one more is not added, but still told.
    onWin([&] {
        model->setText(std::string(300, 'a').c_str());
        model->addText("b");
        text = model->getText();
    });
    EXPECT_EQ(text, std::string(199, 'a'));
    EXPECT_EQ(widgets.count, 2);

    // The finish action tells the end and not the widgets; clear disarms the flag.
    log.lines.clear();
    onWin([&] {
        model->setClearOnNextInput();
        UIF::TUIFRef<UICI::IUIAction> clear(model->createClearAction());
        clear->execute();
        model->addText("3");
        model->addText("4");
        widgets.count = 0;
        UIF::TUIFRef<UICI::IUIAction> finished(model->createFinishedAction());
        finished->execute();
        text = model->getText();
    });
    EXPECT_EQ(text, "34");
    EXPECT_EQ(widgets.count, 0);
    EXPECT_EQ(log.lines.back(), "finished number 34.00");
}

// A quarter turn with 24 ticks per turn (Delta 6) is 6 x 200 / 24 = 50 scroll units.
TEST_F(UICUtilModelTextTest, AHelpPageTextTurnsAPanelIntoAPageThatTheKnobsScroll)
{
    MSGITest::CTestThread knob("MIE", 0);
    std::unique_ptr<MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender> sender;
    knob.run([&] {
        sender =
            std::make_unique<MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender>();
    });
    std::unique_ptr<PegKit> kit;
    UIF::CUIFPanel* panel = nullptr;
    UIF::CUIFValueModel* scroll = nullptr;
    std::string page;
    onWin([&] {
        kit = std::make_unique<PegKit>();
        panel = new UIF::CUIFPanel(0, 0, 200, 100);
        model->setText("htm://w4724.htm");
        model->prepareDraw(panel);
        auto* html = dynamic_cast<UIF::CUIFHTMLPanel*>(panel->getFirstChild());
        page = html != nullptr ? html->getPageName() : "no page";
        // The page's scroll model, with the range a long page would give it.
        scroll = panel->getScrollModel();
        ASSERT_NE(scroll, nullptr);
        scroll->setMaximum(120.0f);
        // A panel is made a page once; the text is empty afterwards.
        EXPECT_EQ(panel->getUserValue(), 1.0f);
        EXPECT_STREQ(model->getText(), "");
    });
    EXPECT_EQ(page, "w4724.htm");

    const struct
    {
        int32_t code;
        int32_t delta;
        float position;
    } turns[] = {{1, 6, 50.0f}, {2, 6, 100.0f}, {1, 6, 120.0f}, {2, -24, 0.0f}, {3, 6, 0.0f}};
    for (const auto& turn : turns)
    {
        knob.run([&] { EXPECT_TRUE(sender->send(turn.code, turn.delta, 24)); });
        OXF::waitAllIdle();
        float position = -1.0f;
        onWin([&] { position = scroll->getValue(); });
        EXPECT_EQ(position, turn.position) << turn.code << " " << turn.delta;
    }

    knob.run([&] { sender.reset(); });
    onWin([&] {
        delete panel;
        kit.reset();
        UIF::flushPendingRedraw();
    });
}

} // namespace modeltexttest
