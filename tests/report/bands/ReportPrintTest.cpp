// What an exporting report hands its filter, and the print setup dialog.
#include "BandTestSupport.h"
#include "tests/report/TempFolder.h"
#include "tests/support/PdfText.h"

#include "platform/print/DeviceMode.h"
#include "platform/print/PrintDialog.h"
#include "platform/print/Printer.h"
#include "platform/ui/kernel/Windows.h"
#include "report/preview/RpStandardPreview.h"
#include "report/printables/RpShape.h"
#include "report/printer/RpExportFilter.h"
#include "report/printer/RpPrinter.h"
#include "report/printer/RpWindowMessages.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <string>

namespace report::testing {
namespace {

using Names = std::vector<std::string>;
using report::test::ScopedTempFolder;
using testsupport::PdfPageTexts;
using testsupport::PdfText;

// Records every export callback as a short string in Calls, so a test can compare the whole call
// sequence at once. Only ExportStart also calls the base class, and it does so before recording.
class RecordingFilter : public TRpExportFilter {
public:
    RecordingFilter() : TRpExportFilter("out.txt") {}
    void ExportStart(std::int32_t width, std::int32_t length, const ui::TFont& font) override
    {
        TRpExportFilter::ExportStart(width, length, font);
        // The entry joins width, length and font name. The A4 page in millimetres in the test
        // below gives "start 2100x2970 Arial".
        Calls.push_back("start " + std::to_string(width) + "x" + std::to_string(length) + " " + font.Name());
    }
    void ExportEndPage() override { Calls.push_back("end page"); }
    void ExportFinish() override { Calls.push_back("finish"); }
    void ExportNewPage() override { Calls.push_back("new page"); }
    void ExportShape(TRpShape& shape, long double, long double) override
    {
        // A shape with a solid brush and a clear pen is recorded as "background", and any other
        // shape as "shape". The position arguments are ignored.
        Calls.push_back(shape.Brush().Style() == gfx::TBrushStyle::bsSolid && shape.Pen().Style() == gfx::TPenStyle::psClear
                            ? "background"
                            : "shape");
    }
    void ExportBand(TRpCustomBand& band, long double x, long double y, bool expanded) override
    {
        // Coordinates are truncated to int. " expanded" is appended only when the flag is set, for
        // example "band Detail 100,200".
        Calls.push_back("band " + band.Name() + " " + std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)) + (expanded ? " expanded" : ""));
    }
    Names Calls;
};

// Two detail rows of height 1500 give two pages. The expected sequence is one start and one
// finish. Each page has new page, header band, background, detail band and end page, and there is
// one extra end page right after the start.
TEST(ReportExport, TheFilterHearsTheRunPageByPage)
{
    ReportForm f({"'A', 'x', 'one', 1", "'A', 'x', 'two', 2"});
    f.Query()->Open();
    TRpReport& report = *f.Report();
    report.Page().SetUnits(TRpUnit::MM);
    report.Page().SetPaperSize(TRpPaperSize::A4);
    TRpBand* header = f.AddBand(TRpBandType::rbPageHeader, "Header", 100);
    header->SetTransparentBand(true);
    TRpBand* detail = f.AddBand(TRpBandType::rbDetail, "Detail", 1500);
    RecordingFilter filter;
    // The filter is not owned by the report, so it is detached at the end while the stack object
    // still exists.
    report.SetExportFilter(&filter);
    // Setting a filter is what makes the report report itself as exporting. Clearing it below
    // turns that off again.
    EXPECT_TRUE(report.Exporting());
    f.Generate();
    EXPECT_EQ(filter.Calls, (Names{"start 2100x2970 Arial", "end page", "new page", "band Header 100,100",
                                   "background", "band Detail 100,200", "end page", "new page", "band Header 100,100",
                                   "background", "band Detail 100,200", "end page", "finish"}));
    // A started filter is not started again.
    filter.Calls.clear();
    detail->SetEnabled(false);
    f.Generate();
    // The second run begins with "end page" rather than "start", so the filter that already
    // started sees no second start.
    EXPECT_EQ(filter.Calls.front(), "end page");
    report.SetExportFilter(nullptr);
    EXPECT_FALSE(report.Exporting());
}

