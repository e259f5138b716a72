// A setting chosen from a list that is itself a parameter: one public parameter holds the possible
// values (strings or integers), another the chosen one. For list and card-deck widgets the model's
// value is the index of the chosen element and its items present the elements, each as the
// picture named prefix + element when the bitmap factory has one, as text otherwise. Choosing an
// item asks the parameter's owner for the change; the value follows when the owner publishes it.
// A change of the list parameter rebuilds the items. Window thread: the receiver belongs to the
// thread that makes the model.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFValueModel.h"

#include <string>
#include <vector>

namespace UIF
{
class IUIFBitmapProvider;
class IUIFTextProvider;
} // namespace UIF

namespace UICUtil
{

class CUIModelVectorParam : public UIF::CUIFValueModel,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    // One element: the value parameter it would set, shown by picture or text.
    class CVectorItemModel : public UIF::CUIFDefaultPresentationModel
    {
    public:
        // prefix null: no name and no picture; the owner outlives its items.
        CVectorItemModel(PARI::CParameterPtr element, const std::string* prefix);

        // prefix + element text; empty without a prefix.
        const char* getName() override;
        // The picture of the name when the registered bitmap factory has it; made on first need.
        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        // The element's text, unless a picture is shown.
        UIF::IUIFTextProvider* getTextProvider() override;

        const PARI::CParameterPtr& getElement() const { return m_element; }

    private:
        bool elementText(std::string& text) const;

        PARI::CParameterPtr m_element;
        const std::string* m_prefix;
        std::string m_name;
        UIF::TUIFRef<UIF::IUIFBitmapProvider> m_bitmapProvider;
        UIF::TUIFRef<UIF::IUIFTextProvider> m_textProvider;
    };

    // Ids of -1 are broken invariants; prefix and filter may be null. The filter is a list of the
    // allowed string elements framed by commas (",A,C,"); empty allows all.
    CUIModelVectorParam(int listParameterId, int valueParameterId, const char* itemNamePrefix,
                        const char* filter);
    ~CUIModelVectorParam() override;

    float getMinimum() override { return 0.0f; }
    float getMaximum() override;
    UIF::CUIFPresentationModel* getItem(float value) override;
    // The index of the item equal to the published value; -1 without one.
    float getValue() override;
    // Asks for the element of index value (when there is one); tells the observers in any case.
    void setValue(float value) override;

    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override;

private:
    void buildItems();
    void releaseItems();

    int m_valueParameterId;
    std::string m_filter;
    std::string m_itemNamePrefix;
    int m_listParameterId;
    std::vector<CVectorItemModel*> m_items;
};

} // namespace UICUtil
