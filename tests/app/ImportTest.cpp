// The import road end to end: data files dropped on the register grid or
// picked in the open dialog, the row in the register, and the depository's
// download page, served by a local server, with its form filled.

#include "RegisterFixture.h"

#include "app/Depository.h"
#include "app/ViewerForm.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/kernel/Application.h"
#include "platform/ui/kernel/DropFiles.h"
#include "tests/platform/web/WebTestSupport.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace apptest;
using testsupport::THttpResponse;
using testsupport::WaitUntil;

namespace {

// The path the local server serves the depository page under. PageRequests counts only requests to
// this path with the download query appended.
const char* const PagePath = "/uschovna/index.php";

// The first form holds a text input "konverze" and a select "pruvodka", whose options include
// AB12CD but not ZZ99. The second form also has a "konverze" field, which lets a test check that
// only the first form is filled.
const char* const DepositoryPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Úschovna – stažení souboru</title></head><body>
<form method="post" action="index.php?page=stahnout_soubor">
  <label>Číslo konverze <input type="text" name="konverze"></label>
  <label>Průvodka <select name="pruvodka"><option value="">–</option><option value="X9">X9</option>
    <option value="AB12CD">AB12CD</option></select></label>
  <input type="submit" value="Stáhnout">
</form>
<form name="hledani"><input name="konverze"></form>
</body></html>)";

// Builds a data file from defaults, so each test changes only the fields it needs. The designation
// is already escaped as it would be in XML, so the import must turn "&amp;" back into "&".
struct DataFile {
    std::string serial = "12/2024";
    std::string designation = "Kupní smlouva Novák &amp; Dvořák";
    std::string date = "3.2.2024";
    std::string id = "AB12CD";
    // When false, the output and its depository identifier are left out, and the import then asks
    // no depository question.
    bool output = true;

    std::string Text() const
    {
        // Fields are pasted in as they are, with no escaping. An empty designation therefore gives
        // an empty element, not a missing one.
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<d:root xmlns:d=\"urn:formular:konverze\">\n"
                           "  <d:evidence_provedenych_konverzi>\n"
                           "    <d:poradove_cislo>" + serial + "</d:poradove_cislo>\n"
                           "    <d:oznaceni_vstupu>" + designation + "</d:oznaceni_vstupu>\n"
                           "    <d:datum_sepsani>" + date + "</d:datum_sepsani>\n"
                           "  </d:evidence_provedenych_konverzi>\n";
        // The whole output block, identifier included, is written only when output is set.
        if (output)
            text += "  <d:vystup><d:uschovna><d:id>" + id + "</d:id></d:uschovna></d:vystup>\n";
        return text + "</d:root>\n";
    }
};

class Import : public RegisterFixture {
protected:
    // Adds a pair of users, whose names later appear in the stored row. It serves the depository
    // page locally and points the depository origin at that server, so imports reach only it. The
    // 20000 ms page limit keeps ordinary loads from timing out; tests that want a time-out lower
    // it themselves.
    void SetUp() override
    {
        RegisterFixture::SetUp();
        // If the base SetUp stopped on a fatal assertion, the register is not ready, so the rest
        // is skipped.
        if (HasFatalFailure())
            return;
        AddUser("JUDr. Jana Nováková", "Petr Novák");
        server_.ServeHtml(PagePath, DepositoryPage);
        app::SetDepositoryOrigin(server_.Url(""));
        app::Prohlizec_Form->SetPageTimeoutMs(20000);
    }
    void TearDown() override
    {
        // The origin is reset before the base teardown, so later tests and fixtures see the
        // default address again.
        app::SetDepositoryOrigin("");
        RegisterFixture::TearDown();
    }

    // Writes the text in binary mode into the fixture's folder and returns the full path. The
    // temporary stream closes at the end of the statement, so the file is complete before any
    // import reads it.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string file = folder_ + name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // Imports the file as the button does, failures going to the default handler.
    void Run(const std::string& file = {})
    {
        // The button takes the pending name from XmlFileName. An empty name makes it open the file
        // dialog instead, as TheOpenDialogAsksForAFileWhenNoneIsPending shows.
        app::XmlFileName = file;
        try {
            Form()->Button10Click(Form()->Button10);
        } catch (...) {
            // Any exception goes to the application's handler, whose message box the dialog stub
            // records. This is how an exception escaping a click would be reported.
            ui::Application->HandleException(Form());
        }
    }
    // The depository page's first form, as the viewer shows it.
    std::string Field(const std::string& name)
    {
        // Reads the document the viewer shows at this moment, so the values are the page's live
        // field values.
        auto document = Viewer()->HostedBrowser1->Document();
        return document->Forms().Item(0).Item(name).Value();
    }
    // Counts requests for the download page only. Requests for other pages a test serves, such as
    // /predchozi.html, do not add to it.
    int PageRequests() const
    {
        int count = 0;
        for (const auto& request : server_.Requests())
            count += request.Path == std::string(PagePath) + "?page=stahnout_soubor";
        return count;
    }
    // The answers are queued in order: OK for the completion message, then Yes to the depository
    // question.
    void AnswerDoneAndYes()
    {
        dialogs_.AnswerButton(ui::IDOK);
        dialogs_.AnswerButton(ui::IDYES);
    }
    static app::TProhlizec_Form* Viewer() { return app::Prohlizec_Form; }
    // The program ends while the import waits for its page: the import ends
    // quietly with its row saved.
    bool ImportWhileTheProgramEnds();
    // The same in a child process, which ends without the fixture's and the run's
    // tidying up: it removes its own data and configuration folders before it goes.
    int ImportWhileTheProgramEndsInAChild();

