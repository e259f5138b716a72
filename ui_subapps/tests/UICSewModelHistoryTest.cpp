// The sewing history on the window thread, in a fresh data folder as current folder, with
// catalog entries made from property sets, a parameter owner that publishes the settings and
// records the change requests, and a sewing control that records the stitch it is asked to
// select. "sewhistory.bin" is also read and written by sewhistory.py, a reader written from the
// file's layout alone.
#include "cmake/TestSourceRoot.h"
#include "ui_subapps/tests/UICSewSnapshotTestSupport.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "platform/win/tests/WinTestFolder.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewModelHistory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace sewhistorytest
{

using UICIParamTest::makeParameter;
using UICSew::CUICSewModelHistory;
using Entry = RcHandle<PCC::CCatalogEntry>;

// Records the keys the history asks it to select.
class CRecordingControl : public UICSew::CUICSewControl
{
public:
    // Logs one string per call in the form id=value, with " notify" appended when the flag is set.
    // Picking the item with object id 1 gives "45=1 notify"; a null key gives "-1=none".
    bool selectStitchByKey(const PARI::CParameterPtr& key, bool notify) override
    {
        const PARI::CVariant* value = key.isNull() ? nullptr : key->getValue(PARI::TEMP, true);
        selected.push_back(std::to_string(key.isNull() ? -1 : key->getId()) + "=" +
                           (value ? std::to_string(value->getLong()) : "none") +
                           (notify ? " notify" : ""));
        // Success is reported although no stitch is loaded, so a test has to play the load itself
        // by calling selectEntry and then applySelectedSettings.
        return true;
    }
    std::vector<std::string> selected;
};

// Writers whose n-th write, flush, sync or close (counted over all of them) fails.
class CFailingFiles : public FSAWin32::CFileAccessFactory
{
public:
    // The position counts from 1, because the counter is raised before it is compared. With 3, two
    // operations pass and the third fails.
    explicit CFailingFiles(int at) : m_at(at) {}
    // Readable by the test: a count still below the chosen position after a save means that the
    // fault was not reached.
    int count = 0;

    // Wraps the real replacement writer, so the normal save path runs up to the fault. The wrapper
    // refers back to this factory and therefore must not outlive it.
    FSAI::IWriter* createReplacement(const std::string& path, const std::string& backup) override
    {
        return new CWriter(*this, FSAWin32::CFileAccessFactory::createReplacement(path, backup));
    }

private:
    // Forwards to the real writer until its fault strikes. The count is shared through the
    // factory, but the failed state belongs to the single writer.
    class CWriter : public FSAI::IWriter
    {
    public:
        CWriter(CFailingFiles& owner, FSAI::IWriter* inner) : m_owner(owner), m_inner(inner) {}
        int tell() override { return m_inner->tell(); }
        bool isOk() override { return m_ok && m_inner->isOk(); }
        void seek(int offset, int whence) override { m_inner->seek(offset, whence); }
        int write(const void* data, int length) override
        {
            // A failing write reports 0 bytes and passes nothing on, so the inner writer holds
            // just what was written before the fault.
            if (fails())
                return 0;
            return m_inner->write(data, length);
        }
        // The fault check comes first, so the call is counted even when it fails, and a failing
        // flush does not reach the inner writer.
        bool flush() override { return !fails() && m_inner->flush() && m_ok; }
        bool sync() override { return !fails() && m_inner->sync() && m_ok; }
        bool close() override
        {
            // A failed writer must not put its bytes in place: it is dropped unclosed.
            if (fails() || !m_ok)
                return false;
            return m_inner->close();
        }

    private:
        // Counts one operation and tells whether it must fail. The failure sticks: with position
        // 2, call 1 passes, call 2 clears m_ok, and call 3 on the same writer fails too, although
        // the count no longer equals the position.
        bool fails()
        {
            if (++m_owner.count == m_owner.m_at)
                m_ok = false;
            return !m_ok;
        }
        CFailingFiles& m_owner;
        // Owned here, so deleting the wrapper also deletes an inner writer that was not closed.
        std::unique_ptr<FSAI::IWriter> m_inner;
        bool m_ok = true;
    };

    int m_at;
};

// While it lives, no file of the process grows beyond 16 bytes.
class CFullDisk
{
public:
    // Lowers the file size limit of the whole process, so it also holds for saves done on the
    // window thread while the object lives on the test thread.
    CFullDisk()
    {
        // Going beyond the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with an error instead, which is the case wanted here;
        // hence this comes before the limit is lowered.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Starting from the old values leaves the hard limit alone. An unprivileged process can
        // raise its soft limit again only up to the hard one, so the destructor depends on this.
        struct rlimit small = m_old;
        // 16 bytes hold the 8 bytes of version and item count and the beginning of a first item,
        // so a history with a stitch in it does not fit.
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // Undoes the constructor in reverse: the limit goes up before the signal gets its old handler
    // back, so no write in between can end the process.
    ~CFullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    struct rlimit m_old = {};
    void (*m_handler)(int) = nullptr;
};

std::string sourceDir()
{
    return t52test::sourceRoot();
}

} // namespace sewhistorytest

using namespace sewhistorytest;

// Gives each test a control with its own history, whose capacity the test must set before the
// history reads or keeps anything. The history is used on the window thread, inside onWin, while
// the file and the recorded calls are checked from the test thread.
class UICSewHistory : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        // Installed before the control is made, so that the history finds a file factory at its
        // first read or save.
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        onWin([this] { m_control = std::make_unique<CRecordingControl>(); });
    }
    void TearDown() override
    {
        // The control goes on the window thread where it was made, and before the file factory is
        // removed.
        onWin([this] { m_control.reset(); });
        FSAI::IAbstractFactory::deleteInstance();
        UICIParamTest::CParamFixture::TearDown();
    }

    // The history belongs to the control, so the pointer is good only until TearDown resets the
    // control.
    CUICSewModelHistory* history() { return m_control->getModelHistory(); }
    CRecordingControl& control() { return *m_control; }

    // A catalog entry with a persistent object id (none for id 0) and combination number.
    static Entry entry(int32_t objectId, int32_t number = 0, bool thumbnail = false)
    {
        Entry e(new PCC::CCatalogEntry("stitch" + std::to_string(objectId), nullptr));
        // Id 0 leaves the property out instead of storing a zero, which gives the tests an entry
        // that the history cannot identify.
        if (objectId != 0)
            e->setProperty(makeParameter<int32_t>(PARI::TAV_PERSISTENT_OBJECT_ID, objectId));
        e->setProperty(makeParameter<int32_t>(PARI::SEW_COMBINATION_NUMBER, number));
        e->setProperty(makeParameter<bool>(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, false));
        // Not one of the properties an item keeps.
        e->setProperty(makeParameter<int32_t>(PARI::SEW_PATTERN_TYPE, 44));
        if (thumbnail)
        {
            // The length is given explicitly. These three bytes come back as 44=8:010203 in the
            // output of the independent reader.
            auto* bytes = new BTI::CByteArray("\x01\x02\x03", 3);
            e->setProperty(PARI::CParameterPtr(
                new PARI::CParameter(PARI::TAV_THUMBNAIL, new PARI::CVariant(bytes))));
        }
        return e;
    }
    // Publishes a setting changed by the user (a TEMP value of its own).
    void setting(int id, float value) { publish(makeParameter<float>(id, 1.0F, value)); }

    // The object ids of the items, front first.
    std::string ids()
    {
        std::string text;
        onWin([&] {
            // getItemCount does not cause the file to be read, whereas getMaximum does. A test
            // that wants the file's items here must call getMaximum first; until then the result
            // is "".
            for (int i = 0; i < history()->getItemCount(); ++i)
            {
                auto* item = static_cast<CUICSewModelHistory::CHistoryItem*>(
                    history()->getItem(static_cast<float>(i)));
                text += (text.empty() ? "" : " ") + std::to_string(item->getObjectId());
            }
        });
        return text;
    }
    // The item's remembered settings as "id=value" in ascending id.
    std::string settings(int index)
    {
        std::string text;
        onWin([&] {
            auto* item = static_cast<CUICSewModelHistory::CHistoryItem*>(
                history()->getItem(static_cast<float>(index)));
            // An index beyond the list gives an empty text, the same as an item without settings.
            if (item == nullptr)
                return;
            for (const PARI::CParameterHandle& p : item->getHistoryValues().snapshot())
            {
                char value[32];
                // Values are read as float whatever their type, and %g drops trailing zeros: 5.0
                // prints as 5, 1.25 stays, and the integer family index 2 prints as 2.
                std::snprintf(value, sizeof value, "%g",
                              static_cast<double>(p->getValue(PARI::TEMP, true)->getFloat()));
                text += (text.empty() ? "" : " ") + std::to_string(p->getId()) + "=" + value;
            }
        });
        return text;
    }
    void add(const Entry& e)
    {
        onWin([&] { history()->addEntry(e); });
    }
    std::string file() const { return folder.read("AppData/sewhistory.bin"); }
    // Runs sewhistory.py; its standard output.
    std::string python(const std::string& arguments, const std::string& input = "")
    {
        // Input and output go through files in the data folder. The arguments stay unquoted so
        // that the shell splits "write sewhistory.bin" into command and file name, while the paths
        // are quoted.
        const std::string in = folder.data() + "/in.txt";
        const std::string out = folder.data() + "/out.txt";
        // The temporary stream closes at the end of this statement, so the script finds its whole
        // input on disk.
        std::ofstream(in) << input;
        const std::string command = "python3 '" + sourceDir() +
                                    "/ui_subapps/tests/sewhistory.py' " + arguments + " < '" + in +
                                    "' > '" + out + "'";
        // A failing script marks the test as failed but does not stop it; whatever output there is
        // is still returned.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return folder.read("AppData/out.txt");
    }

    // Constructed with the fixture, hence before SetUp, so the fresh folder is in place before the
    // history can touch a file.
    WinTestFolder folder;

