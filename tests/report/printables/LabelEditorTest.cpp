// The label and expression editors: what they answer and change, their
// dialogs confirmed and cancelled, and the expression builder opened from the
// expression dialog.
#include "platform/core/FormatSettings.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edits.h"
#include "platform/ui/controls/Mask.h"
#include "platform/ui/controls/SpeedButton.h"
#include "platform/ui/controls/StdCtrls.h"
#include "platform/ui/dialogs/ScriptedDialogs.h"
#include "platform/ui/kernel/Application.h"
#include "report/editors/RpExpressionBuilder.h"
#include "report/editors/RpWordWrapEdit.h"
#include "report/printables/RpLabelEditor.h"
#include "tests/report/editors/DialogDriver.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <chrono>

using namespace report;
using namespace report::test;

namespace {

// Walks the application's components from the highest index down and returns the first one that is
// a Form, so the match with the highest index wins. It returns null when none matches. The tests
// below also look up the expression dialog through TRpLabelEditorForm and cast it.
template <class Form>
Form* Dialog()
{
    for (int i = ui::Application->ComponentCount() - 1; i >= 0; --i)
        if (auto* form = dynamic_cast<Form*>(ui::Application->Components(i)))
            return form;
    return nullptr;
}

template <class Form>
bool DialogReady()
{
    // True only while the dialog exists, is on screen and Builders() is empty, so a step waiting
    // on it does not fire while an expression builder is open over the dialog. The builder test
    // relies on this to know that the builder has closed.
    Form* form = Dialog<Form>();
    return form != nullptr && form->Showing() && Builders().empty();
}

void Press(ui::TButton* button)
{
    // Clicks the underlying Qt button, so the dialog reacts as it would to a user's click,
    // including setting its modal result. The cast takes for granted that the widget is a
    // QPushButton.
    static_cast<QPushButton*>(button->Widget())->click();
}

// Closes a settings dialog that is still open after a while, so that a
// failing test ends instead of waiting.
class Watchdog {
public:
    // A single-shot timer of 15 seconds, started when each test's fixture is built. As a Qt timer
    // it fires only while an event loop runs, such as the modal loop of an open dialog. On firing
    // it records a non-fatal failure and cancels the dialog, so Execute returns and the test can
    // end.
    Watchdog()
    {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (auto* form = Dialog<TRpLabelEditorForm>()) {
                ADD_FAILURE() << "a settings dialog was still open";
                form->SetModalResult(ui::mrCancel);
            }
        });
        timer_.setSingleShot(true);
        timer_.start(std::chrono::seconds(15));
    }

private:
    // Held by value, so the timer goes away with the fixture and cannot fire into a later test.
    QTimer timer_;
};

// A label on a form, sized in millimetres.
struct LabelEditor : testing::Test {
    // Sizes are set in millimetres, and the tests read them back at ten native units a millimetre:
    // the label's 40 × 5 mm is 400 × 50 native. The label keeps AutoSize at its default of on,
    // which the cancel test reads from the dialog.
    LabelEditor()
    {
        form = ui::CreateComponent<ui::TForm>(nullptr);
        label = new TRpLabel(form);
        label->SetParent(form);
        label->Size().SetUnits(TRpUnit::MM);
        label->Size().SetWidth(40);
        label->Size().SetHeight(5);
        label->SetCaption("Total");
        expr = new TRpExpr(form);
        expr->SetParent(form);
        expr->Size().SetUnits(TRpUnit::MM);
        expr->Size().SetWidth(30);
        expr->Size().SetHeight(6);
        expr->SetExpression("1+1");
        expr->SetMask("0.00");
    }
    ~LabelEditor() override
    {
        // The form is freed before the check. The check catches a dialog that a step left open,
        // for instance when an assertion inside a step's lambda returned early.
        ui::FreeComponent(form);
        EXPECT_EQ(Dialog<TRpLabelEditorForm>(), nullptr) << "a dialog was left behind";
    }
    ui::TForm* form;
    TRpLabel* label;
    TRpExpr* expr;
    Watchdog watchdog;
};

} // namespace

