// Helpers of the emulator's tests: expression files written from a few building blocks, the
// framework on the virtual clock with a thread "PFE" that loads and owns the graph, a fresh
// machine layout with the file access the loader reads through, and a registry file of the
// test's own. Test-only node classes (an input the test sets, a probe that counts its
// computations and hooks, a cloned point) are entered with the factory. The emulator manager's
// fixture sets up what the manager needs (points, threads, a listener) and loads a file through
// the class catalog, the machine's own file among them.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "emulator/PFE/CExpressionFactory.h"
#include "emulator/PFE/CExpressionNamespace.h"
#include "emulator/PFE/CInputExpression.h"
#include "emulator/PFE/COutputExpression.h"
#include "emulator/PFE/CPlatformEmulatorMGR.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IDigitalOutput.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/WinRegistry.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace PFETest
{

// An input the test sets from any thread.
class CTestInput : public PFE::CInputExpression
{
public:
    const char* getName() const override { return "TestInput"; }
    void set(double value)
    {
        {
            CMutexGuard guard(getPropagationMutex());
            m_value = value;
        }
        propagateChange();
    }
};

// Publishes its nested "Value" and counts how often it computes and how often its hook runs.
class CTestProbe : public PFE::COutputExpression
{
public:
    const char* getName() const override { return "TestProbe"; }
    double calculate() override
    {
        ++calculations;
        return COutputExpression::calculate();
    }
    void onValueChanged(double value) override
    {
        ++hooks;
        lastHookValue = value;
        if (hookOrder != nullptr)
            hookOrder->push_back(getQualifiedName());
    }
    std::atomic<int> calculations{0};
    std::atomic<int> hooks{0};
    std::atomic<double> lastHookValue{0.0};
    // Where the hooks note the probe's name, when a test follows their order (one thread).
    std::vector<std::string>* hookOrder = nullptr;
};

// A cloned point: stands for the point named by its attribute "CloneOf".
class CTestClone : public PFE::CExpression
{
public:
    const char* getName() const override { return "TestClone"; }
    void resolveOperands() override { m_cloneOf = getAttribute("CloneOf").getString(); }
    std::string getCloneOf() const override { return m_cloneOf; }
    double calculate() override { return 0.0; }

private:
    std::string m_cloneOf = "?";
};

inline void addTestTypes()
{
    PFE::CExpressionFactory::addTestType("TestInput", [] {
        return static_cast<SERI::IComplexType*>(static_cast<PFE::CExpression*>(new CTestInput()));
    });
    PFE::CExpressionFactory::addTestType("TestProbe", [] {
        return static_cast<SERI::IComplexType*>(static_cast<PFE::CExpression*>(new CTestProbe()));
    });
    PFE::CExpressionFactory::addTestType("TestClone", [] {
        return static_cast<SERI::IComplexType*>(static_cast<PFE::CExpression*>(new CTestClone()));
    });
}

// The building blocks of an expression file. An attribute and a node are map items (a "Key"
// and a "Value"); a node lists its attributes and its nested nodes.
inline std::string attribute(const std::string& name, const std::string& type,
                             const std::string& value)
{
    return "<Key>\"" + name + "\"</Key><Value TYPE=\"Attribute\"><Type>\"" + type +
           "\"</Type><Value>\"" + value + "\"</Value></Value>";
}

inline std::string node(const std::string& key, const std::string& type,
                        const std::vector<std::string>& attributes,
                        const std::vector<std::string>& nested = {})
{
    std::string xml = "<Key>\"" + key + "\"</Key><Value TYPE=\"" + type +
                      "\">\n<Attributes SIZE=\"" + std::to_string(attributes.size()) + "\">";
    for (const std::string& item : attributes)
    {
        xml += item;
    }
    xml += "</Attributes>\n<Expressions SIZE=\"" + std::to_string(nested.size()) + "\">";
    for (const std::string& item : nested)
    {
        xml += item;
    }
    return xml + "</Expressions>\n</Value>\n";
}

inline std::string constant(const std::string& key, const std::string& value)
{
    return node(key, "ConstantExpression", {attribute("Value", "Float", value)});
}

inline std::string reference(const std::string& key, const std::string& name)
{
    return node(key, "ExpressionReference", {attribute("ReferencedExpression", "Reference", name)});
}

inline std::string input(const std::string& key, const std::string& initial)
{
    return node(key, "TestInput", {attribute("InitialValue", "Float", initial)});
}

inline std::string file(std::initializer_list<std::string> topLevel)
{
    std::string xml =
        "<?xml version=\"1.0\"?>\n<OBJECT>\n<ExpressionNamespace ID=\"1\" VERSION=\"0\">\n"
        "<Expressions SIZE=\"" +
        std::to_string(topLevel.size()) + "\">\n";
    for (const std::string& item : topLevel)
    {
        xml += item;
    }
    return xml + "</Expressions>\n</ExpressionNamespace>\n</OBJECT>\n";
}

// The host channel "comHostViaTcpIp" as the machine's file expects it: registered before the
// emulator (its clone "ioWirelessData" names it), here a point that does nothing, for as long as
// it lives.
class CHostChannelStandIn : public IOPI::IIOPoint
{
public:
    CHostChannelStandIn()
    {
        IOPI::IIOPointMGR::getInstance()->registerIOPoint("comHostViaTcpIp", this);
    }
    ~CHostChannelStandIn() override
    {
        static_cast<void>(IOPI::IIOPointMGR::getInstance()->unregisterIOPoint("comHostViaTcpIp"));
    }
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
};

// While it lives, the registry is the file named; afterwards the variable is as it was, so that
// a later test of the same process (a machine started as a program takes the variable along)
// never meets the registry of a folder gone.
class CRegistryFile
{
public:
    explicit CRegistryFile(const std::string& file)
    {
        if (const char* named = std::getenv("T52_REGISTRY"))
            m_before = named;
        ::setenv("T52_REGISTRY", file.c_str(), 1);
        WinRegistry::reset();
    }
    ~CRegistryFile()
    {
        if (m_before)
            ::setenv("T52_REGISTRY", m_before->c_str(), 1);
        else
            ::unsetenv("T52_REGISTRY");
        WinRegistry::reset();
    }
    CRegistryFile(const CRegistryFile&) = delete;
    CRegistryFile& operator=(const CRegistryFile&) = delete;

private:
    std::optional<std::string> m_before;
};

// The framework, a thread "PFE", a machine layout and a registry file of the test's own.
class CEmulatorFixture : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        addTestTypes();
        m_folder = std::make_unique<WinTestFolder>();
        m_registry = std::make_unique<CRegistryFile>(m_folder->root + "/registry");
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        m_thread = std::make_unique<MSGITest::CTestThread>("PFE", 15);
    }

    void TearDown() override
    {
        m_thread->run([this] { m_namespace.reset(); });
        m_thread.reset();
        FSAI::IAbstractFactory::deleteInstance();
        m_folder.reset();
        m_registry.reset();
        MSGITest::CMessagingFixture::TearDown();
    }

    // Writes the file as V:\emu\test1.xml, loads and sets it up on the thread "PFE".
    bool load(const std::string& xml)
    {
        m_folder->write("AppData/V/emu/test1.xml", xml);
        bool ok = false;
        m_thread->run([&] {
            m_namespace = std::make_unique<PFE::CExpressionNamespace>();
            ok = m_namespace->load("test1.xml", "V:\\emu") && m_namespace->setUp();
        });
        return ok;
    }

    std::string errorText() const { return m_namespace->getError().toText(); }

    PFE::CExpression& at(const std::string& name)
    {
        PFE::CExpression* found = m_namespace->findNode(name);
        // Thrown, the test fails alone (its other expectations would need the node).
        if (found == nullptr)
            throw std::out_of_range("no node " + name);
        return *found;
    }

    template <class T> T& as(const std::string& name)
    {
        auto* typed = dynamic_cast<T*>(&at(name));
        EXPECT_NE(typed, nullptr) << name;
        return *typed;
    }

    // Saves a double under a node's key, as a save request would.
    void saveInRegistry(const std::string& qualifiedName, double value)
    {
        WinRegistryKey key;
        ASSERT_EQ(
            key.create(std::string("Software\\Quallex\\Tav\\PFE\\Expressions\\") + qualifiedName),
            WinRegistryResult::Ok);
        ASSERT_EQ(key.setValue("Value", REG_BINARY, &value, sizeof(value)), WinRegistryResult::Ok);
    }

    std::unique_ptr<WinTestFolder> m_folder;
    std::unique_ptr<CRegistryFile> m_registry;
    std::unique_ptr<MSGITest::CTestThread> m_thread;
    std::unique_ptr<PFE::CExpressionNamespace> m_namespace;
};

