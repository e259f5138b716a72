/*
 * Checks trace zones, the control that finds and changes them by id, and the ring of recent names.
 * A zone joins a process-wide list when constructed and leaves it when destroyed; its id is a hash
 * of its name, and the control walks the list to find that id. As the list is shared by the whole
 * test program, the tests compare sizes with an earlier count or look for names of their own.
 * Tests that change all levels reset them at the end, because zones they do not own are changed
 * too.
 */
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/SERITraceZone.h"
#include "serialisation/TCS/CTraceZoneControl.h"
#include "serialisation/TCSI/CRecentNames.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace
{

using TCSI::CTraceZone;

// Walks the list under its mutex, since zones can come and go on other threads. The mutex is free
// again on return, so the pointers are good only while the zones' owners keep them alive; the
// tests here use just the number found.
std::vector<const CTraceZone*> zonesNamed(const char* name)
{
    std::vector<const CTraceZone*> found;
    CMutexGuard guard(CTraceZone::getZoneListMutex());
    for (const CTraceZone* zone : CTraceZone::getZoneList())
        if (std::strcmp(zone->getName(), name) == 0)
            found.push_back(zone);
    return found;
}

TEST(TCSITraceZone, IdIsTheLookup2HashOfTheNameWithInitialValueOne)
{
    // Published test values of lookup2 (initial value 0).
    const struct
    {
        const char* text;
        uint32_t hash;
    } vectors[] = {
        {"foobar", 0x9D3FFA02u},
        {"hello world", 0x1AA919E6u},
        {"           ", 0xF55976FAu},
        {"1234567890abcdefghijklmnopqstuvwxyz", 0x49EAEE3Eu},
        {"This is the time for all good men to come to the aid of their country", 0xCF874E3Du},
    };
    // The length is passed without the terminating zero, so the zero is not part of the hash.
    for (const auto& vector : vectors)
        EXPECT_EQ(CTraceZone::hash(vector.text, std::strlen(vector.text), 0), vector.hash)
            << vector.text;

    // The same text as in the first vector, but with initial value 1 instead of 0, hence a
    // different number.
    CTraceZone zone("foobar", TCSI::eWarning);
    EXPECT_EQ(zone.getId(), 0xF1973AF4u);
    EXPECT_EQ(CTraceZone::hashName("SERI"), CTraceZone::hash("SERI", 4, 1));
    // The hash depends on case, so a zone must be looked up with the exact spelling of its name.
    EXPECT_NE(CTraceZone::hashName("SERI"), CTraceZone::hashName("seri"));
}

TEST(TCSITraceZone, ThePackageZoneOfSerialisationExistsFromTheStart)
{
    EXPECT_STREQ(SERI::traceZone.getName(), "SERI");
    EXPECT_EQ(SERI::traceZone.getConfiguredLevel(), TCSI::eWarning);
    EXPECT_EQ(zonesNamed("SERI").size(), 1u);
}

TEST(TCSITraceZone, LevelDecidesWhatIsEnabled)
{
    CTraceZone off("TestOff", TCSI::eOff);
    CTraceZone warning("TestWarning", TCSI::eWarning);
    // Level 0 is included: asking a switched-off zone for eOff must not count as a match. The same
    // holds for the warning zone below, although 0 lies under its level.
    for (int level = 0; level <= 4; ++level)
        EXPECT_FALSE(off.isEnabled(level)) << level;
    EXPECT_FALSE(warning.isEnabled(TCSI::eOff));
    EXPECT_TRUE(warning.isEnabled(TCSI::eFatalError));
    EXPECT_TRUE(warning.isEnabled(TCSI::eError));
    EXPECT_TRUE(warning.isEnabled(TCSI::eWarning));
    EXPECT_FALSE(warning.isEnabled(TCSI::eInfo));

    warning.setLevel(TCSI::eInfo);
    EXPECT_TRUE(warning.isEnabled(TCSI::eInfo));
    // Goes back to the level given at construction, not to the one set before.
    warning.resetLevel();
    EXPECT_EQ(warning.getLevel(), TCSI::eWarning);
}

TEST(TCSITraceZone, LevelAndChannelNames)
{
    // Indexed by the level number; 5 to 7 and negative numbers fall back to "Off".
    const char* levels[] = {"Off", "FatalError", "Error", "Warning", "Info", "Off", "Off", "Off"};
    for (int level = 0; level < 8; ++level)
        EXPECT_STREQ(TCSI::getTraceLevelName(level), levels[level]) << level;
    EXPECT_STREQ(TCSI::getTraceLevelName(-1), "Off");

    const char* channels[] = {"Default", "In",    "Out",    "Processing",
                              "Master",  "Slave", "Manual", "Hardware"};
    // A channel is a single bit, 1 << 0 to 1 << 7. No bit (0), two bits (3) and the ninth bit
    // (256) have no name.
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_STREQ(TCSI::getTraceChannelName(1 << bit), channels[bit]) << bit;
    EXPECT_STREQ(TCSI::getTraceChannelName(3), "Undefined");
    EXPECT_STREQ(TCSI::getTraceChannelName(0), "Undefined");
    EXPECT_STREQ(TCSI::getTraceChannelName(256), "Undefined");
}

TEST(TCSITraceZone, WriterDiscardsEverything)
{
    CTraceZone zone("TestWriter", TCSI::eInfo);
    RcPtr<BTI::ITypedWriter> writer;
    // Even a writer that throws everything away must be a real object, because callers chain their
    // calls on it without a test for null.
    zone.getWriter(writer, TCSI::eInfo, TCSI::eHardware);
    ASSERT_FALSE(writer.isNull());
    writer->write("text").write(int32_t(5)).write(true);
    writer->writeChars("abc", 3);
    EXPECT_TRUE(writer->isOk());
    // The position stays at 0 after four writes, which shows that nothing was kept or counted.
    EXPECT_EQ(writer->getCurrentPos(), 0);
}

TEST(TCSITraceZone, ZonesJoinAndLeaveTheListInConstructionOrder)
{
    const std::size_t before = CTraceZone::getZoneList().size();
    {
        CTraceZone first("TestListFirst", TCSI::eError);
        // On the heap so that it can be destroyed before first, against the usual order of a
        // scope.
        auto second = std::make_unique<CTraceZone>("TestListSecond", TCSI::eInfo);
        const auto& list = CTraceZone::getZoneList();
        ASSERT_EQ(list.size(), before + 2);
        EXPECT_EQ(list[before], &first);
        EXPECT_EQ(list[before + 1], second.get());
        second.reset();
        EXPECT_EQ(CTraceZone::getZoneList().size(), before + 1);
    }
    EXPECT_EQ(CTraceZone::getZoneList().size(), before);
    // Can be checked only when no other zone exists, as any remaining zone keeps the list in use.
    if (before == 0)
    {
        EXPECT_EQ(CTraceZone::getZoneList().capacity(), 0u) << "the last zone releases the list";
    }
}

TEST(TCSTraceZoneControl, FindsAndChangesZonesById)
{
    CTraceZone first("TestTwin", TCSI::eWarning);
    CTraceZone second("TestTwin", TCSI::eWarning);
    CTraceZone other("TestOther", TCSI::eError);
    // Equal names give equal ids, so an id does not identify one zone; the control has to settle
    // for the first it meets.
    ASSERT_EQ(first.getId(), second.getId());

    TCS::CTraceZoneControl control;
    std::string name;
    control.getZoneName(name, other.getId());
    EXPECT_EQ(name, "TestOther");

    uint32_t unknown = 12345;
    // Steps past the ids in use here, should one of them happen to equal the start value.
    while (unknown == first.getId() || unknown == other.getId())
        ++unknown;
    control.getZoneName(name, unknown);
    EXPECT_EQ(name, "???");
    // An unknown id is ignored and no level changes.
    control.setLevel(unknown, TCSI::eOff);
    EXPECT_EQ(first.getLevel(), TCSI::eWarning);
    EXPECT_EQ(other.getLevel(), TCSI::eError);

    control.setLevel(first.getId(), TCSI::eInfo);
    EXPECT_EQ(first.getLevel(), TCSI::eInfo);
    EXPECT_EQ(second.getLevel(), TCSI::eWarning) << "only the first zone with the id";

    control.setAllLevels(TCSI::eFatalError);
    EXPECT_EQ(first.getLevel(), TCSI::eFatalError);
    EXPECT_EQ(other.getLevel(), TCSI::eFatalError);
    // Each zone returns to its own configured level, so first and other differ again after having
    // been set alike.
    control.resetLevels();
    EXPECT_EQ(first.getLevel(), TCSI::eWarning);
    EXPECT_EQ(other.getLevel(), TCSI::eError);
    EXPECT_EQ(zonesNamed("TestTwin").size(), 2u);
}

TEST(TCSTraceZoneControl, WritesIdNameAndLevelOfEveryZone)
{
    CTraceZone zone("TestWritten", TCSI::eError);
    // The writer lives in an inner block so that it is finished with the text before the text is
    // examined.
    std::string text;
    {
        SERI::CStringBufferWriter writer(&text);
        TCS::CTraceZoneControl().writeZones(writer);
    }
    // The level follows the closing quote directly and a blank ends the entry: eError appears as 2
    // right after the name.
    const std::string expected = std::to_string(zone.getId()) + " \"TestWritten\"2 ";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

} // namespace

TEST(TCSIRecentNames, KeepsTheLastThirtyTwoNamesInARing)
{
    TCSI::CRecentNames& names = TCSI::CRecentNames::getInstance();
    EXPECT_EQ(&names, &TCSI::CRecentNames::getInstance());
    // More names than the 32 slots, so that whatever earlier code recorded in this shared object
    // is overwritten: n32 and n33 take the slots of n0 and n1, and n2 is the oldest left. The
    // literals stay valid after the test.
    static const char* const recorded[] = {
        "n0",  "n1",  "n2",  "n3",  "n4",  "n5",  "n6",  "n7",  "n8",  "n9",  "n10", "n11",
        "n12", "n13", "n14", "n15", "n16", "n17", "n18", "n19", "n20", "n21", "n22", "n23",
        "n24", "n25", "n26", "n27", "n28", "n29", "n30", "n31", "n32", "n33"};
    for (const char* name : recorded)
        names.record(name);
    // The latest is n33; get(n) looks n + 1 slots back.
    EXPECT_STREQ(names.get(1), "n32");
    // Counting back from n33, get(2) is n31 and get(31) is n2; 32 steps lead round to n33 itself.
    EXPECT_STREQ(names.get(2), "n31");
    EXPECT_STREQ(names.get(31), "n2");
    EXPECT_STREQ(names.get(32), "n33") << "a full turn of the ring";
    EXPECT_STREQ(names.get(0), "n32") << "out of range counts as 1";
    EXPECT_STREQ(names.get(33), "n32");
}

TEST(TCSTraceZoneControl, ZonesComeAndGoWhileTheControlWalksTheList)
{
    // Channels and scripts make zones on their own threads while a controller changes levels.
    std::atomic<bool> stop{false};
    std::vector<std::thread> owners;
    for (int t = 0; t < 4; ++t)
    {
        owners.emplace_back([&stop] {
            // Each turn constructs and destroys a zone, so each thread keeps adding to and
            // removing from the list; the flag lets the threads end early once the control is
            // done.
            for (int i = 0; i < 200 && !stop; ++i)
            {
                CTraceZone zone("TestThreadZone", TCSI::eWarning);
                (void)zone.isEnabled(TCSI::eInfo);
            }
        });
    }
    TCS::CTraceZoneControl control;
    std::string name;
    for (int i = 0; i < 200; ++i)
    {
        // Cycles through the levels 0 to 4. The lookup may or may not find a zone at that moment,
        // so its result is not checked; the test is that both calls get through while the list
        // changes.
        control.setAllLevels(i % 5);
        control.getZoneName(name, CTraceZone::hashName("TestThreadZone"));
    }
    stop = true;
    // The threads hold a reference to stop, and a zone may still be alive until they end, so they
    // must be joined before the list is checked and the function returns.
    for (std::thread& owner : owners)
        owner.join();
    // Zones that outlive this test, such as the package zone, still carry the last level set above
    // and must get their own back for later tests.
    control.resetLevels();
    EXPECT_TRUE(zonesNamed("TestThreadZone").empty());
}
