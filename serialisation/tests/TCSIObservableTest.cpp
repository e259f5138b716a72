// Observables: what value observables and observable statecharts write, the registry's lists
// and live-object output, and the run-time type names they are listed under.
#include "ExternalSource/PrecompiledHeader/CMemObserver.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/EXM/CHeapObserver.h"
#include "serialisation/TCSI/CObservableBool.h"
#include "serialisation/TCSI/CObservableFloat.h"
#include "serialisation/TCSI/CObservableLong.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "serialisation/TCSI/CObservableRegistry.h"
#include "serialisation/TCSI/IObservable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace TCSITest
{

// Writes each value as "<type>:<value>" into a list.
class CRecordingWriter : public BTI::ITypedWriter
{
public:
    void flush() override {}
    // Counts recorded values, not bytes.
    int getCurrentPos() override { return static_cast<int>(values.size()); }
    bool isOk() override { return true; }
    ITypedWriter& write(char v) override
    {
        // Recorded as a number because the observables write their type code as a char, which
        // would otherwise be an unprintable character.
        return add("char", std::to_string(static_cast<int>(v)));
    }
    // Kept apart from the std::string overload by its own tag, so a test sees which of the two was
    // called; a null pointer is recorded instead of being dereferenced.
    ITypedWriter& write(const char* v) override { return add("text", v != nullptr ? v : "(null)"); }
    ITypedWriter& write(const BTI::CByteArray&) override { return add("bytes", ""); }
    ITypedWriter& write(uint16_t v) override { return add("u16", std::to_string(v)); }
    ITypedWriter& write(uint32_t v) override { return add("u32", std::to_string(v)); }
    ITypedWriter& write(const std::string& v) override { return add("string", v); }
    ITypedWriter& write(int16_t v) override { return add("i16", std::to_string(v)); }
    ITypedWriter& write(int32_t v) override { return add("i32", std::to_string(v)); }
    ITypedWriter& write(float v) override
    {
        // The stream gives "120.5" where std::to_string would give "120.500000".
        std::ostringstream out;
        out << v;
        return add("float", out.str());
    }
    ITypedWriter& write(double v) override { return add("double", std::to_string(v)); }
    ITypedWriter& write(unsigned char v) override { return add("uchar", std::to_string(v)); }
    ITypedWriter& write(bool v) override { return add("bool", v ? "1" : "0"); }
    void setCurrentPos(int) override {}
    // Raw bytes and characters leave no trace in the list, so a test cannot notice them.
    void writeBytes(const void*, int) override {}
    void writeChars(const char*, int) override {}

    std::vector<std::string> values;

private:
    ITypedWriter& add(const char* type, const std::string& value)
    {
        // The tag names the overload that was chosen, so an observable that changes the type of a
        // value fails its test even when the digits stay the same.
        values.push_back(std::string(type) + ":" + value);
        return *this;
    }
};

// A chart without a name of its own, listed under its run-time type name. Its state is reported as
// the type name, an underscore and the leaf's name.
class CObservedChart : public TCSI::CObservableReactive
{
public:
    CObservedChart()
    {
        OMLeafState& idle = root().leaf("Idle");
        root().leaf("Busy");
        (void)idle;
    }
};

// The counterpart with a given name, which replaces the type name in the list. Its leaf's name
// already starts with the class name, and the expected state type name does not repeat it.
class CNamedChart : public TCSI::CObservableReactive
{
public:
    CNamedChart() : CObservableReactive("Named") { root().leaf("CNamedChart_Waiting"); }
};

} // namespace TCSITest

