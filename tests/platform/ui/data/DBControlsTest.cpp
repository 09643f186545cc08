/*
 * Tests for the data-aware edit, check box, navigator and grid, each bound through a TDataSource
 * to a TADOQuery over a small table built fresh in a test folder for every test. Each test makes a
 * control on the fixture's form and binds it to the source. It then drives the control through its
 * Qt widget or moves the query, and checks both what the control shows and what the data set
 * holds. Written values are read back from the database with a separate query. LargeResultForm
 * adds thousands of rows and opens only the first ones, to test how the grid brings in the rest.
 */
#include "platform/core/DateTime.h"
#include "platform/data/ADOConnection.h"
#include "platform/data/ADOQuery.h"
#include "platform/ui/data/DBCtrls.h"
#include "platform/ui/data/DBGrid.h"
#include "platform/ui/data/DBNavigator.h"
#include "platform/ui/dialogs/ScriptedDialogs.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QToolButton>

#include <fstream>
#include <functional>

using namespace ui;

namespace {

// A form over a small table in a database file of its own.
class DataForm : public testing::Test {
protected:
    void SetUp() override
    {
        // Creates or empties the database file before the connection opens it, so each test starts
        // from a file with no tables.
        std::ofstream(file_).close();
        form = CreateComponent<TForm>(nullptr);
        connection = new data::TADOConnection(form);
        connection->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file_);
        connection->Open();
        // The table is new, so the three inserted rows get IDs 1, 2 and 3 in insert order; Stored
        // and the record numbers in the tests rely on that.
        connection->Execute("CREATE TABLE osoby (ID INTEGER PRIMARY KEY AUTOINCREMENT, jmeno VARCHAR(20), "
                            "aktivni BOOLEAN, souhlas VARCHAR(10), den DATETIME)");
        // The rows cover a true, a false and a null aktivni, and a null den, which the check box
        // and grid tests read.
        connection->Execute("INSERT INTO osoby (jmeno, aktivni, souhlas, den) VALUES "
                            "('Alena', 1, 'Ano', 40310.5), ('Bohumil', 0, 'Ne', NULL), ('Cyril', NULL, 'Snad', 40311)");
        // The query, connection and source are given the form as owner and are not deleted
        // elsewhere; TearDown frees only the form.
        query = new data::TADOQuery(form);
        query->SetConnection(connection);
        query->SQL()->Add("SELECT * FROM osoby ORDER BY ID");
        query->Open();
        source = new data::TDataSource(form);
        source->SetDataSet(query);
        form->SetBounds(0, 0, 500, 300);
    }
    void TearDown() override { FreeComponent(form); }
    template <class T>
    T* Make()
    {
        // The form owns the control and, as its parent, holds its widget, so tests never free
        // controls themselves.
        auto* control = new T(form);
        control->SetParent(form);
        return control;
    }
    // Reads the value through a second query on the same connection, so it sees what Post wrote
    // and not the fixture query's buffer; null comes back as "<null>" to tell it from an empty
    // string.
    std::string Stored(int id, const std::string& column)
    {
        data::TADOQuery check(nullptr);
        check.SetConnection(connection);
        check.SQL()->Add("SELECT " + column + " FROM osoby WHERE ID = " + std::to_string(id));
        check.Open();
        return check.Fields()->Fields(0)->IsNull() ? "<null>" : check.Fields()->Fields(0)->AsString();
    }

    // Declared before file_ because members are initialised in declaration order and file_ takes
    // its path from folder_.
    testsupport::TestFolder folder_{"ui"};
    const std::string file_ = folder_.File("osoby.db");
    TForm* form = nullptr;
    data::TADOConnection* connection = nullptr;
    data::TADOQuery* query = nullptr;
    data::TDataSource* source = nullptr;
    // Records the questions asked during a test and answers them as scripted; the navigator's
    // delete question is answered through it.
    TScriptedDialogs dialogs;
};

} // namespace

