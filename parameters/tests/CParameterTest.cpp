/*
 * Exercises a parameter that stacks TEMP over USER over DEFAULT and is read from a chosen layer,
 * with or without falling through to the layers below. Static limits alter a TEMP value while it
 * is being stored, whereas dynamic limits act on the inherited lookup and can refuse a further
 * value. Observers are told of changes, which the tests count. Parameters are reference counted
 * and also tallied per id, so a test on that tally compares against a baseline taken beforehand.
 * Misuse ends the process, and the death tests match the text of the failed condition.
 */
#include "parameters/PARI/CParameter.h"

#include "ParameterTestSupport.h"
#include "parameters/PARI/EParameterId.h"

#include <string>

using PARI::CParameter;
using PARI::CParameterHandle;
using PARI::CParameterPtr;
using PARI::CVariant;
using PARI::CVariantPtr;

namespace
{

// A long key (SEW_MAX_SPEED, flags 0x0B: clearable user value) with limits 0..10.
CParameterPtr makeLimitedLong(int32_t value = 5)
{
    // Both limits have to be given for clamping to happen; a test that wants an unclamped key
    // builds its own parameter instead of using this helper.
    return CParameterPtr(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(value), new CVariant(0),
                                        new CVariant(10)));
}

// The result is dereferenced unchecked, so without inherit the TEMP layer must be set, since
// getValue gives null for an unset layer. Without inherit the stored number is seen; with it, the
// number after fall-through and the dynamic limits.
int32_t temp(const CParameterPtr& parameter, bool inherit = false)
{
    return parameter->getValue(PARI::TEMP, inherit)->getLong();
}

} // namespace

using CParameterTest = ParameterTest;

TEST_F(CParameterTest, LayersInheritDownToDefault)
{
    // A parameter built without a factory value still reports DEFAULT as set, but as undefined.
    // The two questions differ, and a lookup from TEMP that ends there finds no number.
    CParameterPtr parameter(new CParameter(PARI::SEW_MAX_SPEED));
    EXPECT_TRUE(parameter->isLayerSet(PARI::DEFAULT));
    EXPECT_TRUE(parameter->isUndefined(PARI::DEFAULT, false));
    EXPECT_FALSE(parameter->hasNumericValue(PARI::TEMP, true));

    parameter = new CParameter(PARI::SEW_MAX_SPEED, new CVariant(700));
    // Borrowed pointer, kept to compare addresses: an inherited lookup from USER or TEMP must
    // return this very object and not a copy of it.
    CVariant* factory = parameter->getValue(PARI::DEFAULT, false);
    EXPECT_EQ(nullptr, parameter->getValue(PARI::USER, false));
    EXPECT_EQ(factory, parameter->getValue(PARI::USER, true));
    EXPECT_EQ(factory, parameter->getValue(PARI::TEMP, true));
    EXPECT_TRUE(parameter->hasNumericValue(PARI::TEMP, true));

    parameter->setUserValue(new CVariant(800));
    EXPECT_EQ(800, parameter->getValue(PARI::TEMP, true)->getLong());
    // Lookup only goes downwards. Starting at DEFAULT it never sees the 800 in USER above it,
    // while a start at TEMP finds TEMP unset and stops at USER.
    EXPECT_EQ(700, parameter->getValue(PARI::DEFAULT, true)->getLong());
    parameter->setTempValue(new CVariant(900));
    EXPECT_EQ(900, temp(parameter, true));
    EXPECT_EQ(800, parameter->getValue(PARI::USER, true)->getLong());
    // Removing the 900 uncovers the next set layer, USER with 800, and not the factory 700.
    // Without inherit the cleared layer itself gives null.
    parameter->clearTemp();
    EXPECT_EQ(800, temp(parameter, true));
    EXPECT_EQ(nullptr, parameter->getValue(PARI::TEMP, false));
    EXPECT_STREQ("SEW_MAX_SPEED", parameter->getName());
    EXPECT_EQ(2, parameter->getType());
}