    testsupport::LocalHttpServer server_;
};

const char* const Done = "Proces načítání dat byl dokončen.";
const char* const Ask = "Přejete si načíst úschovnu?";

// The page is served with the same 4000 as the time-limit test, so it is still outstanding when
// the program's exit is asked for 200 ms later.
bool Import::ImportWhileTheProgramEnds()
{
    server_.Serve(PagePath, THttpResponse{200, "text/html; charset=utf-8", DepositoryPage, {}, 4000});
    AnswerDoneAndYes();
    // Scheduled before Run, so the exit fires inside the import's wait for its page, not after the
    // import returns.
    QTimer::singleShot(200, [] { QCoreApplication::exit(0); });
    Run(Write("a.xml", DataFile().Text()));
    // Quiet means the only messages are the completion and the question, with no report about the
    // unfinished page.
    const bool quiet = Messages() == std::vector<std::string>{Done, Ask};
    const bool saved = Stored("12/2024", "poradove_cislo") == "12/2024";
    return quiet && saved && !Viewer()->WaitingForPage();
}

// Runs in the death-test child. Because the child leaves through _Exit, neither the fixture's
// TearDown nor any destructor runs there.
int Import::ImportWhileTheProgramEndsInAChild()
{
    const bool ended = ImportWhileTheProgramEnds();
    // Hence the child removes its data folder, and the XDG configuration folder when that variable
    // is set, by itself.
    RemoveFolder(folder_);
    if (const char* config = std::getenv("XDG_CONFIG_HOME"))
        RemoveFolder(config);
    // 0 tells the parent that the import ended quietly with its row saved; 1 that it did not.
    return ended ? 0 : 1;
}

} // namespace

// Walks the whole path: the two messages with their captions and icons, the stored row, and the
// depository page with its first form filled.
TEST_F(Import, OneRowWithTheRulesAppliedAndTheDepositoryPageFilled)
{
    // The conversion date must fall between this moment and the moment after the import. The 1e-6
    // slack allows for rounding of the stored number.
    const double before = core::Now();
    AnswerDoneAndYes();
    Run(Write("konverze.xml", DataFile().Text()));

    ASSERT_EQ(dialogs_.Questions().size(), 2u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[0].Text, Done);
    EXPECT_EQ(dialogs_.Questions()[0].Caption, "Dokončeno. ");
    EXPECT_EQ(dialogs_.Questions()[0].Flags, ui::MB_OK | ui::MB_ICONINFORMATION);
    EXPECT_EQ(dialogs_.Questions()[1].Text, Ask);
    EXPECT_EQ(dialogs_.Questions()[1].Caption, "Získání souboru z úschovny");
    EXPECT_EQ(dialogs_.Questions()[1].Flags, ui::MB_YESNO | ui::MB_ICONINFORMATION);

    // The row is posted: the register is back in browse state and holds one record.
    EXPECT_EQ(Register()->State(), data::dsBrowse);
    EXPECT_EQ(Register()->RecordCount(), 1);
    // "&amp;" from the file is stored as "&".
    EXPECT_EQ(Stored("12/2024", "oznaceni_vstupu"), "Kupní smlouva Novák & Dvořák");
    EXPECT_DOUBLE_EQ(std::stod(Stored("12/2024", "datum_sepsani_vstupu")), core::EncodeDate(2024, 2, 3));
    const double converted = std::stod(Stored("12/2024", "datum_konverze"));
    EXPECT_GE(converted, before - 1e-6);
    EXPECT_LE(converted, core::Now() + 1e-6);
    // The two names given to AddUser in SetUp are stored here, the second as vystavujici_osoba and
    // the first as overujici_osoba.
    EXPECT_EQ(Stored("12/2024", "vystavujici_osoba"), "Petr Novák");
    EXPECT_EQ(Stored("12/2024", "overujici_osoba"), "JUDr. Jana Nováková");
    // The pending name is cleared after the import, so the next click without a name opens the
    // dialog.
    EXPECT_EQ(app::XmlFileName, "");

    // The viewer is shown, its wait is over, and the download page was requested exactly once.
    EXPECT_TRUE(Viewer()->Visible());
    EXPECT_FALSE(Viewer()->WaitingForPage());
    EXPECT_EQ(PageRequests(), 1);
    EXPECT_EQ(Viewer()->HostedBrowser1->LocationURL(), app::DepositoryPageUrl());
    // The serial number lands in the text input, and the identifier picks the matching option in
    // the select.
    EXPECT_EQ(Field("konverze"), "12/2024");
    EXPECT_EQ(Field("pruvodka"), "AB12CD");
    // Only the first form is filled.
    auto document = Viewer()->HostedBrowser1->Document();
    EXPECT_EQ(document->Forms().Item(1).Item("konverze").Value(), "");
}

