// The message-box window on the real window thread: the boxes are asked for through the
// registered factory, shown as modal dialogs, and answered by touches posted into the GUI queue
// at the middle of the widget the user presses. The data folder holds the machine's fonts and
// pictures and the language archives a test asks for.
//
// Golden text (ui_app/tests/golden/msgbox_*.txt) follows the window's description widget by
// widget: the frame (root, top deck on the box-type model 0 to 10 with select mode 1, the cards
// in the order 0, 5, 2, 3, 4, 7, 8, 1, 6, 9, 10 with their user values), then each card. Colours
// as RGB565: the wallpaper yellow 0xFFE0, black 0x0000, the key grey 0xC618, the box frame
// (92, 92, 92) 0x5AEB, the delimiter (128, 128, 128) 0x8410, blue (0, 0, 255) 0x001F, white
// 0xFFFF, the scroll keys' pink (255, 153, 187) 0xFCD7, and (0, 255, 255) and (128, 255, 255)
// both (160, 240, 245) 0xA79E as the colour setter shows them. The keys' bytes are checked
// against the key table below, transcribed from the keyboard's description.
//
// Golden pictures (ui_framework/tests/golden/msgbox_*.png) were written by the run and checked by
// eye against the same description: the keyboard on its capital letters and on its accented
// capitals (grey keys with bold black letters on the yellow wallpaper, the blue text field on top,
// the tabs below with the shown page's tab pale cyan, "ok" and "esc" at the right), the question
// box (the message in bold black inside a grey frame with cut corners, the dialog bar with "ok",
// "esc" and the question mark on its left) and the number pad (the label right-aligned left of
// the number field, the ten digits with "0" alone under "8", the number icon in the bar).
#include "WindowTestSupport.h"

#include "ui_framework/tests/GoldenPicture.h"
#include "ui_framework/tests/WindowThreadSupport.h"
#include "ui_utilities/tests/UICUtilTestSupport.h"

