/*
 * Drives one printer chosen from a list made of Qt's print queues and, when offered, a PDF file
 * printer as its last entry. The chosen queue is a QPrinter, rebuilt by Select. Its settings are
 * kept as a device mode with DM_ field flags, read from the QPrinter and written back by
 * ApplyDeviceMode. Printing runs BeginDoc, then NewPage between pages, then EndDoc or Abort,
 * drawing through one painter canvas. When the device cannot make copies, each page is recorded as
 * a metafile and drawn several times; collated copies are replayed from a temporary spool file at
 * EndDoc.
 */
#include "platform/print/Printer.h"

#include "platform/core/Streams.h"
#include "platform/gfx/MetafileCanvas.h"
#include "platform/gfx/MetafilePlayer.h"
#include "platform/gfx/PainterCanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace print {

namespace {

// Set on the file printer by Select; ApplyDeviceMode may change it later through PrintQuality.
constexpr int kPdfResolution = 600;

// When set, this replaces Qt's queue list and makes DefaultQueueName empty, so the list needs no
// real queues.
std::function<std::vector<std::string>()>& Lister()
{
    static std::function<std::vector<std::string>()> lister;
    return lister;
}

// Starts true. While true the file printer is the last entry of Printers(), and the code finds it
// by that position alone.
bool& PdfOffered()
{
    static bool offered = true;
    return offered;
}

std::unique_ptr<TPrinter>& GlobalPrinter()
{
    static std::unique_ptr<TPrinter> printer;
    return printer;
}

std::vector<std::string> QueueNames()
{
    if (Lister())
        return Lister()();
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

// With a lister set this is empty, so no queue matches it and EnsureSelected picks the first
// entry.
std::string DefaultQueueName()
{
    return Lister() ? std::string() : QPrinterInfo::defaultPrinterName().toStdString();
}

// Halves round away from zero: 2099.5 gives 2100.
int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

// A paper code Qt knows, or nothing.
std::optional<QPageSize> PageSizeOfCode(int code)
{
    // Zero, negative and DMPAPER_USER codes name no fixed paper.
    if (code <= 0 || code == DMPAPER_USER)
        return std::nullopt;
    QPageSize::PageSizeId id = QPageSize::id(code);
    // A code counts only if its Qt id maps back to the same code, so codes Qt folds into another
    // size are refused.
    if (id == QPageSize::Custom || QPageSize::windowsId(id) != code)
        return std::nullopt;
    return QPageSize(id);
}

// A4, 210 by 297 mm, gives {2100, 2970}.
gfx::TPoint TenthsOfMillimetre(const QPageSize& size)
{
    QSizeF mm = size.size(QPageSize::Millimeter);
    return {Round(mm.width() * 10), Round(mm.height() * 10)};
}

} // namespace

TPrinter::TPrinter() = default;

TPrinter::~TPrinter()
{
    // Abort drops any recording and deletes the partly written output file.
    if (printing_)
        Abort();
}

std::string TPrinter::NextOutputFile()
{
    // A file chosen in the dialog is kept. Otherwise the file printer gets a fresh free name and a
    // queue gets none.
    if (!outputFileName_.empty())
        return outputFileName_;
    return IsPdfPrinter() ? FreePdfFileName() : std::string();
}

const core::TStrings& TPrinter::Printers()
{
    // The list is read once and kept until Refresh or TakeQtPrinterSettings clears printersRead_.
    // The file printer is added last, so its index is Count() - 1.
    if (!printersRead_) {
        printers_.Clear();
        for (const std::string& name : QueueNames())
            printers_.Add(name);
        if (PdfOffered())
            printers_.Add(kPdfPrinterName);
        printersRead_ = true;
    }
    return printers_;
}

void TPrinter::Refresh()
{
    // Select replaces the QPrinter the painter is drawing on, so this is refused during a job.
    if (printing_)
        throw EPrinter("Printing in progress");
    // The name is taken before rereading, because the same index may name another printer in the
    // new list.
    std::string current = printerIndex_ >= 0 ? printers_.Get(printerIndex_) : std::string();
    printersRead_ = false;
    Printers();
    printerIndex_ = -1;
    // Cleared so that, if the old printer is gone, the next EnsureSelected falls back to the
    // default.
    printer_.reset();
    // The chosen printer stays chosen when it is still there.
    int index = current.empty() ? -1 : printers_.IndexOf(current);
    if (index >= 0)
        Select(index);
}

void TPrinter::EnsureSelected()
{
    if (printerIndex_ >= 0)
        return;
    const core::TStrings& names = Printers();
    // With an empty list the index stays -1 and printer_ null. The getters then return 0 or empty,
    // and QtPrinter throws.
    if (names.Count() == 0)
        return;
    int index = 0;
    std::string preferred = DefaultQueueName();
    // Only queues are searched. With {"A", "B", file} and default "B" the index is 1; with no
    // match it stays 0.
    int queues = names.Count() - (PdfOffered() ? 1 : 0);
    for (int i = 0; i < queues; ++i)
        if (names.Get(i) == preferred)
            index = i;
    Select(index);
}

int TPrinter::PrinterIndex()
{
    EnsureSelected();
    return printerIndex_;
}

void TPrinter::SetPrinterIndex(int index)
{
    if (printing_)
        throw EPrinter("Printing in progress");
    // -1 drops the choice and picks the default again at once.
    if (index == -1) {
        printerIndex_ = -1;
        printer_.reset();
        EnsureSelected();
        return;
    }
    if (index < -1 || index >= Printers().Count())
        throw EPrinter("Printer index out of range");
    Select(index);
}

void TPrinter::Select(int index)
{
    // Each choice builds a new QPrinter, so settings made on the previous one are lost and mode_
    // is read again below.
    std::string name = printers_.Get(index);
    pdf_ = PdfOffered() && index == printers_.Count() - 1;
    if (pdf_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setResolution(kPdfResolution);
        printer_->setPageSize(QPageSize(QPageSize::A4));
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(QString::fromStdString(name)),
                                              QPrinter::HighResolution);
    }
    printer_->setFullPage(false);
    // Margins go to the device's minimum, so the printable page is as large as the device allows.
    printer_->setPageMargins(printer_->pageLayout().minimumMargins(), printer_->pageLayout().units());
    printerIndex_ = index;
    mode_ = ReadDeviceMode();
    if (canvas_)
        canvas_->SetPainter(nullptr, printer_->resolution());
}

