/*
 * Checks the map from parameter id to operand: how it counts references, how it is stored and read
 * back, and which stored entries make it refuse. In memory the map takes different kinds of
 * operand under a key, but reading accepts only property references whose parameter id equals
 * their key. The fixture builds a small tree whose segment has one property, so that references
 * can be resolved once the map has an owner. Maps that are written or read are given the operand
 * factory first.
 */
#include "pattern_model/tests/USPStreamSupport.h"
#include "pattern_model/tests/USPTreeSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_model/USP/COperandMap.h"
#include "pattern_model/USP/CPropertyOperation.h"
#include "pattern_model/USP/CReferencingOperation.h"

#include <gmock/gmock.h>

using namespace USPTest;
using USP::AElementPtr;
using USP::COperandMap;
using USP::IOperandPtr;

namespace
{

class OperandMapTest : public ModelTest
{
protected:
    OperandMapTest()
    {
        USP::COperandFactory::createInstance();
        combination = new CTestContainer(1, "C");
        // This counted pointer keeps the tree alive; combination and segment are plain pointers
        // into it.
        root = combination;
        segment = combination->container(2, "P0")->container(3, "S00");
        segment->setProperty(makeParameter(PARI::SEW_BALANCE_X, 0.5, -1, 1));
    }
    ~OperandMapTest() override { USP::COperandFactory::destroyInstance(); }

    static USP::CElementPointer segmentPosition()
    {
        USP::CElementPointer pointer;
        // Indices 0, 0 lead to S00 in P0, the segment built by the fixture; -1 leaves the level
        // below unset.
        pointer.setIndices(0, 0, -1);
        return pointer;
    }
    static IOperandPtr property(int id)
    {
        return new USP::CPropertyOperation(segmentPosition(), id);
    }
    static COperandMap storedMap()
    {
        COperandMap map;
        map.setFactory(USP::COperandFactory::getInstance());
        return map;
    }
    // The text of a map holding property references of the ids, to be changed by the test.
    static std::string mapText(std::initializer_list<int> ids)
    {
        COperandMap map = storedMap();
        for (int id : ids)
        {
            // Key and parameter id are the same number, as reading demands.
            map.set(static_cast<uint32_t>(id), property(id));
        }
        return writeXml(map);
    }

    CTestContainer* combination;
    AElementPtr root;
    CTestContainer* segment;
};

TEST_F(OperandMapTest, EntriesHoldOneReferenceEach)
{
    bool firstDeleted = false;
    COperandMap map;
    IOperandPtr second(new USP::CConstantOperation(2.0));
    // The map is the only owner, so the flag shows exactly when its reference is released: on
    // replacement under the same key.
    map.set(5, new CTestOperand(0, 1.0, true, &firstDeleted));
    EXPECT_FALSE(firstDeleted);
    map.set(5, second);
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(map.size(), 1U);
    EXPECT_EQ(map.get(5).get(), second.get());
    // One reference is held by second, one by the map.
    EXPECT_EQ(second->getRefCount(), 2);

    // Setting a null operand adds no entry, and removing an absent key does nothing.
    map.set(6, IOperandPtr());
    map.remove(7);
    EXPECT_EQ(map.size(), 1U);
    EXPECT_TRUE(map.get(7).isNull());
    EXPECT_EQ(map.find(7), nullptr);

    map.set(8, new USP::CConstantOperation(3.0));
    map.setObjectId(4);
    COperandMap copy(map);
    EXPECT_EQ(copy.getObjectId(), 4);
    // Copying a map shares the operands instead of cloning them, so the count rises from 2 to 3;
    // clearing the original brings it back to 2.
    EXPECT_EQ(copy.find(5), map.find(5));
    EXPECT_EQ(second->getRefCount(), 3);
    map.clear();
    EXPECT_EQ(second->getRefCount(), 2);
    double value = 0.0;
    // The operand under 8 has no holder left but the copy.
    EXPECT_TRUE(copy.find(8)->evaluate(&value));
    EXPECT_EQ(value, 3.0);
}

TEST_F(OperandMapTest, StoredInKeyOrderAndReadBackWithOneReferenceEach)
{
    const std::string xml = mapText({12, 3, 7});
    EXPECT_EQ(countXmlElements(xml, "PropertyOperation"), 3);
    const auto first = xml.find(">3 <");
    const auto second = xml.find(">7 <");
    const auto third = xml.find(">12 <");
    // Only the last position needs this check: npos is the largest value, so if one of the others
    // were missing, a comparison below would fail.
    ASSERT_NE(third, std::string::npos) << xml;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);

    COperandMap read = storedMap();
    ASSERT_EQ(readXml(xml, read), SERI::IStreamer::eOk) << xml;
    EXPECT_EQ(read.size(), 3U);
    for (const auto& [key, operand] : read.getEntries())
    {
        // The entries are raw pointers, so the loop adds no reference and the map's own must be
        // the only one.
        EXPECT_EQ(operand->getRefCount(), 1) << key;
        EXPECT_EQ(static_cast<USP::CPropertyOperation*>(operand)->getParameterId(),
                  static_cast<int>(key));
    }
}

