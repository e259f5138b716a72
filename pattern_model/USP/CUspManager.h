// The package manager of the stitch-pattern package: the one object through which the sewing
// controller creates, connects and reaches the package's singletons (error table and error
// manager, element default factory, machine default factory, operand factory, element factory,
// edit command factory, processor, tree editor and packer).
//
// Building the package creates every singleton and hands each its partners; shutting it down
// destroys them in a fixed order. A singleton found missing when it is asked for (after
// destroy, or destroyed on its own) is never handed out unconnected: its getInstance calls
// wirePackage, which builds the whole package again (the manager too when there is none) or
// reconnects it. Nothing is locked: the package is built, used and torn down on the sewing
// controller's thread.
#pragma once

namespace USP
{

class IElementDefaultFactory;
class IElementFactory;
class IElementTreeEditor;
class IElementTreePacker;
class IErrorManager;
class IMachineDefaultFactory;
class IOperandFactory;
class IProcessor;

class CUspManager
{
public:
    static void create();
    static CUspManager* getInstance();
    static void destroy();
    static bool exists() { return s_instance != nullptr; }
    // Creates and connects whatever of the package is missing; does nothing while the package
    // is being built or shut down.
    static void wirePackage();

    virtual ~CUspManager() = default;
    CUspManager(const CUspManager&) = delete;
    CUspManager& operator=(const CUspManager&) = delete;

    IElementDefaultFactory* getElementDefaultFactory();
    IElementFactory* getElementFactory();
    IElementTreeEditor* getTreeEditor();
    IElementTreePacker* getPacker();
    IErrorManager* getErrorManager();
    IMachineDefaultFactory* getMachineDefaultFactory();
    IOperandFactory* getOperandFactory();
    IProcessor* getProcessor();

private:
    CUspManager() = default;

    void initialize();
    void shutdown();

    static CUspManager* s_instance;
    static bool s_busy;
};

} // namespace USP
