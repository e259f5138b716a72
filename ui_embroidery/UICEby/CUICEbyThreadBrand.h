// The thread charts of the embroidery screen: the holder reads the chart that the catalog of the
// storage device "EmbroideryThreadCharts" presents and keeps its threads in a list, from which
// the user assigns a thread to the current colour block (stop layer) of the designs, selects a
// thread by its number, or maps every colour block of the chart's thread line to the chart
// colour nearest to it.
//
// A chart is plain text, one thread a line (a line feed or a carriage return ends a line, empty
// lines are skipped, at most 499 characters of a line are kept and the rest of it up to the next
// line end is skipped): number, thread line, colour name, unused, red, green, blue, split at
// commas, nothing trimmed, anything after the seventh field ignored. The number loses its
// leading zeros; a colour is read with "%d" and keeps its low 8 bits; a line whose blue field
// does not begin before the line's end is no thread. For instance
//
//     0020,Lumen 40,White,x,255,255,255    number "20", line "Lumen 40", colour name "White"
//
// A thread's line is its name and its colour name its brand, as a design's thread data keeps
// them; assigning a thread copies colour, name and number, never the brand.
//
// The nearest colour is the redmean distance in 32-bit integers, the earlier chart thread
// winning a tie. Made by the embroidery sub-application with its combined design (which may be
// null: then nothing is assigned, selected or mapped); deleted by its own terminate. Window
// thread, catalog callbacks included.
#pragma once