private:
    std::unique_ptr<CRecordingControl> m_control;
};

TEST_F(UICSewHistory, WithCapacityZeroNothingIsReadOrAdded)
{
    // Stitch 7 is saved first. Without a filled file on disk, an empty list in the second model
    // would prove nothing.
    onWin([&] {
        history()->setCapacity(2);
        history()->addEntry(entry(7));
    });
    ASSERT_FALSE(file().empty());
    onWin([&] {
        // The capacity of this second model is not set, so it stays at zero. Even stitch 7, which
        // the file holds, cannot be selected in it.
        CUICSewModelHistory fresh(&control());
        EXPECT_EQ(fresh.getMaximum(), -1.0F);
        fresh.addEntry(entry(8));
        EXPECT_EQ(fresh.getItemCount(), 0);
        fresh.selectEntry(entry(7));
        EXPECT_EQ(fresh.getValue(), -1.0F);
    });
}

TEST_F(UICSewHistory, AddingKeepsTheLastStitchesFrontFirstWithinTheCapacity)
{
    UICIParamTest::CCountingObserver observer;
    onWin([&] {
        history()->setCapacity(3);
        history()->addObserver(&observer);
    });
    setting(PARI::SEW_THREAD_TENSION, 3.0F);
    add(entry(1, 11));
    add(entry(2, 12));
    add(entry(3, 13));
    EXPECT_EQ(ids(), "3 2 1");
    // One notification for each of the three additions.
    EXPECT_EQ(observer.count, 3);

    // Further back: moved to the front without a new item, its first entry values kept.
    add(entry(1, 99));
    // The item made with number 11 is reused and the 99 of the new entry is ignored, which the
    // text of the front item shows below.
    EXPECT_EQ(ids(), "1 3 2");
    onWin([&] {
        auto* front = history()->getItem(0.0F);
        EXPECT_STREQ(front->getTextProvider()->getText(), "11");
        EXPECT_EQ(history()->getValue(), 0.0F);
    });

    // A full history drops the oldest.
    add(entry(4));
    EXPECT_EQ(ids(), "4 1 3");

    // Without a persistent object id nothing is remembered.
    add(entry(0));
    EXPECT_EQ(ids(), "4 1 3");

    // A smaller capacity takes effect at the next addition.
    onWin([&] { history()->setCapacity(2); });
    add(entry(5));
    // The list was "4 1 3". Stitch 5 goes to the front and the new capacity of 2 cuts off both 1
    // and 3 in one addition.
    EXPECT_EQ(ids(), "5 4");
    // The observer is a local variable while the history lives until TearDown, so it has to be
    // taken out before the test returns.
    onWin([&] { history()->removeObserver(&observer); });
}

