// The report printer: call-order faults, stored runs with their posted
// messages, direct runs to the PDF printer with a page range, printing stored
// pages again with progress and cancel, loading and saving stored reports,
// the preview and client messages, links, and a report's options.
#include "platform/core/Files.h"
#include "platform/gfx/MetafilePlayer.h"
#include "platform/gfx/Screen.h"
#include "platform/print/Printer.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/controls/StdCtrls.h"
#include "platform/ui/kernel/Forms.h"
#include "report/expr/RpMessages.h"
#include "report/layout/RpMath.h"
#include "report/layout/RpReportSite.h"
#include "report/printer/RpExportFilter.h"
#include "report/printer/RpPrinter.h"
#include "report/printer/RpProgressForm.h"
#include "report/printer/RpReportPrinterSettings.h"
#include "report/printer/RpWindowMessages.h"
#include "tests/report/FakeReport.h"
#include "tests/support/PdfText.h"
#include "tests/support/StandInTool.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <utility>

using namespace report;
using report::fakes::FakeReport;
using testsupport::PdfPageTexts;
using testsupport::PdfText;

namespace {

// A window that keeps the report messages it is given.
class MessageWindow : public ui::TForm {
public:
    // Intercepts the sixteen message ids from WM_USER to WM_USER + 15 and keeps them; everything
    // else goes to the form's normal handling so the window still works.
    MessageWindow() : ui::TForm(nullptr)
    {
        WindowProc = [this](ui::TMessage& message) {
            if (message.Msg >= ui::WM_USER && message.Msg < ui::WM_USER + 16)
                Messages.push_back(message);
            else
                WndProc(message);
        };
    }
    // Collects the WParam of each stored message with the given id, in arrival order.
    std::vector<ui::WPARAM> WParams(ui::UINT msg) const
    {
        std::vector<ui::WPARAM> values;
        for (const ui::TMessage& m : Messages)
            if (m.Msg == msg)
                values.push_back(m.WParam);
        return values;
    }
    std::vector<ui::TMessage> Messages;
};

// A preview that hears when its printer goes.
class ViewWindow : public MessageWindow, public TRpPrinterView {
public:
    // Records the printer the view is told about and how often, so a test can see the printer
    // detach itself.
    void SetRpPrinter(TRpPrinter* printer) override
    {
        Printer = printer;
        ++Calls;
    }
    TRpPrinter* Printer = nullptr;
    int Calls = 0;
};

// Draws "Page n" on each page of a run.
void RunPages(TRpPrinter& printer, int pages)
{
    // Each NewPage opens the next page; the text goes 200 units in from the top-left corner,
    // converted by XPos and YPos into device pixels.
    printer.BeginDoc();
    for (int n = 1; n <= pages; ++n) {
        printer.NewPage();
        ASSERT_NE(printer.Canvas(), nullptr);
        printer.Canvas()->TextOut(printer.XPos(200), printer.YPos(200), "Page " + std::to_string(n));
    }
    printer.EndDoc();
}

// The texts drawn on a recorded page.
std::string PageText(gfx::TMetafile& page)
{
    // Concatenates the page's recorded texts so a single string comparison checks a whole page.
    std::string text;
    for (const std::string& t : gfx::MetafileTexts(page))
        text += t;
    return text;
}

class ReportPrinterTest : public testing::Test {
protected:
    std::string File(const char* name) const
    {
        return QDir(folder_.path()).filePath(QString::fromUtf8(name)).toStdString();
    }
    // Load sets the global StoredReportLoaded; resetting it keeps one test's load from being seen
    // by the next.
    void TearDown() override { StoredReportLoaded = false; }
    // Each test gets its own temporary folder, removed with the fixture, for the files it prints
    // or saves.
    QTemporaryDir folder_;
};

} // namespace

TEST(RpMathTest, RoundsHalvesToEvenAndTruncatesTowardZero)
{
    // Exact halves round to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2); anything past a
    // half rounds away from zero.
    EXPECT_EQ(RpRound(2.5L), 2);
    EXPECT_EQ(RpRound(3.5L), 4);
    EXPECT_EQ(RpRound(-2.5L), -2);
    EXPECT_EQ(RpRound(2.51L), 3);
    EXPECT_EQ(RpTrunc(-2.7L), -2);
    EXPECT_EQ(RpTrunc(2.7L), 2);
    // Values beyond the 32-bit range saturate at 2147483647 instead of wrapping.
    EXPECT_EQ(RpRound(1e20L), 2147483647);
}