#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/PARIRegistration.h"
#include "persistence/tests/ZIPTestTools.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "serialisation/BTI/CByteArray.h"
#include "ui_app/UICKR7/CKR7Fonts.h"
#include "ui_app/UICKR7/CUIWinMsgBox.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"
#include "ui_utilities/UICUtil/CUIVisualStyleFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace msgboxwintest
{

using UICKR7::CUIWinMsgBox;
using UICKR7::CWindowDump;
using UICUtil::IUIWinMsgBox;

// The keyboard as its description gives it: per page four rows of eight places, "~" where there
// is no key and " " for the two places of the wide space key.
const char* const kKeyTable[6][4] = {
    {"ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "YZ~  ~~~"},
    {"abcdefgh", "ijklmnop", "qrstuvwx", "yz\xDF  ~~~"},
    {"\xC4\xC0\xC1\xC2\xC3\xC5\xC6\xC7", "\xD0\xCB\xC8\xC9\xCA\xCF\xCC\xCD",
     "\xCE\xD1\xD6\xD2\xD3\xD4\xD5\xD8", "\xDC\xD9\xDA  \xDB\xDD\xDE"},
    {"\xE4\xE0\xE1\xE2\xE3\xE5\xE6\xE7", "\xF0\xEB\xE8\xE9\xEA\xEF\xEC\xED",
     "\xEE\xF1\xF6\xF2\xF3\xF4\xF5\xF8", "\xFC\xF9\xFA  \xFB\xFD\xFE"},
    {"12345678", "90$\x80\xA3\xA5\xFF\xA2", "%&=+-:*.", ",;_  /\\~"},
    {"@#?!'\"\xA1\xBF", "()~~~~~~", "~~~~~~~~", "~~~  ~~~"}};

// The text a widget's state-0 fixed text shows, or "".
std::string label(UIF::CUIFWidget* widget)
{
    UIF::CUIFVisualAspect* aspect = widget->findVisualAspect(UIF::eVisualNormal);
    UIF::CUIFTextDescriptor* text = aspect ? aspect->findFixedText() : nullptr;
    UIF::IUIFTextProvider* provider = text ? text->getTextProvider() : nullptr;
    return provider && provider->getText() ? provider->getText() : "";
}

// The text of a model's text provider ("" without one).
std::string modelText(UIF::CUIFPresentationModel* model)
{
    UIF::TUIFRef<UIF::IUIFTextProvider> text(model ? model->getTextProvider() : nullptr);
    return text && text->getText() ? text->getText() : "";
}

// On the screen: shown by its parent and visible by its model.
bool shown(UIF::CUIFWidget* widget)
{
    return (widget->getStatusFlags() & PegStatus::Visible) != 0 && widget->isVisible();
}

// The widgets of a subtree in build order that are of the class.
template <class T> std::vector<T*> all(UIF::CUIFWidget* root)
{
    std::vector<T*> out;
    for (UIF::CUIFWidget* w : CWindowDump::widgets(root))
        if (auto* t = dynamic_cast<T*>(w))
            out.push_back(t);
    return out;
}

// The first widget of the subtree at that place in its parent.
UIF::CUIFWidget* at(UIF::CUIFWidget* root, int x, int y, int width, int height)
{
    for (UIF::CUIFWidget* w : CWindowDump::widgets(root))
    {
        const PegPoint p = w->getPosition();
        if (p.x == x && p.y == y && w->getWidth() == width && w->getHeight() == height)
            return w;
    }
    ADD_FAILURE() << "no widget at " << x << "," << y << "," << width << "," << height;
    return root;
}

class CUIWinMsgBoxTest : public UICUtilTest::CUtilFixture
{
protected:
    void SetUp() override
    {
        m_registry = windowthread::useFreshRegistry("msgboxwin");
        UICUtilTest::CUtilFixture::SetUp();
        PARI::registerMessageCreators();
        const char* build = std::getenv("T52_BUILD_DIR");
        ASSERT_NE(build, nullptr) << "T52_BUILD_DIR is not set";
        m_build = build;
        for (const char* file : {"ui_font_default.bin", "ui_font_bold.bin", "ui_graphics.zip"})
            std::filesystem::copy_file(m_build + "/AppData/" + file, data().data() + "/" + file);
        PDCI::CMsgPDCPointingStateChanged::resetPointerState();
        m_window = std::make_unique<windowthread::WindowRunner>();
        m_user = std::make_unique<windowthread::WindowRunner>();
        m_inside = std::make_unique<windowthread::WindowRunner>();
        windowthread::StepResult started;
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
        m_window->runAndWait([this] {
            UICKR7::CKR7Fonts::forgetFonts();
            m_fonts = std::make_unique<UICKR7::CKR7Fonts>();
            m_styles = std::make_unique<UICUtil::CUIVisualStyleFactory>();
            m_pictures = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
            IUIWinMsgBox::setFactory(new CUIWinMsgBox::CFactory());
        });
        m_peer = std::make_unique<MSGITest::CTestThread>("MsgBoxPeer", 0);
        m_peer->run([this] { m_saves = std::make_unique<CSaves>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        // A box a failed test left open.
        for (size_t i = 0; i < kSlots; ++i)
            m_user->runAndWait([this] {
                if (IUIWinMsgBox* box = top())
                    box->close();
            });
        m_peer->run([this] { m_saves.reset(); });
        m_peer.reset();
        m_window->runAndWait([this] {
            IUIWinMsgBox::deleteFactory();
            m_pictures.reset();
            m_styles.reset();
            m_fonts.reset();
            UICKR7::CKR7Fonts::forgetFonts();
            UIF::CUIFLoadableBitmapProvider::unloadAll();
        });
        windowthread::stopWindowLoop();
        m_window.reset();
        m_user.reset();
        m_inside.reset();
        UICUtilTest::CUtilFixture::TearDown();
        windowthread::dropRegistry(m_registry);
    }

    struct CSaves : PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver
    {
        void receive(const PARI::CMsgPARSaveParameterSettings&) override { ++count; }
        std::atomic<int> count{0};
    };

    // One box asked for on the window thread; its answer arrives when it ends.
    struct SBox
    {
        IUIWinMsgBox* box = nullptr;
        int result = -1;
    };
    // inside: asked for by another reactive of the window thread while a box is open (the one
    // that asked for that box waits in it).
    std::shared_ptr<SBox> show(int type, const char* text, PARI::CParameterPtr value = {},
                               bool inside = false)
    {
        auto asked = std::make_shared<SBox>();
        const size_t slot = m_asked++ % kSlots;
        (inside ? m_inside : m_window)->run([this, asked, type, text, value, slot] {
            asked->result = IUIWinMsgBox::showMessageBox(type, text, PARI::CParameterHandle(value),
                                                         &m_boxes[slot]);
        });
        OXF::waitAllIdle();
        return asked;
    }
    // The box shown on top (window thread).
    IUIWinMsgBox* top() const
    {
        IUIWinMsgBox* shown = nullptr;
        for (size_t i = 0; i < m_asked; ++i)
            if (m_boxes[i % kSlots] != nullptr)
                shown = m_boxes[i % kSlots];
        return shown;
    }
    void onUser(const std::function<void()>& fn) { m_user->runAndWait(fn); }

    // The root of the box shown on top: the content of the dialog over the window root.
    static UIF::CUIFWidget* topRoot()
    {
        auto* dialog =
            dynamic_cast<UIF::CUIFDialog*>(UIF::getPresentationManager()->getFirstChild());
        return dialog ? dynamic_cast<UIF::CUIFWidget*>(dialog->getFirstChild()) : nullptr;
    }
    // The card of the box type in a tree (shown or not).
    static UIF::CUIFWidget* card(UIF::CUIFWidget* root, int type)
    {
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(root->getFirstChild());
        for (UIF::CUIFCardDeck::CCard* c : deck->getCards())
            if (c->getWidget()->getUserValue() == static_cast<float>(type))
                return c->getWidget();
        ADD_FAILURE() << "no card " << type;
        return root;
    }
    static UIF::CUIFWidget* shownCard(UIF::CUIFWidget* root)
    {
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(root->getFirstChild());
        return deck->getShownCard() ? deck->getShownCard()->getWidget() : nullptr;
    }
    // A touch: pressed and released at a point of the screen, as the pointing channel posts it.
    void touchAt(int x, int y)
    {
        onUser([x, y] {
            for (uint16_t type : {PegMsg::PointerDown, PegMsg::PointerUp})
            {
                PegMessage touch(type, nullptr);
                touch.setPoint(PegPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)});
                UIF::getMessageQueue()->push(touch);
            }
        });
    }
    // A touch in the middle of the widget the function finds in the top box.
    void touch(const std::function<UIF::CUIFWidget*(UIF::CUIFWidget*)>& find)
    {
        PegRect r;
        onUser([&] {
            UIF::CUIFWidget* root = topRoot();
            ASSERT_NE(root, nullptr);
            r = find(root)->mReal;
        });
        touchAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The keyboard's key of the byte on its page.
    static UIF::CUIFWidget* key(UIF::CUIFWidget* root, const std::string& byte)
    {
        for (UIF::CUIFActionButton* b : all<UIF::CUIFActionButton>(shownCard(root)))
            if (byte == " " ? b->getWidth() == 76 : label(b) == byte)
                return b;
        ADD_FAILURE() << "no key " << byte;
        return root;
    }
    static UIF::CUIFWidget* keyboardTab(UIF::CUIFWidget* root, int i)
    {
        return at(card(root, 5), 4 + 39 * i, 0, 37, 35);
    }
    static UIF::CUIFWidget* keyboardOk(UIF::CUIFWidget* root)
    {
        return at(card(root, 5), 238, 198, 39, 35);
    }
    static UIF::CUIFWidget* keyboardEsc(UIF::CUIFWidget* root)
    {
        return at(card(root, 5), 279, 198, 39, 35);
    }
    static UIF::CUIFWidget* textField(UIF::CUIFWidget* root)
    {
        return at(card(root, 5), 4, 2, 271, 37);
    }
    static UIF::CUIFCardDeck* pageDeck(UIF::CUIFWidget* root)
    {
        return all<UIF::CUIFCardDeck>(card(root, 5)).at(0);
    }
    // The dialog-bar keys of the shown card: "ok" at 223 (273 on the plain message), "esc" at 273.
    static UIF::CUIFWidget* barKey(UIF::CUIFWidget* root, int x)
    {
        return at(shownCard(root), x, 4, 40, 35);
    }
    int openCount()
    {
        int n = 0;
        onUser([&] {
            for (PegThing* t = UIF::getPresentationManager()->getFirstChild(); t; t = t->getNext())
                if (dynamic_cast<UIF::CUIFDialog*>(t))
                    ++n;
        });
        return n;
    }
    // The languages' archives in the data folder.
    void installLanguages(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            data().zip("ui_language_" + name + ".zip", {{"readme.txt", name}});
    }
    // The screen drawn anew, 320 x 234 from the top.
    std::vector<uint16_t> screenPixels()
    {
        std::vector<uint16_t> pixels;
        onUser([&] { pixels = windowtest::drawnScreenRows(234); });
        return pixels;
    }
    // A window of the type built and laid at the screen's top-left corner (not run as a dialog),
    // the function applied to its root, then the screen as drawn.
    std::vector<uint16_t> drawnAlone(int type, const char* text,
                                     const std::function<void(UIF::CUIFWidget*)>& prepare = {},
                                     const std::function<void(UIF::CUIFWidget*)>& inspect = {})
    {
        std::unique_ptr<CUIWinMsgBox> box;
        UIF::CUIFWidget* root = nullptr;
        onUser([&] {
            box = std::make_unique<CUIWinMsgBox>(type, text, PARI::CParameterHandle());
            root = box->createLayout();
            UIF::getPresentationManager()->add(root);
            if (prepare)
                prepare(root);
        });
        std::vector<uint16_t> pixels = screenPixels();
        onUser([&] {
            if (inspect)
                inspect(root);
            UIF::getPresentationManager()->remove(root);
            delete root;
            box.reset();
        });
        return pixels;
    }

    std::string m_registry;
    std::string m_build;
    std::unique_ptr<windowthread::WindowRunner> m_window;
    std::unique_ptr<windowthread::WindowRunner> m_user;
    std::unique_ptr<windowthread::WindowRunner> m_inside;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CSaves> m_saves;
    std::unique_ptr<UICKR7::CKR7Fonts> m_fonts;
    std::unique_ptr<UICUtil::CUIVisualStyleFactory> m_styles;
    std::unique_ptr<UICUtil::CUIBitmapStreamFactory> m_pictures;
    // The addresses of the boxes asked for, null once answered (window thread), in the order
    // asked.
    static constexpr size_t kSlots = 16;
    IUIWinMsgBox* m_boxes[kSlots] = {};
    size_t m_asked = 0;
};

// ----- the frame and the cards as built

// The frame is the root, the top deck and the cards' own lines; each card is dumped whole.
TEST_F(CUIWinMsgBoxTest, TheFrameAndEveryCardEqualTheirGoldenText)
{
    installLanguages({"english", "german"});
    std::string frame;
    std::map<int, std::string> cards;
    onUser([&] {
        CUIWinMsgBox box(0, "Text", PARI::CParameterHandle());
        std::unique_ptr<UIF::CUIFWidget> root(box.createLayout());
        std::istringstream whole(CWindowDump::dump(root.get()));
        // Lines of widgets deeper than the cards (and their looks) are left out.
        bool keep = true;
        for (std::string line; std::getline(whole, line);)
        {
            const size_t indent = line.find_first_not_of(' ');
            if (line[indent] == '#')
                keep = indent <= 4;
            if (keep)
                frame += line + "\n";
        }
        for (int type = 0; type <= 10; ++type)
            cards[type] = CWindowDump::dump(card(root.get(), type));
        EXPECT_EQ(root->getParent(), nullptr);
    });
    windowtest::expectGoldenText(frame, "msgbox_frame");
    for (const auto& [type, text] : cards)
    {
        SCOPED_TRACE(type);
        windowtest::expectGoldenText(text, "msgbox_card_" + std::to_string(type));
    }
}

// Every key of every page is found at its place with the byte of the table as its label, and
// typing it appends exactly that byte; 27, 28, 31, 31, 30 and 11 keys, the space key 76 wide.
TEST_F(CUIWinMsgBoxTest, TheKeyboardsKeysAreTheBytesOfTheKeyTable)
{
    onUser([&] {
        CUIWinMsgBox box(5, nullptr, PARI::CParameterHandle());
        std::unique_ptr<UIF::CUIFWidget> root(box.createLayout());
        UICUtil::CUIModelText* text = box.getTextEntryModel();
        const auto& pages = pageDeck(root.get())->getCards();
        ASSERT_EQ(pages.size(), 6u);
        const int counts[6] = {27, 28, 31, 31, 30, 11};
        for (int p = 0; p < 6; ++p)
        {
            SCOPED_TRACE(p);
            std::vector<std::string> grid(4, std::string(8, '~'));
            int keys = 0;
            for (PegThing* t = pages[p]->getWidget()->getFirstChild(); t; t = t->getNext())
            {
                auto* k = dynamic_cast<UIF::CUIFActionButton*>(t);
                ASSERT_NE(k, nullptr);
                ++keys;
                const PegPoint at = k->getPosition();
                const bool space = k->getWidth() == 76;
                EXPECT_EQ(k->getHeight(), 37);
                EXPECT_EQ((at.x - 4) % 39, 0);
                EXPECT_EQ(at.y % 39, 0);
                const std::string byte = space ? " " : label(k);
                EXPECT_EQ(byte.size(), 1u);
                if (space)
                {
                    EXPECT_EQ(label(k), "");
                    EXPECT_EQ(at.x, 121);
                    EXPECT_EQ(at.y, 117);
                }
                else
                    EXPECT_EQ(k->getWidth(), 37);
                const int row = at.y / 39, column = (at.x - 4) / 39;
                grid[row][column] = byte[0];
                if (space)
                    grid[row][column + 1] = byte[0];
                text->clear();
                for (UIF::IUIFActionCB* action : k->getClickActions())
                    action->execute(k);
                EXPECT_EQ(std::string(text->getText()), byte);
            }
            EXPECT_EQ(keys, counts[p]);
            for (int r = 0; r < 4; ++r)
                EXPECT_EQ(grid[r], kKeyTable[p][r]) << "row " << r;
        }
    });
}

// ----- the keyboard in use

TEST_F(CUIWinMsgBoxTest, EveryKeyboardBoxOpensOnPageZeroAndTheTabsSelectThePages)
{
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        auto asked = show(5, nullptr);
        onUser([&] {
            UIF::CUIFWidget* root = topRoot();
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(shownCard(root), card(root, 5));
            EXPECT_EQ(pageDeck(root)->getValueModel()->getValue(), 0.0f);
            EXPECT_EQ(pageDeck(root)->getShownCard(), pageDeck(root)->getCards()[0]);
        });
        for (int page : {2, 2, 5, 1})
        {
            touch([page](UIF::CUIFWidget* root) { return keyboardTab(root, page); });
            onUser([&] {
                UIF::CUIFWidget* root = topRoot();
                EXPECT_EQ(pageDeck(root)->getShownCard(), pageDeck(root)->getCards()[page]);
                // Only the shown page's tab is highlighted.
                for (int i = 0; i < 6; ++i)
                    EXPECT_EQ(keyboardTab(root, i)->getModel()->isHighlighted(), i == page)
                        << "tab " << i << " on page " << page;
            });
        }
        touch(&keyboardEsc);
        EXPECT_EQ(asked->result, IUIWinMsgBox::kCancelled);
    }
}

// The keys edit the text: letters append, backspace removes one character (nothing on an empty
// text), the text field empties it; "esc" leaves the caller's parameter as it was, "ok" leaves
// the typed text in its TEMP layer, and "ok" for a key the text cannot be converted to clears it.
TEST_F(CUIWinMsgBoxTest, EscKeepsTheCallersValueOkLeavesTheTypedTextInItsTempLayer)
{
    auto parameter = [](int id, PARI::CVariant* temp) {
        PARI::CParameterPtr p(new PARI::CParameter(id, new PARI::CVariant("default")));
        p->setTempValue(temp);
        return p;
    };
    auto temp = [](const PARI::CParameterPtr& p) {
        const PARI::CVariant* v = p->getValue(PARI::TEMP, false);
        return v == nullptr ? std::string("none") : v->isString() ? v->getString() : "?";
    };
    auto typed = [this] {
        std::string text;
        onUser([&] { text = top()->getTextEntryModel()->getText(); });
        return text;
    };

    const PARI::CParameterPtr welcome =
        parameter(PARI::TAV_WELCOME_TEXT, new PARI::CVariant("Old"));
    auto asked = show(5, nullptr, welcome);
    EXPECT_EQ(typed(), "Old");
    touch([](UIF::CUIFWidget* root) { return key(root, "A"); });
    EXPECT_EQ(typed(), "OldA");
    touch(&keyboardEsc);
    EXPECT_EQ(asked->result, IUIWinMsgBox::kCancelled);
    EXPECT_EQ(temp(welcome), "Old");

    asked = show(5, nullptr, welcome);
    touch(&textField);
    EXPECT_EQ(typed(), "");
    touch([](UIF::CUIFWidget* root) { return at(card(root, 5), 277, 2, 37, 37); });
    EXPECT_EQ(typed(), "");
    touch([](UIF::CUIFWidget* root) { return keyboardTab(root, 2); });
    for (const char* byte : {"\xC4", "\xC0", "\xC1"})
        touch([byte](UIF::CUIFWidget* root) { return key(root, byte); });
    touch([](UIF::CUIFWidget* root) { return at(card(root, 5), 277, 2, 37, 37); });
    touch([](UIF::CUIFWidget* root) { return key(root, " "); });
    EXPECT_EQ(typed(), "\xC4\xC0 ");
    touch(&keyboardOk);
    EXPECT_EQ(asked->result, IUIWinMsgBox::kConfirmed);
    EXPECT_EQ(temp(welcome), "\xC4\xC0 ");

    // A byte array cannot be typed: "ok" clears the TEMP layer.
    PARI::CParameterPtr bytes(new PARI::CParameter(PARI::TAV_THUMBNAIL));
    bytes->setTempValue(new PARI::CVariant(new BTI::CByteArray("kept", 4)));
    asked = show(5, nullptr, bytes);
    touch(&keyboardOk);
    EXPECT_EQ(asked->result, IUIWinMsgBox::kConfirmed);
    EXPECT_EQ(bytes->getValue(PARI::TEMP, false), nullptr);
}

// Held down, backspace repeats until the text is empty.
TEST_F(CUIWinMsgBoxTest, BackspaceHeldDownRemovesOneCharacterPerRepeat)
{
    auto asked = show(5, "ignored");
    onUser([this] { top()->getTextEntryModel()->setText("abcdef"); });
    PegPoint middle;
    onUser([&] {
        const PegRect r = at(card(topRoot(), 5), 277, 2, 37, 37)->mReal;
        middle = PegPoint{static_cast<int16_t>((r.left + r.right) / 2),
                          static_cast<int16_t>((r.top + r.bottom) / 2)};
        PegMessage down(PegMsg::PointerDown, nullptr);
        down.setPoint(middle);
        UIF::getMessageQueue()->push(down);
    });
    std::vector<size_t> lengths;
    for (int tick = 0; tick < 400 && lengths.size() < 7; ++tick)
    {
        OXF::stepTicks(1);
        OXF::waitAllIdle();
        size_t length = 0;
        onUser([&] { length = std::string(top()->getTextEntryModel()->getText()).size(); });
        if (lengths.empty() || lengths.back() != length)
            lengths.push_back(length);
        if (length == 0)
            break;
    }
    EXPECT_EQ(lengths, (std::vector<size_t>{5, 4, 3, 2, 1, 0}));
    onUser([&] {
        PegMessage up(PegMsg::PointerUp, nullptr);
        up.setPoint(middle);
        UIF::getMessageQueue()->push(up);
    });
    touch(&keyboardEsc);
    EXPECT_EQ(asked->result, IUIWinMsgBox::kCancelled);
}

// ----- answers and ends of the boxes

// Each box type answers its buttons: (type, x of the key in the dialog bar, result).
TEST_F(CUIWinMsgBoxTest, EachButtonAnswersItsResult)
{
    const struct
    {
        int type;
        int x;
        int result;
    } cases[] = {{0, 273, 0}, {1, 273, 1}, {2, 223, 0}, {2, 273, 1}, {3, 223, 0}, {3, 273, 1},
                 {4, 223, 0}, {4, 273, 1}, {7, 223, 0}, {7, 273, 1}, {6, 273, 1}, {10, 273, 1}};
    installLanguages({"english"});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.x));
        auto asked = show(c.type, "Question?");
        onUser([&] { EXPECT_EQ(shownCard(topRoot()), card(topRoot(), c.type)); });
        touch([&](UIF::CUIFWidget* root) { return barKey(root, c.x); });
        EXPECT_EQ(asked->result, c.result);
        EXPECT_EQ(openCount(), 0);
    }
}

