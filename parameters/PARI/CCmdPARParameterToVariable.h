// Script command copying a parameter into a session variable: "ParamName" is a key or
// "KEY::LAYER" (DEFAULT, USER or TEMP; TEMP when none), and the last published value of that
// layer (with the layers below) of a bool, long or float key goes into "Variable" as a double.
// With "UpdatePermanently" the command keeps a receiver subscribed that copies every later
// notification of the key, until the command is stopped (the end of its script).
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/TCmdPARParamReceiver.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>

namespace PARI
{

class CCmdPARParameterToVariable : public ACmdPARParameter
{
    CMDI_COMMAND(CCmdPARParameterToVariable)

public:
    using CParamReceiver =
        TCmdPARParamReceiver<CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                             CMsgPARParameterChanged, CCmdPARParameterToVariable>;

    void serializeAttributes(SERI::ISerContext& context) override;
    // Copies also when the command no longer executes: it listens until it is stopped.
    void parameterReceived(const CParameterPtr& parameter);

protected:
    void doExecute() override;
    void doStop() override { m_receiver.reset(); }

private:
    // The value of the layer as a double; false when there is none or it is not numerical.
    bool valueOf(const CParameterPtr& parameter, double& value) const;

    std::string m_paramName;
    std::string m_variable;
    bool m_updatePermanently = false;
    int m_layer = TEMP;
    std::unique_ptr<CParamReceiver> m_receiver;
};

} // namespace PARI
