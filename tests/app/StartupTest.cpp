/*
 * Tests the program's start-up: choosing and preparing the data folder, reading the command line,
 * building the connection string, creating the forms on a fresh register, the main window's size
 * and icon, the viewer's late browser engine, the register's SQL and yearly count, and starting
 * when the register file is missing or is not a register. The Folders fixture works only with
 * files in a temporary root. StartUp and LargeRegisterAtStart get forms from RegisterFixture;
 * LargeRegisterAtStart fills its rows in BeforeForms, before the register is first opened. Tests
 * that create forms themselves free them with RegisterFixture::FreeForms, and tests that change
 * the environment, resource limits, signal handlers or global folders put them back before they
 * end.
 */
#include "RegisterFixture.h"

#include "app/CommandLine.h"
#include "app/ExportForm.h"
#include "app/FileMessages.h"
#include "app/Folders.h"
#include "app/LibraryModules.h"
#include "app/Startup.h"
#include "app/ViewerForm.h"
#include "browser/BrowserModule.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
#include "platform/core/Streams.h"
#include "platform/ui/kernel/Application.h"
#include "report/bands/RpStartup.h"
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QTableView>
#include <QTabWidget>
#include <QToolButton>

using namespace apptest;

namespace {

// Each test gets a new temporary root with a "program/" folder holding a shipped database whose
// bytes are just "shipped", so a copy can be told from the user's own file by comparing contents.
class Folders : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = MakeTempFolder();
        program_ = root_ + "program/";
        ASSERT_TRUE(core::ForceDirectories(program_));
        // The bytes are not a database; these tests compare files and never open them.
        core::WriteFileBytes(program_ + "konverze.mdb", "shipped");
    }
    // Removing the root also removes every data folder a test made beneath it.
    void TearDown() override { RemoveFolder(root_); }

    std::string Read(const std::string& file) { return core::ReadFileBytes(file); }

    std::string root_;
    std::string program_;
};

} // namespace

// The argument wins and gets a "/" added when it lacks one, e.g. "/data/Evidence" becomes
// "/data/Evidence/". An empty argument falls to the per-user base plus "Orvalis/", and an empty
// base falls to the program folder. ";" and spaces in a name pass through unchanged.
TEST_F(Folders, TheArgumentIsTheFolderElseThePerUserFolderElseTheProgramFolder)
{
    EXPECT_EQ(app::ChooseDataFolder("/data/Evidence/", "/home/jan/.local/share/", "/opt/k/"), "/data/Evidence/");
    EXPECT_EQ(app::ChooseDataFolder("/data/Evidence", "/home/jan/.local/share/", "/opt/k/"), "/data/Evidence/");
    EXPECT_EQ(app::ChooseDataFolder("Evidence; 2026", "/home/jan/.local/share/", "/opt/k/"), "Evidence; 2026/");
    EXPECT_EQ(app::ChooseDataFolder("", "/home/jan/.local/share/", "/opt/k/"), "/home/jan/.local/share/Orvalis/");
    EXPECT_EQ(app::ChooseDataFolder("", "", "/opt/k/"), "/opt/k/");
}