// Type 8 has no button: touches anywhere leave it open; an end from outside through its address
// answers 1, as it does for any box closed without an answer.
TEST_F(CUIWinMsgBoxTest, ABoxEndedFromOutsideAnswersOneAndTypeEightEndsNoOtherWay)
{
    for (int type : {8, 2, 5})
    {
        SCOPED_TRACE(type);
        auto asked = show(type, "Wait");
        if (type == 8)
            for (int y = 5; y < 234; y += 38)
                for (int x = 5; x < 320; x += 45)
                    touchAt(x, y);
        EXPECT_EQ(openCount(), 1);
        EXPECT_EQ(asked->result, -1);
        onUser([this] { top()->confirm(IUIWinMsgBox::kCancelled); });
        EXPECT_EQ(asked->result, IUIWinMsgBox::kCancelled);
        EXPECT_EQ(openCount(), 0);
    }
    auto asked = show(2, "Closed");
    onUser([this] { top()->close(); });
    EXPECT_EQ(asked->result, IUIWinMsgBox::kCancelled);
}

// Type 9 answers 0 on a touch anywhere, on the message too.
TEST_F(CUIWinMsgBoxTest, AFullScreenNoticeAnswersZeroOnAnyTouch)
{
    for (const PegPoint p : {PegPoint{1, 10}, PegPoint{160, 117}, PegPoint{318, 225}})
    {
        auto asked = show(9, "Script message");
        touchAt(p.x, p.y);
        EXPECT_EQ(asked->result, IUIWinMsgBox::kConfirmed) << p.x << "," << p.y;
    }
}