TEST_F(ReportPrinterTest, CallOrderFaultsRaiseTheirMessages)
{
    TRpPrinter printer(nullptr);
    try {
        // NewPage before BeginDoc is an order fault with its own message.
        printer.NewPage();
        FAIL() << "NewPage before BeginDoc";
    } catch (const ERpError& e) {
        EXPECT_STREQ(e.what(), "Illegal call to NewPage");
    }
    printer.BeginDoc();
    // After two NewPage calls page 1 is finished and page 2 is open.
    printer.NewPage();
    printer.NewPage();
    try {
        printer.BeginDoc();
        FAIL() << "BeginDoc twice";
    } catch (const ERpError& e) {
        EXPECT_STREQ(e.what(), "RpPrinter not ready");
    }
    // The refused call leaves the run and its open page alone.
    EXPECT_EQ(printer.AvailablePages(), 1);
    ASSERT_NE(printer.Canvas(), nullptr);
    printer.Canvas()->TextOut(5, 5, "still here");
    printer.EndDoc();
    // EndDoc closes the open page, so the text written after the refused BeginDoc lands on page 2.
    ASSERT_NE(printer.GetPage(2), nullptr);
    EXPECT_EQ(PageText(*printer.GetPage(2)), "still here");
    // After EndDoc the printer stays Finished and refuses both calls until Cleanup returns it to
    // Ready.
    EXPECT_THROW(printer.NewPage(), ERpError);
    EXPECT_THROW(printer.BeginDoc(), ERpError);
    printer.Cleanup();
    EXPECT_EQ(printer.Status(), TRpPrinterStatus::Ready);
    EXPECT_NO_THROW(printer.BeginDoc());
}

