/*
 * Measures how often decodeTextFile mistakes the encoding of short Chinese names. gb2312Level
 * supplies the characters, the two sweeps join them into strings, and tryString sets each string
 * into the data-file lines and reads it back in both encodings. Results gather in Misreads, which
 * sweepAll keeps one per thread and adds up after the join.
 */
#include "tools/encoding_sweep/encoding_sweep.h"

#include <random>
#include <thread>

#include "platform/text/cp936.h"
#include "platform/text/errors.h"

namespace molva::encoding_sweep {
namespace {

// Where a name stands in a data file written by a script (ASCII headings): on a line of its own,
// in a stage header, and as a text item with letters and numbers after it.
struct Context {
    const char* before;
    const char* after;
};
constexpr Context kContexts[] = {
    {"Project\r\n", "\r\nNodes\r\n2\r\n"},
    {"1,   .000,   100.000\r\n1Step--", "\r\n0\r\n"},
    {"5,\"", "N1\",12.5\r\n"},
};

// A refusal by the decoder counts as a misread, just as wrong text does.
bool readsAs(const std::string& bytes, const std::string& text) {
    try {
        return text::decodeTextFile(bytes) == text;
    } catch (const text::TextError&) {
        return false;
    }
}

}  // namespace

std::vector<std::string> gb2312Level(int level) {
    std::vector<std::string> characters;
    const unsigned first = level == 1 ? 0xB0 : 0xD8;
    const unsigned last = level == 1 ? 0xD7 : 0xF7;
    for (unsigned lead = first; lead <= last; ++lead)
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            // Lead bytes B0 to D6 give 39 rows of 94 and D7 gives 89, together 3,755.
            if (lead == 0xD7 && trail > 0xF9) break;  // the end of level 1
            characters.push_back({static_cast<char>(lead), static_cast<char>(trail)});
        }
    return characters;
}

void Misreads::add(const Misreads& other) {
    strings += other.strings;
    cp936 += other.cp936;
    utf8 += other.utf8;
    // The first example found stays, so the order of adding decides which one is shown.
    if (firstCp936.empty()) firstCp936 = other.firstCp936;
    if (firstUtf8.empty()) firstUtf8 = other.firstUtf8;
}

void tryString(const std::string& cp936, Misreads& counts) {
    const std::string utf8 = text::cp936ToUtf8(cp936);
    ++counts.strings;
    bool cp936Wrong = false, utf8Wrong = false;
    for (const Context& c : kContexts) {
        const std::string expected = c.before + utf8 + c.after;
        // Once a line has failed, the rest are not read for that encoding: a string counts at most
        // once per encoding.
        cp936Wrong = cp936Wrong || !readsAs(c.before + cp936 + c.after, expected);
        utf8Wrong = utf8Wrong || !readsAs(expected, expected);
    }
    if (cp936Wrong && counts.cp936++ == 0) counts.firstCp936 = utf8;
    if (utf8Wrong && counts.utf8++ == 0) counts.firstUtf8 = utf8;
}

Misreads sweepAll(const std::vector<std::string>& characters, int length, int threads) {
    const std::size_t n = characters.size();
    std::vector<Misreads> parts(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            Misreads& mine = parts[static_cast<std::size_t>(t)];
            // Workers stride through the first characters: of 3 threads, number 1 takes 1, 4, 7
            // and so on. Each writes only its own part, so no lock is needed.
            for (std::size_t first = static_cast<std::size_t>(t); first < n; first += static_cast<std::size_t>(threads)) {
                if (length == 1) {
                    tryString(characters[first], mine);
                    continue;
                }
                for (const std::string& second : characters) tryString(characters[first] + second, mine);
            }
        });
    for (std::thread& w : workers) w.join();
    Misreads all;
    for (const Misreads& m : parts) all.add(m);
    return all;
}

Misreads sweepSample(const std::vector<std::string>& characters, std::uint64_t seed, std::uint64_t count,
                     int minLength, int maxLength, const std::vector<std::string>& oneOf) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> lengthOf(minLength, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
    std::uniform_int_distribution<std::size_t> pickOne(0, oneOf.empty() ? 0 : oneOf.size() - 1);
    Misreads counts;
    for (std::uint64_t i = 0; i < count; ++i) {
        const int length = lengthOf(random);
        // -1 matches no place, so without oneOf every character comes from the main list. The
        // order of draws is part of what a seed reproduces.
        const int special = oneOf.empty() ? -1 : std::uniform_int_distribution<int>(0, length - 1)(random);
        std::string s;
        for (int k = 0; k < length; ++k) s += k == special ? oneOf[pickOne(random)] : characters[pick(random)];
        tryString(s, counts);
    }
    return counts;
}

}  // namespace molva::encoding_sweep
