// Deal numbers that name their board size, and the size of a number that names none.
#include "dealnumber.h"

#include "sizemode.h"

namespace tiles {

namespace {

// Turns a deal number and its size into the eleven-digit text the player sees, and reads typed
// text back. Parsing trims blanks, lets the length alone choose between the two forms, and sends
// both through the same digit check. A number typed without a size comes back with none, and
// earlierNumberSize can then choose one from the records.
constexpr std::size_t kNumberDigits = 10;

std::string_view withoutBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One to ten decimal digits up to 4294967295.
std::optional<std::uint32_t> numberOf(std::string_view digits)
{
    if (digits.empty() || digits.size() > kNumberDigits)
        return std::nullopt;
    // Ten digits reach 9999999999, which overflows 32 bits but not this type, so the limit can be
    // tested after the loop.
    unsigned long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<std::uint32_t>(n);
}

} // namespace

std::string dealNumberText(const DealNumber& deal)
{
    const std::string number = std::to_string(deal.number);
    // A 32-bit number has at most ten digits, so the zero count cannot go below zero. Number 42 at
    // size 0 gives "10000000042".
    return std::to_string(normalSizeMode(deal.sizeMode) + 1) + std::string(kNumberDigits - number.size(), '0') + number;
}

std::optional<TypedDealNumber> parseDealNumber(std::string_view text)
{
    const std::string_view t = withoutBlanks(text);
    if (t.size() == kNumberDigits + 1) {
        if (t.front() < '1' || t.front() > '3')
            return std::nullopt;
        const auto number = numberOf(t.substr(1));
        if (!number)
            return std::nullopt;
        return TypedDealNumber{*number, t.front() - '1'};
    }
    const auto number = numberOf(t);
    if (!number)
        return std::nullopt;
    return TypedDealNumber{*number, std::nullopt};
}

int earlierNumberSize(const std::array<DealSeen, 3>& seen, int selectedSize)
{
    const int selected = normalSizeMode(selectedSize);
    // The stronger level is tried at every size first: with size 0 Dealt and the selected size 2
    // only Replayed, the answer is 0.
    for (const DealSeen level : {DealSeen::Dealt, DealSeen::Replayed}) {
        if (seen[static_cast<std::size_t>(selected)] == level)
            return selected;
        for (int s = Small; s <= Large; ++s)
            if (seen[static_cast<std::size_t>(s)] == level)
                return s;
    }
    return selected;
}

} // namespace tiles