TEST_F(ReportPrinterTest, StoredRunKeepsPagesAndPostsTheirCount)
{
    MessageWindow preview;
    TRpPrinter printer(nullptr);
    printer.SetPreview(&preview);
    EXPECT_EQ(printer.Status(), TRpPrinterStatus::Ready);
    // Before a run the factor is 96 pixels per 254 units, the units being tenths of a millimetre
    // (A4 is 2100 by 2970 below).
    EXPECT_EQ(printer.XFactor(), 96.0L / 254);

    printer.BeginDoc();
    EXPECT_EQ(printer.Status(), TRpPrinterStatus::Busy);
    printer.NewPage();
    printer.Canvas()->TextOut(10, 10, "Page 1");
    printer.NewPage();
    printer.Canvas()->TextOut(10, 10, "Page 2");
    // Pages already finished can be read while the run goes on.
    std::unique_ptr<gfx::TMetafile> early = printer.GetPage(1);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(PageText(*early), "Page 1");
    printer.NewPage();
    printer.Canvas()->TextOut(10, 10, "Page 3");
    printer.EndDoc();
    // The page counts are posted, so they arrive only when the event loop runs.
    QApplication::processEvents();

    EXPECT_EQ(printer.Status(), TRpPrinterStatus::Finished);
    EXPECT_EQ(printer.PageCount(), 3);
    EXPECT_EQ(printer.AvailablePages(), 3);
    // One count per finished page: starting page 2 finishes page 1, starting page 3 finishes page
    // 2, and EndDoc finishes page 3.
    EXPECT_EQ(preview.WParams(WM_RPAVAILABLEPAGES), (std::vector<ui::WPARAM>{1, 2, 3}));
    EXPECT_EQ(printer.PageList().PageCount(), 3);

    std::unique_ptr<gfx::TMetafile> third = printer.GetPage(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(PageText(*third), "Page 3");
    // A4 at the screen's resolution.
    long double factor = static_cast<long double>(gfx::ScreenPixelsPerInch()) / 254;
    // Stored pages are recorded at screen resolution: at 96 dpi, 2100 * 96 / 254 = 793.7, which
    // rounds to 794 pixels wide.
    EXPECT_EQ(third->Width(), RpRound(2100 * factor));
    EXPECT_EQ(third->Height(), RpRound(2970 * factor));
    // Page numbers are 1-based; 0 and one past the last give no page.
    EXPECT_EQ(printer.GetPage(0), nullptr);
    EXPECT_EQ(printer.GetPage(4), nullptr);

    // Cleanup drops the stored pages and the page stream.
    printer.Cleanup();
    EXPECT_EQ(printer.GetPage(1), nullptr);
    EXPECT_EQ(printer.PageStream(), nullptr);
}

TEST_F(ReportPrinterTest, ARunWithoutPagesOffersNone)
{
    MessageWindow preview;
    TRpPrinter printer(nullptr);
    printer.SetPreview(&preview);
    printer.BeginDoc();
    printer.EndDoc();
    QApplication::processEvents();
    EXPECT_EQ(printer.AvailablePages(), 0);
    // A run with no pages posts no page count at all.
    EXPECT_TRUE(preview.Messages.empty());
    EXPECT_EQ(printer.GetPage(1), nullptr);
}

TEST_F(ReportPrinterTest, ProgressIsPostedToThePreview)
{
    MessageWindow preview;
    TRpPrinter printer(nullptr);
    printer.SetPreview(&preview);
    printer.SetProgress(40);
    EXPECT_EQ(printer.Progress(), 40);
    EXPECT_TRUE(preview.Messages.empty()); // posted, not sent
    QApplication::processEvents();
    EXPECT_EQ(preview.WParams(WM_RPPROGRESS), (std::vector<ui::WPARAM>{40}));

    // A preview that went away is not written to.
    auto* gone = new MessageWindow;
    printer.SetPreview(gone);
    printer.SetProgress(50);
    delete gone;
    // Deleting the window clears the printer's preview pointer; the event loop then runs with the
    // posted 50 still queued for the deleted window.
    EXPECT_EQ(printer.Preview(), nullptr);
    QApplication::processEvents();
}

TEST_F(ReportPrinterTest, UnitsBecomeDevicePixels)
{
    TRpPrinter printer(nullptr);
    // Tenths of a millimetre to pixels at 96 dpi: 254 becomes 96, 2540 becomes 960, and 127
    // becomes 48.
    EXPECT_EQ(printer.XSize(254), 96);
    EXPECT_EQ(printer.YSize(2540), 960);
    EXPECT_EQ(printer.XPos(127), 48);
    EXPECT_EQ(printer.PaperWidth(), 2100);
    EXPECT_EQ(printer.PaperLength(), 2970);
    // Landscape swaps the reported width and length of A4.
    ASSERT_TRUE(printer.SetOrientation(print::TPrinterOrientation::poLandscape));
    EXPECT_EQ(printer.PaperWidth(), 2970);
    EXPECT_EQ(printer.PaperLength(), 2100);
    ASSERT_TRUE(printer.SetPaperSize(TRpPaperSize::Default));
    // Custom sizes are still read back through the landscape orientation, so a width of 1000 and a
    // length of 500 report as 500 by 1000.
    printer.SetPaperWidth(1000);
    printer.SetPaperLength(500);
    EXPECT_EQ(printer.PaperWidth(), 500);
    EXPECT_EQ(printer.PaperLength(), 1000);
}

TEST_F(ReportPrinterTest, DirectRunPrintsOnlyThePageRange)
{
    TRpPrinter printer(nullptr);
    std::string pdf = File("range.pdf");
    printer.Printer()->SetOutputFileName(pdf);
    // Direct to the printer: pages in range are drawn straight onto the device canvas instead of
    // being stored.
    printer.SetDestination(TRpDestination::Printer);
    printer.SetFirstPage(2);
    printer.SetLastPage(3);
    printer.SetTitle("Rozsah");
    int afterPrint = 0;
    printer.OnAfterPrint = [&](core::TObject* sender) {
        EXPECT_EQ(sender, &printer);
        ++afterPrint;
    };
    std::vector<bool> toPrinter;
    printer.BeginDoc();
    long double dpi = printer.Printer()->LogPixelsX();
    // During a direct run the factor follows the printer's resolution, and the left waste comes
    // from the settings' left offset.
    EXPECT_EQ(printer.XFactor(), dpi / 254);
    EXPECT_EQ(printer.LeftWaste(), printer.Settings().LeftOffset());
    for (int n = 1; n <= 5; ++n) {
        printer.NewPage();
        // Records whether each page drew on the printer's own canvas.
        toPrinter.push_back(printer.Canvas() == &printer.Printer()->Canvas());
        printer.Canvas()->TextOut(printer.XPos(300), printer.YPos(300), "Strana " + std::to_string(n));
    }
    printer.EndDoc();
    // Only pages 2 and 3 of five went to the device.
    EXPECT_EQ(toPrinter, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(afterPrint, 1);
    // PageCount still counts all five pages, while nothing was kept in the page list.
    EXPECT_EQ(printer.PageCount(), 5);
    EXPECT_EQ(printer.PageList().PageCount(), 0);

    std::string text = PdfText(pdf);
    EXPECT_EQ(text.find("Strana 1"), std::string::npos);
    EXPECT_NE(text.find("Strana 2"), std::string::npos);
    EXPECT_NE(text.find("Strana 3"), std::string::npos);
    EXPECT_EQ(text.find("Strana 4"), std::string::npos);
    // Two form feeds are expected in the extracted text for the two printed pages.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
}

TEST_F(ReportPrinterTest, StoredPagesPrintAgainWithProgress)
{
    TRpPrinter printer(nullptr);
    // Five pages are stored first; Print then replays pages 3 and 4 from storage to the PDF
    // printer.
    RunPages(printer, 5);
    std::string pdf = File("again.pdf");
    printer.Printer()->SetOutputFileName(pdf);
    printer.SetFirstPage(3);
    printer.SetLastPage(4);

    // The event loop runs once per printed page, before its progress is set.
    std::set<int> seen;
    QTimer watch;
    // A zero-interval timer samples Progress each time the event loop runs during Print.
    QObject::connect(&watch, &QTimer::timeout, [&] { seen.insert(printer.Progress()); });
    watch.start(0);
    printer.Print();
    watch.stop();
    EXPECT_EQ(printer.Progress(), 100);
    // With two pages, progress is 50 after the first and 100 after the second.
    EXPECT_TRUE(seen.count(50)) << "progress 50 was never seen";
    // No preview remains attached once Print returns.
    EXPECT_EQ(printer.Preview(), nullptr);

    std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Page 3"), std::string::npos);
    EXPECT_NE(text.find("Page 4"), std::string::npos);
    EXPECT_EQ(text.find("Page 5"), std::string::npos);
    EXPECT_EQ(text.find("Page 2"), std::string::npos);
}

// Prints three stored pages with a range to a PDF file and gives the pages
// that reached it.
class StoredRange : public ReportPrinterTest {
protected:
    // Every test of this fixture starts from three stored pages, Page 1 to Page 3.
    StoredRange() { RunPages(printer, 3); }
    std::vector<std::string> PrintedPages(std::int32_t first, std::int32_t last, const print::TPageRanges& list = {},
                                          int copies = 1, bool collate = false)
    {
        // A fresh file per call, so each result holds only its own print.
        const std::string pdf = File(("range" + std::to_string(++files_) + ".pdf").c_str());
        printer.Printer()->SetOutputFileName(pdf);
        printer.SetFirstPage(first);
        printer.SetLastPage(last);
        printer.SetPageRanges(list);
        printer.SetCopies(copies);
        // Collation is passed as the device-mode collate code.
        printer.SetCollate(collate ? print::DMCOLLATE_TRUE : print::DMCOLLATE_FALSE);
        printer.Print();
        // Returns the text of each PDF page, in order.
        return PdfPageTexts(pdf);
    }
    using Pages = std::vector<std::string>;
    TRpPrinter printer{nullptr};
    int files_ = 0;
};

TEST_F(StoredRange, BoundsPastThePagesAreThePagesThereAre)
{
    // Zero bounds mean no limit; a last page past the end stops at page 3; a first page below 1
    // starts at page 1; a negative last page, like 0, runs to the end.
    EXPECT_EQ(PrintedPages(0, 0), (Pages{"Page 1", "Page 2", "Page 3"}));
    EXPECT_EQ(PrintedPages(1, 10), (Pages{"Page 1", "Page 2", "Page 3"}));
    EXPECT_EQ(PrintedPages(2, 2147483647), (Pages{"Page 2", "Page 3"}));
    EXPECT_EQ(PrintedPages(-5, 2), (Pages{"Page 1", "Page 2"}));
    EXPECT_EQ(PrintedPages(-2147483647 - 1, -1), (Pages{"Page 1", "Page 2", "Page 3"}));
    // First 3 with last 0 prints from page 3 to the end, which is just page 3.
    EXPECT_EQ(PrintedPages(3, 0), (Pages{"Page 3"}));
    EXPECT_EQ(printer.Progress(), 100);
    // StoredPagesRange keeps the range the last Print resolved to, here 3 to 3.
    EXPECT_EQ(printer.StoredPagesRange().First, 3);
    EXPECT_EQ(printer.StoredPagesRange().Last, 3);
}

TEST_F(StoredRange, ARangeWithoutPagesPrintsNothingAndSaysSo)
{
    // Builds the expected message for a range that selects no page, quoting the page count and the
    // bounds as given.
    const auto nothing = [](int first, int last) {
        return "Není co tisknout: počet stránek sestavy je 3, rozsah tisku je " + std::to_string(first) + " až " +
               std::to_string(last) + ".";
    };
    // Rows: a first page past the last, a range wholly past the end, a first page after the last
    // page, the largest first page, and a list naming a missing page.
    const struct {
        int first, last;
        print::TPageRanges list;
        std::string message;
    } rows[] = {
        {4, 0, {}, nothing(4, 0)},
        {5, 10, {}, nothing(5, 10)},
        {3, 2, {}, nothing(3, 2)},
        {2147483647, 0, {}, nothing(2147483647, 0)},
        // A list that names a page the report lacks prints none of it.
        {0, 0, {{2, 2}, {4, 5}}, "Stránky „2,4-5“ nelze vytisknout: poslední stránka sestavy je 3."},
    };
    // Each refused Print throws ERpError before any job starts, so the same file name serves every
    // row.
    for (const auto& [first, last, list, message] : rows) {
        const std::string pdf = File("none.pdf");
        printer.Printer()->SetOutputFileName(pdf);
        printer.SetFirstPage(first);
        printer.SetLastPage(last);
        printer.SetPageRanges(list);
        try {
            printer.Print();
            ADD_FAILURE() << first << "-" << last << " printed";
        } catch (const ERpError& error) {
            EXPECT_EQ(error.Message(), message);
        }
        // No job was begun: no file, no progress form left behind.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf))) << first << "-" << last;
        EXPECT_FALSE(printer.Printer()->Printing());
        EXPECT_EQ(printer.Preview(), nullptr);
    }
    // The stored pages are still there to print.
    EXPECT_EQ(PrintedPages(2, 3), (Pages{"Page 2", "Page 3"}));
}

TEST_F(StoredRange, APageListPrintsItsPagesInOrderWithTheCopiesAsked)
{
    struct Row {
        print::TPageRanges list;
        int copies;
        bool collate;
        Pages pages;
    };
    const Row rows[] = {
        {{{1, 1}, {3, 3}}, 1, false, {"Page 1", "Page 3"}},
        {{{2, 3}}, 2, true, {"Page 2", "Page 3", "Page 2", "Page 3"}},
        {{{1, 1}, {3, 3}}, 2, false, {"Page 1", "Page 1", "Page 3", "Page 3"}},
        {{}, 2, true, {"Page 1", "Page 2", "Page 3", "Page 1", "Page 2", "Page 3"}},
    };
    for (const Row& row : rows) {
        // The range bounds are taken from the list's ends so they cover the listed pages; an empty
        // list leaves 0 to 0, meaning all pages.
        const std::int32_t first = row.list.empty() ? 0 : row.list.front().From;
        const std::int32_t last = row.list.empty() ? 0 : row.list.back().To;
        // Collated copies repeat the whole selection, uncollated copies repeat each page in place,
        // and list order decides page order.
        EXPECT_EQ(PrintedPages(first, last, row.list, row.copies, row.collate), row.pages)
            << print::PageRangesText(row.list) << " x" << row.copies;
    }
}

TEST_F(ReportPrinterTest, ADirectRunWhosePagesAllFallOutsideTheRangeSaysSo)
{
    TRpPrinter printer(nullptr);
    const std::string pdf = File("outside.pdf");
    printer.Printer()->SetOutputFileName(pdf);
    printer.SetDestination(TRpDestination::Printer);
    // Only a first page is set, and all three pages drawn lie below it.
    printer.SetFirstPage(5);
    int afterPrint = 0;
    printer.OnAfterPrint = [&](core::TObject*) { ++afterPrint; };
    printer.BeginDoc();
    for (int n = 1; n <= 3; ++n)
        printer.NewPage();
    // EndDoc reports the empty selection as an error, yet the run still ends Finished, without
    // OnAfterPrint and without an output file.
    EXPECT_THROW(printer.EndDoc(), ERpError);
    EXPECT_EQ(printer.Status(), TRpPrinterStatus::Finished);
    EXPECT_EQ(afterPrint, 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
    // A run without any page is no range fault.
    TRpPrinter empty(nullptr);
    empty.SetDestination(TRpDestination::Printer);
    empty.SetFirstPage(5);
    empty.BeginDoc();
    // With no pages drawn nothing is out of range, so EndDoc passes.
    EXPECT_NO_THROW(empty.EndDoc());
}

TEST_F(ReportPrinterTest, CancelFromTheProgressFormStopsPrinting)
{
    TRpPrinter printer(nullptr);
    RunPages(printer, 3);
    // PageNumber is the last page drawn.
    EXPECT_EQ(printer.PageNumber(), 3);
    std::string pdf = File("cancelled.pdf");
    printer.Printer()->SetOutputFileName(pdf);

    bool clicked = false;
    // Queued to run once Print's event loop is going; it finds the progress form belonging to this
    // printer and presses its Cancel button.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* form = dynamic_cast<TRpProgressForm*>(ui::TControl::FromWidget(window));
            if (form != nullptr && form->RpPrinter() == &printer) {
                EXPECT_EQ(form->Caption(), "Printing progress");
                EXPECT_EQ(form->CancelButton->Caption(), "Cancel");
                form->CancelButton->Click();
                clicked = true;
            }
        }
    });
    printer.Print();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(printer.Cancelled());
    // Only the first page was drawn before the job was aborted.
    EXPECT_EQ(printer.PageNumber(), 1);
    EXPECT_FALSE(printer.Printer()->Printing());
    // The aborted job leaves no output file.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
}

