// The user interface's one bitmap stream factory: every named picture, help page and help-page
// parameter is found here, and the current user-interface language lives here.
//
// A bitmap name is looked for, in this order, in the language archive (only for a name with the
// prefix "language::"), the graphics archive "ui_graphics.zip", the language archive
// "ui_language_<language>.zip", the English archive and last as a loose ".png" or ".gif" file
// the memory card brings in ("PC_CARD\AppData\"). A page is looked for in the language archive,
// the English archive, the service script archive and the card; a page that is missing but has a
// picture of its stem shows that picture, and one found nowhere shows a red "not found" line.
// Archives open lazily through the container factory and stay open until the language changes.
//
// The language follows the parameter TAV_CURRENT_LANGUAGE both ways: setLanguage asks for the
// parameter change, and a published change calls setLanguage, which does nothing for the name
// it already has, so the exchange ends after one round.
//
// A "script://" link of a help page runs here only when it names a member of one of the
// machine's own script archives; any other path is refused and traced.
//
// Window thread: the factory is made there, its parameter receiver delivers there, and the
// loadable bitmaps and the help panel call it from there.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "persistence/FSAI/IReader.h"
#include "serialisation/SERI/IFileContainer.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_utilities/UICI/IUIBehavior.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace UIF
{
class CUIFSimpleTextProvider;
}

namespace UICI
{
class CUIParameters;
}

namespace UICUtil
{

class CUIBitmapStreamFactory
    : public UIF::IUIFBitmapStreamFactory,
      public UICI::IUIBehavior,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
public:
    static constexpr const char* GRAPHICS_ARCHIVE = "ui_graphics.zip";
    static constexpr const char* LANGUAGE_PREFIX = "ui_language_";
    static constexpr const char* SERVICE_SCRIPTS = "servicescriptsstandard.zip";
    // A page larger than this is not shown.
    static constexpr int32_t MAX_PAGE_SIZE = 1 << 20;
    static constexpr int MISSING_WIDTH = 46;
    static constexpr int MISSING_HEIGHT = 29;

    // The bytes of one opened picture for the bitmap decoders. The size is measured once, when
    // the reader is taken.
    class CStreamReader : public UIF::CUIFStreamedBitmapProvider::IStreamReader
    {
    public:
        // type: "png", "bmp" or "gif". An empty or failed reader gives size 0 and no bytes.
        // lasting: a member of an archive the factory holds open.
        CStreamReader(const RcPtr<FSAI::IReader>& reader, const std::string& type,
                      bool lasting = false);
        int getSize() override { return m_size; }
        std::string getType() override { return m_type; }
        int read(uint8_t* buffer, int count) override;
        bool isLasting() override { return m_lasting; }

    private:
        RcPtr<FSAI::IReader> m_reader;
        int m_size = 0;
        std::string m_type;
        bool m_lasting = false;
    };

    // The installed languages, one item per language archive of the data folder, for a
    // language choice. The value is the index of the current language; setting it changes the
    // language of the registered factory.
    class CModelLanguages : public UIF::CUIFValueModel
    {
    public:
        class CLanguagePresentationModel : public UIF::CUIFDefaultPresentationModel
        {
        public:
            CLanguagePresentationModel(const std::string& fileName, const std::string& displayName);
            ~CLanguagePresentationModel() override;
            UIF::IUIFTextProvider* getTextProvider() override;
            const std::string& getFileName() const { return m_fileName; }
            const std::string& getDisplayName() const { return m_displayName; }

        private:
            std::string m_fileName;
            std::string m_displayName;
            UIF::CUIFSimpleTextProvider* m_text = nullptr;
        };

        ~CModelLanguages() override;
        float getMaximum() override;
        float getMinimum() override { return 0.0f; }
        UIF::CUIFPresentationModel* getItem(float value) override;
        float getValue() override;
        void setValue(float value) override;

        // The display name of a language archive's file name; empty when the name is no
        // language archive ("ui_language_" + language + ".zip", the language not empty).
        static std::string displayNameOf(const std::string& fileName);

    private:
        void build();

        int m_selected = -1;
        std::vector<CLanguagePresentationModel*> m_languages;
    };

