/*
 * Drives TRpPrintDialog against a default printer installed per test and a scripted print-dialog
 * service. The tests check the flags built from its options, what Execute hands the service, and
 * what it copies back on accept or leaves alone on cancel. They also cover the device-names memory
 * block, the disabling of other windows, and the placement and window-procedure takeover of the
 * dialog window. Help routing and the counted unit start-up that owns a global atom are checked
 * last. Each TScopedPrintDialog installs a callback that plays the user's part in the Execute
 * calls made while it lives, and counts them.
 */
#include "platform/print/Printer.h"
#include "platform/ui/kernel/Application.h"
#include "platform/ui/kernel/RegisteredMessages.h"
#include "platform/ui/kernel/Windows.h"
#include "report/printer/RpPrintDialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <cstring>
#include <memory>
#include <stdexcept>

using namespace report;

namespace {

// Installs a fresh default TPrinter as the global printer before each test and puts the previous
// one back afterwards, so orientation, copies or output-file changes made through the dialog stay
// within one test.
struct PrintDialog : testing::Test {
    std::unique_ptr<print::TPrinter> previous;
    PrintDialog() { previous = print::SetPrinter(std::make_unique<print::TPrinter>()); }
    ~PrintDialog() override { print::SetPrinter(std::move(previous)); }
};

// Both hook flags appear in every flag set these tests expect, whatever the options, so each
// expectation ORs them in.
constexpr std::uint32_t kHooks = PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;

} // namespace

TEST_F(PrintDialog, FlagsFollowRangeOptionsCollationAndPrintToFile)
{
    // A null owner is enough here: DialogFlags is computed from the properties without showing
    // anything.
    TRpPrintDialog dialog(nullptr);
    // No options: print-to-file hidden, neither page numbers nor selection, no warning.
    EXPECT_EQ(dialog.DialogFlags(), kHooks | PD_HIDEPRINTTOFILE | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOWARNING);
    // Enabling warnings drops PD_NOWARNING and leaves the other hide-or-disable flags as before.
    dialog.SetOptions(print::poWarning);
    EXPECT_EQ(dialog.DialogFlags(), kHooks | PD_HIDEPRINTTOFILE | PD_NOPAGENUMS | PD_NOSELECTION);
    // Each enabling option cancels its PD_NO or PD_HIDE counterpart, while poHelp,
    // poDisablePrintToFile, collation, print-to-file and the page-number range each add their own
    // PD_ flag.
    dialog.SetOptions(print::poPrintToFile | print::poPageNums | print::poSelection | print::poWarning | print::poHelp |
                      print::poDisablePrintToFile);
    dialog.SetPrintRange(print::TPrintRange::prPageNums);
    dialog.SetCollate(1);
    dialog.SetPrintToFile(true);
    EXPECT_EQ(dialog.DialogFlags(),
              PD_PAGENUMS | kHooks | PD_COLLATE | PD_DISABLEPRINTTOFILE | PD_PRINTTOFILE | PD_SHOWHELP);
    dialog.SetPrintRange(print::TPrintRange::prSelection);
    // The low two bits hold the range choice; switching to prSelection puts PD_SELECTION there in
    // place of PD_PAGENUMS.
    EXPECT_EQ(dialog.DialogFlags() & 3u, PD_SELECTION);
}