TEST_F(Import, NoAnswerYesNoPageAndWithoutOutputNoQuestion)
{
    // OK answers the completion message and No declines the page. The row is still stored, with no
    // page shown.
    dialogs_.AnswerButton(ui::IDOK);
    dialogs_.AnswerButton(ui::IDNO);
    Run(Write("a.xml", DataFile().Text()));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Done, Ask}));
    EXPECT_EQ(Register()->RecordCount(), 1);

    // Clearing the recorded dialogs makes Messages cover only the second import.
    dialogs_.Clear();
    DataFile withoutOutput;
    withoutOutput.serial = "13/2024";
    withoutOutput.output = false;
    Run(Write("b.xml", withoutOutput.Text()));
    // With no output in the file, only the completion message appears, and the question is never
    // asked.
    EXPECT_EQ(Messages(), (std::vector<std::string>{Done}));
    EXPECT_EQ(Register()->RecordCount(), 2);
    EXPECT_EQ(Stored("13/2024", "oznaceni_vstupu"), "Kupní smlouva Novák & Dvořák");
    // Neither import showed the viewer or requested the page.
    EXPECT_FALSE(Viewer()->Visible());
    EXPECT_EQ(PageRequests(), 0);
}

// Element names under the root are matched in any letter case, but the root itself must be spelled
// exactly.
TEST_F(Import, ElementNamesInOtherLetterCaseAreFoundButNotARootSpelledOtherwise)
{
    Run(Write("velka.xml", "<d:root><D:EVIDENCE_PROVEDENYCH_KONVERZI><D:Poradove_Cislo>14/2024</D:Poradove_Cislo>"
                           "<D:Oznaceni_Vstupu>Žádost</D:Oznaceni_Vstupu><D:Datum_Sepsani>1.3.2024</D:Datum_Sepsani>"
                           "</D:EVIDENCE_PROVEDENYCH_KONVERZI></d:root>"));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Done}));
    EXPECT_EQ(Stored("14/2024", "oznaceni_vstupu"), "Žádost");

    dialogs_.Clear();
    std::string text = DataFile().Text();
    // 7 is the length of "<d:root" and 9 that of "</d:root>", so only the root's tags change case.
    text.replace(text.find("<d:root"), 7, "<D:Root");
    text.replace(text.find("</d:root>"), 9, "</D:Root>");
    Run(Write("koren.xml", text));
    // Only the error message appears, with no completion message. The record count stays at 1 from
    // the first import.
    ASSERT_EQ(dialogs_.Questions().size(), 1u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[0].Text,
              "V souboru \"koren.xml\" chybí prvek \"d:root\". Do evidence nebylo nic zapsáno.");
    EXPECT_EQ(Register()->RecordCount(), 1);
}

TEST_F(Import, AMissingElementIsNamedAndTheRegisterIsUntouched)
{
    // An earlier row exists and is current, so the test can check that a failed import leaves both
    // the data and the cursor as they were.
    AddRow("1/2024", "Dřívější", core::EncodeDate(2024, 1, 5));
    GoTo("1/2024");
    std::string text = DataFile().Text();
    // Removes the whole datum_sepsani line: from its indent up to and including the newline.
    const std::size_t from = text.find("    <d:datum_sepsani>");
    text.erase(from, text.find('\n', from) + 1 - from);
    Run(Write("bez data.xml", text));

    ASSERT_EQ(dialogs_.Questions().size(), 1u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[0].Text,
              "V souboru \"bez data.xml\" chybí prvek \"d:datum_sepsani\". Do evidence nebylo nic zapsáno.");
    EXPECT_EQ(dialogs_.Questions()[0].Caption, "Chyba.");
    EXPECT_EQ(dialogs_.Questions()[0].Flags, ui::MB_OK | ui::MB_ICONERROR);
    // The register stays in browse state on the earlier row, and no row for 12/2024 was stored.
    EXPECT_EQ(Register()->State(), data::dsBrowse);
    EXPECT_EQ(Register()->RecordCount(), 1);
    EXPECT_EQ(Register()->FieldByName("poradove_cislo")->AsString(), "1/2024");
    EXPECT_EQ(Stored("12/2024", "poradove_cislo"), "<no row>");
    EXPECT_EQ(app::XmlFileName, "");

    // An output without the identifier stops the import the same way.
    dialogs_.Clear();
    std::string noId = DataFile().Text();
    // 19 is the length of "<d:id>AB12CD</d:id>", so the output keeps an empty d:uschovna with no
    // d:id inside.
    noId.replace(noId.find("<d:id>AB12CD</d:id>"), 19, "");
    Run(Write("bez id.xml", noId));
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                           "V souboru \"bez id.xml\" chybí prvek \"d:id\". Do evidence nebylo nic zapsáno."}));
    EXPECT_EQ(Register()->RecordCount(), 1);
}

TEST_F(Import, AFileThatCannotBeOpenedGoesToTheDefaultHandler)
{
    // The file does not exist, so opening it throws. The default handler shows its own caption and
    // a text that names the file.
    Run(folder_ + "neni.xml");
    ASSERT_EQ(dialogs_.Questions().size(), 1u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[0].Caption, "Orvalis");
    EXPECT_NE(dialogs_.Questions()[0].Text.find("neni.xml"), std::string::npos) << dialogs_.Describe();
    EXPECT_EQ(Register()->RecordCount(), 0);
    EXPECT_EQ(app::XmlFileName, "");
}

