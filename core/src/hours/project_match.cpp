#include "brixel/hours/project_match.hpp"

#include <algorithm>

#include "brixel/text/js_number.hpp"

namespace brixel::hours {

namespace {

// UTF-8 -> code points; a broken byte stands for itself.
std::u32string codePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (i + extra >= s.size()) extra = 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

// Lower case for ASCII, Latin-1 and Latin Extended-A, which covers German site names.
char32_t lower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x17F && c % 2 == 0 && c != 0x130 && c != 0x138) return c + 1;
  return c;
}

std::u32string normalized(std::string_view s) {
  std::u32string out = codePoints(text::trim(s));
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

std::size_t distance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::size_t levenshtein(std::string_view a, std::string_view b) { return distance(codePoints(a), codePoints(b)); }

std::optional<ProjectMatch> findBestProjectMatch(std::string_view text, const std::vector<ProjectCandidate>& projects,
                                                 double threshold) {
  std::u32string wanted = normalized(text);
  if (wanted.empty()) return std::nullopt;
  std::optional<ProjectMatch> best;
  for (const auto& project : projects) {
    std::u32string name = normalized(project.name);
    if (name.empty()) continue;
    double score;
    if (name.find(wanted) != std::u32string::npos || wanted.find(name) != std::u32string::npos) {
      score = CONTAINMENT_SCORE;
    } else {
      double longer = static_cast<double>(std::max<std::size_t>({wanted.size(), name.size(), 1}));
      score = 1.0 - static_cast<double>(distance(wanted, name)) / longer;
    }
    if (score >= threshold && (!best || score > best->score)) best = ProjectMatch{project.id, project.name, score};
  }
  return best;
}

}  // namespace brixel::hours