TEST_F(CParameterTest, StaticLimitsClampTheTempValue)
{
    CParameterPtr parameter = makeLimitedLong();
    RecordingObserver observer;
    parameter->addObserver(&observer);

    // The cut happens on storing: 15 becomes 10 in the layer itself, as the read without inherit
    // shows, and the observer hears of it once.
    parameter->setTempValue(new CVariant(15));
    EXPECT_EQ(10, temp(parameter));
    EXPECT_EQ(1u, observer.changed.size());
    parameter->setTempValue(new CVariant(-3));
    EXPECT_EQ(0, temp(parameter));
    parameter->setTempValue(new CVariant(5));
    // A second variant object with the same number. The comparison is by value and not by address,
    // so the count stays at three: one each for 15 stored as 10, -3 stored as 0, and the first 5.
    parameter->setTempValue(new CVariant(5));
    EXPECT_EQ(3u, observer.changed.size()) << "storing an equal value again tells nobody";

    CParameterPtr floats(new CParameter(PARI::SEW_PATTERN_SCALE_X, new CVariant(1.0f),
                                        new CVariant(0.5f), new CVariant(2.0f)));
    // The typed setter passes through the same limits as setTempValue, so 3.0 is stored as the
    // maximum 2.0.
    floats->setTempFloat(3.0f);
    EXPECT_EQ(2.0f, floats->getValue(PARI::TEMP, false)->getFloat());
    // The temporary pointer lives to the end of the full expression, so the raw pointer from get()
    // is valid during the check. Here 0.4 lies below the minimum 0.5.
    EXPECT_TRUE(floats->isOutOfRange(CVariantPtr(new CVariant(0.4f)).get()));
    // A text cannot be measured against float limits and is reported as not out of range. A false
    // result therefore does not mean that the value fits the key.
    EXPECT_FALSE(floats->isOutOfRange(CVariantPtr(new CVariant("text")).get()));

    // The caller's variant, held and shared elsewhere, keeps its value: the clamped one is a copy.
    for (bool dynamic : {false, true})
    {
        CParameterPtr limited = makeLimitedLong();
        if (dynamic)
            limited->setDynamicMax(new CVariant(8));
        // The pointer keeps a reference, so the parameter receives a variant that somebody else
        // also sees. Clamping it in place would turn this 42 into 10.
        CVariantPtr mine(new CVariant(42));
        limited->setTempValue(mine.get());
        EXPECT_EQ(42, mine->getLong()) << dynamic;
        // Still 10 in the pass with a dynamic maximum of 8: TEMP was unset, so only the static
        // limit cut the 42, and the read without inherit bypasses the dynamic one.
        EXPECT_EQ(10, temp(limited)) << dynamic;
    }
}

TEST_F(CParameterTest, OnlyAMinimumNeverClamps)
{
    // The range check needs a minimum and a maximum. With the maximum null, even -50 below the
    // minimum 0 is stored unchanged and does not count as out of range.
    CParameterPtr parameter(
        new CParameter(PARI::SEW_MAX_SPEED, new CVariant(5), new CVariant(0), nullptr));
    parameter->setTempValue(new CVariant(-50));
    EXPECT_EQ(-50, temp(parameter));
    EXPECT_FALSE(parameter->isOutOfRange(parameter->getValue(PARI::TEMP, false)));
}