TEST_F(Import, AnEmptyDesignationIsRefusedByThePostRules)
{
    // Reading accepts an empty designation, but posting the row refuses it. The row stays in
    // insert state with its serial number filled and nothing stored.
    DataFile file;
    file.designation = "";
    Run(Write("prazdne.xml", file.Text()));
    ASSERT_EQ(dialogs_.Questions().size(), 1u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[0].Text, "Chybí označení věci.");
    EXPECT_EQ(dialogs_.Questions()[0].Caption, "Chyba.");
    EXPECT_EQ(Register()->State(), data::dsInsert);
    EXPECT_EQ(Register()->FieldByName("poradove_cislo")->AsString(), "12/2024");
    EXPECT_EQ(Stored("12/2024", "poradove_cislo"), "<no row>");
    EXPECT_EQ(app::XmlFileName, "");
    // The pending insert is cancelled here so the register ends in browse state.
    Register()->Cancel();
}

TEST_F(Import, ABadDateLeavesTheRowInInsertState)
{
    DataFile file;
    // 31 February passes reading but fails conversion. The fields filled before the date keep
    // their values, the date stays null, and the row stays in insert state.
    file.date = "31.2.2024";
    Run(Write("datum.xml", file.Text()));
    ASSERT_EQ(dialogs_.Questions().size(), 1u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[0].Text, "Text „31.2.2024“ v poli „Datum sepsání vstupu“ není platné datum.");
    EXPECT_EQ(Register()->State(), data::dsInsert);
    EXPECT_EQ(Register()->FieldByName("poradove_cislo")->AsString(), "12/2024");
    EXPECT_EQ(Register()->FieldByName("oznaceni_vstupu")->AsString(), "Kupní smlouva Novák & Dvořák");
    EXPECT_TRUE(Register()->FieldByName("datum_sepsani_vstupu")->IsNull());
    EXPECT_EQ(Stored("12/2024", "poradove_cislo"), "<no row>");
    Register()->Cancel();
}

// All three files arrive in one drop, but only the last is imported. There is one completion
// message and one row, for 3/2024.
TEST_F(Import, ThreeFilesDroppedAtOnceImportTheLastOnce)
{
    DataFile first, second, third;
    first.serial = "1/2024";
    second.serial = "2/2024";
    third.serial = "3/2024";
    for (DataFile* file : {&first, &second, &third})
        file->output = false;
    const std::string a = Write("a.xml", first.Text());
    const std::string b = Write("b.xml", second.Text());
    const std::string c = Write("c.xml", third.Text());
    ui::HDROP drop = ui::NewDropHandle({a, b, c});
    // The handle goes as WPARAM straight to the grid's window procedure, which returns 0.
    // Afterwards the handle is no longer live, so it is released once the drop is handled.
    EXPECT_EQ(Form()->DBGrid1->Perform(ui::WM_DROPFILES, reinterpret_cast<ui::WPARAM>(drop)), 0);

    EXPECT_EQ(Messages(), (std::vector<std::string>{Done}));
    EXPECT_EQ(Register()->RecordCount(), 1);
    EXPECT_EQ(Stored("3/2024", "poradove_cislo"), "3/2024");
    EXPECT_FALSE(ui::DropHandleLive(drop));
    EXPECT_EQ(app::XmlFileName, "");
}

TEST_F(Import, TheGridTakesFilesDroppedOnItAndPassesEverythingElseOn)
{
    // The grid is registered for dropped files. Its window procedure hands any message it does not
    // handle to OldGridWindowProc, replaced here by a counter.
    EXPECT_TRUE(ui::AcceptsDroppedFiles(Form()->DBGrid1->Handle()));
    int passed = 0;
    Form()->OldGridWindowProc = [&](ui::TMessage&) { ++passed; };
    // A key press is not a drop, so it reaches the old procedure exactly once.
    Form()->DBGrid1->Perform(ui::WM_KEYDOWN, ui::VK_DOWN);
    EXPECT_EQ(passed, 1);

    // A real drop, as Qt delivers it from the desktop onto the grid's cells.
    DataFile file;
    file.output = false;
    const std::string name = Write("přetažený soubor.xml", file.Text());
    // The grid's handle is a QAbstractScrollArea. Drag and drop events go to its viewport, where
    // the cells are drawn.
    auto* view = static_cast<QAbstractScrollArea*>(Form()->DBGrid1->Handle());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(name))});
    QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    // The enter event must be accepted, since Qt delivers a drop only to a target that accepted
    // the drag.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(30, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &dropped);
    // The test waits up to 5000 ms for the first message, without assuming the import finishes
    // inside the drop event.
    ASSERT_TRUE(WaitUntil([&] { return !dialogs_.Questions().empty(); }, 5000));
    // The count is still 1, so the drop did not go through the old window procedure.
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{Done}));
    EXPECT_EQ(Stored("12/2024", "oznaceni_vstupu"), "Kupní smlouva Novák & Dvořák");

    // FormDestroy withdraws the grid's registration for dropped files.
    Form()->FormDestroy(Form());
    EXPECT_FALSE(ui::AcceptsDroppedFiles(Form()->DBGrid1->Handle()));
}