TEST_F(ReportPrinterTest, SavedPagesLoadBackWithTheirPaper)
{
    std::string file = File("a4.rpf");
    {
        TRpPrinter printer(nullptr);
        RunPages(printer, 2);
        // Save works here because RunPages left the printer Finished.
        printer.Save(file);
    }
    TRpPrinter loaded(nullptr);
    // The A5 set before loading is replaced by the paper stored in the file.
    ASSERT_TRUE(loaded.SetPaperSize(TRpPaperSize::A5));
    loaded.OnExportToFilter = [](TRpExportFilter*) {};
    loaded.OnPrintSetup = [](core::TObject*) {};
    loaded.Load(file);
    EXPECT_EQ(loaded.Status(), TRpPrinterStatus::Finished);
    EXPECT_EQ(loaded.PageCount(), 2);
    EXPECT_TRUE(loaded.LoadedFromFile());
    EXPECT_TRUE(StoredReportLoaded);
    EXPECT_FALSE(loaded.OnExportToFilter);
    EXPECT_FALSE(loaded.OnPrintSetup);
    // 210 x 297 mm: A4 and A4Small match; the later row wins.
    EXPECT_EQ(loaded.PaperSize(), TRpPaperSize::A4Small);
    EXPECT_EQ(loaded.Orientation(), print::TPrinterOrientation::poPortrait);
    std::unique_ptr<gfx::TMetafile> second = loaded.GetPage(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PageText(*second), "Page 2");

    std::string turned = File("landscape.rpf");
    {
        TRpPrinter printer(nullptr);
        ASSERT_TRUE(printer.SetOrientation(print::TPrinterOrientation::poLandscape));
        RunPages(printer, 1);
        printer.Save(turned);
    }
    // Loading a second file into the same printer replaces the first file's pages and orientation.
    loaded.Load(turned);
    EXPECT_EQ(loaded.PageCount(), 1);
    EXPECT_EQ(loaded.PaperSize(), TRpPaperSize::A4Small);
    EXPECT_EQ(loaded.Orientation(), print::TPrinterOrientation::poLandscape);
}

