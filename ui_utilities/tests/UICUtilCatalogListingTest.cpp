// The storage-device catalog's listing and models: filters and the filter set, sort mode,
// selection by value, removal and catalog changes; item texts and thumbnails (the shared cache
// of 45), the free-space gauge, the filter-result and device-state models, the parent-folder
// button and the folder-property edit.
#include "UICUtilCatalogTestSupport.h"

#include "serialisation/BTI/CByteArray.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include "platform/win/tests/WinTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace
{

using catalogtest::CCatalogFixture;
using catalogtest::nameKey;
using UICUtil::CUIStorageDeviceCatalog;
using Lines = std::vector<std::string>;

PARI::CParameterPtr bytesParameter(int id, const std::string& bytes)
{
    return PARI::CParameterPtr(
        new PARI::CParameter(id, new PARI::CVariant(new BTI::CByteArray(
                                     bytes.data(), static_cast<uint16_t>(bytes.size())))));
}

PARI::CParameterPtr without(int id)
{
    return PARI::CParameterPtr(new PARI::CParameter(id));
}

class UICUtilCatalogListingTest : public CCatalogFixture
{
protected:
    // The enabled flag of each listed item, as "name:on" or "name:off".
    Lines enabled()
    {
        Lines out;
        onWin([&] {
            for (int i = 0; i <= static_cast<int>(catalog->getMaximum()); ++i)
            {
                auto* item = catalog->getItem(static_cast<float>(i));
                out.push_back(catalog->getNodeAt(i)->getName() +
                              (item->isEnabled() ? ":on" : ":off"));
            }
        });
        return out;
    }
    std::string text(int index)
    {
        std::string out;
        onWin([&] {
            const char* t =
                catalog->getItem(static_cast<float>(index))->getTextProvider()->getText();
            out = t != nullptr ? t : "(none)";
        });
        return out;
    }
};

// Thumbnail filter (id 44) is a presence test; lacking the property matches neither.
TEST_F(UICUtilCatalogListingTest, AThumbnailFilterTestsForAValue)
{
    entry(root, "a.exp")->setProperty(bytesParameter(PARI::TAV_THUMBNAIL, "xyz"));
    entry(root, "b.exp")->setProperty(without(PARI::TAV_THUMBNAIL));
    onWin([this] { catalog->setFilterParameter(bytesParameter(PARI::TAV_THUMBNAIL, "other")); });
    EXPECT_EQ(listed(), Lines{"a.exp"});
    onWin([this] { catalog->setFilterParameter(without(PARI::TAV_THUMBNAIL)); });
    EXPECT_EQ(listed(), Lines{"b.exp"});
    onWin([this] { catalog->setFilterParameter(PARI::CParameterPtr()); });
    EXPECT_EQ(listed(), (Lines{"a.exp", "F/", "b.exp"}));
}

// The sideways-motion flag (id 120): entries stored without it count as false in the filter
// set (listed but disabled when they fail), while the node filter drops them either way.
TEST_F(UICUtilCatalogListingTest, EntriesWithoutTheSidewaysFlagPassASetFilterOfFalse)
{
    const int id = PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION;
    entry(root, "a.exp")->setProperty(pcctest::makeBool(id, true));
    entry(root, "b.exp")->setProperty(pcctest::makeBool(id, false));
    pcctest::addEntry(root, "n.exp");
    onWin([this] { catalog->refreshListing(); });

    onWin([&] { catalog->setFilterParameters(pcctest::makeBool(id, false)); });
    EXPECT_EQ(enabled(), (Lines{"a.exp:off", "F:on", "b.exp:on", "n.exp:on"}));
    onWin([&] { catalog->setFilterParameters(pcctest::makeBool(id, true)); });
    EXPECT_EQ(enabled(), (Lines{"a.exp:on", "F:on", "b.exp:off", "n.exp:off"}));
    // A disabled entry cannot be selected by key.
    onWin([&] {
        EXPECT_TRUE(catalog->selectListedEntry(nameKey("b.exp"), true).isNull());
        EXPECT_TRUE(catalog->selectEntryByKey(nameKey("n.exp"), true).isNull());
        EXPECT_FALSE(catalog->selectListedEntry(nameKey("a.exp"), true).isNull());
        EXPECT_EQ(catalog->getValue(), 0.0F);
    });
    // A parameter without a value takes its id out of the set.
    onWin([&] { catalog->setFilterParameters(without(id)); });
    EXPECT_EQ(enabled(), (Lines{"a.exp:on", "F:on", "b.exp:on", "n.exp:on"}));

    onWin([&] { catalog->setFilterParameter(pcctest::makeBool(id, false)); });
    EXPECT_EQ(listed(), Lines{"b.exp"});
    onWin([&] { catalog->setFilterParameter(pcctest::makeBool(id, true)); });
    EXPECT_EQ(listed(), Lines{"a.exp"});
    EXPECT_EQ(told.take(), Lines{"visit entry a.exp"}) << "only the selectable match is visited";
}

TEST_F(UICUtilCatalogListingTest, SortModeAndFilterChangesRebuildOnlyWhenTheyChangeSomething)
{
    struct CCounter : UIF::CUIFModelCB
    {
        void modelChanged(UIF::CUIFModel*) override { ++count; }
        int count = 0;
    } counter;
    onWin([&] {
        catalog->addObserver(&counter);
        catalog->setValue(2);
        counter.count = 0;
        catalog->setSortMode(-1, true);
        catalog->setFilterParameter(PARI::CParameterPtr());
    });
    EXPECT_EQ(counter.count, 0);
    onWin([&] { EXPECT_EQ(catalog->getValue(), 2.0F); });

    onWin([&] { catalog->setSortMode(PARI::TAV_CATALOG_NODE_NAME, false); });
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(listed(), (Lines{"F/", "b.exp", "a.exp"}));
    onWin([&] {
        EXPECT_EQ(catalog->getValue(), -1.0F);
        catalog->removeObserver(&counter);
    });
}

TEST_F(UICUtilCatalogListingTest, SettingTheValueSelectsVisitsOrClears)
{
    onWin([this] { catalog->setValue(0); });
    EXPECT_EQ(told.take(), Lines{"visit entry a.exp"});
    onWin([this] {
        catalog->setValue(3);
        EXPECT_EQ(catalog->getValue(), -1.0F);
        catalog->setEnabled(false);
        catalog->setValue(1);
        EXPECT_EQ(catalog->getValue(), -1.0F);
        catalog->setEnabled(true);
        // Without a callback a folder opens.
        catalog->setCatalogCB(nullptr);
        catalog->setValue(1);
        EXPECT_EQ(catalog->getValue(), 1.0F);
    });
    EXPECT_EQ(told.take(), Lines{});
    EXPECT_EQ(listed(), (Lines{"c.exp", "G/"}));
    onWin([this] {
        EXPECT_TRUE(catalog->getGoToParentModel()->isVisible());
        catalog->getGoToParentModel()->setValue(0);
    });
    EXPECT_EQ(listed(), (Lines{"a.exp", "F/", "b.exp"}));
    onWin([this] { EXPECT_FALSE(catalog->getGoToParentModel()->isVisible()); });
}

// Removal by name is at once; a catalog change rebuilds the listing but keeps the index, which
// may now stand for another node.
TEST_F(UICUtilCatalogListingTest, RemovalAndCatalogChangesKeepToTheirRules)
{
    onWin([this] {
        catalog->setValue(2);
        catalog->removeFromListing("a.exp");
        EXPECT_EQ(catalog->getValue(), -1.0F);
        EXPECT_EQ(catalog->getMaximum(), 1.0F);
        catalog->setValue(1);
    });
    EXPECT_EQ(told.take(), (Lines{"visit entry b.exp", "visit entry b.exp"}));
    // The device never deleted a.exp: the rebuilt listing has it again, and index 1 is F.
    device->changed(root);
    settle();
    EXPECT_EQ(listed(), (Lines{"a.exp", "F/", "b.exp"}));
    onWin([this] {
        EXPECT_EQ(catalog->getValue(), 1.0F);
        EXPECT_EQ(catalog->getSelectedNodeModel()->getTextProvider()->getText(), std::string("F"));
    });
}

// Item texts: the name without a 4-character extension, numbers as "%.2f" or "%d", nothing
// for a bool; names without a thumbnail when asked.
TEST_F(UICUtilCatalogListingTest, ItemTextsFollowTheTextProperty)
{
    SDDI::CFolderHandle t = pcctest::addFolder(root, "T");
    for (const char* name : {"ABC.exp", ".exp", "ABCDE"})
        pcctest::addEntry(t, name)->setSize(7);
    entry(t, "ABC.exp")->setProperty(pcctest::makeBool(PARI::TAV_CATALOG_IS_READ_ONLY, true));
    entry(t, "ABC.exp")
        ->setProperty(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_COMBINATION_SCALE_X, new PARI::CVariant(2.5F))));
    entry(t, "ABCDE")->setProperty(bytesParameter(PARI::TAV_THUMBNAIL, "not a picture"));
    onWin([&] { catalog->setCurrentFolder(t); });
    EXPECT_EQ(text(0), "ABC");
    EXPECT_EQ(text(1), ".exp");
    EXPECT_EQ(text(2), "ABCDE");

    struct Case
    {
        int property;
        bool nameWithoutThumbnail;
        const char* abc;
        const char* abcde;
    };
    const Case cases[] = {
        {PARI::SEW_COMBINATION_SCALE_X, false, "2.50", "(none)"},
        {PARI::TAV_CATALOG_NODE_SIZE, false, "7", "7"},
        {PARI::TAV_CATALOG_IS_READ_ONLY, false, "(none)", "(none)"},
        {-1, false, "(none)", "(none)"},
        // ABCDE's bytes make a provider (a picture that does not decode), so it keeps the size.
        {PARI::TAV_CATALOG_NODE_SIZE, true, "ABC", "7"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.property);
        onWin([&] {
            catalog->setEntryTextProperty(c.property);
            catalog->setShowNameWithoutThumbnail(c.nameWithoutThumbnail);
            catalog->refreshListing();
        });
        EXPECT_EQ(text(0), c.abc);
        EXPECT_EQ(text(2), c.abcde);
    }
}

