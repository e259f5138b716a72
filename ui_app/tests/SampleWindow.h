// A sample generated window for the builder's tests: every frame element, a page deck on a model
// of the logic half (minimum 5) with three pages, a list with its scroll keys, page keys, and two
// widgets bound to one public parameter. Its table is in SampleWindow.cpp, its expected tree in
// golden/sample_window.txt.
#pragma once

#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowLayout.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/IUIFActionCB.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"

#include <string>
#include <vector>

namespace samplewindow
{

// The parameter the plus key steps and the bar shows.
constexpr int SPEED_ID = PARI::TAV_BOBBIN_WINDER_SPEED;

// Logs its name on every run.
class CLogAction : public UIF::IUIFActionCB
{
public:
    CLogAction(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void execute(UIF::CUIFWidget*) override { m_log.push_back(m_name); }

private:
    std::vector<std::string>& m_log;
    const char* m_name;
};

// The logic half: the page model (minimum 5, on page 5), the rows model of the list (0 to 9),
// the "ok" action and the page's show action, each logged.
class CSampleWindow : public UICI::IUIWinAdapter
{
public:
    CSampleWindow();
    ~CSampleWindow() override;

    void close() override { log.push_back("close"); }

    static UIF::CUIFPresentationModel* pageModel(UICI::IUIWinAdapter& window);
    static UIF::CUIFPresentationModel* rowsModel(UICI::IUIWinAdapter& window);
    static UIF::IUIFActionCB* okAction(UICI::IUIWinAdapter& window);
    static UIF::IUIFActionCB* shownAction(UICI::IUIWinAdapter& window);

    std::vector<std::string> log;
    UIF::CUIFDefaultValueModel* pages;
    UIF::CUIFDefaultValueModel* rows;
};

const UICKR7::CWindowLayout& sampleLayout();

} // namespace samplewindow
