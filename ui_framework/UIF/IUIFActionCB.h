// The actions widgets run when they are pressed, released, clicked, moved, shown or hidden: a
// plain action gets the widget that ran it, a positioned one also the pointer position. The
// widget base wraps plain actions in CUIFActionPosToActionCB where it needs positioned ones.
// Reference counted; created and run on the window thread.
#pragma once

#include "ui_framework/UIF/IUIFReferenceCounted.h"

namespace UIF
{

class CUIFWidget;

class IUIFActionCB : public IUIFReferenceCounted
{
public:
    virtual void execute(CUIFWidget* source) = 0;
};

class IUIFActionPosCB : public IUIFReferenceCounted
{
public:
    // Does nothing here.
    virtual void execute(CUIFWidget* source, int x, int y);
};

// Runs a plain action as a positioned one; the position is dropped.
class CUIFActionPosToActionCB : public IUIFActionPosCB
{
public:
    explicit CUIFActionPosToActionCB(IUIFActionCB* action) : m_action(action) {}

    void execute(CUIFWidget* source, int x, int y) override;
    IUIFActionCB* getAction() const { return m_action.get(); }

private:
    TUIFRef<IUIFActionCB> m_action;
};

} // namespace UIF
