// Public parameter sets on their owner's thread: change requests and their answers, the save,
// clear-layer and reset-to-factory requests, the owner's callbacks, and stores that fail.
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARClearParameterLayer.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARResetParameterToFactory.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"

#include "PublicSetTestSupport.h"
#include "runtime/tests/MSGITestSupport.h"

#include <memory>
#include <string>
#include <vector>

using PARI::CParameter;
using PARI::CParameterPtr;
using PARI::CParamSetPacker;
using PARI::CPublicParamSetPacker;
using PARI::CRwParamSet;
using PARI::CVariant;

namespace pubsettest
{

// Notes every change notification of the ids it watches, in the order they arrive; it runs
// on the sending thread.
class CPublicSetAnswers : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    // Synchronous delivery is what makes the log useful: a notification is noted during the send,
    // so its place relative to the owner's and the store's entries is the real order of events.
    explicit CPublicSetAnswers(std::vector<std::string>& log) : m_log(log)
    {
        setSynchronous(true);
        subscribeAll(true);
    }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        const CParameterPtr parameter = message.getParameter();
        // Reads the value in effect, starting at TEMP and falling back to the lower layers. A long
        // gives a text such as "changed 1=900"; other types, or no value, leave just the id.
        const CVariant* value = parameter->getValue(PARI::TEMP, true);
        std::string text = "changed " + std::to_string(parameter->getId());
        if (value != nullptr && value->isLong())
        {
            text += "=" + std::to_string(value->getLong());
        }
        m_log.push_back(text);
    }

private:
    // The fixture's log, shared with the owner and the store hook so that one vector holds the
    // whole sequence.
    std::vector<std::string>& m_log;
};

// An owner that notes what it is told and refuses what it is set up to refuse.
class CPublicSetOwner : public CPublicParamSetPacker::CPublicParamSetPackerCB
{
public:
    explicit CPublicSetOwner(std::vector<std::string>& log) : m_log(log) {}
    // Leaving the output null refuses the request; handing on the input accepts it as it is. The
    // comparison uses the requested value before the set clamps it to its limits.
    void adaptParameter(CParameterPtr& out, const CParameterPtr& in) override
    {
        const CVariant* value = in->getValue(PARI::TEMP, true);
        if (value != nullptr && value->isLong() && value->getLong() == refusedValue)
        {
            out = nullptr;
            return;
        }
        out = in;
    }
    // The question is logged before it is answered, so a refused clear leaves an "accept clear"
    // entry with no "changed" entry for that id.
    bool acceptClearParameterLayer(const CParameterPtr& parameter, int layer) override
    {
        m_log.push_back("accept clear " + std::to_string(parameter->getId()) + " layer " +
                        std::to_string(layer));
        return parameter->getId() != refusedClearId;
    }
    void parameterChanged(const CParameterPtr& parameter) override
    {
        m_log.push_back("told " + std::to_string(parameter->getId()));
    }
    bool canStore() override { return storing; }

    // The defaults refuse nothing: the tests request no value of -1, and no parameter they use has
    // the id -1.
    int32_t refusedValue = -1;
    int refusedClearId = -1;
    bool storing = true;

private:
    std::vector<std::string>& m_log;
};

// SEW_MAX_SPEED: flags 0x0B (saved, clearable user, reset group 0x08), limits 100..900.
// EBY_MAX_SPEED: 0x07 (saved, clearable user, reset group 0x04).
// TAV_FADE_DISTANCE_TO_STOP: 0x0C (not saved, user not clearable, reset groups 0x04 and 0x08).
void fillPublicTestSet(CRwParamSet& set)
{
    // The arguments after the id are the default, the lower limit and the upper limit. The other
    // two parameters have no limits, so requests for them are not clamped.
    set.addSharedParameter(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(700), new CVariant(100),
                                          new CVariant(900)));
    set.addSharedParameter(new CParameter(PARI::EBY_MAX_SPEED, new CVariant(500)));
    set.addSharedParameter(new CParameter(PARI::TAV_FADE_DISTANCE_TO_STOP, new CVariant(3)));
}

// Looks at one layer without falling back, and gives -999 when that layer holds nothing. The id
// must be in the set, because the result of findParameter is used unchecked.
int32_t publicSetLong(const CRwParamSet& set, int16_t id, int layer)
{
    const CVariant* value = set.findParameter(id)->getValue(layer, false);
    return value != nullptr ? value->getLong() : -999;
}

} // namespace pubsettest

