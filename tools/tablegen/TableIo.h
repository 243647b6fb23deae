#pragma once
// Table files: one file per table under the data folder, named after the table
// with ".jsonl", one row per line as a JSON object of text values in column
// order. Writing is deterministic (same tables, same bytes).
#include <string>
#include <vector>

#include "tools/tablegen/Table.h"

namespace tablegen {

// The bytes of one table's file. Fails (false, reason in err) when a value is
// not valid UTF-8.
bool TableToText(const Table& tab, std::string& out, std::string& err);

// Writes every table of the set as <dir>/<name>.jsonl (creating dir), each file
// through a temporary file renamed into place. False with the reason on failure.
bool WriteTables(const TableSet& t, const std::string& dir, std::string& err);

// Parses one table's file text; key column and loaded flag come from the
// catalog. Each problem is one line naming the file and line number.
bool ParseTable(const std::string& name, const std::string& fileLabel, const std::string& text, Table& out,
                std::vector<std::string>& errors);

// Reads every catalogued table present under dir. A missing file is reported in
// missing (not an error); unreadable or malformed files go to errors.
bool ReadTables(const std::string& dir, TableSet& out, std::vector<std::string>& errors,
                std::vector<std::string>* missing = nullptr);

}  // namespace tablegen