TEST_F(Import, TheOpenDialogAsksForAFileWhenNoneIsPending)
{
    DataFile file;
    file.output = false;
    const std::string name = Write("vybrany.xml", file.Text());
    // The file dialog is cancelled, so the only question recorded is the dialog itself, with its
    // XML filter, and no row is added.
    dialogs_.CancelFile();
    Run();
    ASSERT_EQ(dialogs_.Questions().size(), 1u);
    EXPECT_EQ(dialogs_.Questions()[0].Kind, ui::TDialogKind::File);
    EXPECT_EQ(dialogs_.Questions()[0].File.Filter, "XML soubory|*.xml");
    EXPECT_EQ(Register()->RecordCount(), 0);

    dialogs_.Clear();
    // This time the dialog returns the written file, which imports as usual. The second question
    // is the completion message.
    dialogs_.AnswerFile(name);
    Run();
    EXPECT_EQ(dialogs_.Questions().size(), 2u);
    EXPECT_EQ(dialogs_.Questions()[1].Text, Done);
    EXPECT_EQ(Register()->RecordCount(), 1);
}

TEST_F(Import, APageWithoutFormsIsReportedAndTheRowStays)
{
    // The page has no form at all. The import reports this as a third message with both values for
    // copying, and the row stays stored.
    server_.ServeHtml(PagePath, "<html><body><p>Služba je dočasně mimo provoz.</p></body></html>");
    AnswerDoneAndYes();
    Run(Write("a.xml", DataFile().Text()));
    ASSERT_EQ(dialogs_.Questions().size(), 3u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[2].Text,
              "Na stránce úschovny není formulář pro zadání údajů. Pole nebyla vyplněna. "
              "Pořadové číslo: 12/2024, identifikátor v úschovně: AB12CD.");
    EXPECT_EQ(dialogs_.Questions()[2].Caption, "Získání souboru z úschovny");
    EXPECT_EQ(Stored("12/2024", "poradove_cislo"), "12/2024");
    EXPECT_EQ(Register()->State(), data::dsBrowse);
}

TEST_F(Import, APageThatCannotBeLoadedIsReported)
{
    // This origin is expected to fail to load. The report differs from the missing-form one, and
    // the row is still stored.
    app::SetDepositoryOrigin("http://127.0.0.1:1");
    AnswerDoneAndYes();
    Run(Write("a.xml", DataFile().Text()));
    ASSERT_EQ(dialogs_.Questions().size(), 3u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[2].Text,
              "Stránku úschovny se nepodařilo načíst. Pole formuláře nebyla vyplněna. "
              "Pořadové číslo: 12/2024, identifikátor v úschovně: AB12CD.");
    EXPECT_EQ(Stored("12/2024", "poradove_cislo"), "12/2024");
}

TEST_F(Import, TheWaitIsForThisNavigationsPageNotTheOneShownBefore)
{
    // The viewer shows a page with the same form; the depository's comes late.
    server_.ServeHtml("/predchozi.html", DepositoryPage);
    Viewer()->HostedBrowser1->Navigate(server_.Url("/predchozi.html"));
    ASSERT_TRUE(WaitUntil([&] { return Viewer()->HostedBrowser1->ReadyState() == 4; }));
    // The depository page is served only after the 700 delay, while the earlier page is already
    // fully loaded.
    server_.Serve(PagePath, THttpResponse{200, "text/html; charset=utf-8", DepositoryPage, {}, 700});
    AnswerDoneAndYes();
    Run(Write("a.xml", DataFile().Text()));
    EXPECT_EQ(dialogs_.Questions().size(), 2u) << dialogs_.Describe();
    EXPECT_EQ(Viewer()->HostedBrowser1->LocationURL(), app::DepositoryPageUrl());
    EXPECT_EQ(Field("konverze"), "12/2024");
    EXPECT_EQ(Field("pruvodka"), "AB12CD");
}

TEST_F(Import, APageTheUserKeepsEndsTheWaitAtOnce)
{
    // The viewer shows a page the user has typed into, which asks to be kept.
    server_.ServeHtml("/rozepsana.html", "<title>rozepsaná</title><input id=pole><script>"
                                         "addEventListener('beforeunload', e => { e.preventDefault(); e.returnValue = ''; });"
                                         "</script>");
    browser::THostedBrowser* b = Viewer()->HostedBrowser1;
    Viewer()->Show();
    b->Navigate(server_.Url("/rozepsana.html"));
    // The loop keeps typing "a" into the engine's focus widget until the page is loaded and
    // navigator.userActivation reports an interaction. Only then can the page's leave prompt
    // appear.
    ASSERT_TRUE(WaitUntil([&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        if (b->ReadyState() == 4)
            QApplication::sendEvent(b->EngineWindow()->focusProxy(), &key);
        return b->ReadyState() == 4 && b->Browser().Evaluate("navigator.userActivation.hasBeenActive").AsBoolean();
    }));
    // The user declines to leave it, and hears of it at once, not after the time limit.
    b->OnShowDialog = [&](core::TObject*, ui::HWND dialog) { ui::PostMessage(dialog, ui::WM_CLOSE); };
    AnswerDoneAndYes();
    const auto started = std::chrono::steady_clock::now();
    Run(Write("a.xml", DataFile().Text()));
    b->OnShowDialog = nullptr;
    // The wait must end well before the 20000 ms limit set in SetUp. The page kept by the browser
    // should end it at once.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    ASSERT_EQ(dialogs_.Questions().size(), 3u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[2].Text,
              "Stránka úschovny se nenačetla, prohlížeč ponechal stránku, jak byla. Pole formuláře nebyla vyplněna. "
              "Pořadové číslo: 12/2024, identifikátor v úschovně: AB12CD.");
    // The viewer still shows the page that was typed into, and the depository page was never
    // requested.
    EXPECT_EQ(b->LocationName(), "rozepsaná");
    EXPECT_EQ(PageRequests(), 0);
}