using pubsettest::CPublicSetAnswers;
using pubsettest::CPublicSetOwner;
using pubsettest::fillPublicTestSet;
using pubsettest::publicSetLong;

// Keeps the set on a thread of its own, as a real owner would. Tests touch it through run. A
// message sent in one run is handled by the set after that function has returned, so its effects
// are checked in a following run; this is why most tests are split into several blocks.
class PublicParamSetTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        m_thread = std::make_unique<MSGITest::CTestThread>("PARSet", 0);
        persistence = std::make_unique<pubset::CMemoryPersistence>();
        // Puts a "store" entry into the common log, which lets tests check whether storing comes
        // before or after the notifications.
        persistence->onStore = [this] { log.push_back("store"); };
        // The stored set "TestSet": factory values, and USER values of two keys.
        CParamSetPacker stored("TestSet");
        fillPublicTestSet(stored.getSet());
        stored.getSet().findParameter(PARI::SEW_MAX_SPEED)->setUserValue(new CVariant(800));
        stored.getSet().findParameter(PARI::EBY_MAX_SPEED)->setUserValue(new CVariant(600));
        // The record is placed directly into the memory store, so the count of stores is still 0
        // when a test begins. With the USER values, SEW_MAX_SPEED reads 800 over its default 700,
        // and EBY_MAX_SPEED 600 over 500.
        persistence->records["TestSet"] = pubset::writeBinary(stored);
    }

    void TearDown() override
    {
        // The set and the recorder are destroyed on the thread that created and subscribed them.
        // The thread may end only after that, and the store goes last because the set may use it
        // until then.
        run([this] {
            set.reset();
            answers.reset();
        });
        m_thread.reset();
        persistence.reset();
        CMessagingFixture::TearDown();
    }

    // Callers rely on the function having finished when this returns: they capture locals by
    // reference and read results straight afterwards.
    void run(std::function<void()> fn) { m_thread->run(std::move(fn)); }

    // On the set's thread: the loaded set "TestSet" with an owner and a recorder of answers.
    void makeLoadedSet()
    {
        run([this] {
            set = std::make_unique<CPublicParamSetPacker>("TestSet");
            // The owner is registered before initialize, so it takes part from the start. Clearing
            // the log afterwards drops what loading published, and tests see only their own
            // entries.
            set->addCallback(&owner);
            answers = std::make_unique<CPublicSetAnswers>(log);
            ASSERT_TRUE(set->initialize());
            log.clear();
        });
    }

    // What the stored record of "TestSet" holds now.
    std::unique_ptr<CParamSetPacker> storedSet()
    {
        // Decodes the record into a fresh packer, so checks on it show what was really written and
        // not what the live set holds in memory.
        auto packer = std::make_unique<CParamSetPacker>("TestSet");
        EXPECT_EQ(SERI::IStreamer::eOk,
                  pubset::readBinary(persistence->records["TestSet"], *packer));
        return packer;
    }

    std::vector<std::string> log;
    // Must stay below the log, because members are built in the order of declaration and the owner
    // keeps a reference to it.
    CPublicSetOwner owner{log};
    std::unique_ptr<pubset::CMemoryPersistence> persistence;
    std::unique_ptr<CPublicParamSetPacker> set;
    std::unique_ptr<CPublicSetAnswers> answers;
    std::unique_ptr<MSGITest::CTestThread> m_thread;
};

TEST_F(PublicParamSetTest, InitializeLoadsSubscribesAndPublishesTheStoredSet)
{
    makeLoadedSet();
    run([this] {
        EXPECT_EQ(1, persistence->loads);
        EXPECT_EQ(800, publicSetLong(set->getSet(), PARI::SEW_MAX_SPEED, PARI::USER));
        // Loading does not count as a change; otherwise the first save would write back what was
        // just read.
        EXPECT_FALSE(set->getPacker()->isModified());
        // The set subscribes for the ids it contains and no others, so requests for
        // TAV_CURRENT_SPEED find no receiver.
        EXPECT_EQ(1, PARI::CMsgPARChangeParameter::getReceiverCount(PARI::EBY_MAX_SPEED));
        EXPECT_EQ(0, PARI::CMsgPARChangeParameter::getReceiverCount(PARI::TAV_CURRENT_SPEED));
        EXPECT_EQ(800, PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_MAX_SPEED)
                           ->getValue(PARI::TEMP, true)
                           ->getLong());
    });

    // A set the store does not know keeps what its owner put in, and still serves it.
    run([this] {
        CPublicParamSetPacker unknown("Unknown");
        unknown.getSet().addSharedParameter(
            new CParameter(PARI::TAV_BOBBIN_WINDER_SPEED, new CVariant(7)));
        // Returns false because there is no such record, yet the set still publishes its one
        // parameter and subscribes for it. A caller must not take false to mean that the set is
        // out of use.
        EXPECT_FALSE(unknown.initialize());
        ASSERT_EQ(1, unknown.getSet().size());
        EXPECT_EQ((std::vector<std::string>{"changed 258=7"}), log);
        EXPECT_EQ(1, PARI::CMsgPARChangeParameter::getReceiverCount(PARI::TAV_BOBBIN_WINDER_SPEED));
    });
}