TEST_F(UICSewHistory, TheStitchAtTheFrontOnlyRefreshesItsSettingsAndTheFile)
{
    UICIParamTest::CCountingObserver observer;
    onWin([&] { history()->setCapacity(5); });
    setting(PARI::SEW_THREAD_TENSION, 3.0F);
    add(entry(1));
    const std::string before = file();
    onWin([&] {
        // Clears the selection, so that the -1 checked at the end shows that refreshing the front
        // item does not select it. The observer is added afterwards and does not count this step.
        history()->selectEntry(Entry());
        history()->addObserver(&observer);
    });
    setting(PARI::SEW_THREAD_TENSION, 5.0F);
    add(entry(1));
    EXPECT_EQ(ids(), "1");
    EXPECT_EQ(settings(0), "14=5");
    EXPECT_NE(file(), before);
    EXPECT_EQ(observer.count, 0);
    onWin([&] {
        EXPECT_EQ(history()->getValue(), -1.0F);
        history()->removeObserver(&observer);
    });
}

// Only what the user changed is remembered (a TEMP value of its own), the family index always.
TEST_F(UICSewHistory, CapturingKeepsTheTemporarySettingsAndTheFamilyIndex)
{
    PARI::CParameterPtr user = makeParameter<float>(PARI::SEW_BALANCE_X, 1.0F);
    user->setUserFloat(2.0F);
    publish(user);                                                      // USER only: not kept
    publish(makeParameter<float>(PARI::SEW_BALANCE_Y, 1.5F));           // DEFAULT only: not kept
    publish(makeParameter<float>(PARI::SEW_SCALE_X, 1.0F, 1.25F));      // TEMP: kept
    publish(makeParameter<int32_t>(PARI::SEW_PATTERN_FAMILY_INDEX, 2)); // DEFAULT only: kept
    publish(makeParameter<float>(PARI::SEW_PRESSER_FOOT_PRESSURE, 1.0F, 3.0F)); // no history id
    onWin([&] { history()->setCapacity(5); });
    add(entry(1));
    // 203 is the family index taken from its default and 215 the scale with its TEMP value. The
    // presser foot pressure has a TEMP value as well but is not among the remembered ids.
    EXPECT_EQ(settings(0), "203=2 215=1.25");
}

