// Deal numbers that name their board size, as shown and typed, and the size of older numbers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tiles {

// One board for good: the number the deal draws its pieces and colours from, and the size it
// deals them on (the same number deals unrelated boards at different sizes).
struct DealNumber {
    std::uint32_t number = 0;
    int sizeMode = 0;

    bool operator==(const DealNumber&) const = default;
};

// The player reads and types the two as one decimal number of eleven digits: the size's digit
// (1 small, 2 medium, 3 large), then the number with ten digits, so 11110439622 is number
// 1110439622 on the small board. Numbers shown before they carried the size have at most ten
// digits, and any text of eleven digits was refused then: the two forms never meet.
std::string dealNumberText(const DealNumber& deal);

// A number as typed: its size only when it names one.
struct TypedDealNumber {
    std::uint32_t number = 0;
    std::optional<int> sizeMode;

    bool operator==(const TypedDealNumber&) const = default;
};

// Blanks (spaces, tabs) around are ignored. Eleven digits starting with 1, 2 or 3 and ending in
// a number up to 4294967295 name their size; one to ten digits up to 4294967295 are the earlier
// form. Nothing for any other text.
std::optional<TypedDealNumber> parseDealNumber(std::string_view text);

// What the records hold of a number of the earlier form at one size: no game, only games
// dealt again by the number, or a game the program dealt it for (the size it was drawn at).
enum class DealSeen : int { Never = 0, Replayed = 1, Dealt = 2 };

// The size a number of the earlier form is dealt at, from what is seen of it at each size: a
// size it was drawn at before one it was only dealt again at, the selected size first among
// equals and then the smallest; the selected size when no size has it on record.
int earlierNumberSize(const std::array<DealSeen, 3>& seen, int selectedSize);

} // namespace tiles