TEST_F(CParameterTest, DynamicLimitClampsTheLookupAndRefusesAFurtherValue)
{
    CParameterPtr parameter = makeLimitedLong();
    RecordingObserver observer;
    parameter->addObserver(&observer);
    parameter->setDynamicMax(new CVariant(8));
    // Drops whatever setting the limit may have reported, so that the counts below cover the
    // stored values alone.
    observer.changed.clear();

    // With TEMP unset, 9 passes the static 0..10 and is stored whole. The inherited lookup then
    // caps it to 8 without touching the stored 9.
    parameter->setTempValue(new CVariant(9));
    EXPECT_EQ(1u, observer.changed.size());
    EXPECT_EQ(8, temp(parameter, true));
    EXPECT_EQ(9, temp(parameter, false));

    // TEMP is set now, so a value over the dynamic maximum is refused outright. Had it merely been
    // clamped to the static limit, the layer would have changed from 9 to 10 and the observer
    // would have been told.
    parameter->setTempValue(new CVariant(12));
    EXPECT_EQ(9, temp(parameter, false));
    EXPECT_EQ(1u, observer.changed.size());

    parameter->setTempValue(new CVariant(7));
    EXPECT_EQ(7, temp(parameter, true));
    EXPECT_EQ(2u, observer.changed.size());

    // Without the dynamic limit getMax falls back to the static 10, and a stored 9 is read back
    // uncut.
    parameter->clearDynamicMax();
    EXPECT_EQ(10, parameter->getMax()->getLong());
    parameter->setTempValue(new CVariant(9));
    EXPECT_EQ(9, temp(parameter, true));

    // Unset TEMP with a dynamic limit: only the static limits apply on the way in.
    parameter->setDynamicMax(new CVariant(8));
    // The refusal applies to a TEMP that already holds a value, so the layer must be emptied first
    // for the 20 to get in at all.
    parameter->clearTemp();
    parameter->setTempValue(new CVariant(20));
    EXPECT_EQ(10, temp(parameter, false));
    // The two limits act one after the other: 20 was stored as 10 by the static one and is read as
    // 8 through the dynamic one.
    EXPECT_EQ(8, temp(parameter, true));
}

TEST_F(CParameterTest, ClearingUserDependsOnTheKeyFlag)
{
    RecordingObserver observer;
    // SEW_COMBINATION_SCALE_X has flags 0x00: its USER value cannot be cleared.
    CParameterPtr fixed(new CParameter(PARI::SEW_COMBINATION_SCALE_X, new CVariant(1.0f)));
    fixed->addObserver(&observer);
    fixed->setUserValue(new CVariant(2.0f));
    observer.changed.clear();
    // The false return goes with no effect at all: the value stays and no observer is called. The
    // list was emptied just before because storing 2.0 may have added to it.
    EXPECT_FALSE(fixed->clearLayer(PARI::USER));
    EXPECT_TRUE(fixed->isLayerSet(PARI::USER));
    EXPECT_TRUE(observer.changed.empty());

    CParameterPtr clearable = makeLimitedLong();
    clearable->setUserValue(new CVariant(3));
    EXPECT_TRUE(clearable->clearLayer(PARI::USER));
    EXPECT_FALSE(clearable->isLayerSet(PARI::USER));
    // The result says whether a value was really removed, so clearing a layer that is already
    // unset gives false even though the key permits it.
    EXPECT_FALSE(clearable->clearLayer(PARI::USER));
    EXPECT_FALSE(clearable->clearLayer(PARI::TEMP));
    clearable->setTempValue(new CVariant(4));
    EXPECT_TRUE(clearable->clearLayer(PARI::TEMP));
}

TEST_F(CParameterTest, TypedSettersKeepALongALong)
{
    CParameterPtr parameter(new CParameter(PARI::SEW_MAX_SPEED));
    // 16777217 is 2^24 + 1, the first whole number that a 32-bit float cannot hold; a detour
    // through float would return 16777216. The parameter has no limits, so nothing else alters
    // these numbers.
    for (int32_t value : {16777217, -16777217, 2147483647})
    {
        parameter->setTempLong(value);
        EXPECT_EQ(value, temp(parameter));
        parameter->setUserLong(value);
        EXPECT_EQ(value, parameter->getValue(PARI::USER, false)->getLong());
    }
    // Typed setters convert to the key's own type: true is stored in the long key as 1.
    parameter->setUserBool(true);
    EXPECT_EQ(1, parameter->getValue(PARI::USER, false)->getLong());

    CParameterPtr flag(new CParameter(PARI::SEW_SEGMENT_CHANGE));
    // Conversion to bool asks whether the number differs from zero. Cutting 0.5 to a whole number
    // first would give 0 and so false.
    flag->setTempFloat(0.5f);
    EXPECT_TRUE(flag->getValue(PARI::TEMP, false)->getBool());
    // The typed setters serve bool, long and float keys only. EXPECT_DEATH runs the statement in a
    // child process and matches its error output against this pattern, so rewording the condition
    // in CParameter.cpp makes the test fail.
    EXPECT_DEATH(CParameterPtr(new CParameter(PARI::SEW_PATTERN_ID))->setTempLong(1),
                 "CParameter\\.cpp:[0-9]+\\) type == VT_BOOL \\|\\| type == VT_LONG \\|\\| type == "
                 "VT_FLOAT");
}

