// The printer over Qt: the printer list, device modes and capabilities, PDF
// documents checked with an independent PDF reader, errors of the call order.
#include "platform/gfx/GfxErrors.h"
#include "platform/gfx/MetafileCanvas.h"
#include "platform/gfx/PainterCanvas.h"
#include "platform/print/PageRanges.h"
#include "platform/print/PrintDialog.h"
#include "platform/print/Printer.h"
#include "tests/support/PdfText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

using namespace print;
using testsupport::PdfText;

namespace {

// Runs a poppler tool on a file and returns what it printed.
std::string RunTool(const char* tool, const QStringList& arguments)
{
    // The tool gets 30 seconds. A timeout or a non-zero exit gives empty output, which callers
    // then treat as a failure.
    QProcess process;
    process.start(QString::fromUtf8(tool), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

int PdfPages(const std::string& file)
{
    std::string info = RunTool(KONVERZE_PDFINFO, {QString::fromStdString(file)});
    auto at = info.find("Pages:");
    // pdfinfo prints "Pages:" followed by the count. The offset 6 skips that label, and atoi skips
    // the padding spaces. A missing label, including empty output from a failed tool, gives -1.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class PrinterTest : public testing::Test {
protected:
    // Builds a path inside the per-test temporary folder, which QTemporaryDir deletes when the
    // fixture ends.
    std::string File(const char* name) const { return QDir(folder_.path()).filePath(QString::fromUtf8(name)).toStdString(); }
    QTemporaryDir folder_;
};

} // namespace

TEST_F(PrinterTest, WithoutPrintQueuesThePdfPrinterIsTheOnlyAndDefaultOne)
{
    TPrinter printer;
    // The test expects the default lister to find no print queues, which leaves only the PDF
    // entry.
    ASSERT_EQ(printer.Printers().Count(), 1);
    EXPECT_EQ(printer.Printers().Get(0), "PDF");
    EXPECT_EQ(printer.PrinterIndex(), 0);
    EXPECT_TRUE(printer.IsPdfPrinter());
    EXPECT_THROW(printer.SetPrinterIndex(1), EPrinter);
    EXPECT_THROW(printer.SetPrinterIndex(-2), EPrinter);
    // -1 is accepted and selects the default printer, which is still PDF here.
    EXPECT_NO_THROW(printer.SetPrinterIndex(-1));
    EXPECT_EQ(printer.PrinterName(), "PDF");
}

TEST_F(PrinterTest, QueuesComeFirstAndWithNoPrinterAtAllNothingPrints)
{
    // SetPrinterLister replaces the source of queue names for every TPrinter built afterwards.
    // Queues are listed before PDF, so with two queues PDF is at index 2.
    SetPrinterLister([] { return std::vector<std::string>{"Kancelář", "Podatelna"}; });
    {
        TPrinter printer;
        ASSERT_EQ(printer.Printers().Count(), 3);
        EXPECT_EQ(printer.Printers().Get(0), "Kancelář");
        EXPECT_EQ(printer.Printers().Get(2), "PDF");
        try {
            printer.SetPrinterIndex(3);
            ADD_FAILURE() << "an index past the list was taken";
        } catch (const EPrinter& e) {
            EXPECT_EQ(e.Message(), "Printer index out of range");
        }
    }
    SetPrinterLister([] { return std::vector<std::string>{}; });
    // With no queues and the PDF entry hidden there is no printer at all, so the index is -1, the
    // page width is 0 and no paper codes are offered.
    SetPdfPrinterOffered(false);
    {
        TPrinter printer;
        EXPECT_EQ(printer.Printers().Count(), 0);
        EXPECT_EQ(printer.PrinterIndex(), -1);
        EXPECT_EQ(printer.PageWidth(), 0);
        EXPECT_TRUE(printer.PaperCodes().empty());
        try {
            printer.BeginDoc();
            ADD_FAILURE() << "a document began without a printer";
        } catch (const EPrinter& e) {
            EXPECT_EQ(e.Message(), "There is no default printer currently selected");
        }
        // A BeginDoc that throws leaves the printer not printing.
        EXPECT_FALSE(printer.Printing());
    }
    SetPdfPrinterOffered(true);
}

TEST_F(PrinterTest, TheDeviceModeOfThePdfPrinterAndItsDeviceCapabilities)
{
    TPrinter printer;
    TDeviceMode mode = printer.DeviceMode();
    EXPECT_EQ(mode.DeviceName, "PDF");
    // A4 is 210 by 297 mm; device modes hold sizes in tenths of a millimetre, which gives 2100 and
    // 2970.
    EXPECT_EQ(mode.PaperSize, DMPAPER_A4);
    EXPECT_EQ(mode.PaperWidth, 2100);
    EXPECT_EQ(mode.PaperLength, 2970);
    EXPECT_EQ(mode.Orientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(mode.Copies, 1);
    EXPECT_EQ(mode.PrintQuality, 600);
    EXPECT_TRUE(mode.Has(DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES | DM_DEFAULTSOURCE | DM_COLLATE | DM_COLOR));
    EXPECT_FALSE(mode.Has(DM_DUPLEX)) << "a PDF file has no sides";

    EXPECT_EQ(printer.LogPixelsX(), 600);
    EXPECT_EQ(printer.LogPixelsY(), 600);
    // At 600 dpi, 210 mm is 210/25.4*600 ≈ 4960.6 pixels and 297 mm is ≈ 7015.7; the tolerance of
    // 4 allows for rounding.
    EXPECT_NEAR(printer.PhysicalWidth(), 4961, 4);
    EXPECT_NEAR(printer.PhysicalHeight(), 7016, 4);
    EXPECT_EQ(printer.PhysicalOffsetX(), 0);
    EXPECT_EQ(printer.PhysicalOffsetY(), 0);
    // The PDF printer has no unprintable margin, so the offsets are 0 and the page is the whole
    // paper.
    EXPECT_EQ(printer.PageWidth(), printer.PhysicalWidth());

    std::vector<int> codes = printer.PaperCodes();
    for (int code : {DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_A3, DMPAPER_A4, DMPAPER_A4SMALL, DMPAPER_A5, DMPAPER_USER})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    EXPECT_EQ(codes.back(), DMPAPER_USER);
    // Paper names and sizes run parallel to the codes, so A4's index in the codes finds its name
    // and size.
    auto a4 = static_cast<std::size_t>(std::find(codes.begin(), codes.end(), DMPAPER_A4) - codes.begin());
    EXPECT_EQ(printer.PaperNames().at(a4), "A4");
    EXPECT_EQ(printer.PaperSizes().at(a4), (gfx::TPoint{2100, 2970}));
    EXPECT_EQ(printer.PaperNames().size(), codes.size());
    EXPECT_EQ(printer.BinCodes(), std::vector<int>{DMBIN_AUTO});
    EXPECT_EQ(printer.BinNames(), std::vector<std::string>{"Automatický výběr"});
}

TEST_F(PrinterTest, SettingADeviceModeChangesPaperOrientationAndCopies)
{
    TPrinter printer;
    TDeviceMode mode = printer.DeviceMode();
    mode.PaperSize = DMPAPER_LETTER;
    // With a standard code and zero dimensions, the size comes from the code: Letter is 215.9 by
    // 279.4 mm, read back as 2159 and 2794.
    mode.PaperWidth = 0;
    mode.PaperLength = 0;
    mode.Orientation = DMORIENT_LANDSCAPE;
    mode.Copies = 3;
    mode.Collate = DMCOLLATE_TRUE;
    mode.Color = DMCOLOR_MONOCHROME;
    mode.Duplex = DMDUP_HORIZONTAL;
    // Duplex is set and flagged, but the PDF device has no duplex, so the field is dropped and
    // reads back as simplex.
    mode.Fields |= DM_DUPLEX;
    printer.SetDeviceMode(mode);

    TDeviceMode read = printer.DeviceMode();
    EXPECT_EQ(read.PaperSize, DMPAPER_LETTER);
    EXPECT_EQ(read.PaperWidth, 2159);
    EXPECT_EQ(read.PaperLength, 2794);
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::poLandscape);
    // Landscape swaps the sides: 11 in * 600 = 6600 wide and 8.5 in * 600 = 5100 high.
    EXPECT_NEAR(printer.PhysicalWidth(), 6600, 2);
    EXPECT_NEAR(printer.PhysicalHeight(), 5100, 2);
    EXPECT_EQ(printer.Copies(), 3);
    EXPECT_EQ(printer.QtPrinter().copyCount(), 3);
    EXPECT_TRUE(printer.QtPrinter().collateCopies());
    // DMCOLOR_MONOCHROME becomes Qt's GrayScale colour mode.
    EXPECT_EQ(printer.QtPrinter().colorMode(), QPrinter::GrayScale);
    EXPECT_EQ(read.Duplex, DMDUP_SIMPLEX) << "fields the device does not know are not taken";

    // A size of its own in 0.1 mm, in portrait.
    mode = printer.DeviceMode();
    mode.PaperSize = DMPAPER_USER;
    mode.PaperWidth = 1000;
    mode.PaperLength = 1500;
    mode.Orientation = DMORIENT_PORTRAIT;
    printer.SetDeviceMode(mode);
    EXPECT_EQ(printer.DeviceMode().PaperSize, DMPAPER_USER);
    EXPECT_EQ(printer.DeviceMode().PaperWidth, 1000);
    // Qt keeps page sizes in whole points, so the paper may be up to 0.2 mm off.
    EXPECT_NEAR(printer.PhysicalWidth(), 2362, 5);
    EXPECT_NEAR(printer.PhysicalHeight(), 3543, 5);

    // A code that is no paper keeps the paper; the class library's setters too.
    mode = printer.DeviceMode();
    // 9999 is not a paper code, and with a zero width there is no custom size, so the previous
    // user size stays.
    mode.PaperSize = 9999;
    mode.PaperWidth = 0;
    printer.SetDeviceMode(mode);
    EXPECT_EQ(printer.DeviceMode().PaperSize, DMPAPER_USER);
    printer.SetCopies(2);
    printer.SetOrientation(TPrinterOrientation::poLandscape);
    EXPECT_EQ(printer.DeviceMode().Copies, 2);
    EXPECT_EQ(printer.DeviceMode().Orientation, DMORIENT_LANDSCAPE);
    // ResetDeviceMode returns to the defaults, A4 and one copy.
    printer.ResetDeviceMode();
    EXPECT_EQ(printer.DeviceMode().PaperSize, DMPAPER_A4);
    EXPECT_EQ(printer.DeviceMode().Copies, 1);
}

TEST_F(PrinterTest, TwoPagesPrintToAPdfFile)
{
    TPrinter printer;
    std::string file = File("dva listy.pdf");
    printer.SetOutputFileName(file);
    printer.SetTitle("Zkouška tisku");
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(printer.PageNumber(), 1);
    gfx::TCanvas& canvas = printer.Canvas();
    // The canvas works in device pixels at the printer's 600 dpi.
    EXPECT_EQ(canvas.PixelsPerInch(), 600);
    canvas.Font().SetName("DejaVu Sans");
    canvas.Font().SetSize(12);
    // The negative height gives the character height in pixels: 12 pt * 600 / 72 = 100.
    EXPECT_EQ(canvas.Font().Height(), -100);
    // A clear brush keeps the rectangle from filling over the text drawn before it.
    canvas.Brush().SetStyle(gfx::TBrushStyle::bsClear);
    canvas.TextOut(600, 600, "Strana 1: Příliš žluťoučký kůň");
    canvas.Rectangle(500, 500, 4000, 1000);
    printer.NewPage();
    EXPECT_EQ(printer.PageNumber(), 2);
    canvas.TextOut(600, 600, "Strana 2: úpěl ďábelské ódy");
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    // LastOutputFile reports the path that EndDoc wrote.
    EXPECT_EQ(printer.LastOutputFile(), file);

    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(file)));
    EXPECT_EQ(PdfPages(file), 2);
    std::string text = PdfText(file);
    EXPECT_TRUE(Contains(text, "Strana 1: Příliš žluťoučký kůň")) << text;
    EXPECT_TRUE(Contains(text, "Strana 2: úpěl ďábelské ódy")) << text;
    // The first form feed in the extracted text marks the end of page one, so each line of text
    // must fall on its own side of it.
    EXPECT_LT(text.find("Strana 1"), text.find('\f')) << "the first page ends before the second text";
    EXPECT_GT(text.find("Strana 2"), text.find('\f'));
}

