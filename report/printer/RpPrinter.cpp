/*
 * Drives one report run and keeps its pages. BeginDoc, then NewPage for each page, then EndDoc (or
 * AbortDoc) move status_ from Ready to Busy to Finished, and Cleanup returns it to Ready. For the
 * stored-pages destination every page is drawn into a metafile and added to the page list over a
 * run stream. For the printer destination, pages in the chosen range go straight to the printer
 * canvas and the others go to metafiles that are thrown away. Finished pages can be saved, loaded,
 * previewed or printed again by PrintStoredPages. Links found on pages go to registered prefix
 * handlers or, for web and mail links only, to the desktop shell.
 */
#include "report/printer/RpPrinter.h"

#include "platform/core/Letters.h"
#include "platform/gfx/MetafileCanvas.h"
#include "platform/gfx/Screen.h"
#include "platform/shell/Shell.h"
#include "platform/ui/controls/TreeView.h"
#include "platform/ui/kernel/WinControl.h"
#include "platform/ui/kernel/Windows.h"
#include "report/expr/RpMessages.h"
#include "report/layout/RpMath.h"
#include "report/layout/RpReportSite.h"
#include "report/printer/RpExportFilter.h"
#include "report/printer/RpProgressForm.h"
#include "report/printer/RpReportPrinterSettings.h"
#include "report/printer/RpWindowMessages.h"

#include <algorithm>
#include <utility>