TEST_F(ReportPrinterTest, SavingWorksOnlyWhenFinished)
{
    TRpPrinter printer(nullptr);
    std::string file = File("busy.rpf");
    printer.BeginDoc();
    printer.NewPage();
    // Saving during a Busy run writes nothing and does not throw.
    printer.Save(file);
    EXPECT_FALSE(core::FileExists(file));
    printer.EndDoc();
    printer.Save(file);
    EXPECT_TRUE(core::FileExists(file));
}

TEST_F(ReportPrinterTest, ClientGetsThePrintRequestAndThePreviewClosing)
{
    MessageWindow client;
    TRpPrinter printer(nullptr);
    printer.SetClient(&client);
    RunPages(printer, 1);
    // Printing a stored report with a client set posts exactly one message to the client.
    printer.Print();
    EXPECT_TRUE(client.Messages.empty()); // posted
    QApplication::processEvents();
    ASSERT_EQ(client.Messages.size(), 1u);
    EXPECT_EQ(client.Messages[0].Msg, ui::WM_USER + 2u);

    client.Messages.clear();
    // ClosePreview sends its message at once, with the printer as LParam, and turns the showing
    // flag off.
    printer.SetShowingPreview(true);
    printer.ClosePreview();
    ASSERT_EQ(client.Messages.size(), 1u); // sent at once
    EXPECT_EQ(client.Messages[0].Msg, ui::WM_USER + 4u);
    EXPECT_EQ(client.Messages[0].LParam, reinterpret_cast<ui::LPARAM>(&printer));
    EXPECT_FALSE(printer.ShowingPreview());
}