TEST_F(Import, TheWaitGivesUpAfterItsTimeLimit)
{
    server_.Serve(PagePath, THttpResponse{200, "text/html; charset=utf-8", DepositoryPage, {}, 4000});
    // The 300 ms limit is shorter than the page's 4000. The message shows the limit as 1 s, with a
    // warning icon, and the row stays stored.
    Viewer()->SetPageTimeoutMs(300);
    AnswerDoneAndYes();
    Run(Write("a.xml", DataFile().Text()));
    ASSERT_EQ(dialogs_.Questions().size(), 3u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[2].Text,
              "Stránka úschovny se nenačetla ani za 1 s. Pole formuláře nebyla vyplněna. "
              "Pořadové číslo: 12/2024, identifikátor v úschovně: AB12CD.");
    EXPECT_EQ(dialogs_.Questions()[2].Flags, ui::MB_OK | ui::MB_ICONWARNING);
    EXPECT_FALSE(Viewer()->WaitingForPage());
    EXPECT_EQ(Stored("12/2024", "poradove_cislo"), "12/2024");
}

TEST_F(Import, ClosingTheViewerEndsTheWaitQuietly)
{
    server_.Serve(PagePath, THttpResponse{200, "text/html; charset=utf-8", DepositoryPage, {}, 4000});
    AnswerDoneAndYes();
    // Closing the viewer 200 ms into the wait ends it with no further message. The viewer is
    // hidden, the wait is over, and the row is saved.
    QTimer::singleShot(200, [] { app::Prohlizec_Form->Close(); });
    Run(Write("a.xml", DataFile().Text()));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Done, Ask}));
    EXPECT_FALSE(Viewer()->Visible());
    EXPECT_FALSE(Viewer()->WaitingForPage());
    EXPECT_EQ(Stored("12/2024", "poradove_cislo"), "12/2024");
}

// Leaving the program's event loop cannot be undone in this process, so the import runs in a
// child. The threadsafe style starts that child as a fresh run of the test binary.
TEST_F(Import, TheProgramsEndEndsTheWait)
{
    // Leaving the program's event loop leaves every loop for good: a child process sees it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit ends the child with the helper's code straight away, and the parent expects 0.
    EXPECT_EXIT(std::_Exit(ImportWhileTheProgramEndsInAChild()), testing::ExitedWithCode(0), "");
}

TEST_F(Import, ASecondImportWhileOneWaitsForItsPageIsRefused)
{
    // The page comes after 800, so the timer's actions at 100 ms fall inside the first import's
    // wait for its page.
    server_.Serve(PagePath, THttpResponse{200, "text/html; charset=utf-8", DepositoryPage, {}, 800});
    DataFile other;
    other.serial = "99/2024";
    const std::string second = Write("druhy.xml", other.Text());
    AnswerDoneAndYes();
    bool dropped = false;
    // Both a drop of another file and a click on the button are tried during the wait. Each must
    // be refused with its own message, while the first import continues.
    QTimer::singleShot(100, [&] {
        ui::DeliverDroppedFiles(Form()->DBGrid1->Handle(), {second});
        Form()->Button10Click(Form()->Button10);
        dropped = true;
    });
    Run(Write("prvni.xml", DataFile().Text()));
    ASSERT_TRUE(dropped);
    const std::string refused =
        "Předchozí načítání souboru XML ještě neskončilo. Další soubor lze načíst, až skončí.";
    // Four messages: the first import's two, then one refusal for the drop and one for the click.
    EXPECT_EQ(Messages(), (std::vector<std::string>{Done, Ask, refused, refused}));
    EXPECT_EQ(dialogs_.Questions()[2].Caption, "Import XML");
    EXPECT_EQ(Register()->RecordCount(), 1);
    // The refused file left no row and no pending name. The page holds the first file's values.
    EXPECT_EQ(Stored("99/2024", "poradove_cislo"), "<no row>");
    EXPECT_EQ(Field("konverze"), "12/2024");
    EXPECT_EQ(Field("pruvodka"), "AB12CD");
    EXPECT_EQ(app::XmlFileName, "");

    // Afterwards the next file imports as usual.
    dialogs_.Clear();
    // Without an output this import needs no page, so only the completion message is expected.
    other.output = false;
    Run(Write("treti.xml", other.Text()));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Done}));
    EXPECT_EQ(Register()->RecordCount(), 2);
}

