/*
 * Finds the free slot of the note ring, lets the note be typed into a parameter made for that
 * slot, and after a confirmed, non-empty text sends three change requests: the note, the emptied
 * successor slot and the zeroed counter.
 */
#include "ui_subapps/UICSrc/CUIActionResetServiceStitches.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

namespace UICSrc
{

int CUIActionResetServiceStitches::findFreeSlot()
{
    for (int id = PARI::SRC_MAINTENANCE1; id < PARI::SRC_MAINTENANCE1 + kSlots; ++id)
    {
        if (!PARI::CParameter::hasValue(PARI::CMsgPARParameterChanged::getLastParameter(id),
                                        PARI::TEMP, true))
            return id;
    }
    return -1;
}

int CUIActionResetServiceStitches::successorOf(int id)
{
    // With five slots, offsets 0 to 3 lead to the next key and offset 4 wraps back to offset 0.
    return id + 1 < PARI::SRC_MAINTENANCE1 + kSlots ? id + 1 : PARI::SRC_MAINTENANCE1;
}

void CUIActionResetServiceStitches::doExecute(int)
{
    const int slot = findFreeSlot();
    if (slot < 0)
        return;
    // The box edits this very object, so the text is read back from it below; no published
    // parameter changes before the send.
    const PARI::CParameterPtr note(new PARI::CParameter(slot, new PARI::CVariant("")));
    if (UICUtil::IUIWinMsgBox::showMessageBox(UICUtil::IUIWinMsgBox::kEditParameter, "",
                                              PARI::CParameterHandle(note)) !=
        UICUtil::IUIWinMsgBox::kConfirmed)
        return;
    const PARI::CVariant* text = note->getValue(PARI::TEMP, true);
    if (!PARI::CParameter::hasValue(note, PARI::TEMP, true) || text == nullptr ||
        !text->isString() || text->getString().empty())
        return;
    (void)send(note);
    (void)send(PARI::CParameterPtr(new PARI::CParameter(successorOf(slot))));
    (void)sendLong(PARI::TAV_STITCHES_OVER_MAINTENANCE, 0);
}

} // namespace UICSrc