TEST_F(PublicParamSetTest, ChangeRequestsAreAppliedToTempAndAnsweredWithTheResult)
{
    makeLoadedSet();
    owner.refusedValue = 666;
    struct SCase
    {
        int id;
        int32_t requested;
        bool taken;
        std::vector<std::string> expected;
    };
    // SEW_MAX_SPEED is clamped from 1200 to 900, and asking for 900 again is answered although
    // nothing changes. A refused 666 counts as taken, since a receiver got the message, but brings
    // no answer. The last id has no receiver, so the send itself returns false.
    const SCase cases[] = {
        {PARI::SEW_MAX_SPEED, 1200, true, {"changed 1=900", "told 1"}},
        {PARI::SEW_MAX_SPEED, 900, true, {"changed 1=900", "told 1"}},
        {PARI::SEW_MAX_SPEED, 666, true, {}},
        {PARI::EBY_MAX_SPEED, 50, true, {"changed 2=50", "told 2"}},
        {PARI::TAV_CURRENT_SPEED, 5, false, {}},
    };
    for (const SCase& c : cases)
    {
        run([&] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            EXPECT_EQ(c.taken, sender.sendLong(c.id, c.requested)) << c.id << " " << c.requested;
        });
        // A separate run, because the request is handled between the two; the log is emptied for
        // the next case.
        run([&] {
            EXPECT_EQ(c.expected, log) << c.id << " " << c.requested;
            log.clear();
        });
    }
    run([this] {
        // The requests went to TEMP and left the loaded USER value alone. TEMP is still 900, so
        // the refused 666 did not touch it either.
        EXPECT_EQ(900, publicSetLong(set->getSet(), PARI::SEW_MAX_SPEED, PARI::TEMP));
        EXPECT_EQ(800, publicSetLong(set->getSet(), PARI::SEW_MAX_SPEED, PARI::USER));
        EXPECT_TRUE(set->getPacker()->isModified());
        EXPECT_EQ(0, persistence->stores) << "a change request stores nothing without auto save";
    });
}

TEST_F(PublicParamSetTest, CallbacksAdaptInTurnAndCannotBringInAnIdOutsideTheSet)
{
    // Each callback adds one to the value it is given.
    struct CIncrement : CPublicParamSetPacker::CPublicParamSetPackerCB
    {
        void adaptParameter(CParameterPtr& out, const CParameterPtr& in) override
        {
            // Answers with a parameter of a fixed id, whatever id came in. This is what could turn
            // a request for a foreign id into one for EBY_MAX_SPEED.
            out = new CParameter(PARI::EBY_MAX_SPEED,
                                 new CVariant(in->getValue(PARI::TEMP, true)->getLong() + 1));
        }
    };
    makeLoadedSet();
    run([this] {
        CIncrement first, second;
        set->addCallback(&first);
        set->addCallback(&second);
        // Adding the same callback again or a null one has no effect. The request therefore goes
        // from 10 to 11 to 12; a second entry for the first callback would give 13.
        set->addCallback(&first);
        set->addCallback(nullptr);
        set->requestChange(new CParameter(PARI::EBY_MAX_SPEED, new CVariant(10)));
        EXPECT_EQ(12, publicSetLong(set->getSet(), PARI::EBY_MAX_SPEED, PARI::TEMP));
        // TAV_CURRENT_SPEED is not in the set: no callback turns it into a request for one that is.
        set->requestChange(new CParameter(PARI::TAV_CURRENT_SPEED, new CVariant(20)));
        // A null request is ignored as well: the value stays 12 and the log holds the single
        // answer from before.
        set->requestChange(CParameterPtr());
        EXPECT_EQ(12, publicSetLong(set->getSet(), PARI::EBY_MAX_SPEED, PARI::TEMP));
        EXPECT_EQ((std::vector<std::string>{"changed 2=12", "told 2"}), log);
        // The callbacks are locals of this function while the set lives on, so they have to be
        // removed before they go out of scope.
        set->removeCallback(&first);
        set->removeCallback(&second);
    });
}

