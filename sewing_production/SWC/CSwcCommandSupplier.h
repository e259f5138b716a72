// The default stitch-command generator: hands out the pattern processor's commands in regular
// sewing, keeps a bounded history of what it handed out, and sews backwards along that history
// while the operator holds back-stepping, then forwards again to where back-stepping began.
// The three behaviours are strategies sharing the one history; the supplier holds them, switches
// between them and publishes the behaviour as SEW_BACK_STEPPING_MODE (0 regular sewing,
// 1 back-stepping, 2 restoring).
//
// One instance in the process, made on first use. Sewing controller thread only.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "sewing_production/SWC/CSwcCommandSupplierCB.h"
#include "sewing_production/SWC/ISwcCmdSupplierStrategy.h"
#include "sewing_production/SWC/ISwcCommandGenerator.h"

#include <cstdint>
#include <memory>

namespace SWC
{

class CSwcCmdSupplierBackSteppingActive;
class CSwcCmdSupplierBackSteppingRestoring;
class CSwcCmdSupplierRegularSewing;

class CSwcCommandSupplier : public CSwcCommandSupplierCB,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                            public ISwcCommandGenerator
{
public:
    enum EMode : int32_t
    {
        eRegularSewing = 0,
        eBackSteppingActive = 1,
        eBackSteppingRestoring = 2
    };

    // Made in regular sewing on the first call: SEW_BACK_STEPPING false is requested and mode 0
    // published (no callback is set yet).
    static CSwcCommandSupplier& getInstance();
    // Deletes the supplier and resets the strategies' shared state; the next getInstance
    // starts afresh. The machine never calls it; tests do.
    static void destroyInstance();

    ~CSwcCommandSupplier() override;
    CSwcCommandSupplier(const CSwcCommandSupplier&) = delete;
    CSwcCommandSupplier& operator=(const CSwcCommandSupplier&) = delete;

    // ---- switching the behaviour ----
    void startRegularSewing() override;
    void startBackSteppingRestoring() override;
    void startBackSteppingActive();
    void setHistoryCapacity(uint32_t count);

    // ---- the generator ----
    USP::CCommandPtr getNextCommand(USP::CCommandPtr last) override;
    USP::CCommandPtr produceNextCommand() override;
    int getGeneratorKind() override { return 1; }
    void getUpdatedCommands(std::list<USP::CCommandPtr>& commands, bool immediate, int parameterId,
                            USP::CCommandPtr command) override;
    bool hasDualLayeredMoves() override;
    // Regular sewing, then the history rebuilt.
    void restart() override;
    // The history rebuilt, the behaviour kept: the processor's commands before the stitch its walk
    // was placed at, up to the capacity (or, when it has none, one 2.5 mm forward stitch).
    void refillHistory();
    void addStitchLength(float length) override;

    EMode getMode() const { return m_mode; }
    const CSwcCommandHistory& getHistory() const { return m_history; }
    // The strategy in charge (for the iterator and the shared state).
    ISwcCmdSupplierStrategy& getCurrentStrategy() const { return *m_current; }

private:
    CSwcCommandSupplier();
    void publishMode(EMode mode);
    void requestBackSteppingOff();

    CSwcCommandHistory m_history;
    std::unique_ptr<CSwcCmdSupplierRegularSewing> m_regularSewing;
    std::unique_ptr<CSwcCmdSupplierBackSteppingActive> m_backSteppingActive;
    std::unique_ptr<CSwcCmdSupplierBackSteppingRestoring> m_backSteppingRestoring;
    ISwcCmdSupplierStrategy* m_current = nullptr;
    EMode m_mode = eRegularSewing;
};

} // namespace SWC