// A box asked for while another is open opens over it and returns first; the first stays open
// and answers later.
TEST_F(CUIWinMsgBoxTest, ABoxAskedForInsideAnotherReturnsFirst)
{
    auto outer = show(2, "Outer");
    auto inner = show(0, "Inner", {}, true);
    EXPECT_EQ(openCount(), 2);
    onUser([&] { EXPECT_EQ(shownCard(topRoot()), card(topRoot(), 0)); });
    touch([](UIF::CUIFWidget* root) { return barKey(root, 273); });
    EXPECT_EQ(inner->result, IUIWinMsgBox::kConfirmed);
    EXPECT_EQ(outer->result, -1);
    EXPECT_EQ(openCount(), 1);
    onUser([&] {
        EXPECT_TRUE(top()->isOpen());
        EXPECT_EQ(shownCard(topRoot()), card(topRoot(), 2));
    });
    touch([](UIF::CUIFWidget* root) { return barKey(root, 273); });
    EXPECT_EQ(outer->result, IUIWinMsgBox::kCancelled);
}

// ----- what the message panels show

TEST_F(CUIWinMsgBoxTest, TheMessagePanelsShowTheTextAHelpPageOrAThumbnail)
{
    // A null text shows no text.
    auto asked = show(0, nullptr);
    onUser([&] {
        UIF::CUIFWidget* panel = at(card(topRoot(), 0), 14, 14, 291, 163);
        EXPECT_EQ(modelText(panel->getModel()), "");
    });
    touch([](UIF::CUIFWidget* root) { return barKey(root, 273); });

    asked = show(1, "Plain text");
    onUser([&] {
        EXPECT_EQ(modelText(at(card(topRoot(), 1), 14, 14, 291, 163)->getModel()), "Plain text");
    });
    touch([](UIF::CUIFWidget* root) { return barKey(root, 273); });

    // An "htm://" text makes the panel that draws it the help page.
    asked = show(2, "htm://m2.htm");
    (void)screenPixels();
    onUser([&] {
        UIF::CUIFWidget* panel = at(card(topRoot(), 2), 14, 14, 291, 163);
        const auto pages = all<UIF::CUIFHTMLPanel>(panel);
        EXPECT_EQ(pages.size(), 1u);
        EXPECT_EQ(modelText(panel->getModel()), "");
    });
    touch([](UIF::CUIFWidget* root) { return barKey(root, 273); });

    // A thumbnail value: its picture 30 pixels below the trash-can message's top, no text.
    // The stream names its format in its first three bytes.
    const std::string png = "png" + UICUtilTest::png(20, 10, 0, 128, 0);
    PARI::CParameterPtr thumbnail(new PARI::CParameter(
        PARI::TAV_THUMBNAIL,
        new PARI::CVariant(new BTI::CByteArray(png.data(), static_cast<uint16_t>(png.size())))));
    asked = show(7, "Delete?", thumbnail);
    PegRect panel;
    onUser([&] { panel = at(card(topRoot(), 7), 14, 14, 291, 163)->mReal; });
    const std::vector<uint16_t> pixels = screenPixels();
    const uint16_t green = (128 >> 2) << 5;
    int count = 0, firstRow = 234, left = 320;
    for (int y = 0; y < 234; ++y)
        for (int x = 0; x < 320; ++x)
            if (pixels[static_cast<size_t>(y * 320 + x)] == green)
            {
                ++count;
                firstRow = std::min(firstRow, y);
                left = std::min(left, x);
            }
    EXPECT_EQ(count, 200);
    EXPECT_EQ(firstRow, panel.top + 30);
    EXPECT_EQ(left, panel.left + (291 - 20) / 2);
    onUser([&] {
        EXPECT_EQ(at(card(topRoot(), 7), 14, 14, 291, 163)->getModel(), top()->getTextEntryModel());
        EXPECT_EQ(std::string(top()->getTextEntryModel()->getText()), "");
    });
    touch([](UIF::CUIFWidget* root) { return barKey(root, 273); });
    EXPECT_EQ(asked->result, IUIWinMsgBox::kCancelled);
}