TEST_F(PublicParamSetTest, ResetByFlagMaskStoresThenPublishesWhatChanged)
{
    makeLoadedSet();
    run([this] {
        for (int id : {PARI::SEW_MAX_SPEED, PARI::EBY_MAX_SPEED, PARI::TAV_FADE_DISTANCE_TO_STOP})
        {
            // Gives the three parameters a TEMP value directly in the set, without a request, so
            // that the reset has something to clear in each of them.
            set->getSet().findParameter(id)->setTempValue(new CVariant(150));
        }
        set->getSet().findParameter(PARI::TAV_FADE_DISTANCE_TO_STOP)->setUserValue(new CVariant(4));
        log.clear();
        PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender sender;
        sender.send(0);
    });
    run([this] {
        EXPECT_TRUE(log.empty()) << "scope 0 selects no key";
        EXPECT_EQ(0, persistence->stores);
        PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender sender;
        // The scope is compared bit by bit with the flags of each key: 0x07 and 0x0C share the bit
        // 0x04, 0x0B does not. SEW_MAX_SPEED is therefore left out.
        sender.send(0x04);
    });
    run([this] {
        // The order is the point here: the set is stored first, then the changes are published,
        // then the owner is told. EBY_MAX_SPEED loses TEMP and USER and falls back to 500;
        // TAV_FADE_DISTANCE_TO_STOP loses only TEMP and shows its USER value 4.
        EXPECT_EQ((std::vector<std::string>{"store", "changed 2=500", "changed 99=4", "told 2",
                                            "told 99"}),
                  log);
        const CRwParamSet& values = set->getSet();
        EXPECT_FALSE(values.findParameter(PARI::EBY_MAX_SPEED)->isLayerSet(PARI::TEMP));
        EXPECT_FALSE(values.findParameter(PARI::EBY_MAX_SPEED)->isLayerSet(PARI::USER));
        EXPECT_EQ(4, publicSetLong(values, PARI::TAV_FADE_DISTANCE_TO_STOP, PARI::USER))
            << "its user value is kept";
        EXPECT_FALSE(values.findParameter(PARI::TAV_FADE_DISTANCE_TO_STOP)->isLayerSet(PARI::TEMP));
        EXPECT_EQ(150, publicSetLong(values, PARI::SEW_MAX_SPEED, PARI::TEMP))
            << "outside the scope";
        EXPECT_FALSE(set->getPacker()->isModified());
    });
    // A reset stores the layers as they are. The TEMP value 150 of SEW_MAX_SPEED is in the record
    // next to its USER value 800, whereas a save would have moved it into USER first.
    const auto stored = storedSet();
    EXPECT_FALSE(stored->getSet().findParameter(PARI::EBY_MAX_SPEED)->isLayerSet(PARI::USER));
    EXPECT_EQ(800, publicSetLong(stored->getSet(), PARI::SEW_MAX_SPEED, PARI::USER));
    EXPECT_EQ(150, publicSetLong(stored->getSet(), PARI::SEW_MAX_SPEED, PARI::TEMP));
}

