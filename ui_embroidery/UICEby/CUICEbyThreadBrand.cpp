// The thread charts: the holder's phases and catalog callbacks, the chart reader, the selection
// by stop layer and by number, and the nearest-colour mapping. Window thread.
#include "ui_embroidery/UICEby/CUICEbyThreadBrand.h"

#include "embroidery/UEPI/IStopLayer.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/PCCHandles.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFPlacement.h"
#include "ui_utilities/UICI/CUIThingContainer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace UICEby
{

namespace
{

// The chart's field that ends a thread line (blue); fields after it are not looked at.
constexpr int kLastField = 6;

// "%d" of the field, its low 8 bits; 0 when it does not read as a number.
unsigned char colourByte(const std::string& field)
{
    int value = 0;
    if (std::sscanf(field.c_str(), "%d", &value) != 1)
        value = 0;
    // Values outside 0 to 255 wrap instead of being clipped: 300 gives 44 and -1 gives 255.
    return static_cast<unsigned char>(static_cast<unsigned int>(value) & 0xFFu);
}

} // namespace

// ---- the thread

CUICEbyThreadBrand::CThreadList::CThread::~CThread() = default;

// Cuts the line at each comma, with no quoting: 0 number, 1 name, 2 brand, 4 red, 5 green, 6 blue;
// field 3 is not used. "0042,Rayon,Brand,x,200,100,50" gives number 42 and the colour 200, 100,
// 50. A refused line leaves the members untouched.
bool CUICEbyThreadBrand::CThreadList::CThread::parseLine(const char* line)
{
    std::string fields[kLastField + 1];
    int field = 0;
    const char* p = line;
    for (; *p != '\0' && field <= kLastField; ++p)
    {
        if (*p == ',')
        {
            ++field;
            continue;
        }
        fields[field] += *p;
    }
    // Blue must begin before the line's end: a sixth comma at the very end gives no thread.
    if (field < kLastField || (field == kLastField && fields[kLastField].empty()))
        return false;
    const std::string& number = fields[0];
    const size_t first = number.find_first_not_of('0');
    // Leading zeros go so that the text equals what onNumberChanged prints from a number: "0042"
    // is found as 42.
    m_number = first == std::string::npos ? std::string() : number.substr(first);
    m_name = fields[1];
    m_brand = fields[2];
    m_colour3 = colourByte(fields[4]);
    m_colour2 = colourByte(fields[5]);
    m_colour1 = colourByte(fields[6]);
    return true;
}

void CUICEbyThreadBrand::CThreadList::CThread::setColor1(unsigned char value)
{
    m_colour1 = value;
    notifyObservers();
}

void CUICEbyThreadBrand::CThreadList::CThread::setColor2(unsigned char value)
{
    m_colour2 = value;
    notifyObservers();
}

void CUICEbyThreadBrand::CThreadList::CThread::setColor3(unsigned char value)
{
    m_colour3 = value;
    notifyObservers();
}

void CUICEbyThreadBrand::CThreadList::CThread::setName(const char* name)
{
    m_name = name != nullptr ? name : "";
    notifyObservers();
}

void CUICEbyThreadBrand::CThreadList::CThread::setNumber(const char* number)
{
    m_number = number != nullptr ? number : "";
    notifyObservers();
}

void CUICEbyThreadBrand::CThreadList::CThread::setBrand(const char* brand)
{
    m_brand = brand != nullptr ? brand : "";
    notifyObservers();
}

UIF::IUIFBitmapProvider* CUICEbyThreadBrand::CThreadList::CThread::getBitmapProvider()
{
    // Made on the first request and kept by the thread; later calls return the same object.
    if (!m_swatch)
    {
        m_swatch = new UIF::CUIFColorBitmapProvider(
            UIF::CUIFColor(m_colour3, m_colour2, m_colour1), UIF::CUIFColor(0, 0, 0),
            UIF::CUIFPlacement(UIF::CUIFPlacement::eLeft, 4, UIF::CUIFPlacement::eMiddle, 0, true));
        m_swatch->setSize(kSwatchWidth, kSwatchHeight);
    }
    return m_swatch.get();
}

UIF::IUIFTextProvider* CUICEbyThreadBrand::CThreadList::CThread::getTextProvider()
{
    if (!m_text)
    {
        const std::string text = m_number + ". " + m_brand;
        m_text = new UIF::CUIFSimpleTextProvider(text.c_str(), true);
    }
    return m_text.get();
}

// ---- the action

CUICEbyThreadBrand::CThreadList::CActionMapAllDesignStopLayers::CActionMapAllDesignStopLayers(
    CThreadList* list)
    : m_list(list)
{
    TCSI_ASSERT(list != nullptr);
}

void CUICEbyThreadBrand::CThreadList::CActionMapAllDesignStopLayers::doExecute(int)
{
    m_list->mapAllDesignStopLayers();
}

// ---- the list

CUICEbyThreadBrand::CThreadList::CThreadList(CUICEbyThreadBrand* owner) : m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr);
    m_threads.reserve(50);
    if (CUICEbyCombinedDesign* combined = design())
        combined->addDesignCB(this);
    m_numberEntry = new UICUtil::CUIModelText();
    m_numberEntry->addTextCB(this);
}

