// areadb: builds a read-only SQLite database from a checked-in CSV source.
//
//   areadb areas     <areas.csv>     <area.db>
//   areadb bank-bins <bank_bins.csv> <bank_card_bin.db>
//
// The CSV has a header line; lines starting with '#' and empty lines are skipped; a field may be
// double-quoted ("" inside stands for one quote). The database is written to a temporary file in
// one transaction and renamed over the target only when every row went in.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// One output table: its SQL and how each CSV row fills the insert's placeholders. The CSV fields
// bind first, one per letter of kinds, then the constants take the next placeholders, so
// kinds.size() plus constants.size() must equal the insert's placeholder count.
struct Table
{
    const char *create;
    const char *insert;
    // Column kinds in CSV order: 'i' integer, 't' text.
    std::string kinds;
    // Values added after the CSV columns (as integers), for columns the source does not carry.
    std::vector<long long> constants;
};

// The five CSV fields fill area_id, parent_id, area_name, py_name and area_type in the insert's
// column order; the two constants then fill zipcode with 1 and special with 0 on every row.
const Table kAreas{
    "create TABLE if not EXISTS areas (area_id integer,parent_id integer,area_name VARCHAR,py_name VARCHAR,"
    "zipcode integer, area_type integer, special integer)",
    "INSERT INTO areas (area_id, parent_id, area_name, py_name, area_type, zipcode, special) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)",
    "iitti",
    {1, 0},
};

const Table kBankBins{
    "CREATE TABLE bank_card_bin (card_bin VARCHAR, bank_name VARCHAR)",
    "INSERT INTO bank_card_bin (card_bin, bank_name) VALUES (?, ?)",
    "tt",
    {},
};

// Splits on commas outside quotes. A quote switches quoting on anywhere in a field, and nothing is
// trimmed. Example: a,"b,""c""" gives a and b,"c". An empty line gives one empty field, and a
// trailing comma adds an empty last field, so fill's count check sees both.
std::vector<std::string> splitCsvLine(const std::string &line)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote, and the index skips its second
            // half.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so it is pushed here.
    fields.push_back(field);
    return fields;
}

// Accepts only text that is wholly an integer. stoll stops at the first non-digit, so "12a" parses
// 12 with used 2 and is refused. Empty or out-of-range text throws and gives false.
bool parseInteger(const std::string &text, long long &value)
{
    try {
        size_t used = 0;
        value = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// Runs SQL that returns no rows. On failure it prints the library's message with the statement and
// frees the message that sqlite3_exec allocated.
bool exec(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::cerr << "areadb: " << (message ? message : "error") << " in: " << sql << "\n";
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Creates the table, then inserts every data row inside one transaction. It returns true only when
// COMMIT succeeds; a bad row, or no rows at all, rolls back and returns false.
bool fill(sqlite3 *db, const Table &table, std::istream &in, const std::string &source)
{
    if (!exec(db, table.create) || !exec(db, "BEGIN"))
        return false;
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v2(db, table.insert, -1, &insert, nullptr) != SQLITE_OK) {
        std::cerr << "areadb: " << sqlite3_errmsg(db) << "\n";
        return false;
    }
    std::string line;
    int lineNumber = 0;
    int rows = 0;
    bool header = true;
    bool ok = true;
    while (ok && std::getline(in, line)) {
        ++lineNumber;
        // Dropping a trailing CR lets CRLF files parse the same as LF files.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank and comment lines are skipped before the header check, so comments may come before
        // the header.
        if (line.empty() || line[0] == '#')
            continue;
        if (header) {
            header = false;
            continue;
        }
        const std::vector<std::string> fields = splitCsvLine(line);
        // The expected count comes from kinds alone, because the constants are not in the CSV.
        if (fields.size() != table.kinds.size()) {
            std::cerr << source << ":" << lineNumber << ": expected " << table.kinds.size() << " fields, found "
                      << fields.size() << "\n";
            ok = false;
            break;
        }
        // Reset and clear the previous row's bindings before binding this row.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        // SQLite placeholders start at 1, and index keeps counting past the CSV fields for the
        // constants. Example: areas binds fields 1 to 5, then constants 6 and 7.
        int index = 1;
        for (size_t i = 0; i < fields.size() && ok; ++i, ++index) {
            if (table.kinds[i] == 'i') {
                long long value = 0;
                if (!parseInteger(fields[i], value)) {
                    std::cerr << source << ":" << lineNumber << ": field " << i + 1 << " is not an integer\n";
                    ok = false;
                }
                sqlite3_bind_int64(insert, index, value);
            } else {
                // SQLITE_TRANSIENT makes SQLite copy the text, since fields is destroyed after
                // this iteration.
                sqlite3_bind_text(insert, index, fields[i].c_str(), int(fields[i].size()), SQLITE_TRANSIENT);
            }
        }
        for (long long constant : table.constants)
            sqlite3_bind_int64(insert, index++, constant);
        // The step is skipped when a field failed to parse, so a partly bound row never goes in.
        if (ok && sqlite3_step(insert) != SQLITE_DONE) {
            std::cerr << source << ":" << lineNumber << ": " << sqlite3_errmsg(db) << "\n";
            ok = false;
        }
        ++rows;
    }
    sqlite3_finalize(insert);
    // A source with only a header is also a failure, so an empty database never replaces the
    // target.
    if (!ok || rows == 0) {
        if (rows == 0)
            std::cerr << source << ": no rows\n";
        exec(db, "ROLLBACK");
        return false;
    }
    return exec(db, "COMMIT");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: areadb areas|bank-bins <source.csv> <output.db>\n";
        return 2;
    }
    const std::string kind = argv[1];
    // Only "areas" and "bank-bins" are known; anything else exits with the usage code 2, like a
    // wrong argument count.
    const Table *table = kind == "areas" ? &kAreas : kind == "bank-bins" ? &kBankBins : nullptr;
    if (!table) {
        std::cerr << "areadb: unknown kind " << kind << "\n";
        return 2;
    }
    // Binary mode passes CR bytes through unchanged, and fill strips them itself.
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << "areadb: cannot read " << argv[2] << "\n";
        return 1;
    }
    const std::filesystem::path target = argv[3];
    // Writing beside the target leaves any existing target untouched until the rename. A leftover
    // from an earlier run is removed first, because the bank-bins CREATE TABLE has no IF NOT
    // EXISTS and would fail on an old table.
    const std::filesystem::path temporary = target.string() + ".tmp";
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);

    sqlite3 *db = nullptr;
    // The handle is closed even when opening fails, since sqlite3_open_v2 can return one with an
    // error.
    if (sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::cerr << "areadb: cannot create " << temporary << ": " << sqlite3_errmsg(db) << "\n";
        sqlite3_close(db);
        return 1;
    }
    const bool ok = fill(db, *table, in, argv[2]);
    // A failed close counts as a failure too. Either way the temporary file is deleted and the
    // exit code is 1.
    if (sqlite3_close(db) != SQLITE_OK || !ok) {
        std::filesystem::remove(temporary, ignored);
        return 1;
    }
    std::error_code error;
    // The rename moves the finished database into place. If it fails, the temporary file is
    // deleted so no half-state remains.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::cerr << "areadb: cannot replace " << target << ": " << error.message() << "\n";
        std::filesystem::remove(temporary, ignored);
        return 1;
    }
    return 0;
}