TEST_F(CParameterTest, CloneSharesValuesAndDynamicLimitsButNoObservers)
{
    CParameterPtr source = makeLimitedLong();
    RecordingObserver observer;
    source->addObserver(&observer);
    source->setDynamicMin(new CVariant(2));
    source->setUserValue(new CVariant(6));
    // Taken after the source exists but before the clone, so that the clone alone accounts for the
    // difference of one.
    const int32_t live = CParameter::getCurrentCount(PARI::SEW_MAX_SPEED);

    CParameterPtr copy(CParameter::clone(source.get()));
    EXPECT_EQ(live + 1, CParameter::getCurrentCount(PARI::SEW_MAX_SPEED));
    // The peak is not tied to this test; other parameters of the same id may have pushed it higher
    // earlier, hence no exact comparison.
    EXPECT_GE(CParameter::getPeakCount(PARI::SEW_MAX_SPEED), live + 1);
    // Equal addresses: the clone refers to the same variant as its source until one of them is
    // given a new value.
    EXPECT_EQ(source->getValue(PARI::USER, false), copy->getValue(PARI::USER, false));
    // The dynamic minimum 2 came along with the clone and outranks the static 0.
    EXPECT_EQ(2, copy->getMin()->getLong());
    observer.changed.clear();
    copy->setTempValue(new CVariant(7));
    EXPECT_TRUE(observer.changed.empty());
    EXPECT_TRUE(copy->isEqual(CParameterPtr(CParameter::clone(copy.get())).get()));
    // The copy now holds 7 in TEMP while the source still inherits 6 from USER, and the source
    // orders before it.
    EXPECT_TRUE(source->isLess(copy.get()));

    // Releases the last reference, which destroys the clone and takes it out of the tally.
    copy = nullptr;
    EXPECT_EQ(live, CParameter::getCurrentCount(PARI::SEW_MAX_SPEED));
}

TEST_F(CParameterTest, ThumbnailAcceptsATextDefault)
{
    // The text is accepted because of this particular id; for another key the factory value must
    // have the key's own type, as the death check below shows.
    CParameterPtr thumbnail(new CParameter(PARI::TAV_THUMBNAIL, new CVariant("picture.png")));
    EXPECT_EQ("picture.png", thumbnail->getValue(PARI::DEFAULT, false)->getString());
    EXPECT_DEATH(CParameter(PARI::SEW_MAX_SPEED, new CVariant("x")),
                 "CParameter\\.cpp:[0-9]+\\) value->getType\\(\\) == type \\|\\| \\(id == "
                 "TAV_THUMBNAIL && value->isString\\(\\)\\)");
}

TEST_F(CParameterTest, PointersCountReferences)
{
    // Holds no reference itself. Once handle and pointer leave the inner block the object is gone
    // and raw must not be used.
    CParameter* raw = new CParameter(PARI::SEW_MAX_SPEED);
    {
        CParameterHandle handle(raw);
        CParameterPtr pointer(handle);
        EXPECT_EQ(2, raw->getRefCount());
        // Assigning the object already held must balance the new reference against the old one, so
        // the count stays at 2.
        pointer = handle;
        EXPECT_EQ(2, raw->getRefCount());
        EXPECT_EQ(PARI::SEW_MAX_SPEED, CParameter::getIdOf(pointer));
    }
    // The static helpers accept an empty pointer and answer false or -1, whereas the arrow
    // operator on one stops the program.
    EXPECT_FALSE(CParameter::hasValue(CParameterPtr(), PARI::TEMP, true));
    EXPECT_EQ(-1, CParameter::getIdOf(CParameterHandle()));
    EXPECT_DEATH(CParameterPtr()->getId(),
                 "CParameter\\.cpp:[0-9]+\\) parameter pointer without a parameter dereferenced");
}