TEST_F(OperandMapTest, BadEntriesRefuseTheWholeMap)
{
    const std::string good = mapText({PARI::SEW_BALANCE_X, PARI::SEW_MAX_SPEED});
    struct Case
    {
        const char* what;
        std::string from;
        std::string to;
    };
    // SEW_BALANCE_X is 12 and SEW_BALANCE_Y is 13. Including the closing tag in the pattern
    // changes either the key or the parameter id of an entry, not both.
    const Case cases[] = {
        {"a control link", "\"PropertyOperation\"", "\"ControlOperation\""},
        {"an unknown kind", "\"PropertyOperation\"", "\"NoSuchOperation\""},
        {"an element pointer", "\"PropertyOperation\"", "\"ElementPointer\""},
        {"a key that is no parameter", ">12 </Key>", ">9999 </Key>"},
        {"a key unlike its parameter id", ">12 </Key>", ">13 </Key>"},
        {"a parameter id that is no key", ">12 </ParameterId>", ">9999 </ParameterId>"},
    };
    for (const Case& c : cases)
    {
        std::string bad = good;
        replaceAll(bad, c.from, c.to);
        // Guards against a pattern that matches nothing, which would leave the good text in place.
        ASSERT_NE(bad, good) << c.what << "\n" << good;
        COperandMap read = storedMap();
        // The entry put in beforehand must be gone after the failed read, so a refused text leaves
        // an empty map and not the old contents.
        read.set(PARI::SEW_MAX_SPEED, property(PARI::SEW_MAX_SPEED));
        EXPECT_NE(readXml(bad, read), SERI::IStreamer::eOk) << c.what << "\n" << bad;
        EXPECT_EQ(read.size(), 0U) << c.what;
    }
}

TEST_F(OperandMapTest, WellFormedEntriesThatAreNoOwnPropertyReferenceAreRefused)
{
    struct Case
    {
        const char* what;
        uint32_t key;
        IOperandPtr operand;
    };
    const Case cases[] = {
        {"a constant", PARI::SEW_BALANCE_X, new USP::CConstantOperation(1.0)},
        {"a plain reference", PARI::SEW_BALANCE_X,
         new USP::CReferencingOperation(segmentPosition())},
        {"a key unlike its parameter id", PARI::SEW_BALANCE_Y, property(PARI::SEW_BALANCE_X)},
        {"a key that is no parameter", 9999, property(PARI::SEW_BALANCE_X)},
    };
    for (const Case& c : cases)
    {
        COperandMap written = storedMap();
        // A good entry stands beside the bad one to show that it is not kept on its own.
        written.set(PARI::SEW_MAX_SPEED, property(PARI::SEW_MAX_SPEED));
        written.set(c.key, c.operand);
        const std::string xml = writeXml(written);
        COperandMap read = storedMap();
        EXPECT_EQ(readXml(xml, read), SERI::IStreamer::eBadFormat) << c.what << "\n" << xml;
        EXPECT_EQ(read.size(), 0U) << c.what;
    }
}

TEST_F(OperandMapTest, ARepeatedKeyKeepsTheFirstEntry)
{
    std::string xml = mapText({PARI::SEW_BALANCE_X, PARI::SEW_BALANCE_Y});
    // The pattern fits both the key and the parameter id of the second entry, so it stays
    // consistent and differs from the first in nothing but its place. Reading succeeds with one
    // entry instead of two.
    replaceAll(xml, ">13 <", ">12 <");
    COperandMap read = storedMap();
    ASSERT_EQ(readXml(xml, read), SERI::IStreamer::eOk) << xml;
    EXPECT_EQ(read.size(), 1U);
}

TEST_F(OperandMapTest, OwnerAndParameterIds)
{
    COperandMap map = storedMap();
    map.set(PARI::SEW_BALANCE_X, property(PARI::SEW_BALANCE_X));
    map.set(PARI::SEW_BALANCE_Y, property(PARI::SEW_BALANCE_Y));
    PARI::CParameterIdSet ids;
    // An id put in beforehand shows that the set is replaced. Without an owner element there is
    // nothing to resolve the references against, so the result is empty.
    ids.insert(PARI::SEW_MAX_SPEED);
    map.collectParameterIds(ids);
    EXPECT_TRUE(ids.isEmpty());

    map.setOwnerElement(AElementPtr(segment));
    map.collectParameterIds(ids);
    std::vector<int32_t> collected;
    ids.toIds(collected);
    // Both references point to the segment, but it has only the SEW_BALANCE_X property, so
    // SEW_BALANCE_Y is left out.
    EXPECT_THAT(collected, testing::ElementsAre(PARI::SEW_BALANCE_X));
}

TEST_F(OperandMapTest, WritingWithoutAFactoryStops)
{
    // Even an empty map needs its factory to be written. The check ends the process, so the death
    // test runs the call in a child process and matches the message.
    COperandMap map;
    EXPECT_DEATH(writeXml(map), "COperandMap\\.cpp:[0-9]+\\) m_factory != nullptr");
}

} // namespace
