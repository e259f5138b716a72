// Snapshots of a few parameters that a dialog can put back: its save actions remember the current
// values of their ids, its restore action asks for each remembered parameter again, as often as
// it runs. The owner (a sub-application or window logic) makes it in createThings with its own
// parameter cache; it deletes itself in terminate, after which its actions must not run. Window
// thread.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CParameter.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIThing.h"

#include <vector>

namespace UICI
{
class CUIParameters;
}

namespace UICUtil
{

class CUIActionSaveRestoreParams : public UICI::IUIThing,
                                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    class CActionSave : public UICI::IUIAction
    {
    public:
        // A null owner is a broken invariant.
        CActionSave(CUIActionSaveRestoreParams* owner, std::vector<int> ids);
        void doExecute(int argument) override;

    private:
        CUIActionSaveRestoreParams* m_owner;
        std::vector<int> m_ids;
    };

    class CActionRestore : public UICI::IUIAction
    {
    public:
        // A null owner is a broken invariant.
        explicit CActionRestore(CUIActionSaveRestoreParams* owner);
        void doExecute(int argument) override;

    private:
        CUIActionSaveRestoreParams* m_owner;
    };

    // A null cache is a broken invariant.
    explicit CUIActionSaveRestoreParams(UICI::CUIParameters* parameters);

    // New actions (count 0); the caller holds them.
    CActionSave* createSaveAction(int id1, int id2 = -1, int id3 = -1);
    CActionRestore* createRestoreAction();

    // Remembers the last published parameter of each id, an empty one for an id never published.
    void save(const std::vector<int>& ids);
    // Asks for every remembered parameter again; the snapshot stays.
    void restore();

    bool createThings() override { return true; }
    bool resolveRelations() override { return true; }
    // Forgets the snapshot and deletes the object.
    void terminate() override;

private:
    UICI::CUIParameters* m_parameters;
    std::vector<PARI::CParameterPtr> m_snapshot;
};

} // namespace UICUtil