TEST_F(UICSewHistory, APickedItemsSettingsAreSentOnceAfterItsStitchIsLoaded)
{
    onWin([&] { history()->setCapacity(5); });
    setting(PARI::SEW_THREAD_TENSION, 4.0F);
    setting(PARI::SEW_BALANCE_X, 0.5F);
    add(entry(1));
    // Published again without TEMP values, so stitch 2 remembers no settings and the values sent
    // later can come only from stitch 1.
    publish(makeParameter<float>(PARI::SEW_THREAD_TENSION, 1.0F));
    publish(makeParameter<float>(PARI::SEW_BALANCE_X, 1.0F));
    add(entry(2));
    EXPECT_EQ(ids(), "2 1");
    // Reading the requests also empties the record, so the checks below start from nothing.
    requests();

    UICIParamTest::CCountingObserver observer;
    onWin([&] {
        history()->addObserver(&observer);
        // Index 1 in the list "2 1" is stitch 1, so the control is asked for key 45=1.
        history()->setValue(1.0F);
        EXPECT_EQ(history()->getValue(), 1.0F);
    });
    EXPECT_EQ(control().selected, std::vector<std::string>{"45=1 notify"});
    EXPECT_EQ(observer.count, 1);
    EXPECT_TRUE(requests().empty()) << "nothing is sent before the stitch is loaded";

    // The control loads the stitch: selectEntry, then applySelectedSettings.
    onWin([&] {
        history()->selectEntry(entry(1));
        history()->applySelectedSettings();
    });
    // The requests go out in ascending id, 12 before 14, although 14 was set first.
    EXPECT_EQ(requests(),
              (std::vector<std::string>{"change 12 float 0.500000", "change 14 float 4.000000"}));
    // Loading another stitch afterwards sends nothing.
    onWin([&] {
        history()->selectEntry(entry(2));
        history()->applySelectedSettings();
    });
    // The settings of stitch 1 were used up by the first apply and are not sent a second time with
    // another stitch.
    EXPECT_TRUE(requests().empty());
    onWin([&] { history()->removeObserver(&observer); });
}