TEST_F(ReportPrinterTest, TurningAShownPreviewOffCancelsTheRun)
{
    TRpPrinter printer(nullptr);
    int afterPreview = 0;
    printer.OnAfterPreview = [&](core::TObject*) { ++afterPreview; };
    // Turning off a preview that is not showing does nothing.
    printer.SetShowingPreview(false);
    EXPECT_EQ(afterPreview, 0);
    printer.SetShowingPreview(true);
    printer.BeginDoc();
    // Switching off while a run is open cancels it and fires OnAfterPreview exactly once.
    printer.SetShowingPreview(false);
    EXPECT_TRUE(printer.Cancelled());
    EXPECT_EQ(afterPreview, 1);
    EXPECT_FALSE(printer.ShowingPreview());
}

TEST_F(ReportPrinterTest, AbortKeepsTheOpenPageUnlessExporting)
{
    FakeReport report;
    TRpPrinter printer(&report);
    printer.BeginDoc();
    printer.NewPage();
    // Without an export filter, Abort keeps the open page in the list and ends Finished.
    printer.AbortDoc();
    EXPECT_EQ(printer.Status(), TRpPrinterStatus::Finished);
    EXPECT_EQ(printer.PageList().PageCount(), 1);

    TRpExportFilter filter("x");
    // With the report's filter set the aborted page is discarded; Cleanup comes first because a
    // Finished printer refuses BeginDoc.
    report.Filter = &filter;
    printer.Cleanup();
    printer.BeginDoc();
    printer.NewPage();
    printer.AbortDoc();
    EXPECT_EQ(printer.PageList().PageCount(), 0);
}

