// The model of a list of command scripts: the members of one container file (a script archive
// such as "startupscripts.zip") that match a pattern, listed once at construction, each an item
// with its picture (the member's ".png" beside it) and a status line. Selecting an item with
// run on select starts its script, or stops it ("$abort") when it runs; one script runs at a
// time, so touching another item while one runs does nothing. Two companion models follow the
// selected item: one shows it (picture, text, running state), one starts and stops it as a
// switch from 0 to 1.
//
// Window thread: the scripts run on the window thread's statechart thread, which calls the items
// back, and the script output messages arrive there.
#pragma once

#include "scripts/CMDI/CCmdExecuter.h"
#include "scripts/CMDI/CMsgCMDOutput.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFValueModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF
{
class CUIFSimpleTextProvider;
class CUIFStreamedBitmapProvider;
} // namespace UIF

namespace UICUtil
{

class CUIModelFileContainer : public UIF::CUIFValueModel, public UIF::CUIFModelCB
{
public:
    static constexpr const char* RUNNING_TEXT = "Running. Press to stop";
    static constexpr const char* LOAD_FAILED_TEXT = "Failed to Load: ";
    static constexpr size_t DISPLAY_LENGTH = 99;

    // One member: idle, or running its script (an executer, the session id, a reference on
    // itself held until the script ends).
    class CFile : public UIF::CUIFDefaultPresentationModel,
                  public CMDI::CCmdExecuter::ICmdExecuterCB,
                  public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver
    {
    public:
        // path: container name, "|", member name.
        CFile(const std::string& path, const std::string& name);
        // Ends a script that still runs.
        ~CFile() override;

        UIF::IUIFTextProvider* getTextProvider() override;
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        bool isSelected() override { return isRunning(); }

        // Starts the script when idle; asks a running one to stop.
        void toggleRun();
        bool isRunning() const { return m_executer != nullptr; }
        const std::string& getStatus() const { return m_status; }
        const std::string& getMemberName() const { return m_name; }
        const std::string& getPath() const { return m_path; }

        void scriptFailed() override { scriptEnded(); }
        void scriptSuccessful() override { scriptEnded(); }
        void receive(const CMDI::CMsgCMDOutput& message) override;

    private:
        void scriptEnded();

        std::string m_status;
        int32_t m_sessionId = 0;
        std::string m_name;
        std::string m_path;
        char m_display[DISPLAY_LENGTH + 1] = {};
        CMDI::CCmdExecuter* m_executer = nullptr;
        UIF::CUIFSimpleTextProvider* m_text = nullptr;
        UIF::CUIFStreamedBitmapProvider* m_picture = nullptr;
    };

    // Shows the selected file: its providers and running state, visible while one is selected.
    class CModelSelectedFile : public UIF::CUIFDefaultPresentationModel
    {
    public:
        explicit CModelSelectedFile(CUIModelFileContainer* container) : m_container(container) {}
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        bool isSelected() override;
        bool isVisible() override;

    private:
        friend class CUIModelFileContainer;
        CUIModelFileContainer* m_container;
    };

    // 1 while the selected file's script runs; setting the other value starts or stops it.
    class CModelStartStopScript : public UIF::CUIFValueModel
    {
    public:
        explicit CModelStartStopScript(CUIModelFileContainer* container) : m_container(container) {}
        float getValue() override;
        float getMinimum() override { return 0.0f; }
        float getMaximum() override { return 1.0f; }
        bool isEnabled() override;
        bool isHighlighted() override { return getValue() == 1.0f; }
        void setValue(float value) override;

    private:
        friend class CUIModelFileContainer;
        CUIModelFileContainer* m_container;
    };

    // Lists the matching members at once; a container that does not open gives an empty list.
    CUIModelFileContainer(const std::string& containerName, const std::string& pattern);
    ~CUIModelFileContainer() override;

    void setRunOnSelect() { m_runOnSelect = true; }
    // asModel: the selected-file model (made on the first call); otherwise the selected file, or
    // null when the selection lies outside the list.
    UIF::CUIFPresentationModel* getSelectedFile(bool asModel);
    CModelStartStopScript* getStartStopModel();
    // The selected member's name (the item at getValue), empty when none.
    void getSelectedName(std::string& out);

    float getValue() override { return static_cast<float>(m_selected); }
    float getMinimum() override { return 0.0f; }
    float getMaximum() override { return static_cast<float>(m_files.size()) - 1.0f; }
    UIF::CUIFPresentationModel* getItem(float value) override;
    void setValue(float value) override;
    void modelChanged(UIF::CUIFModel* model) override;

    size_t getFileCount() const { return m_files.size(); }
    // The selected file, or null.
    CFile* findSelectedFile() const { return selectedFile(); }
    const std::string& getContainerName() const { return m_containerName; }

private:
    void list();
    void dropFiles();
    CFile* selectedFile() const;
    void notifyAll();

    std::string m_containerName;
    std::string m_pattern;
    bool m_runOnSelect = false;
    int m_selected = -1;
    std::vector<CFile*> m_files;
    CModelSelectedFile* m_selectedModel = nullptr;
    CModelStartStopScript* m_startStopModel = nullptr;
};

} // namespace UICUtil
