/*
 * Tests a register form's designation templates and its bound date pickers, all run through
 * RegisterFixture. The Templates fixture adds a user and two rows. Row "1/2010" has no designation
 * and no input date. Row "2/2010" has "Smlouva", a conversion date/time and an input date of
 * 3.5.2010. Each test moves to a row with GoTo, queues dialog answers in dialogs_ before the click
 * that asks for them, and then clicks buttons or types into pickers. Designation reads the record
 * being edited, while Stored reads what the register holds, and that changes only after Post.
 */
#include "RegisterFixture.h"

#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QTest>

using namespace apptest;

namespace {

class Templates : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        // A fatal failure in the base setup leaves no usable register, so rows are not added on
        // top of it.
        if (HasFatalFailure())
            return;
        AddUser("JUDr. Jana Nováková", "Petr Novák");
        // Conversion date/time 12.5.2010 10:00 and no input date, so the input picker starts out
        // null.
        AddRow("1/2010", "", core::EncodeDateTime(2010, 5, 12, 10, 0, 0, 0));
        // The last argument, 3.5.2010, is the input date that the regional court template appends
        // as "ze dne 3.5.2010".
        AddRow("2/2010", "Smlouva", core::EncodeDateTime(2010, 5, 14, 10, 0, 0, 0), "", true,
               core::EncodeDate(2010, 5, 3));
    }
    // Reads the current record, so it sees unposted edits that Stored does not.
    std::string Designation() { return Register()->FieldByName("oznaceni_vstupu")->AsString(); }
};

} // namespace

// Button6 puts the row into edit and writes "Rozsudek ". Button8 appends the court and case
// number, asking two questions in order, which take the two queued answers in the same order.
TEST_F(Templates, JudgementThenDistrictCourtWithCaseNumberAndInputDate)
{
    GoTo("1/2010");
    // The row's input date is null, so the date appended as "ze dne 12.5.2010" comes from this
    // picker value, without leading zeros.
    Form()->Datum_vstupu_DB->SetDateTime(core::EncodeDate(2010, 5, 12));
    Form()->Button6->Click();
    EXPECT_EQ(Register()->State(), data::dsEdit);
    EXPECT_EQ(Designation(), "Rozsudek ");
    dialogs_.AnswerInput("v Benešově");
    dialogs_.AnswerInput("12 C 34/2010");
    Form()->Button8->Click();
    EXPECT_EQ(Designation(), "Rozsudek Okresního soudu v Benešově čj. 12 C 34/2010 ze dne 12.5.2010");
    // Each question records its caption, its text and the prefilled value. The case number box
    // starts empty.
    ASSERT_EQ(dialogs_.Questions().size(), 2u);
    EXPECT_EQ(dialogs_.Questions()[0].Caption, "Okresní soud v ...");
    EXPECT_EQ(dialogs_.Questions()[0].Text, "Doplňte: \"Okresního soudu ...\"");
    EXPECT_EQ(dialogs_.Questions()[0].Value, "v Benešově");
    EXPECT_EQ(dialogs_.Questions()[1].Caption, "Číslo jednací");
    EXPECT_EQ(dialogs_.Questions()[1].Text, "Zadejte číslo jednací: ");
    EXPECT_EQ(dialogs_.Questions()[1].Value, "");
    // Saved only by a post.
    EXPECT_EQ(Stored("1/2010", "oznaceni_vstupu"), "");
    Register()->Post();
    EXPECT_EQ(Stored("1/2010", "oznaceni_vstupu"),
              "Rozsudek Okresního soudu v Benešově čj. 12 C 34/2010 ze dne 12.5.2010");
}

// Both queued cancels leave the defaults: the court stays "v Brně" and the case number is empty,
// hence the double space before "ze dne". Button7 appends "Usnesení" straight after "Smlouva",
// with no separator.
TEST_F(Templates, RegionalCourtWithCancelledBoxesTakesTheDefaults)
{
    GoTo("2/2010");
    dialogs_.CancelInput();
    dialogs_.CancelInput();
    Form()->Button7->Click();
    Form()->Button9->Click();
    EXPECT_EQ(Designation(), "SmlouvaUsnesení Krajského soudu v Brně čj.  ze dne 3.5.2010");
    EXPECT_EQ(dialogs_.Questions()[0].Caption, "Krajský soud v ...");
    EXPECT_EQ(dialogs_.Questions()[0].Text, "Doplňte: \"Krajského soudu ...\"");
}

// The first question comes prefilled with a default contract text. An empty answer for the parties
// drops the "uzavřená mezi" part entirely.
TEST_F(Templates, ContractWithAndWithoutParties)
{
    GoTo("1/2010");
    Form()->Datum_vstupu_DB->SetDateTime(core::EncodeDate(2010, 5, 12));
    dialogs_.AnswerInput("Kupní smlouva");
    dialogs_.AnswerInput("");
    Form()->Button4->Click();
    EXPECT_EQ(Designation(), "Kupní smlouva ze dne 12.5.2010");
    ASSERT_EQ(dialogs_.Questions().size(), 2u);
    EXPECT_EQ(dialogs_.Questions()[0].Caption, "Jaká smlouva");
    EXPECT_EQ(dialogs_.Questions()[0].Text, "Zadejte o jakou smlouvu se jedná:");
    EXPECT_EQ(dialogs_.Questions()[0].Value, "Kupní smlouva o prodeji ... KS 01 ");
    EXPECT_EQ(dialogs_.Questions()[1].Caption, "Účatníci smlouvy ");
    EXPECT_EQ(dialogs_.Questions()[1].Text, "Doplňte: \"Uzavřená mezi \"");

    // Cancel discards the edit so the second run starts again from the empty designation. Clear
    // empties both the answer queue and the recorded questions.
    Register()->Cancel();
    dialogs_.Clear();
    Form()->Datum_vstupu_DB->SetDateTime(core::EncodeDate(2010, 5, 12));
    // Cancelling keeps the prefilled default verbatim, trailing space included, which gives the
    // double space before "ze dne".
    dialogs_.CancelInput();
    dialogs_.AnswerInput("A a B");
    Form()->Button4->Click();
    EXPECT_EQ(Designation(), "Kupní smlouva o prodeji ... KS 01  ze dne 12.5.2010 uzavřená mezi A a B");
}