TEST_F(UICSewHistory, PickingAndSelectingBeyondTheListSelectsNothing)
{
    onWin([&] { history()->setCapacity(5); });
    add(entry(1));
    add(entry(2));
    UICIParamTest::CCountingObserver observer;
    onWin([&] {
        history()->addObserver(&observer);
        EXPECT_EQ(history()->getItem(2.0F), nullptr);
        // The value is stored and announced even though no item is there, but the control is not
        // asked for a stitch and no settings are left waiting.
        history()->setValue(4.0F);
        EXPECT_EQ(history()->getValue(), 4.0F);
        EXPECT_EQ(observer.count, 1);
        history()->applySelectedSettings();

        history()->selectEntry(entry(1));
        EXPECT_EQ(history()->getValue(), 1.0F);
        history()->selectEntry(entry(9));
        EXPECT_EQ(history()->getValue(), -1.0F);
        history()->selectEntry(entry(0));
        EXPECT_EQ(history()->getValue(), -1.0F);
        // One notification from setValue and one from each of the three selectEntry calls. The
        // last one counts too, although the value was -1 before and after it.
        EXPECT_EQ(observer.count, 4);
        history()->removeObserver(&observer);
    });
    EXPECT_TRUE(control().selected.empty());
    EXPECT_TRUE(requests().empty());
}

// Items 1 (with a thumbnail) and 2 (a thumbnail without value, which an item does not keep).
TEST_F(UICSewHistory, TheFilterDisablesItemsThatDifferInAPropertyTheyHave)
{
    // Each parameter is written as id=type:value. Item 2 has 44=0:, a thumbnail id without a
    // value, which is dropped when the item is read.
    python("write sewhistory.bin", "version 1\nitems 2\n"
                                   "entry 43=2:11 44=8:0102 45=2:1 120=1:0\nhistory \n"
                                   "entry 43=2:12 44=0: 45=2:2 120=1:0\nhistory \n");
    onWin([&] { history()->setCapacity(5); });
    EXPECT_EQ(ids(), "");
    UICIParamTest::CCountingObserver observer;
    onWin([&] {
        // This call reads the file. The observer is added after it, so its count covers the filter
        // changes alone.
        EXPECT_EQ(history()->getMaximum(), 1.0F);
        history()->addObserver(&observer);
    });
    EXPECT_EQ(ids(), "1 2");

    using P = PARI::CParameterPtr;
    struct Case
    {
        const char* what;
        P filter;
        const char* enabled; // items front first: 1, 2
    };
    // The cases build on one another, because the filter keeps what earlier cases set, so their
    // order matters. The third takes out the 120 that the second set, the sixth replaces number 12
    // by 11, and the empty filter then clears the number, without which the result would still be
    // "10".
    const Case cases[] = {
        {"sideways false: both have false", makeParameter<bool>(120, false), "11"},
        {"sideways true excludes both", makeParameter<bool>(120, true), "00"},
        {"a parameter without value removes its id", P(new PARI::CParameter(120)), "11"},
        {"an id the entries lack never excludes",
         makeParameter<bool>(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, true), "11"},
        {"by equality", makeParameter<int32_t>(PARI::SEW_COMBINATION_NUMBER, 12), "01"},
        {"the number again, another value", makeParameter<int32_t>(43, 11), "10"},
        {"an empty filter", P(), "11"},
        {"a thumbnail of other bytes does not exclude (2 keeps no valueless thumbnail)",
         P(new PARI::CParameter(44, new PARI::CVariant(new BTI::CByteArray("\x09", 1)))), "11"},
    };
    int notified = 0;
    for (const Case& c : cases)
    {
        onWin([&] {
            history()->setFilter(c.filter);
            std::string enabled;
            for (int i = 0; i < 2; ++i)
                enabled += history()->getItem(static_cast<float>(i))->isEnabled() ? '1' : '0';
            EXPECT_EQ(enabled, c.enabled) << c.what;
            // Each setFilter notifies exactly once, even when no item changes its state, as from
            // the third case to the fourth.
            EXPECT_EQ(observer.count, ++notified) << c.what;
        });
    }
    // The thumbnail counts only by whether it has a value: exactly one side without excludes.
    onWin([&] {
        // The last case left a thumbnail with a value in the filter. A set with a valueless one
        // therefore differs, while one with other bytes, 05 against 09, still matches.
        PARI::CRwParamSet valueless;
        valueless.addParameter(PARI::CParameterHandle(new PARI::CParameter(44)));
        EXPECT_FALSE(history()->matchesFilter(valueless));
        PARI::CRwParamSet other;
        other.addParameter(PARI::CParameterHandle(
            new PARI::CParameter(44, new PARI::CVariant(new BTI::CByteArray("\x05", 1)))));
        EXPECT_TRUE(history()->matchesFilter(other));
        history()->removeObserver(&observer);
    });
}

