/*
 * Orders picture names and sorts dated pictures. naturalCompare walks both names side by side,
 * comparing letters with ASCII case folded and handing each pair of digit runs to compareNumbers,
 * which moves both indexes past the digits. naturalLess turns that into a strict less-than by
 * letting listingOrderLess decide between names it calls equal. sortByDate orders by time first,
 * puts pictures without a time last, and settles equal times with naturalLess.
 */
#include "collect/picture_order.h"

#include "collect/directory_listing.h"

#include <algorithm>

namespace vistrel {

namespace {

bool isDigit(char letter) {
    return letter >= '0' && letter <= '9';
}

char foldCase(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// <0, 0 or >0 as the number starting at left[i] compares with the one at right[j]; both
// indexes end after their digits.
int compareNumbers(std::string_view left, std::size_t& i, std::string_view right, std::size_t& j) {
    // Leading zeros are skipped, so "007" and "7" compare equal here and the listing order decides
    // later.
    while (i < left.size() && left[i] == '0') {
        ++i;
    }
    while (j < right.size() && right[j] == '0') {
        ++j;
    }
    const std::size_t leftStart = i;
    const std::size_t rightStart = j;
    while (i < left.size() && isDigit(left[i])) {
        ++i;
    }
    while (j < right.size() && isDigit(right[j])) {
        ++j;
    }
    const std::size_t leftLength = i - leftStart;
    const std::size_t rightLength = j - rightStart;
    // With zeros gone, a longer run is the bigger number, so "pic 2" against "pic 10" gives
    // lengths 1 and 2 and returns -1. Runs of equal length compare digit by digit, which matches
    // numeric order without converting, so no run is too long to compare.
    if (leftLength != rightLength) {
        return leftLength < rightLength ? -1 : 1;
    }
    return left.substr(leftStart, leftLength).compare(right.substr(rightStart, rightLength));
}

int naturalCompare(std::string_view left, std::string_view right) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            if (const int order = compareNumbers(left, i, right, j); order != 0) {
                return order;
            }
            // No increment here, since compareNumbers has already moved i and j past both numbers.
            continue;
        }
        const auto a = static_cast<unsigned char>(foldCase(left[i]));
        const auto b = static_cast<unsigned char>(foldCase(right[j]));
        if (a != b) {
            return a < b ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // The loop ends when one name runs out, so the one with characters left is the longer: "a"
    // sorts before "a1".
    if (i < left.size()) {
        return 1;
    }
    return j < right.size() ? -1 : 0;
}

} // namespace

bool naturalLess(std::string_view left, std::string_view right) {
    const int order = naturalCompare(left, right);
    // Names naturally equal, such as "IMG01" and "img1", still get a fixed order from
    // listingOrderLess.
    return order != 0 ? order < 0 : listingOrderLess(left, right);
}

void sortByDate(std::vector<DatedName>& pictures) {
    std::sort(pictures.begin(), pictures.end(), [](const DatedName& left, const DatedName& right) {
        if (left.time != right.time) {
            // Exactly one of the two has a time, and that one goes first.
            if (!left.time || !right.time) {
                return left.time.has_value();
            }
            return *left.time < *right.time;
        }
        return naturalLess(left.name, right.name);
    });
}

} // namespace vistrel
