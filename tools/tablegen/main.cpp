// Table generator: builds the configuration tables, checks them, and writes
// them under Excel/ only when every check passes.
//
//   tablegen [--out DIR] [--partial]     generate, check, write (DIR defaults to ./Excel)
//   tablegen --check-only [--out DIR] [--partial]
//                                        check the files already under DIR
//
// --partial accepts an unfinished set: tables that no module produces yet are
// listed but do not fail the run.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/tablegen/Catalog.h"
#include "tools/tablegen/Generate.h"
#include "tools/tablegen/Generators.h"
#include "tools/tablegen/TableIo.h"

using namespace tablegen;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: tablegen [--out DIR] [--check-only] [--partial]\n");
  return 2;
}

// Prints the violations; true when any of them fails the run.
bool Report(const Violations& v, bool partial) {
  size_t missing = 0, fatal = 0;
  for (const std::string& line : v) {
    bool isMissing = line.rfind(kMissingTablePrefix, 0) == 0;
    if (isMissing) ++missing;
    if (isMissing && partial) {
      std::fprintf(stderr, "note: %s\n", line.c_str());
    } else {
      ++fatal;
      std::fprintf(stderr, "violation: %s\n", line.c_str());
    }
  }
  if (missing) std::fprintf(stderr, "%zu of 51 tables missing\n", missing);
  return fatal > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "Excel";
  bool checkOnly = false, partial = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--check-only")) {
      checkOnly = true;
    } else if (!std::strcmp(argv[i], "--partial")) {
      partial = true;
    } else {
      return Usage();
    }
  }

  if (checkOnly) {
    TableSet t;
    std::vector<std::string> errors;
    ReadTables(out, t, errors);
    for (const auto& e : errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    bool bad = Report(CheckAll(t), partial) || !errors.empty();
    std::fprintf(stderr, bad ? "check failed\n" : "all tables pass\n");
    return bad ? 1 : 0;
  }

  TableSet t = GenerateAll();
  if (Report(CheckAll(t), partial)) {
    std::fprintf(stderr, "nothing written\n");
    return 1;
  }
  std::string err;
  if (!WriteTables(t, out, err)) {
    std::fprintf(stderr, "error: %s\n", err.c_str());
    return 1;
  }
  size_t rows = 0;
  for (const auto& [name, tab] : t) rows += tab.rows.size();
  std::printf("wrote %zu tables, %zu rows, to %s\n", t.size(), rows, out.c_str());
  return 0;
}