std::string TPrinter::PrinterName()
{
    EnsureSelected();
    return printerIndex_ >= 0 ? printers_.Get(printerIndex_) : std::string();
}

bool TPrinter::IsPdfPrinter()
{
    EnsureSelected();
    return printerIndex_ >= 0 && pdf_;
}

QPrinter& TPrinter::QtPrinter()
{
    EnsureSelected();
    if (!printer_)
        throw EPrinter("There is no default printer currently selected");
    return *printer_;
}

TDeviceMode TPrinter::ReadDeviceMode() const
{
    TDeviceMode mode;
    mode.DeviceName = printerIndex_ >= 0 ? printers_.Get(printerIndex_) : std::string();
    // Fields lists what SetDeviceMode will accept for this printer. DM_DUPLEX is added only for a
    // queue that reports more than one duplex mode.
    mode.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_DEFAULTSOURCE |
                  DM_PRINTQUALITY | DM_COLOR | DM_COLLATE;
    if (!pdf_ && QPrinterInfo::printerInfo(QString::fromStdString(mode.DeviceName)).supportedDuplexModes().size() > 1)
        mode.Fields |= DM_DUPLEX;
    QPageLayout layout = printer_->pageLayout();
    int code = layout.pageSize().windowsId();
    // A size with no code is reported as DMPAPER_USER, its real size in PaperWidth and PaperLength
    // in tenths of a millimetre.
    mode.PaperSize = code > 0 ? code : DMPAPER_USER;
    gfx::TPoint size = TenthsOfMillimetre(layout.pageSize());
    mode.PaperWidth = size.X;
    mode.PaperLength = size.Y;
    mode.Orientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode.Copies = std::max(1, printer_->copyCount());
    mode.Collate = printer_->collateCopies() ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    switch (printer_->duplex()) {
    case QPrinter::DuplexNone: mode.Duplex = DMDUP_SIMPLEX; break;
    case QPrinter::DuplexLongSide: mode.Duplex = DMDUP_VERTICAL; break;
    case QPrinter::DuplexShortSide: mode.Duplex = DMDUP_HORIZONTAL; break;
    case QPrinter::DuplexAuto:
        // Automatic duplex is reported by orientation: portrait as long side, landscape as short
        // side.
        mode.Duplex = mode.Orientation == DMORIENT_PORTRAIT ? DMDUP_VERTICAL : DMDUP_HORIZONTAL;
        break;
    }
    mode.Color = printer_->colorMode() == QPrinter::GrayScale ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
    mode.PrintQuality = printer_->resolution();
    mode.DefaultSource = DMBIN_AUTO;
    return mode;
}

