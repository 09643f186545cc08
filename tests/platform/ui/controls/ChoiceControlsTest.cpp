/*
 * Tests for the list box, radio button, speed button and push button wrappers, each made in the
 * fixture's form by Make and checked against the Qt widget under it. A test drives a control
 * through the wrapper's setters or acts on the Qt widget directly, then counts handler calls to
 * tell the program's changes from the user's. The keyboard tests show the form and make it the
 * active window before sending keys, so that Escape and Enter reach the form's cancel and default
 * handling.
 */
#include "platform/ui/controls/Edits.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/controls/SpeedButton.h"
#include "platform/ui/controls/StdCtrls.h"
#include "tests/platform/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace ui;

namespace {

using ChoiceControls = uitest::FormFixture;

} // namespace

TEST_F(ChoiceControls, ListBoxKeepsItemsWithObjectsAndReportsOnlyTheUsersChoice)
{
    auto* list = Make<TListBox>();
    core::TObject first, second;
    list->Items().AddObject("Datum", &first);
    list->Items().AddObject("Čísla", &second);
    auto* widget = static_cast<QListWidget*>(list->Widget());
    ASSERT_EQ(widget->count(), 2);
    EXPECT_EQ(widget->item(1)->text().toStdString(), "Čísla");
    // With no selection the index reads -1.
    EXPECT_EQ(list->ItemIndex(), -1);

    int clicks = 0;
    list->OnClick = [&](core::TObject*) { ++clicks; };
    list->SetItemIndex(1);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(widget->currentRow(), 1);
    // Setting the index from the program runs no OnClick; only the widget's own row change further
    // down counts as a click.
    EXPECT_EQ(clicks, 0);
    // Index 7 is past the two items, so the selection is cleared to -1 rather than failing.
    list->SetItemIndex(7);
    EXPECT_EQ(list->ItemIndex(), -1);

    widget->setCurrentRow(0); // as a click or an arrow key does
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    // AddObject keeps each string paired with its object, so the chosen index finds first.
    EXPECT_EQ(list->Items().Objects(list->ItemIndex()), &first);

    // A shorter list drops a selection past its end.
    list->SetItemIndex(1);
    // Deleting the selected item leaves one row, and index 1 is now past the end, so ItemIndex
    // drops to -1.
    list->Items().Delete(1);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->Clear();
    EXPECT_EQ(widget->count(), 0);
    // Neither the delete nor Clear ran OnClick: the count is still the one click from
    // setCurrentRow.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ChoiceControls, ListBoxDoubleClickRunsOnDblClick)
{
    auto* list = Make<TListBox>();
    list->Items().Add("SUM");
    int doubles = 0;
    list->OnDblClick = [&](core::TObject*) { ++doubles; };
    auto* widget = static_cast<QListWidget*>(list->Widget());
    // The signal is emitted directly, so no mouse events or shown window are needed.
    emit widget->itemDoubleClicked(widget->item(0));
    EXPECT_EQ(doubles, 1);
}

TEST_F(ChoiceControls, RadioButtonsOfOneParentExcludeEachOther)
{
    // Both buttons are made in the same form, so they share a parent and exclude each other.
    auto* local = Make<TRadioButton>();
    auto* global = Make<TRadioButton>();
    local->SetCaption("&Local defines");
    EXPECT_EQ(static_cast<QRadioButton*>(local->Widget())->text().toStdString(), "&Local defines");
    std::vector<std::string> clicks;
    local->OnClick = [&](core::TObject*) { clicks.push_back("local"); };
    global->OnClick = [&](core::TObject*) { clicks.push_back("global"); };
    local->SetChecked(true);
    global->SetChecked(true);
    EXPECT_FALSE(local->Checked());
    EXPECT_TRUE(global->Checked());
    global->SetChecked(false);
    EXPECT_FALSE(global->Checked());
    EXPECT_FALSE(local->Checked());
    // OnClick ran only for the two SetChecked(true) calls, not for the uncheck done by exclusion
    // nor for SetChecked(false).
    EXPECT_EQ(clicks, (std::vector<std::string>{"local", "global"}));
}

TEST_F(ChoiceControls, SpeedButtonClicksWithoutTakingTheFocus)
{
    auto* edit = Make<TEdit>();
    auto* button = Make<TSpeedButton>();
    button->SetCaption("...");
    button->SetTag(3);
    std::intptr_t tag = -1;
    // The sender is the button itself, so its Tag can be read back in the handler.
    button->OnClick = [&](core::TObject* sender) { tag = static_cast<TSpeedButton*>(sender)->Tag(); };
    form->Show();
    edit->SetFocus();
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    EXPECT_EQ(tag, 3);
    EXPECT_EQ(static_cast<QToolButton*>(button->Widget())->text().toStdString(), "...");
    // NoFocus keeps the click from taking the focus away from the edit.
    EXPECT_EQ(static_cast<QToolButton*>(button->Widget())->focusPolicy(), Qt::NoFocus);
}

TEST_F(ChoiceControls, EscapeClicksTheCancelButtonOnlyWhileItCanBeUsed)
{
    auto* edit = Make<TEdit>();
    auto* cancel = Make<TButton>();
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    int clicks = 0;
    cancel->OnClick = [&](core::TObject*) { ++clicks; };
    form->Show();
    QApplication::setActiveWindow(form->Widget());
    edit->SetFocus();
    // Escape in the edit clicks the Cancel button, and the button's mrCancel becomes the form's
    // ModalResult.
    QTest::keyClick(edit->Widget(), Qt::Key_Escape);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->ModalResult(), mrCancel);
    // A disabled Cancel button is not clicked; a button no longer marked Cancel (below) is not
    // clicked either.
    cancel->SetEnabled(false);
    QTest::keyClick(edit->Widget(), Qt::Key_Escape);
    EXPECT_EQ(clicks, 1);
    cancel->SetEnabled(true);
    cancel->SetCancel(false);
    QTest::keyClick(edit->Widget(), Qt::Key_Escape);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ChoiceControls, EnterClicksTheFocusedButtonElseTheDefaultOneWhereTheControlPassesItOn)
{
    auto* edit = Make<TEdit>();
    auto* memo = Make<TMemo>();
    auto* other = Make<TButton>();
    auto* ok = Make<TButton>();
    ok->SetDefault(true);
    std::vector<std::string> clicks;
    other->OnClick = [&](core::TObject*) { clicks.push_back("other"); };
    ok->OnClick = [&](core::TObject*) { clicks.push_back("ok"); };
    form->Show();
    QApplication::setActiveWindow(form->Widget());
    // Each row gives the focused control, the key with its modifiers, whether ok is enabled, and
    // the clicks expected.
    const struct {
        TWinControl* Focus;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool OkEnabled;
        std::vector<std::string> Clicks;
    } rows[] = {
        {edit, Qt::Key_Return, Qt::NoModifier, true, {"ok"}},
        {edit, Qt::Key_Enter, Qt::KeypadModifier, true, {"ok"}},
        {edit, Qt::Key_Return, Qt::ControlModifier, true, {}},
        {other, Qt::Key_Return, Qt::NoModifier, true, {"other"}},
        {memo, Qt::Key_Return, Qt::NoModifier, true, {}}, // a new line instead
        {edit, Qt::Key_Return, Qt::NoModifier, false, {}},
    };
    for (const auto& row : rows) {
        clicks.clear();
        // Set on every row because the last row disables ok.
        ok->SetEnabled(row.OkEnabled);
        row.Focus->SetFocus();
        QTest::keyClick(row.Focus->Widget(), row.Key, row.Modifiers);
        // The class name and key show which row failed.
        EXPECT_EQ(clicks, row.Clicks) << row.Focus->ClassName() << " " << row.Key;
    }
    // Only the memo row's Return typed a new line, which gives the empty memo two lines.
    EXPECT_EQ(memo->Lines().Count(), 2);
}