// Checks the viewer and its hosted browser against fixed values for caption, window placement, the
// two flag sets, message boxes and print setup. The expected values are compared exactly as given.
TEST_F(Import, TheViewerFormCarriesItsStoredSettings)
{
    app::TProhlizec_Form* viewer = Viewer();
    EXPECT_EQ(viewer->Caption(), "Prohlížeč");
    EXPECT_EQ(viewer->WindowState(), ui::TWindowState::wsMaximized);
    EXPECT_EQ(viewer->Position(), ui::TPosition::poMainFormCenter);
    browser::THostedBrowser* b = viewer->HostedBrowser1;
    EXPECT_EQ(b->Name(), "HostedBrowser1");
    EXPECT_EQ(b->Parent(), viewer);
    EXPECT_EQ(b->Align(), ui::TAlign::alClient);
    EXPECT_EQ(b->DownloadControlFlags(), 0x70u);
    EXPECT_EQ(b->HostUIFlags(), 0x44000u);
    EXPECT_FALSE(b->MessagesBoxes().InternalErrMsg());
    EXPECT_EQ(b->MessagesBoxes().NewCaption(), "Prohlížeč");
    browser::TPrintOptions& print = b->PrintOptions();
    EXPECT_DOUBLE_EQ(print.Margins().Left(), 19.05);
    EXPECT_DOUBLE_EQ(print.Margins().Right(), 19.05);
    EXPECT_DOUBLE_EQ(print.Margins().Top(), 19.05);
    EXPECT_DOUBLE_EQ(print.Margins().Bottom(), 19.05);
    EXPECT_EQ(print.Header(), "&w&bStránka č. &p z &P");
    EXPECT_EQ(print.HTMLHeader().Text(), "<HTML></HTML>\r\n");
    EXPECT_EQ(print.Footer(), "&u&b&d");
    EXPECT_EQ(print.Orientation(), browser::TPrintOrientationOption::poPortrait);
}

// Each field is set according to its kind: text input, select and textarea. The button keeps its
// value, and a missing field name or form index is skipped without an exception.
TEST_F(Import, FieldsAreSetByTheirKindAndMissingOnesAreSkipped)
{
    server_.ServeHtml("/pole.html", R"(<html><body><form>
<input name="konverze"><select name="pruvodka"><option value="A">A</option><option value="B">B</option></select>
<textarea name="poznamka"></textarea><button name="tlacitko" value="původní">Stáhnout</button></form></body></html>)");
    Viewer()->HostedBrowser1->Navigate(server_.Url("/pole.html"));
    ASSERT_TRUE(WaitUntil([&] { return Viewer()->HostedBrowser1->ReadyState() == 4; }));
    auto document = Viewer()->HostedBrowser1->Document();
    // The result tests true only for an existing form; this page has a single form, at index 0.
    ASSERT_TRUE(Viewer()->GetDocumentForm(*document, 0));
    EXPECT_EQ(Viewer()->GetDocumentForm(*document, 0).TagName(), "FORM");
    EXPECT_FALSE(Viewer()->GetDocumentForm(*document, 1));
    Viewer()->SetFormFieldValue(*document, 0, "konverze", "Č. 5/2024");
    Viewer()->SetFormFieldValue(*document, 0, "pruvodka", "B");
    Viewer()->SetFormFieldValue(*document, 0, "poznamka", "řádek");
    Viewer()->SetFormFieldValue(*document, 0, "tlacitko", "jiné");
    // Neither the absent field name nor the absent second form throws or changes anything.
    Viewer()->SetFormFieldValue(*document, 0, "chybi", "nic");
    Viewer()->SetFormFieldValue(*document, 1, "konverze", "nic");
    EXPECT_EQ(Field("konverze"), "Č. 5/2024");
    EXPECT_EQ(Field("pruvodka"), "B");
    EXPECT_EQ(Field("poznamka"), "řádek");
    // A button is a field of the form, but none that takes a value here.
    EXPECT_EQ(document->Forms().Item(0).Item("tlacitko").GetAttribute("value"), "původní");
}

TEST_F(Import, AValueThePageDoesNotTakeIsNamedForFillingByHand)
{
    // The select offers no option for this identifier.
    DataFile file;
    // The depository page's select has no option ZZ99. The message names only the identifier,
    // while the serial number was still filled.
    file.id = "ZZ99";
    AnswerDoneAndYes();
    Run(Write("a.xml", file.Text()));
    ASSERT_EQ(dialogs_.Questions().size(), 3u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[2].Text, "Formulář na stránce úschovny nepřijal všechny údaje. Vyplňte je ručně. "
                                            "Identifikátor v úschovně: ZZ99.");
    EXPECT_EQ(dialogs_.Questions()[2].Caption, "Získání souboru z úschovny");
    EXPECT_EQ(dialogs_.Questions()[2].Flags, ui::MB_OK | ui::MB_ICONWARNING);
    EXPECT_EQ(Field("konverze"), "12/2024");
    EXPECT_EQ(Register()->State(), data::dsBrowse);
    EXPECT_EQ(Stored("12/2024", "poradove_cislo"), "12/2024");
}

TEST_F(Import, ADisabledFieldIsNamedForFillingByHandAReadOnlyOneThatSendsTheValueIsNot)
{
    // The disabled text input is named for filling by hand. The read-only one takes the value and
    // would send it, so it is not named.
    server_.ServeHtml(PagePath, R"(<html><body><form>
<input name="konverze" disabled><input name="pruvodka" readonly></form></body></html>)");
    AnswerDoneAndYes();
    Run(Write("a.xml", DataFile().Text()));
    ASSERT_EQ(dialogs_.Questions().size(), 3u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[2].Text, "Formulář na stránce úschovny nepřijal všechny údaje. Vyplňte je ručně. "
                                            "Pořadové číslo: 12/2024.");
    EXPECT_EQ(Field("pruvodka"), "AB12CD");
    EXPECT_EQ(Stored("12/2024", "poradove_cislo"), "12/2024");
}

