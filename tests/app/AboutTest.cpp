// The about tab, the settings and the update check as the main form runs them.
#include "RegisterFixture.h"

#include "app/BuildSettings.h"
#include "app/ExportForm.h"
#include "app/Folders.h"
#include "app/UpdateCheck.h"
#include "platform/core/Files.h"
#include "platform/core/IniFile.h"
#include "platform/core/Streams.h"
#include "platform/ui/kernel/Application.h"
#include "tests/support/EventLoop.h"
#include "tests/support/StandInTool.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace apptest;

namespace {

// One call of the update check as the form made it.
struct UpdateCall {
    std::string RemoteVersionUrl;
    std::string LocalVersionFile;
    std::string DownloadPageUrl;
    std::string DataFolder;
    bool TellUser = false;
};

// Every call of RecordingCheck in the running test, in order. BeforeForms empties it, so the check
// the form makes at start is the first entry.
std::vector<UpdateCall> calls;
// This is what RecordingCheck reports back as newer. It stays false unless a fixture or test sets
// it, and that decides whether the form asks its question after the start check.
bool answerNewer = false;

// Stands in for app::UpdateCheck. It copies the four strings into std::string so they outlive the
// call's pointers, and writes answerNewer when the caller asks for a result.
void RecordingCheck(const char* remote, const char* local, const char* page, const char* data, bool tell,
                    bool* newer) noexcept
{
    calls.push_back({remote, local, page, data, tell});
    // A null result pointer is accepted; then the call is only recorded.
    if (newer != nullptr)
        *newer = answerNewer;
}

// This register fixture replaces the update check with RecordingCheck. It also moves the program
// folder to a temporary one with its own version file, so each test sees only what the form did
// from start.
class About : public RegisterFixture {
protected:
    // The check at start answers in its own time: the tests look at what it did once it has.
    void SetUp() override
    {
        RegisterFixture::SetUp();
        // After a fatal failure in the base setup there is no form to wait on, so the wait is
        // skipped.
        if (HasFatalFailure())
            return;
        // Waits until the start check the form runs on its own has finished. Without this, calls
        // and dialogs_ could still be empty when a test body reads them.
        ASSERT_TRUE(testsupport::WaitUntil([this] { return !Form()->UpdateCheckAtStartRunning(); }));
    }

    void BeforeForms() override
    {
        // These are globals shared by every test in the binary, so they are reset for each test.
        calls.clear();
        answerNewer = false;
        // The pointer in place before the test is kept so TearDown can put it back for later
        // tests.
        savedCheck_ = app::UpdateCheck;
        app::UpdateCheck = &RecordingCheck;
        savedProgramFolder_ = app::ProgramFolder;
        // The trailing slash is needed because paths are made by appending file names to
        // ProgramFolder, as on the next line.
        app::ProgramFolder = program_.Path().string() + "/";
        // Binary mode writes version_ with its CRLF untouched.
        std::ofstream(app::ProgramFolder + "konverze.txt", std::ios::binary) << version_;
        // Only fixtures that set settings_ get a settings file; otherwise the form starts without
        // one.
        if (!settings_.empty())
            core::WriteFileBytes(folder_ + "nastaveni.ini", settings_);
    }

    void TearDown() override
    {
        RegisterFixture::TearDown();
        // The globals are restored so later tests see neither RecordingCheck nor this test's
        // program folder.
        app::UpdateCheck = savedCheck_;
        app::ProgramFolder = savedProgramFolder_;
    }

    // Reads the settings file as raw bytes, so tests compare line ends exactly.
    std::string Settings() const { return core::ReadFileBytes(folder_ + "nastaveni.ini"); }
    // Closes the main form as its close box does: the form's OnClose runs.
    void CloseForm()
    {
        // The action starts as caHide. The tests look only at what OnClose writes to files and
        // dialogs.
        ui::TCloseAction action = ui::TCloseAction::caHide;
        // Fails at once if the form has no close handler, rather than calling an empty one.
        ASSERT_TRUE(Form()->OnClose);
        Form()->OnClose(Form(), action);
    }

