// The real element levels for the tests: the element and operand factories made and wired as
// the package manager does, a recording error handler installed, all taken down afterwards.
#pragma once

#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CElementFactory.h"
#include "pattern_model/USP/COperandFactory.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/tests/USPTestSupport.h"

namespace USPTest
{

class LevelTest : public ModelTest
{
protected:
    LevelTest()
    {
        USP::COperandFactory::createInstance();
        USP::CElementFactory::create();
        factory = USP::CElementFactory::getInstance();
        factory->setOperandFactory(USP::COperandFactory::getInstance());
        factory->setErrorHandler(&errors);
    }
    ~LevelTest() override
    {
        USP::CElementFactory::destroy();
        USP::COperandFactory::destroyInstance();
    }

    USP::CAction* action(USP::AElement* segment, float x, float y)
    {
        auto* made = static_cast<USP::CAction*>(factory->createAction());
        made->setX(x);
        made->setY(y);
        segment->addChild(made);
        return made;
    }
    // A segment of the given number of actions, each one step up.
    USP::AElement* segment(USP::AElement* pattern, const std::string& title, int actions)
    {
        USP::AElement* made = factory->createSegment();
        made->setTitle(title);
        pattern->addChild(made);
        for (int i = 0; i < actions; ++i)
        {
            action(made, 1.0F, static_cast<float>(i));
        }
        return made;
    }
    USP::AElement* pattern(USP::AElement* combination, const std::string& title, uint16_t id)
    {
        USP::AElement* made = factory->createPattern();
        made->setTitle(title);
        made->setObjectId(id);
        combination->addChild(made);
        return made;
    }
    // The element's own control input and state output of the id; empty when it has none.
    static USP::IOperandPtr input(USP::AElement* element, int id)
    {
        USP::IOperandPtr found;
        element->getControlInputOperand(found, id);
        return found;
    }
    static USP::IOperandPtr output(USP::AElement* element, int id)
    {
        USP::IOperandPtr found;
        element->getStateOutputOperand(found, id);
        return found;
    }

    USP::CElementFactory* factory = nullptr;
    CRecordingErrorHandler errors;
};

} // namespace USPTest
