/*
 * Turns tables into files of JSON lines and back. Writing renders every table in memory, then puts
 * the files in place one by one through a rename. Reading walks the catalog rather than the
 * folder, parses each file it finds line by line, and gathers problems in a list instead of
 * stopping at the first, so a table with bad lines still comes back with its good rows.
 */
#include "tools/tablegen/TableIo.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/tablegen/Catalog.h"

namespace tablegen {

namespace fs = std::filesystem;

bool TableToText(const Table& tab, std::string& out, std::string& err) {
  out.clear();
  for (size_t i = 0; i < tab.rows.size(); ++i) {
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    // ordered_json keeps columns in insertion order, where plain json would sort them by name.
    for (const auto& [col, value] : tab.rows[i].cols) obj[col] = value;
    try {
      // Indent -1 keeps a row on one line, and line breaks inside values are escaped. Strict makes
      // invalid UTF-8 throw instead of being replaced.
      out += obj.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    } catch (const nlohmann::json::exception& e) {
      err = tab.name + " row " + std::to_string(i + 1) + ": " + e.what();
      return false;
    }
    out += '\n';
  }
  return true;
}

bool WriteTables(const TableSet& t, const std::string& dir, std::string& err) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    err = "cannot create " + dir + ": " + ec.message();
    return false;
  }
  // Render everything first, so a bad value leaves the folder untouched.
  std::vector<std::pair<fs::path, std::string>> files;
  for (const auto& [name, tab] : t) {
    std::string text;
    if (!TableToText(tab, text, err)) return false;
    files.emplace_back(fs::path(dir) / (name + ".jsonl"), std::move(text));
  }
  for (const auto& [path, text] : files) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
      // The block closes the stream before the rename, since Windows may refuse to rename an open
      // file.
      std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
      f.write(text.data(), static_cast<std::streamsize>(text.size()));
      f.flush();
      if (!f) {
        err = "cannot write " + tmp.string();
        fs::remove(tmp, ec);
        return false;
      }
    }
    // Replaces an existing file. If this fails partway through the set, the tables renamed earlier
    // keep their new content.
    fs::rename(tmp, path, ec);
    if (ec) {
      err = "cannot replace " + path.string() + ": " + ec.message();
      fs::remove(tmp, ec);
      return false;
    }
  }
  return true;
}

bool ParseTable(const std::string& name, const std::string& fileLabel, const std::string& text, Table& out,
                std::vector<std::string>& errors) {
  const TableSpec* spec = FindSpec(name);
  out = Table{};
  out.name = name;
  out.keyColumn = spec ? spec->keyColumn : "";
  out.loaded = spec ? spec->loaded : true;
  if (!spec) {
    errors.push_back(fileLabel + ": not a known table");
    return false;
  }
  // The list may already hold other tables' errors, so success means that it did not grow.
  size_t before = errors.size();
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) {
      // lineNo still counts the finished lines, hence the + 1. The unfinished line is parsed all
      // the same.
      errors.push_back(fileLabel + ":" + std::to_string(lineNo + 1) + ": last line has no line end");
      end = text.size();
    }
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    std::string where = fileLabel + ":" + std::to_string(lineNo) + ": ";
    if (line.empty()) {
      errors.push_back(where + "empty line");
      continue;
    }
    // With exceptions off, bad JSON yields a discarded value, so the loop can go on to the next
    // line.
    nlohmann::ordered_json obj = nlohmann::ordered_json::parse(line, nullptr, false);
    if (obj.is_discarded()) {
      errors.push_back(where + "not valid JSON");
      continue;
    }
    if (!obj.is_object()) {
      errors.push_back(where + "not a JSON object");
      continue;
    }
    Row row;
    bool ok = true;
    for (const auto& [col, value] : obj.items()) {
      if (!value.is_string()) {
        errors.push_back(where + "value of " + col + " is not a string");
        ok = false;
        break;
      }
      row.cols.emplace_back(col, value.get<std::string>());
    }
    if (ok) out.rows.push_back(std::move(row));
  }
  return errors.size() == before;
}

bool ReadTables(const std::string& dir, TableSet& out, std::vector<std::string>& errors,
                std::vector<std::string>* missing) {
  out.clear();
  size_t before = errors.size();
  for (const TableSpec& spec : TableCatalog()) {
    fs::path path = fs::path(dir) / (spec.name + ".jsonl");
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      if (missing) missing->push_back(spec.name);
      continue;
    }
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    // True when the file did not open. An empty file sets the fail bit on ss, not on f, and
    // becomes a table with no rows.
    if (!f) {
      errors.push_back(path.string() + ": cannot read");
      continue;
    }
    Table tab;
    ParseTable(spec.name, path.string(), ss.str(), tab, errors);
    out[spec.name] = std::move(tab);
  }
  return errors.size() == before;
}

}  // namespace tablegen