// The free space in percent of the capacity: 95 and more show as 100; no device shows 0 and
// counts as full.
TEST_F(UICUtilCatalogListingTest, TheFreeSpaceGaugeShowsPercentOfTheCapacity)
{
    struct Case
    {
        float free;
        float value;
        bool full;
    };
    for (const Case& c : {Case{960, 100, false}, Case{500, 50, false}, Case{-5, 0, true}})
    {
        device->freeSpace = c.free;
        onWin([&] {
            auto* gauge = catalog->getFreeSpaceModel();
            gauge->invalidate();
            EXPECT_EQ(gauge->getValue(), c.value) << c.free;
            EXPECT_EQ(gauge->isSelected(), c.full);
            EXPECT_EQ(gauge->isEnabled(), !c.full);
        });
    }
}

class UICUtilCatalogWithoutDeviceTest : public CCatalogFixture
{
protected:
    bool acquireAtStart() const override { return false; }
};

TEST_F(UICUtilCatalogWithoutDeviceTest, WithoutADeviceTheGaugeIsFullAndNothingIsListed)
{
    onWin([this] {
        EXPECT_EQ(catalog->getFreeSpaceModel()->getValue(), 0.0F);
        EXPECT_TRUE(catalog->getFreeSpaceModel()->isSelected());
        EXPECT_EQ(catalog->getMaximum(), -1.0F);
        EXPECT_FALSE(catalog->isEnabled());
        EXPECT_FALSE(catalog->getHasEntriesModel()->isVisible());
    });
}

