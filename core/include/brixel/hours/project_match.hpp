#pragma once
// Proposals of a project for a free-text site.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::hours {

struct ProjectCandidate {
  std::string id;
  std::string name;
};

struct ProjectMatch {
  std::string projectId;
  std::string projectName;
  double score = 0;  // 0..1
};

inline constexpr double DEFAULT_MATCH_THRESHOLD = 0.6;
inline constexpr double CONTAINMENT_SCORE = 0.85;

// Edit distance over Unicode code points.
std::size_t levenshtein(std::string_view a, std::string_view b);

// Lower-cased, trimmed texts; containment scores 0.85, else 1 - distance / longer length.
// The best score at or above the threshold wins; on equal scores the earlier project stays.
std::optional<ProjectMatch> findBestProjectMatch(std::string_view text, const std::vector<ProjectCandidate>& projects,
                                                 double threshold = DEFAULT_MATCH_THRESHOLD);

}  // namespace brixel::hours
