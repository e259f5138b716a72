// The one place through which names become byte streams: bitmaps by name, the built-in
// missing-bitmap picture, and the help pages, parameters, scripts and languages of the HTML
// panel. One factory is registered for the process (the UI utilities' factory registers itself
// when it is made). Window thread only.
#pragma once

#include <cstdint>
#include <string>

namespace UIF
{

class CUIFValueModel;
class IUIFTextProvider;

class IUIFBitmapStreamFactory
{
public:
    // An opened bitmap stream: the PNG, GIF or BMP file alone, its kind named by getType.
    class IStreamReader
    {
    public:
        virtual ~IStreamReader() = default;
        virtual int getSize() = 0;
        // "png", "gif" or "bmp".
        virtual std::string getType() = 0;
        // Fills buffer with at most count bytes: how many it delivered, 0 at the end or on a
        // failure.
        virtual int read(uint8_t* buffer, int count) = 0;
        // Whether the same name gives the same bytes for as long as this factory is registered
        // and its language stays (a member of an archive it holds open), so that its decoded
        // picture may be kept for the next provider of that name.
        virtual bool isLasting() { return false; }
    };

    virtual ~IUIFBitmapStreamFactory() = default;

    virtual CUIFValueModel* createLanguageModel() = 0;
    virtual IUIFTextProvider* getPageText(const char* page);
    virtual CUIFValueModel* getParameterModel(const char* key);
    // A tagged stream of the picture shown for a bitmap that cannot be had; the factory keeps
    // the bytes.
    virtual const uint8_t* getMissingBitmapStream(const char* name, int32_t& length) = 0;
    // A new reader the caller owns, or null.
    virtual IStreamReader* openStream(const char* name) = 0;
    virtual bool exists(const char* name) = 0;
    virtual void runScript(const char* path);
    virtual void setLanguage(const char* language) = 0;
};

// The process-wide factory (null: none).
void setBitmapStreamFactory(IUIFBitmapStreamFactory* factory);
IUIFBitmapStreamFactory* getBitmapStreamFactory();

} // namespace UIF
