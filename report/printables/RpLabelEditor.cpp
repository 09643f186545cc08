/*
 * Provides the design-time dialogs that edit a label's text, size and flags, and an expression
 * variant that adds a format mask and a button for the expression builder. Both Execute methods
 * create their form owned by the application, free it on every exit and share ExecuteForm.
 * ExecuteForm copies the control's values into the form, checks the two size fields before an OK
 * close, and writes the values back only when the dialog ends with OK. The editor classes are
 * reached through static descriptors whose factories build the matching editor for a printable.
 */
#include "report/printables/RpLabelEditor.h"

#include "platform/core/FormatSettings.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edits.h"
#include "platform/ui/controls/Mask.h"
#include "platform/ui/controls/SpeedButton.h"
#include "platform/ui/controls/StdCtrls.h"
#include "platform/ui/kernel/Application.h"
#include "platform/ui/kernel/Dialogs.h"
#include "report/editors/RpExpressionBuilder.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace report {

// ---- the dialogs ----

TRpLabelEditorForm::TRpLabelEditorForm(core::TComponent* owner) : ui::TForm(owner)
{
    SetName("RpLabelEditorForm");
    SetCaption("Text Settings");
    SetPosition(ui::TPosition::poScreenCenter);
    SetClientWidth(330);
    SetClientHeight(190);
    // The client size is set first, so the widget is pinned to exactly 330 by 190; a derived form
    // has to lift this limit before it can grow.
    if (Widget() != nullptr)
        Widget()->setFixedSize(Widget()->size());

    auto place = [](ui::TControl* control, const char* name, ui::TWinControl* parent, int left, int top, int width,
                    int height) {
        control->SetName(name);
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
    };
    // Only left and top are set, so width and height stay as the label control leaves them.
    auto label = [&](const char* name, const char* caption, int left, int top) {
        auto* l = new ui::TLabel(this);
        l->SetName(name);
        l->SetParent(GroupBox1);
        l->SetLeft(left);
        l->SetTop(top);
        l->SetCaption(caption);
        return l;
    };
    // All check boxes share the column at left 200 in the group box and differ only in top, 22
    // pixels apart (56, 78, 100).
    auto check = [&](const char* name, const char* caption, int top) {
        auto* c = new ui::TCheckBox(this);
        place(c, name, GroupBox1, 200, top, 110, 17);
        c->SetCaption(caption);
        return c;
    };
    // Sizes in the report's unit, with their decimals: no mask of digits alone.
    auto size = [&](const char* name, int top) {
        auto* e = new ui::TMaskEdit(this);
        place(e, name, GroupBox1, 56, top, 57, 21);
        return e;
    };

    // The group box must exist before the label, check and size helpers run, because they all
    // parent to GroupBox1.
    GroupBox1 = new ui::TGroupBox(this);
    place(GroupBox1, "GroupBox1", this, 8, 8, 314, 137);
    GroupBox1->SetCaption("Properties");
    ValueLabel = label("ValueLabel", "Text", 12, 24);
    Value = new ui::TEdit(this);
    place(Value, "Value", GroupBox1, 56, 20, 246, 21);
    WidthLabel = label("WidthLabel", "Width", 12, 58);
    WidthEdit = size("Width", 54);
    HeightLabel = label("HeightLabel", "Height", 12, 88);
    HeightEdit = size("Height", 84);
    AutoSize = check("AutoSize", "Autosize", 56);
    Stretch = check("Stretch", "Stretch", 78);
    Transparent = check("Transparent", "Transparent", 100);

    OKBtn = new ui::TButton(this);
    place(OKBtn, "OKBtn", this, 166, 156, 75, 25);
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetModalResult(ui::mrOk);
    Button4 = new ui::TButton(this);
    place(Button4, "Button4", this, 247, 156, 75, 25);
    Button4->SetCaption("Cancel");
    Button4->SetCancel(true);
    Button4->SetModalResult(ui::mrCancel);
}

