/*
 * Wraps one prepared SQLite statement whose handle the deleter finalizes when it is replaced or
 * destroyed. Prepare compiles a single statement; callers bind by 1-based index, call Next or Run,
 * read 0-based columns, then Reset before reuse, which CStatementScope does on scope exit.
 */
#include "store/sqlite_statement.h"

#include <cctype>

#include <sqlite3.h>

#include "store/sqlite_database.h"

void CSqliteStatement::Finalizer::operator()(sqlite3_stmt* handle) const
{
    sqlite3_finalize(handle);
}

CSqliteStatement::~CSqliteStatement() = default;

bool CSqliteStatement::Prepare(const CSqliteDatabase& database, std::string_view sql)
{
    // Drops any earlier statement first, so a failed Prepare leaves the object unprepared rather
    // than holding the old SQL.
    m_handle.reset();
    if (!database.IsOpen())
        return false;
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement is meant to be kept and reused.
    const int result = sqlite3_prepare_v3(database.Handle(), sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &raw, &tail);
    // Ownership is taken before the checks so that every return path below finalizes the handle.
    m_handle.reset(raw);
    if (result != SQLITE_OK || raw == nullptr)
    {
        m_handle.reset();
        return false;
    }
    // A second statement in the text would silently never run.
    for (; tail != nullptr && tail < sql.data() + sql.size(); ++tail)
        if (*tail != ';' && !std::isspace(static_cast<unsigned char>(*tail)))
        {
            m_handle.reset();
            return false;
        }
    return true;
}

void CSqliteStatement::Reset()
{
    if (!m_handle)
        return;
    // Resetting ends the current step, and clearing the bindings sets every parameter to NULL, so
    // a later use that skips a Bind gets NULL rather than the previous value.
    sqlite3_reset(m_handle.get());
    sqlite3_clear_bindings(m_handle.get());
}

bool CSqliteStatement::BindInt(int index, int64_t value)
{
    return m_handle && sqlite3_bind_int64(m_handle.get(), index, value) == SQLITE_OK;
}

bool CSqliteStatement::BindDouble(int index, double value)
{
    return m_handle && sqlite3_bind_double(m_handle.get(), index, value) == SQLITE_OK;
}

bool CSqliteStatement::BindText(int index, std::string_view utf8)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may point at a temporary that dies
    // right after the call.
    return m_handle && sqlite3_bind_text64(m_handle.get(), index, utf8.data(), utf8.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8) == SQLITE_OK;
}

CSqliteStatement::Step CSqliteStatement::Next()
{
    if (!m_handle)
        return Step::Error;
    switch (sqlite3_step(m_handle.get()))
    {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    // Busy, constraint and every other result code land here.
    default:
        return Step::Error;
    }
}

bool CSqliteStatement::Run()
{
    Step step = Next();
    while (step == Step::Row)
        step = Next();
    return step == Step::Done;
}

int CSqliteStatement::ColumnCount() const
{
    return m_handle ? sqlite3_column_count(m_handle.get()) : 0;
}

int64_t CSqliteStatement::ColumnInt(int index) const
{
    return sqlite3_column_int64(m_handle.get(), index);
}

double CSqliteStatement::ColumnDouble(int index) const
{
    return sqlite3_column_double(m_handle.get(), index);
}

std::string CSqliteStatement::ColumnText(int index) const
{
    const unsigned char* text = sqlite3_column_text(m_handle.get(), index);
    if (text == nullptr)
        return {};
    // The byte count is read after sqlite3_column_text so it counts the UTF-8 form, and using it
    // instead of the terminator keeps any zero bytes inside the text.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(m_handle.get(), index)));
}

std::string CSqliteStatement::ColumnName(int index) const
{
    const char* name = m_handle ? sqlite3_column_name(m_handle.get(), index) : nullptr;
    return name ? name : "";
}

CSqliteStatement::Storage CSqliteStatement::ColumnStorage(int index) const
{
    switch (sqlite3_column_type(m_handle.get(), index))
    {
    case SQLITE_INTEGER:
        return Storage::Integer;
    case SQLITE_FLOAT:
        return Storage::Real;
    case SQLITE_TEXT:
        return Storage::Text;
    case SQLITE_BLOB:
        return Storage::Blob;
    default:
        return Storage::Null;
    }
}