// Both registrations are taken back first, since the design and the number entry would otherwise
// go on calling a dead list. The design is reached through the owner, which must therefore still
// exist here.
CUICEbyThreadBrand::CThreadList::~CThreadList()
{
    if (CUICEbyCombinedDesign* combined = design())
        combined->removeDesignCB(this);
    m_numberEntry->removeTextCB(this);
    m_numberEntry = nullptr;
    clear();
}

CUICEbyCombinedDesign* CUICEbyThreadBrand::CThreadList::design() const
{
    return m_owner->getCombinedDesign();
}

UIF::CUIFPresentationModel* CUICEbyThreadBrand::CThreadList::getItem(float value)
{
    const int index = static_cast<int>(value);
    // The sign is tested on the float, because -0.5 truncates to index 0 and would pass as the
    // first thread.
    if (value < 0.0f || index >= getThreadCount())
        return nullptr;
    return m_threads[static_cast<size_t>(index)];
}

// Selecting a thread also gives it to the current stop layer, unlike onNumberChanged, which only
// moves the selection. An index outside the chart, such as -1, is kept as the selection but leaves
// the layer alone.
void CUICEbyThreadBrand::CThreadList::setValue(float value)
{
    m_numberEntry->setText("");
    m_selected = static_cast<int>(value);
    CUICEbyCombinedDesign* combined = design();
    if (combined != nullptr && m_selected >= 0 && m_selected < getThreadCount())
    {
        if (UEPI::IStopLayer* layer = combined->getCurrentStopLayer())
            combined->setStopLayerThread(layer, m_threads[static_cast<size_t>(m_selected)]);
    }
    notifyObservers();
}

// The list holds one reference on each thread, taken in takeLine, and gives it back here. Old
// indices mean nothing afterwards, so the selection goes to -1 before the observers are told.
void CUICEbyThreadBrand::CThreadList::clear()
{
    for (CThread* thread : m_threads)
        thread->release();
    m_threads.clear();
    m_selected = -1;
    notifyObservers();
}

void CUICEbyThreadBrand::CThreadList::takeLine(const char* line)
{
    // A CR LF pair closes a line twice, and the second, empty one ends here.
    if (*line == '\0')
        return;
    auto* thread = new CThread();
    // The reference comes before parsing, so that release can end a thread whose line is refused.
    thread->addRef();
    if (thread->parseLine(line))
        m_threads.push_back(thread);
    else
        thread->release();
}

// Replaces the whole chart. The observers are told twice, by clear with the list empty and at the
// end with the new threads; a stream that fails midway leaves the threads read so far.
void CUICEbyThreadBrand::CThreadList::read(SERI::IInputStreamer& streamer)
{
    clear();
    // One character at a time: a line end of either kind closes the line, and what a long line
    // holds beyond the buffer is passed over up to its end.
    char line[kMaxLineLength + 1] = {};
    int length = 0;
    char c = 0;
    while (streamer.isOk() && streamer.readChars(&c, 1) == 1)
    {
        if (c == '\n' || c == '\r')
        {
            line[length] = '\0';
            takeLine(line);
            length = 0;
        }
        else if (length < kMaxLineLength)
        {
            line[length++] = c;
        }
    }
    // The last line may lack a line end; if it had one, the buffer is empty here and takeLine
    // passes it by.
    line[length] = '\0';
    takeLine(line);
    notifyObservers();
}