    // The version file's contents. With the CRLF, the label test can show that only the first
    // line's text reaches the caption.
    std::string version_ = "2.1\r\n";
    std::string settings_;
    testsupport::TempFolder program_;
    std::string savedProgramFolder_;
    // Holds the earlier value of app::UpdateCheck, whose type is TPomrakel*.
    TPomrakel* savedCheck_ = nullptr;
};

class AboutCheckOff : public About {
protected:
    // This is set in the constructor, so the value is there when BeforeForms writes the file. The
    // key at 0 turns the start check off.
    AboutCheckOff() { settings_ = "[nastaveni]\r\nkontrolovat_po_startu=0\r\n"; }
};

// Here the start check reports a newer version and Yes is queued for the form's question. opener_
// stands in for xdg-open to catch what gets opened.
class AboutNewerAtStart : public About {
protected:
    void BeforeForms() override
    {
        About::BeforeForms();
        // Set after the base BeforeForms, which resets it to false.
        answerNewer = true;
        dialogs_.AnswerButton(ui::mrYes);
    }
    // This is built with the fixture, before the forms exist, so an opening made during the start
    // check is caught.
    testsupport::StandInTool opener_{"xdg-open"};
};

class AboutNewerDeclined : public AboutNewerAtStart {
protected:
    void BeforeForms() override
    {
        // Calls About::BeforeForms, not the parent's, so the parent's Yes is never queued and only
        // No is. The inherited opener_ shows that nothing opens.
        About::BeforeForms();
        answerNewer = true;
        dialogs_.AnswerButton(ui::mrNo);
    }
};

class AboutNoVersionFile : public About {
protected:
    void BeforeForms() override
    {
        About::BeforeForms();
        // The version file is removed after the base has written it, still before the forms are
        // made.
        std::filesystem::remove(app::ProgramFolder + "konverze.txt");
    }
};

// These helpers build the maker's URLs. The start check is expected to use https and the manual
// check http.
std::string Https(const std::string& path) { return std::string("https://") + app::MakerHost + path; }
std::string Http(const std::string& path) { return std::string("http://") + app::MakerHost + path; }

} // namespace

TEST_F(About, WithoutSettingsTheCheckRunsAtStartQuietlyOverHttps)
{
    // This single call is the one made at start, before the test body ran.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].RemoteVersionUrl, Https("/download/konverze.txt"));
    EXPECT_EQ(calls[0].LocalVersionFile, app::ProgramFolder + "konverze.txt");
    EXPECT_EQ(calls[0].DownloadPageUrl, Https("/stazeni.php"));
    EXPECT_EQ(calls[0].DataFolder, folder_);
    EXPECT_FALSE(calls[0].TellUser);
    // With no settings file the start-check box is ticked.
    EXPECT_TRUE(Form()->CheckBox1->Checked());
    // answerNewer is false here, so the form asks nothing.
    EXPECT_TRUE(dialogs_.Questions().empty()) << dialogs_.Describe();
    // The first tab is shown after creation.
    EXPECT_EQ(Form()->PageControl1->ActivePage(), Form()->TabSheet1);
}

TEST_F(AboutCheckOff, TheKeySetToZeroSkipsTheCheck)
{
    // With the key at 0 no call is made at all, and the box shows unchecked.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Form()->CheckBox1->Checked());
    EXPECT_TRUE(dialogs_.Questions().empty()) << dialogs_.Describe();
}

TEST_F(AboutNewerAtStart, ANewerVersionAtStartAsksAndOpensTheDownloadPageOnYes)
{
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(dialogs_.Questions().size(), 1u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[0].Kind, ui::TDialogKind::MessageDlg);
    EXPECT_EQ(dialogs_.Questions()[0].Text, "Chcete načíst stránku ke stažení na internetu?");
    EXPECT_EQ(dialogs_.Questions()[0].Type, ui::TMsgDlgType::mtConfirmation);
    EXPECT_EQ(dialogs_.Questions()[0].Buttons, ui::mbYes | ui::mbNo);
    const auto opened = opener_.Arguments();
    ASSERT_TRUE(opened.has_value());
    // The Yes answer makes the form hand the https download page, as the only argument, to the
    // opener.
    EXPECT_EQ(*opened, std::vector<std::string>{Https("/stazeni.php")});
}