// Each case gives the arguments, the expected action, the start of the printed text and the folder
// taken. "--help" wins even after a folder, a lone "-" is an unknown option, and two folders are
// refused.
TEST(CommandLine, AnswersHelpAndVersionRefusesOtherOptionsAndTakesOneFolder)
{
    using enum app::TCommandAction;
    const std::string usage = "Použití: konverze [DATOVÁ_SLOŽKA]\n";
    const struct {
        std::vector<std::string> arguments;
        app::TCommandAction action;
        std::string start; // of the text printed
        std::string folder;
    } cases[]{
        {{}, Run, "", ""},
        {{"/data/Evidence; 2026"}, Run, "", "/data/Evidence; 2026"},
        {{"./-evidence/"}, Run, "", "./-evidence/"},
        {{"--help"}, Help, usage, ""},
        {{"-h"}, Help, usage, ""},
        {{"/data/", "--help"}, Help, usage, ""},
        {{"--version"}, Version, std::string("konverze ") + KONVERZE_VERSION + "\n", ""},
        {{"-x"}, Refuse, "konverze: neznámý přepínač „-x“. Nápovědu vypíše: konverze --help\nDatovou složku, jejíž "
                         "název začíná „-“, zadejte s cestou: ./-x/\n", ""},
        {{"-"}, Refuse, "konverze: neznámý přepínač „-“.", ""},
        {{"Moje", "evidence"}, Refuse, "konverze: zadejte nejvýše jednu datovou složku; název s mezerou dejte do "
                                       "uvozovek, například: konverze \"Moje evidence\"\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // The second argument is the folder used when none is given; the help text names it, as
        // checked below.
        const app::TCommandLine command = app::ReadCommandLine(c.arguments, "/home/jan/.local/share/Orvalis/");
        EXPECT_EQ(command.Action, c.action);
        // Only a prefix is compared, so an empty start accepts any text, as in the Run cases.
        EXPECT_EQ(command.Text.substr(0, c.start.size()), c.start);
        EXPECT_EQ(command.Folder, c.folder);
    }
    EXPECT_NE(app::ReadCommandLine({"-h"}, "/home/jan/.local/share/Orvalis/")
                  .Text.find("Bez ní: /home/jan/.local/share/Orvalis/\n"),
              std::string::npos);
}

// File names holding ";", quotes or a leading space must come back whole from the parser: three
// pairs, the provider first and the data source last.
TEST(ConnectionString, NamesAnyDatabaseFileWhateverItsFolderHolds)
{
    for (const std::string file :
         {"/data/Evidence; 2026/konverze.mdb", "/data/\"A\"; 'B'/konverze.mdb", " /data/'A';/konverze.mdb"}) {
        const std::string text = app::TDM::ConnectionStringFor(file);
        const auto pairs = data::TADOConnection::ParseConnectionString(text);
        ASSERT_EQ(pairs.size(), 3u) << text;
        EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>("Provider", "Microsoft.Jet.OLEDB.4.0"))) << text;
        EXPECT_EQ(pairs[2], (std::pair<std::string, std::string>("Data Source", file))) << text;
    }
    // A plain name stays as the connection string always wrote it.
    EXPECT_EQ(app::TDM::ConnectionStringFor("/data/Evidence/konverze.mdb"),
              "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=/data/Evidence/konverze.mdb");

    // A data folder whose name holds ";" opens its register.
    const std::string root = MakeTempFolder();
    // No fixture runs here: the global data folder is set, prepared from the executable's folder
    // and given forms by hand, and the forms and folder are freed at the end.
    app::DataFolder = root + "Evidence; \"2026\"/";
    app::PrepareDataFolder(core::ExecutableFolder(), app::DataFolder, true);
    // The scripted dialogs exist before CreateForms, so any question raised during start-up is
    // recorded in them and checked right after.
    ui::TScriptedDialogs dialogs;
    app::CreateForms();
    EXPECT_TRUE(dialogs.Questions().empty()) << dialogs.Describe();
    EXPECT_TRUE(app::DM->Konverze_ADOQuery->Active());
    EXPECT_EQ(app::DM->ADOConnection->DataSource(), app::DataFolder + "konverze.mdb");
    RegisterFixture::FreeForms();
    RemoveFolder(root);
}