TDeviceMode TPrinter::DeviceMode()
{
    EnsureSelected();
    return mode_;
}

void TPrinter::SetDeviceMode(const TDeviceMode& wanted)
{
    EnsureSelected();
    if (!printer_)
        return;
    if (printing_)
        throw EPrinter("Printing in progress");
    // A field is taken only when both the wanted mode and this printer's mode carry its flag.
    // Out-of-range values are ignored and the old value stays.
    auto takes = [this, &wanted](std::uint32_t field) { return wanted.Has(field) && mode_.Has(field); };
    if (takes(DM_PAPERSIZE)) {
        std::vector<int> codes = PaperCodes();
        if (std::find(codes.begin(), codes.end(), wanted.PaperSize) != codes.end())
            mode_.PaperSize = wanted.PaperSize;
    }
    // An explicit width and length win. Otherwise the size follows the paper code, so choosing A4
    // without sizes sets 2100 by 2970 rather than keeping the old paper's size.
    if (takes(DM_PAPERWIDTH | DM_PAPERLENGTH) && wanted.PaperWidth > 0 && wanted.PaperLength > 0) {
        mode_.PaperWidth = wanted.PaperWidth;
        mode_.PaperLength = wanted.PaperLength;
    } else if (std::optional<QPageSize> size = PageSizeOfCode(mode_.PaperSize)) {
        gfx::TPoint tenths = TenthsOfMillimetre(*size);
        mode_.PaperWidth = tenths.X;
        mode_.PaperLength = tenths.Y;
    }
    if (takes(DM_ORIENTATION) && (wanted.Orientation == DMORIENT_PORTRAIT || wanted.Orientation == DMORIENT_LANDSCAPE))
        mode_.Orientation = wanted.Orientation;
    if (takes(DM_COPIES) && wanted.Copies >= 1)
        mode_.Copies = wanted.Copies;
    if (takes(DM_COLLATE))
        mode_.Collate = wanted.Collate != 0 ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    if (takes(DM_DUPLEX) && wanted.Duplex >= DMDUP_SIMPLEX && wanted.Duplex <= DMDUP_HORIZONTAL)
        mode_.Duplex = wanted.Duplex;
    if (takes(DM_COLOR) && (wanted.Color == DMCOLOR_MONOCHROME || wanted.Color == DMCOLOR_COLOR))
        mode_.Color = wanted.Color;
    if (takes(DM_PRINTQUALITY) && wanted.PrintQuality != 0)
        mode_.PrintQuality = wanted.PrintQuality;
    if (takes(DM_DEFAULTSOURCE)) {
        std::vector<int> bins = BinCodes();
        if (std::find(bins.begin(), bins.end(), wanted.DefaultSource) != bins.end())
            mode_.DefaultSource = wanted.DefaultSource;
    }
    // Until this call the QPrinter still holds the old settings.
    ApplyDeviceMode();
}