TEST_F(PrinterTest, AStoredPageStretchedOverThePaperPrintsItsText)
{
    gfx::TMetafile page;
    // 794 by 1123 is A4 at 96 dpi: 210/25.4*96 ≈ 793.7 and 297/25.4*96 ≈ 1122.5.
    page.SetWidth(794);
    page.SetHeight(1123);
    {
        // The canvas goes out of scope at the end of this block, before the page is drawn onto the
        // printer.
        gfx::TMetafileCanvas canvas(&page, 96);
        canvas.Font().SetName("DejaVu Sans");
        canvas.Font().SetSize(14);
        canvas.TextOut(96, 96, "Uložená stránka č. 1");
        canvas.Rectangle(90, 90, 700, 140);
    }
    TPrinter printer;
    std::string file = File("ulozena.pdf");
    printer.SetOutputFileName(file);
    printer.BeginDoc();
    // Negative offsets make the target rectangle cover the whole physical paper, not just the
    // printable area; for the PDF printer both offsets are 0.
    int left = -printer.PhysicalOffsetX();
    int top = -printer.PhysicalOffsetY();
    printer.Canvas().StretchDraw(gfx::Rect(left, top, left + printer.PhysicalWidth(), top + printer.PhysicalHeight()), page);
    printer.EndDoc();
    EXPECT_EQ(PdfPages(file), 1);
    EXPECT_TRUE(Contains(PdfText(file), "Uložená stránka č. 1"));
}

