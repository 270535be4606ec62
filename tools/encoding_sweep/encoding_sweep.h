#pragma once
// Strings of Chinese characters put into ordinary data-file lines, written in code page 936 and
// in UTF-8, and read back through decodeTextFile: every reading that differs from the text is a
// misread, counted by the encoding the file was written in.
#include <cstdint>
#include <string>
#include <vector>

namespace molva::encoding_sweep {

// The characters of one GB2312 level as CP936 bytes: level 1 the 3,755 common characters
// (B0A1 to D7F9), level 2 the 3,008 others (D8A1 to F7FE).
std::vector<std::string> gb2312Level(int level);

struct Misreads {
    std::uint64_t strings = 0;  // strings tried, each in every line and both encodings
    std::uint64_t cp936 = 0;    // files written in CP936 read wrong (or refused)
    std::uint64_t utf8 = 0;     // files written in UTF-8 read wrong (or refused)
    std::string firstCp936, firstUtf8;  // the first string of each, as UTF-8
    void add(const Misreads& other);
};

// Tries one string, given as CP936 bytes, in every line.
void tryString(const std::string& cp936, Misreads& counts);

// Every string of `length` (1 or 2) characters of `characters`, on `threads` threads.
Misreads sweepAll(const std::vector<std::string>& characters, int length, int threads);

// `count` strings of `minLength` to `maxLength` characters drawn from `characters` with a
// generator seeded by `seed`: the same strings on every run. With `oneOf`, one character of each
// string, at a place drawn too, is drawn from it instead.
Misreads sweepSample(const std::vector<std::string>& characters, std::uint64_t seed, std::uint64_t count,
                     int minLength, int maxLength, const std::vector<std::string>& oneOf = {});

}  // namespace molva::encoding_sweep