void TPrinter::ApplyDeviceMode()
{
    // The paper: the code's own size, unless the length and width name another
    // size, which is then used as it stands.
    std::optional<QPageSize> standard = PageSizeOfCode(mode_.PaperSize);
    bool sameSize = false;
    if (standard) {
        gfx::TPoint tenths = TenthsOfMillimetre(*standard);
        // Half a millimetre of slack: 2102 by 2968 against A4's 2100 by 2970 still sets A4 itself.
        sameSize = std::abs(tenths.X - mode_.PaperWidth) <= 5 && std::abs(tenths.Y - mode_.PaperLength) <= 5;
    }
    if (standard && sameSize) {
        printer_->setPageSize(*standard);
    } else if (mode_.PaperWidth > 0 && mode_.PaperLength > 0) {
        // Otherwise the exact size is used in millimetres, 2159 tenths giving 215.9 mm. The code
        // is then read back, since Qt may know that size by another code.
        printer_->setPageSize(QPageSize(QSizeF(mode_.PaperWidth / 10.0, mode_.PaperLength / 10.0), QPageSize::Millimeter,
                                        QString(), QPageSize::ExactMatch));
        mode_.PaperSize = printer_->pageLayout().pageSize().windowsId() > 0 ? printer_->pageLayout().pageSize().windowsId()
                                                                          : DMPAPER_USER;
    }
    printer_->setPageOrientation(mode_.Orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Set again after size and orientation, because the minimum margins depend on them.
    printer_->setPageMargins(printer_->pageLayout().minimumMargins(), printer_->pageLayout().units());
    printer_->setCopyCount(mode_.Copies);
    printer_->setCollateCopies(mode_.Collate != 0);
    if (mode_.Has(DM_DUPLEX))
        printer_->setDuplex(mode_.Duplex == DMDUP_VERTICAL     ? QPrinter::DuplexLongSide
                            : mode_.Duplex == DMDUP_HORIZONTAL ? QPrinter::DuplexShortSide
                                                               : QPrinter::DuplexNone);
    printer_->setColorMode(mode_.Color == DMCOLOR_MONOCHROME ? QPrinter::GrayScale : QPrinter::Color);
    if (mode_.PrintQuality > 0 && mode_.PrintQuality != printer_->resolution()) {
        printer_->setResolution(mode_.PrintQuality);
        // The device may not take the resolution asked for. Reading it back keeps mode_ equal to
        // what is used, and the canvas gets the same value.
        mode_.PrintQuality = printer_->resolution();
        if (canvas_)
            canvas_->SetPainter(nullptr, printer_->resolution());
    }
}

void TPrinter::ResetDeviceMode()
{
    EnsureSelected();
    if (printing_)
        throw EPrinter("Printing in progress");
    // Select rebuilds the QPrinter from the device's own defaults.
    if (printerIndex_ >= 0)
        Select(printerIndex_);
}

TPrinterOrientation TPrinter::Orientation()
{
    return DeviceMode().Orientation == DMORIENT_LANDSCAPE ? TPrinterOrientation::poLandscape
                                                          : TPrinterOrientation::poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation)
{
    // Goes through SetDeviceMode, so the same checks apply and a running job makes it throw.
    TDeviceMode mode = DeviceMode();
    mode.Orientation = orientation == TPrinterOrientation::poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    SetDeviceMode(mode);
}

int TPrinter::Copies()
{
    return DeviceMode().Copies;
}

void TPrinter::SetCopies(int copies)
{
    TDeviceMode mode = DeviceMode();
    mode.Copies = copies;
    SetDeviceMode(mode);
}

bool TPrinter::DeviceMakesCopies()
{
    EnsureSelected();
    return printer_ && printer_->supportsMultipleCopies();
}

int TPrinter::LogPixelsX()
{
    EnsureSelected();
    return printer_ ? printer_->logicalDpiX() : 0;
}

int TPrinter::LogPixelsY()
{
    EnsureSelected();
    return printer_ ? printer_->logicalDpiY() : 0;
}

// The printable area in device pixels. The Physical getters give the whole sheet, and the offsets
// give the margin from the sheet's edge.
int TPrinter::PageWidth()
{
    EnsureSelected();
    return printer_ ? Round(printer_->pageRect(QPrinter::DevicePixel).width()) : 0;
}

int TPrinter::PageHeight()
{
    EnsureSelected();
    return printer_ ? Round(printer_->pageRect(QPrinter::DevicePixel).height()) : 0;
}

int TPrinter::PhysicalWidth()
{
    EnsureSelected();
    return printer_ ? Round(printer_->paperRect(QPrinter::DevicePixel).width()) : 0;
}

int TPrinter::PhysicalHeight()
{
    EnsureSelected();
    return printer_ ? Round(printer_->paperRect(QPrinter::DevicePixel).height()) : 0;
}

int TPrinter::PhysicalOffsetX()
{
    EnsureSelected();
    return printer_ ? Round(printer_->pageRect(QPrinter::DevicePixel).left() - printer_->paperRect(QPrinter::DevicePixel).left())
                    : 0;
}

int TPrinter::PhysicalOffsetY()
{
    EnsureSelected();
    return printer_ ? Round(printer_->pageRect(QPrinter::DevicePixel).top() - printer_->paperRect(QPrinter::DevicePixel).top())
                    : 0;
}

std::vector<int> TPrinter::PaperCodes()
{
    // For the file printer these are all of Qt's sizes with a known code; for a queue, those it
    // reports. Codes are sorted and de-duplicated. DMPAPER_USER comes last when custom sizes are
    // allowed, which is always for the file printer. PaperNames and PaperSizes follow this order,
    // so their indices match.
    EnsureSelected();
    std::vector<int> codes;
    if (!printer_)
        return codes;
    bool custom = true;
    if (pdf_) {
        for (int i = 0; i <= QPageSize::LastPageSize; ++i) {
            int code = QPageSize::windowsId(static_cast<QPageSize::PageSizeId>(i));
            if (code > 0 && code != DMPAPER_USER && PageSizeOfCode(code))
                codes.push_back(code);
        }
    } else {
        QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printers_.Get(printerIndex_)));
        for (const QPageSize& size : info.supportedPageSizes()) {
            int code = size.windowsId();
            if (code > 0 && code != DMPAPER_USER && PageSizeOfCode(code))
                codes.push_back(code);
        }
        custom = info.supportsCustomPageSizes();
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    if (custom)
        codes.push_back(DMPAPER_USER);
    return codes;
}