// Gives each print setup test a report over one data row. The query stays closed unless the test
// opens it.
class PrintSetup : public ::testing::Test {
protected:
    ReportForm f{{"'A', 'x', 'one', 1"}};
};

// The callback returning false stands for the user cancelling. The report's Tag becomes 1, and the
// 9 copies written into the dialog data are discarded, so the settings keep 2 copies and first
// page 5. With no generated pages, the dialog is offered the range 0 to 9999.
TEST_F(PrintSetup, CancellingChangesNothingAndSetsTagOne)
{
    TRpReportPrinterSettings& settings = f.Report()->PrinterSettings();
    settings.SetCopies(2);
    settings.SetFirstPage(5);
    print::TScopedPrintDialog service([](print::TPrinter&, print::TPrintDialogData& data) {
        EXPECT_EQ(data.MinPage, 0);
        EXPECT_EQ(data.MaxPage, 9999);
        EXPECT_EQ(data.Copies, 2);
        data.Copies = 9;
        return false;
    });
    f.Report()->PrintSetup();
    EXPECT_EQ(service.Calls(), 1);
    EXPECT_EQ(f.Report()->Tag(), 1);
    EXPECT_EQ(settings.Copies(), 2);
    EXPECT_EQ(settings.FirstPage(), 5);
    EXPECT_EQ(f.Report()->RunSettings().Copies(), 1);
}

// After one generated page, the dialog sees MinPage, MaxPage and ToPage all equal to 1. Confirming
// resets Tag from 7 to 0. The chosen copies and page range go into both the printer settings and
// the run settings. The landscape device mode becomes the page orientation.
TEST_F(PrintSetup, ConfirmingTakesCopiesRangeAndOrientation)
{
    f.Query()->Open();
    f.AddBand(TRpBandType::rbDetail, "Detail", 100);
    f.Generate();
    f.Report()->SetTag(7);
    print::TScopedPrintDialog service([](print::TPrinter& printer, print::TPrintDialogData& data) {
        EXPECT_EQ(data.MinPage, 1);
        EXPECT_EQ(data.MaxPage, 1);
        EXPECT_EQ(data.ToPage, 1);
        print::TDeviceMode mode = printer.DeviceMode();
        mode.Orientation = print::DMORIENT_LANDSCAPE;
        printer.SetDeviceMode(mode);
        data.PrintRange = print::TPrintRange::prPageNums;
        data.FromPage = 2;
        data.ToPage = 3;
        data.Copies = 4;
        return true;
    });
    f.Report()->PrintSetup();
    const TRpReportPrinterSettings& settings = f.Report()->PrinterSettings();
    EXPECT_EQ(f.Report()->Tag(), 0);
    EXPECT_EQ(settings.Copies(), 4);
    EXPECT_EQ(settings.FirstPage(), 2);
    EXPECT_EQ(settings.LastPage(), 3);
    EXPECT_EQ(f.Report()->RunSettings().Copies(), 4);
    EXPECT_EQ(f.Report()->RunSettings().FirstPage(), 2);
    EXPECT_EQ(f.Report()->Page().Orientation(), print::TPrinterOrientation::poLandscape);

    // This later scoped dialog answers the second PrintSetup call. Choosing all pages clears the
    // stored range back to 0 and 0.
    print::TScopedPrintDialog all([](print::TPrinter&, print::TPrintDialogData& data) {
        data.PrintRange = print::TPrintRange::prAllPages;
        return true;
    });
    f.Report()->PrintSetup();
    EXPECT_EQ(settings.FirstPage(), 0);
    EXPECT_EQ(settings.LastPage(), 0);
}