TEST_F(PrinterTest, CallsOutOfOrderRaiseAndAnAbortedDocumentLeavesNoFile)
{
    TPrinter printer;
    try {
        // NewPage, EndDoc and drawing on the canvas all throw before BeginDoc; the canvas throws a
        // graphics error rather than EPrinter.
        printer.NewPage();
        ADD_FAILURE();
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), "Printer is not currently printing");
    }
    EXPECT_THROW(printer.EndDoc(), EPrinter);
    EXPECT_THROW(printer.Canvas().Rectangle(0, 0, 10, 10), gfx::EInvalidGraphicOperation);

    std::string file = File("zrusene.pdf");
    printer.SetOutputFileName(file);
    printer.BeginDoc();
    try {
        printer.BeginDoc();
        ADD_FAILURE();
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), "Printing in progress");
    }
    // Changing the printer or the copies while a document is open throws.
    EXPECT_THROW(printer.SetPrinterIndex(0), EPrinter);
    EXPECT_THROW(printer.SetCopies(2), EPrinter);
    printer.Canvas().TextOut(100, 100, "nedokončeno");
    // Abort ends the document and leaves no file at the output path.
    printer.Abort();
    EXPECT_TRUE(printer.Aborted());
    EXPECT_FALSE(printer.Printing());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file)));

    // The next document runs normally.
    printer.BeginDoc();
    EXPECT_FALSE(printer.Aborted());
    printer.EndDoc();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file)));
}

