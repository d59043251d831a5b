// Where the tables live in "Mavrin.dat": sections, keys, defaults and read capacity.
#pragma once

#include <string>

namespace scores {

inline constexpr const char* kScoreFileName = "Mavrin.dat";
inline constexpr const char* kRankDefault = "2000,,Velmo";   // a missing record when ranking
inline constexpr const char* kViewDefault = "Null";          // a missing record when shown
inline constexpr int kRecordCapacity = 999;                  // bytes, so values up to 998

// sizeMode 0..2 = small, medium, large board.
inline std::string scoreSection(int sizeMode) { return "Score" + std::to_string(sizeMode + 1); }
inline std::string timeSection(int sizeMode) { return "Time" + std::to_string(sizeMode + 1); }
// rank 1..5
inline std::string rankKey(int rank) { return "No" + std::to_string(rank); }

}  // namespace scores