namespace report {

// Set by Load and never cleared in this file.
bool StoredReportLoaded = false;

namespace {

// Fallback pixels per 0.1 mm (the factors divide pixels per inch by 254), as if the device had 96
// pixels per inch: about 0.378.
constexpr long double kDefaultFactor = 96.0L / 254;

struct LinkHandlerRecord {
    std::string Prefix;
    TRpLinkHandler Handler;
};

// Made on first use, freed at shut-down with its records.
std::vector<LinkHandlerRecord>& LinkHandlers()
{
    // Records stay in registration order, and OfferLink takes the first prefix that matches, so an
    // earlier short prefix shadows a later longer one.
    static std::vector<LinkHandlerRecord> handlers;
    return handlers;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    // Only the first prefix.size() characters are compared, ignoring case; a text shorter than the
    // prefix never matches. "ext:page" starts with "EXT:".
    return text.size() >= prefix.size() && core::SameText(text.substr(0, prefix.size()), prefix);
}

// Only web pages and mail addresses go to the desktop: a link on a page must
// not start programs or open local files (file:, javascript:, other
// schemes, bare paths).
bool DesktopMayOpen(const std::string& link)
{
    if (!shell::IsUrl(link))
        return false;
    const std::string scheme = link.substr(0, link.find(':'));
    return core::SameText(scheme, "http") || core::SameText(scheme, "https") || core::SameText(scheme, "mailto");
}

void OpenWithShell(const std::string& target)
{
    // A refused target is dropped silently; the caller hears nothing.
    if (DesktopMayOpen(target))
        shell::ShellExecute("open", target, shell::SW_SHOWNORMAL);
}

} // namespace

TRpPrinter::TRpPrinter(core::TComponent* parentReport)
    : parentReport_(parentReport), settings_(std::make_unique<TPrinterSettings>()),
      pageList_(std::make_unique<TRpPageList>())
{
    print::TPrinter* standard = print::Printer();
    // Without any installed printer, printerOK_ stays false, and SetPrinterIndex and Print then do
    // nothing.
    printerOK_ = standard->Printers().Count() > 0;

    report_ = dynamic_cast<TRpReportSite*>(parentReport);
    if (report_ != nullptr) {
        settings_->SetUseStandardprinter(report_->ReportPrinterSettings().UseStandardprinter());
        settings_->SetMemoryLimit(report_->ReportPrinterSettings().MemoryLimit());
    } else {
        settings_->SetUseStandardprinter(false);
    }

    // Sharing the process-wide printer means settings applied here change it for everyone; a
    // private printer keeps this report's choices to itself.
    if (settings_->UseStandardprinter()) {
        printer_ = standard;
    } else {
        ownPrinter_ = std::make_unique<print::TPrinter>();
        printer_ = ownPrinter_.get();
    }

    if (printerOK_) {
        settings_->SetPrinter(printer_);
        RpProcessMessages();
        if (ownPrinter_) {
            int index = standard->PrinterIndex();
            // The private printer starts on the standard printer's choice, but only for an index
            // it also has; the settings are read again for that device.
            if (index >= 0 && index < printer_->Printers().Count() && index != printer_->PrinterIndex()) {
                printer_->SetPrinterIndex(index);
                settings_->ReadSettings();
            }
        }
    }
    topWaste_ = settings_->TopOffset();
    leftWaste_ = settings_->LeftOffset();
}

TRpPrinter::~TRpPrinter()
{
    // A run that is busy or finished still owns a stream and pages, which Cleanup releases.
    if (status_ != TRpPrinterStatus::Ready) {
        try {
            Cleanup();
        } catch (...) {
            // Nothing may escape a destructor; the stream goes with the list.
        }
    }
    // The preview is told to forget this printer so it never calls a destroyed object.
    if (auto* view = dynamic_cast<TRpPrinterView*>(Preview()))
        view->SetRpPrinter(nullptr);
    canvas_ = nullptr;
    metafileCanvas_.reset();
    pageMetafile_.reset();
    pageList_->SetStream(nullptr);
}

// --- the run

void TRpPrinter::ScreenFactors()
{
    // Both axes get the same screen factor, for example 96 pixels per inch gives 0.378 pixels per
    // 0.1 mm.
    xFactor_ = yFactor_ = static_cast<long double>(gfx::ScreenPixelsPerInch()) / 254;
}

void TRpPrinter::BeginDoc()
{
    // Checked first: a refused call leaves the run it met (its open page
    // and its counts) as they are.
    if (status_ != TRpPrinterStatus::Ready)
        throw ERpError(std::string(msg::PrinterNotReady));
    canvas_ = nullptr;
    metafileCanvas_.reset();
    pageMetafile_.reset();
    availablePages_ = 0;
    cancelled_ = false;
    // Only a printer run uses the device's unprintable offsets; other destinations draw from the
    // paper's corner.
    if (destination_ == TRpDestination::Printer) {
        settings_->ApplySettings();
        topWaste_ = settings_->TopOffset();
        leftWaste_ = settings_->LeftOffset();
    } else {
        topWaste_ = leftWaste_ = 0;
    }
    pageNumber_ = pageCount_ = 0;
    printedPages_ = 0;
    status_ = TRpPrinterStatus::Busy;
    if (destination_ == TRpDestination::StoredPages) {
        // Each stored-pages run gets a fresh stream bounded by the memory limit, and the page list
        // writes into it until EndDoc finishes it.
        runStream_ = std::make_unique<TRpStream>(settings_->MemoryLimit());
        pageList_->SetStream(runStream_.get());
        ScreenFactors();
    } else {
        xFactor_ = static_cast<long double>(printer_->LogPixelsX()) / 254;
        yFactor_ = static_cast<long double>(printer_->LogPixelsY()) / 254;
        // A device that reports almost no resolution (such as 0 pixels per inch) would shrink
        // every page to nothing, so the screen-like default is used.
        if (xFactor_ < 0.1L)
            xFactor_ = kDefaultFactor;
        if (yFactor_ < 0.1L)
            yFactor_ = kDefaultFactor;
    }
}

bool TRpPrinter::PageInRange() const
{
    // A bound of 0 or less is no bound. With firstPage_ 2 and lastPage_ 5, pages 1 and 6 are out
    // even if the range list holds them.
    if (firstPage_ > 0 && pageCount_ < firstPage_)
        return false;
    if (lastPage_ > 0 && pageCount_ > lastPage_)
        return false;
    return pageRanges_.empty() || print::PageInRanges(pageRanges_, pageCount_);
}

void TRpPrinter::FinishMetafilePage(bool keep)
{
    // canvas_ is cleared before its owner is destroyed so it never points at a freed canvas.
    canvas_ = nullptr;
    metafileCanvas_.reset(); // completes the metafile
    if (keep && pageMetafile_)
        pageList_->AddPage(*pageMetafile_);
    pageMetafile_.reset();
    canvasObjects_.clear();
}

void TRpPrinter::NewPage()
{
    if (status_ != TRpPrinterStatus::Busy)
        throw ERpError(std::string(msg::IllegalNewPage));
    if (pageNumber_ > 0) {
        // A page on the printer stays there until the next printed page
        // begins, so that no empty page follows the last one printed.
        if (destination_ == TRpDestination::StoredPages)
            FinishMetafilePage(true);
        else if (!PageInRange())
            FinishMetafilePage(false);
        SetAvailablePages(availablePages_ + 1);
    }
    ++pageCount_;
    ++pageNumber_;
    // With the range 2..3, page 1 goes to a metafile, page 2 begins the printer job, page 3 starts
    // a printer page, and page 4 goes to a metafile again.
    if (destination_ == TRpDestination::StoredPages || !PageInRange()) {
        CreateMetafileCanvas();
    } else {
        StartPrinterPage();
        ++printedPages_;
    }
}

void TRpPrinter::CreateMetafileCanvas()
{
    canvas_ = nullptr;
    metafileCanvas_.reset();
    pageMetafile_ = std::make_unique<gfx::TMetafile>();
    pageMetafile_->SetWidth(XSize(PaperWidth()));
    pageMetafile_->SetHeight(YSize(PaperLength()));
    // Drawing that follows uses screen factors, since ScreenFactors is applied after the canvas is
    // made.
    metafileCanvas_ = std::make_unique<gfx::TMetafileCanvas>(pageMetafile_.get());
    canvas_ = metafileCanvas_.get();
    ScreenFactors();
    canvasObjects_.clear();
}

void TRpPrinter::StartPrinterPage()
{
    // The first in-range page begins the printer job with the run's title; each later one starts a
    // new sheet on the same job.
    if (printer_->Printing()) {
        printer_->NewPage();
        canvas_ = &printer_->Canvas();
        canvas_->Refresh();
    } else {
        printer_->SetTitle(title_);
        printer_->BeginDoc();
        canvas_ = &printer_->Canvas();
    }
    xFactor_ = static_cast<long double>(printer_->LogPixelsX()) / 254;
    yFactor_ = static_cast<long double>(printer_->LogPixelsY()) / 254;
    // Unlike BeginDoc, the fallback here is 1.0 and only for the vertical factor.
    if (yFactor_ < 0.1L)
        yFactor_ = 1.0L;
}

void TRpPrinter::EndDoc()
{
    // Calling it outside a busy run does nothing: no error, no event.
    if (status_ != TRpPrinterStatus::Busy)
        return;
    bool pageOpen = pageCount_ > 0;
    // A list that names pages the report does not have prints none of it.
    const bool pastTheEnd = destination_ == TRpDestination::Printer && pageOpen && ListPastTheEnd();
    if (destination_ == TRpDestination::Printer) {
        FinishMetafilePage(false); // a page out of the range
        canvas_ = nullptr;
        if (pastTheEnd)
            printer_->Abort();
        else if (printer_->Printing())
            printer_->EndDoc();
    } else if (pageOpen) {
        FinishMetafilePage(true);
    }
    // The run is Finished before any error below is raised, so its pages stay available after the
    // exception.
    status_ = TRpPrinterStatus::Finished;
    // A run without pages has no page to offer.
    if (pageOpen)
        SetAvailablePages(availablePages_ + 1);
    RpProcessMessages();
    // A stored-pages run ends here: it raises no range errors and does not fire OnAfterPrint.
    if (destination_ == TRpDestination::StoredPages) {
        if (pageList_->Stream() != nullptr)
            pageList_->Finish();
        return;
    }
    if (pastTheEnd)
        RaisePagesPastTheEnd();
    // Pages were made but the print range held none of them: nothing went
    // to the printer, which the caller hears instead of an empty success.
    if (pageCount_ > 0 && printedPages_ == 0)
        RaiseNoPagesInRange();
    if (OnAfterPrint)
        OnAfterPrint(this);
}

// No status check: an unfinished metafile page is kept for the stored pages unless an export
// filter is running, and a printer job is aborted.
void TRpPrinter::AbortDoc()
{
    if (destination_ == TRpDestination::Printer) {
        FinishMetafilePage(false);
        canvas_ = nullptr;
        printer_->Abort();
    } else if (pageMetafile_) {
        bool exporting = report_ != nullptr && report_->ExportingFilter() != nullptr;
        FinishMetafilePage(!exporting);
    }
    status_ = TRpPrinterStatus::Finished;
}

void TRpPrinter::Cleanup()
{
    // A busy run is cancelled before its pages and stream go.
    if (status_ == TRpPrinterStatus::Busy)
        Cancel();
    canvas_ = nullptr;
    metafileCanvas_.reset();
    pageMetafile_.reset();
    canvasObjects_.clear();
    // The list lets go of the stream before the stream is freed, then drops its pages.
    pageList_->SetStream(nullptr);
    runStream_.reset();
    pageList_->Clear();
    status_ = TRpPrinterStatus::Ready;
}

void TRpPrinter::AddCanvasObject(std::unique_ptr<core::TObject> object)
{
    // The objects are owned until the current page is finished, when FinishMetafilePage releases
    // them.
    canvasObjects_.push_back(std::move(object));
}

// --- units

std::int32_t TRpPrinter::XPos(long double x) const { return RpRound((x - leftWaste_) * xFactor_); }
// Positions subtract the unprintable offset before scaling; sizes only scale. With leftWaste_ 50
// and xFactor_ 2.362, XPos(100) is 118 and XSize(100) is 236.
std::int32_t TRpPrinter::XSize(long double x) const { return RpRound(x * xFactor_); }
std::int32_t TRpPrinter::YPos(long double y) const { return RpRound((y - topWaste_) * yFactor_); }
std::int32_t TRpPrinter::YSize(long double y) const { return RpRound(y * yFactor_); }

std::int32_t TRpPrinter::PaperWidth() const
{
    bool landscape = settings_->Orientation() == print::TPrinterOrientation::poLandscape;
    // In landscape the stored width and length swap, so this is always the horizontal extent as
    // drawn.
    return landscape ? settings_->PaperLength() : settings_->PaperWidth();
}

std::int32_t TRpPrinter::PaperLength() const
{
    bool landscape = settings_->Orientation() == print::TPrinterOrientation::poLandscape;
    return landscape ? settings_->PaperWidth() : settings_->PaperLength();
}

// --- pages and windows

std::unique_ptr<gfx::TMetafile> TRpPrinter::GetPage(std::int32_t n)
{
    // Pages are numbered from 1; a null result means no such page or no run.
    if (status_ == TRpPrinterStatus::Ready || n < 1 || n > pageCount_)
        return nullptr;
    return pageList_->GetPageMetafile(n);
}

ui::TWinControl* TRpPrinter::Preview() const
{
    // The control is reported only while it had a window when it was set.
    return previewWindow_ != nullptr ? preview_ : nullptr;
}

void TRpPrinter::SetPreview(ui::TWinControl* preview)
{
    preview_ = preview;
    previewWindow_ = preview != nullptr ? preview->Handle() : nullptr;
}

ui::TWinControl* TRpPrinter::Client() const
{
    return clientWindow_ != nullptr ? client_ : nullptr;
}

void TRpPrinter::SetClient(ui::TWinControl* client)
{
    client_ = client;
    clientWindow_ = client != nullptr ? client->Handle() : nullptr;
}

ui::TTreeView* TRpPrinter::OutlineView() const
{
    return outlineWindow_ != nullptr ? outlineView_ : nullptr;
}

void TRpPrinter::SetOutline(ui::TTreeView* view)
{
    outlineView_ = view;
    outlineWindow_ = view != nullptr ? view->Widget() : nullptr;
    // The page list's outline is bound to the tree's items, or detached when the view is null.
    pageList_->Outline().SetTreeNodes(view != nullptr ? &view->Items() : nullptr);
}

void TRpPrinter::SetAvailablePages(std::int32_t n)
{
    availablePages_ = n;
    if (ui::TWinControl* preview = Preview())
        ui::PostMessage(preview->Handle(), WM_RPAVAILABLEPAGES, static_cast<ui::WPARAM>(n), 0);
}

void TRpPrinter::SetProgress(std::int32_t n)
{
    progress_ = n;
    if (ui::TWinControl* preview = Preview())
        ui::PostMessage(preview->Handle(), WM_RPPROGRESS, static_cast<ui::WPARAM>(n), 0);
}

void TRpPrinter::SetShowingPreview(bool value)
{
    // Only the change from shown to hidden acts: a busy run is cancelled and OnAfterPreview fires
    // once.
    if (showingPreview_ && !value) {
        if (status_ == TRpPrinterStatus::Busy)
            Cancel();
        if (OnAfterPreview)
            OnAfterPreview(this);
    }
    showingPreview_ = value;
}

void TRpPrinter::ClosePreview()
{
    if (ui::TWinControl* client = Client())
        ui::SendMessage(client->Handle(), WM_RPPREVIEWCLOSED, 0, reinterpret_cast<ui::LPARAM>(this));
    showingPreview_ = false;
}

void TRpPrinter::SetPrinterIndex(int index)
{
    // The shared standard printer is never switched from here.
    if (!printerOK_ || settings_->UseStandardprinter())
        return;
    printer_->SetPrinterIndex(index);
    ResetPrinterDevMode(printer_);
    settings_->ReadSettings();
}

// --- stored reports

void TRpPrinter::Load(const std::string& fileName)
{
    // Any earlier run, busy or finished, is discarded before the file's pages replace it.
    if (status_ != TRpPrinterStatus::Ready)
        Cleanup();
    pageList_->LoadFromFile(fileName);
    pageCount_ = pageList_->PageCount();
    ScreenFactors();

    if (pageCount_ > 0) {
        if (std::unique_ptr<gfx::TMetafile> first = pageList_->GetPageMetafile(1)) {
            // The page size in steps of 4 mm; the last matching row wins.
            std::int32_t w = RpTrunc(first->Width() / xFactor_ / 40);
            // The height is also divided by xFactor_, which matches because ScreenFactors makes
            // both factors equal. A 794-pixel width gives 794 / 0.378 / 40 = 52, which matches a
            // row whose Width truncates to 52 after division by 4 (such as 210).
            std::int32_t h = RpTrunc(first->Height() / xFactor_ / 40);
            for (int row = static_cast<int>(TRpPaperSize::Letter); row <= static_cast<int>(TRpPaperSize::ESheet);
                 ++row) {
                auto paper = static_cast<TRpPaperSize>(row);
                TRpPaperDimensions size = PaperDimensions(paper);
                std::int32_t rw = RpTrunc(size.Width / 4);
                std::int32_t rl = RpTrunc(size.Length / 4);
                if (rw == w && rl == h) {
                    settings_->SetPaperSize(paper);
                    settings_->SetOrientation(print::TPrinterOrientation::poPortrait);
                }
                // Checked after the portrait test, so a square size ends up landscape.
                if (rw == h && rl == w) {
                    settings_->SetPaperSize(paper);
                    settings_->SetOrientation(print::TPrinterOrientation::poLandscape);
                }
            }
        }
    }
    // Marked Finished so GetPage, Save and Print accept the loaded pages; the generator's setup
    // and export handlers are dropped.
    status_ = TRpPrinterStatus::Finished;
    OnPrintSetup = nullptr;
    OnExportToFilter = nullptr;
    loadedFromFile_ = true;
    StoredReportLoaded = true;
}

void TRpPrinter::Save(const std::string& fileName)
{
    // Only a finished run is saved; in any other state nothing is written.
    if (status_ == TRpPrinterStatus::Finished)
        pageList_->SaveToFile(fileName);
}

void TRpPrinter::ExportToFilter(TRpExportFilter* filter)
{
    if (OnExportToFilter)
        OnExportToFilter(filter);
}

void TRpPrinter::Print()
{
    // The client that made the report is asked to run it again for the printer, instead of
    // printing stored metafiles.
    if (Client() != nullptr && !loadedFromFile_ && !settings_->PrintMetafile() &&
        status_ == TRpPrinterStatus::Finished) {
        ui::PostMessage(Client()->Handle(), WM_RPPRINTREQUEST, 0, 0);
        return;
    }
    if (status_ == TRpPrinterStatus::Finished && printerOK_)
        PrintStoredPages();
}

TRpPageRange TRpPrinter::StoredPagesRange() const
{
    // 0 or less: no bound. A bound past the pages that exist is theirs.
    TRpPageRange range{firstPage_ > 0 ? firstPage_ : 1, lastPage_ > 0 ? lastPage_ : pageCount_};
    range.Last = std::min(range.Last, pageCount_);
    return range;
}

void TRpPrinter::RaiseNoPagesInRange() const
{
    throw ERpError(FormatMessage(msg::NoPagesInRange, {std::to_string(pageCount_), std::to_string(firstPage_),
                                                       std::to_string(lastPage_)}));
}

bool TRpPrinter::ListPastTheEnd() const
{
    // Only the last range's end is compared: ranges ending at 15 with 12 pages count as past the
    // end.
    return !pageRanges_.empty() && pageRanges_.back().To > pageCount_;
}

void TRpPrinter::RaisePagesPastTheEnd() const
{
    throw ERpError(
        FormatMessage(msg::PagesPastTheEnd, {print::PageRangesText(pageRanges_), std::to_string(pageCount_)}));
}

void TRpPrinter::PrintStoredPages()
{
    // Nothing is begun for a range that holds no page; the caller hears why.
    if (ListPastTheEnd())
        RaisePagesPastTheEnd();
    const TRpPageRange range = StoredPagesRange();
    std::vector<std::int32_t> pages;
    for (std::int32_t p = range.First; p <= range.Last; ++p)
        if (pageRanges_.empty() || print::PageInRanges(pageRanges_, p))
            pages.push_back(p);
    if (pages.empty())
        RaiseNoPagesInRange();
    // A cancel of the run that made the pages does not stop their printing.
    cancelled_ = false;
    printer_->SetTitle(title_);
    if (printer_->Printing())
        printer_->Abort();
    settings_->ApplySettings();
    // Copies a device cannot make are the stored pages printed again, in the
    // order asked; the device then makes one.
    if (!printer_->DeviceMakesCopies()) {
        const print::TDeviceMode mode = printer_->DeviceMode();
        const std::size_t once = pages.size();
        const int copies = std::max(1, mode.Copies);
        const bool collate = mode.Collate != print::DMCOLLATE_FALSE;
        std::vector<std::int32_t> all;
        all.reserve(once * static_cast<std::size_t>(copies));
        for (int copy = 0; copy < (collate ? copies : 1); ++copy)
            for (std::int32_t p : pages)
                all.insert(all.end(), collate ? 1 : copies, p);
        pages = std::move(all);
        printer_->SetCopies(1);
    }
    printer_->BeginDoc();

    ui::TWinControl* formerPreview = Preview();
    TRpProgressForm* form = nullptr;
    // Whatever happens, the progress form goes and the preview comes back.
    auto restore = [&] {
        SetPreview(formerPreview);
        if (form != nullptr)
            ui::FreeComponent(form);
        form = nullptr;
    };
    try {
        form = ui::CreateComponent<TRpProgressForm>(nullptr);
        form->SetRpPrinter(this);
        form->Show();
        SetPreview(form);

        long double xf = static_cast<long double>(settings_->PixelsPerX()) / 254;
        long double yf = static_cast<long double>(settings_->PixelsPerY()) / 254;
        long double pageWidth = report_ != nullptr ? report_->ReportPageWidth() : PaperWidth();
        long double pageLength = report_ != nullptr ? report_->ReportPageLength() : PaperLength();
        long double lo = settings_->LeftOffset();
        long double to = settings_->TopOffset();
        // The drawing area starts at minus the unprintable offsets, so the sheet's printable
        // corner maps to the page's offset point.
        gfx::TRect area{-RpRound(lo * xf), -RpRound(to * yf), RpRound((pageWidth - lo) * xf),
                        RpRound((pageLength - to) * yf)};

        const std::size_t count = pages.size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t p = pages[i];
            RpProcessMessages();
            // Progress is a percentage of the expanded list: 4 pages report 25, 50, 75 and 100.
            SetProgress(RpRound(static_cast<long double>(i + 1) / count * 100));
            if (pageNumber_ >= 1 && pageNumber_ <= pageCount_)
                pageNumber_ = p;
            if (std::unique_ptr<gfx::TMetafile> page = GetPage(p))
                printer_->Canvas().DrawMetafile(area, *page);
            // A new sheet only goes between pages, so no blank sheet follows the last one.
            if (i + 1 < count)
                printer_->NewPage();
            // Cancel is checked after each page is drawn, so the current page finishes before the
            // job is aborted.
            if (cancelled_) {
                printer_->Abort();
                break;
            }
        }
        form->Hide();
    } catch (...) {
        restore();
        try {
            if (printer_->Printing())
                printer_->EndDoc();
        } catch (...) {
            // The first error is the one to report.
        }
        throw;
    }
    restore();
    if (printer_->Printing())
        printer_->EndDoc();
}