TEST_F(PrinterTest, AFileThatCannotBeWrittenIsReportedInCzech)
{
    TPrinter printer;
    // The folder "chybí" does not exist, so the file cannot be opened, and BeginDoc throws with a
    // Czech message.
    printer.SetOutputFileName(File("chybí/složka.pdf"));
    try {
        printer.BeginDoc();
        ADD_FAILURE() << "printing began into a missing folder";
    } catch (const EPrinter& e) {
        EXPECT_TRUE(Contains(e.Message(), "Tisk nelze zahájit")) << e.Message();
    }
    EXPECT_FALSE(printer.Printing());
}

TEST_F(PrinterTest, WithoutAFileNameThePdfGoesToTheDocumentsFolderUnderAFreeName)
{
    QByteArray home = qgetenv("HOME");
    QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // HOME and XDG_CONFIG_HOME point into the temporary folder, so the Documents folder is found
    // there.
    qputenv("HOME", folder_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", folder_.path().toUtf8() + "/.config");
    {
        TPrinter printer;
        printer.SetTitle("Výkaz 2024/1");
        printer.BeginDoc();
        printer.EndDoc();
        // The slash in the title becomes an underscore, and ".pdf" is added.
        EXPECT_EQ(printer.LastOutputFile(), File("Documents/Výkaz 2024_1.pdf"));
        printer.BeginDoc();
        printer.EndDoc();
        // The first file already exists, so the second document gets " (2)" before the extension.
        EXPECT_EQ(printer.LastOutputFile(), File("Documents/Výkaz 2024_1 (2).pdf"));
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(printer.LastOutputFile())));
    }
    qputenv("HOME", home);
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
}