std::vector<std::string> TPrinter::PaperNames()
{
    std::vector<std::string> names;
    for (int code : PaperCodes()) {
        std::optional<QPageSize> size = PageSizeOfCode(code);
        // The custom entry gets a fixed Czech name, and PaperSizes gives it {0, 0}.
        names.push_back(size ? size->name().toStdString() : std::string("Vlastní velikost"));
    }
    return names;
}

std::vector<gfx::TPoint> TPrinter::PaperSizes()
{
    std::vector<gfx::TPoint> sizes;
    for (int code : PaperCodes()) {
        std::optional<QPageSize> size = PageSizeOfCode(code);
        sizes.push_back(size ? TenthsOfMillimetre(*size) : gfx::TPoint{});
    }
    return sizes;
}

std::vector<int> TPrinter::BinCodes()
{
    EnsureSelected();
    // Qt chooses the tray by itself; the device offers the automatic choice.
    return printer_ ? std::vector<int>{DMBIN_AUTO} : std::vector<int>{};
}

std::vector<std::string> TPrinter::BinNames()
{
    std::vector<std::string> names;
    for (int bin : BinCodes())
        names.push_back(BinName(bin));
    return names;
}

std::string TPrinter::FreePdfFileName() const
{
    // Uses the documents folder, or home when there is none, and creates it if needed.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    QString base = QString::fromStdString(title_).trimmed();
    // Slashes and control characters become '_'. An empty title, or one starting with a dot,
    // becomes "tisk".
    for (QChar& c : base)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
        base = QStringLiteral("tisk");
    QString candidate = QDir(folder).filePath(base + QStringLiteral(".pdf"));
    // The first name not taken: "Report.pdf", then "Report (2).pdf", "Report (3).pdf".
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = QDir(folder).filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return candidate.toStdString();
}

gfx::TCanvas& TPrinter::Canvas()
{
    // While a page is recorded, drawing goes to the recorder. The painter canvas is made once and
    // gets a painter only in BeginDoc.
    if (recorder_)
        return *recorder_;
    if (!canvas_) {
        EnsureSelected();
        canvas_ = std::make_unique<gfx::TPainterCanvas>(nullptr, printer_ ? printer_->resolution() : 0);
    }
    return *canvas_;
}