// ----- the number pad

TEST_F(CUIWinMsgBoxTest, TheNumberPadTypesDigitsAndOkStoresTheNumber)
{
    PARI::CParameterPtr speed(
        new PARI::CParameter(PARI::SEW_MAX_SPEED, new PARI::CVariant(int32_t{600})));
    auto asked = show(6, "#", speed);
    auto digit = [](const char* d) {
        return [d](UIF::CUIFWidget* root) {
            for (auto* b : all<UIF::CUIFActionButton>(card(root, 6)))
                if (label(b) == d)
                    return static_cast<UIF::CUIFWidget*>(b);
            return root;
        };
    };
    touch([](UIF::CUIFWidget* root) { return at(card(root, 6), 101, 3, 125, 35); });
    for (const char* d : {"1", "0", "5", "7"})
        touch(digit(d));
    touch([](UIF::CUIFWidget* root) { return at(card(root, 6), 229, 3, 37, 35); });
    onUser([&] {
        EXPECT_EQ(std::string(top()->getTextEntryModel()->getText()), "105");
        // "0" alone in the fourth row, under "8".
        EXPECT_EQ(digit("0")(topRoot())->getPosition().x, digit("8")(topRoot())->getPosition().x);
        EXPECT_EQ(modelText(at(card(topRoot(), 6), 5, 3, 91, 35)->getModel()), "#");
    });
    touch([](UIF::CUIFWidget* root) { return barKey(root, 223); });
    EXPECT_EQ(asked->result, IUIWinMsgBox::kConfirmed);
    const PARI::CVariant* value = speed->getValue(PARI::TEMP, false);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getLong(), 105);
}