TEST_F(LabelEditor, EachLabelKindNamesItsEditor)
{
    // Each printable names its editor class by identity, and Create on that class builds an editor
    // bound to the very control passed in.
    EXPECT_EQ(&label->EditorClass(), &TRpLabelEditor::StaticClass());
    EXPECT_EQ(&expr->EditorClass(), &TRpExprEditor::StaticClass());
    std::unique_ptr<TRpPrintableEditor> labelEditor = label->EditorClass().Create(label);
    std::unique_ptr<TRpPrintableEditor> exprEditor = expr->EditorClass().Create(expr);
    EXPECT_EQ(labelEditor->ClassName(), "TRpLabelEditor");
    EXPECT_EQ(exprEditor->ClassName(), "TRpExprEditor");
    EXPECT_EQ(labelEditor->Control(), label);
    EXPECT_EQ(exprEditor->Control(), expr);
}

TEST_F(LabelEditor, TheLabelEditorAnswersAndChanges)
{
    TRpLabelEditor editor(label);
    EXPECT_EQ(editor.GetName(), "RPLABEL");
    EXPECT_EQ(editor.GetDescription(), "Text Control");
    EXPECT_EQ(&editor.ControlClass(), &TRpLabel::StaticClass());
    EXPECT_EQ(editor.GetText(), "Total");
    // A label whose colour was never set reports white, and its alignment starts at left justify.
    EXPECT_EQ(editor.GetColor(), ui::RGBToColor(255, 255, 255));
    EXPECT_EQ(editor.GetFont(), &label->Font());
    EXPECT_EQ(editor.GetAlignment(), ui::TAlignment::taLeftJustify);

    // SetText changes Caption and PrintCaption alike.
    editor.SetText("Sum");
    EXPECT_EQ(label->Caption(), "Sum");
    EXPECT_EQ(label->PrintCaption(), "Sum");
    editor.SetColor(ui::clYellow);
    EXPECT_EQ(label->Color(), ui::clYellow);
    editor.SetAlignment(ui::TAlignment::taCenter);
    EXPECT_EQ(label->Alignment(), ui::TAlignment::taCenter);
    // A local font. The checks afterwards read the label's own font, so SetFont carries the name
    // and size over onto it.
    ui::TFont font;
    font.SetName("Courier New");
    font.SetSize(12);
    editor.SetFont(&font);
    EXPECT_EQ(label->Font().Name(), "Courier New");
    EXPECT_EQ(label->Font().Size(), 12);
}

TEST_F(LabelEditor, TheExpressionEditorWorksOnTheExpression)
{
    TRpExprEditor editor(expr);
    EXPECT_EQ(editor.GetName(), "RPEXPR");
    EXPECT_EQ(editor.GetDescription(), "Expression Control");
    EXPECT_EQ(&editor.ControlClass(), &TRpExpr::StaticClass());
    EXPECT_EQ(editor.GetText(), "1+1");
    // For an expression control the editor's text is the expression, and setting it updates the
    // caption as well.
    editor.SetText("2*3");
    EXPECT_EQ(expr->Expression(), "2*3");
    EXPECT_EQ(expr->Caption(), "2*3");
    editor.SetColor(ui::clLime);
    EXPECT_EQ(expr->Color(), ui::clLime);
}

TEST_F(LabelEditor, CancelLeavesTheLabelAsItWas)
{
    TRpLabelEditor editor(label);
    std::string caption, value, width, height;
    bool autoSize = false, stretch = true, transparent = true;
    TDialogDriver driver;
    // The step reads the initial fields first, because the dialog is gone once Execute returns. It
    // then edits three fields and presses Button4, which the false result of Execute shows to be
    // the cancel button.
    driver.When(DialogReady<TRpLabelEditorForm>, [&] {
        TRpLabelEditorForm* f = Dialog<TRpLabelEditorForm>();
        caption = f->Caption();
        value = f->Value->Text();
        width = f->WidthEdit->Text();
        height = f->HeightEdit->Text();
        autoSize = f->AutoSize->Checked();
        stretch = f->Stretch->Checked();
        transparent = f->Transparent->Checked();
        f->Value->SetText("changed");
        f->WidthEdit->SetText("99");
        f->Transparent->SetChecked(true);
        Press(f->Button4);
    });
    // Execute runs the dialog modally and returns after a button closed it. Finished is checked so
    // that a step that never ran does not pass unnoticed.
    EXPECT_FALSE(editor.Execute());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(caption, "Text Settings");
    EXPECT_EQ(value, "Total");
    EXPECT_EQ(width, "40");
    EXPECT_EQ(height, "5");
    EXPECT_TRUE(autoSize);
    EXPECT_FALSE(stretch);
    EXPECT_FALSE(transparent);
    EXPECT_EQ(label->Caption(), "Total");
    // Still 400 native, the fixture's 40 mm; the typed 99 was dropped.
    EXPECT_EQ(label->Size().NativeWidth(), 400);
    EXPECT_FALSE(label->Transparent());
}