// The device name is the catalog's own copy: the caller's buffer may go (ASan sees a read of
// a freed one), and the device-state models compare texts.
TEST_F(UICUtilCatalogWithoutDeviceTest, TheDeviceNameOutlivesTheCallersBuffer)
{
    auto* buffer = new std::string("MyDesign");
    UIF::CUIFPresentationModel* state = nullptr;
    onWin([&] {
        state = catalog->getDeviceStateModel(buffer->c_str());
        catalog->acquireDevice(buffer->c_str(), PARI::CParameterPtr(), false);
    });
    const std::string other("MyDesign");
    delete buffer;
    settle();
    EXPECT_EQ(listed(), (Lines{"a.exp", "F/", "b.exp"}));
    onWin([&] {
        EXPECT_STREQ(catalog->getDeviceName(), "MyDesign");
        EXPECT_TRUE(state->isHighlighted());
        EXPECT_EQ(catalog->getDeviceStateModel(other.c_str()), state);
        EXPECT_FALSE(catalog->getDeviceStateModel("Personal")->isHighlighted());
    });
}

TEST_F(UICUtilCatalogListingTest, FilterResultModelsCountMatchingEntriesOfTheFolder)
{
    const int id = PARI::TAV_CATALOG_IS_READ_ONLY;
    entry(root, "b.exp")->setProperty(pcctest::makeBool(id, true));
    onWin([&] {
        EXPECT_EQ(catalog->getFilterResultModel(PARI::CParameterPtr()), nullptr);
        auto* readOnly = catalog->getFilterResultModel(pcctest::makeBool(id, true));
        EXPECT_EQ(catalog->getFilterResultModel(pcctest::makeBool(id, true)), readOnly);
        auto* none = catalog->getFilterResultModel(nameKey("nothing"));
        EXPECT_EQ(readOnly->getValue(), 1.0F);
        EXPECT_TRUE(readOnly->isVisible());
        EXPECT_FALSE(none->isVisible());
        EXPECT_FALSE(none->isEnabled());
        // Not only the listed ones count; a rebuild counts again.
        catalog->setFilterParameter(nameKey("a.exp"));
        entry(root, "a.exp")->setProperty(pcctest::makeBool(id, true));
        catalog->refreshListing();
        EXPECT_EQ(readOnly->getValue(), 2.0F);
        EXPECT_TRUE(catalog->getHasEntriesModel()->isVisible());
    });
}

