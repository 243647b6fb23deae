#pragma once
// A plain second reading of a table file, line by line through nlohmann's
// parser, to hold the table reader's rows and cells against.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Logic/ExcelManager.h"

namespace excel_test {

// Rows in file order, each its cells in line order.
using RefRows = std::vector<std::vector<std::pair<std::string, std::string>>>;

inline RefRows ReferenceRows(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  RefRows rows;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    auto obj = nlohmann::ordered_json::parse(line);
    auto& row = rows.emplace_back();
    for (const auto& [k, v] : obj.items()) row.emplace_back(k, v.get<std::string>());
  }
  return rows;
}

// Every row and every cell of the loaded table equal the reference reading:
// the same rows in the same order, the same columns per row, each value
// byte for byte, the row key, and cells listed by first appearance of their
// column in the table.
inline void ExpectTableMatchesFile(const game::ExcelTable& tab, const std::string& path) {
  SCOPED_TRACE(path);
  const RefRows ref = ReferenceRows(path);
  ASSERT_EQ(tab.Size(), ref.size());
  std::map<std::string, size_t> firstSeen;  // column -> order of first appearance
  for (const auto& row : ref)
    for (const auto& cell : row) firstSeen.emplace(cell.first, firstSeen.size());
  for (size_t i = 0; i < ref.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const game::ExcelRow& row = tab.Rows()[i];
    auto want = ref[i];
    ASSERT_EQ(row.CellCount(), want.size());
    for (const auto& [col, value] : want) {
      auto got = row.Get(col);
      ASSERT_TRUE(got.has_value()) << col;
      EXPECT_EQ(*got, value) << col;
      if (col == tab.KeyColumn()) {
        EXPECT_EQ(row.Key(), value);
      }
    }
    std::stable_sort(want.begin(), want.end(),
                     [&](const auto& a, const auto& b) { return firstSeen[a.first] < firstSeen[b.first]; });
    for (size_t c = 0; c < want.size(); ++c) {
      EXPECT_EQ(row.CellColumn(c), want[c].first);
      EXPECT_EQ(row.CellValue(c), want[c].second);
    }
    EXPECT_EQ(tab.FindKey(row.Key()), &row);
  }
}

}  // namespace excel_test