// The reader is handed the list as the object to fill through read. A null reader leaves the old
// chart in place. The selection is looked up again at the end because read resets it to -1.
void CUICEbyThreadBrand::CThreadList::readChart(
    const SDDI::CReaderHandle& reader, const UICUtil::CUIStorageDeviceCatalog::CEntryHandle&)
{
    m_numberEntry->setText("");
    if (!reader.isNull())
        reader->readObject(this);
    selectCurrentStopLayerThread();
}

void CUICEbyThreadBrand::CThreadList::onCurrentStopLayerChanged(int, int)
{
    selectCurrentStopLayerThread();
}

void CUICEbyThreadBrand::CThreadList::onNumberChanged(float number)
{
    char text[16];
    // The fraction is cut off, so 42.9 looks for "42"; a 32-bit int needs at most 11 characters
    // and the terminator.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(number));
    m_selected = findThreadByNumber(text);
    notifyObservers();
}

// Compares text, not values; of several threads with the same number the first one wins.
int CUICEbyThreadBrand::CThreadList::findThreadByNumber(const char* number) const
{
    for (size_t i = 0; i < m_threads.size(); ++i)
        if (std::strcmp(m_threads[i]->getNumber(), number) == 0)
            return static_cast<int>(i);
    return -1;
}

// Finds the chart's thread that the current stop layer already uses, without changing the layer.
// With no design, an empty chart or no layer the selection stays as it was.
void CUICEbyThreadBrand::CThreadList::selectCurrentStopLayerThread()
{
    CUICEbyCombinedDesign* combined = design();
    if (combined == nullptr || m_threads.empty())
        return;
    UEPI::IStopLayer* layer = combined->getCurrentStopLayer();
    if (layer == nullptr)
        return;
    m_selected = -1;
    UEPI::IThreadData* thread = layer->getThreadData();
    const std::string chart = m_threads.front()->getName();
    const std::string own = thread->getName();
    const bool sameIgnoringCase =
        chart.size() == own.size() &&
        std::equal(chart.begin(), chart.end(), own.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        });
    // The names match when they are equal in any case or when the layer's name, case kept, begins
    // the chart's: "Rayon" fits the chart "Rayon 40", "rayon" does not.
    if (sameIgnoringCase || chart.compare(0, own.size(), own) == 0)
    {
        m_selected = findThreadByNumber(thread->getNumber());
        notifyObservers();
    }
}

// Squared difference weighted by the mean red: the redder the pair, the more red counts and the
// less blue, while green has the fixed weight 4. For 200, 100, 50 against 190, 100, 60 the mean is
// 195 and the result 276 + 0 + 223 = 499. Even 767 * 255 * 255 fits in 32 bits. No square root is
// taken, so the result serves for comparing, not as a length.
int32_t CUICEbyThreadBrand::CThreadList::colourDistance(UEPI::IThreadData& a, UEPI::IThreadData& b)
{
    const int32_t red = (int32_t{a.getColor3()} + int32_t{b.getColor3()}) / 2;
    const int32_t dR = int32_t{a.getColor3()} - int32_t{b.getColor3()};
    const int32_t dG = int32_t{a.getColor2()} - int32_t{b.getColor2()};
    const int32_t dB = int32_t{a.getColor1()} - int32_t{b.getColor1()};
    return (((512 + red) * dR * dR) >> 8) + 4 * dG * dG + (((767 - red) * dB * dB) >> 8);
}

