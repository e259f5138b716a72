/*
 * Exercises the global class factory, which maps a class name to a creator function, and the
 * sorted creator table that serves the same lookup. The factory is one shared instance, so
 * registrations outlive the test that makes them. "TEST::Inner" and "TEST::Other" are entered
 * during static initialisation and stay for the tests that need them, while a test that adds
 * another name takes it out again.
 */
#include "SERITestClasses.h"

#include "serialisation/SERI/CCreatorTableEntry.h"
#include "serialisation/SERI/CGlobalFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using SERI::CGlobalFactory;

namespace
{

// A plain function as creator, next to the newInstance template; its address lets tests check
// which creator a name leads to.
SERI::IComplexType* globalFactoryMakeOther()
{
    return new SERITest::COther;
}

// Registered once for the whole test program, as the start-up sequence does.
const bool globalFactoryRegistered = [] {
    // Must run only once per process, since registering a name that is already present ends the
    // program.
    CGlobalFactory::registerClass("TEST::Inner", &CGlobalFactory::newInstance<SERITest::CInner>);
    CGlobalFactory::registerClass("TEST::Other", &globalFactoryMakeOther);
    return true;
}();

} // namespace

TEST(SERIGlobalFactory, CreatesRegisteredClassesByExactName)
{
    ASSERT_TRUE(globalFactoryRegistered);
    CGlobalFactory& factory = CGlobalFactory::getInstance();
    std::unique_ptr<SERI::IComplexType> inner(factory.create("TEST::Inner"));
    ASSERT_NE(inner, nullptr);
    // The key and the object's own type name are independent: "TEST::Inner" makes an object that
    // calls itself "TEST::CInner".
    EXPECT_STREQ(inner->getName(), "TEST::CInner");
    std::unique_ptr<SERI::IComplexType> other(factory.create("TEST::Other"));
    EXPECT_NE(dynamic_cast<SERITest::COther*>(other.get()), nullptr);

    EXPECT_EQ(factory.create("test::inner"), nullptr) << "letter case counts";
    EXPECT_EQ(factory.create("TEST::Unknown"), nullptr);
    EXPECT_EQ(factory.create(""), nullptr);
    EXPECT_EQ(factory.getCreator("TEST::Unknown"), nullptr);
    EXPECT_EQ(factory.getCreator("TEST::Other"), &globalFactoryMakeOther);
}

TEST(SERIGlobalFactory, AnUnregisteredClassCreatesNothingAndMayBeRegisteredAgain)
{
    CGlobalFactory& factory = CGlobalFactory::getInstance();
    CGlobalFactory::registerClass("TEST::Leaving", &globalFactoryMakeOther);
    factory.unregisterCreator("TEST::Leaving");
    EXPECT_EQ(factory.getCreator("TEST::Leaving"), nullptr);
    EXPECT_EQ(factory.create("TEST::Leaving"), nullptr);
    // Removing a name that is already gone, or was never there, must have no effect.
    factory.unregisterCreator("TEST::Leaving");
    factory.unregisterCreator("TEST::NeverThere");
    EXPECT_EQ(factory.getCreator("TEST::Other"), &globalFactoryMakeOther) << "the others stay";
    // A different creator this time, so the CInner below shows that nothing of the first
    // registration is left.
    CGlobalFactory::registerClass("TEST::Leaving", &CGlobalFactory::newInstance<SERITest::CInner>);
    std::unique_ptr<SERI::IComplexType> again(factory.create("TEST::Leaving"));
    EXPECT_NE(dynamic_cast<SERITest::CInner*>(again.get()), nullptr);
    // Frees the name again, so that repeating the test in the same process does not register it
    // twice.
    factory.unregisterCreator("TEST::Leaving");
}

TEST(SERIGlobalFactory, ANestedObjectDeclaredWithoutFactoryComesFromTheGlobalOne)
{
    struct CHolder : SERI::AComplexType
    {
        SERI_TYPE_NAME("TEST::CHolder")
        void serializeAttributes(SERI::ISerContext& context) override
        {
            // No factory argument is passed here, which leaves the global factory as the source of
            // the object.
            SERI::declare(context, "Held", held);
        }
        std::unique_ptr<SERI::IComplexType> held;
    } holder;
    struct CCatcher : SERI::ISerContext
    {
        void serialize(SERI::ICollectionAttribute&) override {}
        void serialize(SERI::ISimpleAttribute&) override {}
        // Plays the part of a reader that has just met a class name in its data. The pointer it
        // keeps is only for comparison; the object belongs to the holder's slot.
        void serialize(SERI::CComplexAttribute& attribute) override
        {
            created = attribute.createObject("TEST::Inner");
        }
        SERI::IComplexType* created = nullptr;
    } catcher;
    holder.serializeAttributes(catcher);
    ASSERT_NE(catcher.created, nullptr);
    EXPECT_EQ(holder.held.get(), catcher.created);
}

TEST(SERIGlobalFactory, RegisteringANameTwiceOrANullCreatorIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(CGlobalFactory::registerClass("TEST::Inner", &globalFactoryMakeOther),
                 "CGlobalFactory\\.cpp:[0-9]+\\) m_creators\\.find\\(className\\) == "
                 "m_creators\\.end\\(\\)");
    EXPECT_DEATH(CGlobalFactory::registerClass("TEST::NullCreator", nullptr),
                 "CGlobalFactory\\.cpp:[0-9]+\\) creator != nullptr");
    EXPECT_EQ(CGlobalFactory::getInstance().getCreator("TEST::Inner"),
              &CGlobalFactory::newInstance<SERITest::CInner>)
        << "the first creator stays";
}

TEST(SERIGlobalFactory, CreatorTablesAreSearchedByBisection)
{
    SERI::CCreatorTableEntry table[] = {
        {&globalFactoryMakeOther, "b"},
        {&CGlobalFactory::newInstance<SERITest::CInner>, "a"},
        {&globalFactoryMakeOther, "C"},
    };
    // Bisection needs this order. By character value 'C' (67) comes before 'a' (97) and 'b' (98),
    // so the table becomes C, a, b.
    std::sort(std::begin(table), std::end(table));
    EXPECT_STREQ(table[0].className, "C") << "ascending character values";
    const auto* found = std::lower_bound(std::begin(table), std::end(table), "a");
    // A lower bound is merely the first entry not less than the key, so this alone does not prove
    // a match. The type name checked below does, because only the "a" entry creates a CInner.
    ASSERT_NE(found, std::end(table));
    std::unique_ptr<SERI::IComplexType> object(found->create());
    EXPECT_STREQ(object->getName(), "TEST::CInner");
}