void TPrinter::BeginDoc()
{
    if (printing_)
        throw EPrinter("Printing in progress");
    EnsureSelected();
    if (!printer_)
        throw EPrinter("There is no default printer currently selected");
    // An explicit output file wins. The file printer without one gets a free name, and a queue
    // without one prints on paper.
    std::string file = !outputFileName_.empty() ? outputFileName_ : pdf_ ? FreePdfFileName() : std::string();
    if (!pdf_ && file.empty() && printer_->outputFormat() == QPrinter::PdfFormat) {
        // A print queue that wrote a file last time goes back to the queue.
        TDeviceMode mode = mode_;
        // Select rebuilds the QPrinter as a queue. mode_ is saved and put back so the chosen
        // settings survive and ApplyDeviceMode below sets them again.
        Select(printerIndex_);
        mode_ = mode;
    }
    if (!file.empty())
        printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(file));
    printer_->setDocName(QString::fromStdString(title_));
    ApplyDeviceMode();

    auto painter = std::make_unique<QPainter>();
    // The painter is moved into painter_ only after begin succeeds, so a failed start leaves no
    // painter and printing_ false.
    if (!painter->begin(printer_.get())) {
        if (!file.empty())
            throw EPrinter("Tisk nelze zahájit: soubor „" + file + "“ nelze zapsat.");
        throw EPrinter("Tisk nelze zahájit na tiskárně „" + printers_.Get(printerIndex_) + "“.");
    }
    painter_ = std::move(painter);
    Canvas();
    canvas_->SetPainter(painter_.get(), printer_->resolution());
    canvas_->Refresh();
    lastOutputFile_ = file;
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
    devicePages_ = 0;
    // The copies a device cannot make are made here; the device makes one.
    ownCopies_ = DeviceMakesCopies() ? 1 : std::max(1, mode_.Copies);
    ownCollate_ = mode_.Collate != DMCOLLATE_FALSE;
    // Recording is needed only when copies are made here. Otherwise pages go straight to the
    // device.
    if (ownCopies_ > 1)
        StartRecordedPage();
}

void TPrinter::NewPage()
{
    if (!printing_)
        throw EPrinter("Printer is not currently printing");
    // The finished page is drawn, or spooled, before the next one starts recording. pageNumber_
    // counts from 1.
    if (recorder_) {
        FinishRecordedPage();
        StartRecordedPage();
    } else {
        printer_->newPage();
        canvas_->Refresh();
    }
    ++pageNumber_;
}

void TPrinter::StartRecordedPage()
{
    // The metafile covers the printable area in device pixels, at the printer's resolution.
    recordedPage_ = std::make_unique<gfx::TMetafile>();
    recordedPage_->SetWidth(PageWidth());
    recordedPage_->SetHeight(PageHeight());
    recorder_ = std::make_unique<gfx::TMetafileCanvas>(recordedPage_.get(), printer_->resolution());
}

void TPrinter::DrawOnDevice(const gfx::TMetafile& page)
{
    // QPainter::begin already opened the first page, so a new page is needed before each page but
    // the first.
    if (devicePages_++ > 0)
        printer_->newPage();
    painter_->save();
    gfx::PlayEnhMetafile(*painter_, page, QRectF(0, 0, page.Width(), page.Height()));
    painter_->restore();
}

