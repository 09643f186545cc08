/*
 * Builds the data module in code: one connection, the register query with its typed fields, and
 * the users query. On create it opens the register database in the data folder and loads both
 * queries. The register query's insert and post events tie it to the main form. A new row gets
 * focus, today's dates and the selected user as issuer. A post is refused without a designation,
 * stamps the selected user as verifier, then reloads. A failure to open is kept, so later actions
 * can report it through CheckRegisterOpen.
 */
#include "app/DataModule.h"

#include "app/FileMessages.h"
#include "app/Folders.h"
#include "app/KonverzeForm.h"
#include "app/RowBeingTyped.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/StringList.h"
#include "platform/data/DataError.h"
#include "platform/ui/kernel/Application.h"
#include "platform/ui/kernel/Dialogs.h"

namespace app {

// Global pointer to the data module, read by other units such as the export form; it starts null.
TDM* DM = nullptr;

// Creates a persistent field owned by the module, names it for lookup and binds it to the register
// query; every register field is made through here.
template <class F>
F* TDM::AddField(const std::string& name, const std::string& fieldName)
{
    auto* field = new F(this);
    field->SetName(name);
    field->SetFieldName(fieldName);
    field->SetDataSet(Konverze_ADOQuery);
    return field;
}

// Only creates and wires components. Nothing connects here: the connection string is set and the
// database opened in DataModuleCreate, when OnCreate runs.
TDM::TDM(core::TComponent* owner) : ui::TDataModule(owner)
{
    SetName("DM");
    // With the login prompt off, the database opens without a dialog. With share-deny-none mode,
    // it opens alongside other openers of the same file.
    ADOConnection = new data::TADOConnection(this);
    ADOConnection->SetName("ADOConnection");
    ADOConnection->SetLoginPrompt(false);
    ADOConnection->SetMode(data::cmShareDenyNone);

    Konverze_ADOQuery = new data::TADOQuery(this);
    Konverze_ADOQuery->SetName("Konverze_ADOQuery");
    Konverze_ADOQuery->SetConnection(ADOConnection);
    Konverze_ADOQuery->SetCursorType(data::ctStatic);
    Konverze_ADOQueryID = AddField<data::TAutoIncField>("Konverze_ADOQueryID", "ID");
    Konverze_ADOQueryporadove_cislo =
        AddField<data::TWideStringField>("Konverze_ADOQueryporadove_cislo", "poradove_cislo");
    Konverze_ADOQueryporadove_cislo->SetSize(255);
    Konverze_ADOQuerydatum_konverze = AddField<data::TDateTimeField>("Konverze_ADOQuerydatum_konverze", "datum_konverze");
    Konverze_ADOQuerydatum_konverze->SetDisplayFormat("dd.mm.yyyy");
    Konverze_ADOQueryoznaceni_vstupu =
        AddField<data::TWideStringField>("Konverze_ADOQueryoznaceni_vstupu", "oznaceni_vstupu");
    Konverze_ADOQueryoznaceni_vstupu->SetSize(255);
    Konverze_ADOQuerydatum_sepsani_vstupu =
        AddField<data::TDateTimeField>("Konverze_ADOQuerydatum_sepsani_vstupu", "datum_sepsani_vstupu");
    Konverze_ADOQuerydatum_sepsani_vstupu->SetDisplayFormat("dd.mm.yyyy");
    Konverze_ADOQueryosvobozeni = AddField<data::TBooleanField>("Konverze_ADOQueryosvobozeni", "osvobozeni");
    Konverze_ADOQuerycislo_dokladu = AddField<data::TWideStringField>("Konverze_ADOQuerycislo_dokladu", "cislo_dokladu");
    Konverze_ADOQuerycislo_dokladu->SetSize(255);
    Konverze_ADOQueryoverujici_osoba =
        AddField<data::TWideStringField>("Konverze_ADOQueryoverujici_osoba", "overujici_osoba");
    Konverze_ADOQueryoverujici_osoba->SetSize(255);
    Konverze_ADOQueryvystavujici_osoba =
        AddField<data::TWideStringField>("Konverze_ADOQueryvystavujici_osoba", "vystavujici_osoba");
    Konverze_ADOQueryvystavujici_osoba->SetSize(255);
    // pocet_rok is no table column but the yearly count that the subquery of RegisterSelect adds
    // to every row.
    Konverze_ADOQuerypocet_rok = AddField<data::TIntegerField>("Konverze_ADOQuerypocet_rok", "pocet_rok");
    // The handlers capture this; the query is owned by the module and goes with it, so they cannot
    // outlive it.
    Konverze_ADOQuery->BeforeInsert = [this](data::TDataSet* d) { Konverze_ADOQueryBeforeInsert(d); };
    Konverze_ADOQuery->AfterInsert = [this](data::TDataSet* d) { Konverze_ADOQueryAfterInsert(d); };
    Konverze_ADOQuery->BeforePost = [this](data::TDataSet* d) { Konverze_ADOQueryBeforePost(d); };
    Konverze_ADOQuery->AfterPost = [this](data::TDataSet* d) { Konverze_ADOQueryAfterPost(d); };

    Konverze_DataSource = new data::TDataSource(this);
    Konverze_DataSource->SetName("Konverze_DataSource");
    Konverze_DataSource->SetDataSet(Konverze_ADOQuery);
    // Made after the data source exists, because the helper takes that source in its constructor.
    rowBeingTyped_ = std::make_unique<TRowBeingTyped>(Konverze_DataSource);

    Uzivatel_ADOQuery = new data::TADOQuery(this);
    Uzivatel_ADOQuery->SetName("Uzivatel_ADOQuery");
    Uzivatel_ADOQuery->SetConnection(ADOConnection);
    Uzivatel_ADOQuery->SetCursorType(data::ctStatic);
    Uzivatel_ADOQuery->AfterInsert = [this](data::TDataSet* d) { Uzivatel_ADOQueryAfterInsert(d); };

    Uzivatel_DataSource = new data::TDataSource(this);
    Uzivatel_DataSource->SetName("Uzivatel_DataSource");
    Uzivatel_DataSource->SetDataSet(Uzivatel_ADOQuery);

    OnCreate = [this](core::TObject* sender) { DataModuleCreate(sender); };
}

// Out of line: the row being typed is a complete type only here.
TDM::~TDM() = default;

// The year is compared as a quoted literal with YEAR(...); for 2024 the subquery reads WHERE
// YEAR(datum_konverze)='2024'. The count covers the whole table, not just the rows the outer query
// returns. The trailing blank lets a following line continue the statement.
std::string TDM::RegisterSelect(int year)
{
    return "SELECT *, (SELECT COUNT(ID) from konverze WHERE YEAR(datum_konverze)='" + std::to_string(year) +
           "') as pocet_rok from konverze ";
}

std::string TDM::ConnectionStringFor(const std::string& databaseFile)
{
    // A value that holds ";" or would lose blanks at its ends is quoted, as the
    // connection string's syntax allows: in double quotes, or in apostrophes
    // when it holds a double quote; the quote itself is doubled inside.
    std::string value = databaseFile;
    // A plain value is used as is. For example, "C:\data\k.mdb" stays unchanged, while
    // "D:\a;b\k.mdb" holds ";" and is wrapped in double quotes.
    const bool plain = value.find(';') == std::string::npos &&
                       (value.empty() || (value.front() != ' ' && value.front() != '\t' && value.front() != '"' &&
                                          value.front() != '\'' && value.back() != ' ' && value.back() != '\t'));
    if (!plain) {
        // Double quotes are used unless the value holds a double quote and no apostrophe. A value
        // holding both still gets double quotes, with each inner one doubled, so a"b'c becomes
        // "a""b'c".
        const char quote = value.find('"') == std::string::npos || value.find('\'') != std::string::npos ? '"' : '\'';
        std::string quoted(1, quote);
        for (char c : value) {
            quoted += c;
            if (c == quote)
                quoted += quote;
        }
        value = quoted + quote;
    }
    return "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=" + value;
}

void TDM::OpenRegisterDatabase()
{
    const std::string file = DataFolder + DatabaseFileName;
    const std::string shipped = ProgramFolder + DatabaseFileName;
    // Whether a start without the file copies a new register into the data folder.
    const bool copiedWhenMissing = ProgramFolder != DataFolder && core::FileExists(shipped);
    // A missing data file alone is not refused here when the shipped register exists.
    if (!core::FileExists(file) && !core::FileExists(shipped))
        throw data::EADOError(RegisterMissingMessage(file, shipped));
    try {
        ADOConnection->Open();
    } catch (const data::EADONotADatabase&) {
        throw data::EADOError(NotARegisterMessage(file, "", copiedWhenMissing));
    }
    core::TStringList tables;
    ADOConnection->GetTableNames(&tables);
    // Both tables must exist. The first one missing closes the connection and is named in the
    // message, so the connection is not left open on a wrong file.
    for (const char* table : {"konverze", "uzivatel"}) {
        if (tables.IndexOf(table) < 0) {
            ADOConnection->Close();
            throw data::EADOError(NotARegisterMessage(file, table, copiedWhenMissing));
        }
    }
}

void TDM::DataModuleCreate(core::TObject*)
{
    // The year of the yearly count is taken once, when the program starts.
    const int year = core::YearOf(core::Date());
    // Closed first, so the new connection string takes effect even if the connection was open
    // before.
    ADOConnection->Close();
    ADOConnection->SetConnectionString(ConnectionStringFor(DataFolder + DatabaseFileName));
    try {
        OpenRegisterDatabase();
    } catch (const std::exception& e) {
        // The message is kept before rethrowing, for CheckRegisterOpen and OpenedAtStart. The
        // queries below are then never opened.
        openFailure_ = e.what();
        throw;
    }

    core::TStrings* sql = Konverze_ADOQuery->SQL();
    sql->Clear();
    sql->Add(RegisterSelect(year));
    sql->Add("");
    sql->Add("ORDER BY datum_konverze DESC");
    // Kept equal to the direction written in the ORDER BY line above.
    SortDirection = " DESC";
    // The main window shows the first rows at once; its grid reads the rest
    // while the user looks, and anything that needs all of them reads them first.
    Konverze_ADOQuery->OpenFirst(kRowsShownFirst);

    Uzivatel_ADOQuery->SQL()->Clear();
    Uzivatel_ADOQuery->SQL()->Add("SELECT * from uzivatel ");
    Uzivatel_ADOQuery->Open();
}

void TDM::Konverze_ADOQueryBeforeInsert(data::TDataSet*)
{
    // Without a main form, the insert goes ahead without moving focus.
    if (Konverze_Form != nullptr)
        Konverze_Form->Poradove_Cislo_DBEdit->SetFocus();
}

void TDM::Konverze_ADOQueryAfterInsert(data::TDataSet*)
{
    if (Konverze_Form == nullptr)
        return;
    // Runs the form's Button3 handler first, so the dates and the issuer set below come after
    // whatever it changes.
    Konverze_Form->Button3Click(Konverze_Form->Button3);
    // Shown only: a date set by the program is not written into its field.
    Konverze_Form->Datum_Konverze_DB->SetDateTime(core::Now());
    Konverze_Form->Datum_vstupu_DB->SetDateTime(core::Now());
    // A change of the edit like the user's: written into the row when it is posted.
    const std::string issuer = SelectedUserValue("vystavujici");
    Konverze_Form->Vystavujici_DBEdit->SetText(issuer);
    // Called after the edit is filled, so the helper learns which issuer the insert rules put
    // there.
    rowBeingTyped_->InsertRulesDone(issuer);
}

void TDM::Konverze_ADOQueryBeforePost(data::TDataSet*)
{
    // Reads the edit rather than the field, so text typed but not yet written into the field
    // counts. Without a form, the field's value is used.
    const std::string designation = Konverze_Form != nullptr ? Konverze_Form->Oznaceni_vstupu_DBEdit->Text()
                                                             : Konverze_ADOQueryoznaceni_vstupu->AsString();
    if (designation.empty()) {
        ui::Application->MessageBox("Chybí označení věci.", "Chyba.", ui::MB_OK);
        // Ends the post after the message, so no verifier is stamped and nothing is saved.
        core::Abort();
    }
    // Overwritten on every post, edits of older rows included. With no users, it becomes empty.
    Konverze_ADOQuery->FieldByName("overujici_osoba")->SetAsString(SelectedUserValue("jmeno_prijmeni"));
}

void TDM::Konverze_ADOQueryAfterPost(data::TDataSet*)
{
    // Read again with the same filter and order; the first row becomes current.
    Konverze_ADOQuery->Close();
    // Running the whole select again makes every row's yearly count include the row just saved.
    Konverze_ADOQuery->Open();
}

void TDM::Uzivatel_ADOQueryAfterInsert(data::TDataSet*) {}

void TDM::CheckRegisterOpen() const
{
    // An empty reason means the start opened the register.
    if (!openFailure_.empty())
        throw core::Exception("Evidence není otevřená. " + openFailure_);
}

std::string TDM::SelectedUserValue(const std::string& fieldName) const
{
    // A closed users query covers a failed start, since it is opened only after the register. An
    // empty one covers a table without users.
    if (!Uzivatel_ADOQuery->Active() || Uzivatel_ADOQuery->IsEmpty())
        return {};
    return Uzivatel_ADOQuery->FieldByName(fieldName)->AsString();
}

} // namespace app
