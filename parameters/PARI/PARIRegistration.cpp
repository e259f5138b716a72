/*
 * Passes the package's message and command classes on for registration by calling one static
 * function on each class. The message classes offer registerCreator and the command classes
 * registerClass, and each group has its own function, so a program can run either without the
 * other. Nothing is kept here and neither function returns a result.
 */
#include "parameters/PARI/PARIRegistration.h"

#include "parameters/PARI/CCmdPARChangeParameter.h"
#include "parameters/PARI/CCmdPARChangeParameterRequestToVariable.h"
#include "parameters/PARI/CCmdPARCheckChangeParameter.h"
#include "parameters/PARI/CCmdPARCheckParameter.h"
#include "parameters/PARI/CCmdPARCompareParameter.h"
#include "parameters/PARI/CCmdPARFileToParameters.h"
#include "parameters/PARI/CCmdPARParameterChanged.h"
#include "parameters/PARI/CCmdPARParameterToVariable.h"
#include "parameters/PARI/CCmdPARPushPopParameter.h"
#include "parameters/PARI/CCmdPARTraceParameter.h"
#include "parameters/PARI/CCmdPARUserValuesToFile.h"
#include "parameters/PARI/CCmdPARVariableToParameter.h"
#include "parameters/PARI/CCmdPARVariableToParameterChanged.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARClearParameterLayer.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARResetParameterToFactory.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"

namespace PARI
{

// A registered message class can be made by the factory without a sender's parameter. The messages
// that carry one then start empty and get it by reading, unlike those a sender makes from a
// parameter.
void registerMessageCreators()
{
    CMsgPARParameterChanged::registerCreator();
    CMsgPARChangeParameter::registerCreator();
    CMsgPARResetParameterToFactory::registerCreator();
    CMsgPARClearParameterLayer::registerCreator();
    CMsgPARSaveParameterSettings::registerCreator();
}

// The list is explicit: a command class added to the package is registered by this function only
// once its include stands above and its registerClass call stands here.
void registerCommandCreators()
{
    CCmdPARChangeParameter::registerClass();
    CCmdPARVariableToParameter::registerClass();
    CCmdPARParameterChanged::registerClass();
    CCmdPARVariableToParameterChanged::registerClass();
    CCmdPARTraceParameter::registerClass();
    CCmdPARPushPopParameter::registerClass();
    CCmdPARCompareParameter::registerClass();
    CCmdPARCheckParameter::registerClass();
    CCmdPARCheckChangeParameter::registerClass();
    CCmdPARParameterToVariable::registerClass();
    CCmdPARChangeParameterRequestToVariable::registerClass();
    CCmdPARUserValuesToFile::registerClass();
    CCmdPARFileToParameters::registerClass();
}

} // namespace PARI