// A 250-character designation plus the template text is more than the column takes. Post throws,
// the record stays in edit, and nothing reaches storage.
TEST_F(Templates, TooLongADesignationIsRefusedAtPost)
{
    GoTo("1/2010");
    Register()->Edit();
    Register()->FieldByName("oznaceni_vstupu")->SetAsString(std::string(250, 'x'));
    Form()->Button6->Click();
    EXPECT_ANY_THROW(Register()->Post());
    EXPECT_EQ(Register()->State(), data::dsEdit);
    EXPECT_EQ(Stored("1/2010", "oznaceni_vstupu"), "");
}

using DatePicker = Templates;
using TadpDBDateTimePickerRef = app::TadpDBDateTimePicker*;

// A null field switches the picker to the "gg" format with empty text. A row with a date sets the
// format back to empty and shows the date.
TEST_F(DatePicker, ANullFieldShowsTheBlankPictureAndADateShowsTheDate)
{
    GoTo("1/2010");
    EXPECT_EQ(Form()->Datum_vstupu_DB->Format(), "gg");
    EXPECT_EQ(Form()->Datum_vstupu_DB->DisplayText(), "");
    EXPECT_EQ(Form()->Datum_Konverze_DB->DisplayText(), "12.5.2010");
    GoTo("2/2010");
    EXPECT_EQ(Form()->Datum_vstupu_DB->Format(), "");
    EXPECT_EQ(Form()->Datum_vstupu_DB->DisplayText(), "3.5.2010");
}

TEST_F(DatePicker, TheUsersPickEditsTheRowAndIsStoredByThePost)
{
    GoTo("1/2010");
    // The picker's widget is a QDateTimeEdit. Key_Up on the day section raises the day by one, and
    // that user change alone puts the register into edit.
    auto* edit = static_cast<QDateTimeEdit*>(Form()->Datum_Konverze_DB->Widget());
    edit->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(Register()->State(), data::dsEdit);
    Register()->FieldByName("oznaceni_vstupu")->SetAsString("Listina");
    Register()->Post();
    // The day moved by one; the time of day stayed.
    EXPECT_NEAR(std::stod(Stored("1/2010", "datum_konverze")), core::EncodeDateTime(2010, 5, 13, 10, 0, 0, 0), 1e-7);
}

TEST_F(DatePicker, DatesTypedIntoThePickersOfAStoredRowAreStored)
{
    GoTo("2/2010");
    // The form is shown so the editors can take focus. Ctrl+A selects the whole text, so the typed
    // date replaces it instead of being inserted.
    Form()->Show();
    for (TadpDBDateTimePickerRef picker : {Form()->Datum_Konverze_DB, Form()->Datum_vstupu_DB}) {
        auto* edit = static_cast<QDateTimeEdit*>(picker->Widget());
        edit->activateWindow();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "12.5.2010");
        EXPECT_EQ(picker->DisplayText(), "12.5.2010");
    }
    EXPECT_EQ(Register()->State(), data::dsEdit);
    Register()->Post();
    // The day is the one typed; the time of day stays.
    EXPECT_NEAR(std::stod(Stored("2/2010", "datum_konverze")), core::EncodeDateTime(2010, 5, 12, 10, 0, 0, 0), 1e-7);
    // floor drops any time part, so only the day typed into the input picker is compared.
    EXPECT_DOUBLE_EQ(std::floor(std::stod(Stored("2/2010", "datum_sepsani_vstupu"))), core::EncodeDate(2010, 5, 12));
    Form()->Hide();
}

// A value set by code changes what the picker shows and what Date returns, but it is not written
// to the field, so the posted column stays null.
TEST_F(DatePicker, ADateSetByTheProgramIsShownButNotStored)
{
    GoTo("1/2010");
    Register()->Edit();
    Form()->Datum_vstupu_DB->SetDateTime(core::EncodeDate(2011, 1, 2));
    EXPECT_DOUBLE_EQ(Form()->Datum_vstupu_DB->Date(), core::EncodeDate(2011, 1, 2));
    Register()->FieldByName("oznaceni_vstupu")->SetAsString("Listina");
    Register()->Post();
    EXPECT_TRUE(StoredIsNull("1/2010", "datum_sepsani_vstupu"));
}

TEST_F(DatePicker, WeekNumbersAreShownOnlyWhenAsked)
{
    // The calendar popup exists before any use and starts without week numbers. The flag takes
    // effect only once ApplyWeekNumbers is called.
    QCalendarWidget* calendar = Form()->Datum_vstupu_DB->Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    Form()->Datum_vstupu_DB->SetShowWeekNumbers(true);
    Form()->Datum_vstupu_DB->ApplyWeekNumbers();
    EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
}
