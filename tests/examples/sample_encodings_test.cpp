// The samples that ship beside the programs, saved again by a Linux editor as UTF-8 (with and
// without a byte-order mark, with CR LF or bare LF line ends), give the very bytes the code page
// 936 originals give; a file in neither encoding is refused with the line and column where it
// stops being readable.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "borlund/pile_calculation/pile_run.h"
#include "mordavex/analysis_run/core/staged_run.h"
#include "mordavex/run_text/run_data_error.h"
#include "platform/text/cp936.h"
#include "tests/quenit/tendon_table/quenit_fixture.h"
#include "tools/encoding_sweep/encoding_sweep.h"

using namespace quenit_test;

namespace {

fs::path sample(const char* name) { return fs::path(MOLVA_SOURCE_DIR) / "examples" / name; }

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// The original and its two UTF-8 forms, each under the sample's own name in a folder of its own.
struct Variant {
    const char* name;
    std::string bytes;
};
std::vector<Variant> variantsOf(const fs::path& original) {
    const std::string cp936 = fileBytes(original);
    const std::string utf8 = molva::text::cp936ToUtf8(cp936);
    EXPECT_NE(utf8, cp936) << original << " holds no Chinese text";
    // A file a Linux editor made anew has bare LF line ends.
    std::string lf;
    for (char c : utf8)
        if (c != '\r') lf += c;
    return {{"cp936", cp936}, {"utf8", utf8}, {"utf8bom", kByteOrderMark + utf8}, {"utf8lf", lf}};
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> folderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = fileBytes(entry.path());
    return files;
}

class SampleEncodings : public QuenitTest {
protected:
    // Runs the sample in each encoding in a folder of its own; the files each run leaves (the data
    // file included) must be the same, byte for byte, as those of the original.
    void expectSameOutputs(const char* name, const std::function<void(const fs::path& data, const fs::path& out)>& run) {
        std::map<std::string, std::map<std::string, std::string>> outputs;
        for (const Variant& v : variantsOf(sample(name))) {
            const fs::path out = folder() / (std::string(name) + "." + v.name);
            fs::create_directories(out);
            const fs::path data = out / name;
            writeBytes(data, v.bytes);
            run(data, out);
            auto files = folderBytes(out);
            files.erase(name);
            EXPECT_GE(files.size(), 1u) << name << " " << v.name << " wrote nothing";
            outputs[v.name] = std::move(files);
        }
        for (const char* v : {"utf8", "utf8bom", "utf8lf"}) {
            ASSERT_EQ(outputs[v].size(), outputs["cp936"].size()) << name << " " << v;
            for (const auto& [file, bytes] : outputs["cp936"])
                EXPECT_TRUE(outputs[v][file] == bytes) << name << " " << v << ": " << file << " differs";
        }
    }
};

TEST_F(SampleEncodings, StructureSamplesRunToTheSameResultFiles) {
    for (const char* name : {"功能测试trussNew.doc", "示例.txt"})
        expectSameOutputs(name, [](const fs::path& data, const fs::path& out) {
            molva::mordavex::run::RunStagedAnalysis({data, out});
        });
}

TEST_F(SampleEncodings, PileSampleRunsToTheSameReports) {
    expectSameOutputs("功能测试pile.doc", [](const fs::path& data, const fs::path& out) {
        const auto outcome = molva::borlund::runPileGroupCalculation(data, out);
        EXPECT_TRUE(outcome.completed()) << outcome.message;
    });
}

TEST_F(SampleEncodings, TendonSampleOpensAndSavesAsTheOriginal) {
    const fs::path original = sample("功能测试quen.doc");
    quenit& w = open();
    for (const Variant& v : variantsOf(original)) {
        const fs::path opened = folder() / (std::string(v.name) + ".doc");
        const fs::path saved = folder() / (std::string(v.name) + "-saved.doc");
        writeBytes(opened, v.bytes);
        if (!w.currentFileName().empty()) desk->expectMessage("请确认已保存数据，确认打开文件?", ui::Answer::Yes);
        desk->expectOpenFile(opened.string());
        w.Command3.press();
        desk->expectSaveFile(saved.string());
        w.Command1.press();
        EXPECT_TRUE(fileBytes(saved) == fileBytes(original)) << v.name;
    }
    EXPECT_EQ(desk->messages().size(), 3u);  // the questions before opening again
}

// Every Chinese text of the samples, alone in a data file written by a script (ASCII around it),
// reads right in either encoding.
TEST(SampleTexts, EachReadsRightAloneInEitherEncoding) {
    std::set<std::string> texts;
    for (const char* name : {"功能测试trussNew.doc", "示例.txt", "功能测试pile.doc", "功能测试quen.doc"}) {
        const std::string cp936 = fileBytes(sample(name));
        for (std::size_t i = 0; i < cp936.size();) {
            if (static_cast<unsigned char>(cp936[i]) < 0x80) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < cp936.size() && static_cast<unsigned char>(cp936[end]) >= 0x80) end += 2;
            texts.insert(cp936.substr(i, end - i));
            i = end;
        }
    }
    EXPECT_GT(texts.size(), 50u);
    for (const std::string& text : texts) {
        molva::encoding_sweep::Misreads m;
        molva::encoding_sweep::tryString(text, m);
        EXPECT_EQ(m.cp936 + m.utf8, 0u) << molva::text::cp936ToUtf8(text);
    }
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(SampleEncodings, TextInNeitherEncodingIsRefusedAtItsPlace) {
    // UTF-8 with one byte of another code page in the node table's header (line 5, column 5).
    std::string text = molva::text::cp936ToUtf8(fileBytes(sample("示例.txt")));
    const std::size_t header = text.find("节点号");
    ASSERT_NE(header, std::string::npos);
    text.insert(header + std::string("节点号 ").size(), "\xB0");
    const fs::path data = folder() / "mixed.txt";
    writeBytes(data, text);
    try {
        molva::mordavex::run::RunStagedAnalysis({data, folder()});
        FAIL() << "the run took the file";
    } catch (const molva::mordavex::RunDataError& e) {
        EXPECT_NE(std::string(e.what()).find("第5行第5列的文字无法识别"), std::string::npos) << e.what();
    }
    const auto outcome = molva::borlund::runPileGroupCalculation(data, folder());
    EXPECT_NE(outcome.message.find("第5行第5列的文字无法识别"), std::string::npos) << outcome.message;
}
#pragma GCC diagnostic pop

}  // namespace