#include "embroidery/UEPI/IThreadData.h"
#include "serialisation/SERI/ISerializable.h"
#include "ui_embroidery/UICEby/IUIEbyDesignCB.h"
#include "ui_framework/UIF/CUIFColorBitmapProvider.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIBehavior.h"
#include "ui_utilities/UICUtil/CUIModelText.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UICEby
{

class CUICEbyCombinedDesign;

class CUICEbyThreadBrand : public UICUtil::CUIStorageDeviceCatalog::ICatalogCB,
                           public UICI::IUIBehavior
{
public:
    static constexpr const char* kDeviceName = "EmbroideryThreadCharts";

    // The threads of the current chart in file order, as a value model whose value is the
    // selected thread (-1 none). Observes the combined design (the current stop layer) and its
    // number entry.
    class CThreadList : public UIF::CUIFValueModel,
                        public SERI::ISerializable,
                        public IUIEbyDesignCB,
                        public UICUtil::CUIModelText::ITextCB
    {
    public:
        // One chart thread; its setters tell the thread's observers.
        class CThread : public UIF::CUIFDefaultPresentationModel, public UEPI::IThreadData
        {
        public:
            static constexpr int kSwatchWidth = 35;
            static constexpr int kSwatchHeight = 34;

            CThread() = default;
            ~CThread() override;

            // Takes a chart line (without its line end); false when it is no thread.
            bool parseLine(const char* line);

            unsigned char getColor1() override { return m_colour1; }
            unsigned char getColor2() override { return m_colour2; }
            unsigned char getColor3() override { return m_colour3; }
            const char* getName() override { return m_name.c_str(); }
            const char* getNumber() override { return m_number.c_str(); }
            const char* getBrand() override { return m_brand.c_str(); }
            void setColor1(unsigned char value) override;
            void setColor2(unsigned char value) override;
            void setColor3(unsigned char value) override;
            void setName(const char* name) override;
            void setNumber(const char* number) override;
            void setBrand(const char* brand) override;

            // A 35 x 34 swatch in the thread's colour, framed black, 4 pixels in from the left;
            // made on first use and not changed by later colour changes.
            UIF::IUIFBitmapProvider* getBitmapProvider() override;
            // "number. colour name", made on first use and kept.
            UIF::IUIFTextProvider* getTextProvider() override;

        private:
            unsigned char m_colour1 = 0;
            unsigned char m_colour2 = 0;
            unsigned char m_colour3 = 0;
            std::string m_name;
            std::string m_number;
            std::string m_brand;
            UIF::TUIFRef<UIF::CUIFColorBitmapProvider> m_swatch;
            UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_text;
        };

        // Maps every stop layer of the chart's line to its nearest chart colour.
        class CActionMapAllDesignStopLayers : public UICI::IUIAction
        {
        public:
            // A null list is a broken invariant.
            explicit CActionMapAllDesignStopLayers(CThreadList* list);
            void doExecute(int argument) override;

        private:
            CThreadList* m_list;
        };

        // The characters of a line that are kept; the rest of a longer line is skipped.
        static constexpr int kMaxLineLength = 499;

        // A null owner is a broken invariant.
        explicit CThreadList(CUICEbyThreadBrand* owner);
        ~CThreadList() override;

        float getMinimum() override { return 0.0f; }
        float getMaximum() override { return static_cast<float>(m_threads.size()) - 1.0f; }
        float getValue() override { return static_cast<float>(m_selected); }
        bool isHighlighted() override { return m_selected >= 0; }
        UIF::CUIFPresentationModel* getItem(float value) override;
        // Selects the thread and gives it to the current stop layer.
        void setValue(float value) override;

        // Every thread gone, none selected; notifies.
        void clear();
        // The chart from the stream (clear first); notifies.
        void read(SERI::IInputStreamer& streamer) override;
        void write(SERI::IOutputStreamer&) override {}
        const char* getName() const override { return "CThreadList"; }
        using UIF::CUIFValueModel::getName;
        // The entry's chart through the reader, then the current stop layer's thread selected.
        virtual void readChart(const SDDI::CReaderHandle& reader,
                               const UICUtil::CUIStorageDeviceCatalog::CEntryHandle& entry);

        void onCurrentStopLayerChanged(int previousStopLayer, int newStopLayer) override;
        // The number typed into the number entry selects the thread of that number.
        void onNumberChanged(float number) override;

        // The index of the first thread whose number is exactly the text, -1 for none.
        int findThreadByNumber(const char* number) const;
        // The thread of the current stop layer's number, when the layer is of the chart's line.
        void selectCurrentStopLayerThread();
        // Every stop layer of exactly the chart's line takes its nearest chart thread.
        void mapAllDesignStopLayers();
        // The caller takes the new action over.
        CActionMapAllDesignStopLayers* createActionMapAllDesignStopLayers();

        // The redmean distance of two colours (bytes 1 blue, 2 green, 3 red).
        static int32_t colourDistance(UEPI::IThreadData& a, UEPI::IThreadData& b);

        int getThreadCount() const { return static_cast<int>(m_threads.size()); }
        CThread* getThread(int index) const { return m_threads.at(static_cast<size_t>(index)); }
        UICUtil::CUIModelText* getNumberEntry() const { return m_numberEntry.get(); }

    private:
        // The combined design of the owner, or null.
        CUICEbyCombinedDesign* design() const;
        // A non-empty line becomes a thread when it parses.
        void takeLine(const char* line);

        int m_selected = -1;
        std::vector<CThread*> m_threads;
        CUICEbyThreadBrand* m_owner;
        UIF::TUIFRef<UICUtil::CUIModelText> m_numberEntry;
    };

    explicit CUICEbyThreadBrand(CUICEbyCombinedDesign* design);
    ~CUICEbyThreadBrand() override;

    // The catalog (a child) and the thread list, then the children's.
    bool createThings() override;
    // The catalog reports to this holder while initialised.
    void initialize(UICI::CUIConfirmationPtr handle) override;
    void deInitialize(UICI::CUIConfirmationPtr handle) override;
    bool setThread(OMThread* thread) override;
    // The children started, then the chart device asked for with its first entry visited.
    void start() override;
    // The list released, the children terminated, then the holder deletes itself.
    void terminate() override;

    // A presented chart entry is opened for reading.
    void visitEntry(const PCC::CCatalogEntryConstHandle& entry) override;
    void visitFolder(const PCC::CCatalogFolderConstHandle&) override {}
    void onReaderOpened(const SDDI::CReaderHandle& reader,
                        const UICUtil::CUIStorageDeviceCatalog::CEntryHandle& entry) override;

    UICUtil::CUIStorageDeviceCatalog* getCatalog() const { return m_catalog; }
    CThreadList* getThreadList() const { return m_threadList; }
    CUICEbyCombinedDesign* getCombinedDesign() const { return m_design; }

private:
    UICUtil::CUIStorageDeviceCatalog* m_catalog = nullptr;
    CThreadList* m_threadList = nullptr;
    CUICEbyCombinedDesign* m_design;
};

} // namespace UICEby
