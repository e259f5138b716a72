// Makes the light parameter actions of the setup and service screens: plain actions without a
// life cycle, always active, that ask for a value of a parameter or step one or two parameters
// (a diagonal move of two offsets, for one). The factory deletes itself when terminated. Window
// thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

namespace UICUtil
{

class CUIActionAlterParameterFactory : public UICI::IUIThing
{
public:
    // By the key's type: bool (value greater than 0), long (truncated toward zero), else float.
    class CActionChangeParameter : public UICI::IUIAction,
                                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
    {
    public:
        CActionChangeParameter(int id, float value) : m_id(id), m_value(value) {}
        void doExecute(int argument) override;

    private:
        int m_id;
        float m_value;
    };

    // Each pair whose id is not -1, in order: a long key steps by the step truncated toward
    // zero, any other key by the step.
    class CActionIncrementParameter
        : public UICI::IUIAction,
          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
    {
    public:
        CActionIncrementParameter(int firstId, int secondId, float firstStep, float secondStep)
            : m_firstId(firstId), m_secondId(secondId), m_firstStep(firstStep),
              m_secondStep(secondStep)
        {
        }
        void doExecute(int argument) override;

    private:
        void step(int id, float step);

        int m_firstId;
        int m_secondId;
        float m_firstStep;
        float m_secondStep;
    };

    // New actions without a reference; the caller takes them over.
    UICI::IUIAction* createChangeAction(int id, float value);
    UICI::IUIAction* createIncrementAction(int firstId, float firstStep, int secondId,
                                           float secondStep);

    bool resolveRelations() override { return true; }
    void terminate() override;
};

} // namespace UICUtil