TEST_F(DataForm, EditShowsTheFieldAndTypingEditsTheRecord)
{
    auto* edit = Make<TDBEdit>();
    edit->SetDataSource(source);
    edit->SetDataField("jmeno");
    EXPECT_EQ(edit->Text(), "Alena");
    EXPECT_EQ(edit->MaxLength(), 20);
    auto* line = static_cast<QLineEdit*>(edit->Widget());
    EXPECT_FALSE(line->isReadOnly());
    query->Next();
    EXPECT_EQ(edit->Text(), "Bohumil");

    // Position 7 is the end of "Bohumil", so the typed letter is appended.
    line->setCursorPosition(7);
    QTest::keyClicks(line, "a");
    EXPECT_EQ(query->State(), data::dsEdit);
    EXPECT_EQ(edit->Text(), "Bohumila");
    // Escape forgets the change.
    QTest::keyClick(line, Qt::Key_Escape);
    // After Escape the whole text is selected, so the cursor is moved to the end with no
    // selection; otherwise X would replace the text instead of being appended.
    EXPECT_EQ(edit->Text(), "Bohumil");
    EXPECT_EQ(line->selectedText().toStdString(), "Bohumil");
    line->end(false);
    QTest::keyClicks(line, "X");
    // Next moved to the second row, so the post lands on ID 2.
    query->Post();
    EXPECT_EQ(Stored(2, "jmeno"), "BohumilX");
}

TEST_F(DataForm, TextFromAnInputMethodAlsoEditsTheRecord)
{
    auto* edit = Make<TDBEdit>();
    edit->SetDataSource(source);
    edit->SetDataField("jmeno");
    auto* line = static_cast<QLineEdit*>(edit->Widget());
    // Position 5 is the end of "Alena"; the committed text arrives with no key events, so the edit
    // must react to input method text as well.
    line->setCursorPosition(5);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("ě"));
    QApplication::sendEvent(line, &composed);
    EXPECT_EQ(query->State(), data::dsEdit);
    EXPECT_EQ(edit->Text(), "Alenaě");
    query->Post();
    EXPECT_EQ(Stored(1, "jmeno"), "Alenaě");
}

TEST_F(DataForm, ReadOnlyEditTakesNoTyping)
{
    auto* edit = Make<TDBEdit>();
    edit->SetDataSource(source);
    // The autoincrement key is shown read-only without any call to SetReadOnly.
    edit->SetDataField("ID");
    EXPECT_TRUE(static_cast<QLineEdit*>(edit->Widget())->isReadOnly());
    edit->SetDataField("jmeno");
    edit->SetReadOnly(true);
    QTest::keyClicks(edit->Widget(), "x");
    EXPECT_EQ(edit->Text(), "Alena");
    EXPECT_EQ(query->State(), data::dsBrowse);
}

TEST_F(DataForm, TextSetByTheProgramIsWrittenAtPost)
{
    auto* edit = Make<TDBEdit>();
    edit->SetDataSource(source);
    edit->SetDataField("jmeno");
    query->Insert();
    edit->SetText("Dana");
    // In insert state the program's text stays in the control until Post, so the field is still
    // null here.
    EXPECT_TRUE(query->FieldByName("jmeno")->IsNull());
    query->Post();
    // The inserted row follows the three fixture rows, so it gets ID 4.
    EXPECT_EQ(Stored(4, "jmeno"), "Dana");
}

TEST_F(DataForm, EditWithoutAFieldOrOnAClosedDataSetShowsNothing)
{
    auto* edit = Make<TDBEdit>();
    edit->SetDataSource(source);
    // With a source but no DataField the edit shows empty text.
    EXPECT_EQ(edit->Text(), "");
    edit->SetDataField("jmeno");
    query->Close();
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(edit->Field(), nullptr);
    query->Open();
    EXPECT_EQ(edit->Text(), "Alena");
    // The data source going first leaves the edit without one.
    delete source;
    // Cleared so the fixture holds no pointer to the deleted source.
    source = nullptr;
    EXPECT_EQ(edit->DataSource(), nullptr);
}

