// The texts the High Score window shows: the two tables and the "No.6" caption.
#pragma once

#include "highscorelists.h"

#include <string>

namespace scores {

// A table label: "  Score  < Lebel N >" (or "  Time  < Lebel N >"), then per rank CR,
// five spaces, the value, five spaces, the name, and a closing CR. A points value is
// trimmed and padded with "0" to 5 characters, a time value padded untrimmed to 4; a value
// that does not begin with a number (e.g. "Null" of a missing key) is shown as it is read.
// Only the ASCII of a record is looked at, so the records may be in any encoding that keeps
// ASCII as it is; the window hands in the decoded text of each record.
std::string tableText(bool points, int sizeNumber, const Table& records);

// The caption of the view form after a cleared game that entered neither table.
std::string noSixCaption(long long score, long long seconds);

}  // namespace scores
