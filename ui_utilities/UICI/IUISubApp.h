// The base of every sub-application (sewing, stitch regulator, setup, service, embroidery): a
// reactive bus handler on the window thread that the main application initialises when its run
// mode is entered and deinitialises, or suspends and resumes around setup, when another takes
// over. The main application stores the run mode and sub-mode it selected the sub-application
// for. The sub-application owns the parameter cache that its windows share, made with it on
// the thread that constructs it (the window thread).
#pragma once

#include "runtime/SYMI/ERunModes.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

namespace UICI
{

class CUIParameters;

class IUISubApp : public IUIReactiveAndMsgHandler
{
public:
    explicit IUISubApp(OMThread* thread);
    // Deletes the parameter cache, which detaches its adapters.
    ~IUISubApp() override;

    // Setup opens over the sub-application and closes again; empty here.
    virtual void suspend();
    virtual void resume();
    // Drops the handle at once here.
    virtual void prepareModeChange(CUIConfirmationPtr handle);
    // Called at every start of the stored run mode; empty here.
    virtual void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);

    SYMI::ERunModes getRunMode() const { return m_runMode; }
    void setRunMode(SYMI::ERunModes runMode) { m_runMode = runMode; }
    SYMI::ESYMISubModes getSubMode() const { return m_subMode; }
    void setSubMode(SYMI::ESYMISubModes subMode) { m_subMode = subMode; }
    CUIParameters* getParameters() const { return m_parameters; }

private:
    SYMI::ERunModes m_runMode = SYMI::Sewing;
    SYMI::ESYMISubModes m_subMode = SYMI::Default;
    CUIParameters* m_parameters;
};

} // namespace UICI