TEST_F(ReportPrinterTest, ReportOptionsChooseThePrinterAndTheMemoryLimit)
{
    FakeReport report;
    // The report's settings decide both which printer is used and the page stream's memory limit.
    report.Settings.SetUseStandardprinter(true);
    report.Settings.SetMemoryLimit(1000);
    {
        TRpPrinter printer(&report);
        EXPECT_EQ(printer.Printer(), print::Printer());
        EXPECT_TRUE(printer.UseStandardprinter());
        printer.BeginDoc();
        EXPECT_EQ(printer.PageStream()->MemoryLimit(), 1000);
        printer.EndDoc();
    }
    TRpPrinter own(nullptr);
    // Without a parent report the printer uses its own TPrinter, not the global one.
    EXPECT_NE(own.Printer(), print::Printer());
    EXPECT_EQ(own.ParentReport(), nullptr);
}

TEST_F(ReportPrinterTest, APreviewIsDetachedWhenThePrinterGoes)
{
    ViewWindow view;
    {
        TRpPrinter printer(nullptr);
        printer.SetPreview(&view);
        // Set by hand: SetPreview does not call SetRpPrinter, so the single call counted is the
        // destructor's, which passes null.
        view.Printer = &printer;
    }
    EXPECT_EQ(view.Printer, nullptr);
    EXPECT_EQ(view.Calls, 1);
}

TEST_F(ReportPrinterTest, LinksGoToTheirHandlers)
{
    TRpPrinter printer(nullptr);
    std::vector<std::string> got;
    // Handlers live in a registry shared by all printers, so both are unregistered at the end.
    TRpPrinter::RegisterLinkHandler("page:", [&](TRpPrinter* p, const std::string& rest) {
        EXPECT_EQ(p, &printer);
        got.push_back("page " + rest);
    });
    TRpPrinter::RegisterLinkHandler("pa", [&](TRpPrinter*, const std::string& rest) { got.push_back("pa " + rest); });
    // An INT: prefix, in either case, is removed before matching, and the handler gets what
    // follows its own prefix.
    printer.FollowLink("INT:page:12");
    printer.FollowLink("int:page:3");
    // page:7 goes only to the page: handler, not also to the shorter pa prefix it starts with.
    printer.FollowLink("page:7");
    // pax matches only pa, leaving x.
    printer.FollowLink("pax");
    printer.FollowLink("INT:unknown"); // nobody takes it, and nothing is opened
    TRpPrinter::UnregisterLinkHandler("page:");
    TRpPrinter::UnregisterLinkHandler("pa");
    EXPECT_EQ(got, (std::vector<std::string>{"page 12", "page 3", "page 7", "pa x"}));
}

TEST_F(ReportPrinterTest, OnlyWebAndMailLinksReachTheDesktop)
{
    TRpPrinter printer(nullptr);
    testsupport::TempFolder folder;
    const std::string local = folder.File("smlouva.pdf");
    std::ofstream(local) << "x";
    // Each link alone, so what the desktop got is that link's.
    auto opened = [&](const std::string& link) -> std::optional<std::vector<std::string>> {
        // Catches the xdg-open call FollowLink makes and returns its arguments, or nothing if no
        // call came within 500 ms.
        testsupport::StandInTool opener("xdg-open");
        printer.FollowLink(link);
        return opener.Arguments(std::chrono::milliseconds(500));
    };
    for (const std::string& link : {std::string("https://www.example.cz/stazeni.php?id=1"),
                                    std::string("HTTP://example.cz/"), std::string("mailto:notar@example.cz")}) {
        const auto arguments = opened(link);
        ASSERT_TRUE(arguments) << link;
        // http, https and mailto links pass to the desktop unchanged as the only argument,
        // whatever the case of the scheme.
        EXPECT_EQ(*arguments, std::vector<std::string>{link});
    }
    const auto external = opened("EXT:https://www.example.cz/");
    ASSERT_TRUE(external);
    // EXT: is stripped before the remaining web link is handed on.
    EXPECT_EQ(*external, std::vector<std::string>{"https://www.example.cz/"});
    // Local files, scripts and every other scheme are refused: the desktop
    // hears of none of them.
    testsupport::StandInTool opener("xdg-open");
    for (const std::string& link :
         {"file://" + local, local, "EXT:" + local, "EXT:file://" + local, std::string("javascript:alert(1)"),
          std::string("JavaScript:alert(1)"), std::string("ftp://example.cz/a"), std::string("smb://server/share"),
          std::string("vbscript:x"), std::string("-v"), std::string(""), std::string("EXT:")})
        printer.FollowLink(link);
    // One watcher covers every refused link; any call to xdg-open would fail this check.
    EXPECT_FALSE(opener.Arguments(std::chrono::milliseconds(500)));
}