TEST_F(PrinterTest, WhatADialogChoseOnQtsPrinterIsTakenBack)
{
    TPrinter printer;
    QPrinter& qt = printer.QtPrinter();
    qt.setCopyCount(4);
    qt.setPageOrientation(QPageLayout::Landscape);
    qt.setPageSize(QPageSize(QPageSize::A5));
    qt.setOutputFileName(QString::fromStdString(File("z dialogu.pdf")));
    // TakeQtPrinterSettings copies the copies, orientation, page size and output file from the
    // QPrinter back into the printer's own state.
    printer.TakeQtPrinterSettings();
    TDeviceMode mode = printer.DeviceMode();
    EXPECT_EQ(mode.Copies, 4);
    EXPECT_EQ(mode.Orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(mode.PaperSize, DMPAPER_A5);
    EXPECT_EQ(printer.OutputFileName(), File("z dialogu.pdf"));
    EXPECT_TRUE(printer.IsPdfPrinter());
}

TEST_F(PrinterTest, ThePrintDialogIsAReplaceableService)
{
    // The default service is Qt's print dialog.
    EXPECT_NE(dynamic_cast<TQtPrintDialogService*>(&PrintDialogService()), nullptr);
    TPrinter printer;
    TPrintDialogData data;
    data.MinPage = 1;
    data.MaxPage = 5;
    {
        // For its scope, TScopedPrintDialog makes the service run this callback, and returning
        // true counts as the user choosing to print.
        TScopedPrintDialog dialog([](TPrinter& p, TPrintDialogData& d) {
            d.PrintRange = TPrintRange::prPageNums;
            d.FromPage = 2;
            d.ToPage = 3;
            d.Copies = 2;
            p.SetCopies(2);
            return true;
        });
        EXPECT_TRUE(PrintDialogService().Execute(printer, data));
        // Calls counts how many times the service ran the callback.
        EXPECT_EQ(dialog.Calls(), 1);
    }
    // The changes the callback made to data and to the printer remain after the scope ends.
    EXPECT_EQ(data.PrintRange, TPrintRange::prPageNums);
    EXPECT_EQ(data.FromPage, 2);
    EXPECT_EQ(data.ToPage, 3);
    EXPECT_EQ(printer.Copies(), 2);
    EXPECT_NE(dynamic_cast<TQtPrintDialogService*>(&PrintDialogService()), nullptr) << "the scope put Qt's dialog back";
}

TEST_F(PrinterTest, TheApplicationWidePrinterCanBeReplaced)
{
    // Printer() keeps returning the same instance until SetPrinter replaces it; SetPrinter hands
    // back ownership of the previous one.
    TPrinter* first = Printer();
    EXPECT_EQ(Printer(), first);
    std::unique_ptr<TPrinter> old = SetPrinter(std::make_unique<TPrinter>());
    EXPECT_EQ(old.get(), first);
    EXPECT_NE(Printer(), first);
}

TEST(PageRangesTest, ATypedListIsReadInOrderOrRefusedInCzech)
{
    // This hint closes every refusal of a malformed list.
    const std::string syntax = "zadejte čísla stránek oddělená čárkami a rozsahy se spojovníkem, například 1,3 "
                               "nebo 2-4,7.";
    struct Row {
        const char* text;
        int lastPage;
        TPageRanges ranges;
        std::string error;
    };
    // Each row gives the typed text, the last page, the expected ranges and the expected error,
    // where an empty error means success. Ranges are sorted and merged: "3,1" gives 1 and 3, and
    // "2-4,3,5" gives 2-5 because 3 lies inside and 5 is adjacent. A last page of 0 sets no upper
    // limit.
    const Row rows[] = {
        {"1,3", 5, {{1, 1}, {3, 3}}, ""},
        {" 2-4 , 7 ", 9, {{2, 4}, {7, 7}}, ""},
        {"3,1", 5, {{1, 1}, {3, 3}}, ""},
        {"2-4,3,5", 0, {{2, 5}}, ""},
        {"0", 5, {}, "Stránky „0“ nelze vytisknout: stránky se číslují od 1."},
        {"3-1", 5, {}, "Stránky „3-1“ nelze vytisknout: rozsah 3-1 končí dřív, než začíná."},
        {"1a", 5, {}, "Stránky „1a“ nelze vytisknout: " + syntax},
        {"1,,3", 5, {}, "Stránky „1,,3“ nelze vytisknout: " + syntax},
        {"1-2-3", 5, {}, "Stránky „1-2-3“ nelze vytisknout: " + syntax},
        {"3,8", 5, {}, "Stránky „3,8“ nelze vytisknout: poslední stránka je 5."},
        {"99999999999", 5, {}, "Stránky „99999999999“ nelze vytisknout: poslední stránka je 5."},
        {" ", 5, {}, "Zadejte stránky k tisku, například 1,3 nebo 2-4,7."},
    };
    for (const Row& row : rows) {
        // Starting from {7,7} shows that a successful parse replaces the list rather than adding
        // to it.
        TPageRanges ranges{{7, 7}};
        std::string error;
        // The result is true exactly when no error text is set.
        EXPECT_EQ(ParsePageRanges(row.text, row.lastPage, ranges, error), row.error.empty()) << row.text;
        EXPECT_EQ(error, row.error) << row.text;
        if (row.error.empty()) {
            EXPECT_EQ(ranges, row.ranges) << row.text;
        }
    }
    // A single page is written as its number alone, and a range as first-last.
    EXPECT_EQ(PageRangesText({{2, 4}, {7, 7}}), "2-4,7");
    EXPECT_TRUE(PageInRanges({{2, 4}, {7, 7}}, 3));
    EXPECT_FALSE(PageInRanges({{2, 4}, {7, 7}}, 5));
}

// Qt's own dialog, driven as a user drives it: the PDF printer shows as its
// file entry with the file it will write, a typed list past the last page is
// refused in Czech and the dialog stays open, a list of pages comes back.
TEST_F(PrinterTest, QtsDialogNamesTheFileAndChecksATypedListOfPages)
{
    TPrinter printer;
    const std::string file = File("sestava.pdf");
    printer.SetOutputFileName(file);
    TPrintDialogData data;
    data.MinPage = 1;
    data.MaxPage = 9;
    data.Options = poPageNums;

    QString printerShown, fileShown, refusal;
    bool pagesOffered = false, reverseOffered = true;
    int step = 0, ticks = 0;
    QTimer driver;
    // The timer fires every 20 ms inside the dialog's own event loop, and each tick inspects
    // whichever modal widget is active.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog still open after ten seconds fails the test instead of hanging it.
        if (++ticks > 500 && modal != nullptr) {
            ADD_FAILURE() << "the dialog did not close at step " << step;
            if (auto* open = qobject_cast<QDialog*>(modal))
                open->reject();
            return;
        }
        // A message box here is the refusal. Its text is recorded, and it is accepted so that the
        // print dialog becomes active again.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            refusal = box->text();
            box->accept();
            return;
        }
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        // Ticks that come before the print dialog is shown do nothing.
        if (dialog == nullptr || !dialog->isVisible())
            return;
        // These widgets are found through the object names Qt gives its dialog's children.
        auto* pages = dialog->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        auto* list = dialog->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        QPushButton* print = buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        // Inside the lambda, ASSERT_TRUE only returns from the lambda and does not end the test.
        ASSERT_TRUE(pages != nullptr && list != nullptr && copies != nullptr && print != nullptr);
        if (step == 0) {
            // Step 0 records what the dialog shows, then types a list with page 12, past the last
            // page of 9.
            printerShown = dialog->findChild<QComboBox*>(QStringLiteral("printers"))->currentText();
            fileShown = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text();
            pagesOffered = pages->isEnabled() && pages->text() == QStringLiteral("Stránky");
            reverseOffered = dialog->findChild<QCheckBox*>(QStringLiteral("reverse"))->isEnabled();
            pages->setChecked(true);
            list->setText(QStringLiteral("3,12"));
            ++step;
            // Clicked from the event loop: the refusal runs a loop of its own.
            QTimer::singleShot(0, print, &QPushButton::click);
        } else if (step == 1 && !refusal.isEmpty()) {
            // Step 1 runs only once the refusal has been seen: it types a corrected, unsorted list
            // with spaces and sets two copies.
            list->setText(QStringLiteral("7, 2-4"));
            copies->setValue(2);
            ++step;
            QTimer::singleShot(0, print, &QPushButton::click);
        }
    });
    driver.start(20);
    // Execute blocks in the dialog's loop and returns true when the dialog is accepted.
    ASSERT_TRUE(TQtPrintDialogService().Execute(printer, data));
    driver.stop();
    EXPECT_EQ(printerShown, QStringLiteral("Print to File (PDF)"));
    EXPECT_EQ(fileShown.toStdString(), file);
    EXPECT_TRUE(pagesOffered);
    EXPECT_FALSE(reverseOffered) << "a file gets its pages in their order only";
    EXPECT_EQ(refusal.toStdString(), "Stránky „3,12“ nelze vytisknout: poslední stránka je 9.");
    EXPECT_EQ(data.PrintRange, TPrintRange::prPageNums);
    EXPECT_EQ(data.PageRanges, (TPageRanges{{2, 4}, {7, 7}}));
    // FromPage and ToPage span all the chosen ranges, from the first page, 2, to the last, 7.
    EXPECT_EQ(data.FromPage, 2);
    EXPECT_EQ(data.ToPage, 7);
    EXPECT_EQ(data.Copies, 2);
    EXPECT_TRUE(printer.IsPdfPrinter());
    EXPECT_EQ(printer.OutputFileName(), file);
    EXPECT_EQ(printer.Copies(), 2);
}
