// The stateless operators value for value: each case is a one-node file whose operands are
// constants, and its value after set-up is compared, bit for bit, with what python3's math
// computes for the same formula.
#include "PFETestSupport.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace
{

using namespace PFETest;

// One row of the table. Each operand pairs a role name with the literal text of its constant, and
// python holds the same formula with those literals written out again, so a changed operand has to
// be changed in both places. The operand list is empty only for ConstantExpression, whose value
// the test supplies itself.
struct COperatorCase
{
    const char* type;
    std::vector<std::pair<const char*, const char*>> operands;
    // The same in python3 (math imported).
    const char* python;
};

// The table is built once and returned by reference. The script generator and the test both walk
// it in this order, which is what lets expected[i] belong to cases()[i].
const std::vector<COperatorCase>& cases()
{
    // Some rows pin results that are easy to get wrong. For FloatingToDigitalConversion, 200 x
    // -0.001 = -0.2 is floored to -1, and fmod keeps the sign, so -1 is expected and not 199. For
    // Sinus, 4 x acos(0) is a full circle, so the input counts turns and the result is halved:
    // 0.25 gives 0.5 and 0.75 gives -0.5.
    static const std::vector<COperatorCase> table = {
        {"Addition", {{"SummandA", "0.1"}, {"SummandB", "0.2"}}, "0.1 + 0.2"},
        {"Substraction", {{"Minuend", "1"}, {"Subtrahend", "0.9"}}, "1 - 0.9"},
        {"Multiplication", {{"FactorA", "1.1"}, {"FactorB", "-3"}}, "1.1 * -3"},
        {"Division", {{"Dividend", "1"}, {"Divisor", "3"}}, "1 / 3"},
        {"Division", {{"Dividend", "1"}, {"Divisor", "0"}}, "math.inf"},
        {"Division", {{"Dividend", "0"}, {"Divisor", "0"}}, "math.nan"},
        {"Negation", {{"Input", "0.5"}}, "0.0"},
        {"Negation", {{"Input", "0"}}, "1.0"},
        {"Negation", {{"Input", "-0.0"}}, "1.0"},
        {"Minimum", {{"InputA", "2"}, {"InputB", "2"}}, "2.0"},
        {"Minimum", {{"InputA", "-1"}, {"InputB", "3"}}, "-1.0"},
        {"Maximum", {{"InputA", "-1"}, {"InputB", "-3"}}, "-1.0"},
        {"Conjunction", {{"InputA", "0.001"}, {"InputB", "-3"}}, "1.0"},
        {"Conjunction", {{"InputA", "0"}, {"InputB", "1"}}, "0.0"},
        {"Disjunction", {{"InputA", "0"}, {"InputB", "0"}}, "0.0"},
        {"Disjunction", {{"InputA", "0"}, {"InputB", "-2"}}, "1.0"},
        {"ALessThanBComparsion", {{"AValue", "1"}, {"BValue", "2"}}, "1.0"},
        {"ALessThanBComparsion", {{"AValue", "2"}, {"BValue", "2"}}, "0.0"},
        {"AGreaterThanBComparsion", {{"AValue", "3"}, {"BValue", "2"}}, "1.0"},
        {"AEqualBComparsion", {{"AValue", "1.0"}, {"BValue", "1.000000000001"}}, "0.0"},
        {"AEqualBComparsion", {{"AValue", "0.0"}, {"BValue", "-0.0"}}, "1.0"},
        {"Condition", {{"Condition", "0"}, {"TrueValue", "5"}, {"FalseValue", "6"}}, "6.0"},
        {"Condition", {{"Condition", "-0.5"}, {"TrueValue", "5"}, {"FalseValue", "6"}}, "5.0"},
        {"ConstantExpression", {}, "-12.5"},
        {"Sinus", {{"Input", "0.25"}}, "math.sin(4 * math.acos(0) * 0.25) / 2"},
        {"Sinus", {{"Input", "0.75"}}, "math.sin(4 * math.acos(0) * 0.75) / 2"},
        {"Sinus", {{"Input", "0.1"}}, "math.sin(4 * math.acos(0) * 0.1) / 2"},
        {"Sinus", {{"Input", "0"}}, "0.0"},
        {"DigitalToFloatingConversion",
         {{"DigitalValue", "50"}, {"Denominator", "200"}},
         "50 / 200"},
        {"FloatingToDigitalConversion",
         {{"FloatingValue", "1.25"}, {"Denominator", "200"}},
         "math.fmod(math.floor(200 * 1.25), 200)"},
        {"FloatingToDigitalConversion",
         {{"FloatingValue", "-0.001"}, {"Denominator", "200"}},
         "math.fmod(math.floor(200 * -0.001), 200)"},
        {"FloatingToDigitalConversion",
         {{"FloatingValue", "3.7183"}, {"Denominator", "512"}},
         "math.fmod(math.floor(512 * 3.7183), 512)"},
        {"FloatingToABSignalConversion",
         {{"FloatingValue", "1.25"}, {"Denominator", "200"}},
         "math.fmod(math.fmod(math.floor(200 * 1.25), 200), 4.0)"},
        {"FloatingToABSignalConversion",
         {{"FloatingValue", "-0.0123"}, {"Denominator", "200"}},
         "math.fmod(math.fmod(math.floor(200 * -0.0123), 200), 4.0)"},
    };
    return table;
}

// Every case's expected value from python3, as the hex form of the double.
std::vector<double> pythonValues()
{
    // Python evaluates the whole list before the first print, so one formula that raises leaves no
    // output at all, and the size check in the test fails.
    std::string script = "import math\nfor v in [";
    for (const COperatorCase& c : cases())
    {
        // The comma after the last formula is legal in a Python list.
        script += std::string(c.python) + ",";
    }
    script += "]: print(float(v).hex())\n";
    // The process id keeps test processes that run at the same time from overwriting each other's
    // script.
    const std::string path =
        ::testing::TempDir() + std::to_string(::getpid()) + "_pfe_operators.py";
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr)
    {
        // An empty result cannot pass unnoticed, because its size differs from that of the table.
        return {};
    }
    std::fputs(script.c_str(), out);
    // Closing flushes the buffered text, so it has to come before python3 opens the script.
    std::fclose(out);
    std::vector<double> values;
    FILE* in = ::popen(("python3 " + path).c_str(), "r");
    char line[128];
    while (in != nullptr && std::fgets(line, sizeof(line), in) != nullptr)
    {
        // strtod reads the hex form without rounding and also accepts the "inf" and "nan" that
        // hex() prints for those values. It stops at the newline.
        values.push_back(std::strtod(line, nullptr));
    }
    if (in != nullptr)
    {
        ::pclose(in);
    }
    // pclose has waited for python3 by now, so the script is no longer in use.
    std::remove(path.c_str());
    return values;
}