TEST_F(LabelEditor, OKAppliesTheDialog)
{
    // Starts with AutoSize off, so ticking the box in the dialog is a real change to check.
    label->SetAutoSize(false);
    TRpLabelEditor editor(label);
    std::string widthName, heightName, mask;
    TDialogDriver driver;
    driver.When(DialogReady<TRpLabelEditorForm>, [&] {
        TRpLabelEditorForm* f = Dialog<TRpLabelEditorForm>();
        widthName = f->WidthEdit->Name();
        heightName = f->HeightEdit->Name();
        mask = f->WidthEdit->EditMask();
        f->Value->SetText("Grand total");
        f->WidthEdit->SetText("55");
        f->AutoSize->SetChecked(true);
        f->Stretch->SetChecked(true);
        f->Transparent->SetChecked(true);
        // The height field is left untouched, so its 5 mm comes back as 50 native. The width of 55
        // mm becomes 550 native.
        Press(f->OKBtn);
    });
    EXPECT_TRUE(editor.Execute());
    EXPECT_EQ(widthName, "Width");
    EXPECT_EQ(heightName, "Height");
    EXPECT_EQ(mask, "") << "sizes take decimals";
    EXPECT_EQ(label->Caption(), "Grand total");
    EXPECT_EQ(label->Size().NativeWidth(), 550);
    EXPECT_EQ(label->Size().NativeHeight(), 50);
    EXPECT_TRUE(label->AutoSize());
    EXPECT_TRUE(label->AutoStretch());
    EXPECT_TRUE(label->Transparent());
}

TEST_F(LabelEditor, SizesAreShownAndTypedInTheUnitWithTheirDecimals)
{
    // The locale's decimal separator; a point is taken as well.
    const std::string c = core::FormatSettings.DecimalSeparator;
    // One dialog round per row: the label's native size before, the texts the dialog shows in the
    // row's unit, what is typed, and the native size expected after OK.
    struct Row {
        TRpUnit unit;
        long double nativeWidth, nativeHeight;
        std::string shownWidth, shownHeight;
        std::string typedWidth, typedHeight; // empty: left as shown
        long double newWidth, newHeight;     // native
    };
    // Row one: 375 native is 37.5 mm, shown with the locale's separator; "12,25" and "7.5" both
    // parse, giving 122.5 and 75 native. Row two: 254 native is one inch and 127 is half an inch;
    // "1.5" gives 381, and the untouched height keeps 127. Row three: 254/3 native (84.666…) shows
    // as 8.4667.
    const Row rows[] = {
        {TRpUnit::MM, 375, 55, "37" + c + "5", "5" + c + "5", "12,25", "7.5", 122.5L, 75},
        {TRpUnit::Inches, 254, 127, "1", "0" + c + "5", "1.5", "", 381, 127},
        // Shown rounded, kept exactly when left alone.
        {TRpUnit::MM, 254.0L / 3, 50, "8" + c + "4667", "5", "", "", 254.0L / 3, 50},
    };
    for (const Row& row : rows) {
        // The units are set before the native values, and a new editor is built for each row, so
        // each dialog reads that row's state. All rows share the one label.
        label->Size().SetUnits(row.unit);
        label->Size().SetNativeValue(TRpPrintableSize::WidthIndex, row.nativeWidth);
        label->Size().SetNativeValue(TRpPrintableSize::HeightIndex, row.nativeHeight);
        TRpLabelEditor editor(label);
        std::string width, height;
        TDialogDriver driver;
        driver.When(DialogReady<TRpLabelEditorForm>, [&] {
            TRpLabelEditorForm* f = Dialog<TRpLabelEditorForm>();
            width = f->WidthEdit->Text();
            height = f->HeightEdit->Text();
            if (!row.typedWidth.empty())
                f->WidthEdit->SetText(row.typedWidth);
            if (!row.typedHeight.empty())
                f->HeightEdit->SetText(row.typedHeight);
            Press(f->OKBtn);
        });
        EXPECT_TRUE(editor.Execute());
        EXPECT_EQ(width, row.shownWidth);
        EXPECT_EQ(height, row.shownHeight);
        // A tolerance of 1e-9 is tight enough to tell 254/3 kept exactly from the 84.667 that
        // re-parsing the shown text would give.
        EXPECT_NEAR(static_cast<double>(label->Size().NativeWidth()), static_cast<double>(row.newWidth), 1e-9)
            << row.typedWidth;
        EXPECT_NEAR(static_cast<double>(label->Size().NativeHeight()), static_cast<double>(row.newHeight), 1e-9)
            << row.typedHeight;
    }
}