TEST_F(DataForm, CheckBoxShowsBooleanAndNullAndWritesTheToggle)
{
    auto* box = Make<TDBCheckBox>();
    box->SetDataSource(source);
    box->SetDataField("aktivni");
    using S = TDBCheckBox::TCheckBoxState;
    // The rows hold aktivni 1, 0 and NULL, which map to ticked, unticked and grayed in that order.
    EXPECT_EQ(box->State(), S::cbChecked);
    query->Next();
    EXPECT_EQ(box->State(), S::cbUnchecked);
    query->Next();
    EXPECT_EQ(box->State(), S::cbGrayed);

    // A grayed box becomes ticked; the row goes into edit state.
    static_cast<QCheckBox*>(box->Widget())->click();
    EXPECT_EQ(box->State(), S::cbChecked);
    EXPECT_EQ(query->State(), data::dsEdit);
    query->Post();
    // Stored reads the boolean through AsString, which gives "True" or "False".
    EXPECT_EQ(Stored(3, "aktivni"), "True");
    query->First();
    static_cast<QCheckBox*>(box->Widget())->click();
    query->Post();
    EXPECT_EQ(Stored(1, "aktivni"), "False");
}

TEST_F(DataForm, CheckBoxOverATextFieldUsesItsValues)
{
    auto* box = Make<TDBCheckBox>();
    // The checked values form a semicolon-separated list, and they are set before binding; "Ano"
    // on row 1 matches the first of them.
    box->SetValueChecked("Ano;Jo");
    box->SetValueUnchecked("Ne");
    box->SetDataSource(source);
    box->SetDataField("souhlas");
    using S = TDBCheckBox::TCheckBoxState;
    EXPECT_EQ(box->State(), S::cbChecked);
    query->Next();
    EXPECT_EQ(box->State(), S::cbUnchecked);
    query->Next();
    EXPECT_EQ(box->State(), S::cbGrayed); // "Snad" is neither
    static_cast<QCheckBox*>(box->Widget())->click();
    query->Post();
    // Ticking writes the first checked value, "Ano", and not the second, "Jo".
    EXPECT_EQ(Stored(3, "souhlas"), "Ano");
}

TEST_F(DataForm, ReadOnlyCheckBoxDoesNotToggle)
{
    auto* box = Make<TDBCheckBox>();
    box->SetDataSource(source);
    box->SetDataField("aktivni");
    box->SetReadOnly(true);
    static_cast<QCheckBox*>(box->Widget())->click();
    // Row 1 has aktivni 1, so the box stays ticked after the click.
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(query->State(), data::dsBrowse);
}

TEST_F(DataForm, NavigatorButtonsFollowTheStateAndDoTheirWork)
{
    auto* navigator = Make<TDBNavigator>();
    navigator->SetBounds(0, 0, 300, 30);
    navigator->SetDataSource(source);
    auto enabled = [&](TNavigateBtn b) { return navigator->Buttons(b).Enabled(); };
    // On the first record, First is disabled while Next and Edit are enabled; Post waits for edit
    // state.
    EXPECT_FALSE(enabled(nbFirst));
    EXPECT_TRUE(enabled(nbNext));
    EXPECT_TRUE(enabled(nbEdit));
    EXPECT_FALSE(enabled(nbPost));
    navigator->Buttons(nbLast).Widget()->click();
    // Last moves to record 3; RecNo counts from 1.
    EXPECT_EQ(query->RecNo(), 3);
    EXPECT_FALSE(enabled(nbNext));
    navigator->Buttons(nbEdit).Widget()->click();
    EXPECT_EQ(query->State(), data::dsEdit);
    EXPECT_TRUE(enabled(nbPost));
    EXPECT_TRUE(enabled(nbCancel));
    EXPECT_FALSE(enabled(nbEdit));
    navigator->Buttons(nbCancel).Widget()->click();
    EXPECT_EQ(query->State(), data::dsBrowse);

    // Deleting asks first; Cancel keeps the record.
    dialogs.AnswerButton(mrCancel);
    // BtnClick runs the same action as a click on the button, including the question asked before
    // a delete.
    navigator->BtnClick(nbDelete);
    EXPECT_EQ(query->RecordCount(), 3);
    ASSERT_EQ(dialogs.Questions().size(), 1u);
    EXPECT_EQ(dialogs.Questions()[0].Text, "Smazat záznam?");
    dialogs.AnswerButton(mrOk);
    navigator->BtnClick(nbDelete);
    EXPECT_EQ(query->RecordCount(), 2);

    std::vector<TNavigateBtn> clicked;
    // The handler is set after the delete, so only the Insert click is recorded.
    navigator->OnNavClick = [&](core::TObject*, TNavigateBtn b) { clicked.push_back(b); };
    navigator->Buttons(nbInsert).Widget()->click();
    EXPECT_EQ(query->State(), data::dsInsert);
    EXPECT_EQ(clicked, std::vector<TNavigateBtn>{nbInsert});
}