TEST_F(PrintDialog, DefaultsOfThePublishedProperties)
{
    TRpPrintDialog dialog(nullptr);
    // Defaults before any Execute: one copy, orientation code 1, no collation, no options, all
    // pages, and no window handle.
    EXPECT_TRUE(dialog.Ctl3D());
    EXPECT_EQ(dialog.HelpContext(), 0);
    EXPECT_EQ(dialog.Copies(), 1);
    EXPECT_EQ(dialog.Orientation(), 1);
    EXPECT_EQ(dialog.Collate(), 0);
    EXPECT_EQ(dialog.Options(), 0u);
    EXPECT_EQ(dialog.PrintRange(), print::TPrintRange::prAllPages);
    EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST_F(PrintDialog, TheDialogIsAskedWhatThePropertiesSay)
{
    TRpPrintDialog dialog(nullptr);
    dialog.SetFromPage(2);
    dialog.SetToPage(4);
    dialog.SetMinPage(1);
    dialog.SetMaxPage(9);
    dialog.SetCollate(1);
    dialog.SetOptions(print::poPageNums | print::poHelp);
    dialog.SetPrintRange(print::TPrintRange::prPageNums);
    // Assigned inside the callback so the test can inspect exactly what Execute passed in.
    print::TPrintDialogData asked;
    print::TScopedPrintDialog service([&](print::TPrinter&, print::TPrintDialogData& data) {
        asked = data;
        // Returning false plays a cancelled dialog, which Execute reports as false.
        return false;
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(service.Calls(), 1);
    EXPECT_EQ(asked.FromPage, 2);
    EXPECT_EQ(asked.ToPage, 4);
    EXPECT_EQ(asked.MinPage, 1);
    EXPECT_EQ(asked.MaxPage, 9);
    // The integer Collate property of 1 arrives as the boolean true.
    EXPECT_TRUE(asked.Collate);
    EXPECT_EQ(asked.Options, print::poPageNums | print::poHelp);
    EXPECT_EQ(asked.PrintRange, print::TPrintRange::prPageNums);
    EXPECT_FALSE(asked.PrintToFile);
    // Execute supplies an init-dialog callback so the service can hand it the real dialog window;
    // the placement test below relies on it.
    EXPECT_TRUE(static_cast<bool>(asked.OnInitDialog));
}

TEST_F(PrintDialog, ACancelledDialogChangesNothing)
{
    TRpPrintDialog dialog(nullptr);
    dialog.SetFromPage(3);
    dialog.SetToPage(5);
    dialog.SetCopies(2);
    // The service edits both the data block and the printer itself before cancelling; none of it
    // may reach the dialog's properties.
    print::TScopedPrintDialog service([](print::TPrinter& printer, print::TPrintDialogData& data) {
        data.FromPage = 1;
        data.Copies = 7;
        printer.SetOrientation(print::TPrinterOrientation::poLandscape);
        return false;
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FromPage(), 3);
    EXPECT_EQ(dialog.ToPage(), 5);
    EXPECT_EQ(dialog.Copies(), 2);
    // Orientation 1 and paper size 0 are still the defaults, so the landscape change on the
    // printer was not read back.
    EXPECT_EQ(dialog.Orientation(), 1);
    EXPECT_EQ(dialog.PaperSize(), 0);
}

TEST_F(PrintDialog, TheChosenDeviceModeComesBackInTheProperties)
{
    TRpPrintDialog dialog(nullptr);
    dialog.SetOptions(print::poPageNums | print::poPrintToFile);
    // Accepting: the service writes a new device mode into the printer and fills the data block,
    // and Execute must take both back.
    print::TScopedPrintDialog service([](print::TPrinter& printer, print::TPrintDialogData& data) {
        print::TDeviceMode mode = printer.DeviceMode();
        mode.Orientation = print::DMORIENT_LANDSCAPE;
        mode.PaperSize = print::DMPAPER_A5;
        mode.Duplex = print::DMDUP_VERTICAL;
        printer.SetDeviceMode(mode);
        data.PrintRange = print::TPrintRange::prPageNums;
        data.FromPage = 2;
        data.ToPage = 3;
        data.PrintToFile = true;
        data.Collate = true;
        data.Copies = 4;
        return true;
    });
    ASSERT_TRUE(dialog.Execute());
    // Read after Execute, so the expectations compare the properties with the device mode the
    // printer finally holds rather than with the values written above.
    print::TDeviceMode chosen = print::Printer()->DeviceMode();
    EXPECT_EQ(dialog.PrintRange(), print::TPrintRange::prPageNums);
    EXPECT_EQ(dialog.FromPage(), 2);
    EXPECT_EQ(dialog.ToPage(), 3);
    EXPECT_EQ(dialog.PageRanges(), (print::TPageRanges{{2, 3}}));
    EXPECT_TRUE(dialog.PrintToFile());
    EXPECT_EQ(dialog.Copies(), 4);
    // The copies count is pushed into the printer as well as kept in the property.
    EXPECT_EQ(print::Printer()->Copies(), 4);
    EXPECT_EQ(dialog.Orientation(), print::DMORIENT_LANDSCAPE);
    EXPECT_EQ(dialog.PaperSize(), chosen.PaperSize);
    EXPECT_EQ(dialog.Paperwidth(), chosen.PaperWidth);
    EXPECT_EQ(dialog.Paperlength(), chosen.PaperLength);
    EXPECT_EQ(dialog.OutputBin(), chosen.DefaultSource);
    EXPECT_EQ(dialog.PrintQuality(), chosen.PrintQuality);
    EXPECT_EQ(dialog.ColorOption(), chosen.Color);
    EXPECT_EQ(dialog.DuplexCode(), chosen.Duplex);
    // Duplex is the boolean view of DuplexCode: anything other than simplex counts as duplex.
    EXPECT_EQ(dialog.Duplex(), chosen.Duplex != print::DMDUP_SIMPLEX);
    EXPECT_EQ(dialog.Collate(), 1);
    EXPECT_EQ(dialog.DevModeFields(), chosen.Fields);
}

TEST_F(PrintDialog, ACopiesCountOfOneTakesThePrintersCopies)
{
    TRpPrintDialog dialog(nullptr);
    print::TScopedPrintDialog service([](print::TPrinter& printer, print::TPrintDialogData& data) {
        printer.SetCopies(3);
        // A data copies value of 1 defers to the printer, so the 3 set on the printer wins for
        // both the property and the printer.
        data.Copies = 1;
        return true;
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Copies(), 3);
    EXPECT_EQ(print::Printer()->Copies(), 3);
}

TEST_F(PrintDialog, TheDeviceNamesBlockHoldsDriverDeviceAndPortBehindTheirOffsets)
{
    TRpPrintDialog dialog(nullptr);
    // The output file name becomes the port string in the names block.
    print::Printer()->SetOutputFileName("/tmp/sestava.pdf");
    std::optional<print::TDeviceMode> mode;
    ui::HGLOBAL names = 0;
    // Fills the optional device mode and allocates a global names block, which the test holds
    // until SetPrinterFromHandles frees it.
    dialog.GetPrinterHandles(mode, names);
    ASSERT_TRUE(mode.has_value());
    ASSERT_NE(names, 0u);
    EXPECT_EQ(dialog.Device(), "PDF");
    EXPECT_EQ(dialog.Driver(), "PDF");
    EXPECT_EQ(dialog.Port(), "/tmp/sestava.pdf");
    // Expected block: an eight-byte header, then driver, device and port as NUL-terminated
    // strings.
    const std::string expected = std::string("\x08\x00\x0C\x00\x10\x00\x00\x00", 8) + std::string("PDF\0PDF\0", 8) +
                                 "/tmp/sestava.pdf" + std::string(1, '\0');
    ASSERT_EQ(ui::GlobalSize(names), expected.size());
    // Size check: 3 + 3 + 16 characters of text plus 11 more bytes, the eight header bytes and one
    // terminating NUL per string, giving 33.
    ASSERT_EQ(expected.size(), 3 + 3 + 16 + 11u);
    std::span<std::uint8_t> bytes = ui::GlobalLock(names);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), expected);
    ui::GlobalUnlock(names);

    // CopyMemoryBlock allocates a second block holding the same bytes; a zero handle copies to
    // zero.
    ui::HGLOBAL copy = TRpBasePrintDialog::CopyMemoryBlock(names);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, names);
    std::span<std::uint8_t> copied = ui::GlobalLock(copy);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copied.data()), copied.size()), expected);
    ui::GlobalUnlock(copy);
    EXPECT_EQ(TRpBasePrintDialog::CopyMemoryBlock(0), 0u);

    // Setting the printer from the blocks frees the names block.
    mode->Orientation = print::DMORIENT_LANDSCAPE;
    // Applies the edited device mode to the printer and frees the names block, which then reports
    // size 0; the copy stays the test's to free.
    dialog.SetPrinterFromHandles(mode, names);
    EXPECT_EQ(ui::GlobalSize(names), 0u);
    EXPECT_EQ(print::Printer()->Orientation(), print::TPrinterOrientation::poLandscape);
    ui::GlobalFree(copy);
}