// Gives each stop layer whose thread name equals the chart's exactly the chart thread nearest in
// colour; the other layers keep theirs. The looser name match of selectCurrentStopLayerThread does
// not apply here.
void CUICEbyThreadBrand::CThreadList::mapAllDesignStopLayers()
{
    CUICEbyCombinedDesign* combined = design();
    if (combined == nullptr || m_threads.empty())
        return;
    const std::string chart = m_threads.front()->getName();
    const int count = combined->getStopLayerCount();
    for (int i = 0; i < count; ++i)
    {
        UEPI::IStopLayer* layer = combined->getStopLayer(i);
        if (layer == nullptr || chart != layer->getThreadData()->getName())
            continue;
        UEPI::IThreadData& own = *layer->getThreadData();
        size_t nearest = 0;
        int32_t best = colourDistance(own, *m_threads[0]);
        for (size_t t = 1; t < m_threads.size(); ++t)
        {
            const int32_t distance = colourDistance(own, *m_threads[t]);
            // Strictly less, so of equally near threads the first in the chart stays.
            if (distance < best)
            {
                best = distance;
                nearest = t;
            }
        }
        combined->setStopLayerThread(layer, m_threads[nearest]);
        // The selection follows the current layer, so the results of the other layers do not move
        // it.
        if (i == combined->getCurrentStopLayerIndex())
        {
            m_selected = static_cast<int>(nearest);
            notifyObservers();
        }
    }
}

CUICEbyThreadBrand::CThreadList::CActionMapAllDesignStopLayers*
CUICEbyThreadBrand::CThreadList::createActionMapAllDesignStopLayers()
{
    return new CActionMapAllDesignStopLayers(this);
}

// ---- the holder

CUICEbyThreadBrand::CUICEbyThreadBrand(CUICEbyCombinedDesign* design) : m_design(design) {}

CUICEbyThreadBrand::~CUICEbyThreadBrand()
{
    if (m_threadList != nullptr)
        m_threadList->release();
}

bool CUICEbyThreadBrand::createThings()
{
    m_catalog = new UICUtil::CUIStorageDeviceCatalog(nullptr);
    getContainer()->add(static_cast<UICI::IUIBehavior*>(m_catalog));
    m_threadList = new CThreadList(this);
    m_threadList->addRef();
    return UICI::IUIBehavior::createThings();
}

void CUICEbyThreadBrand::initialize(UICI::CUIConfirmationPtr handle)
{
    // The callback is in place before start acquires the device, so that the catalog's answer
    // finds this holder.
    m_catalog->setCatalogCB(this);
    UICI::IUIBehavior::initialize(handle);
}

void CUICEbyThreadBrand::deInitialize(UICI::CUIConfirmationPtr handle)
{
    m_catalog->setCatalogCB(nullptr);
    UICI::IUIBehavior::deInitialize(handle);
}

bool CUICEbyThreadBrand::setThread(OMThread* thread)
{
    return getContainer()->setThread(thread);
}

void CUICEbyThreadBrand::start()
{
    getContainer()->start();
    // The first chart of the device is presented (node index 1, counted from 1).
    const PARI::CParameterPtr first(
        new PARI::CParameter(PARI::TAV_CATALOG_NODE_INDEX, new PARI::CVariant(int32_t{1})));
    m_catalog->acquireDevice(kDeviceName, first, true);
}

void CUICEbyThreadBrand::terminate()
{
    // The list reaches its design through this holder, so it is let go while the holder still
    // exists. The null keeps the destructor from releasing it again and makes onReaderOpened pass
    // by.
    if (m_threadList != nullptr)
    {
        m_threadList->release();
        m_threadList = nullptr;
    }
    // The catalog may go with the children: it reports to nobody from now on.
    if (m_catalog != nullptr && m_catalog->getCatalogCB() == this)
        m_catalog->setCatalogCB(nullptr);
    UICI::IUIBehavior::terminate();
    m_catalog = nullptr;
    // The holder deletes itself, so it has to be made with new, and no member may be touched after
    // this.
    delete this;
}

// A chart's way into the list: the entry is opened here, its reader arrives in onReaderOpened, and
// readChart fills the list from it.
void CUICEbyThreadBrand::visitEntry(const PCC::CCatalogEntryConstHandle& entry)
{
    openEntryReader(PCC::writable(entry));
}

void CUICEbyThreadBrand::onReaderOpened(const SDDI::CReaderHandle& reader,
                                        const UICUtil::CUIStorageDeviceCatalog::CEntryHandle& entry)
{
    if (m_threadList != nullptr)
        m_threadList->readChart(reader, entry);
}

} // namespace UICEby
