// Printing a report from its preview, the messages the report printer and
// the preview send to the report, and setting up the printer from the
// report's settings.

#include "platform/print/Printer.h"
#include "platform/ui/kernel/Forms.h"
#include "report/bands/RpReport.h"
#include "report/layout/RpMath.h"
#include "report/printer/RpExportFilter.h"
#include "report/printer/RpPrintDialog.h"
#include "report/printer/RpPrinter.h"
#include "report/printer/RpProgressForm.h"
#include "report/printer/RpWindowMessages.h"

namespace report {

namespace {
// Caption of the progress form that PrintReport shows while the report goes to the printer.
inline constexpr const char* kPrintingProgress = "Printing progress";
}

// Does nothing while available_ is set. Otherwise it marks the run cancelled and passes the cancel
// on to the report printer in use, when there is one.
void TCustomRpReport::Cancel()
{
    if (available_)
        return;
    cancelled_ = true;
    if (rpPrinter_ != nullptr)
        rpPrinter_->Cancel();
}

void TCustomRpReport::SetExportFilter(TRpExportFilter* filter)
{
    // exporting_ follows the filter: setting a filter turns exporting on, and passing nullptr
    // turns it off.
    exportFilter_ = filter;
    exporting_ = filter != nullptr;
}

// Copies the report's printer settings and page onto printer before a run. Paper width and length
// are sent only for a custom paper size, rounded from the page's native values; any other size is
// given by PaperSize alone. An empty output file name leaves the printer's own file name as it
// was. The two settings events are handed on so the printer calls the report's handlers.
void TCustomRpReport::SetupPrinter(TRpPrinter& printer)
{
    const TRpReportPrinterSettings& settings = *printerSettings_;
    const TRpPage& page = *page_;
    printer.SetPrinterIndex(settings.PrinterIndex());
    printer.SetPaperSize(page.PaperSize());
    if (page.PaperSize() == TRpPaperSize::Custom) {
        printer.SetPaperWidth(RpRound(page.NativeValue(TRpPage::kWidth)));
        printer.SetPaperLength(RpRound(page.NativeValue(TRpPage::kLength)));
    }
    printer.SetOrientation(page.Orientation());
    printer.SetCopies(settings.Copies());
    printer.SetOutputBin(settings.OutputBin());
    printer.SetFirstPage(settings.FirstPage());
    printer.SetLastPage(settings.LastPage());
    printer.SetPageRanges(settings.PageRanges());
    if (!settings.OutputFileName().empty())
        printer.Printer()->SetOutputFileName(settings.OutputFileName());
    printer.SetDuplex(settings.Duplex());
    printer.Settings().SetUseStandardprinter(settings.UseStandardprinter());
    printer.SetPrintMetafile(settings.PrintMetaFile());
    printer.SetUseCustomBinCode(settings.UseCustomBinCode());
    printer.SetCustomBinCode(settings.CustomBinCode());
    printer.SetUseCustomPaperCode(settings.UseCustomPaperCode());
    printer.SetCustomPaperCode(settings.CustomPaperCode());
    printer.SetPrintQuality(settings.PrintQuality());
    printer.SetCollate(settings.Collate());
    printer.SetColorOption(settings.ColorOption());
    printer.SetExtendedDuplex(settings.ExtendedDuplex());
    printer.Settings().OnApplyPrinterSettings = OnApplyPrinterSettings;
    printer.Settings().OnGetPrinterSettings = OnGetPrinterSettings;
}

void TCustomRpReport::PrintReport()
{
    // The printer in use and its ownership are set aside here and put back by restore on every
    // exit, normal or thrown. The printer in use before the call is therefore the one in use after
    // it.
    TRpPrinter* former = rpPrinter_;
    std::unique_ptr<TRpPrinter> formerOwned = std::move(ownPrinter_);
    const bool created = CreateRunPrinter();
    TRpProgressForm* form = nullptr;
    // restore frees the progress form and drops the printer made here, which is held in
    // ownPrinter_ when created. It then gives ownPrinter_ and rpPrinter_ back their former values.
    auto restore = [&] {
        if (form != nullptr)
            ui::FreeComponent(form);
        form = nullptr;
        if (created)
            ownPrinter_.reset();
        ownPrinter_ = std::move(formerOwned);
        rpPrinter_ = former;
    };
    // Without a run printer, or with no printer installed, there is nothing to print to. The
    // former state is restored before returning.
    if (!created || print::Printer()->Printers().Count() == 0) {
        restore();
        return;
    }
    try {
        rpPrinter_->SetDestination(TRpDestination::Printer);
        form = ui::CreateComponent<TRpProgressForm>(nullptr);
        form->SetCaption(kPrintingProgress);
        form->SetRpPrinter(rpPrinter_);
        // When showProgress_ is off the form stays hidden, but it still serves as the printer's
        // preview for the run.
        if (showProgress_)
            form->Show();
        rpPrinter_->SetPreview(form);
        GenerateReport(false);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Runs the print dialog and keeps what was chosen in two places. The report's stored settings get
// the printer, copies, output file and page range. runSettings_ also receives the bin, duplex,
// quality, collation and color. SetTag records the outcome: 1 when the dialog is cancelled, 0 when
// it is accepted.
void TCustomRpReport::PrintSetup()
{
    TRpReportPrinterSettings& settings = *printerSettings_;
    TRpPrintDialog dialog(nullptr);
    print::TPrinter* printer = print::Printer();
    // A stored index outside the installed printers is ignored, leaving the system's current
    // printer selected.
    if (settings.PrinterIndex() >= 0 && settings.PrinterIndex() < printer->Printers().Count())
        printer->SetPrinterIndex(settings.PrinterIndex());
    // After a finished run the dialog offers the real range, e.g. 1 to 12 for 12 pages. Before
    // that the page count is unknown, so the range is left wide open.
    if (rpPrinter_ != nullptr && rpPrinter_->Status() == TRpPrinterStatus::Finished) {
        dialog.SetMinPage(1);
        dialog.SetMaxPage(rpPrinter_->PageCount());
        dialog.SetFromPage(1);
        dialog.SetToPage(rpPrinter_->PageCount());
    } else {
        dialog.SetMinPage(0);
        dialog.SetMaxPage(9999);
    }
    dialog.SetOptions(print::poPageNums | print::poWarning);
    const bool landscape = page_->Orientation() == print::TPrinterOrientation::poLandscape;
    dialog.SetOrientation(static_cast<std::int16_t>(landscape ? print::DMORIENT_LANDSCAPE : print::DMORIENT_PORTRAIT));
    dialog.SetCopies(settings.Copies());
    // Seeded from the page, so when the dialog's paper code matches none, the run keeps the page's
    // own orientation and paper size.
    runOrientation_ = page_->Orientation();
    runPaperSize_ = page_->PaperSize();
    // The dialog proposes the file a printer that writes files would write,
    // named after the report.
    const std::string formerTitle = printer->Title();
    printer->SetTitle(ReportTitle());
    bool accepted = false;
    try {
        accepted = dialog.Execute();
    } catch (...) {
        printer->SetTitle(formerTitle);
        throw;
    }
    printer->SetTitle(formerTitle);
    if (!accepted) {
        // A cancelled dialog changes no settings.
        SetTag(1);
        return;
    }
    // The file a file printer was given goes with the printer chosen.
    const std::string outputFile = printer->IsPdfPrinter() ? printer->OutputFileName() : std::string();
    settings.SetCopies(dialog.Copies());
    settings.SetPrinterIndex(printer->PrinterIndex());
    settings.SetOutputFileName(outputFile);
    page_->SetOrientation(dialog.Orientation() == print::DMORIENT_LANDSCAPE ? print::TPrinterOrientation::poLandscape
                                                                            : print::TPrinterOrientation::poPortrait);
    runOrientation_ = page_->Orientation();
    // The loop covers Letter up to but not including Custom. A paper code that matches none keeps
    // runPaperSize_ from the page; if several match, the last one wins.
    for (int p = static_cast<int>(TRpPaperSize::Letter); p < static_cast<int>(TRpPaperSize::Custom); ++p)
        if (PaperCode(static_cast<TRpPaperSize>(p)) == dialog.PaperSize())
            runPaperSize_ = static_cast<TRpPaperSize>(p);
    TRpReportPrinterSettings& run = *runSettings_;
    run.SetCustomBinCode(dialog.OutputBin());
    run.SetExtendedDuplex(dialog.DuplexCode());
    run.SetPrintQuality(dialog.PrintQuality());
    run.SetCollate(dialog.Collate());
    run.SetColorOption(dialog.ColorOption());
    run.SetCopies(dialog.Copies());
    run.SetFirstPage(dialog.FromPage());
    run.SetLastPage(dialog.ToPage());
    run.SetPageRanges(dialog.PageRanges());
    run.SetOutputFileName(outputFile);
    // The stored bin is the fallback when the dialog's bin code matches no known bin.
    TRpBin bin = settings.OutputBin();
    for (int i = 0; i < kBinCount; ++i)
        if (BinCode(static_cast<TRpBin>(i)) == dialog.OutputBin())
            bin = static_cast<TRpBin>(i);
    run.SetOutputBin(bin);
    run.SetPrinterIndex(printer->PrinterIndex());
    run.SetDuplex(dialog.Duplex());
    // Only a page-number range is kept in the stored settings; for any other range, 0 to 0 with no
    // ranges is stored. runSettings_ always takes the dialog's pages.
    if (dialog.PrintRange() == print::TPrintRange::prPageNums) {
        settings.SetFirstPage(dialog.FromPage());
        settings.SetLastPage(dialog.ToPage());
        settings.SetPageRanges(dialog.PageRanges());
    } else {
        settings.SetFirstPage(0);
        settings.SetLastPage(0);
        settings.SetPageRanges({});
    }
    SetTag(0);
}

// Handles the messages from the report printer and the preview; any other message goes to the base
// panel.
void TCustomRpReport::WndProc(ui::TMessage& message)
{
    switch (message.Msg) {
    case WM_RPAVAILABLEPAGES:
        // Only when WParam is 1 is page 1 taken as the design image.
        if (message.WParam == 1 && rpPrinter_ != nullptr)
            SetDesignImage(rpPrinter_->GetPage(1));
        return;
    case WM_RPPRINTREQUEST:
        PrintReport();
        return;
    case WM_RPPREVIEWCLOSED:
        // Closing the preview while available_ is clear cancels the run and leaves the printer in
        // place.
        if (!available_) {
            Cancel();
            return;
        }
        if (rpPrinter_ != nullptr) {
            if (rpPrinter_->ShowingPreview())
                rpPrinter_->SetShowingPreview(false);
            // The printer is freed only when this report owns it; otherwise only the pointer is
            // cleared.
            if (ownPrinter_.get() == rpPrinter_)
                ownPrinter_.reset();
            rpPrinter_ = nullptr;
        }
        return;
    default:
        TRpBasePanel::WndProc(message);
    }
}

} // namespace report
