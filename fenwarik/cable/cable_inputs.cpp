/*
 * Checks the cable windows' box texts and builds the next line of the load list. A check returns
 * nothing for an accepted text and the replacement text for a refused one, so the caller only has
 * to show and restore. Nothing is stored here: the list and its last number come in with the call
 * and go back in the result.
 */
#include "fenwarik/cable/cable_inputs.h"

#include <cmath>

#include "fenwarik/cable/cable_common.h"
#include "platform/text/numbers.h"

namespace molva::fenwarik {

namespace {

std::optional<std::string> refuseUnless(bool accepted, const char* putBack) {
    if (accepted) return std::nullopt;
    return std::string(putBack);
}

}  // namespace

std::optional<std::string> checkMainInput(CableField field, std::string_view text) {
    // An unreadable or infinite number leaves v empty, and each case tests v before reading it, so
    // such text is refused like a value out of range.
    const auto v = readNumber(text);
    switch (field) {
        case CableField::L1: return refuseUnless(v && *v > 0, "100.000");
        case CableField::H1: return refuseUnless(v && *v >= 0, "0.000");
        case CableField::H: return refuseUnless(v && *v > 0, "100.000");
        case CableField::Q: return refuseUnless(v && *v > 0, "0.100");
        case CableField::E: return refuseUnless(v && *v > 0, "195.000");
        case CableField::A: return refuseUnless(v && *v > 0, "10.000");
    }
    return std::nullopt;
}

std::optional<std::string> checkCoarsePrecision(std::string_view text) {
    // Zero and negative numbers pass here as well, although no difference can be smaller than them
    // in the vertex search.
    return refuseUnless(readNumber(text).has_value(), "0.05");
}

std::optional<std::string> checkFinePrecision(std::string_view text) {
    return refuseUnless(readNumber(text).has_value(), "0.005");
}

std::optional<std::string> checkPointLoadInput(CableField field, std::string_view text) {
    const auto v = readNumber(text);
    switch (field) {
        // Zero is accepted for l1 and H here, unlike in checkMainInput.
        case CableField::L1: return refuseUnless(v && *v >= 0, "100.000");
        case CableField::H1: return refuseUnless(v && *v >= 0, "10.000");
        case CableField::H: return refuseUnless(v && *v >= 0, "100.000");
        case CableField::Q: return refuseUnless(v && *v > 0, "0.100");
        case CableField::E: return refuseUnless(v && *v > 0, "195.000");
        case CableField::A: return refuseUnless(v && *v > 0, "10.000");
    }
    return std::nullopt;
}

std::optional<std::string> checkLoadEntry(LoadEntryField field, std::string_view text) {
    const auto v = readNumber(text);
    switch (field) {
        case LoadEntryField::Force: return refuseUnless(v && *v >= 0, "100.000");
        case LoadEntryField::Distance: return refuseUnless(v && *v >= 0, "10.000");
        case LoadEntryField::Increment: return refuseUnless(v && *v > 0, "10.000");
    }
    return std::nullopt;
}

std::optional<AddedLoad> addLoadLine(std::string_view loadList, int lastLoadNumber,
                                     std::string_view forceText, std::string_view distanceText,
                                     std::string_view incrementText) {
    const auto F = readNumber(forceText);
    const auto x = readNumber(distanceText);
    const auto step = readNumber(incrementText);
    // From load number 10000 on the number leaves no room before the force.
    if (!F || !x || !step || lastLoadNumber >= 9999) return std::nullopt;
    // The increment is added before the line is written, and the sum also becomes the new distance
    // text. Repeated calls therefore step onward: 10 with increment 10 writes 20.000, the next
    // call 30.000.
    const double next = *x + *step;
    if (!std::isfinite(next)) return std::nullopt;

    // Fixed columns: number and comma fill 5 characters, force and comma end by 17. Load 2 with
    // force 100 at 20 m becomes "2,", 3 blanks, "100.000,", 4 blanks, "20.000".
    const std::string part1 = text::formatMask(lastLoadNumber + 1, "0") + ",";
    const std::string force = text::formatMask(*F, "0.000");
    if (part1.size() > 5) return std::nullopt;
    const std::string part2 = std::string(5 - part1.size(), ' ') + force + ",";
    // The sizes are unsigned, so without this test a force text longer than 11 characters would
    // make the blank count below wrap to a huge number.
    if (part1.size() + part2.size() > 17) return std::nullopt;
    const std::string distance = text::formatMask(next, "0.000");
    const std::string part3 = std::string(17 - part1.size() - part2.size(), ' ') + distance;

    AddedLoad added;
    added.loadList = std::string(loadList);
    // The line break goes in front of the new line, so the list never ends with an empty one.
    if (!added.loadList.empty()) added.loadList += "\r\n";
    added.loadList += part1 + part2 + part3;
    added.distanceText = distance;
    added.lastLoadNumber = lastLoadNumber + 1;
    return added;
}

}  // namespace molva::fenwarik