// A file of the source tree, such as the machine's own expression file.
inline std::string sourcePath(const std::string& relative)
{
    const char* source = t52test::sourceRoot();
    if (source == nullptr)
        ADD_FAILURE() << "T52_SOURCE_DIR is not set";
    return std::string(source != nullptr ? source : ".") + "/" + relative;
}

inline std::string sourceText(const std::string& relative)
{
    std::ifstream in(sourcePath(relative), std::ios::binary);
    if (!in)
        ADD_FAILURE() << "cannot open " << relative;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The class catalog naming the expression file the emulator imports; none for an empty name.
inline std::string catalog(const std::string& importFileName)
{
    std::string entry;
    if (!importFileName.empty())
    {
        entry = "<Element TYPE=\"CClassClass\"><ClsId>70 </ClsId><Name>\"ExpressionNamespace\""
                "</Name><ArchiveName>\"Emulator.oba\"</ArchiveName><ImportFileName>\"" +
                importFileName +
                "\"</ImportFileName><ImportFileExt>\".xml\"</ImportFileExt><nextObjIds "
                "SIZE=\"1 \">2 </nextObjIds></Element>";
    }
    return "<OBJECT>\n<CLASS_CATALOG ID=\"1 \" VERSION=\"0 \">\n<CLASS_CATALOG SIZE=\"" +
           std::string(importFileName.empty() ? "0" : "1") + " \">" + entry +
           "</CLASS_CATALOG>\n</CLASS_CATALOG>\n</OBJECT>\n";
}

// The upper shaft security's clock played on the machine's safety circuit, for tests that run
// the main motor without the security: arm gives a monoflop pulse and a flip-flop pulse, as the
// security does when it arms the circuit, and then a monoflop pulse every 20 ms of the virtual
// clock keeps the circuit's motor stop control on; release stops the pulses, and the circuit
// falls back when its monoflop runs out. A pulse is ten writes of 1 and a 0. Made, used and
// deleted on one framework thread, whose message timer gives the pulses.
class CSafetyCircuitClock : public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr unsigned RETRIGGER_MS = 20;

    ~CSafetyCircuitClock() override { release(); }

    void arm()
    {
        pulse("doScMonoflopClock");
        pulse("doScFlipflopClock");
        if (!isTimerRunning() && !startPeriodicTimer(RETRIGGER_MS))
            ADD_FAILURE() << "no message timer for the safety circuit's clock";
    }
    void release()
    {
        if (isTimerRunning())
            stopTimer();
    }

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer&) override { pulse("doScMonoflopClock"); }