// The report is first generated into stored pages for the preview. Then the print request message
// makes it run again with the Printer destination. BeforePrint redirects that run to a PDF, whose
// text must contain both rows.
TEST(ReportPrinting, PrintedFromThePreviewTheReportRunsAgainOnThePrinter)
{
    ReportForm f({"'A', 'x', 'Rozsudek', 1", "'A', 'x', 'Usnesení', 2"});
    f.Query()->Open();
    f.AddText(f.AddBand(TRpBandType::rbDetail, "Detail", 100), "{name}");
    TRpReport& report = *f.Report();
    report.SetShowProgress(false);
    ASSERT_TRUE(report.CreateRunPrinter());
    report.GenerateReport(false);
    TRpPrinter* preview = report.RpPrinter();

    ScopedTempFolder temp("print");
    const std::string pdf = temp.File("print.pdf");
    // Starts as StoredPages, so the check below passes only if BeforePrint ran during the printer
    // run.
    TRpDestination destination = TRpDestination::StoredPages;
    report.BeforePrint = [&](TCustomRpReport* sender, bool&) {
        destination = sender->RpPrinter()->Destination();
        sender->RpPrinter()->Printer()->SetOutputFileName(pdf);
    };
    // The preview's print request reaches the report through its printer.
    ui::SendMessage(report.Handle(), WM_RPPRINTREQUEST);
    EXPECT_EQ(destination, TRpDestination::Printer);
    // The printer run reuses the preview's TRpPrinter object and does not replace it.
    EXPECT_EQ(report.RpPrinter(), preview);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Rozsudek"), std::string::npos) << text;
    EXPECT_NE(text.find("Usnesení"), std::string::npos) << text;
}

// Each row drives the preview's setup and print. Pages 2–3 with 2 collated copies print Dvě, Tři,
// Dvě, Tři. Pages 1 and 3 uncollated print each page twice in turn. An empty list prints all three
// pages twice. The last row names page 4 of a three-page report and is expected to be refused.
TEST(ReportPrinting, ThePreviewPrintsThePagesAndCopiesItsSetupChose)
{
    ReportForm f({"'A', 'x', 'Jedna', 1", "'A', 'x', 'Dvě', 2", "'A', 'x', 'Tři', 3"});
    f.Query()->Open();
    f.AddText(f.AddBand(TRpBandType::rbDetail, "Detail", 2500), "{name}");
    TRpReport& report = *f.Report();
    report.SetShowProgress(false);
    report.SetReportTitle("Tři strany");
    ASSERT_TRUE(report.CreateRunPrinter());
    report.GenerateReport(false);
    ASSERT_EQ(report.RpPrinter()->PageCount(), 3);
    auto* preview = ui::CreateComponent<TRpStandardPreview>(nullptr, report.RpPrinter());
    ScopedTempFolder temp("setup");

    struct Row {
        print::TPageRanges list; // empty: all pages
        int copies;
        bool collate;
        Names pages; // empty: refused
    };
    const Row rows[] = {
        {{{2, 3}}, 2, true, {"Dvě", "Tři", "Dvě", "Tři"}},
        {{{1, 1}, {3, 3}}, 2, false, {"Jedna", "Jedna", "Tři", "Tři"}},
        {{}, 2, true, {"Jedna", "Dvě", "Tři", "Jedna", "Dvě", "Tři"}},
        {{{2, 2}, {4, 4}}, 1, false, {}},
    };
    int files = 0;
    for (const Row& row : rows) {
        // Each row gets its own numbered file, so the refused row's check for a missing file
        // cannot see an earlier row's output.
        const std::string pdf = temp.File("tisk" + std::to_string(++files) + ".pdf");
        std::string title;
        // Sets collation both in the device mode and in the dialog data. FromPage and ToPage come
        // from the first and last range, or 1 to 3 when every page is wanted. The printer title is
        // captured to check that setup passes the report title.
        print::TScopedPrintDialog service([&](print::TPrinter& printer, print::TPrintDialogData& data) {
            title = printer.Title();
            printer.SetOutputFileName(pdf);
            print::TDeviceMode mode = printer.DeviceMode();
            mode.Collate = row.collate ? print::DMCOLLATE_TRUE : print::DMCOLLATE_FALSE;
            printer.SetDeviceMode(mode);
            data.PrintRange = row.list.empty() ? print::TPrintRange::prAllPages : print::TPrintRange::prPageNums;
            data.PageRanges = row.list;
            data.FromPage = row.list.empty() ? 1 : row.list.front().From;
            data.ToPage = row.list.empty() ? 3 : row.list.back().To;
            data.Copies = row.copies;
            data.Collate = row.collate;
            return true;
        });
        preview->PrintSetupClick(preview);
        EXPECT_EQ(title, "Tři strany");
        EXPECT_EQ(report.PrinterSettings().PageRanges(), row.list);
        EXPECT_EQ(report.PrinterSettings().OutputFileName(), pdf);
        const std::string list = print::PageRangesText(row.list);
        if (row.pages.empty()) {
            // The refusal is an ERpError thrown by PrintClick, and no PDF may be created.
            EXPECT_THROW(preview->PrintClick(preview), ERpError) << list;
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf))) << list;
        } else {
            preview->PrintClick(preview);
            EXPECT_EQ(PdfPageTexts(pdf), row.pages) << list << " x" << row.copies;
        }
    }
    // The report title seen during setup does not remain on the shared printer afterwards.
    EXPECT_EQ(print::Printer()->Title(), "");
    ui::FreeComponent(preview);
}

