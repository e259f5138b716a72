// The registry of the pressure-control strategies: one entry per strategy set name ("Constant",
// "Floating", "Regulation"), each with a slot per family holding a counted handle to the
// registered strategy. The start-up routine registers one instance of every variant before any
// subsystem manager exists; the presser-foot control unit then reads, initialises and starts
// them all and looks up the entry it calculates with. Entries are iterated in byte-wise name
// order.
//
// Registration runs on the start-up thread, everything else on the presser-foot pressure
// thread; the registry has no lock. Entries and strategies are counted through the operating-
// system services' atomic 16-bit operations, so their handles may be copied and released on any
// thread. The single registry is made on first use and emptied by the start-up routine's teardown
// (else at program exit), which releases every entry and thereby every strategy.
#pragma once

#include "presser_foot/PCSI/CPCSHandle.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace PCS
{

class CStrategyRegistry
{
public:
    class CEntry
    {
    public:
        explicit CEntry(std::string name) : m_name(std::move(name)) {}
        CEntry(const CEntry&) = delete;
        CEntry& operator=(const CEntry&) = delete;

        const std::string& getName() const { return m_name; }
        bool hasFabricThickness() const { return !m_fabricThickness.isNull(); }
        bool hasPressureSetting() const { return !m_pressureSetting.isNull(); }
        bool hasPressureController() const { return !m_pressureController.isNull(); }
        // All three slots filled: the set can calculate.
        bool isComplete() const
        {
            return hasFabricThickness() && hasPressureSetting() && hasPressureController();
        }
        PCSI::CFabricThicknessHandle getFabricThickness() const { return m_fabricThickness; }
        PCSI::CPressureSettingHandle getPressureSetting() const { return m_pressureSetting; }
        PCSI::CPressureControllerHandle getPressureController() const
        {
            return m_pressureController;
        }

        void addRef();
        // Deletes the entry with its last reference.
        void release();

    private:
        friend class CStrategyRegistry;

        PCSI::CFabricThicknessHandle m_fabricThickness;
        std::string m_name;
        PCSI::CPressureControllerHandle m_pressureController;
        PCSI::CPressureSettingHandle m_pressureSetting;
        uint16_t m_refCount = 0;
    };

    // A counted handle to an entry; empty stands for a missing entry.
    class CEntryHandle
    {
    public:
        CEntryHandle() = default;
        explicit CEntryHandle(CEntry* entry);
        CEntryHandle(const CEntryHandle& other);
        CEntryHandle(CEntryHandle&& other) noexcept;
        ~CEntryHandle();
        CEntryHandle& operator=(CEntryHandle other) noexcept;

        bool isNull() const { return m_entry == nullptr; }
        CEntry* get() const { return m_entry; }
        CEntry* operator->() const { return m_entry; }
        CEntry& operator*() const { return *m_entry; }

    private:
        CEntry* m_entry = nullptr;
    };

    // Tests make registries of their own; the machine has the one of getInstance.
    CStrategyRegistry() = default;
    CStrategyRegistry(const CStrategyRegistry&) = delete;
    CStrategyRegistry& operator=(const CStrategyRegistry&) = delete;

    static CStrategyRegistry& getInstance();

    // Each stores the handle in its family's slot of the name's entry (made when missing),
    // releasing the strategy that was there.
    void registerFabricThickness(const std::string& name, const PCSI::CFabricThicknessHandle& h);
    void registerPressureSetting(const std::string& name, const PCSI::CPressureSettingHandle& h);
    void registerPressureController(const std::string& name,
                                    const PCSI::CPressureControllerHandle& h);

    // Registers a new instance of the variant under its strategy name; the registry's
    // reference keeps it alive.
    template <class TVariant>
    static void registerVariant(CStrategyRegistry& registry = getInstance())
    {
        TVariant* variant = new TVariant();
        registry.take(variant->getStrategyName(), variant);
    }

    // Empty when the name is not registered.
    CEntryHandle find(const std::string& name) const;
    // Every entry's strategies, in name order and in the order fabric thickness, pressure
    // setting, pressure controller; empty slots skipped.
    void initializeAll(const SYMI::CStepTokenPtr& token);
    // Stops at the first strategy whose configuration cannot be read; true when all were read.
    bool readConfigurationAll();
    bool startAll();
    // Releases every entry, and with them the strategies no other handle holds. The start-up
    // routine's teardown calls it while the message layer and the threads still exist, since a
    // strategy may hold receivers; the next start registers them again.
    void clear() { m_entries.clear(); }

    const std::map<std::string, CEntryHandle>& getEntries() const { return m_entries; }

private:
    CEntry& entryOf(const std::string& name);
    void take(const std::string& name, PCSI::IPCSFabricThickness* s)
    {
        registerFabricThickness(name, PCSI::CFabricThicknessHandle(s));
    }
    void take(const std::string& name, PCSI::IPCSPressureSetting* s)
    {
        registerPressureSetting(name, PCSI::CPressureSettingHandle(s));
    }
    void take(const std::string& name, PCSI::IPCSPressureController* s)
    {
        registerPressureController(name, PCSI::CPressureControllerHandle(s));
    }
    // Calls fn on every present strategy, in iteration order, while it returns true.
    template <class F> bool forEachStrategy(F fn);

    std::map<std::string, CEntryHandle> m_entries;
};

} // namespace PCS