// ----- the language choice

// Six languages page by five: the first page shows five and can only go on, the second shows
// the sixth alone and can only go back; with five both scroll keys are hidden. A row chooses
// its language and answers 0; "esc" answers 1; both store the parameter sets.
TEST_F(CUIWinMsgBoxTest, TheLanguageListPagesByFiveAndEveryEndStoresTheSettings)
{
    installLanguages({"czech", "dutch", "english", "french", "german", "italian"});
    auto rows = [](UIF::CUIFWidget* root) {
        std::vector<std::string> texts;
        for (UIF::CUIFActionButton* row :
             all<UIF::CUIFActionButton>(all<UIF::CUIFList>(card(root, 10)).at(0)))
            texts.push_back(row->getModel() && shown(row) ? modelText(row->getModel()) : "-");
        return texts;
    };
    auto scrollKeys = [](UIF::CUIFWidget* root) {
        UIF::CUIFWidget* up = at(card(root, 10), 273, 62, 33, 32);
        UIF::CUIFWidget* down = at(card(root, 10), 273, 97, 33, 32);
        auto state = [](UIF::CUIFWidget* w) {
            return !shown(w) ? std::string("hidden") : w->isEnabled() ? "on" : "off";
        };
        return state(up) + " " + state(down);
    };
    auto asked = show(10, "Initial User Setup");
    (void)screenPixels();
    onUser([&] {
        EXPECT_EQ(rows(topRoot()),
                  (std::vector<std::string>{"Czech", "Dutch", "English", "French", "German"}));
        EXPECT_EQ(scrollKeys(topRoot()), "off on");
    });
    touch([](UIF::CUIFWidget* root) { return at(card(root, 10), 273, 97, 33, 32); });
    (void)screenPixels();
    onUser([&] {
        EXPECT_EQ(rows(topRoot()), (std::vector<std::string>{"Italian", "-", "-", "-", "-"}));
        EXPECT_EQ(scrollKeys(topRoot()), "on off");
    });
    touch([](UIF::CUIFWidget* root) { return at(card(root, 10), 273, 62, 33, 32); });
    touch([](UIF::CUIFWidget* root) {
        return at(all<UIF::CUIFList>(card(root, 10)).at(0), 0, 68, 260, 32);
    });
    EXPECT_EQ(asked->result, IUIWinMsgBox::kConfirmed);
    OXF::waitAllIdle();
    EXPECT_EQ(m_saves->count, 1);
    EXPECT_EQ(m_pictures->getLanguage(), std::string("English"));

    asked = show(10, "Initial User Setup");
    touch([](UIF::CUIFWidget* root) { return barKey(root, 273); });
    EXPECT_EQ(asked->result, IUIWinMsgBox::kCancelled);
    OXF::waitAllIdle();
    EXPECT_EQ(m_saves->count, 2);

    // A box of another type stores nothing.
    asked = show(0, "Hello");
    touch([](UIF::CUIFWidget* root) { return barKey(root, 273); });
    OXF::waitAllIdle();
    EXPECT_EQ(m_saves->count, 2);
}

