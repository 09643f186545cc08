// The export form itself: its controls, the period's buttons, the target
// panel and file dialog, and the stored recipient.

#include "ExportFixture.h"

#include "app/Folders.h"
#include "platform/core/FormatSettings.h"
#include "platform/ui/kernel/Forms.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <fstream>
#include <functional>

using namespace apptest;

namespace {

using FormTest = ExportFixture;

std::string Ini(const std::string& folder)
{
    // Returns the settings file of the given data folder, or a marker text when the file is
    // missing.
    return FileBytes(folder + "nastaveni.ini").value_or("<no file>");
}

} // namespace

TEST_F(FormTest, ControlsAndTheirFirstState)
{
    app::TExport_Form* form = Export();
    EXPECT_EQ(form->Caption(), "Export evidence do Excelu");
    EXPECT_EQ(form->ClientWidth(), 463);
    EXPECT_EQ(form->ClientHeight(), 299);
    EXPECT_EQ(form->Label1->Caption(), "Zadejte období, za které chcete vyexportovat evidenci:");
    EXPECT_EQ(form->Label2->Caption(), "Od");
    EXPECT_EQ(form->Label3->Caption(), "Do");
    EXPECT_EQ(form->Button1->Caption(), "Do konce měsíce");
    EXPECT_EQ(form->CheckBox3->Caption(), "Exportovat také informace o správním poplatku");
    // The form starts without fee columns and without saving to file, so the panel is hidden,
    // while mail sending is ticked.
    EXPECT_FALSE(form->CheckBox3->Checked());
    EXPECT_EQ(form->Button2->Caption(), "Export Excel");
    EXPECT_EQ(form->CheckBox1->Caption(), "Uložit do souboru");
    EXPECT_FALSE(form->CheckBox1->Checked());
    EXPECT_FALSE(form->Panel1->Visible());
    EXPECT_EQ(form->Edit1->Parent(), form->Panel1);
    EXPECT_EQ(form->Button3->Parent(), form->Panel1);
    EXPECT_EQ(form->Button3->Caption(), "...");
    EXPECT_EQ(form->Button5->Caption(), "EXPORT CSV");
    EXPECT_EQ(form->CheckBox2->Caption(), "Odeslat emailem výchozím poštovním klientem");
    EXPECT_TRUE(form->CheckBox2->Checked());
    EXPECT_EQ(form->Button4->Caption(), "Uložit");
    // The save dialog appends xls by default and offers both export types.
    EXPECT_EQ(form->SaveDialog1->DefaultExt(), "xls");
    EXPECT_EQ(form->SaveDialog1->Filter(),
              "Excel 2003 nebo vyšší|*.xls|Soubor CSV - lze otevřít v EXCEL, OPEN OFFICE|*.csv");
    EXPECT_EQ(form->Font().Name(), "Tahoma");
    EXPECT_EQ(form->Font().Size(), 8);
}