// OnGetPrinterSettings runs when the printer is selected. OnApplyPrinterSettings runs only for a
// run that goes to the device, and there it receives the report's 3 copies in the device mode.
TEST(ReportPrinting, TheReportsPrinterEventsReachTheDeviceModeOfItsRuns)
{
    ReportForm f({"'A', 'x', 'Rozsudek', 1"});
    f.Query()->Open();
    f.AddText(f.AddBand(TRpBandType::rbDetail, "Detail", 100), "{name}");
    TRpReport& report = *f.Report();
    report.SetShowProgress(false);
    report.PrinterSettings().SetCopies(3);
    int applied = 0;
    int copiesSeen = 0;
    report.OnApplyPrinterSettings = [&](core::TObject*, bool&, print::TDeviceMode* mode) {
        ++applied;
        copiesSeen = mode->Copies;
    };
    int read = 0;
    report.OnGetPrinterSettings = [&](core::TObject*, bool& cancel, print::TDeviceMode*) {
        ++read;
        // Setting cancel has no visible effect here; the test only counts reads.
        cancel = true;
    };
    ASSERT_TRUE(report.CreateRunPrinter());
    report.GenerateReport(false);
    TRpPrinter* printer = report.RpPrinter();
    // A stored run applies nothing to the device, but the printer has the handlers.
    EXPECT_EQ(applied, 0);
    // Selecting the index the printer already has is enough to fire the read handler once.
    printer->SetPrinterIndex(printer->Printer()->PrinterIndex());
    EXPECT_EQ(read, 1);

    ScopedTempFolder temp("events");
    const std::string pdf = temp.File("events.pdf");
    report.BeforePrint = [&](TCustomRpReport* sender, bool&) {
        sender->RpPrinter()->Printer()->SetOutputFileName(pdf);
    };
    report.PrintReport();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(copiesSeen, 3);
}

// Thirty rows with a detail band of height 150 fill two pages. The standard preview must take its
// printer, thumbnail setting and initial zoom from what the report asked.
TEST(ReportPreview, TheStandardPreviewShowsTheGeneratedPagesAsTheReportAsks)
{
    ReportForm f(std::vector<std::string>(30, "'A', 'x', 'n', 1"));
    f.Query()->Open();
    f.AddText(f.AddBand(TRpBandType::rbDetail, "Detail", 150), "{name}");
    TRpReport& report = *f.Report();
    report.SetReportTitle("Přehled");
    report.SetPrevShowThumbs(false);
    report.SetPrevInitialZoom(TRpZoomState::rpZoomToWidth);
    // Setting a width of 0 reads back as 500, and the height reads 500 as well.
    report.SetPreviewWidth(0);
    EXPECT_EQ(report.PreviewWidth(), 500);
    EXPECT_EQ(report.PreviewHeight(), 500);
    ASSERT_TRUE(report.CreateRunPrinter());
    report.GenerateReport(false);
    TRpPrinter* printer = report.RpPrinter();
    ASSERT_EQ(printer->PageCount(), 2);
    EXPECT_EQ(printer->Client(), &report);

    auto* preview = ui::CreateComponent<TRpStandardPreview>(nullptr, printer);
    EXPECT_EQ(preview->RpPrinter(), printer);
    EXPECT_FALSE(preview->ShowThumbs());
    EXPECT_EQ(preview->InitialZoom(), TRpZoomState::rpZoomToWidth);
    ui::FreeComponent(preview);
    // After a preview has been shown, the report is expected to print itself again, as in the test
    // of the print request above.
    EXPECT_TRUE(report.PrintsItselfAgain());
}

} // namespace
} // namespace report::testing