TEST_F(CUIWinMsgBoxTest, FiveLanguagesHideBothScrollKeys)
{
    installLanguages({"czech", "dutch", "english", "french", "german"});
    auto asked = show(10, "Initial User Setup");
    (void)screenPixels();
    onUser([&] {
        EXPECT_FALSE(shown(at(card(topRoot(), 10), 273, 62, 33, 32)));
        EXPECT_FALSE(shown(at(card(topRoot(), 10), 273, 97, 33, 32)));
    });
    touch([](UIF::CUIFWidget* root) { return barKey(root, 273); });
    EXPECT_EQ(asked->result, IUIWinMsgBox::kCancelled);
}

// ----- the screens

TEST_F(CUIWinMsgBoxTest, TheKeyboardQuestionAndNumberPadLookAsTheirGoldenPictures)
{
    const char* const folder = "ui_framework/tests/golden";
    goldenpicture::expectGoldenPicture(drawnAlone(5, nullptr).data(), "msgbox_keyboard_page0",
                                       folder, 320, 234);
    goldenpicture::expectGoldenPicture(
        drawnAlone(5, nullptr,
                   [](UIF::CUIFWidget* root) { pageDeck(root)->getValueModel()->setValue(2); })
            .data(),
        "msgbox_keyboard_page2", folder, 320, 234);
    goldenpicture::expectGoldenPicture(drawnAlone(2, "Delete the pattern?").data(),
                                       "msgbox_question", folder, 320, 234);
    goldenpicture::expectGoldenPicture(drawnAlone(6, "Stitch").data(), "msgbox_number_pad", folder,
                                       320, 234);
}