// The 46th thumbnail made releases the first; its item makes it anew when drawn again. The
// PNG is written by python3's zlib; a thumbnail is a tagged bitmap stream ("png" first).
TEST_F(UICUtilCatalogListingTest, TheSharedThumbnailCacheKeeps45)
{
    WinTestFolder folder;
    const std::string file = folder.root + "/thumb.png";
    const std::string script =
        "import struct,zlib,sys\n"
        "def chunk(t,b): return struct.pack('>I',len(b))+t+b+struct.pack('>I',zlib.crc32(t+b))\n"
        "raw=b''.join(b'\\x00'+b'\\xff\\x00\\x00'*4 for _ in range(4))\n"
        "png=b'\\x89PNG\\r\\n\\x1a\\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',4,4,8,2,0,0,0))"
        "+chunk(b'IDAT',zlib.compress(raw))+chunk(b'IEND',b'')\n"
        "open(sys.argv[1],'wb').write(png)\n";
    std::ofstream(folder.root + "/png.py") << script;
    ASSERT_EQ(std::system(("python3 '" + folder.root + "/png.py' '" + file + "'").c_str()), 0);
    std::ifstream in(file, std::ios::binary);
    const std::string png =
        "png" + std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 8U);

    SDDI::CFolderHandle t = pcctest::addFolder(root, "T");
    for (int i = 0; i < 46; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.exp", i);
        pcctest::addEntry(t, name)->setProperty(bytesParameter(PARI::TAV_THUMBNAIL, png));
    }
    onWin([&] {
        using Item = CUIStorageDeviceCatalog::CNodePresentationModel;
        catalog->setCurrentFolder(t);
        std::vector<Item*> items;
        for (int i = 0; i < 46; ++i)
        {
            items.push_back(static_cast<Item*>(catalog->getItem(static_cast<float>(i))));
            ASSERT_NE(items.back()->getBitmapProvider(), nullptr);
            ASSERT_NE(items.back()->getBitmapProvider()->getBitmap(), nullptr);
        }
        EXPECT_EQ(Item::getThumbnailCount(), 45U);
        EXPECT_FALSE(Item::hasCachedThumbnail(items[0]));
        EXPECT_TRUE(Item::hasCachedThumbnail(items[1]));
        EXPECT_NE(items[0]->getBitmapProvider(), nullptr);
        EXPECT_TRUE(Item::hasCachedThumbnail(items[0]));
        EXPECT_FALSE(Item::hasCachedThumbnail(items[1]));
        // A rebuild drops the items, and with them their thumbnails.
        catalog->setCurrentFolder(root);
        EXPECT_EQ(Item::getThumbnailCount(), 0U);
    });
}

// The text-entry box edits a copy of the folder's property; cancelled, nothing reaches a
// device; confirmed, the device changes the folder and the catalog shows it changed.
class CEntryBox : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    CEntryBox(int answer, std::string typed) : m_answer(answer), m_typed(std::move(typed)) {}
    int create(int boxType, const char*, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox**) override
    {
        EXPECT_EQ(boxType, 5);
        if (m_answer == 0)
            parameter->setTempValue(new PARI::CVariant(m_typed));
        return m_answer;
    }

private:
    int m_answer;
    std::string m_typed;
};

