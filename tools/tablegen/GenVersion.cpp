// The version table: the update prompt of each distribution channel. Shipped
// with the client but never read by it.
#include "tools/tablegen/ContentRows.h"
#include "tools/tablegen/Generators.h"

namespace tablegen {

void GenVersionTable(TableSet& t, Rng& rng) {
  (void)rng;
  using namespace content;
  Table& tab = NewTable(t, "Excel_Version", "channelID", false);
  for (int ch = 0; ch <= 6; ++ch)
    AddRow(tab, {{"channelID", N(ch)}, {"versionID", "2001"}, {"msg", ch == 0 ? "Vantrel更新" : "请更新版本"}});
}

void CheckVersionTable(const TableSet& t, Violations& v) {
  using namespace content;
  Checker c(t, v);
  const Table* tab = c.Expect("Excel_Version", "channelID", false);
  if (!tab) return;
  c.ExpectKeys(*tab, {0, 1, 2, 3, 4, 5, 6});
  for (const Row& r : tab->rows) {
    c.Is(*tab, r, "versionID", "2001");
    c.Is(*tab, r, "msg", CellOr(r, "channelID") == "0" ? "Vantrel更新" : "请更新版本");
  }
}

}  // namespace tablegen