TEST_F(AboutNewerDeclined, ANewerVersionAtStartDeclinedOpensNothing)
{
    ASSERT_EQ(dialogs_.Questions().size(), 1u) << dialogs_.Describe();
    // Answered shows the queued No was used. The 200 ms wait bounds the look for an opener call
    // that must not come.
    EXPECT_TRUE(dialogs_.Questions()[0].Answered);
    EXPECT_FALSE(opener_.Arguments(std::chrono::milliseconds(200)).has_value());
}

TEST_F(About, TheManualCheckAsksTheLibraryToTellOverHttp)
{
    // Drops the start check's entry, so only the button's call is counted.
    calls.clear();
    // A newer version is reported, yet the form asks nothing further, unlike after the start
    // check.
    answerNewer = true;
    Form()->Aktualizace_Button->Click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].RemoteVersionUrl, Http("/download/konverze.txt"));
    EXPECT_EQ(calls[0].LocalVersionFile, app::ProgramFolder + "konverze.txt");
    EXPECT_EQ(calls[0].DownloadPageUrl, Http("/stazeni.php"));
    EXPECT_EQ(calls[0].DataFolder, folder_);
    EXPECT_TRUE(calls[0].TellUser);
    // The library has told the user; the form asks nothing more.
    EXPECT_TRUE(dialogs_.Questions().empty()) << dialogs_.Describe();
}

TEST_F(About, EveryCloseWritesTheStartUpCheckSetting)
{
    // No settings file exists before the first close.
    EXPECT_FALSE(std::filesystem::exists(folder_ + "nastaveni.ini"));
    CloseForm();
    // A new file is written with LF line ends.
    EXPECT_EQ(Settings(), "[nastaveni]\nkontrolovat_po_startu=1\n");

    Form()->CheckBox1->SetChecked(false);
    CloseForm();
    EXPECT_EQ(Settings(), "[nastaveni]\nkontrolovat_po_startu=0\n");
    // Closing again with the same state writes the same bytes.
    CloseForm();
    EXPECT_EQ(Settings(), "[nastaveni]\nkontrolovat_po_startu=0\n");
}

TEST_F(AboutCheckOff, CloseKeepsTheOtherSettingsOfTheFile)
{
    // Adds a section the form does not know. The file came from settings_ with CRLF ends, and both
    // the section and the CRLF survive the close.
    core::TIniFile(folder_ + "nastaveni.ini").WriteString("CAK", "email", "podatelna@example.org");
    Form()->CheckBox1->SetChecked(true);
    CloseForm();
    EXPECT_EQ(Settings(), "[nastaveni]\r\nkontrolovat_po_startu=1\r\n\r\n[CAK]\r\nemail=podatelna@example.org\r\n");
}

TEST_F(About, ASettingThatCannotBeWrittenIsReportedAndTheFormStillCloses)
{
    // A folder where the settings file should be: it cannot be written.
    std::filesystem::create_directory(folder_ + "nastaveni.ini");
    // OK is queued for the message box that reports the failed save.
    dialogs_.AnswerButton(ui::IDOK);
    // The failure is shown, not thrown, so closing carries on.
    EXPECT_NO_THROW(CloseForm());
    const std::string message = "Nastavení nelze uložit do souboru „" + folder_ +
                                "nastaveni.ini“: na tom místě je složka. Změna platí jen do ukončení programu; aby se "
                                "uložila, zajistěte, že do datové složky lze zapisovat.";
    EXPECT_EQ(Messages(), std::vector<std::string>{message});
    // The export form's recipient likewise.
    EXPECT_EQ(RaisedMessage([] { app::Export_Form->Button4Click(nullptr); }), message);
}

TEST_F(About, TheVersionLabelShowsTheVersionFilesFirstLine)
{
    EXPECT_EQ(Form()->verze_label->Caption(), "Verze 2.1");
}

TEST_F(AboutNoVersionFile, AMissingVersionFileLeavesTheLabelsDesignText)
{
    // With no version file the label keeps its design caption, without a version number.
    EXPECT_EQ(Form()->verze_label->Caption(), "Verze");
}