TEST_F(UICSewHistory, TheItemShowsItsNumberAndThumbnail)
{
    onWin([&] {
        // Without properties the item has no number to show, no picture and the object id 0, and
        // the calls return null instead of failing.
        PARI::CRwParamSet none;
        CUICSewModelHistory::CHistoryItem withNothing(&control(), none, nullptr);
        EXPECT_EQ(withNothing.getTextProvider()->getText(), nullptr);
        EXPECT_EQ(withNothing.getBitmapProvider(), nullptr);
        EXPECT_EQ(withNothing.getObjectId(), 0);

        PARI::CReadParamSet properties = entry(3, 42, true)->getProperties();
        CUICSewModelHistory::CHistoryItem item(&control(), properties, nullptr);
        // The entry was made with five properties; the pattern type is the one left out.
        EXPECT_EQ(item.getEntryValues().size(), 4) << "number, thumbnail, id and sideways";
        EXPECT_STREQ(item.getTextProvider()->getText(), "42");
        auto* bitmap = dynamic_cast<UIF::CUIFStreamedBitmapProvider*>(item.getBitmapProvider());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->getTransparentColor(), 0xffff);
        EXPECT_EQ(item.getBitmapProvider(), bitmap) << "made once";
    });
}

TEST_F(UICSewHistory, AHistoryWrittenReadsBackInAFreshModelAndInAnIndependentReader)
{
    onWin([&] { history()->setCapacity(5); });
    setting(PARI::SEW_THREAD_TENSION, 4.5F);
    add(entry(1, 11));
    // The tension is still published when stitch 2 is added, so stitch 2 remembers both 14 and
    // 216, but stitch 1 only 14.
    setting(PARI::SEW_SCALE_Y, 2.0F);
    add(entry(2, 12, true));
    // Front item first, and ids ascending within a line. The number before the colon is the value
    // type: 1 for bool, 2 for integer, 3 for float, 8 for bytes.
    EXPECT_EQ(python("read sewhistory.bin"), "version 1\n"
                                             "items 2\n"
                                             "entry 43=2:12 44=8:010203 45=2:2 120=1:0\n"
                                             "history 14=3:4.500 216=3:2.000\n"
                                             "entry 43=2:11 45=2:1 120=1:0\n"
                                             "history 14=3:4.500\n");

    onWin([&] {
        // A second control brings a history with nothing in memory, so what it shows must come
        // from the file. getMaximum makes it read, once the capacity is set.
        CRecordingControl other;
        CUICSewModelHistory* fresh = other.getModelHistory();
        fresh->setCapacity(5);
        EXPECT_EQ(fresh->getMaximum(), 1.0F);
        auto* front = static_cast<CUICSewModelHistory::CHistoryItem*>(fresh->getItem(0.0F));
        EXPECT_EQ(front->getObjectId(), 2);
        EXPECT_STREQ(front->getTextProvider()->getText(), "12");
        EXPECT_NE(front->getBitmapProvider(), nullptr);
        EXPECT_EQ(front->getHistoryValues().size(), 2);
    });

    // A file the independent writer made.
    python("write sewhistory.bin", "version 1\nitems 1\n"
                                   "entry 43=2:7 45=2:70\nhistory 12=3:0.250 37=1:1\n");
    onWin([&] {
        CRecordingControl other;
        CUICSewModelHistory* fresh = other.getModelHistory();
        fresh->setCapacity(5);
        ASSERT_EQ(fresh->getMaximum(), 0.0F);
        auto* item = static_cast<CUICSewModelHistory::CHistoryItem*>(fresh->getItem(0.0F));
        EXPECT_EQ(item->getObjectId(), 70);
        PARI::CParameterPtr mirror;
        item->getHistoryValues().getParameter(mirror, PARI::SEW_PATTERN_MIRROR_VERTICAL);
        // The handle stays null if the setting was not read, so the test must stop here before
        // using it.
        ASSERT_FALSE(mirror.isNull());
        EXPECT_TRUE(mirror->getValue(PARI::TEMP, true)->getBool());
    });
}

