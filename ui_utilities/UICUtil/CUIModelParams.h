// The list of every public parameter key, in the key table's alphabetical order, for the
// system-mode window's diagnostic page: each row shows the key's name with the number of its live
// parameter objects and its current value, greyed out while the key has no value. Choosing a row
// edits the parameter in a message box and, when confirmed, asks for the change and for the
// parameter sets to be stored. Window thread: the rows' receivers belong to it.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"

namespace UIF
{
class IUIFTextProvider;
}

namespace UICUtil
{

class CUIModelParams : public UIF::CUIFValueModel,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                       public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender
{
public:
    // One row: follows its parameter's changes.
    class CParamItemModel : public UIF::CUIFDefaultPresentationModel,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
    {
    public:
        static constexpr int VALUE_LENGTH = 30;

        explicit CParamItemModel(int id);

        // The value text (at most 30 characters).
        UIF::IUIFTextProvider* getTextProvider() override;
        // The parameter has a value.
        bool isEnabled() override;
        // Gives the widget its label and greys the label while the key has no value (70 while a
        // parameter object exists, 180 when none does).
        void prepareDraw(UIF::CUIFWidget* widget) override;

        using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
        void receive(const PARI::CMsgPARParameterChanged& message) override;

        int getId() const { return m_id; }
        const char* getLabel() const { return m_label; }
        const char* getValueText() const { return m_value; }
        // The label of the id now: "name(count)", or "name(count/peak)" once the peak exceeds 100.
        static void formatLabel(int id, char* label, std::size_t size);

    private:
        void refreshValue();

        int m_id;
        // The longest key name with two counts of the parameter pool fits.
        char m_label[96] = "";
        char m_value[VALUE_LENGTH + 1] = "";
        bool m_valueRead = false;
        UIF::TUIFRef<UIF::IUIFTextProvider> m_labelProvider;
        UIF::TUIFRef<UIF::IUIFTextProvider> m_valueProvider;
    };

    float getMaximum() override;
    float getMinimum() override { return 0.0f; }
    // Nothing is ever selected.
    float getValue() override { return -1.0f; }
    // A new row (count 0) for the key at the index; none outside the table.
    UIF::CUIFPresentationModel* getItem(float value) override;
    // Edits the key at the index; a confirmed edit is sent, then the settings are stored.
    void setValue(float value) override;

private:
    // The id of the key at the index, or -1.
    static int idAt(float value);
};

} // namespace UICUtil
