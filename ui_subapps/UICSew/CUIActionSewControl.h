// The sewing screens' buttons that hand a request to the sewing control: each execution calls
// one operation of the control, which posts its event to the control's statechart; the argument
// is not looked at. Like every action of the sub-application they are things that hold a
// reference on themselves from createThings to terminate, and their relation phase fails while
// there is no message bus. Window thread.
#pragma once

#include "ui_utilities/UICUtil/CUIActionMsg.h"

namespace UICSew
{

class CUICSewControl;

class CUIActionSewControl : public UICUtil::CUIActionMsg
{
public:
    // A null control is a broken invariant.
    explicit CUIActionSewControl(CUICSewControl* control);

    CUICSewControl* getControl() const { return m_control; }

protected:
    CUICSewControl* m_control;
};

// The control's addPatternToPersonalProgram (a full personal device shows a message box).
class CUIActionSewAddPatternToPersonalProgram : public CUIActionSewControl
{
public:
    using CUIActionSewControl::CUIActionSewControl;
    void doExecute(int argument) override;
};

class CUIActionSewRemovePatternFromPersonalProgram : public CUIActionSewControl
{
public:
    using CUIActionSewControl::CUIActionSewControl;
    void doExecute(int argument) override;
};

class CUIActionSewModeOverwriteCombination : public CUIActionSewControl
{
public:
    using CUIActionSewControl::CUIActionSewControl;
    void doExecute(int argument) override;
};

class CUIActionSewModeLoadNewCombination : public CUIActionSewControl
{
public:
    using CUIActionSewControl::CUIActionSewControl;
    void doExecute(int argument) override;
};

class CUIActionSewModeDeleteCombination : public CUIActionSewControl
{
public:
    using CUIActionSewControl::CUIActionSewControl;
    void doExecute(int argument) override;
};

class CUIActionSewEscape : public CUIActionSewControl
{
public:
    using CUIActionSewControl::CUIActionSewControl;
    void doExecute(int argument) override;
};

class CUIActionSewRemovePattern : public CUIActionSewControl
{
public:
    using CUIActionSewControl::CUIActionSewControl;
    void doExecute(int argument) override;
};

class CUIActionSewRemoveAllPatterns : public CUIActionSewControl
{
public:
    using CUIActionSewControl::CUIActionSewControl;
    void doExecute(int argument) override;
};

} // namespace UICSew