TRpExprEditorForm::TRpExprEditorForm(core::TComponent* owner) : TRpLabelEditorForm(owner)
{
    SetName("RpExprEditorForm");
    SetCaption("Expression settings");
    // The base constructor fixed the widget size, so minimum and maximum are reset before the
    // client height of 220 is set and fixed again.
    if (Widget() != nullptr) {
        Widget()->setMinimumSize(0, 0);
        Widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    SetClientHeight(220);
    if (Widget() != nullptr)
        Widget()->setFixedSize(Widget()->size());
    // The group grows by 30 pixels, from 137 to 167, and the buttons move down by the same amount,
    // from 156 to 186, which leaves room for the mask row near top 132.
    GroupBox1->SetHeight(167);
    OKBtn->SetTop(186);
    Button4->SetTop(186);
    ValueLabel->SetCaption("Expression");
    ValueLabel->SetLeft(8);
    // The text field narrows from 246 to 208 so the builder button fits at left 280 beside it.
    Value->SetBounds(70, 20, 208, 21);

    ShowExprBuilder = new ui::TSpeedButton(this);
    ShowExprBuilder->SetName("ShowExprBuilder");
    ShowExprBuilder->SetParent(GroupBox1);
    ShowExprBuilder->SetBounds(280, 19, 23, 22);
    ShowExprBuilder->SetCaption("...");
    ShowExprBuilder->OnClick = [this](core::TObject* sender) { ShowExprBuilderClick(sender); };

    MaskLabel = new ui::TLabel(this);
    MaskLabel->SetName("MaskLabel");
    MaskLabel->SetParent(GroupBox1);
    MaskLabel->SetLeft(12);
    MaskLabel->SetTop(136);
    MaskLabel->SetCaption("Format mask");
    Mask = new ui::TComboBox(this);
    Mask->SetName("Mask");
    Mask->SetParent(GroupBox1);
    Mask->SetBounds(90, 132, 212, 21);
}

void TRpExprEditorForm::ShowExprBuilderClick(core::TObject* /*sender*/)
{
    // The builder edits a copy, and the field is overwritten only when the builder returns true,
    // so cancelling it keeps the typed text.
    std::string expression = Value->Text();
    if (RunExpressionBuilder("", expression, DataSetOwnerForm, nullptr, nullptr))
        Value->SetText(expression);
}

// ---- editor classes ----

namespace {

std::unique_ptr<TRpPrintableEditor> NewLabelEditor(TRpPrintable* control)
{
    return std::make_unique<TRpLabelEditor>(control);
}

std::unique_ptr<TRpPrintableEditor> NewExprEditor(TRpPrintable* control)
{
    return std::make_unique<TRpExprEditor>(control);
}

// Frees a dialog however Execute ends.
struct FreeForm {
    core::TComponent* form;
    // This runs when Execute returns or throws, so the form is released in both cases.
    ~FreeForm() { ui::FreeComponent(form); }
};

// A size as the dialog shows it: the locale's decimal separator, at most four
// decimals, none that are zero.
std::string SizeText(long double value)
{
    // Example: 37.5 gives 37.5 under a point locale or 37,5 under a comma locale, and 12.00004
    // gives 12 because the fifth decimal is dropped.
    return core::FormatFloat("0.####", static_cast<double>(value));
}

// A size as typed, with a decimal comma or point; false for anything but a
// number of 0 or more.
bool ReadSize(const std::string& text, double& value)
{
    // The settings are a copy with a point separator, so once commas become points the parse does
    // not depend on the locale. For example, 12,5 and 12.5 both give 12.5, while negative values,
    // non-finite results and text give false.
    core::TFormatSettings settings = core::FormatSettings;
    settings.DecimalSeparator = ".";
    std::string typed = text;
    std::replace(typed.begin(), typed.end(), ',', '.');
    return core::TryStrToFloat(typed, value, settings) && std::isfinite(value) && value >= 0;
}

} // namespace

const TRpPrintableEditorClass& TRpLabelEditor::StaticClass()
{
    // A function-local static, built on first use and shared by every caller; its factory makes a
    // TRpLabelEditor for the printable it is given.
    static const TRpPrintableEditorClass editorClass{"TRpLabelEditor", &NewLabelEditor};
    return editorClass;
}

const TRpPrintableEditorClass& TRpExprEditor::StaticClass()
{
    static const TRpPrintableEditorClass editorClass{"TRpExprEditor", &NewExprEditor};
    return editorClass;
}

const TRpPrintableEditorClass& TRpLabel::EditorClass() const
{
    return TRpLabelEditor::StaticClass();
}

const TRpPrintableEditorClass& TRpExpr::EditorClass() const
{
    return TRpExprEditor::StaticClass();
}

ui::TCustomForm* ParentForm(ui::TControl* control)
{
    // The walk starts at the control's parent, so a control that is itself a form is not returned;
    // the result is null for a null control or when no ancestor is a TCustomForm.
    for (ui::TControl* c = control != nullptr ? control->Parent() : nullptr; c != nullptr; c = c->Parent())
        if (auto* form = dynamic_cast<ui::TCustomForm*>(c))
            return form;
    return nullptr;
}

// ---- TRpLabelEditor ----

TRpCustomLabel* TRpLabelEditor::Label() const
{
    // This is null when the edited control is not a custom label; ExecuteForm then shows AutoSize
    // and Stretch unchecked and ignores them on OK.
    return dynamic_cast<TRpCustomLabel*>(Control());
}

ui::TColor TRpLabelEditor::GetColor()
{
    return Control()->Color();
}

ui::TFont* TRpLabelEditor::GetFont()
{
    return &Control()->Font();
}

std::string TRpLabelEditor::GetText()
{
    return Control()->Caption();
}

ui::TAlignment TRpLabelEditor::GetAlignment()
{
    return Control()->Alignment();
}

void TRpLabelEditor::SetAlignment(ui::TAlignment value)
{
    Control()->SetAlignment(value);
}

void TRpLabelEditor::SetColor(ui::TColor value)
{
    Control()->SetColor(value);
}

void TRpLabelEditor::SetFont(ui::TFont* value)
{
    // A null font leaves the control's font as it is.
    if (value != nullptr)
        Control()->Font().Assign(value);
}

void TRpLabelEditor::SetText(const std::string& value)
{
    Control()->SetCaption(value);
}

bool TRpLabelEditor::ExecuteForm(TRpLabelEditorForm& form)
{
    TRpCustomLabel* label = Label();
    TRpPrintableSize& size = Control()->Size();
    form.Value->SetText(GetText());
    form.WidthEdit->SetText(SizeText(size.Width()));
    form.HeightEdit->SetText(SizeText(size.Height()));
    // Only a text the user changed is a new size, so that a size shown
    // rounded comes back as it was.
    const std::string shownWidth = form.WidthEdit->Text();
    const std::string shownHeight = form.HeightEdit->Text();
    // A size that is no number keeps the dialog open, and says why.
    form.OnCloseQuery = [&form](core::TObject*, bool& canClose) {
        // Any result other than OK skips the check, so a bad size never blocks leaving the dialog.
        if (form.ModalResult() != ui::mrOk)
            return;
        double value = 0;
        for (auto [edit, name] : {std::pair{form.WidthEdit, "Šířka"}, std::pair{form.HeightEdit, "Výška"}}) {
            if (ReadSize(edit->Text(), value))
                continue;
            // The sample number goes through SizeText, so it shows the locale's decimal separator,
            // for example 37,5 under a comma locale.
            ui::MessageDlg(std::string(name) + " „" + edit->Text() + "“ není rozměr: zadejte číslo, například " +
                               SizeText(37.5L) + ".",
                           ui::TMsgDlgType::mtError, ui::mbOK);
            edit->SetFocus();
            canClose = false;
            return;
        }
    };
    form.AutoSize->SetChecked(label != nullptr && label->AutoSize());
    form.Stretch->SetChecked(label != nullptr && label->AutoStretch());
    form.Transparent->SetChecked(Control()->Transparent());

    if (form.ShowModal() != ui::mrOk)
        return false;

    SetText(form.Value->Text());
    double value = 0;
    // Example: a width of 10.123456 is shown as 10.1235; if that text is left as it is, the stored
    // width stays 10.123456 instead of becoming 10.1235.
    if (form.WidthEdit->Text() != shownWidth && ReadSize(form.WidthEdit->Text(), value))
        size.SetWidth(value);
    if (form.HeightEdit->Text() != shownHeight && ReadSize(form.HeightEdit->Text(), value))
        size.SetHeight(value);
    if (label != nullptr) {
        label->SetAutoSize(form.AutoSize->Checked());
        label->SetAutoStretch(form.Stretch->Checked());
    }
    Control()->SetTransparent(form.Transparent->Checked());
    return true;
}

bool TRpLabelEditor::Execute()
{
    auto* form = ui::CreateComponent<TRpLabelEditorForm>(ui::Application);
    FreeForm freeForm{form};
    return ExecuteForm(*form);
}

// ---- TRpExprEditor ----

TRpExpr* TRpExprEditor::Expr() const
{
    return dynamic_cast<TRpExpr*>(Control());
}

std::string TRpExprEditor::GetText()
{
    TRpExpr* expr = Expr();
    return expr != nullptr ? expr->Expression() : std::string();
}

void TRpExprEditor::SetText(const std::string& value)
{
    if (TRpExpr* expr = Expr())
        expr->SetExpression(value);
}

bool TRpExprEditor::Execute()
{
    auto* form = ui::CreateComponent<TRpExprEditorForm>(ui::Application);
    FreeForm freeForm{form};
    TRpExpr* expr = Expr();
    // The mask is loaded before the dialog shows and stored only after OK; for a control that is
    // not a TRpExpr it starts empty and is never stored.
    form->Mask->SetText(expr != nullptr ? expr->Mask() : std::string());
    // The builder button passes this form on to the expression builder; it is null when the
    // control has no enclosing form.
    form->DataSetOwnerForm = ParentForm(Control());
    if (!ExecuteForm(*form))
        return false;
    if (expr != nullptr)
        expr->SetMask(form->Mask->Text());
    return true;
}

} // namespace report