TEST_F(PublicParamSetTest, SaveCommitsTempToUserAndStoresOnlyAModifiedSet)
{
    makeLoadedSet();
    run([this] {
        PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender sender;
        sender.send();
    });
    run([this] {
        EXPECT_EQ(0, persistence->stores) << "nothing changed since the load";
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender change;
        // Makes the set modified, so that the next save request has something to do. Its answer is
        // cleared from the log before that save is handled.
        EXPECT_TRUE(change.sendLong(PARI::SEW_MAX_SPEED, 750));
    });
    run([this] {
        log.clear();
        PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender sender;
        sender.send();
    });
    run([this] {
        // The committed value is published in its new layers, before the store, and the owner's
        // callbacks hear nothing: the effective value did not change.
        EXPECT_EQ((std::vector<std::string>{"changed 1=750", "store"}), log);
        // Looks at the last published object to see its layers. Subscribers must get the version
        // with the value in USER; the one from the change request still had it in TEMP.
        const CParameterPtr published =
            PARI::CMsgPARParameterChanged::browseLastParameter(PARI::SEW_MAX_SPEED);
        ASSERT_FALSE(published.isNull());
        EXPECT_FALSE(published->isLayerSet(PARI::TEMP));
        ASSERT_TRUE(published->isLayerSet(PARI::USER));
        EXPECT_EQ(750, published->getValue(PARI::USER, true)->getLong());
        EXPECT_EQ(750, publicSetLong(set->getSet(), PARI::SEW_MAX_SPEED, PARI::USER));
        EXPECT_FALSE(set->getSet().findParameter(PARI::SEW_MAX_SPEED)->isLayerSet(PARI::TEMP));
        EXPECT_FALSE(set->getPacker()->isModified());
        // A save with nothing to do counts as success and does not reach the store, so the count
        // stays at 1.
        EXPECT_TRUE(set->save());
        EXPECT_EQ(1, persistence->stores);
    });
    const auto stored = storedSet();
    EXPECT_EQ(750, publicSetLong(stored->getSet(), PARI::SEW_MAX_SPEED, PARI::USER));
    EXPECT_FALSE(stored->getSet().findParameter(PARI::SEW_MAX_SPEED)->isLayerSet(PARI::TEMP));
}

TEST_F(PublicParamSetTest, FailedStoreIsReportedAndTheSetStaysModified)
{
    makeLoadedSet();
    // The store fails once before and once after writing. In both cases the old record must still
    // be there afterwards. The second pass requests the same 610 again, which is enough to make
    // the set modified once more.
    for (auto failure :
         {pubset::CMemoryPersistence::eBeforeWrite, pubset::CMemoryPersistence::eAfterWrite})
    {
        run([&] {
            const std::string before = persistence->records["TestSet"];
            set->requestChange(new CParameter(PARI::EBY_MAX_SPEED, new CVariant(610)));
            persistence->failure = failure;
            // The commit to USER comes before the store and is not undone when the store fails.
            // The modified mark stays set, and that alone lets the next save try again although
            // TEMP is already empty.
            EXPECT_FALSE(set->save()) << failure;
            EXPECT_TRUE(set->getPacker()->isModified()) << failure;
            EXPECT_EQ(610, publicSetLong(set->getSet(), PARI::EBY_MAX_SPEED, PARI::USER))
                << "committed all the same";
            EXPECT_EQ(before, persistence->records["TestSet"]);

            persistence->failure = pubset::CMemoryPersistence::eNone;
            EXPECT_TRUE(set->save()) << "the next save tries again";
            EXPECT_FALSE(set->getPacker()->isModified());
        });
        EXPECT_EQ(610, publicSetLong(storedSet()->getSet(), PARI::EBY_MAX_SPEED, PARI::USER));
    }
    // A save that comes as a message has no caller to return false to, so the modified mark is
    // what shows the failure.
    run([this] {
        set->requestChange(new CParameter(PARI::EBY_MAX_SPEED, new CVariant(620)));
        persistence->failure = pubset::CMemoryPersistence::eAfterWrite;
        PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender sender;
        sender.send();
    });
    run([this] {
        EXPECT_TRUE(set->getPacker()->isModified()) << "also when the save came as a message";
    });
}

TEST_F(PublicParamSetTest, ClearAnnouncesOnlyParametersWhoseValueChanged)
{
    makeLoadedSet();
    run([this] {
        // Gives the third parameter a USER value too, so that the clear meets a key whose flags
        // forbid clearing that layer.
        set->getSet().findParameter(PARI::TAV_FADE_DISTANCE_TO_STOP)->setUserValue(new CVariant(4));
        log.clear();
        PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender sender;
        sender.send(PARI::USER);
    });
    run([this] {
        // TAV_FADE_DISTANCE_TO_STOP keeps its user value: its key has no clearable user layer.
        EXPECT_EQ((std::vector<std::string>{"accept clear 1 layer 1", "accept clear 2 layer 1",
                                            "accept clear 99 layer 1", "changed 1=700",
                                            "changed 2=500", "told 1", "told 2"}),
                  log);
        EXPECT_EQ(4, publicSetLong(set->getSet(), PARI::TAV_FADE_DISTANCE_TO_STOP, PARI::USER));
        EXPECT_EQ(0, persistence->stores) << "a clear stores nothing by itself";
        log.clear();
        PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender sender;
        // Four requests that must do nothing: a layer with no values, the factory layer, and two
        // numbers that are no layer. The owner is not even asked.
        for (int layer : {int{PARI::TEMP}, int{PARI::DEFAULT}, 7, -1})
        {
            sender.send(layer);
        }
    });
    run(
        [this] {
            EXPECT_TRUE(log.empty())
                << "no TEMP value to clear; factory values and unknown layers are not cleared";
            set->getSet().findParameter(PARI::SEW_MAX_SPEED)->setTempValue(new CVariant(150));
            set->getSet().findParameter(PARI::EBY_MAX_SPEED)->setTempValue(new CVariant(150));
            // Refuses the clear for one of two parameters, to see that the other is still cleared.
            // EBY_MAX_SPEED then reads 500, not 600, because its USER value went in the step
            // before.
            owner.refusedClearId = PARI::SEW_MAX_SPEED;
            log.clear();
            PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender sender;
            sender.send(PARI::TEMP);
        });
    run([this] {
        EXPECT_EQ((std::vector<std::string>{"accept clear 1 layer 2", "accept clear 2 layer 2",
                                            "changed 2=500", "told 2"}),
                  log);
        EXPECT_EQ(150, publicSetLong(set->getSet(), PARI::SEW_MAX_SPEED, PARI::TEMP));
    });
}