private:
    static void pulse(const char* name)
    {
        IOPI::IDigitalOutput* clock =
            IOPI::IDigitalOutput::castFrom(IOPI::IIOPointMGR::getInstance()->getIOPoint(name));
        ASSERT_NE(clock, nullptr) << name;
        for (int i = 0; i < 10; ++i)
            static_cast<void>(clock->write(1));
        static_cast<void>(clock->write(0));
    }
};

// The emulator manager on the virtual clock with the points, the thread manager and a thread
// "Listener" it needs. Messaging starts when the test says so: the tick waits for it.
class CPlatformFixture : public MSGITest::CMessagingFixture
{
protected:
    bool startMessaging() const override { return false; }

    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        addTestTypes();
        MSGI::CMsgTimer::initTimerSlots();
        m_folder = std::make_unique<WinTestFolder>();
        m_registry = std::make_unique<CRegistryFile>(m_folder->root + "/registry");
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        THM::CThreadMGR::createInstance();
        m_listener = std::make_unique<MSGITest::CTestThread>("Listener", 13);
    }

    // A test that keeps objects of its own deletes the emulator and the listener before them.
    void TearDown() override
    {
        dropSafetyCircuitClock();
        if (PFE::CPlatformEmulatorMGR::getInstance() != nullptr)
        {
            PFE::CPlatformEmulatorMGR::deleteInstance();
        }
        m_hostChannel.reset();
        m_listener.reset();
        THM::CThreadMGR::deleteInstance();
        IOPI::IIOPointMGR::deleteInstance();
        FSAI::IAbstractFactory::deleteInstance();
        m_folder.reset();
        m_registry.reset();
        MSGITest::CMessagingFixture::TearDown();
    }

    // The catalog entry and the expression file V:\emu\Test1.xml.
    void writeFiles(const std::string& xml, const std::string& importFileName = "emu\\\\Test")
    {
        m_folder->write("AppData/EmulatorKR7_V28.45.90_1.xml", catalog(importFileName));
        m_folder->write("AppData/V/emu/Test1.xml", xml);
    }

    // The catalog entry and the machine's own expression file V:\PFE\Machine1.xml.
    void writeMachineFiles()
    {
        m_folder->write("AppData/EmulatorKR7_V28.45.90_1.xml", catalog("PFE\\\\Machine"));
        m_folder->write("AppData/V/PFE/Machine1.xml", sourceText("data/V/PFE/Machine1.xml"));
        if (!m_hostChannel)
            m_hostChannel = std::make_unique<CHostChannelStandIn>();
    }

    // The listener's announcement, which starts the tick once messaging runs.
    void announce()
    {
        m_listener->run([] { PFE::CPlatformEmulatorMGR::getInstance()->initializeItems(nullptr); });
        OXF::waitAllIdle();
    }

    // Plays the security's clock on the machine file's safety circuit (on the listener's
    // thread): on, the emulated motor may turn; off, the circuit falls back.
    void playSafetyCircuit(bool on)
    {
        m_listener->run([&] {
            if (!m_circuitClock)
                m_circuitClock = std::make_unique<CSafetyCircuitClock>();
            if (on)
                m_circuitClock->arm();
            else
                m_circuitClock->release();
        });
    }
    // Before the emulator or the listener goes.
    void dropSafetyCircuitClock()
    {
        if (m_circuitClock)
            m_listener->run([&] { m_circuitClock.reset(); });
    }

    IOPI::IIOPoint* point(const std::string& name)
    {
        return IOPI::IIOPointMGR::getInstance()->getIOPoint(name);
    }

    std::unique_ptr<WinTestFolder> m_folder;
    std::unique_ptr<CRegistryFile> m_registry;
    std::unique_ptr<MSGITest::CTestThread> m_listener;
    std::unique_ptr<CHostChannelStandIn> m_hostChannel;
    std::unique_ptr<CSafetyCircuitClock> m_circuitClock;
};

} // namespace PFETest