    // Shows the picture whose name is a prefix and a parameter's value (directly, or the text
    // of a model of it): selected while there is no such picture, visible while there is a text.
    class CModelParamToBitmap
        : public UIF::CUIFPresentationModel,
          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
          public UIF::CUIFModelCB
    {
    public:
        CModelParamToBitmap(int parameterId, const std::string& prefix);
        CModelParamToBitmap(UIF::CUIFModel* source, const std::string& prefix);
        ~CModelParamToBitmap() override;

        UIF::IUIFBitmapProvider* getBitmapProvider() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        const char* getName() override { return nullptr; }
        bool isSelected() override { return getBitmapProvider() == nullptr; }
        bool isVisible() override { return getTextProvider() != nullptr; }
        void receive(const PARI::CMsgPARParameterChanged& message) override;
        void modelChanged(UIF::CUIFModel* model) override;

    private:
        void changed();

        int m_parameterId = -1;
        UIF::TUIFRef<UIF::CUIFModel> m_source;
        std::string m_prefix;
        UIF::TUIFRef<UIF::IUIFBitmapProvider> m_bitmap;
        UIF::TUIFRef<UIF::IUIFTextProvider> m_text;
    };

    // Registers itself as the process's factory; a second factory is a broken invariant.
    CUIBitmapStreamFactory();
    // Releases the archives and unregisters itself.
    ~CUIBitmapStreamFactory() override;

    UIF::CUIFValueModel* createLanguageModel() override;
    UIF::IUIFTextProvider* getPageText(const char* page) override;
    UIF::CUIFValueModel* getParameterModel(const char* key) override;
    const uint8_t* getMissingBitmapStream(const char* name, int32_t& length) override;
    IStreamReader* openStream(const char* name) override;
    bool exists(const char* name) override;
    void runScript(const char* path) override;
    void setLanguage(const char* language) override;

    bool createThings() override;
    void terminate() override;
    bool setThread(OMThread* thread) override;
    void start() override;
    void initialize(UICI::CUIConfirmationPtr handle) override;
    void deInitialize(UICI::CUIConfirmationPtr handle) override;

    void receive(const PARI::CMsgPARParameterChanged& message) override;

    const std::string& getLanguage() const { return m_language; }

    // Whether a script link may run the path: a member of one of the machine's script archives
    // ("startupscripts.zip|calib.xml"), the member a bare name.
    static bool isRunnableScript(const std::string& path);
    // Whether a name may be looked for as a file of the card: no folder, drive or "..".
    static bool isPlainName(const std::string& name);
    // The built-in picture of a bitmap that cannot be had: 46 x 29, run-length coded, index 252
    // on which the words "missing" and "image!" stand in index 0 (transparent).
    static const PegBitmap& getMissingBitmap();

private:
    // The archive into its slot unless it is open; false when it does not open.
    static bool openArchive(RcPtr<SERI::IFileContainer>& slot, const std::string& name);
    // The language archive of that name into its slot (another one open there goes first).
    bool openLanguageArchive(const std::string& name);
    // member + ".png", ".bmp", ".gif" in the archive.
    static IStreamReader* findInArchive(RcPtr<SERI::IFileContainer>& archive,
                                        const std::string& member);
    static IStreamReader* openLooseFile(const std::string& member);
    // A picture stem + ".png", ".gif", ".bmp" in the archive as an image page.
    static UIF::IUIFTextProvider* findPagePicture(RcPtr<SERI::IFileContainer>& archive,
                                                  const std::string& stem);
    static UIF::IUIFTextProvider* imageBody(const std::string& source);
    static UIF::IUIFTextProvider* readPage(const std::string& name, RcPtr<FSAI::IReader>& reader);
    std::string languageArchive(bool mapUndefined) const;

    std::string m_language = "English";
    // The page last asked for, to name the page of a refused script link.
    std::string m_lastPage;
    RcPtr<SERI::IFileContainer> m_graphics;
    RcPtr<SERI::IFileContainer> m_english;
    RcPtr<SERI::IFileContainer> m_languageArchive;
    std::string m_languageArchiveName;
    // The parameter models of help pages, made on first use.
    std::unique_ptr<UICI::CUIParameters> m_parameters;
};

} // namespace UICUtil
