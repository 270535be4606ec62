// encoding_sweep [THREADS]: misreads of the encoding decision over every string of one and two
// GB2312 level-1 characters, and over seeded samples of longer strings (level 1; levels 1 and 2
// mixed; level 1 with signs such as × ° μ), each tried in three data-file lines written in CP936
// and in UTF-8.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/encoding_sweep/encoding_sweep.h"

namespace {

void report(const char* what, const molva::encoding_sweep::Misreads& m, double seconds) {
    std::printf("%-44s %10llu strings  misread: written in CP936 %llu, in UTF-8 %llu  (%.1f s)\n", what,
                static_cast<unsigned long long>(m.strings), static_cast<unsigned long long>(m.cp936),
                static_cast<unsigned long long>(m.utf8), seconds);
    if (!m.firstCp936.empty()) std::printf("    first misread in CP936: %s\n", m.firstCp936.c_str());
    if (!m.firstUtf8.empty()) std::printf("    first misread in UTF-8: %s\n", m.firstUtf8.c_str());
    std::fflush(stdout);
}

template <class Fn>
void timed(const char* what, Fn fn) {
    const auto start = std::chrono::steady_clock::now();
    const auto m = fn();
    report(what, m, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

int main(int argc, char** argv) {
    namespace es = molva::encoding_sweep;
    const int threads = argc > 1 ? std::atoi(argv[1]) : 3;
    const auto level1 = es::gb2312Level(1);
    auto both = level1;
    for (const std::string& c : es::gb2312Level(2)) both.push_back(c);
    constexpr std::uint64_t kSeed = 20240943;
    constexpr std::uint64_t kSample = 2'000'000;
    timed("level 1, every string of 1 character", [&] { return es::sweepAll(level1, 1, threads); });
    timed("level 1, every string of 2 characters", [&] { return es::sweepAll(level1, 2, threads); });
    for (int length = 3; length <= 6; ++length) {
        const std::string what = "level 1, sample of " + std::to_string(length) + " characters";
        timed(what.c_str(), [&] { return es::sweepSample(level1, kSeed + length, kSample / 4, length, length); });
    }
    timed("levels 1 and 2, every string of 1 character", [&] { return es::sweepAll(both, 1, threads); });
    for (int length = 2; length <= 6; ++length) {
        const std::string what = "levels 1 and 2, sample of " + std::to_string(length) + " characters";
        timed(what.c_str(), [&] { return es::sweepSample(both, kSeed + 10 + length, kSample / 4, length, length); });
    }
    // Names written with the signs of engineering beside the characters: × ° ± · é ü α β μ φ, one
    // character in ten.
    auto signs = level1;
    for (const char* sign : {"\xA1\xC1", "\xA1\xE3", "\xA1\xC0", "\xA1\xA4", "\xA8\xA6", "\xA8\xB9", "\xA6\xC1",
                             "\xA6\xC2", "\xA6\xCC", "\xA6\xD5"})
        for (int weight = 0; weight < 40; ++weight) signs.push_back(sign);
    for (int length = 1; length <= 6; ++length) {
        const std::string what = "level 1 and signs, sample of " + std::to_string(length) + " characters";
        timed(what.c_str(), [&] { return es::sweepSample(signs, kSeed + 20 + length, kSample / 4, length, length); });
    }
    for (int length = 2; length <= 6; ++length) {
        const std::string what = "the same, one character at least common, " + std::to_string(length);
        timed(what.c_str(),
              [&] { return es::sweepSample(signs, kSeed + 30 + length, kSample / 4, length, length, level1); });
    }
    return 0;
}