TEST_F(Import, FieldsInADisabledFieldsetAndDisabledOptionsAreNamedForFillingByHand)
{
    // The text input sits in a disabled fieldset, and the matching option is disabled. Both values
    // are named for filling by hand.
    server_.ServeHtml(PagePath, R"(<html><body><form><fieldset disabled><legend>Konverze</legend>
<input name="konverze"></fieldset><select name="pruvodka"><option value="">-</option>
<option value="AB12CD" disabled>AB12CD</option></select></form></body></html>)");
    AnswerDoneAndYes();
    Run(Write("a.xml", DataFile().Text()));
    ASSERT_EQ(dialogs_.Questions().size(), 3u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[2].Text, "Formulář na stránce úschovny nepřijal všechny údaje. Vyplňte je ručně. "
                                            "Pořadové číslo: 12/2024, identifikátor v úschovně: AB12CD.");
}

TEST_F(Import, AFormWithoutTheSerialNumbersFieldNamesItForFillingByHand)
{
    // The form has no serial-number field. The identifier is still filled, and only the serial
    // number is named.
    server_.ServeHtml(PagePath, R"(<html><body><form><input name="pruvodka"></form></body></html>)");
    AnswerDoneAndYes();
    Run(Write("a.xml", DataFile().Text()));
    ASSERT_EQ(dialogs_.Questions().size(), 3u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[2].Text, "Formulář na stránce úschovny nepřijal všechny údaje. Vyplňte je ručně. "
                                            "Pořadové číslo: 12/2024.");
    EXPECT_EQ(Field("pruvodka"), "AB12CD");
    EXPECT_EQ(Stored("12/2024", "poradove_cislo"), "12/2024");
}

// FormFieldHolds is true only when the named field of the given form would be sent with exactly
// that value.
TEST_F(Import, AFieldHoldsAValueOnlyWhenThePageTakesItFromThere)
{
    server_.ServeHtml("/drzi.html", R"(<html><body><form>
<input name="volne" value="A"><input name="vypnute" value="A" disabled><input name="jen_cteni" value="A" readonly>
<select name="vyber"><option value="A">A</option></select><textarea name="text">A</textarea>
<button name="tlacitko" value="A">A</button>
<fieldset disabled><legend><input name="v_legende" value="A"></legend><input name="v_sade" value="A">
<legend><input name="v_druhe_legende" value="A"></legend></fieldset>
<select name="vyber_vypnuty"><option value="A" disabled>A</option><optgroup label="B" disabled>
<option value="B">B</option></optgroup><option value="C">C</option></select>
<input id="bez_jmena" value="A"><input type="checkbox" name="zaskrtnuto" value="A" checked>
<input type="checkbox" name="nezaskrtnuto" value="A"><input type="submit" name="odeslat" value="A">
<input name="jinemu" form="jiny" value="A"></form><form id="jiny"></form></body></html>)");
    Viewer()->HostedBrowser1->Navigate(server_.Url("/drzi.html"));
    ASSERT_TRUE(WaitUntil([&] { return Viewer()->HostedBrowser1->ReadyState() == 4; }));
    auto document = Viewer()->HostedBrowser1->Document();
    EXPECT_TRUE(Viewer()->FormFieldHolds(*document, 0, "volne", "A"));
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "volne", "B"));
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "vypnute", "A"));
    EXPECT_TRUE(Viewer()->FormFieldHolds(*document, 0, "jen_cteni", "A"));
    EXPECT_TRUE(Viewer()->FormFieldHolds(*document, 0, "vyber", "A"));
    // The select has no option B, so setting B leaves it not holding B.
    Viewer()->SetFormFieldValue(*document, 0, "vyber", "B");
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "vyber", "B"));
    EXPECT_TRUE(Viewer()->FormFieldHolds(*document, 0, "text", "A"));
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "tlacitko", "A"));
    // A disabled fieldset disables all but what its first legend holds; a disabled option
    // (or one in a disabled group) may be chosen but is not sent.
    EXPECT_TRUE(Viewer()->FormFieldHolds(*document, 0, "v_legende", "A"));
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "v_sade", "A"));
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "v_druhe_legende", "A"));
    // A disabled option, or one in a disabled group, can be chosen, but it is never reported as
    // held.
    for (const char* option : {"A", "B"}) {
        Viewer()->SetFormFieldValue(*document, 0, "vyber_vypnuty", option);
        EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "vyber_vypnuty", option)) << option;
    }
    Viewer()->SetFormFieldValue(*document, 0, "vyber_vypnuty", "C");
    EXPECT_TRUE(Viewer()->FormFieldHolds(*document, 0, "vyber_vypnuty", "C"));
    // Sent only with a name, ticked, and not as a button; a field of another form is none of this one.
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "bez_jmena", "A"));
    EXPECT_TRUE(Viewer()->FormFieldHolds(*document, 0, "zaskrtnuto", "A"));
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "nezaskrtnuto", "A"));
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "odeslat", "A"));
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "jinemu", "A"));
    // A name that no field has, and a form index past the last form, both give false.
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 0, "chybi", ""));
    EXPECT_FALSE(Viewer()->FormFieldHolds(*document, 1, "volne", "A"));
}