namespace
{

using TCSITest::CRecordingWriter;
using Values = std::vector<std::string>;

// Each value observable writes four entries: the hash of its zone's name, its own name, a type
// code as char, and the value in its own type. The codes seen here are 6 for float, 7 for long and
// 0 for bool.
TEST(TCSIObservable, ValueObservablesWriteZoneNameTypeCodeAndValue)
{
    TCSI::CTraceZone zone("UMS", 3);
    TCSI::CObservableFloat speed("Speed (rpm)", zone, 0.0f);
    EXPECT_EQ(speed.setValue(120.5f), 120.5f);
    TCSI::CObservableLong position("Position (deg)", zone, -7);
    TCSI::CObservableBool flag("State", zone, true);
    CRecordingWriter writer;
    speed.writeValue(writer);
    position.writeValue(writer);
    flag.writeValue(writer);
    const std::string id = "u32:" + std::to_string(TCSI::CTraceZone::hashName("UMS"));
    EXPECT_EQ(writer.values, (Values{id, "string:Speed (rpm)", "char:6", "float:120.5", id,
                                     "string:Position (deg)", "char:7", "i32:-7", id,
                                     "string:State", "char:0", "bool:1"}));
}

TEST(TCSIObservable, RegistryWritesInRegistrationOrderAndRemovingTwiceChangesNothing)
{
    TCSI::CTraceZone zone("PFP", 3);
    TCSI::CObservableRegistry* registry = TCSI::CObservableRegistry::getInstance();
    // Other observables may be registered already, so the counts are compared with this one rather
    // than with fixed numbers.
    const std::size_t before = registry->getObservableCount();
    {
        TCSI::CObservableLong a("A", zone, 1);
        TCSI::CObservableLong b("B", zone, 2);
        registry->removeObservable(&a);
        registry->removeObservable(&a);
        EXPECT_EQ(registry->getObservableCount(), before + 1);
        // Registering a again puts it behind b. At four entries each, the last eight are b's at 0
        // to 3 and a's at 4 to 7, so the names stand at 1 and 5.
        registry->addObservable(&a);
        CRecordingWriter writer;
        registry->writeObservables(writer);
        ASSERT_GE(writer.values.size(), 8u);
        const Values last(writer.values.end() - 8, writer.values.end());
        EXPECT_EQ(last[1], "string:B");
        EXPECT_EQ(last[5], "string:A");
    }
    // Both observables have left the registry on destruction, the one that was removed and added
    // again included.
    EXPECT_EQ(registry->getObservableCount(), before);
}

TEST(TCSIObservable, UnstartedStatechartIsListedByTypeNameAsNotStartedThenByItsState)
{
    // The framework must run before the thread starts. The inner block makes the thread and the
    // charts end before OXF::end is called.
    ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
    {
        OMThread thread("Observed");
        ASSERT_TRUE(thread.start());
        TCSITest::CObservedChart chart;
        CRecordingWriter before;
        chart.writeValue(before);
        // Without a thread the id is 0 and the name is a null pointer; the type name appears only
        // once a thread is set.
        EXPECT_EQ(before.values, (Values{"u32:0", "text:(null)", "text:not started"}));

        chart.setThread(&thread);
        CRecordingWriter bound;
        chart.writeValue(bound);
        EXPECT_EQ(bound.values,
                  (Values{"u32:" + std::to_string(thread.getOsId()),
                          "text:class TCSITest::CObservedChart", "text:not started"}));

        // The charts live on the stack, so the framework must not delete them.
        chart.setShouldDelete(false);
        ASSERT_TRUE(chart.startBehavior());
        EXPECT_EQ(chart.getStateTypeName(), "class TCSITest::CObservedChart_Idle");

        TCSITest::CNamedChart named;
        named.setThread(&thread);
        named.startBehavior();
        named.setShouldDelete(false);
        CRecordingWriter registry;
        TCSI::CObservableRegistry::getInstance()->writeReactives(registry);
        // A chart writes three entries: thread id, name and state. The last three belong to named,
        // which was registered last.
        const Values last(registry.values.end() - 3, registry.values.end());
        EXPECT_EQ(last[1], "text:Named");
        EXPECT_EQ(last[2], "text:class TCSITest::CNamedChart_Waiting");
        // Stopped while the charts still exist, as both are bound to this thread and are destroyed
        // before it.
        thread.stop();
    }
    OXF::end();
}

// Writes one fixed text, so its output cannot be confused with the table of live objects.
class CFixedLiveObjects : public TCSI::IObservable
{
public:
    void writeValue(BTI::ITypedWriter& writer) override { writer.write("only this"); }
};

// Adds nothing to its base; it exists to have a type name that the table can be searched for.
class CLiveThing : public CMemObserver
{
};

TEST(TCSIObservable, LiveObjectsComeFromTheLiveObjectRegistryUntilAWriterIsAdded)
{
    CLiveThing one;
    CLiveThing two;
    TCSI::CObservableRegistry* registry = TCSI::CObservableRegistry::getInstance();
    CRecordingWriter table;
    registry->writeLiveObjects(table);
    bool found = false;
    // Written as i + 2 < size because size() - 2 would wrap round to a huge number for a list of
    // fewer than two entries. The entry after the type name is the number of live objects, here 2
    // for one and two.
    for (std::size_t i = 0; i + 2 < table.values.size(); ++i)
    {
        if (table.values[i].find("CLiveThing") != std::string::npos)
        {
            found = true;
            EXPECT_EQ(table.values[i + 1], "u16:2");
        }
    }
    EXPECT_TRUE(found);
    CFixedLiveObjects writer;
    // From now on the added writer's output replaces the table instead of following it.
    registry->addLiveObjectWriter(&writer);
    CRecordingWriter only;
    registry->writeLiveObjects(only);
    EXPECT_EQ(only.values, Values{"text:only this"});
    // The registry goes with its last user here: no writer may outlive it.
    TCSI::CObservableRegistry::deleteInstance();
}

TEST(TCSIObservable, HeapObserverWritesTheUsageAsText)
{
    // The arguments are total and used in bytes, the text is used / total in kilobytes: 4194304
    // and 1048576 give 1024 / 4096, which is 25 %. A total of 0 must not lead to a division by
    // zero.
    EXPECT_EQ(EXM::CHeapObserver::formatUsage(0, 0), "0 / 0 (0 %)");
    EXPECT_EQ(EXM::CHeapObserver::formatUsage(4096 * 1024, 1024 * 1024), "1024 / 4096 (25 %)");
    EXM::CHeapObserver observer;
    CRecordingWriter writer;
    observer.writeValue(writer);
    // The figures are the host's (its services report them): its total is fixed, the part in
    // use moves.
    unsigned total = 1;
    // Without a service instance the start values stay, and a total of 1 byte comes out as 0
    // kilobytes.
    unsigned used = 0;
    if (OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::getInstance()->getHeapUsage(total, used);
    ASSERT_EQ(writer.values.size(), 4u);
    EXPECT_EQ(writer.values[0], "u32:" + std::to_string(TCSI::CTraceZone::hashName("EXM")));
    EXPECT_EQ(writer.values[1], "text:HeapUsageKB");
    EXPECT_EQ(writer.values[2], "char:4");
    const std::string text = writer.values[3];
    // Only the total is compared, since the used part can change between the observer's query and
    // this one. A reported total of 0 is taken as 1, which also prints as 0.
    const std::string totalPart = " / " + std::to_string((total == 0 ? 1 : total) / 1024) + " (";
    EXPECT_EQ(text.rfind("text:", 0), 0u) << text;
    EXPECT_NE(text.find(totalPart), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 3), " %)") << text;
}

} // namespace