TEST_F(About, TheAboutTabHoldsItsTexts)
{
    EXPECT_EQ(Form()->TabSheet3->Caption(), app::AboutTabCaption);
    EXPECT_EQ(Form()->GroupBox3->Caption(), "Informace o produktu :  ");
    EXPECT_EQ(Form()->Label23->Caption(), app::AuthorLine);
    EXPECT_EQ(Form()->Label24->Caption(), "e-mail : ");
    EXPECT_EQ(Form()->Label27->Caption(), app::AuthorEmail);
    EXPECT_EQ(Form()->Label25->Caption(), "web : ");
    EXPECT_EQ(Form()->Label26->Caption(), app::MakerWebPage);
    // Both link labels look like links: blue text and a hand cursor.
    for (ui::TLabel* link : {Form()->Label26, Form()->Label27}) {
        EXPECT_EQ(link->Font().Color(), ui::clBlue);
        EXPECT_EQ(link->Cursor(), ui::TCursor::crHandPoint);
    }
    EXPECT_EQ(Form()->Aktualizace_Button->Caption(), "Kontrola aktualizací");
    EXPECT_EQ(Form()->CheckBox1->Caption(), "Kontrolovat nové verze po startu");
    EXPECT_EQ(Form()->Button11->Caption(), "Adresář datových souborů");

    const core::TStrings& help = Form()->Memo1->Lines();
    // The help memo has 15 lines; the last two are empty, and only some lines are checked word for
    // word.
    ASSERT_EQ(help.Count(), 15);
    EXPECT_EQ(help[0], "Jak použít funkci \"IMPORT XML\"");
    // A rule of 32 equals signs sits under the heading.
    EXPECT_EQ(help[1], std::string(32, '='));
    EXPECT_NE(help[3].find(app::FormProgramName), std::string::npos);
    EXPECT_EQ(help[9], "Program naimportuje data a pokud se jedná o konverzi");
    EXPECT_EQ(help[13], "");
    EXPECT_EQ(help[14], "");
}

TEST_F(About, TheDataFolderButtonAndTheLinksOpenInTheShell)
{
    {
        testsupport::StandInTool opener("xdg-open");
        Form()->Button11->Click();
        const auto opened = opener.Arguments();
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(*opened, std::vector<std::string>{folder_});
    }
    {
        testsupport::StandInTool opener("xdg-open");
        Form()->Label26->Click();
        const auto opened = opener.Arguments();
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(*opened, std::vector<std::string>{app::MakerWebPage});
    }
    {
        testsupport::StandInTool opener("xdg-open");
        Form()->Label27->Click();
        const auto opened = opener.Arguments();
        ASSERT_TRUE(opened.has_value());
        // The email label opens a mailto: link, not the bare address.
        EXPECT_EQ(*opened, std::vector<std::string>{std::string("mailto:") + app::AuthorEmail});
    }
    EXPECT_TRUE(dialogs_.Questions().empty()) << dialogs_.Describe();
}

TEST_F(About, AnOpenerThatCannotStartIsReported)
{
    // PathOverride points at the program folder, where no opener can be found, so starting one
    // fails.
    testsupport::PathOverride noOpener(program_.Path().string());
    dialogs_.AnswerButton(ui::mrOk);
    Form()->Button11->Click();
    ASSERT_EQ(dialogs_.Questions().size(), 1u) << dialogs_.Describe();
    EXPECT_EQ(dialogs_.Questions()[0].Text, "Nepodařilo se otevřít " + folder_ + ".");
    // The failure is a warning that names the folder.
    EXPECT_EQ(dialogs_.Questions()[0].Type, ui::TMsgDlgType::mtWarning);
}

TEST(VersionFile, TheBuildShipsTheProgramsVersionBesideTheExecutable)
{
    // The file next to the test binary must hold KONVERZE_VERSION followed by an LF.
    EXPECT_EQ(core::ReadFileBytes(core::ExecutableFolder() + "konverze.txt"), std::string(KONVERZE_VERSION) + "\n");
}