TEST_F(FormTest, RegisterTabsExportButtonShowsTheFormWithoutWaiting)
{
    ASSERT_FALSE(Export()->Visible());
    QWidget* window = Export()->Widget();
    // However the user left the form, "EXPORT" brings it back in front.
    const struct {
        const char* before;
        std::function<void()> leave;
    } cases[] = {
        {"never shown", [] {}},
        {"minimised", [&] { window->showMinimized(); }},
        {"behind the register", [&] { Form()->Show(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        c.leave();
        // Lets Qt carry out the window changes before the button is pressed and before they are
        // checked.
        QCoreApplication::processEvents();
        Form()->Button5->Click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(Export()->Visible());
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
        EXPECT_EQ(QApplication::activeWindow(), window);
        // The form is shown modeless, so the click returns without waiting for it to close.
        EXPECT_FALSE(Export()->Modal());
    }
    Export()->Hide();
    Form()->Hide();
}

TEST_F(FormTest, TheFormIsNeverSmallerThanItsControlsNeed)
{
    Export()->Show();
    Export()->SetBounds(Export()->Left(), Export()->Top(), 200, 100); // by the program
    // Shrinking the form through its bounds or through the Qt widget still leaves the design size
    // of 463 by 299.
    Export()->Widget()->resize(200, 100);                            // by the user
    QCoreApplication::processEvents();
    EXPECT_EQ(Export()->Widget()->size(), QSize(463, 299));
    EXPECT_EQ(Export()->ClientWidth(), 463);
    EXPECT_EQ(Export()->ClientHeight(), 299);
    Export()->Hide();
}

TEST_F(FormTest, ShowingStartsThePeriodOnTheMonthsFirstDayAndEndsItNow)
{
    // A period far from today makes the show handler's change visible.
    SetPeriod(core::EncodeDate(2001, 1, 1), core::EncodeDate(2001, 1, 2));
    // Now is read before and after, and the end must lie between them. The tolerance of 1e-6 of a
    // day is under a tenth of a second.
    const double before = core::Now();
    Export()->FormShow(Export());
    int year = 0, month = 0, day = 0;
    core::DecodeDate(core::Date(), year, month, day);
    EXPECT_EQ(Export()->Od_DTP->DateTime(), core::EncodeDate(year, month, 1));
    EXPECT_GE(Export()->Do_DTP->DateTime(), before - 1e-6);
    EXPECT_LE(Export()->Do_DTP->DateTime(), core::Now() + 1e-6);
}

TEST_F(FormTest, EndOfMonthButton)
{
    struct Case {
        double start;
        double end;
    };
    for (const Case& c : {Case{core::EncodeDate(2012, 1, 31), core::EncodeDate(2012, 1, 31)},
                          Case{core::EncodeDate(2012, 2, 15), core::EncodeDate(2012, 2, 29)},
                          Case{core::EncodeDate(2011, 2, 15), core::EncodeDate(2011, 2, 28)},
                          Case{core::EncodeDateTime(2010, 12, 3, 14, 0, 0, 0), core::EncodeDate(2010, 12, 31)}}) {
        SetPeriod(c.start, core::EncodeDate(2030, 1, 1));
        Export()->Button1->Click();
        // The button sets the end to the month's last day of the start and leaves the start, time
        // included, unchanged. Only the end's date is compared.
        EXPECT_EQ(core::DateOf(Export()->Do_DTP->DateTime()), c.end) << core::DateToStr(c.start);
        EXPECT_EQ(Export()->Od_DTP->DateTime(), c.start);
    }
}

TEST_F(FormTest, SaveToFileTogglesTheTargetPanel)
{
    Export()->CheckBox1->SetChecked(true);
    EXPECT_TRUE(Export()->Panel1->Visible());
    Export()->CheckBox1->SetChecked(false);
    EXPECT_FALSE(Export()->Panel1->Visible());
}

TEST_F(FormTest, FileDialogFillsTheTargetOnlyWhenAFileIsChosen)
{
    Export()->Edit1->SetText("puvodni");
    // A cancelled dialog leaves the typed text.
    dialogs_.CancelFile();
    Export()->Button3->Click();
    EXPECT_EQ(Export()->Edit1->Text(), "puvodni");

    dialogs_.AnswerFile("/home/jana/kveten.xls");
    Export()->Button3->Click();
    EXPECT_EQ(Export()->Edit1->Text(), "/home/jana/kveten.xls");
    ASSERT_EQ(dialogs_.Questions().size(), 2u);
    // The dialog is a save dialog with xls as default extension.
    EXPECT_TRUE(dialogs_.Questions()[1].File.Save);
    EXPECT_EQ(dialogs_.Questions()[1].File.DefaultExt, "xls");

    // It opens at the file the target names; in a folder that is not there,
    // or with no target, where the default target goes.
    struct Case {
        std::string target, folder, name;
    };
    // The dialog opens in the target's folder with its name. If the target is empty, or its folder
    // does not exist here, it opens in temp.
    for (const Case& c : {Case{folder_ + "jiny.csv", folder_, "jiny.csv"}, Case{"", temp_, ""},
                          Case{"/home/jana/kveten.xls", temp_, "kveten.xls"}}) {
        Export()->Edit1->SetText(c.target);
        Export()->Button3->Click();
        EXPECT_EQ(dialogs_.Questions().back().File.InitialDir, c.folder) << c.target;
        EXPECT_EQ(dialogs_.Questions().back().File.FileName, c.name) << c.target;
    }
}

// --- the recipient ------------------------------------------------------------------

TEST_F(FormTest, RecipientIsTheBuildsDefaultWhileNoneIsStored)
{
    // With nothing stored, the box shows the build's default and no settings file is written.
    EXPECT_STREQ(app::DefaultRecipient, "epodatelna@cak.cz");
    EXPECT_EQ(Export()->Edit2->Text(), "epodatelna@cak.cz");
    EXPECT_EQ(Ini(folder_), "<no file>");
}

TEST_F(FormTest, StoredRecipientIsReadWhenTheFormIsMade)
{
    std::ofstream(folder_ + "nastaveni.ini") << "[Aktualizace]\r\nkontrola=1\r\n";
    auto* other = ui::CreateComponent<app::TExport_Form>(nullptr);
    // A settings file without the recipient's section still gives the default.
    EXPECT_EQ(other->Edit2->Text(), "epodatelna@cak.cz");  // a file without the section
    ui::FreeComponent(other);

    std::ofstream(folder_ + "nastaveni.ini") << "[Aktualizace]\r\nkontrola=1\r\n[CAK]\r\nemail=podatelna@example.cz\r\n";
    other = ui::CreateComponent<app::TExport_Form>(nullptr);
    EXPECT_EQ(other->Edit2->Text(), "podatelna@example.cz");
    ui::FreeComponent(other);
}

TEST_F(FormTest, SaveStoresTheRecipientAndNothingElseDoes)
{
    std::ofstream(folder_ + "nastaveni.ini") << "[Aktualizace]\r\nkontrola=1\r\n";
    Export()->Edit2->SetText("podatelna@example.cz");
    // Typing a recipient does not write the file.
    EXPECT_EQ(Ini(folder_), "[Aktualizace]\r\nkontrola=1\r\n");
    Export()->Button4->Click();
    // Save adds the recipient's section after a blank line and keeps the existing section.
    EXPECT_EQ(Ini(folder_), "[Aktualizace]\r\nkontrola=1\r\n\r\n[CAK]\r\nemail=podatelna@example.cz\r\n");

    auto* other = ui::CreateComponent<app::TExport_Form>(nullptr);
    // A form made afterwards reads the stored recipient back.
    EXPECT_EQ(other->Edit2->Text(), "podatelna@example.cz");
    ui::FreeComponent(other);
}
