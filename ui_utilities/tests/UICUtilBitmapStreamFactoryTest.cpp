// The bitmap stream factory: where a named picture and a help page are looked for and in which
// order, the language that follows TAV_CURRENT_LANGUAGE, the installed languages, the picture
// named by a parameter, the built-in missing picture, and the names and script links it
// refuses. Archives are made by the zip tool in a data folder of the test's own.
#include "UICUtilTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegRunLength.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/UIFBitmapStreams.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace BitmapStreamFactoryTests
{

using UICIParamTest::makeParameter;
using UICUtil::CUIBitmapStreamFactory;
using UICUtilTest::Members;

// The type and bytes of what the stream reader delivers; "none" without a reader.
std::string readAll(UIF::IUIFBitmapStreamFactory::IStreamReader* reader)
{
    if (reader == nullptr)
        return "none";
    std::unique_ptr<UIF::IUIFBitmapStreamFactory::IStreamReader> owned(reader);
    std::string bytes(static_cast<size_t>(reader->getSize()), '\0');
    int got = 0;
    while (got < reader->getSize())
    {
        const int count =
            reader->read(reinterpret_cast<uint8_t*>(bytes.data()) + got, reader->getSize() - got);
        if (count <= 0)
            break;
        got += count;
    }
    bytes.resize(static_cast<size_t>(got));
    return reader->getType() + ":" + bytes;
}

std::string textOf(UIF::IUIFTextProvider* provider)
{
    if (provider == nullptr)
        return "none";
    UIF::TUIFRef<UIF::IUIFTextProvider> held(provider);
    return provider->getText() != nullptr ? provider->getText() : "";
}

class BitmapStreamFactoryTest : public UICUtilTest::CUtilFixture
{
protected:
    void TearDown() override
    {
        onWin([this] { m_factory.reset(); });
        UICUtilTest::CUtilFixture::TearDown();
    }

    // The factory, made on the window thread with the language set there.
    CUIBitmapStreamFactory& factory(const std::string& language = "English")
    {
        onWin([&] {
            m_factory = std::make_unique<CUIBitmapStreamFactory>();
            m_factory->setLanguage(language.c_str());
        });
        requests();
        return *m_factory;
    }
    std::string open(const std::string& name)
    {
        std::string out;
        onWin([&] { out = readAll(m_factory->openStream(name.c_str())); });
        return out;
    }
    std::string page(const std::string& name)
    {
        std::string out;
        onWin([&] { out = textOf(m_factory->getPageText(name.c_str())); });
        return out;
    }

    std::unique_ptr<CUIBitmapStreamFactory> m_factory;
};

// Where a picture may be, in the order it is looked for: each place holds the picture for the
// places behind it too, and the first place that has it wins.
TEST_F(BitmapStreamFactoryTest, LanguagePrefixedPictureIsLookedForInTheStatedOrder)
{
    struct SPlace
    {
        const char* archive; // empty: loose on the card
        const char* member;
        const char* expected;
    };
    const SPlace places[] = {
        {"ui_language_french.zip", "logo.png", "png:french png"},
        {"ui_language_french.zip", "logo.bmp", "bmp:french bmp"},
        {"ui_language_french.zip", "logo.gif", "gif:french gif"},
        {"ui_graphics.zip", "logo.png", "png:graphics png"},
        {"ui_language_english.zip", "logo.png", "png:english png"},
        {"", "logo.png", "png:card png"},
        {"", "logo.gif", "gif:card gif"},
    };
    const size_t count = std::size(places);
    for (size_t first = 0; first <= count; ++first)
    {
        SCOPED_TRACE(first);
        m_factory.reset();
        std::map<std::string, Members> archives;
        for (size_t i = first; i < count; ++i)
        {
            const std::string content = std::string(places[i].expected).substr(4);
            if (*places[i].archive == '\0')
                data().write(std::string("PC_CARD/AppData/") + places[i].member, content);
            else
                archives[places[i].archive].push_back({places[i].member, content});
        }
        // A card picture stays out of the way while the archive places are tried.
        data().write("PC_CARD/AppData/logo.bmp", "card bmp");
        for (const auto& [archive, members] : archives)
            data().zip(archive, members);
        factory("French");
        EXPECT_EQ(open("language::logo"), first < count ? places[first].expected : "none");
        // An archive's picture lasts while the archive is open; a card's file may change.
        if (first < count)
            onWin([&] {
                std::unique_ptr<UIF::IUIFBitmapStreamFactory::IStreamReader> reader(
                    m_factory->openStream("language::logo"));
                ASSERT_NE(reader, nullptr);
                EXPECT_EQ(reader->isLasting(), *places[first].archive != '\0');
            });
        onWin([this] { m_factory.reset(); });
        // The next round starts from empty places.
        SERI::IFileContainer::CFactory::getInstance().closeContainer("");
        for (const char* name :
             {"ui_language_french.zip", "ui_graphics.zip", "ui_language_english.zip",
              "PC_CARD/AppData/logo.png", "PC_CARD/AppData/logo.gif"})
            std::filesystem::remove(data().data() + "/" + name);
    }
}

TEST_F(BitmapStreamFactoryTest, PictureOfBothArchivesComesFromTheLanguageArchiveOnlyWithThePrefix)
{
    data().zip("ui_graphics.zip", {{"logo.png", "graphics"}});
    data().zip("ui_language_french.zip", {{"logo.png", "french"}, {"flag.gif", "french flag"}});
    data().zip("ui_language_english.zip", {{"flag.gif", "english flag"}, {"only.png", "english"}});
    factory("French");
    EXPECT_EQ(open("logo"), "png:graphics");
    EXPECT_EQ(open("language::logo"), "png:french");
    // Not in the graphics archive: the language archive, then English.
    EXPECT_EQ(open("flag"), "gif:french flag");
    EXPECT_EQ(open("only"), "png:english");
    EXPECT_EQ(open(""), "none");
    onWin([this] {
        EXPECT_TRUE(m_factory->exists("only"));
        EXPECT_FALSE(m_factory->exists("nowhere"));
    });
}

TEST_F(BitmapStreamFactoryTest, UndefinedLanguageTakesEnglishPicturesButItsOwnPagesFirst)
{
    data().zip("ui_language_undefined.zip",
               {{"logo.png", "undefined"}, {"p.htm", "undefined page"}});
    data().zip("ui_language_english.zip",
               {{"logo.png", "english"}, {"p.htm", "english page"}, {"q.htm", "q"}});
    factory("undefined");
    EXPECT_EQ(open("logo"), "png:english");
    EXPECT_EQ(page("p.htm"), "undefined page");
    EXPECT_EQ(page("q.htm"), "q");
}

TEST_F(BitmapStreamFactoryTest, PagesComeFromTheLanguageEnglishServiceAndCardInThatOrder)
{
    data().zip("ui_language_french.zip",
               {{"a.htm", "french a"}, {"help.gif", "gif"}, {"ab.png", "p"}});
    data().zip("ui_language_english.zip",
               {{"a.htm", "english a"}, {"b.htm", "english b"}, {"pic.bmp", "b"}});
    data().zip("servicescriptsstandard.zip", {{"c.htm", "service c"}});
    data().write("PC_CARD/AppData/d.htm", "card d");
    data().write("outside.htm", "outside");
    factory("French");
    struct SCase
    {
        const char* name;
        const char* text;
    };
    const SCase cases[] = {
        {"a.htm", "french a"},
        {"b.htm", "english b"},
        {"c.htm", "service c"},
        {"d.htm", "card d"},
        // Missing everywhere, with a picture of the stem in the language or English archive.
        {"help.htm", "<body><img src=\"help.gif\"/></body>"},
        {"pic.htm", "<body><img src=\"pic.bmp\"/></body>"},
        // A picture name is shown as the picture without looking for a page of that name.
        {"x.png", "<body><img src=\"x.png\"/></body>"},
        // A name shorter than an extension is its own stem.
        {"ab", "<body><img src=\"ab.png\"/></body>"},
        {"e.htm", "<body><font color=red>Page e.htm not found!</font></body>"},
        // Never a file outside the card.
        {"..\\outside.htm", "<body><font color=red>Page ..\\outside.htm not found!</font></body>"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(page(c.name), c.text) << c.name;
    onWin([this] { EXPECT_EQ(m_factory->getPageText(""), nullptr); });
}

TEST_F(BitmapStreamFactoryTest, PageLargerThanTheLimitIsNotShown)
{
    data().write("PC_CARD/AppData/big.htm",
                 std::string(CUIBitmapStreamFactory::MAX_PAGE_SIZE + 1, 'x'));
    data().write("PC_CARD/AppData/full.htm",
                 std::string(CUIBitmapStreamFactory::MAX_PAGE_SIZE, 'y'));
    factory();
    EXPECT_EQ(page("big.htm"), "<body><font color=red>Page big.htm not found!</font></body>");
    EXPECT_EQ(page("full.htm").size(), static_cast<size_t>(CUIBitmapStreamFactory::MAX_PAGE_SIZE));
}

TEST_F(BitmapStreamFactoryTest, LanguageChangeIsAskedForOnceAndFollowsThePublishedParameter)
{
    data().zip("ui_language_french.zip", {{"logo.png", "french"}});
    data().zip("ui_language_german.zip", {{"logo.png", "german"}});
    CUIBitmapStreamFactory& f = factory("French");
    EXPECT_EQ(open("logo"), "png:french");

    onWin([&] { f.setLanguage("French"); });
    EXPECT_TRUE(requests().empty());
    onWin([&] { f.setLanguage("German"); });
    EXPECT_EQ(requests(), std::vector<std::string>{"change 138 string German"});
    EXPECT_EQ(open("logo"), "png:german");

    // A picture already shown decodes again in the new language.
    data().zip("ui_language_dutch.zip", {{"flag.png", UICUtilTest::png(3, 2, 255, 128, 0)}});
    data().zip("ui_language_italian.zip", {{"flag.png", UICUtilTest::png(5, 4, 0, 128, 0)}});
    onWin([&] {
        f.setLanguage("Dutch");
        UIF::TUIFRef<UIF::CUIFLoadableBitmapProvider> flag(
            new UIF::CUIFLoadableBitmapProvider("language::flag", nullptr));
        ASSERT_NE(flag->getBitmap(), nullptr);
        EXPECT_EQ(flag->getBitmap()->width, 3);
        f.setLanguage("Italian");
        ASSERT_NE(flag->getBitmap(), nullptr);
        EXPECT_EQ(flag->getBitmap()->width, 5);
        f.setLanguage("German");
    });
    requests();

    // Published changes are followed only while the factory is initialised.
    publish(makeParameter<std::string>(PARI::TAV_CURRENT_LANGUAGE, "French"));
    EXPECT_EQ(f.getLanguage(), "German");
    onWin([&] { f.initialize(UICI::CUIConfirmationPtr()); });
    publish(makeParameter<std::string>(PARI::TAV_CURRENT_LANGUAGE, "French"));
    EXPECT_EQ(f.getLanguage(), "French");
    EXPECT_EQ(requests(), std::vector<std::string>{"change 138 string French"});
    // The answer to its own request ends the exchange.
    publish(makeParameter<std::string>(PARI::TAV_CURRENT_LANGUAGE, "French"));
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(open("logo"), "png:french");
    onWin([&] { f.deInitialize(UICI::CUIConfirmationPtr()); });
    publish(makeParameter<std::string>(PARI::TAV_CURRENT_LANGUAGE, "German"));
    EXPECT_EQ(f.getLanguage(), "French");
}

TEST_F(BitmapStreamFactoryTest, LanguageListHoldsTheLanguageArchivesAndChangesTheLanguage)
{
    for (const char* name :
         {"ui_language_english.zip", "ui_language_french.zip", "ui_language_english.zip.bak",
          "ui_language_.zip", "ui_language_", "my_ui_language_de.zip", "ui_language_de.txt"})
        data().write(name, "x");
    publish(makeParameter<std::string>(PARI::TAV_CURRENT_LANGUAGE, "French"));
    factory("French");
    onWin([&] {
        UIF::TUIFRef<UIF::CUIFValueModel> model(m_factory->createLanguageModel());
        ASSERT_EQ(model->getMaximum(), 1.0f);
        std::vector<std::string> names;
        for (int i = 0; i <= 1; ++i)
            names.push_back(textOf(model->getItem(static_cast<float>(i))->getTextProvider()));
        EXPECT_EQ(model->getItem(2.0f), nullptr);
        EXPECT_EQ(model->getItem(-1.0f), nullptr);
        const int french = names[0] == "French" ? 0 : 1;
        EXPECT_EQ(names[static_cast<size_t>(1 - french)], "English");
        EXPECT_EQ(model->getValue(), static_cast<float>(french));
        model->setValue(static_cast<float>(1 - french));
        EXPECT_EQ(m_factory->getLanguage(), "English");
    });
    EXPECT_EQ(requests(), std::vector<std::string>{"change 138 string English"});
}

TEST_F(BitmapStreamFactoryTest, WithoutLanguageFilesTheListIsEmpty)
{
    factory();
    onWin([&] {
        UIF::TUIFRef<UIF::CUIFValueModel> model(m_factory->createLanguageModel());
        EXPECT_EQ(model->getMaximum(), -1.0f);
        EXPECT_EQ(model->getItem(0.0f), nullptr);
        EXPECT_EQ(model->getValue(), -1.0f);
        model->setValue(0.0f);
        EXPECT_EQ(m_factory->getLanguage(), "English");
    });
    EXPECT_TRUE(requests().empty());
}

TEST_F(BitmapStreamFactoryTest, ParameterPictureIsSelectedWhenTheValueHasNone)
{
    data().zip("ui_graphics.zip", {{"presser_foot_3.png", "three"}});
    factory();
    publish(makeParameter<std::string>(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, "3"));
    UIF::TUIFRef<CUIBitmapStreamFactory::CModelParamToBitmap> model;
    UICIParamTest::CCountingObserver observer;
    onWin([&] {
        model = new CUIBitmapStreamFactory::CModelParamToBitmap(
            PARI::TAV_PRESSER_FOOT_RECOMMENDATION, "presser_foot_");
        model->addObserver(&observer);
        EXPECT_EQ(textOf(model->getTextProvider()), "3");
        EXPECT_NE(model->getBitmapProvider(), nullptr);
        EXPECT_FALSE(model->isSelected());
        EXPECT_TRUE(model->isVisible());
    });
    publish(makeParameter<std::string>(PARI::TAV_PRESSER_FOOT_RECOMMENDATION, "9"));
    onWin([&] {
        EXPECT_EQ(observer.count, 1);
        EXPECT_EQ(textOf(model->getTextProvider()), "9");
        EXPECT_EQ(model->getBitmapProvider(), nullptr);
        EXPECT_TRUE(model->isSelected());
        EXPECT_TRUE(model->isVisible());
        model->removeObserver(&observer);
        model = nullptr;
    });
}

TEST_F(BitmapStreamFactoryTest, MissingPictureIsTheBuiltInOneMadeOnce)
{
    factory();
    onWin([&] {
        int32_t length = 0;
        int32_t again = 0;
        const uint8_t* stream = m_factory->getMissingBitmapStream("anything", length);
        EXPECT_EQ(m_factory->getMissingBitmapStream("other", again), stream);
        EXPECT_EQ(again, length);
        // The raw stream's header: tag, flags 1 (run-length coded), 8 bits, 46 x 29 and the
        // transparent colour 0, little-endian.
        ASSERT_GT(length, UIF::RawBitmapHeaderSize);
        const std::vector<uint8_t> header(stream, stream + UIF::RawBitmapHeaderSize);
        EXPECT_EQ(header, (std::vector<uint8_t>{'p', 'e', 'g', 1, 8, 46, 0, 29, 0, 0, 0, 0, 0}));
        std::string error;
        std::unique_ptr<PegOwnedBitmap> bitmap = UIF::readRawBitmapStream(stream, length, error);
        ASSERT_NE(bitmap, nullptr) << error;
        EXPECT_EQ(bitmap->bitmap.width, 46);
        EXPECT_EQ(bitmap->bitmap.height, 29);
    });
    // The picture: two lines of letters in index 0 on index 252, nothing else.
    const PegBitmap& picture = CUIBitmapStreamFactory::getMissingBitmap();
    std::vector<uint8_t> pixels(46 * 29);
    PegRunLengthReader(picture).read(pixels.data(), pixels.size());
    std::vector<int> inkRows;
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 46; ++x)
        {
            const uint8_t p = pixels[static_cast<size_t>(y * 46 + x)];
            ASSERT_TRUE(p == 0 || p == 252);
            if (p == 0 && (inkRows.empty() || inkRows.back() != y))
                inkRows.push_back(y);
        }
    ASSERT_FALSE(inkRows.empty());
    EXPECT_LT(inkRows.front(), 14);
    EXPECT_GT(inkRows.back(), 15);
    EXPECT_TRUE(std::find(inkRows.begin(), inkRows.end(), 14) == inkRows.end());
}

// What is refused: script links outside the machine's script archives, names that would leave
// the card's folder, and files that only look like language archives.
TEST_F(BitmapStreamFactoryTest, RefusedScriptLinksNamesAndLanguageFiles)
{
    struct SScript
    {
        const char* path;
        bool runs;
    };
    const SScript scripts[] = {
        {"startupscripts.zip|calib.xml", true},
        {"SERVICESCRIPTS.ZIP|calib.xml", true},
        {"servicescriptsstandard.zip|a.xml", true},
        {"testscripts.zip|a.xml", true},
        {"PC_CARD\\AppData\\evil.xml", false},
        {"evil.xml", false},
        {"other.zip|a.xml", false},
        {"startupscripts.zip|", false},
        {"startupscripts.zip|../a.xml", false},
        {"startupscripts.zip|sub/a.xml", false},
        {"startupscripts.zip|sub\\a.xml", false},
        {"startupscripts.zip|a.xml|b", false},
        {"PC_CARD\\AppData\\startupscripts.zip|a.xml", false},
    };
    for (const SScript& s : scripts)
        EXPECT_EQ(CUIBitmapStreamFactory::isRunnableScript(s.path), s.runs) << s.path;

    struct SName
    {
        const char* name;
        bool plain;
    };
    const SName names[] = {{"logo", true}, {"a.b", true},     {"../logo", false}, {"a\\b", false},
                           {"a/b", false}, {"c:logo", false}, {"..", false},      {"a..b", false}};
    for (const SName& n : names)
        EXPECT_EQ(CUIBitmapStreamFactory::isPlainName(n.name), n.plain) << n.name;

    struct SLanguage
    {
        const char* file;
        const char* display;
    };
    const SLanguage languages[] = {{"ui_language_english.zip", "English"},
                                   {"ui_language_de.zip", "De"},
                                   {"ui_language_english.zip.bak", ""},
                                   {"ui_language_.zip", ""},
                                   {"ui_language_", ""},
                                   {"ui_lang", ""},
                                   {"my_ui_language_de.zip", ""}};
    for (const SLanguage& l : languages)
        EXPECT_EQ(CUIBitmapStreamFactory::CModelLanguages::displayNameOf(l.file), l.display)
            << l.file;
}

TEST_F(BitmapStreamFactoryTest, ScriptLinkRunsOnlyAMemberOfTheMachinesScriptArchives)
{
    const std::string traceScript = UICUtilTest::script(UICUtilTest::traceCommand("ran"), 1);
    data().zip("startupscripts.zip", {{"calib.xml", traceScript}});
    data().write("PC_CARD/AppData/evil.xml", traceScript);
    data().write("evil.xml", traceScript);
    factory();
    std::unique_ptr<UICUtilTest::COutputLog> output;
    onWin([&] { output = std::make_unique<UICUtilTest::COutputLog>(); });
    for (const char* refused :
         {"PC_CARD\\AppData\\evil.xml", "evil.xml", "startupscripts.zip|../evil.xml"})
    {
        onWin([&] { m_factory->runScript(refused); });
        EXPECT_TRUE(output->take().empty()) << refused;
    }
    onWin([&] { m_factory->runScript("startupscripts.zip|calib.xml"); });
    OXF::waitAllIdle();
    EXPECT_EQ(output->take(), std::vector<std::string>{"ran"});
    onWin([&] { output.reset(); });
}

} // namespace BitmapStreamFactoryTests