TEST_F(PrintDialog, OtherWindowsAreDisabledWhileTheDialogRunsEvenWhenItFails)
{
    // A second shown form represents the rest of the application, whose widget should be disabled
    // only while the service runs.
    ui::TForm* other = ui::CreateComponent<ui::TForm>(nullptr);
    other->Show();
    TRpPrintDialog dialog(nullptr);
    bool disabledDuring = false;
    {
        print::TScopedPrintDialog service([&](print::TPrinter&, print::TPrintDialogData&) {
            disabledDuring = !other->Widget()->isEnabled();
            return false;
        });
        // Scoped so the first service is gone before the throwing one is installed.
        dialog.Execute();
    }
    EXPECT_TRUE(disabledDuring);
    EXPECT_TRUE(other->Widget()->isEnabled());
    {
        print::TScopedPrintDialog service([&](print::TPrinter&, print::TPrintDialogData&) -> bool {
            // A failing dialog: the exception passes out of Execute, yet the other window must be
            // enabled again afterwards.
            throw std::runtime_error("tiskárna nedostupná");
        });
        EXPECT_THROW(dialog.Execute(), std::runtime_error);
    }
    EXPECT_TRUE(other->Widget()->isEnabled());
    ui::FreeComponent(other);
}

TEST_F(PrintDialog, TheDialogWindowIsCentredAThirdDownAndHandledByTheObject)
{
    TRpPrintDialog dialog(nullptr);
    std::vector<std::string> events;
    // Records show and close notifications to check how often and in which order each fires across
    // one Execute.
    dialog.OnShow = [&](core::TObject*) { events.push_back("show"); };
    dialog.OnClose = [&](core::TObject*) { events.push_back("close"); };
    QPoint placed;
    bool handleDuring = false, procedureReplaced = false;
    print::TScopedPrintDialog service([&](print::TPrinter&, print::TPrintDialogData& data) {
        auto window = std::make_unique<QDialog>();
        window->resize(300, 200);
        // Handing the window to the init callback is what lets the dialog place it, adopt it as
        // Handle and put its own procedure in front of the window's.
        data.OnInitDialog(window.get());
        placed = window->pos();
        handleDuring = dialog.Handle() == window.get();
        // The window's messages reach the object's procedure now; what it
        // leaves alone goes on to the window's own.
        ui::SendMessage(window.get(), WM_INITDIALOG);
        procedureReplaced = ui::SendMessage(window.get(), ui::WM_USER + 7) == 0;
        window.reset();
        return false;
    });
    dialog.Execute();
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred across and a third of the way down: on a 1920 by 1080 screen, (1920 - 300) / 2 = 810
    // and (1080 - 200) / 3 = 293 with integer division.
    EXPECT_EQ(placed, QPoint((screen.width() - 300) / 2, (screen.height() - 200) / 3));
    EXPECT_TRUE(handleDuring);
    EXPECT_TRUE(procedureReplaced);
    // For this Execute, in which the window went through the init callback and also received
    // WM_INITDIALOG, two show events are expected before a single close.
    EXPECT_EQ(events, (std::vector<std::string>{"show", "show", "close"}));
    // Handle is cleared again once Execute returns, so it does not point at the destroyed window.
    EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST_F(PrintDialog, HelpRequestsReachTheApplicationOnlyWithAHelpContext)
{
    // Help requests are routed through the main window, so one is created when none exists yet.
    if (ui::Application->MainForm() == nullptr) {
        ui::TForm* main = nullptr;
        ui::Application->CreateForm(main);
    }
    ui::HWND mainWindow = ui::Application->MainForm()->Handle();
    std::vector<int> shown;
    ui::Application->OnHelp = [&](int context) {
        shown.push_back(context);
        return true;
    };
    TRpPrintDialog dialog(nullptr);
    print::TScopedPrintDialog service([&](print::TPrinter&, print::TPrintDialogData&) {
        // The registered help message goes to the main window while the dialog is running.
        ui::SendMessage(mainWindow, HelpMessage());
        return false;
    });
    dialog.Execute();
    // With HelpContext 0 the request is swallowed and OnHelp is not called.
    EXPECT_TRUE(shown.empty());
    dialog.SetHelpContext(120);
    dialog.Execute();
    // With a context set, OnHelp receives exactly that context once.
    EXPECT_EQ(shown, (std::vector<int>{120}));
    // Once the dialog is gone the main window hears the message itself again.
    ui::SendMessage(mainWindow, HelpMessage());
    EXPECT_EQ(shown.size(), 1u);
    // Cleared so the lambda, which captures this test's locals, cannot be called later.
    ui::Application->OnHelp = nullptr;
}

TEST(PrintDialogUnit, RegisteredMessagesAndTheWindowProcedureAtom)
{
    // Registers the message ids and creates the window-procedure atom for the current thread.
    InitializePrintDialogUnit();
    EXPECT_EQ(HelpMessage(), ui::RegisterWindowMessage("commdlg_help"));
    EXPECT_EQ(FindReplaceMessage(), ui::RegisterWindowMessage("commdlg_FindReplace"));
    // Each number is written as eight upper-case hex digits after the prefix: 10 + 8 + 8 = 26
    // characters.
    EXPECT_EQ(WndProcAtomName(0x00ABCDEF, 0x1F), "WndProcPtr00ABCDEF0000001F");
    ui::ATOM atom = WndProcAtom();
    ASSERT_NE(atom, 0);
    std::string name = ui::GlobalGetAtomName(atom);
    EXPECT_EQ(name.substr(0, 10), "WndProcPtr");
    EXPECT_EQ(name.size(), 26u);
    char thread[9];
    std::snprintf(thread, sizeof thread, "%.8X", ui::GetCurrentThreadId());
    // The last eight characters are the current thread id.
    EXPECT_EQ(name.substr(18), thread);
    // Counted: only the last shut-down deletes the atom.
    InitializePrintDialogUnit();
    FinalizePrintDialogUnit();
    EXPECT_EQ(ui::GlobalGetAtomName(atom), name);
    // Finalizes until the start-up count reaches zero, however many initializations earlier tests
    // left, after which the atom is gone.
    while (WndProcAtom() != 0)
        FinalizePrintDialogUnit();
    EXPECT_EQ(ui::GlobalGetAtomName(atom), "");
}
