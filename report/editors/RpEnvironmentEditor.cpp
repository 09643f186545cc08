/*
 * Edits the named expressions of an expression environment in a dialog: either the local
 * environment handed in or the process-wide one, chosen by two radio buttons. A grid lists each
 * entry with its expression. Edits typed into the grid go straight back to the environment through
 * UDFGridSetEditText, with names upper-cased and checked by NameRefusal. The two group boxes share
 * one place; AskNewEntry brings the new-entry box to the front and processes messages until OK,
 * Cancel or a close sets NewEntryResult or CloseRequested. EditEnvironment creates the form, sets
 * its environments, shows it, and waits for CloseRequested before freeing it.
 */
#include "report/editors/RpEnvironmentEditor.h"

#include "platform/core/Letters.h"
#include "platform/ui/controls/Edits.h"
#include "platform/ui/controls/Grids.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/controls/SpeedButton.h"
#include "platform/ui/controls/StdCtrls.h"
#include "platform/ui/kernel/Application.h"
#include "platform/ui/kernel/Dialogs.h"
#include "report/editors/RpExpressionBuilder.h"
#include "report/expr/RpEnvironment.h"

#include <QEvent>
#include <QWidget>

namespace report {

namespace {

// Headings of the grid's fixed row, written into row 0 by FormCreate.
constexpr const char* kNameHeader = "Name";
constexpr const char* kExpressionHeader = "Expression";

// Why entry (-1 for a new one) cannot be called name, in Czech; empty when it
// can. Names are compared as the environment looks them up.
std::string NameRefusal(const TRpEvEnvironment& environment, const std::string& name, int entry)
{
    // Whitespace here means only spaces and tabs, so an empty name or one made only of them is
    // refused.
    if (name.find_first_not_of(" \t") == std::string::npos)
        return "Zadejte název proměnné.";
    const std::string upper = core::AnsiUpperCase(name);
    // The lookup uses the upper-cased name. With TOTAL at index 0, renaming entry 0 to total finds
    // index 0 and is allowed. A new entry (entry -1) named total is refused.
    const int found = environment.IndexOf(upper);
    if (found >= 0 && found != entry)
        return "Proměnná „" + upper + "“ už existuje, zvolte jiný název.";
    return {};
}

// Shows the refusal as an error box with a single OK button.
void Refuse(const std::string& why)
{
    ui::MessageDlg(why, ui::TMsgDlgType::mtError, ui::mbOK);
}

} // namespace

TRpEnvironmentEditor::TRpEnvironmentEditor(core::TComponent* owner) : ui::TForm(owner)
{
    SetCaption("User Defined Functions Edtor");
    SetPosition(ui::TPosition::poScreenCenter);
    // As large as the expression builder, which covers it when run inside it.
    SetClientWidth(378);
    SetClientHeight(317);
    // The window cannot be resized, so the fixed layout below always fits its client area.
    if (Widget() != nullptr)
        Widget()->setFixedSize(Widget()->size());

    // Makes a 75 by 25 button on parent. A handler, when given, is bound to this form through the
    // member pointer and called with the clicking sender.
    auto button = [&](ui::TWinControl* parent, const char* caption, int left, int top,
                      void (TRpEnvironmentEditor::*handler)(core::TObject*)) {
        auto* b = new ui::TButton(this);
        b->SetParent(parent);
        b->SetBounds(left, top, 75, 25);
        b->SetCaption(caption);
        if (handler != nullptr)
            b->OnClick = [this, handler](core::TObject* sender) { (this->*handler)(sender); };
        return b;
    };

    // The new-entry page lies under the list page until it is asked for.
    NewEntryGB = new ui::TGroupBox(this);
    NewEntryGB->SetParent(this);
    NewEntryGB->SetBounds(8, 8, 362, 266);
    NewEntryGB->SetCaption("New entry");
    NameLabel = new ui::TLabel(this);
    NameLabel->SetParent(NewEntryGB);
    NameLabel->SetLeft(12);
    NameLabel->SetTop(28);
    NameLabel->SetCaption("Name :");
    Name = new ui::TEdit(this);
    Name->SetName("Name");
    Name->SetParent(NewEntryGB);
    Name->SetBounds(12, 46, 337, 21);
    ExpressionLabel = new ui::TLabel(this);
    ExpressionLabel->SetParent(NewEntryGB);
    ExpressionLabel->SetLeft(12);
    ExpressionLabel->SetTop(80);
    ExpressionLabel->SetCaption("Expression :");
    Expression = new ui::TEdit(this);
    Expression->SetName("Expression");
    Expression->SetParent(NewEntryGB);
    Expression->SetBounds(12, 98, 309, 21);
    SpeedButton1 = new ui::TSpeedButton(this);
    SpeedButton1->SetName("SpeedButton1");
    SpeedButton1->SetParent(NewEntryGB);
    SpeedButton1->SetBounds(326, 98, 23, 22);
    SpeedButton1->SetCaption("...");
    SpeedButton1->OnClick = [this](core::TObject* sender) { SpeedButton1Click(sender); };
    NewOKBtn = button(NewEntryGB, "&OK", 193, 228, &TRpEnvironmentEditor::NewOKBtnClick);
    NewCancelBtn = button(NewEntryGB, "&Cancel", 274, 228, &TRpEnvironmentEditor::NewCancelBtnClick);

    AvailableGB = new ui::TGroupBox(this);
    AvailableGB->SetParent(this);
    AvailableGB->SetBounds(8, 8, 362, 266);
    AvailableGB->SetCaption("Available User Defined Functions");
    LocalCB = new ui::TRadioButton(this);
    LocalCB->SetParent(AvailableGB);
    LocalCB->SetBounds(12, 22, 140, 17);
    LocalCB->SetCaption("&Local defines");
    LocalCB->SetChecked(true);
    GlobalCB = new ui::TRadioButton(this);
    GlobalCB->SetParent(AvailableGB);
    GlobalCB->SetBounds(170, 22, 140, 17);
    GlobalCB->SetCaption("&Global defines");
    LocalCB->OnClick = [this](core::TObject* sender) { LocalCBClick(sender); };
    GlobalCB->OnClick = [this](core::TObject* sender) { LocalCBClick(sender); };
    UDFGrid = new ui::TStringGrid(this);
    UDFGrid->SetName("UDFGrid");
    UDFGrid->SetParent(AvailableGB);
    UDFGrid->SetBounds(12, 46, 337, 208);
    UDFGrid->SetColCount(2);
    UDFGrid->SetFixedCols(0);
    UDFGrid->SetRowCount(2);
    UDFGrid->SetFixedRows(1);
    UDFGrid->SetDefaultRowHeight(20);
    UDFGrid->SetColWidths(0, 123);
    UDFGrid->SetColWidths(1, 165);
    // goEditing lets cells be typed into, and each typed change reaches UDFGridSetEditText.
    // goColSizing lets the user widen either column.
    UDFGrid->SetOptions(ui::goColSizing | ui::goEditing);
    UDFGrid->OnSetEditText = [this](core::TObject* sender, int col, int row, const std::string& value) {
        UDFGridSetEditText(sender, col, row, value);
    };
    // A double-click edits the selected entry's expression, the same as the Edit button.
    UDFGrid->OnDblClick = [this](core::TObject* sender) { EditBtnClick(sender); };

    AddBtn = button(this, "&Add", 8, 284, &TRpEnvironmentEditor::AddBtnClick);
    EditBtn = button(this, "&Edit", 89, 284, &TRpEnvironmentEditor::EditBtnClick);
    DeleteBtn = button(this, "&Delete", 170, 284, &TRpEnvironmentEditor::DeleteBtnClick);
    VariableOKBtn = button(this, "Close", 295, 284, &TRpEnvironmentEditor::VariableOKBtnClick);
    VariableOKBtn->SetDefault(true);
    // The two pages lie on each other: the one in front hides the other.
    for (ui::TGroupBox* page : {NewEntryGB, AvailableGB})
        if (page->Widget() != nullptr)
            page->Widget()->setAutoFillBackground(true);
    // The Close button's modal result of mrOk also ends ShowModal when it is clicked.
    VariableOKBtn->SetModalResult(ui::mrOk);

    OnCreate = [this](core::TObject* sender) { FormCreate(sender); };
    OnCloseQuery = [this](core::TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
}

void TRpEnvironmentEditor::FormCreate(core::TObject*)
{
    UDFGrid->SetCells(0, 0, kNameHeader);
    UDFGrid->SetCells(1, 0, kExpressionHeader);
    // The form starts with no local environment; EditEnvironment assigns it after creating the
    // form.
    LocalEnvironment = nullptr;
}

void TRpEnvironmentEditor::FormCloseQuery(core::TObject*, bool& canClose)
{
    // Any close of the form sets CloseRequested, which ends the waits in both EditEnvironment and
    // AskNewEntry.
    CloseRequested = true;
    canClose = true;
}

TRpEvEnvironment* TRpEnvironmentEditor::CurrentEnvironment() const
{
    // The local choice gives nullptr when no local environment was set; every caller checks for
    // that.
    return LocalCB->Checked() ? LocalEnvironment : &ProcessEnvironment();
}

void TRpEnvironmentEditor::FillGrid()
{
    TRpEvEnvironment* environment = CurrentEnvironment();
    if (environment == nullptr)
        return;
    // Headings alone when there is no entry: the grid holds no empty row to edit.
    UDFGrid->SetRowCount(environment->Count() + 1);
    for (int i = 0; i < environment->Count(); ++i) {
        // Row i + 1 shows entry i, below the heading row.
        UDFGrid->SetCells(0, i + 1, environment->Get(i));
        UDFGrid->SetCells(1, i + 1, environment->Variable(i)->ExpressionText);
    }
}

void TRpEnvironmentEditor::LocalCBClick(core::TObject*)
{
    FillGrid();
}

void TRpEnvironmentEditor::UDFGridSetEditText(core::TObject*, int col, int row, const std::string& value)
{
    TRpEvEnvironment* environment = CurrentEnvironment();
    // Grid rows count from 1 after the heading, so row 3 is entry 2. The heading row and rows past
    // the last entry are ignored.
    const int entry = row - 1;
    if (environment == nullptr || entry < 0 || entry >= environment->Count())
        return;
    if (col == 0) {
        const std::string refusal = NameRefusal(*environment, value, entry);
        if (!refusal.empty()) {
            // The cell shows the name the entry keeps.
            UDFGrid->SetCells(0, row, environment->Get(entry));
            Refuse(refusal);
            return;
        }
        // The name is stored upper-cased; the cell keeps the typed case until the grid is
        // refilled.
        environment->Put(entry, core::AnsiUpperCase(value));
        return;
    }
    if (environment->IsPrepared()) {
        // No change while a run uses the variables.
        UDFGrid->SetCells(1, row, environment->Variable(entry)->ExpressionText);
        return;
    }
    environment->ReplaceVariable(entry, value);
}

void TRpEnvironmentEditor::EditBtnClick(core::TObject*)
{
    TRpEvEnvironment* environment = CurrentEnvironment();
    const int row = UDFGrid->Row();
    if (environment == nullptr || row - 1 < 0 || row - 1 >= environment->Count())
        return;
    std::string expression = UDFGrid->Cells(1, row);
    // The builder works on a copy. Only an accepted expression is written to the cell and then
    // stored through UDFGridSetEditText, which still keeps the old text for a prepared
    // environment.
    if (RunExpressionBuilder(UDFGrid->Cells(0, row), expression, this, LocalEnvironment, this)) {
        UDFGrid->SetCells(1, row, expression);
        UDFGridSetEditText(UDFGrid, 1, row, expression);
    }
}

void TRpEnvironmentEditor::AddBtnClick(core::TObject*)
{
    std::string name, expression;
    TRpEvEnvironment* environment = CurrentEnvironment();
    if (environment == nullptr || !AskNewEntry(name, expression))
        return;
    // NewOKBtnClick has already checked the name; the grid is refilled to show the new entry as
    // its last row.
    environment->DefineVariable(name, expression);
    FillGrid();
}

void TRpEnvironmentEditor::DeleteBtnClick(core::TObject*)
{
    TRpEvEnvironment* environment = CurrentEnvironment();
    const int entry = UDFGrid->Row() - 1;
    // A prepared environment's variables may be in use by a run.
    if (environment == nullptr || environment->IsPrepared() || entry < 0 || entry >= environment->Count())
        return;
    // Refilling afterwards removes the last row, so rows still match entries one for one.
    environment->Delete(entry);
    FillGrid();
}

// Asks for a new entry inside this form rather than in a separate window. The list's buttons are
// hidden while asking, so the list cannot change underneath. NewEntryResult is 0 while waiting, 1
// for OK and 2 for Cancel or a window close. A close request also ends the wait, and then nothing
// is accepted. name and expression are written only when the entry is accepted.
bool TRpEnvironmentEditor::AskNewEntry(std::string& name, std::string& expression)
{
    for (ui::TButton* b : {AddBtn, EditBtn, DeleteBtn, VariableOKBtn})
        b->Hide();
    NewEntryGB->BringToFront();
    Name->SetFocus();
    NewEntryResult = 0;
    ui::ProcessMessagesUntil([this] { return NewEntryResult != 0 || CloseRequested; });
    bool accepted = NewEntryResult == 1;
    if (accepted) {
        name = Name->Text();
        expression = Expression->Text();
    }
    for (ui::TButton* b : {AddBtn, EditBtn, DeleteBtn, VariableOKBtn})
        b->Show();
    // The list page comes back to the front whatever the outcome.
    AvailableGB->BringToFront();
    return accepted;
}

bool TRpEnvironmentEditor::WidgetEvent(QWidget* source, QEvent* event)
{
    // Closing the window cancels a new entry being asked for.
    if (source == Widget() && event->type() == QEvent::Close && NewEntryResult == 0)
        NewEntryResult = 2;
    return ui::TForm::WidgetEvent(source, event);
}

void TRpEnvironmentEditor::NewOKBtnClick(core::TObject*)
{
    // A name that is empty or taken keeps the new entry open for another.
    if (const TRpEvEnvironment* environment = CurrentEnvironment()) {
        const std::string refusal = NameRefusal(*environment, Name->Text(), -1);
        if (!refusal.empty()) {
            Refuse(refusal);
            Name->SetFocus();
            return;
        }
    }
    NewEntryResult = 1;
}

void TRpEnvironmentEditor::NewCancelBtnClick(core::TObject*)
{
    NewEntryResult = 2;
}

void TRpEnvironmentEditor::SpeedButton1Click(core::TObject*)
{
    std::string expression = Expression->Text();
    // The new-entry expression is edited in the builder; a cancelled builder leaves the field as
    // it was.
    if (RunExpressionBuilder(Name->Text(), expression, this, LocalEnvironment, this))
        Expression->SetText(expression);
}

void TRpEnvironmentEditor::VariableOKBtnClick(core::TObject*)
{
    // Ends the wait in EditEnvironment, and in AskNewEntry if one is running.
    CloseRequested = true;
}

// Opens the editor on localEnvironment and on the process environment, and returns when the user
// closes it. With allowGlobal false, the global choice is disabled. With no local environment, the
// local choice is disabled and the global one checked, so the grid shows the global entries.
void EditEnvironment(TRpEvEnvironment* localEnvironment, bool allowGlobal)
{
    auto* editor = ui::CreateComponent<TRpEnvironmentEditor>(ui::Application);
    // Frees the editor on every way out of this function, including thrown exceptions.
    struct Free {
        TRpEnvironmentEditor* editor;
        ~Free() { ui::FreeComponent(editor); }
    } freeEditor{editor};

    if (!allowGlobal)
        editor->GlobalCB->SetEnabled(false);
    editor->LocalEnvironment = localEnvironment;
    if (localEnvironment == nullptr) {
        editor->LocalCB->SetEnabled(false);
        editor->GlobalCB->SetChecked(true);
    }
    editor->FillGrid();
    // Cleared before showing, so the wait below lasts until this showing is closed.
    editor->CloseRequested = false;
    editor->ShowModal();
    // After ShowModal, messages are processed until CloseRequested is set, so the editor is not
    // freed before a close has been asked for.
    ui::ProcessMessagesUntil([editor] { return editor->CloseRequested; });
}

} // namespace report