TEST_F(LabelEditor, ASizeThatIsNoNumberKeepsTheDialogOpenAndSaysWhy)
{
    // Collects the message boxes raised while the dialog runs; the test reads them back through
    // Questions().
    ui::TScriptedDialogs dialogs;
    TRpLabelEditor editor(label);
    // Built with the locale's separator, so the expected messages match whichever separator the
    // platform uses.
    const std::string example = "například 37" + core::FormatSettings.DecimalSeparator + "5.";
    // A step condition that holds once exactly count messages have been recorded and the dialog is
    // ready again. This is how the test sees that OK was refused and the dialog stayed open.
    auto refused = [&](std::size_t count) {
        return [&dialogs, count] { return dialogs.Questions().size() == count && DialogReady<TRpLabelEditorForm>(); };
    };
    TDialogDriver driver;
    driver
        .When(DialogReady<TRpLabelEditorForm>, [] {
            // "abc" is no number, so OK is refused with the first message.
            Dialog<TRpLabelEditorForm>()->WidthEdit->SetText("abc");
            Press(Dialog<TRpLabelEditorForm>()->OKBtn);
        })
        .When(refused(1), [] {
            TRpLabelEditorForm* f = Dialog<TRpLabelEditorForm>();
            // Width 20 is accepted, since the second message names only the height. The -3 is
            // refused, so a negative value does not count as a size.
            f->WidthEdit->SetText("20");
            f->HeightEdit->SetText("-3");
            Press(f->OKBtn);
        })
        .When(refused(2), [] {
            // "6,5" with a comma is taken and the dialog closes, leaving a width of 200 and a
            // height of 65 native.
            Dialog<TRpLabelEditorForm>()->HeightEdit->SetText("6,5");
            Press(Dialog<TRpLabelEditorForm>()->OKBtn);
        });
    EXPECT_TRUE(editor.Execute());
    EXPECT_TRUE(driver.Finished());
    // The ASSERT stops the test here if the count is off, before the indexed reads below; Describe
    // lists what was recorded.
    ASSERT_EQ(dialogs.Questions().size(), 2u) << dialogs.Describe();
    EXPECT_EQ(dialogs.Questions()[0].Text, "Šířka „abc“ není rozměr: zadejte číslo, " + example);
    EXPECT_EQ(dialogs.Questions()[0].Type, ui::TMsgDlgType::mtError);
    EXPECT_EQ(dialogs.Questions()[1].Text, "Výška „-3“ není rozměr: zadejte číslo, " + example);
    EXPECT_EQ(label->Size().NativeWidth(), 200);
    EXPECT_EQ(label->Size().NativeHeight(), 65);
}