TEST_F(UICSewHistory, UnreadableFilesGiveWhatTheyHoldUpToTheFirstBrokenItem)
{
    const std::string two = "version 1\nitems 3\n"
                            "entry 45=2:1\nhistory 14=3:1.000\n"
                            "entry 45=2:2 43=2:22\nhistory 14=3:2.000\n"
                            "entry 45=2:3\nhistory \n";
    python("write full.bin", two);
    const std::string bytes = folder.read("AppData/full.bin");
    // The cuts follow from the layout. Byte 42 is 10 bytes into the second item: past its 4
    // leading bytes and 6 bytes into its first parameter, so item 1 survives. Byte 14 is 8 bytes
    // of header, 4 leading bytes and 2 bytes of a parameter, so nothing does. The version is the
    // first 4 bytes, low byte first.
    struct Case
    {
        const char* what;
        std::string content;
        int capacity;
        const char* ids;
    };
    // The second item starts after 4 + 4 + (4 + 8) + (4 + 8) bytes.
    const Case cases[] = {
        {"whole", bytes, 5, "1 2 3"},
        {"more items than the capacity", bytes, 2, "1 2"},
        {"cut inside the second item", bytes.substr(0, 32 + 10), 5, "1"},
        {"cut inside the first item", bytes.substr(0, 14), 5, ""},
        {"version 2", std::string("\x02\0\0\0", 4) + bytes.substr(4), 5, ""},
        {"empty", "", 5, ""},
    };
    for (const Case& c : cases)
    {
        folder.write("AppData/sewhistory.bin", c.content);
        onWin([&] {
            // A new control for each case, because a history that has read its file does not read
            // it again.
            CRecordingControl other;
            CUICSewModelHistory* fresh = other.getModelHistory();
            fresh->setCapacity(c.capacity);
            std::string text;
            // An empty history has the maximum -1, so the loop body does not run.
            for (int i = 0; i <= static_cast<int>(fresh->getMaximum()); ++i)
                text += (text.empty() ? "" : " ") +
                        std::to_string(static_cast<CUICSewModelHistory::CHistoryItem*>(
                                           fresh->getItem(static_cast<float>(i)))
                                           ->getObjectId());
            EXPECT_EQ(text, c.ids) << c.what;
        });
    }
}