TEST_F(CParameterTest, ObserverMayLeaveWhileBeingTold)
{
    // Unregisters itself from inside the callback, which changes the observer list while
    // notifyObservers is going through it.
    struct Leaving : PARI::CParameter::CParameterCB
    {
        void parameterChanged(CParameter* parameter) override
        {
            ++calls;
            parameter->removeObserver(this);
        }
        int calls = 0;
    } first, second;
    CParameterPtr parameter = makeLimitedLong();
    parameter->addObserver(&first);
    parameter->addObserver(&second);
    // Registering the same observer twice must not earn it a second call. After the first round
    // both have left, so the second round reaches nobody.
    parameter->addObserver(&first);
    parameter->notifyObservers();
    parameter->notifyObservers();
    EXPECT_EQ(1, first.calls);
    EXPECT_EQ(1, second.calls);
}

TEST_F(CParameterTest, ReferencesAsKeyAndLayer)
{
    // Expected outcome for one reference text; id and layer are checked for failed lookups too.
    struct Case
    {
        const char* text;
        int16_t id;
        int layer;
        bool found;
    };
    // The text is split at the first double colon. The layer name is case-sensitive, and an
    // unknown, empty or overlong one such as USER::X falls back to TEMP without failing the
    // lookup. A single colon does not split, so that whole text is taken as a key and not found.
    for (const Case& c :
         {Case{"SEW_MAX_SPEED", 1, PARI::TEMP, true},
          Case{"SEW_MAX_SPEED::USER", 1, PARI::USER, true},
          Case{"SEW_MAX_SPEED::DEFAULT", 1, PARI::DEFAULT, true},
          Case{"SEW_MAX_SPEED::user", 1, PARI::TEMP, true},
          Case{"SEW_MAX_SPEED::", 1, PARI::TEMP, true},
          Case{"SEW_MAX_SPEED::USER::X", 1, PARI::TEMP, true},
          Case{"TAV_WELCOME_TEXT::USER", 259, PARI::USER, true},
          Case{"NO_SUCH_KEY", -1, PARI::TEMP, false},
          Case{"NO_SUCH_KEY::USER", -1, PARI::USER, false}, Case{"::USER", -1, PARI::USER, false},
          Case{"", -1, PARI::TEMP, false}, Case{"SEW_MAX_SPEED:USER", -1, PARI::TEMP, false}})
    {
        // 99 is neither an expected id nor an expected layer, so an output left unwritten on
        // failure would show up.
        int16_t id = 99;
        int layer = 99;
        EXPECT_EQ(c.found, CParameter::parseParameterReference(c.text, id, layer)) << c.text;
        EXPECT_EQ(c.id, id) << c.text;
        EXPECT_EQ(c.layer, layer) << c.text;
    }
}

TEST_F(CParameterTest, ProgrammingErrorsStopTheProgram)
{
    CParameterPtr parameter = makeLimitedLong();
    EXPECT_DEATH(CParameter(-1), "CParameter\\.cpp:[0-9]+\\) id >= 0 && id <= 0xFFFF");
    // A variant must already have the key's type, or be null or empty; the conversion done by
    // setTempFloat and its like does not happen here.
    EXPECT_DEATH(parameter->setUserValue(new CVariant(1.0f)),
                 "CParameter\\.cpp:[0-9]+\\) value == nullptr \\|\\| value->isEmpty\\(\\) \\|\\| "
                 "value->getType\\(\\) == getType\\(\\)");
    EXPECT_DEATH(parameter->clearLayer(PARI::DEFAULT),
                 "CParameter\\.cpp:[0-9]+\\) the factory value cannot be cleared");
    EXPECT_DEATH(
        parameter->setMax(nullptr),
        "CParameter\\.cpp:[0-9]+\\) value != nullptr && value->getType\\(\\) == getType\\(\\)");
    // Null is no way to remove a dynamic limit; clearDynamicMax does that for the maximum.
    EXPECT_DEATH(parameter->setDynamicMin(nullptr), "CParameter\\.cpp:[0-9]+\\) value != nullptr");
    CParameterPtr other(new CParameter(PARI::EBY_MAX_SPEED));
    // Assignment is allowed between parameters of the same id only, so it can never turn one key
    // into another.
    EXPECT_DEATH(*parameter = *other, "CParameter\\.cpp:[0-9]+\\) other\\.m_id == m_id");
}