TEST_F(LabelEditor, TheExpressionDialogSetsExpressionAndMask)
{
    TRpExprEditor editor(expr);
    std::string caption, valueCaption, value, mask;
    TDialogDriver driver;
    driver.When(DialogReady<TRpLabelEditorForm>, [&] {
        // The expression dialog is found as a label editor form and cast down. ASSERT_NE returns
        // only from this lambda, which leaves the dialog open for the watchdog to cancel.
        auto* f = dynamic_cast<TRpExprEditorForm*>(Dialog<TRpLabelEditorForm>());
        ASSERT_NE(f, nullptr);
        caption = f->Caption();
        valueCaption = f->ValueLabel->Caption();
        value = f->Value->Text();
        mask = f->Mask->Text();
        // The dialog gets the form that owns the expression control, and the mask combo starts
        // with no preset items.
        EXPECT_EQ(f->DataSetOwnerForm, form);
        EXPECT_EQ(f->ShowExprBuilder->Caption(), "...");
        EXPECT_EQ(f->MaskLabel->Caption(), "Format mask");
        EXPECT_EQ(f->Mask->Items().Count(), 0);
        f->Value->SetText("SUM(1)");
        f->Mask->SetText("%m");
        Press(f->OKBtn);
    });
    EXPECT_TRUE(editor.Execute());
    EXPECT_EQ(caption, "Expression settings");
    EXPECT_EQ(valueCaption, "Expression");
    EXPECT_EQ(value, "1+1");
    EXPECT_EQ(mask, "0.00");
    EXPECT_EQ(expr->Expression(), "SUM(1)");
    EXPECT_EQ(expr->Mask(), "%m");
}

TEST_F(LabelEditor, CancelledExpressionDialogKeepsExpressionAndMask)
{
    TRpExprEditor editor(expr);
    TDialogDriver driver;
    driver.When(DialogReady<TRpLabelEditorForm>, [&] {
        auto* f = Dialog<TRpLabelEditorForm>();
        f->Value->SetText("other");
        static_cast<TRpExprEditorForm*>(f)->Mask->SetText("#");
        Press(f->Button4);
    });
    // The expression and the mask both stay as the fixture set them.
    EXPECT_FALSE(editor.Execute());
    EXPECT_EQ(expr->Expression(), "1+1");
    EXPECT_EQ(expr->Mask(), "0.00");
}

TEST_F(LabelEditor, TheBuilderEditsTheExpressionInTheDialog)
{
    TRpExprEditor editor(expr);
    std::string builderText, afterBuilder, afterCancelledBuilder;
    TDialogDriver driver;
    driver.When(DialogReady<TRpLabelEditorForm>, [] {
          // Opens the builder with the "..." button. The next step waits until the builder is
          // showing and its main page is enabled before typing.
          auto* f = static_cast<TRpExprEditorForm*>(Dialog<TRpLabelEditorForm>());
          static_cast<QToolButton*>(f->ShowExprBuilder->Widget())->click();
      })
        .When([] { return Builder() != nullptr && Builder()->Showing() && Builder()->MainPage->Enabled(); },
              [&] {
                  TRpExpressionBuilder* b = Builder();
                  // The builder opens with the dialog's current expression, 1+1.
                  builderText = b->ExpressionBox->Text();
                  EXPECT_EQ(b->DataSetOwnerForm, form);
                  EXPECT_EQ(b->Heading->Caption(), "Enter expression:");
                  b->ExpressionBox->SetText("2 * 21");
                  Press(b->OK);
              })
        .When(DialogReady<TRpLabelEditorForm>, [&] {
            auto* f = static_cast<TRpExprEditorForm*>(Dialog<TRpLabelEditorForm>());
            // Reached only once the builder has closed, since DialogReady needs Builders() empty.
            // The value now holds what the builder confirmed.
            afterBuilder = f->Value->Text();
            static_cast<QToolButton*>(f->ShowExprBuilder->Widget())->click();
        })
        .When([] { return Builder() != nullptr && Builder()->Showing() && Builder()->MainPage->Enabled(); },
              [] {
                  // Text typed into a cancelled builder does not reach the dialog, as
                  // afterCancelledBuilder shows.
                  Builder()->ExpressionBox->SetText("thrown away");
                  Press(Builder()->Cancel);
              })
        .When(DialogReady<TRpLabelEditorForm>, [&] {
            auto* f = Dialog<TRpLabelEditorForm>();
            afterCancelledBuilder = f->Value->Text();
            // Only this OK writes the dialog's value into the expression, giving 2 * 21.
            Press(f->OKBtn);
        });
    EXPECT_TRUE(editor.Execute());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(builderText, "1+1");
    EXPECT_EQ(afterBuilder, "2 * 21");
    EXPECT_EQ(afterCancelledBuilder, "2 * 21");
    EXPECT_EQ(expr->Expression(), "2 * 21");
}