// XDG_DATA_HOME is saved, pointed into the root and restored afterwards; an empty saved value is
// restored by unsetting the variable.
TEST_F(Folders, ThePerUserFolderFollowsTheEnvironment)
{
    const std::string saved = core::GetEnvironmentVariable("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", (root_ + "xdg").c_str(), 1);
    EXPECT_EQ(app::GetLocalAppDataFolder(), root_ + "xdg/");
    if (saved.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

// The data path lies several levels below folders that do not exist yet; with fromArgument false
// they are all created.
TEST_F(Folders, FirstStartCreatesThePerUserFolderWithItsParentsAndCopiesTheDatabase)
{
    // A fresh account may lack even ~/.local/share.
    const std::string data = root_ + "home/.local/share/Orvalis/";
    app::PrepareDataFolder(program_, data, false);
    EXPECT_TRUE(core::DirectoryExists(data));
    EXPECT_EQ(Read(data + "konverze.mdb"), "shipped");
}

// A file already in the data folder keeps its bytes, even when the folder came from the argument.
TEST_F(Folders, AnExistingDatabaseIsNeverOverwritten)
{
    const std::string data = root_ + "data/";
    ASSERT_TRUE(core::ForceDirectories(data));
    core::WriteFileBytes(data + "konverze.mdb", "the user's register");
    app::PrepareDataFolder(program_, data, true);
    EXPECT_EQ(Read(data + "konverze.mdb"), "the user's register");
}

// When the data folder is the program folder, the shipped file stays as it was.
TEST_F(Folders, TheSameFolderNeverCopies)
{
    app::PrepareDataFolder(program_, program_, false);
    EXPECT_EQ(Read(program_ + "konverze.mdb"), "shipped");
}

// The added "/" puts the copy inside "Evidence/" rather than beside it as "Evidencekonverze.mdb".
TEST_F(Folders, AFolderWithoutTrailingSlashIsThatFolder)
{
    const std::string data = app::ChooseDataFolder(root_ + "Evidence", "", program_);
    app::PrepareDataFolder(program_, data, true);
    EXPECT_EQ(Read(root_ + "Evidence/konverze.mdb"), "shipped");
    EXPECT_FALSE(core::FileExists(root_ + "Evidencekonverze.mdb"));
}

// Three refusals: a missing parent given as an argument is not created, and the message says to
// create it or name another folder. A file standing where a folder should be is named, and for a
// deeper per-user path the message names the part that is a file ("soubor/share").
TEST_F(Folders, AFolderThatCannotBeMadeIsToldInCzechWithWhatToDo)
{
    core::WriteFileBytes(root_ + "soubor", "not a folder");
    const struct {
        std::string folder;
        bool fromArgument;
        std::string message;
    } cases[]{
        {root_ + "chybi/Evidence/", true,
         "Datovou složku „" + root_ + "chybi/Evidence/“ nelze vytvořit: složka „" + root_ +
             "chybi/“, ve které má být, neexistuje. Vytvořte ji, nebo programu zadejte jinou datovou složku."},
        {root_ + "soubor/", true,
         "Datovou složku „" + root_ + "soubor/“ nelze vytvořit: „" + root_ +
             "soubor“ je soubor, ne složka. Zadejte programu jinou datovou složku."},
        {root_ + "soubor/share/Orvalis/", false,
         "Datovou složku „" + root_ + "soubor/share/Orvalis/“ nelze vytvořit: „" + root_ +
             "soubor/share“ je soubor, ne složka. Zadejte programu jinou datovou složku."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RaisedMessage<core::EInOutError>(
                      [&] { app::PrepareDataFolder(program_, c.folder, c.fromArgument); }),
                  c.message);
    // A refusal leaves nothing behind: not even the missing parent is made.
    EXPECT_FALSE(core::DirectoryExists(root_ + "chybi"));
}

// The soft file-size limit is set to 16 KiB so writing the 100 KiB register fails partway. SIGXFSZ
// is ignored so the write returns an error instead of ending the process. Both are restored right
// after the call, before any expectation is checked.
TEST_F(Folders, ACopyCutShortLeavesNoRegisterAndTheNextStartCopiesIt)
{
    // The disk fills up after the first 16 KiB of a larger register.
    const std::string shipped(100 * 1024, 'k');
    core::WriteFileBytes(program_ + "konverze.mdb", shipped);
    const std::string data = root_ + "data/";
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedSignal = signal(SIGXFSZ, SIG_IGN);
    // The hard limit is kept, so the soft limit can be raised back to its saved value below.
    const rlimit small{16 * 1024, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message =
        RaisedMessage<core::EInOutError>([&] { app::PrepareDataFolder(program_, data, true); });
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedSignal);
    EXPECT_EQ(message, "Do datové složky „" + data +
                           "“ nelze zkopírovat prázdnou evidenci: soubor je příliš velký. Spusťte program znovu; "
                           "nepomůže-li to, zadejte mu jinou datovou složku.");
    // After the failure the data folder exists but holds neither a partial register nor any other
    // piece of the copy.
    EXPECT_TRUE(std::filesystem::is_empty(data)) << "neither the register nor a piece of it";
    app::PrepareDataFolder(program_, data, true);
    EXPECT_EQ(Read(data + "konverze.mdb"), shipped);
    // The next start copies all 100 KiB, and the folder then holds exactly one entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), std::filesystem::directory_iterator()), 1);
}

// ENOSPC gets its own advice to free disk space; an unknown error number is given back as the
// number itself in the Czech text.
TEST(FileMessages, SayWhatWentWrongAndWhatToDo)
{
    EXPECT_EQ(app::RegisterNotCopiedMessage("/home/jan/.local/share/Orvalis/", "/usr/lib/konverze/konverze.mdb", false,
                                            ENOSPC),
              "Do datové složky „/home/jan/.local/share/Orvalis/“ nelze zkopírovat prázdnou evidenci: na disku není "
              "dost místa. Uvolněte na disku místo a spusťte program znovu.");
    EXPECT_EQ(app::SystemErrorText(12345), "systém ohlásil chybu číslo 12345");
}

// Without a shipped file the data folder is still made and no exception is raised; the register is
// simply absent.
TEST_F(Folders, AMissingShippedDatabaseCopiesNothing)
{
    core::DeleteFile(program_ + "konverze.mdb");
    const std::string data = root_ + "data/";
    app::PrepareDataFolder(program_, data, false);
    EXPECT_TRUE(core::DirectoryExists(data));
    EXPECT_FALSE(core::FileExists(data + "konverze.mdb"));
}

using StartUp = RegisterFixture;

// Counting from the end of the application's components allows for any created before these four;
// the data module comes first and the register form is the main form.
TEST_F(StartUp, FormsAreCreatedInOrderAndTheMainFormIsTheRegister)
{
    ui::TApplication* application = ui::Application;
    const int count = application->ComponentCount();
    ASSERT_GE(count, 4);
    EXPECT_EQ(application->Components(count - 4), app::DM);
    EXPECT_EQ(application->Components(count - 3), app::Konverze_Form);
    EXPECT_EQ(application->Components(count - 2), app::Export_Form);
    EXPECT_EQ(application->Components(count - 1), app::Prohlizec_Form);
    EXPECT_EQ(application->MainForm(), app::Konverze_Form);
    EXPECT_EQ(Form()->Caption(), "Konverze");
    EXPECT_EQ(Form()->ClientWidth(), 739);
    EXPECT_EQ(Form()->ClientHeight(), 538);
    EXPECT_EQ(app::Export_Form->Caption(), "Export evidence do Excelu");
    EXPECT_EQ(app::Prohlizec_Form->Caption(), "Prohlížeč");
    EXPECT_TRUE(dialogs_.Questions().empty()) << dialogs_.Describe();
}

// Shrinking is tried both through SetBounds and through a Qt resize, and processEvents lets the
// resize be handled before the size is read. Then each page is made active and every control on it
// must fit inside the sheet's client area.
TEST_F(StartUp, TheRegisterWindowIsNeverSmallerThanItsPagesNeed)
{
    Form()->Show();
    Form()->SetBounds(Form()->Left(), Form()->Top(), 400, 300); // by the program
    Form()->Widget()->resize(400, 300);                        // by the user
    QCoreApplication::processEvents();
    EXPECT_EQ(Form()->ClientWidth(), 739);
    EXPECT_EQ(Form()->ClientHeight(), 538);
    EXPECT_EQ(Form()->Widget()->size(), QSize(739, 538));
    for (int page = 0; page < Form()->PageControl1->PageCount(); ++page) {
        ui::TTabSheet* sheet = Form()->PageControl1->Pages(page);
        Form()->PageControl1->SetActivePage(sheet);
        QCoreApplication::processEvents();
        for (int i = 0; i < sheet->ControlCount(); ++i) {
            const ui::TControl* control = sheet->Controls(i);
            EXPECT_LE(control->Left() + control->Width(), sheet->ClientWidth()) << control->Name();
            EXPECT_LE(control->Top() + control->Height(), sheet->ClientHeight()) << control->Name();
        }
    }
    Form()->Hide();
}

// The message box is created after SetProgramIcon so it takes the application's icon. Each
// window's icon is drawn at 64×64 and two pixels are sampled: one must be mostly red, the other
// mostly blue. The application icon is cleared at the end so later tests do not inherit it.
TEST_F(StartUp, EveryWindowCarriesTheProgramsIcon)
{
    app::SetProgramIcon();
    QMessageBox message;
    const std::pair<const char*, QWidget*> windows[] = {
        {"Konverze", Form()->Widget()},
        {"Export", app::Export_Form->Widget()},
        {"Prohlížeč", app::Prohlizec_Form->Widget()},
        {"message box", &message},
    };
    for (const auto& [name, window] : windows) {
        SCOPED_TRACE(name);
        // The drawing of the desktop entry's icon: the red of its seal at the
        // seal's place, the blue of the document below it.
        const QImage icon = window->windowIcon().pixmap(64, 64).toImage();
        ASSERT_EQ(icon.size(), QSize(64, 64)) << "no icon, or Qt's SVG plugins are missing";
        EXPECT_GT(icon.pixelColor(48, 42).red(), 150);
        EXPECT_LT(icon.pixelColor(48, 42).blue(), 100);
        EXPECT_GT(icon.pixelColor(24, 30).blue(), 150);
        EXPECT_LT(icon.pixelColor(24, 30).red(), 100);
    }
    QApplication::setWindowIcon(QIcon());
}

// Neither creating the forms nor showing the main form starts the engine; showing the viewer does,
// and it loads no page.
TEST_F(StartUp, TheViewersEngineWaitsUntilTheViewerIsFirstShown)
{
    // The browser control is made with the viewer form; its engine is not started.
    ASSERT_NE(app::Prohlizec_Form->HostedBrowser1, nullptr);
    EXPECT_FALSE(app::Prohlizec_Form->HostedBrowser1->Browser().EngineStarted());
    Form()->Show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(app::Prohlizec_Form->HostedBrowser1->Browser().EngineStarted());
    app::Prohlizec_Form->Show();
    EXPECT_TRUE(app::Prohlizec_Form->HostedBrowser1->Browser().EngineStarted());
    EXPECT_EQ(app::Prohlizec_Form->HostedBrowser1->LocationURL(), "");
    app::Prohlizec_Form->Hide();
}

// A navigation starts the engine on its own, without showing the viewer.
TEST_F(StartUp, TheViewersEngineStartsWithItsFirstNavigation)
{
    EXPECT_EQ(app::Prohlizec_Form->HostedBrowser1->LocationURL(), "");
    EXPECT_FALSE(app::Prohlizec_Form->HostedBrowser1->Browser().EngineStarted());
    app::Prohlizec_Form->HostedBrowser1->Navigate("about:blank");
    EXPECT_TRUE(app::Prohlizec_Form->HostedBrowser1->Browser().EngineStarted());
    EXPECT_FALSE(app::Prohlizec_Form->Visible());
}

TEST_F(StartUp, TheDataModuleOpensTheRegisterWithItsThreeLines)
{
    const int year = core::YearOf(core::Date());
    EXPECT_EQ(Register()->SQL()->Count(), 3);
    EXPECT_EQ(Register()->SQL()->Get(0), "SELECT *, (SELECT COUNT(ID) from konverze WHERE YEAR(datum_konverze)='" +
                                             std::to_string(year) + "') as pocet_rok from konverze ");
    EXPECT_EQ(Register()->SQL()->Get(1), "");
    EXPECT_EQ(Register()->SQL()->Get(2), "ORDER BY datum_konverze DESC");
    EXPECT_EQ(app::SortDirection, " DESC");
    EXPECT_EQ(app::DM->Uzivatel_ADOQuery->SQL()->Text(), "SELECT * from uzivatel \r\n");
    EXPECT_TRUE(app::DM->Uzivatel_ADOQuery->Active());
    EXPECT_EQ(app::DM->ADOConnection->ConnectionString(),
              "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=" + folder_ + "konverze.mdb");
}

// Rows dated now, on 1 January of this year and one year ago give a count of 2; every row carries
// the same pocet_rok, so the current row is enough.
TEST_F(StartUp, TheYearlyCountCountsTheRowsOfThisYear)
{
    const double now = core::Now();
    AddRow("1", "letošní", now);
    AddRow("2", "také letošní", core::EncodeDate(core::YearOf(now), 1, 1));
    AddRow("3", "loňská", core::IncYear(now, -1));
    EXPECT_EQ(Register()->FieldByName("pocet_rok")->AsInteger(), 2);
}

// The tab captions end in three spaces, and the register tab is active at start with the first
// search choice picked.
TEST_F(StartUp, TheRegisterTabComesFirstWithItsCaptions)
{
    EXPECT_EQ(Form()->PageControl1->ActivePage(), Form()->TabSheet1);
    auto* tabs = static_cast<QTabWidget*>(Form()->PageControl1->Widget());
    EXPECT_EQ(tabs->tabText(0).toStdString(), "Evidence konverzí   ");
    EXPECT_EQ(tabs->tabText(1).toStdString(), "Údaje o uživatelích   ");
    EXPECT_EQ(Form()->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Form()->DBGrid1->Columns().Count(), 5);
    EXPECT_EQ(Form()->DBGrid1->Columns()[0]->TitleCaption(), "Pořadové č.");
    EXPECT_EQ(Form()->DBGrid1->Columns()[3]->TitleCaption(), "Sepsání vstupu");
    EXPECT_EQ(Form()->DBGrid1->Columns()[1]->Width(), 317);
}

// Both navigators take their ten captions and hints from the same two arrays and carry 22×22
// glyphs. They differ in which buttons are shown: the register keeps Refresh, the users' navigator
// does not.
TEST_F(StartUp, NavigatorsCarryTheirCaptionsHintsAndGlyphs)
{
    for (ui::TDBNavigator* navigator : {Form()->Konverze_DBNavigator, Form()->DBNavigator2}) {
        for (int i = 0; i < 10; ++i) {
            ui::TNavButton& button = navigator->Buttons(static_cast<ui::TNavigateBtn>(i));
            EXPECT_EQ(button.Caption(), app::NavCaptions[static_cast<size_t>(i)]);
            EXPECT_EQ(button.Glyph().size(), QSize(22, 22));
            EXPECT_EQ(button.Widget()->toolTip().toStdString(), app::NavHints[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ(Form()->Konverze_DBNavigator->Buttons(ui::nbPost).Caption(), "Ulož");
    EXPECT_EQ(Form()->Konverze_DBNavigator->Buttons(ui::nbCancel).Caption(), "Neukládat");
    EXPECT_FALSE(Form()->Konverze_DBNavigator->Buttons(ui::nbFirst).Visible());
    EXPECT_TRUE(Form()->Konverze_DBNavigator->Buttons(ui::nbRefresh).Visible());
    EXPECT_FALSE(Form()->DBNavigator2->Buttons(ui::nbRefresh).Visible());
    EXPECT_TRUE(Form()->DBNavigator2->Buttons(ui::nbCancel).Visible());
}

// The issuing person comes from the first user, which AddUser keeps selected. The fresh register
// starts with no rows, so exactly the one saved row must come back after the forms are freed and
// created again on the same folder.
TEST_F(StartUp, RowsSavedAreThereAfterARestart)
{
    AddUser("JUDr. Jana Nováková", "Petr Novák");
    Register()->Insert();
    Form()->Poradove_Cislo_DBEdit->SetText("7/2024");
    Form()->Oznaceni_vstupu_DBEdit->SetText("Výpis z katastru nemovitostí");
    Register()->Post();

    // The program ends and starts again on the same data folder.
    FreeForms();
    app::CreateForms();
    ASSERT_TRUE(Register()->Active());
    ASSERT_EQ(Register()->RecordCount(), 1);
    EXPECT_EQ(Register()->FieldByName("oznaceni_vstupu")->AsString(), "Výpis z katastru nemovitostí");
    EXPECT_EQ(Register()->FieldByName("vystavujici_osoba")->AsString(), "Petr Novák");
    EXPECT_EQ(Form()->Oznaceni_vstupu_DBEdit->Text(), "Výpis z katastru nemovitostí");
}

// A register longer than any screen: the main window shows its newest rows
// before the rest is read, and the register answers as the whole register.
class LargeRegisterAtStart : public RegisterFixture {
protected:
    // Enough rows that the first read of the register cannot hold them all.
    static constexpr int kRows = 1000;
    // Runs before the forms open the register, on a separate connection that is closed again
    // first. The recursive CTE counts i from 1 to 1000 and inserts "i/2020" dated 43800 + i, so
    // row 1000 is the newest and comes first in the descending order.
    void BeforeForms() override
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder_ + "konverze.mdb").c_str(), &db), SQLITE_OK);
        const std::string fill =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) +
            ") INSERT INTO konverze (poradove_cislo, datum_konverze, oznaceni_vstupu, osvobozeni) "
            "SELECT i || '/2020', 43800 + i, 'Listina ' || i, 0 FROM n";
        EXPECT_EQ(sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
};

// Just after start fewer than 1000 rows have been read. The grid and the edits already show the
// newest row, and WaitUntil then waits until the model holds every row, the last being the oldest.
TEST_F(LargeRegisterAtStart, TheNewestRowsShowAtOnceAndTheRestFollows)
{
    EXPECT_LT(Register()->RecordsRead(), kRows) << "the window waits for no more than its first rows";
    Form()->Show();
    QAbstractItemModel* rows = Form()->DBGrid1->View()->model();
    EXPECT_EQ(Form()->DBGrid1->CellText(0, 0), "1000/2020");
    EXPECT_EQ(Form()->Poradove_Cislo_DBEdit->Text(), "1000/2020");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return rows->rowCount() == kRows; }));
    EXPECT_EQ(Form()->DBGrid1->CellText(kRows - 1, 0), "1/2020");
    EXPECT_TRUE(dialogs_.Questions().empty()) << dialogs_.Describe();
}

// Last moves to record 1000 of the whole register, not to the last row read so far, and the grid's
// current row follows it. The yearly count is expected to be 0 for these filled rows.
TEST_F(LargeRegisterAtStart, TheNavigatorsLastRowIsTheOldestOfTheWholeRegister)
{
    Form()->Show();
    Form()->Konverze_DBNavigator->BtnClick(ui::nbLast);
    EXPECT_EQ(Register()->RecNo(), kRows);
    EXPECT_EQ(Form()->Poradove_Cislo_DBEdit->Text(), "1/2020");
    EXPECT_EQ(Form()->DBGrid1->View()->currentIndex().row(), kRows - 1);
    EXPECT_EQ(Register()->FieldByName("pocet_rok")->AsInteger(), 0);
}

// The filter is like '%Listina 7%', which matches "Listina 7", the ten "Listina 70".."79" and the
// hundred "700".."799": 1 + 10 + 100 = 111. Clearing brings back all 1000 rows in both the query
// and the grid.
TEST_F(LargeRegisterAtStart, ASearchAtOnceFindsRowsBeyondTheFirstScreen)
{
    Search(0, "Listina 7");
    // "Listina 7", "Listina 70".."79", "Listina 700".."799": 111 rows, most of them old.
    EXPECT_EQ(Register()->RecordCount(), 111);
    Form()->Button1Click(nullptr);
    EXPECT_EQ(Register()->RecordCount(), kRows);
    EXPECT_EQ(Form()->DBGrid1->RowCount(), kRows);
}

// The old value is copied into saved because the pointer getenv returns may not survive unsetenv.
// The variable is unset first so an inherited value cannot hide what PrepareWebEngineEnvironment
// does: it sets "1" only for effective user id 0.
TEST(StartUpOfTheWebEngine, TheSuperuserRunsItWithoutItsSandbox)
{
    const char* before = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
    const std::string saved = before != nullptr ? before : "";
    unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    app::PrepareWebEngineEnvironment();
    const char* after = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
    if (geteuid() == 0)
        EXPECT_STREQ(after, "1");
    else
        EXPECT_EQ(after, nullptr);
    if (before != nullptr)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", saved.c_str(), 1);
    else
        unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

// The program folder is saved and restored around the cases. Each case rebuilds both folders from
// nothing and then creates the forms, which must report exactly one stop message and leave the
// connection and both queries closed.
TEST(StartUpWithoutRegister, TellsWhatToDoGoesOnWithClosedQueriesAndClosesQuietly)
{
    const std::string folder = MakeTempFolder();
    const std::string savedProgramFolder = app::ProgramFolder;
    app::ProgramFolder = folder + "program/";
    app::DataFolder = folder + "data/";
    const std::string file = app::DataFolder + "konverze.mdb";
    const std::string copyAgain = " Zavřete program, soubor přesuňte jinam nebo ho nahraďte zálohou evidence a "
                                  "program spusťte znovu: chybí-li evidence, zkopíruje do datové složky novou, prázdnou.";
    // The four cases are: no file and nothing to copy; an empty file, reported as missing the
    // "konverze" table; non-SQLite bytes, reported as not a register or damaged; and a database
    // with only the konverze table, reported as missing "uzivatel".
    const struct {
        const char* bytes;    // of the register's file; nullptr: no file
        bool shipped;         // the program folder holds a register to copy
        std::string message;
    } cases[]{
        {nullptr, false,
         "Evidence „" + file + "“ nebyla nalezena a prázdnou evidenci nebylo odkud zkopírovat: „" +
             app::ProgramFolder + "konverze.mdb“ chybí. Nainstalujte program znovu, nebo na místo evidence zkopírujte její "
             "zálohu."},
        {"", true,
         "Soubor „" + file + "“ není evidence programu Konverze (chybí v něm tabulka „konverze“)." + copyAgain},
        {"Standard Jet DB, ne SQLite", true,
         "Soubor „" + file + "“ není evidence programu Konverze, nebo je poškozen." + copyAgain},
        {"users", true,
         "Soubor „" + file + "“ není evidence programu Konverze (chybí v něm tabulka „uzivatel“)." + copyAgain},
    };
    for (const auto& c : cases) {
        RemoveFolder(folder);
        ASSERT_TRUE(core::ForceDirectories(app::DataFolder));
        ASSERT_TRUE(core::ForceDirectories(app::ProgramFolder));
        if (c.shipped)
            core::CopyFile(ShippedDatabase(), app::ProgramFolder + "konverze.mdb", false);
        // "users" is a marker, not bytes: it makes a real SQLite file holding only the konverze
        // table.
        if (c.bytes != nullptr && std::string(c.bytes) == "users") {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_exec(db, "CREATE TABLE konverze (ID INTEGER PRIMARY KEY)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else if (c.bytes != nullptr) {
            core::WriteFileBytes(file, c.bytes);
        }
        ui::TScriptedDialogs dialogs;
        app::CreateForms();
        ASSERT_EQ(dialogs.Questions().size(), 1u) << dialogs.Describe();
        EXPECT_EQ(dialogs.Questions()[0].Text, c.message);
        EXPECT_EQ(dialogs.Questions()[0].Caption, "Orvalis");
        EXPECT_EQ(dialogs.Questions()[0].Flags, ui::MB_OK | ui::MB_ICONSTOP);
        EXPECT_FALSE(app::DM->ADOConnection->Connected());
        EXPECT_FALSE(app::DM->Konverze_ADOQuery->Active());
        EXPECT_FALSE(app::DM->Uzivatel_ADOQuery->Active());
        ASSERT_NE(app::Konverze_Form, nullptr);
        EXPECT_EQ(app::Konverze_Form->DBGrid1->RowCount(), 0);
        // What needs the register says again why it is not there; a search finds nothing silently.
        for (ui::TButton* button : {app::Konverze_Form->Button3, app::Konverze_Form->Button6,
                                    app::Konverze_Form->Button1, app::Export_Form->Button5})
            EXPECT_EQ(RaisedMessage([&] { button->OnClick(button); }), "Evidence není otevřená. " + c.message)
                << button->Name();
        app::Konverze_Form->Hledani_Edit->SetText("smlouva");
        // Closing asks nothing and says nothing.
        bool canClose = false;
        // Closing must let the window close and add no question beyond the start-up one.
        app::Konverze_Form->FormCloseQuery(nullptr, canClose);
        ui::TCloseAction action = ui::TCloseAction::caHide;
        app::Konverze_Form->FormClose(nullptr, action);
        EXPECT_TRUE(canClose);
        EXPECT_EQ(dialogs.Questions().size(), 1u) << dialogs.Describe();
        // The connection made no database in place of the missing one.
        EXPECT_EQ(core::FileExists(file), c.bytes != nullptr);
        // Forms are freed in each pass, because the next case creates them again.
        RegisterFixture::FreeForms();
    }
    app::ProgramFolder = savedProgramFolder;
    RemoveFolder(folder);
}

// The libraries must not be registered before the modules object exists; a leftover registration
// from another test stops this one at once. Constructing it starts the browser module and runs the
// report start-up steps in the order logged, and destroying it unregisters the classes, stops the
// browser and logs "classes end" last.
TEST(LibraryModules, StartTheLibrariesAndStopThemInReverse)
{
    ASSERT_FALSE(core::IsClassRegistered("TRpReport"));
    {
        const app::TLibraryModules libraries;
        EXPECT_TRUE(browser::BrowserModuleStarted());
        EXPECT_TRUE(core::IsClassRegistered("TRpReport"));
        EXPECT_TRUE(core::IsClassRegistered("TRpChildBand"));
        const auto& steps = report::TRpEngineStartup::Log();
        EXPECT_EQ(steps, (std::vector<std::string>{"classes", "export constants", "report unit"}));
    }
    EXPECT_FALSE(core::IsClassRegistered("TRpReport"));
    EXPECT_FALSE(browser::BrowserModuleStarted());
    EXPECT_EQ(report::TRpEngineStartup::Log().back(), "classes end");
}