TEST_F(DataForm, NavigatorSharesItsWidthAmongTheVisibleButtons)
{
    auto* navigator = Make<TDBNavigator>();
    navigator->SetVisibleButtons(NavButton(nbInsert) | NavButton(nbDelete) | NavButton(nbPost) | NavButton(nbCancel));
    // Four visible buttons share 202 pixels: 202 / 4 is 50 with 2 left over, so the first two
    // buttons get 51 and the others 50, at x 0, 51, 102 and 152.
    navigator->SetBounds(0, 0, 202, 40);
    EXPECT_FALSE(navigator->Buttons(nbFirst).Visible());
    EXPECT_EQ(navigator->Buttons(nbInsert).Widget()->geometry(), QRect(0, 0, 51, 40));
    EXPECT_EQ(navigator->Buttons(nbDelete).Widget()->geometry(), QRect(51, 0, 51, 40));
    EXPECT_EQ(navigator->Buttons(nbPost).Widget()->geometry(), QRect(102, 0, 50, 40));
    EXPECT_EQ(navigator->Buttons(nbCancel).Widget()->geometry(), QRect(152, 0, 50, 40));
    // Hints show only with ShowHint.
    EXPECT_EQ(navigator->Buttons(nbPost).Widget()->toolTip(), "");
    navigator->SetShowHint(true);
    EXPECT_EQ(navigator->Buttons(nbPost).Widget()->toolTip().toStdString(), "Uložit");
    // The first entry in Hints belongs to nbFirst and replaces its default hint, even though that
    // button is hidden.
    navigator->Hints().Add("Na začátek");
    EXPECT_EQ(navigator->Buttons(nbFirst).Widget()->toolTip().toStdString(), "Na začátek");
}

TEST_F(DataForm, GridShowsRowsAndFollowsTheCurrentRecordBothWays)
{
    auto* grid = Make<TDBGrid>();
    grid->SetDataSource(source);
    // Without columns of its own: every field.
    ASSERT_EQ(grid->Columns().Count(), 5);
    EXPECT_TRUE(grid->Columns().DefaultColumns());
    // CellText takes a row and a column; (2, 2) is Cyril's null aktivni, which shows as empty.
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->CellText(0, 1), "Alena");
    EXPECT_EQ(grid->CellText(2, 2), "");

    QTableView* view = grid->View();
    query->Last();
    // View rows count from 0, so record 3 is row 2, and a click on row 1 makes RecNo 2.
    EXPECT_EQ(view->currentIndex().row(), 2);
    view->setCurrentIndex(view->model()->index(1, 1));
    EXPECT_EQ(query->RecNo(), 2);
    EXPECT_EQ(grid->SelectedField()->FieldName(), "jmeno");
}

TEST_F(DataForm, GridColumnsTitlesWidthsAndClicks)
{
    auto* grid = Make<TDBGrid>();
    // Columns are added before the data source is set, so the grid shows only these two and not
    // the default set.
    TColumn* name = grid->Columns().Add();
    name->SetFieldName("jmeno");
    name->SetTitleCaption("Jméno");
    name->SetWidth(120);
    TColumn* day = grid->Columns().Add();
    day->SetFieldName("den");
    grid->SetDataSource(source);
    QTableView* view = grid->View();
    EXPECT_EQ(view->model()->columnCount(), 2);
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Jméno");
    // The column without a title caption uses its field name as its header.
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "den");
    EXPECT_EQ(view->columnWidth(0), 120);

    std::vector<int> titles;
    std::vector<int> cells;
    grid->OnTitleClick = [&](TColumn* c) { titles.push_back(c->Index()); };
    grid->OnCellClick = [&](TColumn* c) { cells.push_back(c->Index()); };
    // Emitting the view's signals directly calls the grid's handlers without real mouse clicks;
    // the title click gives column 1 and the cell click column 0.
    view->horizontalHeader()->sectionClicked(1);
    view->clicked(view->model()->index(2, 0));
    EXPECT_EQ(titles, std::vector<int>{1});
    EXPECT_EQ(cells, std::vector<int>{0});
    EXPECT_TRUE(view->horizontalHeader()->isVisibleTo(view));

    // Options without dgTitles hide the column header.
    grid->SetOptions(dgIndicator | dgRowSelect);
    EXPECT_FALSE(view->horizontalHeader()->isVisibleTo(view));
}

