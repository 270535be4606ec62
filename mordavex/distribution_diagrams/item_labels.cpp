#include "mordavex/distribution_diagrams/item_labels.h"

#include <cmath>
#include <stdexcept>

#include "platform/text/errors.h"
#include "platform/text/numbers.h"

namespace molva::mordavex::distribution {

std::optional<int> wholeNumber(std::string_view text) {
    const auto value = text::tryParseNumber(text);
    if (!value) return std::nullopt;
    try {
        return text::toInt16(*value);
    } catch (const text::RangeError&) {
        return std::nullopt;
    }
}

ItemText splitItemText(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    const std::string_view t = start == std::string_view::npos ? std::string_view{} : text.substr(start);
    const std::size_t dash = t.size() > 1 ? t.find('-', 1) : std::string_view::npos;
    if (dash == std::string_view::npos) return {std::string(t), std::nullopt};
    return {std::string(t.substr(0, dash)), std::string(t.substr(dash + 1))};
}

std::optional<int> elementNumberOf(std::string_view text) { return wholeNumber(splitItemText(text).number); }

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::optional<std::string> elementLabel(int n, double key) {
    const double pair = std::floor(key * 1000000.0);
    if (!(pair >= 1000 && pair <= 999999)) return std::nullopt;
    std::string digits = std::to_string(static_cast<long>(pair));
    digits.insert(0, 6 - digits.size(), '0');
    return " " + std::to_string(n) + "-" + digits;
}
#pragma GCC diagnostic pop

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string supportLabel(int i, double code) {
    const auto place = decodeSupportCode(code);
    if (!place) throw std::invalid_argument("the support code cannot be taken apart");
    std::string shown = text::plainNumberText(text::parseNumber(text::formatMask(code, "000.0000")));
    if (place->type == 0) shown += "00";
    return " " + std::to_string(i) + "-" + shown;
}
#pragma GCC diagnostic pop

std::optional<SupportPlace> supportPlaceOf(std::string_view text, const std::vector<std::string>& labels) {
    ItemText item = splitItemText(text);
    if (!item.rest) {
        const auto k = wholeNumber(item.number);
        if (!k || *k < 0 || static_cast<std::size_t>(*k) >= labels.size()) return std::nullopt;
        item = splitItemText(labels[static_cast<std::size_t>(*k)]);
    }
    if (!item.rest) return SupportPlace{};  // label 0: code 0
    const auto code = text::tryParseNumber(item.rest->substr(0, 15));
    if (!code) return std::nullopt;
    return decodeSupportCode(*code);
}

}  // namespace molva::mordavex::distribution
