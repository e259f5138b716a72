#include "pattern_model/tests/USPTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CDefaultErrorTable.h"
#include "pattern_model/USP/CElementDefaultFactory.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/CElementVector.h"
#include "pattern_model/USP/CErrorManager.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_processor/USP/CEditCommandFactory.h"
#include "pattern_processor/USP/CElementTreeEditor.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "pattern_processor/USP/CProcessor.h"
#include "serialisation/SERI/CGlobalFactory.h"

#include <functional>

using namespace USPTest;

namespace
{

class UspManagerTest : public ModelTest
{
protected:
    ~UspManagerTest() override { USP::CUspManager::destroy(); }

    // Every connection the package manager makes, checked against the singletons there are.
    static void expectWired()
    {
        USP::CErrorManager* errors = USP::CErrorManager::getInstance();
        USP::CElementFactory* elements = USP::CElementFactory::getInstance();
        USP::COperandFactory* operands = USP::COperandFactory::getInstance();
        USP::IMachineDefaultFactory* machine = USP::CMachineDefaultFactory::getInstance();

        EXPECT_EQ(errors->getErrorTable(), USP::CDefaultErrorTable::getInstance());
        EXPECT_EQ(operands->getMachineDefaultFactory(), machine);
        EXPECT_EQ(elements->getOperandFactory(), operands);
        EXPECT_EQ(elements->getErrorHandler(), errors);
        EXPECT_EQ(USP::AElement::getElementFactory(), elements);
        EXPECT_EQ(USP::AElement::getInstalledErrorHandler(), errors);
        EXPECT_EQ(USP::AElement::getOperandFactory(), operands);
        EXPECT_EQ(USP::CElementVector::getFactory(), elements);

        USP::CProcessor* processor = USP::CProcessor::getInstance();
        EXPECT_EQ(processor->getErrorHandler(), errors);
        EXPECT_EQ(processor->getMachineDefaultFactory(), machine);

        USP::CElementTreeEditor* editor = USP::CElementTreeEditor::getInstance();
        EXPECT_EQ(editor->getErrorManager(), errors);
        EXPECT_EQ(editor->getElementFactory(), elements);
        EXPECT_EQ(editor->getOperandFactory(), operands);
        EXPECT_EQ(editor->getEditCommandFactory(), USP::CEditCommandFactory::getInstance());

        USP::CElementTreePacker* packer = USP::CElementTreePacker::getInstance();
        EXPECT_EQ(packer->getErrorManager(), errors);
        EXPECT_EQ(packer->getElementFactory(), elements);
        EXPECT_EQ(packer->getOperandFactory(), operands);

        // The element default factory comes with its sets and texts.
        EXPECT_FALSE(USP::CElementDefaultFactory::getInstance()
                         ->getPatternDefault(PARI::SEW_PATTERN_SCALE_X)
                         .isNull());
    }

    static bool anySingletonExists()
    {
        return USP::CElementDefaultFactory::exists() || USP::CProcessor::exists() ||
               USP::CElementTreeEditor::exists() || USP::CEditCommandFactory::exists() ||
               USP::AElement::getElementFactory() != nullptr ||
               USP::AElement::getInstalledErrorHandler() != nullptr ||
               USP::AElement::getOperandFactory() != nullptr;
    }
};

TEST_F(UspManagerTest, CreateBuildsAndConnectsThePackage)
{
    USP::CUspManager::create();
    USP::CUspManager* manager = USP::CUspManager::getInstance();
    ASSERT_NE(manager, nullptr);
    expectWired();

    // The accessors hand out the singletons themselves.
    EXPECT_EQ(manager->getErrorManager(), USP::CErrorManager::getInstance());
    EXPECT_EQ(manager->getElementFactory(), USP::CElementFactory::getInstance());
    EXPECT_EQ(manager->getOperandFactory(), USP::COperandFactory::getInstance());
    EXPECT_EQ(manager->getMachineDefaultFactory(), USP::CMachineDefaultFactory::getInstance());
    EXPECT_EQ(manager->getElementDefaultFactory(), USP::CElementDefaultFactory::getInstance());
    EXPECT_EQ(manager->getProcessor(), USP::CProcessor::getInstance());
    EXPECT_EQ(manager->getTreeEditor(), USP::CElementTreeEditor::getInstance());
    EXPECT_EQ(manager->getPacker(), USP::CElementTreePacker::getInstance());
}

TEST_F(UspManagerTest, SecondCreateChangesNothing)
{
    USP::CUspManager::create();
    USP::CUspManager* manager = USP::CUspManager::getInstance();
    USP::IErrorManager* errors = manager->getErrorManager();
    USP::IProcessor* processor = manager->getProcessor();
    CRecordingErrorHandler application;
    errors->setErrorHandler(&application);

    USP::CUspManager::create();
    EXPECT_EQ(USP::CUspManager::getInstance(), manager);
    EXPECT_EQ(manager->getErrorManager(), errors);
    EXPECT_EQ(manager->getProcessor(), processor);
    EXPECT_EQ(USP::CErrorManager::getInstance()->getErrorHandler(), &application);
}

TEST_F(UspManagerTest, DestroyTakesEverythingDownAndDoesNothingWithoutAManager)
{
    USP::CUspManager::destroy();
    EXPECT_FALSE(USP::CUspManager::exists());

    USP::CUspManager::create();
    USP::CUspManager::destroy();
    EXPECT_FALSE(USP::CUspManager::exists());
    EXPECT_FALSE(anySingletonExists());
    USP::CUspManager::destroy();
    EXPECT_FALSE(USP::CUspManager::exists());
}

TEST_F(UspManagerTest, ASingletonAskedForAfterDestroyComesWithAWiredPackage)
{
    // Each singleton's own getInstance, and each accessor, rebuilds the whole package.
    const std::function<void()> firstUses[] = {
        [] { USP::CElementFactory::getInstance(); },
        [] { USP::CErrorManager::getInstance(); },
        [] { USP::CDefaultErrorTable::getInstance(); },
        [] { USP::COperandFactory::getInstance(); },
        [] { USP::CMachineDefaultFactory::getInstance(); },
        [] { USP::CElementDefaultFactory::getInstance(); },
        [] { USP::CProcessor::getInstance(); },
        [] { USP::CElementTreeEditor::getInstance(); },
        [] { USP::CEditCommandFactory::getInstance(); },
        [] { USP::CElementTreePacker::getInstance(); },
    };
    for (std::size_t i = 0; i < std::size(firstUses); ++i)
    {
        SCOPED_TRACE(i);
        USP::CUspManager::create();
        USP::CUspManager::destroy();
        firstUses[i]();
        EXPECT_TRUE(USP::CUspManager::exists());
        expectWired();
    }
}

TEST_F(UspManagerTest, ASingletonDestroyedAloneIsMadeAgainAndReconnected)
{
    USP::CUspManager::create();
    USP::CElementFactory::destroy();
    EXPECT_EQ(USP::AElement::getElementFactory(), nullptr);
    USP::CProcessor::destroyInstance();
    USP::CMachineDefaultFactory::destroy();

    USP::IElementFactory* elements = USP::CUspManager::getInstance()->getElementFactory();
    EXPECT_EQ(elements, USP::AElement::getElementFactory());
    expectWired();
}

TEST_F(UspManagerTest, ThePackerFromTheClassFactoryIsWired)
{
    SERI::IComplexType* made = SERI::CGlobalFactory::getInstance().create("ElementTreePacker");
    ASSERT_EQ(made, USP::CElementTreePacker::getInstance());
    EXPECT_TRUE(USP::CUspManager::exists());
    expectWired();
}

} // namespace
