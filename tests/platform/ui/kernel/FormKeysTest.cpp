// Forms that see the keys of their controls first, and forms that stay on top.
#include "platform/ui/controls/Edits.h"
#include "platform/ui/kernel/Forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace ui;

namespace {

// Fixture: a shown form holding one edit, whose OnKeyDown handler records each key it hears as its
// number, with "+ctrl" added while Ctrl is held, and zeroes the key when take is set so the edit
// never receives it.
struct FormKeys : testing::Test {
    TForm* form = CreateComponent<TForm>(nullptr);
    TEdit* edit = new TEdit(form);
    std::vector<std::string> seen;
    bool take = false;

    FormKeys()
    {
        edit->SetParent(form);
        // Every key must come from the form itself; a key recorded with another sender fails the
        // test.
        form->OnKeyDown = [this](core::TObject* sender, WORD& key, TShiftState shift) {
            EXPECT_EQ(sender, form);
            seen.push_back(std::to_string(key) + ((shift & ssCtrl) != 0 ? "+ctrl" : ""));
            if (take)
                key = 0;
        };
        // The form is shown so that the simulated key clicks reach a visible window.
        form->Show();
    }
    ~FormKeys() override { FreeComponent(form); }
};

} // namespace

TEST_F(FormKeys, WithKeyPreviewTheFormHearsItsControlsKeysFirstAndMayTakeThem)
{
    QTest::keyClick(edit->Widget(), Qt::Key_A);
    EXPECT_TRUE(seen.empty()) << "no preview, the edit's key is its own";
    EXPECT_EQ(edit->Text(), "a");

    // From here on the form hears keys aimed at the edit before the edit does.
    form->SetKeyPreview(true);
    QTest::keyClick(edit->Widget(), Qt::Key_B);
    QTest::keyClick(edit->Widget(), Qt::Key_End, Qt::ControlModifier);
    // Ctrl pressed before End is a key of its own, as every press is.
    EXPECT_EQ(seen, (std::vector<std::string>{std::to_string('B'), std::to_string(VK_CONTROL) + "+ctrl",
                                              std::to_string(VK_END) + "+ctrl"}));
    EXPECT_EQ(edit->Text(), "ab");

    // With take set the handler sets key to 0; the count stays at four (B, Ctrl, End, C), so the
    // form hears C only once.
    take = true;
    QTest::keyClick(edit->Widget(), Qt::Key_C);
    EXPECT_EQ(edit->Text(), "ab") << "the form took the key";
    EXPECT_EQ(seen.size(), 4u) << "offered once, though Qt hands it up the parents";

    // Preview off again: D goes straight to the edit and the form records nothing.
    form->SetKeyPreview(false);
    take = false;
    QTest::keyClick(edit->Widget(), Qt::Key_D);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(edit->Text(), "abd");
}

// Preview is on for the fixture's form, yet a key typed into another form's edit must neither
// reach it nor be lost for the edit it was typed in.
TEST_F(FormKeys, KeysOfOtherWindowsAreNotTheForms)
{
    form->SetKeyPreview(true);
    TForm* other = CreateComponent<TForm>(nullptr);
    auto* otherEdit = new TEdit(other);
    otherEdit->SetParent(other);
    other->Show();
    QTest::keyClick(otherEdit->Widget(), Qt::Key_X);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(otherEdit->Text(), "x");
    FreeComponent(other);
}

// Changing window flags can hide a Qt window; the test checks that the form is still visible after
// it is set to stay on top, and that the flag goes away again with fsNormal.
TEST_F(FormKeys, AStayOnTopFormKeepsItsWindowShown)
{
    EXPECT_EQ(form->FormStyle(), TFormStyle::fsNormal);
    form->SetFormStyle(TFormStyle::fsStayOnTop);
    EXPECT_TRUE(form->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->Widget()->isVisible());
    form->SetFormStyle(TFormStyle::fsNormal);
    EXPECT_FALSE(form->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}
