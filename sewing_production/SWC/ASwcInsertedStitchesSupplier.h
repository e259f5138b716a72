// What the tie-up and the add-on (securing) stitch suppliers share: a prepared list of relative
// stitches, compiled by the processor from a utility pattern, handed out one by one at the
// current needle position, placed relative to the command the distributor had taken last when
// the sequence began; the sequence ends by handing that start command out again and telling
// the distributor through its callback.
//
// Positions: next is the command to deliver next, last delivered the one delivered most
// recently (the list's end when none). Sewing controller thread.
#pragma once

#include "sewing_production/SWC/ISwcCommandGenerator.h"

#include <list>

namespace SWC
{

class ASwcInsertedStitchesSupplier : public ISwcCommandGenerator
{
public:
    ~ASwcInsertedStitchesSupplier() override = default;
    ASwcInsertedStitchesSupplier(const ASwcInsertedStitchesSupplier&) = delete;
    ASwcInsertedStitchesSupplier& operator=(const ASwcInsertedStitchesSupplier&) = delete;

    // The next stitch at the current needle position; at the end the start command, after the
    // positions are rewound and the callback told.
    USP::CCommandPtr produceNextCommand() override;
    // The processor's updated commands become the new start command; the list is then the
    // last delivered stitch placed relative to it, twice. Nothing is appended without a
    // command, without a delivered stitch, or when that stitch is null.
    void getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate, int parameterId,
                            USP::CCommandPtr command) override;
    bool hasCommands() override { return !m_commands.empty(); }
    // Rewinds the positions; active and the callback are left alone.
    void restart() override;
    // Keeps last as the start command when it is not null.
    void start(USP::CCommandPtr last) override;

    // A copy of the list; the supplier is then reset (inactive, positions rewound).
    virtual void setCommands(const std::list<USP::CCommandPtr>& commands);
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    USP::CCommandPtr getStartCommand() const { return m_startCommand; }
    double getLastAbsoluteX() const { return m_lastAbsX; }

protected:
    // placesUpdatedX: an update moves the new start command to the first updated command's
    // needle position (the tie-up stitches do, the securing stitches keep it).
    explicit ASwcInsertedStitchesSupplier(bool placesUpdatedX);
    void reset();

private:
    void advance();
    USP::CCommandPtr placed(const USP::CCommandPtr& stitch, double absX, double relX) const;

    const bool m_placesUpdatedX;
    std::list<USP::CCommandPtr> m_commands;
    std::list<USP::CCommandPtr>::iterator m_next;
    std::list<USP::CCommandPtr>::iterator m_lastDelivered;
    bool m_active = false;
    double m_lastAbsX = 0.0;
    USP::CCommandPtr m_startCommand;
};

} // namespace SWC