void TPrinter::FinishRecordedPage()
{
    recorder_.reset(); // completes the page
    const std::unique_ptr<gfx::TMetafile> page = std::move(recordedPage_);
    // Uncollated copies of three pages come out as 1 1 1 2 2 2 3 3 3. Collated ones come out as 1
    // 2 3 now, then the same sequence again from the spool at EndDoc.
    if (!ownCollate_) {
        for (int copy = 0; copy < ownCopies_; ++copy)
            DrawOnDevice(*page);
        return;
    }
    // Collated: the first copy now, the others once the last page is known.
    DrawOnDevice(*page);
    if (!spool_) {
        spool_ = std::make_unique<QTemporaryFile>();
        if (!spool_->open())
            throw EPrinter("Kopie nelze připravit: dočasný soubor nelze vytvořit.");
    }
    // Pages are appended one after another, and their sizes kept in order, so EndDoc can cut the
    // spool back into pages.
    const std::string bytes = page->Data();
    if (spool_->write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw EPrinter("Kopie nelze připravit: dočasný soubor nelze zapsat.");
    spooledSizes_.push_back(static_cast<std::int64_t>(bytes.size()));
}

void TPrinter::DropRecording()
{
    recorder_.reset();
    recordedPage_.reset();
    spool_.reset();
    spooledSizes_.clear();
}

void TPrinter::EndDoc()
{
    if (!printing_)
        throw EPrinter("Printer is not currently printing");
    if (recorder_) {
        try {
            FinishRecordedPage();
            // The further copies of a collated document, each whole.
            for (int copy = 1; copy < ownCopies_ && spool_; ++copy) {
                spool_->seek(0);
                for (std::int64_t size : spooledSizes_) {
                    const QByteArray bytes = spool_->read(size);
                    core::TMemoryStream stream;
                    stream.WriteBuffer(bytes.constData(), bytes.size());
                    stream.SetPosition(0);
                    gfx::TMetafile page;
                    page.LoadFromStream(stream);
                    DrawOnDevice(page);
                }
            }
        } catch (...) {
            // Any failure ends the job as aborted, deleting the output file, and the error goes on
            // to the caller.
            Abort();
            throw;
        }
        DropRecording();
    }
    // State is reset before end is checked, so a failed end still leaves the printer not printing.
    printing_ = false;
    pageNumber_ = 0;
    canvas_->SetPainter(nullptr, printer_->resolution());
    bool finished = painter_->end();
    painter_.reset();
    if (!finished)
        throw EPrinter("Tisk se nepodařilo dokončit na tiskárně „" + printers_.Get(printerIndex_) + "“.");
}

void TPrinter::Abort()
{
    // Does nothing outside a job. It deletes the file written so far, so no partial output is
    // left.
    if (!printing_)
        return;
    DropRecording();
    printing_ = false;
    aborted_ = true;
    pageNumber_ = 0;
    canvas_->SetPainter(nullptr, printer_->resolution());
    printer_->abort();
    if (painter_->isActive())
        painter_->end();
    painter_.reset();
    if (!lastOutputFile_.empty()) {
        std::remove(lastOutputFile_.c_str());
        lastOutputFile_.clear();
    }
}

void TPrinter::TakeQtPrinterSettings()
{
    if (!printer_)
        return;
    // After Qt's dialog, PDF output or an empty queue name means the file printer, and its file
    // name is kept. Without an offered file printer the index stays as it was.
    if (printer_->outputFormat() == QPrinter::PdfFormat || printer_->printerName().isEmpty()) {
        if (PdfOffered()) {
            printerIndex_ = Printers().Count() - 1;
            pdf_ = true;
        }
        outputFileName_ = printer_->outputFileName().toStdString();
    } else {
        std::string name = printer_->printerName().toStdString();
        int index = Printers().IndexOf(name);
        // A queue unknown to the cached list makes it read again once. If the name is still
        // unknown, the previous choice stays.
        if (index < 0) {
            printersRead_ = false;
            index = Printers().IndexOf(name);
        }
        if (index >= 0) {
            printerIndex_ = index;
            pdf_ = false;
        }
        // A queue prints on paper, not into the file a PDF printer was given.
        outputFileName_.clear();
    }
    // The QPrinter the dialog edited is kept as it is; only mode_ is read from it.
    mode_ = ReadDeviceMode();
}

TPrinter* Printer()
{
    // Made on first use. With an application object it is destroyed in Qt's post routines;
    // otherwise it lives until static destruction.
    if (!GlobalPrinter()) {
        GlobalPrinter() = std::make_unique<TPrinter>();
        // Qt's printer must go before the application object does.
        if (QCoreApplication::instance() != nullptr)
            qAddPostRoutine([] { GlobalPrinter().reset(); });
    }
    return GlobalPrinter().get();
}

std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer)
{
    // The previous printer is handed back so the caller can put it in place again.
    std::unique_ptr<TPrinter> old = std::move(GlobalPrinter());
    GlobalPrinter() = std::move(printer);
    return old;
}

void SetPrinterLister(std::function<std::vector<std::string>()> lister)
{
    Lister() = std::move(lister);
}

void SetPdfPrinterOffered(bool offered)
{
    // Read by Printers, Select, EnsureSelected and TakeQtPrinterSettings. The cached list changes
    // only when it is read again.
    PdfOffered() = offered;
}

bool PdfPrinterOffered()
{
    return PdfOffered();
}

} // namespace print
