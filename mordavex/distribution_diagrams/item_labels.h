#pragma once
// The entries of the element and support lists of the distribution windows and the reading of
// what the user typed or picked there. No Qt.
//
// A list entry is a label: a blank, the item's position n, "-" and the item's identity (the end
// node pair "IIIJJJ" of an element, the support code of a support). A label names its item by
// the number in front of its first "-"; a text without a "-" after its first character is a
// typed number.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mordavex/distribution_diagrams/stage_results.h"

namespace molva::mordavex::distribution {

// A typed whole number: blanks around it allowed, any number form the input boxes accept,
// rounded to the nearest whole number with halves to the even neighbour, a 16-bit value.
// nullopt for an empty text, a text that is not a number or lies outside the 16-bit range.
std::optional<int> wholeNumber(std::string_view text);

// The parts of a list text with the blanks in front dropped. A "-" after the first character
// makes it a label: `number` is the text in front of the first such "-", `rest` what follows
// it. Otherwise `number` is the whole text and there is no rest.
struct ItemText {
    std::string number;
    std::optional<std::string> rest;
};
ItemText splitItemText(std::string_view text);

// The element number a list text names: the label's own number, or a typed number.
std::optional<int> elementNumberOf(std::string_view text);

// Element n of the key list, e.g. " 12-003004"; nullopt when the whole part of key × 1000000
// has fewer than four or more than six digits (node numbers that a label cannot show).
std::optional<std::string> elementLabel(int n, double key);

// Support row i of the header, e.g. " 1-5.0200", " 12-130.0302": the code rounded to four
// decimals in its shortest form, "00" added when its type is 0 so that it always ends in the
// direction's and the type's two digits. std::invalid_argument for a code that cannot be
// decoded (parts beyond 16 bits, not finite).
std::string supportLabel(int i, double code);

// The support place a support list text names. A label names the code that follows its "-"
// (at most 15 characters of it); a typed position k names the code of labels[k], where
// labels[0] is the empty text, which names code 0, the place (0, 0, 0) that never holds a
// value. nullopt for a position outside the labels or a code text that is not a number or
// cannot be decoded. Whether the place lies inside the table is the caller's test.
std::optional<SupportPlace> supportPlaceOf(std::string_view text, const std::vector<std::string>& labels);

}  // namespace molva::mordavex::distribution