TEST_F(PublicParamSetTest, RefusedStoringKeepsTheSetFromTheStoreButSaveStillCommits)
{
    makeLoadedSet();
    run([this] {
        // With storing refused, save still moves 610 from TEMP to USER and returns true: not being
        // allowed to store is no failure. The set stays modified, since the record does not hold
        // the new value.
        owner.storing = false;
        set->requestChange(new CParameter(PARI::EBY_MAX_SPEED, new CVariant(610)));
        EXPECT_TRUE(set->save());
        EXPECT_EQ(610, publicSetLong(set->getSet(), PARI::EBY_MAX_SPEED, PARI::USER));
        EXPECT_FALSE(set->getSet().findParameter(PARI::EBY_MAX_SPEED)->isLayerSet(PARI::TEMP));
        EXPECT_TRUE(set->getPacker()->isModified());
        PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender sender;
        sender.send(0x04);
    });
    run([this] {
        // The reset took effect in memory even though the owner refuses storing.
        EXPECT_FALSE(set->getSet().findParameter(PARI::EBY_MAX_SPEED)->isLayerSet(PARI::USER));
        EXPECT_EQ(0, persistence->stores);

        // A set built from values is never stored.
        CRwParamSet values;
        fillPublicTestSet(values);
        // This set has no owner that could refuse, so canStore is false because of how the set was
        // made. Its save succeeds in the same way, without reaching the store.
        CPublicParamSetPacker transient(values);
        transient.requestChange(new CParameter(PARI::EBY_MAX_SPEED, new CVariant(1)));
        EXPECT_FALSE(transient.canStore());
        EXPECT_TRUE(transient.save());
        EXPECT_EQ(0, persistence->stores);
    });
}

TEST_F(PublicParamSetTest, AutoSaveStoresAfterEveryChangeThatReachesTheCallbacks)
{
    makeLoadedSet();
    run([this] {
        set->setAutoSave(true);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
        EXPECT_TRUE(sender.sendLong(PARI::SEW_MAX_SPEED, 720));
    });
    run([this] {
        // The answer, then the save's announcement of the value in its saved layer.
        EXPECT_EQ((std::vector<std::string>{"changed 1=720", "told 1", "changed 1=720", "store"}),
                  log);
        EXPECT_FALSE(set->getSet().findParameter(PARI::SEW_MAX_SPEED)->isLayerSet(PARI::TEMP))
            << "saved into USER";
        set->getSet().findParameter(PARI::SEW_MAX_SPEED)->setTempValue(new CVariant(730));
        log.clear();
        PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender sender;
        // The first clear removes 730 and uncovers the saved 720, which counts as a change and so
        // starts an automatic save. With TEMP empty there is nothing to commit, so no second
        // "changed" entry comes before the store.
        sender.send(PARI::TEMP);
        sender.send(PARI::TEMP);
    });
    run([this] {
        EXPECT_EQ((std::vector<std::string>{"accept clear 1 layer 2", "changed 1=720", "told 1",
                                            "store"}),
                  log)
            << "the second clear finds nothing to clear";
        // One store came from the change request and one from the first clear; the second clear
        // changed nothing and added none.
        EXPECT_EQ(2, persistence->stores);
    });
    EXPECT_EQ(720, publicSetLong(storedSet()->getSet(), PARI::SEW_MAX_SPEED, PARI::USER));
}
