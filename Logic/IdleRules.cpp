/*
 * Answers how far the player has got in the chapter list and works out the idle drop count with
 * its countdown. Each chapter entry holds two progress texts: Easy serves difficulty 1 and
 * NormalAndHard the higher ones. Such a text is a flag, "0" or "1", or a code in the form
 * ComboLevelInfo builds, which DigitsOf takes apart. Most lookups go through ChapterEntryOf, but
 * the easy frontier and FrontierChapter read the last entry of the list.
 */
#include "Logic/IdleRules.h"

#include <cmath>

#include "Common/functions.h"
#include "Logic/GameDataManager.h"
#include "host/NumberText.h"

namespace game {

namespace {

// Difficulty and section digits of a track's text; nothing for "0", "1" or a short text.
struct Digits {
  int64_t d = 0, s = 0;
};
std::optional<Digits> DigitsOf(const std::string& code) {
  if (code.size() < 3) return std::nullopt;
  auto d = GameDataManager::GetChapterNum(Value(code), 2);
  auto s = GameDataManager::GetChapterNum(Value(code), 3);
  if (!d || !s) return std::nullopt;
  return Digits{*d, *s};
}

}  // namespace

std::string ComboLevelInfo(int64_t chapter, int64_t difficulty, int64_t section) {
  return host::NumberText(chapter) + host::NumberText(difficulty) + host::NumberText(section);
}

// The pointer is borrowed from the list and is valid only while the list keeps that entry. Null
// entries are skipped.
const ChapterEntry* ChapterEntryOf(const ChapterList& chapters, int64_t c) {
  // Entry c is chapter c; the entry's own number decides when the list has gaps.
  if (c >= 1 && static_cast<size_t>(c) <= chapters.size()) {
    const auto& e = chapters[static_cast<size_t>(c - 1)];
    if (e && (*e)[ChapterEntry::Chapter].i64() == c) return e.get();
  }
  for (const auto& e : chapters)
    if (e && (*e)[ChapterEntry::Chapter].i64() == c) return e.get();
  return nullptr;
}

bool CurLevelIsOpen(const ChapterList& chapters, int64_t c, int64_t d, int64_t s) {
  const ChapterEntry* e = ChapterEntryOf(chapters, c);
  if (!e) return false;
  if (d == 1) {
    const std::string easy = (*e)[ChapterEntry::Easy].text();
    if (easy == "1") return true;
    auto dg = DigitsOf(easy);
    // The comparison is strict: with the track at section 3, section 2 passes and section 3 does
    // not. IsFrontier recognises the section the track stands on.
    return dg && dg->s > s;
  }
  const std::string nh = (*e)[ChapterEntry::NormalAndHard].text();
  if (nh == "1") return true;
  if (nh == "0") return false;
  auto dg = DigitsOf(nh);
  // Weighting difficulty by ten compares it before the section, as long as sections stay below 10.
  // A track at difficulty 2, section 4 is 24: difficulty 2, section 3 (23) passes, and difficulty
  // 3, section 1 (31) does not.
  return dg && dg->d * 10 + dg->s > d * 10 + s;
}

bool CurDiffIsOpen(const ChapterList& chapters, int64_t c, int64_t d) {
  const ChapterEntry* e = ChapterEntryOf(chapters, c);
  if (!e) return false;
  if (d == 1) return (*e)[ChapterEntry::Easy].text() == "1";
  const std::string nh = (*e)[ChapterEntry::NormalAndHard].text();
  if (nh == "1") return true;
  if (nh == "0") return false;
  auto dg = DigitsOf(nh);
  return dg && dg->d > d;
}

std::string GetLastSectionDiff(const ChapterList& chapters, int64_t effectiveChapter, int64_t d) {
  // Easy ignores effectiveChapter and takes the last entry. IsFrontier still tells chapters apart,
  // because the code it compares contains the chapter number.
  if (d == 1) {
    if (chapters.empty() || !chapters.back()) return {};
    return (*chapters.back())[ChapterEntry::Easy].text();
  }
  const ChapterEntry* e = ChapterEntryOf(chapters, effectiveChapter);
  return e ? (*e)[ChapterEntry::NormalAndHard].text() : std::string();
}

bool IsFrontier(const ChapterList& chapters, int64_t c, int64_t d, int64_t s) {
  return GetLastSectionDiff(chapters, c, d) == ComboLevelInfo(c, d, s);
}

int64_t FrontierChapter(const ChapterList& chapters) {
  if (chapters.empty() || !chapters.back()) return 0;
  return GameDataManager::GetChapterNum((*chapters.back())[ChapterEntry::Easy], 1).value_or(0);
}

int64_t SavedChapter(const std::optional<std::string>& saved) {
  if (!saved) return 0;
  const std::string t = Trim(*saved);
  if (t.empty()) return 0;
  return GameDataManager::GetChapterNum(Value(t), 1).value_or(0);
}

std::string StripBold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // compare clips at the end of the text, so a tail shorter than three characters is simply
    // copied. "[b]Hi[-]" becomes "Hi"; each "[-]" goes, whichever tag it closes.
    if (text.compare(i, 3, "[b]") == 0) {
      i += 3;
    } else if (text.compare(i, 3, "[-]") == 0) {
      i += 3;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string Duration(double seconds) { return GetSecondToMinute(std::floor(seconds)); }

// The first drop waits p1 and later ones p. With ftime 600, itemFreq 300, rewardRun 1300, isFirst
// 0 and no vip, n is 1 + floor(700 / 300) = 3, and 100 seconds into the next interval leave 200.
// With vip the waits are 450 and 225, giving n = 4 and 50 seconds left.
DropCount CountDrops(double ftime, double itemFreq, bool vip, double rewardRun, double isFirst, int64_t cap) {
  DropCount out;
  const double p1 = vip ? std::floor(ftime * 0.75) : ftime;
  const double p = vip ? itemFreq * 0.75 : itemFreq;
  const double r = rewardRun;
  // A table without a regular interval would divide by zero: no later drops.
  auto whole = [](double x, double y) -> int64_t {
    return y > 0 ? host::IntegerOf<int64_t>(std::floor(x / y)).value_or(0) : 0;
  };
  // A nonzero isFirst skips the longer first wait, so the whole run is divided by p.
  if (isFirst != 0) {
    out.n = whole(r, p);
    out.interval = p;
    out.into = r;
  } else if (r >= p1) {
    out.n = 1 + whole(r - p1, p);
    out.interval = p;
    out.into = r - p1;
  } else {
    out.n = 0;
    out.interval = p1;
    out.into = r;
  }
  // Only the label is held to cap; out.n keeps the uncapped count.
  if (out.n < cap) {
    out.label = host::NumberText(out.n) + "/" + host::NumberText(cap);
    const double left = out.interval > 0 ? out.interval - std::fmod(out.into, out.interval) : 0;
    out.countdown = Duration(left);
  } else {
    out.label = host::NumberText(cap) + "/" + host::NumberText(cap);
    out.countdown = "0:00:00";
  }
  return out;
}

}  // namespace game