TEST_F(UICUtilCatalogListingTest, TheFolderPropertyEditTalksToTheDeviceOnlyWhenConfirmed)
{
    folderF->setProperty(pcctest::makeString(PARI::TAV_HELP, "Old"));
    onWin([this] { catalog->setCurrentFolder(folderF); });
    for (const auto& [answer, asked] :
         {std::pair{1, Lines{}}, std::pair{0, Lines{"getDeviceByName MyDesign", "openCatalog",
                                                    "changeCatalogFolder F 346=\"New\""}}})
    {
        UICUtil::IUIWinMsgBox::setFactory(new CEntryBox(answer, "New"));
        onWin([this] {
            auto* model = catalog->getSelectedFolderModel();
            auto* action = model->createChangePropertyAction(PARI::TAV_HELP);
            action->addRef();
            action->execute();
            action->release();
        });
        UICUtil::IUIWinMsgBox::deleteFactory();
        EXPECT_EQ(requests.take(), asked);
    }
    onWin([this] {
        EXPECT_EQ(catalog->getCurrentFolder().get(), folderF.get());
        EXPECT_STREQ(catalog->getSelectedFolderModel()->getName(), "New");
    });
}

// The device tells a folder's change with the folder that holds it, and the renamer hands the
// renamed folder to the catalog itself: whichever comes first, the catalog goes on listing the
// renamed folder, not its parent. A listed folder that is gone from its parent leaves the
// catalog on the parent.
TEST_F(UICUtilCatalogListingTest, ARenamedFolderStaysListedWhicheverNewsComesFirst)
{
    for (const bool deviceFirst : {true, false})
    {
        folderG->setProperty(pcctest::makeString(PARI::TAV_HELP, "Old"));
        onWin([this] { catalog->setCurrentFolder(folderG); });
        device->tellsFolderChanges = deviceFirst;
        UICUtil::IUIWinMsgBox::setFactory(new CEntryBox(0, "New"));
        onWin([this] {
            auto* action =
                catalog->getSelectedFolderModel()->createChangePropertyAction(PARI::TAV_HELP);
            action->addRef();
            action->execute();
            action->release();
        });
        UICUtil::IUIWinMsgBox::deleteFactory();
        if (!deviceFirst)
            device->changed(folderF);
        settle();
        EXPECT_EQ(listed(), Lines{"d.exp"}) << deviceFirst;
        onWin([&] {
            EXPECT_EQ(catalog->getCurrentFolder().get(), folderG.get()) << deviceFirst;
            EXPECT_STREQ(catalog->getSelectedFolderModel()->getName(), "New") << deviceFirst;
        });
    }
    device->tellsFolderChanges = false;
    requests.take();

    ASSERT_TRUE(folderF->getChildNodeFactory()->deleteFolder("G"));
    device->changed(folderF);
    settle();
    onWin([this] { EXPECT_EQ(catalog->getCurrentFolder().get(), folderF.get()); });
}

TEST_F(UICUtilCatalogListingTest, TheActionsOpenFilterAndDelete)
{
    onWin([this] {
        auto* open = catalog->createOpenDeviceAction("MyDesign", nameKey("d.exp"));
        open->addRef();
        open->execute();
        open->release();
    });
    EXPECT_EQ(told.take(), Lines{"visit entry d.exp"});
    EXPECT_EQ(requests.take(), (Lines{"getDeviceByName MyDesign", "openCatalog"}));
    EXPECT_EQ(listed(), Lines{"d.exp"});
    onWin([this] {
        auto* filter = catalog->createSetFilterPropertyAction(nameKey("c.exp"));
        filter->addRef();
        filter->execute();
        filter->release();
    });
    EXPECT_EQ(listed(), Lines{});
    onWin([this] {
        CUIStorageDeviceCatalog::CCheckCatalogNodeType check;
        EXPECT_TRUE(check.hasSubFolders(folderF));
        EXPECT_FALSE(check.hasSubFolders(folderG));
        EXPECT_TRUE(check.asEntry(CUIStorageDeviceCatalog::CNodeHandle(folderF)).isNull());
        EXPECT_EQ(check.asFolder(CUIStorageDeviceCatalog::CNodeHandle(folderF)).get(),
                  folderF.get());
        catalog->setFilterParameter(PARI::CParameterPtr());
        auto* remove = catalog->createDeleteAllEntriesAction();
        remove->addRef();
        remove->execute();
        remove->release();
    });
    EXPECT_EQ(requests.take(), Lines{"deleteEntry d.exp in G"});
}

} // namespace
