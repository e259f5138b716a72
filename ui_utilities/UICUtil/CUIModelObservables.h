// The diagnostic list of the machine's live values: once a second (from the first time a widget
// draws it) the observable registry writes every observable and every observed statechart into
// the model, which turns each into one line "name: value" (a statechart shows its state, a
// script executer its script and running command). With a name filter only the observable of
// exactly that name is kept, and the model's text is its line. A list widget shows the lines;
// touching one selects nothing. Window thread: the timer's expiry arrives there.
#pragma once

#include "runtime/MSGI/CMsgTimer.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"

#include <string>
#include <vector>

namespace UIF
{
class IUIFTextProvider;
}

namespace UICUtil
{

class CUIModelObservables : public UIF::CUIFValueModel,
                            public BTI::ITypedWriter,
                            public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    // One line of the list.
    class CObservable : public UIF::CUIFDefaultPresentationModel
    {
    public:
        explicit CObservable(std::string line) : m_line(std::move(line)) {}
        // Shows the line; made on first request.
        UIF::IUIFTextProvider* getTextProvider() override;
        const std::string& getLine() const { return m_line; }

    private:
        std::string m_line;
        UIF::TUIFRef<UIF::IUIFTextProvider> m_textProvider;
    };

    // name null or empty: every observable.
    explicit CUIModelObservables(const char* name);
    ~CUIModelObservables() override;

    float getMinimum() override { return 0.0f; }
    float getMaximum() override { return static_cast<float>(m_items.size()) - 1.0f; }
    UIF::CUIFPresentationModel* getItem(float value) override;
    float getValue() override { return -1.0f; }
    void setValue(float) override {}
    // With a filter, the line of the filtered observable; otherwise none.
    UIF::IUIFTextProvider* getTextProvider() override;
    // The first call refreshes and starts the refresh every second.
    void prepareDraw(UIF::CUIFWidget* widget) override;

    // Lets the registry write everything anew, then tells the observers.
    void refresh();
    std::size_t getItemCount() const { return m_items.size(); }

    // What the registry writes: texts and numbers become lines; the rest is ignored.
    void flush() override {}
    int getCurrentPos() override { return 0; }
    bool isOk() override { return true; }
    using BTI::ITypedWriter::write;
    ITypedWriter& write(char) override { return *this; }
    ITypedWriter& write(const char* text) override;
    ITypedWriter& write(const BTI::CByteArray&) override { return *this; }
    ITypedWriter& write(uint16_t value) override;
    ITypedWriter& write(uint32_t value) override;
    ITypedWriter& write(const std::string& value) override;
    ITypedWriter& write(int16_t value) override;
    ITypedWriter& write(int32_t value) override;
    ITypedWriter& write(float value) override;
    ITypedWriter& write(double value) override;
    ITypedWriter& write(unsigned char) override { return *this; }
    void setCurrentPos(int) override {}
    void writeBytes(const void*, int) override {}
    void writeChars(const char*, int) override {}

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;

private:
    static constexpr unsigned REFRESH_MS = 1000;

    void text(const std::string& value);
    void integer(long long value);
    void real(double value);
    void endLine();
    void releaseItems();

    std::string m_filter;
    bool m_timerStarted = false;
    std::string m_line;
    // A name was taken and its value is awaited (an unnamed statechart writes an empty name).
    bool m_named = false;
    std::vector<CObservable*> m_items;
};

} // namespace UICUtil