TEST_F(DataForm, EditableGridWritesACellIntoItsField)
{
    auto* grid = Make<TDBGrid>();
    grid->SetDataSource(source);
    QAbstractItemModel* model = grid->View()->model();
    QModelIndex cell = model->index(0, 1);
    EXPECT_TRUE(model->flags(cell) & Qt::ItemIsEditable);
    // Column 0 is the autoincrement key and cannot be edited.
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable); // the key
    EXPECT_TRUE(model->setData(cell, QStringLiteral("Alžběta"), Qt::EditRole));
    EXPECT_EQ(query->State(), data::dsEdit);
    EXPECT_EQ(grid->CellText(0, 1), "Alžběta");
    // The vertical header of the row being edited shows the indicator text "I".
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString().toStdString(), "I");
    query->Post();
    EXPECT_EQ(Stored(1, "jmeno"), "Alžběta");

    grid->SetReadOnly(true);
    EXPECT_FALSE(model->flags(cell) & Qt::ItemIsEditable);
}

// A large result opened with its first rows: the grid shows those at once,
// reads the rest from the event loop, and reads all of it at once when the
// user scrolls to the last row read or the program asks for the count.
class LargeResultForm : public DataForm {
protected:
    void SetUp() override
    {
        DataForm::SetUp();
        // The recursive query counts i from 4 to 5000, so 4997 rows are added behind the three
        // fixture rows: 5000 rows in all, and ID n is named "Osoba n".
        connection->Execute("WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                            "INSERT INTO osoby (jmeno) SELECT 'Osoba ' || i FROM n");
        query->Close();
        // Reads only the first 40 rows; row 39 is ID 40.
        query->OpenFirst(40);
        grid = Make<TDBGrid>();
        grid->SetDataSource(source);
        // The form is shown so that the view has a size and scrolling and event processing act as
        // they do for a user.
        form->Show();
    }
    TDBGrid* grid = nullptr;
};

TEST_F(LargeResultForm, TheGridShowsTheFirstRowsAndTheRestComesFromTheEventLoop)
{
    QAbstractItemModel* model = grid->View()->model();
    EXPECT_EQ(model->rowCount(), 40);
    EXPECT_EQ(grid->CellText(39, 1), "Osoba 40");
    EXPECT_FALSE(query->AllRecordsRead());
    // The limit of 100 rounds keeps the test from hanging if fetching never ends.
    for (int i = 0; i < 100 && !query->AllRecordsRead(); ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(query->AllRecordsRead());
    EXPECT_EQ(model->rowCount(), 5000);
    EXPECT_EQ(grid->CellText(4999, 1), "Osoba 5000");
}

TEST_F(LargeResultForm, ScrollingToTheLastRowReadBringsEveryRow)
{
    QTableView* view = grid->View();
    // Reaching the last row read makes the grid read every row at once.
    view->scrollToBottom();
    EXPECT_TRUE(query->AllRecordsRead());
    EXPECT_EQ(view->model()->rowCount(), 5000);
}

TEST_F(LargeResultForm, TheCountAndTheLastRecordAreTheWholeResults)
{
    // Asking for the count reads the whole result.
    EXPECT_EQ(grid->RowCount(), 5000);
    EXPECT_EQ(grid->View()->model()->rowCount(), 5000);

    query->Close();
    query->OpenFirst(40);
    // Last after a partial open must read all rows, so the current row becomes 4999.
    query->Last();
    QTableView* view = grid->View();
    EXPECT_EQ(view->model()->rowCount(), 5000);
    EXPECT_EQ(view->currentIndex().row(), 4999);
    EXPECT_EQ(grid->CellText(4999, 1), "Osoba 5000");
}

// The highlighted cell is the current record's, whatever moved the grid or
// the data set: the register deletes the current record, so a highlight on
// another row would have the user delete a row they did not see chosen.
TEST_F(DataForm, TheHighlightedRowIsTheCurrentRecordAfterEveryKindOfMove)
{
    // Adds IDs 4 to 60, giving 60 rows, more than the grid can show.
    connection->Execute("WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                        "INSERT INTO osoby (jmeno) SELECT 'Osoba ' || i FROM n");
    query->Close();
    query->Open();
    auto* grid = Make<TDBGrid>();
    grid->SetDataSource(source);
    // Four whole rows and a part of the fifth.
    grid->SetBounds(0, 0, 400, 100);
    form->Show();
    QTableView* view = grid->View();
    QWidget* rows = view->viewport();
    const int rowHeight = view->rowHeight(0);
    // The test needs a row shown in part so that a click at the bottom lands on it.
    ASSERT_NE(rows->height() % rowHeight, 0) << "the grid must show a row in part";
    // A click at the bottom: in the row shown there in part, or below the last row.
    auto bottom = [&] { return QPoint(60, rows->height() - 2); };
    auto clickBottom = [&] { QTest::mouseClick(rows, Qt::LeftButton, {}, bottom()); };
    // Closing and reopening with new SQL changes the order or the set of rows, as a sort or a
    // search would.
    auto reopen = [&](const std::string& sql) { query->Close(); query->SQL()->SetText(sql); query->Open(); };
    const struct {
        const char* move;
        std::function<void()> act;
    } moves[] = {
        {"a click on the row shown in part at the bottom", clickBottom},
        {"a second click there", clickBottom},
        {"a click on the top row", [&] { QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(60, 2)); }},
        {"a double click on the bottom row", [&] { QTest::mouseDClick(rows, Qt::LeftButton, {}, bottom()); }},
        {"the wheel", [&] {
             // A delta of -240 is two wheel notches of 120 downward.
             QWheelEvent wheel(QPointF(60, 30), rows->mapToGlobal(QPointF(60, 30)), {}, QPoint(0, -240), Qt::NoButton,
                               {}, Qt::NoScrollPhase, false);
             QApplication::sendEvent(rows, &wheel);
         }},
        {"the scroll bar", [&] { view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 7); }},
        {"a click after scrolling", clickBottom},
        {"Down", [&] { QTest::keyClick(view, Qt::Key_Down); }},
        {"Page Down", [&] { QTest::keyClick(view, Qt::Key_PageDown); }},
        {"End", [&] { QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier); }},
        {"Up", [&] { QTest::keyClick(view, Qt::Key_Up); }},
        {"the data set moving", [&] { query->MoveBy(-20); }},
        {"a sort", [&] { reopen("SELECT * FROM osoby ORDER BY ID DESC"); }},
        {"a search", [&] { reopen("SELECT * FROM osoby WHERE jmeno LIKE '%5%' ORDER BY ID DESC"); }},
        {"a click after the search", clickBottom},
        {"a refresh", [&] { query->Refresh(); }},
        {"a search finding two rows", [&] { reopen("SELECT * FROM osoby WHERE ID <= 2 ORDER BY ID"); }},
        {"a click below the rows", clickBottom},
    };
    // The moves run in order, and each starts from the position the one before it left.
    for (const auto& move : moves) {
        SCOPED_TRACE(move.move);
        move.act();
        // Lets queued updates of the view finish before the highlight is checked.
        QApplication::processEvents();
        const QModelIndexList highlighted = view->selectionModel()->selectedIndexes();
        // Exactly one cell must be selected, in the row of the current record; CurrentPosition is
        // compared with 0-based view rows.
        ASSERT_EQ(highlighted.size(), 1);
        EXPECT_EQ(highlighted[0].row(), query->CurrentPosition());
        EXPECT_EQ(view->currentIndex().row(), query->CurrentPosition());
    }
}