// The letters above 0x7F on the keys are drawn with the bold face's glyphs as FreeType renders
// them: the ink of each key, cut to its bounding box, equals FreeType's glyph cut the same way.
TEST_F(CUIWinMsgBoxTest, KeysAboveAsciiShowFreeTypesGlyphs)
{
    const PegFont* bold = nullptr;
    onUser([&] { bold = UIF::getFont(3); });
    ASSERT_NE(bold, nullptr);
    // FreeType's glyph of the byte placed at the bold font's baseline in a cell of the font's
    // height and the glyph's advance, as rows of '#' and '.'.
    auto glyph = [this, bold](int byte) {
        const std::string out =
            ziptest::run(ziptest::shellQuote(m_build + "/t52fontgen") + " --glyph " +
                         ziptest::shellQuote(std::string(T52_UI_FONT_FACE_BOLD) + ":" +
                                             std::to_string(T52_UI_FONT_SIZE)) +
                         " " + std::to_string(byte));
        std::istringstream in(out);
        std::string word;
        int left = 0, top = 0, advance = 0;
        in >> word >> left >> word >> top >> word >> advance;
        std::vector<std::string> cell(static_cast<size_t>(bold->height),
                                      std::string(static_cast<size_t>(advance), '.'));
        int row = 0;
        for (std::string line; in >> line; ++row)
            for (size_t column = 0; column < line.size(); ++column)
            {
                const int x = left + static_cast<int>(column);
                const int y = bold->ascent - top + row;
                if (line[column] == '#' && x >= 0 && x < advance && y >= 0 && y < bold->height)
                    cell[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
            }
        return cell;
    };
    // Rows of '#' and '.' cut to the ink.
    auto cut = [](std::vector<std::string> rows) {
        while (!rows.empty() && rows.back().find('#') == std::string::npos)
            rows.pop_back();
        while (!rows.empty() && rows.front().find('#') == std::string::npos)
            rows.erase(rows.begin());
        size_t first = std::string::npos, last = 0;
        for (const std::string& r : rows)
            if (r.find('#') != std::string::npos)
            {
                first = std::min(first, r.find('#'));
                last = std::max(last, r.rfind('#'));
            }
        for (std::string& r : rows)
            r = r.substr(first, last - first + 1);
        return rows;
    };
    for (int page : {2, 3, 4, 5})
    {
        std::vector<std::pair<std::string, PegRect>> keys;
        const std::vector<uint16_t> pixels = drawnAlone(
            5, nullptr,
            [&](UIF::CUIFWidget* root) {
                pageDeck(root)->getValueModel()->setValue(static_cast<float>(page));
            },
            [&](UIF::CUIFWidget* root) {
                UIF::CUIFWidget* shownPage = pageDeck(root)->getShownCard()->getWidget();
                for (UIF::CUIFActionButton* k : all<UIF::CUIFActionButton>(shownPage))
                    if (label(k).size() == 1 && static_cast<unsigned char>(label(k)[0]) > 0x7F)
                        keys.emplace_back(label(k), k->mReal);
            });
        for (const auto& [byte, r] : keys)
        {
            SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(byte[0])));
            std::vector<std::string> drawn;
            for (int y = r.top + 3; y <= r.bottom - 3; ++y)
            {
                std::string row;
                for (int x = r.left + 3; x <= r.right - 3; ++x)
                    row += pixels[static_cast<size_t>(y * 320 + x)] == 0 ? '#' : '.';
                drawn.push_back(row);
            }
            const auto ink = cut(drawn);
            EXPECT_FALSE(ink.empty()) << "the key shows its letter";
            EXPECT_EQ(ink, cut(glyph(static_cast<unsigned char>(byte[0]))));
        }
    }
}

} // namespace msgboxwintest