// A file broken before its first item leaves the list empty and is not read again until the
// history writes its own: an empty read tells the observers nothing, since a list widget that
// asks again would read it again at every draw.
TEST_F(UICSewHistory, AFileBrokenBeforeItsFirstItemIsReadOnceAndTellsNobody)
{
    python("write full.bin", "version 1\nitems 1\nentry 45=2:5\nhistory \n");
    // 12 bytes are the version, the item count and the 4 leading bytes of the item. The header is
    // valid, so the file counts as read, unlike one with another version.
    folder.write("AppData/sewhistory.bin", folder.read("AppData/full.bin").substr(0, 12));
    UICIParamTest::CCountingObserver observer;
    onWin([&] {
        history()->setCapacity(5);
        history()->addObserver(&observer);
        EXPECT_EQ(history()->getMaximum(), -1.0F);
    });
    // A readable file now lies in the same place. A second read would show stitch 5 and raise the
    // maximum to 0.
    python("write sewhistory.bin", "version 1\nitems 1\nentry 45=2:5\nhistory \n");
    onWin([&] { EXPECT_EQ(history()->getMaximum(), -1.0F) << "the broken file was read once"; });
    EXPECT_EQ(observer.count, 0);
    add(entry(6, 16));
    // Stitch 5 does not appear: the list in memory was empty, and the addition did not bring in
    // the file.
    EXPECT_EQ(ids(), "6");
    onWin([&] { history()->removeObserver(&observer); });
}

TEST_F(UICSewHistory, AnIgnoredFileIsReadAtTheNextUseOnceItIsValid)
{
    // A file with an unknown version is passed over without counting as read, so the history tries
    // again at the next use.
    python("write sewhistory.bin", "version 2\nitems 1\nentry 45=2:5\nhistory \n");
    onWin([&] {
        history()->setCapacity(5);
        EXPECT_EQ(history()->getMaximum(), -1.0F);
    });
    python("write sewhistory.bin", "version 1\nitems 1\nentry 45=2:5\nhistory \n");
    // Still empty, because ids() itself does not start a read; the getMaximum call that follows
    // does.
    EXPECT_EQ(ids(), "");
    onWin([&] { EXPECT_EQ(history()->getMaximum(), 0.0F); });
    EXPECT_EQ(ids(), "5");
}

TEST_F(UICSewHistory, AFailedSaveLeavesThePreviousFileWholeAndTheChangeInMemory)
{
    onWin([&] { history()->setCapacity(5); });
    add(entry(1));
    const std::string before = file();
    {
        // The inner scope ends the limit right after the addition, before the file is read back
        // and checked.
        CFullDisk full;
        add(entry(2));
    }
    EXPECT_EQ(ids(), "2 1");
    EXPECT_EQ(file(), before);

    // A writer failing at each point of the save in turn.
    bool finished = false;
    // Each round moves the fault one operation further. If a save takes 7 operations, rounds 1 to
    // 7 fail and round 8 ends with a count of 7, below 8, which finishes the loop.
    for (int at = 1; !finished; ++at)
    {
        // Stops the test if the number of operations keeps up with the position and the loop would
        // not end.
        ASSERT_LT(at, 50);
        // Saved with the working factory, this puts stitch 1 at the front and gives a known whole
        // file to compare with.
        add(entry(1));
        const std::string kept = file();
        auto* files = new CFailingFiles(at);
        FSAI::IAbstractFactory::deleteInstance();
        FSAI::IAbstractFactory::setInstance(files);
        // The id is new in each round (11, 12 and so on), so a new item is made. Having two
        // digits, it fills the compared four characters together with the space and the 1 behind
        // it.
        add(entry(10 + at));
        // Read before deleteInstance, since the factory that holds the count is given up there.
        finished = files->count < at;
        FSAI::IAbstractFactory::deleteInstance();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        EXPECT_EQ(ids().substr(0, 4), std::to_string(10 + at) + " 1") << "failing at " << at;
        if (!finished)
        {
            // Skipped in the last round, where the save went through and the file rightly changed.
            EXPECT_EQ(file(), kept) << "failing at " << at;
        }
    }
}