TEST_F(ReportPrinterTest, ExportGoesToTheHandler)
{
    TRpPrinter printer(nullptr);
    TRpExportFilter filter("out");
    printer.ExportToFilter(&filter); // no handler: nothing
    TRpExportFilter* got = nullptr;
    printer.OnExportToFilter = [&](TRpExportFilter* f) { got = f; };
    printer.ExportToFilter(&filter);
    EXPECT_EQ(got, &filter);
}

TEST_F(ReportPrinterTest, CanvasObjectsLiveForOnePage)
{
    struct Counted : core::TObject {
        explicit Counted(int& alive) : alive_(alive) { ++alive_; }
        ~Counted() override { --alive_; }
        int& alive_;
    };
    int alive = 0;
    TRpPrinter printer(nullptr);
    printer.BeginDoc();
    printer.NewPage();
    // Canvas objects belong to the open page and are destroyed when the next page starts.
    printer.AddCanvasObject(std::make_unique<Counted>(alive));
    printer.AddCanvasObject(std::make_unique<Counted>(alive));
    EXPECT_EQ(alive, 2);
    printer.NewPage();
    EXPECT_EQ(alive, 0);
    printer.AddCanvasObject(std::make_unique<Counted>(alive));
    // EndDoc releases the objects of the last page too.
    printer.EndDoc();
    EXPECT_EQ(alive, 0);
}

TEST_F(ReportPrinterTest, WithoutPrintersNothingIsPrinted)
{
    // With the PDF printer withdrawn no printer is available; the global printer is refreshed so
    // the change takes effect.
    print::SetPdfPrinterOffered(false);
    print::Printer()->Refresh();
    {
        TRpPrinter printer(nullptr);
        EXPECT_FALSE(printer.PrinterOK());
        RunPages(printer, 1);
        // Printing without a printer neither throws nor makes progress.
        EXPECT_NO_THROW(printer.Print());
        EXPECT_NO_THROW(printer.SetPrinterIndex(0));
        EXPECT_EQ(printer.Progress(), 0);
    }
    // Restored so later tests find the PDF printer again.
    print::SetPdfPrinterOffered(true);
    print::Printer()->Refresh();
    TRpPrinter printer(nullptr);
    EXPECT_TRUE(printer.PrinterOK());
}

TEST_F(ReportPrinterTest, TheProgressFormShowsEveryFifthPercent)
{
    TRpPrinter printer(nullptr);
    // The form is created directly and linked to the printer, then made the printer's preview so
    // progress messages reach it.
    auto* form = ui::CreateComponent<TRpProgressForm>(nullptr);
    form->SetRpPrinter(&printer);
    EXPECT_EQ(form->Name(), "RpProgressForm");
    EXPECT_EQ(form->ClientWidth(), 149);
    EXPECT_EQ(form->ClientHeight(), 97);
    EXPECT_EQ(form->Gauge->Max(), 100);
    printer.SetPreview(form);

    printer.SetProgress(55);
    QApplication::processEvents();
    // The posted 55 moves the gauge and sets the caption.
    EXPECT_EQ(form->Gauge->Position(), 55);
    EXPECT_EQ(form->Info->Caption(), "55%  Completed");

    printer.SetProgress(52);
    QApplication::processEvents();
    // A later 52 changes neither the gauge nor the caption.
    EXPECT_EQ(form->Gauge->Position(), 55);
    EXPECT_EQ(form->Info->Caption(), "55%  Completed");

    // Calling the click handler directly cancels the printer's run.
    form->CancelButtonClick(form->CancelButton);
    EXPECT_TRUE(printer.Cancelled());
    ui::FreeComponent(form);
    // Freeing the form removes it as the printer's preview.
    EXPECT_EQ(printer.Preview(), nullptr);
}
