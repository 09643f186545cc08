/*
 * Prepares one SQLite statement in TStatement and runs it, turning engine failures into EADOError,
 * or into EADONotADatabase when preparing finds the file unreadable or damaged. The constructor
 * accepts exactly one statement. Bind and BindStored fill parameters, and Step or Run executes it.
 * QuoteName makes identifiers safe to splice into SQL text.
 */
#include "platform/data/Statement.h"

#include "platform/data/DataError.h"
#include "platform/data/EngineError.h"

namespace data {

TStatement::TStatement(sqlite3* db, std::string_view sql) : db_(db)
{
    const char* tail = nullptr;
    // prepare_v2 compiles only the first statement and points tail just past it, which the check
    // below inspects.
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        // Fail throws, so the handle is finalized first or it would leak; finalizing a null handle
        // is harmless.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        Fail(rc);
    }
    // SQLite reports success with no statement when the text holds only blanks or comments.
    if (stmt_ == nullptr) // nothing but blanks
        throw EADOError("Příkaz SQL je prázdný.");
    // One statement only: what follows it may be blanks and semicolons.
    for (const char* p = tail; p != nullptr && p < sql.data() + sql.size(); ++p)
        if (*p != ' ' && *p != ';' && *p != '\r' && *p != '\n' && *p != '\t') {
            // Reached by a second statement, as in "SELECT 1; SELECT 2", or by a trailing "--"
            // comment; "SELECT 1; ;" passes.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw EADOError("Za koncem příkazu SQL následují další znaky.");
        }
}

TStatement& TStatement::operator=(TStatement&& other) noexcept
{
    if (this != &other) {
        // The self-move guard keeps this from finalizing the very handle it would then keep.
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

void TStatement::Fail(int resultCode) const
{
    // Extended result codes keep the primary code in the low byte, so a detailed corruption code
    // still selects EADONotADatabase.
    const int primary = resultCode & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw EADONotADatabase(EngineErrorText(db_, resultCode));
    throw EADOError(EngineErrorText(db_, resultCode));
}

void TStatement::Bind(int index, const Variant& value)
{
    int rc = SQLITE_OK;
    switch (value.VarType()) {
    case varNull: rc = sqlite3_bind_null(stmt_, index); break;
    case varInteger: rc = sqlite3_bind_int64(stmt_, index, value.AsInt64()); break;
    case varBoolean: rc = sqlite3_bind_int(stmt_, index, value.AsBoolean() ? 1 : 0); break;
    case varDouble:
    case varDate: rc = sqlite3_bind_double(stmt_, index, value.AsFloat()); break;
    case varString: {
        const std::string text = value.AsString();
        // SQLITE_TRANSIENT makes SQLite copy the text, since the local string dies at the end of
        // this block.
        rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        Fail(rc);
}

void TStatement::BindStored(int index, const sqlite3_value* value)
{
    if (const int rc = sqlite3_bind_value(stmt_, index, value); rc != SQLITE_OK)
        Fail(rc);
}

bool TStatement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement's own error; reset keeps the statement usable.
    const std::string message = EngineErrorText(db_, rc);
    // The message is read first, then the reset leaves the statement ready to run again.
    sqlite3_reset(stmt_);
    throw EADOError(message);
}

void TStatement::Run()
{
    // Any rows produced are stepped past and discarded.
    while (Step()) {
    }
}

std::string QuoteName(std::string_view name)
{
    // Quotes are doubled: my"col becomes "my""col".
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace data