class PFEOperatorTest : public CEmulatorFixture
{
};

TEST_F(PFEOperatorTest, EveryOperatorComputesAsPythonsMathDoes)
{
    const std::vector<double> expected = pythonValues();
    // This has to be an ASSERT, because the loop indexes expected by the table's size.
    ASSERT_EQ(expected.size(), cases().size());
    for (std::size_t i = 0; i < cases().size(); ++i)
    {
        const COperatorCase& c = cases()[i];
        std::vector<std::string> nested;
        for (const auto& [role, value] : c.operands)
        {
            nested.push_back(constant(role, value));
        }
        // A ConstantExpression is itself the node under test and takes no operands. Its literal
        // stands here and must agree with the python text of its row.
        const std::string only = std::string(c.type) == "ConstantExpression"
                                     ? constant("Op", "-12.5")
                                     : node("Op", c.type, {}, nested);
        SCOPED_TRACE(std::string(c.type) + " = " + c.python);
        ASSERT_TRUE(load(file({only}))) << errorText();
        const double actual = at("Op").getCachedValue();
        // A NaN can carry different sign and payload bits, so 0 / 0 is checked only for being NaN.
        if (std::isnan(expected[i]))
        {
            EXPECT_TRUE(std::isnan(actual)) << actual;
        }
        else
        {
            // Comparing bytes tells 0.0 from -0.0, which == would treat as equal, and allows no
            // rounding difference.
            EXPECT_EQ(std::memcmp(&actual, &expected[i], sizeof(double)), 0)
                << actual << " != " << expected[i];
        }
        // The graph is released on m_thread before the next case loads its own under the same node
        // name "Op".
        m_thread->run([this] { m_namespace.reset(); });
    }
}

TEST_F(PFEOperatorTest, TheFactoryKnowsTheFileTypeNamesInTheirOrder)
{
    std::size_t count = 0;
    const PFE::CExpressionFactory::CEntry* table = PFE::CExpressionFactory::getTable(count);
    // The checks below index up to 44, so a table of another size has to end the test here.
    ASSERT_EQ(count, 45u);
    EXPECT_STREQ(table[0].typeName, "ExpressionReference");
    EXPECT_STREQ(table[29].typeName, "Substraction");
    EXPECT_STREQ(table[30].typeName, "Attribute");
    EXPECT_STREQ(table[43].typeName, "DigitalInputPointThreadPreload");
    EXPECT_STREQ(table[44].typeName, "RegisteredPointValue");
    // Each class made answers its own type name.
    for (std::size_t i = 0; i < count; ++i)
    {
        // An entry without a creator is passed over, so that the last loop can report each such
        // entry by name.
        if (table[i].creator == nullptr)
        {
            continue;
        }
        std::unique_ptr<SERI::IComplexType> made;
        // The object is made, and further down destroyed, on m_thread and not on the test's own
        // thread.
        m_thread->run(
            [&] { made.reset(PFE::CExpressionFactory::getInstance().create(table[i].typeName)); });
        ASSERT_NE(made, nullptr) << table[i].typeName;
        EXPECT_STREQ(made->getName(), table[i].typeName);
        m_thread->run([&] { made.reset(); });
    }
    // Every class of the table is built.
    for (std::size_t i = 0; i < count; ++i)
    {
        EXPECT_NE(table[i].creator, nullptr) << table[i].typeName;
    }
}

} // namespace