// --- links

void TRpPrinter::RegisterLinkHandler(const std::string& prefix, TRpLinkHandler handler)
{
    // Duplicates are kept; the first one registered answers.
    LinkHandlers().push_back({prefix, std::move(handler)});
}

void TRpPrinter::UnregisterLinkHandler(const std::string& prefix)
{
    auto& handlers = LinkHandlers();
    // Every record with exactly this prefix (case counts) is removed.
    std::erase_if(handlers, [&](const LinkHandlerRecord& record) { return record.Prefix == prefix; });
}

bool TRpPrinter::OfferLink(const std::string& link)
{
    for (const LinkHandlerRecord& record : LinkHandlers()) {
        // The comparison is case-sensitive, and an empty prefix matches every link. A record
        // without a handler still claims the link, which then goes nowhere.
        if (link.compare(0, record.Prefix.size(), record.Prefix) == 0) {
            if (record.Handler)
                record.Handler(this, link.substr(record.Prefix.size()));
            return true;
        }
    }
    return false;
}

void TRpPrinter::FollowLink(const std::string& link)
{
    // "EXT:" links only ever go to the shell and "INT:" links only to handlers; any other link
    // tries the handlers first and falls back to the shell.
    if (StartsWithNoCase(link, "EXT:")) {
        OpenWithShell(link.substr(4));
    } else if (StartsWithNoCase(link, "INT:")) {
        OfferLink(link.substr(4));
    } else if (!OfferLink(link)) {
        OpenWithShell(link);
    }
}

} // namespace report
