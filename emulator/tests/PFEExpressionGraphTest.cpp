// The expression graph: loading and set-up of small files, names, references, lazy propagation
// along the dependents, the faults of a file, and values kept in the registry.
#include "PFETestSupport.h"

#include "emulator/PFE/CExpressionReference.h"
#include "emulator/PFEI/CMsgPFESaveItemValues.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace
{

using namespace PFETest;

class PFEExpressionGraphTest : public CEmulatorFixture
{
};

// In feeds A = In + 1 and B = In x 2; the probe Sink publishes A + B.
std::string diamond()
{
    // With In = 1 both operands are 2 and the sink is 4; with In = 5 they are 6 and 10, giving 16.
    // A sink computed from one new and one old operand would show 6 + 2 = 8 or 2 + 10 = 12, so the
    // value alone reveals a half-updated result.
    return file({
        input("In", "1"),
        node("A", "Addition", {}, {reference("SummandA", "In"), constant("SummandB", "1")}),
        node("B", "Multiplication", {}, {reference("FactorA", "In"), constant("FactorB", "2")}),
        node("Sink", "TestProbe", {},
             {node("Value", "Addition", {},
                   {reference("SummandA", "A"), reference("SummandB", "B")})}),
    });
}

TEST_F(PFEExpressionGraphTest, ADiamondComputesItsSinkOnceWithBothNewOperandsAndOneHook)
{
    ASSERT_TRUE(load(diamond())) << errorText();
    auto& sink = as<CTestProbe>("Sink");
    EXPECT_EQ(sink.getCachedValue(), 4.0);
    // Loading has already computed the sink, so this counter is cleared to count the push alone.
    // The hook counter is not cleared: finding 1 in it later also proves that loading ran no hook.
    sink.calculations = 0;

    as<CTestInput>("In").set(5.0);
    EXPECT_EQ(sink.getCachedValue(), 16.0);
    EXPECT_EQ(sink.calculations, 1);
    EXPECT_EQ(sink.hooks, 1);
    EXPECT_EQ(sink.lastHookValue, 16.0);
    // A propagation leaves every node it reached clean.
    EXPECT_FALSE(at("A").isDirty());
    EXPECT_FALSE(sink.isDirty());
}

TEST_F(PFEExpressionGraphTest, ReferencesReadThroughAndKeepTheOrderOfHooks)
{
    // In reaches A through the top-level reference Alias, B directly and C = Alias + In by both.
    // Connected in name order, a node before its nested nodes: In's dependents are Alias,
    // B.Value, C.Value.SummandB, and Alias's are A.Value, C.Value.SummandA. Depth first along
    // them the hooks run A, C, then B; C's second path finds it up to date.
    ASSERT_TRUE(load(file({
        node("A", "TestProbe", {}, {reference("Value", "Alias")}),
        reference("Alias", "In"),
        node("B", "TestProbe", {}, {reference("Value", "In")}),
        node("C", "TestProbe", {},
             {node("Value", "Addition", {},
                   {reference("SummandA", "Alias"), reference("SummandB", "In")})}),
        input("In", "1"),
    }))) << errorText();
    // One list shared by the three probes records the order between them, which their separate
    // counters could not show. The probes keep a pointer to this local, so no propagation may run
    // once the test body has returned.
    std::vector<std::string> hooks;
    for (const char* name : {"A", "B", "C"})
    {
        as<CTestProbe>(name).hookOrder = &hooks;
        as<CTestProbe>(name).calculations = 0;
    }
    as<CTestInput>("In").set(2.0);
    EXPECT_EQ(hooks, (std::vector<std::string>{"A", "C", "B"}));
    // C is reached by two paths, through Alias and directly, yet computes once; its single result
    // 2 + 2 = 4 already holds the new value on both sides.
    EXPECT_EQ(as<CTestProbe>("C").calculations, 1);
    EXPECT_EQ(as<CTestProbe>("C").lastHookValue, 4.0);

    // A reference answers with its target's value, top-level or nested, and is clean.
    const PFE::CExpression& nested = *at("A").getExpressions().at("Value");
    EXPECT_EQ(at("Alias").getValue(), 2.0);
    EXPECT_EQ(at("Alias").getCachedValue(), 2.0);
    EXPECT_EQ(nested.getCachedValue(), 2.0);
    EXPECT_FALSE(nested.isDirty());
    EXPECT_EQ(at("B").getCachedValue(), 2.0);
}

TEST_F(PFEExpressionGraphTest, AnUnchangedValueStopsThePush)
{
    // Gate = In > 10 stays 0 while In moves below 10: nothing below it computes again.
    ASSERT_TRUE(load(file({
        input("In", "1"),
        node("Gate", "AGreaterThanBComparsion", {},
             {reference("AValue", "In"), constant("BValue", "10")}),
        node("Sink", "TestProbe", {}, {reference("Value", "Gate")}),
    }))) << errorText();
    auto& sink = as<CTestProbe>("Sink");
    // A first move below the threshold, made before the calculations are cleared. The hooks are
    // not cleared, so the 0 expected below covers this move as well as the next one.
    as<CTestInput>("In").set(2.0);
    sink.calculations = 0;
    as<CTestInput>("In").set(3.0);
    EXPECT_EQ(sink.calculations, 0);
    EXPECT_EQ(sink.hooks, 0);
    // 11 > 10 turns Gate from 0 to 1, the first change of its value and so the first that reaches
    // Sink.
    as<CTestInput>("In").set(11.0);
    EXPECT_EQ(sink.getCachedValue(), 1.0);
    EXPECT_EQ(sink.hooks, 1);
}

TEST_F(PFEExpressionGraphTest, ANaNIsNeverAChangeAndACachedNaNSticks)
{
    ASSERT_TRUE(load(file({
        input("Dividend", "5"),
        input("Divisor", "1"),
        node("Quotient", "TestProbe", {},
             {node("Value", "Division", {},
                   {reference("Dividend", "Dividend"), reference("Divisor", "Divisor")})}),
        // 0 / 0 at set-up: the initial value is stored as it is computed.
        input("Zero", "0"),
        node("Stuck", "TestProbe", {},
             {node("Value", "Division", {},
                   {reference("Dividend", "Zero"), constant("Divisor", "0")})}),
    }))) << errorText();
    auto& quotient = as<CTestProbe>("Quotient");
    // 5 / 0 is infinity in floating point, which differs from the cached 5 and is therefore
    // published.
    as<CTestInput>("Divisor").set(0.0);
    EXPECT_EQ(quotient.getCachedValue(), std::numeric_limits<double>::infinity());
    const int hooks = quotient.hooks;
    // 0 / 0 is NaN. It does not count as a change, so the cached infinity stays and no hook runs,
    // although the node's true result is now another one.
    as<CTestInput>("Dividend").set(0.0);
    EXPECT_EQ(quotient.getCachedValue(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(quotient.hooks, hooks);

    auto& stuck = as<CTestProbe>("Stuck");
    EXPECT_TRUE(std::isnan(stuck.getCachedValue()));
    // 3 / 0 would be infinity, but a cached NaN is not replaced by a later result. A node that
    // starts as NaN therefore keeps it, and its hook count stays at 0.
    as<CTestInput>("Zero").set(3.0);
    EXPECT_TRUE(std::isnan(stuck.getCachedValue()));
    EXPECT_EQ(stuck.hooks, 0);
}

TEST_F(PFEExpressionGraphTest, AConditionReadsOnlyTheSelectedValue)
{
    // No propagation reaches TrueValue and the set-up did not read it: it stays dirty.
    ASSERT_TRUE(load(file({
        input("Select", "0"),
        input("In", "-1"),
        node("Pick", "Condition", {},
             {reference("Condition", "Select"),
              node("TrueValue", "TestProbe", {}, {constant("Value", "5")}),
              reference("FalseValue", "In")}),
    }))) << errorText();
    // The probe is nested inside Pick, so it is fetched from the operands of its parent by role.
    // The cast to a reference throws if the node has another class.
    auto& trueValue = dynamic_cast<CTestProbe&>(*at("Pick").getExpressions().at("TrueValue"));
    EXPECT_TRUE(trueValue.isDirty());
    const int before = trueValue.calculations;
    as<CTestInput>("In").set(3.0);
    EXPECT_EQ(at("Pick").getCachedValue(), 3.0);
    EXPECT_EQ(trueValue.calculations, before);
    // A condition of 2 selects TrueValue, so the selecting value need not be exactly 1. The
    // branch, dirty until now, is computed once on being read and gives 5.
    as<CTestInput>("Select").set(2.0);
    EXPECT_EQ(at("Pick").getCachedValue(), 5.0);
    EXPECT_EQ(trueValue.calculations, before + 1);
}

TEST_F(PFEExpressionGraphTest, NamesAreQualifiedAndReferencesResolveInAnyOrder)
{
    ASSERT_TRUE(load(file({
        node("A", "Negation", {}, {node("Input", "Negation", {}, {reference("Input", "Z")})}),
        node("Dup", "ConstantExpression",
             {attribute("Value", "Float", "1"), attribute("Value", "Float", "2")}),
        constant("Z", " 2.5e0 and more"),
    }))) << errorText();
    const PFE::CExpression& b = *at("A").getExpressions().at("Input");
    const PFE::CExpression& c = *b.getExpressions().at("Input");
    EXPECT_EQ(at("A").getQualifiedName(), "A");
    EXPECT_EQ(b.getQualifiedName(), "A.Input");
    EXPECT_EQ(c.getQualifiedName(), "A.Input.Input");
    EXPECT_EQ(c.getRegistryKey(), "PFE\\Expressions\\A.Input.Input");
    // The reference to a later node resolved; "Value" is read up to where the number ends.
    EXPECT_EQ(&at("Z"), dynamic_cast<const PFE::CExpressionReference&>(c).getOperands().at(0));
    EXPECT_EQ(c.getCachedValue(), 2.5);
    // Negation is logical here: 2.5 counts as true and becomes 0 in the inner node, and 0 becomes
    // 1 in the outer one. An arithmetic sign change applied twice would have given 2.5 again.
    EXPECT_EQ(at("A").getCachedValue(), 1.0);
    // Of two items with one key the first stays.
    EXPECT_EQ(at("Dup").getCachedValue(), 1.0);
    // Z knows its direct reader alone, the nested reference; the two negations are reached from
    // there, one level at a time.
    ASSERT_EQ(at("Z").getDependents().size(), 1u);
    EXPECT_EQ(at("Z").getDependents()[0], &c);
}

// One faulty file with the fragments its error must hold. They are sought as substrings, so their
// order and the words around them are free.
struct CFaultCase
{
    const char* name;
    std::string xml;
    // Texts the error must contain.
    std::vector<std::string> expected;
};

TEST_F(PFEExpressionGraphTest, EveryFaultOfAFileIsOneErrorNamingFileNodeValueAndRule)
{
    // A fault in a nested node is expected under the qualified name, such as A.Input. The loop of
    // the first case lists the reference nodes too, since A reaches B through A.SummandA and B
    // reaches A through B.Input. The malformed file keeps at most 150 characters of a good one and
    // ends in an unclosed tag; its error is expected to give a line instead of a node.
    const std::vector<CFaultCase> cases = {
        {"cycle",
         file({node("A", "Addition", {}, {reference("SummandA", "B"), constant("SummandB", "1")}),
               node("B", "Negation", {}, {reference("Input", "A")})}),
         {"test1.xml", "node A", "loop A -> A.SummandA -> B -> B.Input -> A", "depend on itself"}},
        {"self reference",
         file({reference("Self", "Self")}),
         {"node Self", "loop Self -> Self", "depend on itself"}},
        {"unknown type",
         file({node("A", "Negation", {}, {node("Input", "Rotorr", {})})}),
         {"node A.Input", "TYPE \"Rotorr\"", "names no expression class"}},
        {"missing reference",
         file({reference("R", "Nowhere")}),
         {"node R", "reference \"Nowhere\"", "names no top-level node"}},
        {"cloned reference",
         file({node("Clone", "TestClone", {attribute("CloneOf", "String", "IO_Point")}),
               reference("R", "Clone")}),
         {"node R", "reference \"Clone\"", "cloned point"}},
        {"missing attribute",
         file({node("K", "ConstantExpression", {})}),
         {"node K", "attribute \"Value\"", "missing"}},
        {"missing role",
         file({node("S", "Addition", {}, {constant("SummandA", "1")})}),
         {"node S", "operand \"SummandB\"", "missing"}},
        {"wrong attribute type",
         file({node("K", "ConstantExpression", {attribute("Value", "UnsignedInteger", "3")})}),
         {"node K", "attribute \"Value\" of Type \"UnsignedInteger\"", "Float"}},
        {"attribute as node",
         file({node("S", "Negation", {}, {node("Input", "Attribute", {})})}),
         {"node S.Input", "TYPE \"Attribute\"", "is not an expression"}},
        {"empty item",
         file({node("S", "Negation", {}, {"<Key>\"Input\"</Key><Value TYPE=\"NULL\"/>"})}),
         {"test1.xml", "node S.Input"}},
        {"malformed", file({constant("A", "1")}).substr(0, 150) + "<Oops>", {"test1.xml", "line"}},
    };
    for (const CFaultCase& fault : cases)
    {
        // All cases run in one test, so the trace tells which of them a failed check belongs to.
        SCOPED_TRACE(fault.name);
        EXPECT_FALSE(load(fault.xml));
        const std::string text = errorText();
        for (const std::string& part : fault.expected)
        {
            EXPECT_NE(text.find(part), std::string::npos) << text;
        }
    }
}

TEST_F(PFEExpressionGraphTest, AMissingFileIsAnError)
{
    // Starts as true, so the false checked below can come only from load. The namespace is built
    // by hand here because the fixture's own load takes the text of a file, and this file must not
    // exist.
    bool ok = true;
    m_thread->run([&] {
        m_namespace = std::make_unique<PFE::CExpressionNamespace>();
        ok = m_namespace->load("absent1.xml", "V:\\emu");
    });
    EXPECT_FALSE(ok);
    EXPECT_NE(errorText().find("absent1.xml"), std::string::npos) << errorText();
    EXPECT_NE(errorText().find("cannot be opened"), std::string::npos) << errorText();
}

TEST_F(PFEExpressionGraphTest, AnInputStartsWithItsSavedValueAndSavesOnRequest)
{
    // Stored before loading, since the saved value is picked up during set-up: 7 wins over the 3
    // given in the file.
    saveInRegistry("Saved", 7.0);
    ASSERT_TRUE(load(file({input("Saved", "3"), input("Fresh", "3")}))) << errorText();
    EXPECT_EQ(at("Saved").getCachedValue(), 7.0);
    EXPECT_EQ(at("Fresh").getCachedValue(), 3.0);
    // The key of a value never saved is made all the same.
    WinRegistryKey key;
    // Registry key names ignore case, so this spelling opens the key although the node is called
    // Fresh.
    EXPECT_EQ(key.open("software\\quallex\\tav\\pfe\\expressions\\FRESH"), WinRegistryResult::Ok);
    uint32_t type = 0;
    // Goes in as the room in the buffer and comes back as the number of bytes stored; 8 is the
    // size of the double read into.
    uint32_t size = 8;
    double stored = 0.0;
    EXPECT_EQ(key.queryValue("Value", type, &stored, size), WinRegistryResult::NotFound);

    as<CTestInput>("Fresh").set(4.5);
    PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesSender* sender = nullptr;
    MSGITest::CTestThread panel("Panel", 20);
    // The sender is made, used and deleted on the panel's thread, while the value it asks to have
    // saved belongs to the emulator.
    panel.run([&] {
        sender = new PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesSender();
        sender->send();
    });
    // The request is handled on another thread, so the registry may be read only after all threads
    // are idle; an earlier query could still miss the value.
    OXF::waitAllIdle();
    ASSERT_EQ(key.queryValue("Value", type, &stored, size), WinRegistryResult::Ok);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(stored, 4.5);
    panel.run([&] { delete sender; });
}

TEST_F(PFEExpressionGraphTest, ASavedValueOfAnotherTypeStopsTheSetUp)
{
    WinRegistryKey key;
    // Puts a 4-byte REG_DWORD where set-up looks for the node's saved value. The load must fail
    // and name the type it wants, not fall back to the 3 of the file.
    ASSERT_EQ(key.create("Software\\Quallex\\Tav\\PFE\\Expressions\\In"), WinRegistryResult::Ok);
    const uint32_t word = 7;
    ASSERT_EQ(key.setValue("Value", REG_DWORD, &word, sizeof(word)), WinRegistryResult::Ok);
    EXPECT_FALSE(load(file({input("In", "3")})));
    EXPECT_NE(errorText().find("node In"), std::string::npos) << errorText();
    EXPECT_NE(errorText().find("REG_BINARY"), std::string::npos) << errorText();
}

TEST_F(PFEExpressionGraphTest, PropagationsFromThreeThreadsSerialise)
{
    ASSERT_TRUE(load(file({
        input("X", "0"),
        input("Y", "0"),
        input("Z", "0"),
        node("Sum", "TestProbe", {},
             {node("Value", "Addition", {},
                   {reference("SummandA", "X"),
                    node("SummandB", "Addition", {},
                         {reference("SummandA", "Y"), reference("SummandB", "Z")})})}),
    }))) << errorText();
    std::vector<std::thread> writers;
    for (const char* name : {"X", "Y", "Z"})
    {
        // This is a reference, so the capture below binds to the node itself and stays valid after
        // the iteration ends. A pointer variable captured the same way would dangle.
        auto& in = as<CTestInput>(name);
        writers.emplace_back([&in] {
            for (int i = 1; i <= 200; ++i)
            {
                in.set(i);
                EXPECT_FALSE(std::isnan(in.getValue()));
            }
        });
    }
    for (std::thread& writer : writers)
    {
        writer.join();
    }
    // Each writer ends on 200, so the sum is 3 x 200 = 600 however the threads interleave. The
    // cached value must agree: a propagation that overlapped another could leave an older sum
    // there.
    EXPECT_EQ(at("Sum").getValue(), 600.0);
    EXPECT_EQ(at("Sum").getCachedValue(), 600.0);
}

} // namespace
