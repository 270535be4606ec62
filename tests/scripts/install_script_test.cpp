// scripts/install.sh puts a build's programs, manual and samples into the user's program folder:
// programs and the manual follow every rebuild, a sample the user changed is never replaced,
// and nothing else in the folder is touched.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

struct ScriptRun {
    int exitCode = -1;
    std::string out, err;
};

// A build folder as the build leaves it: the list of what the program folder holds and the
// files it names, plus a result file a test run left beside them, which is not shipped.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::current_path() / ("install_" + std::to_string(std::random_device{}()));
        write(build() / "program_folder.txt",
              "program mordavex\nprogram Gardemolle\ndocument readmolva.pdf\nsample 示例.txt\n"
              "sample 功能测试pile.doc\n");
        shipVersion("1");
        write(build() / "bin" / "TResult.doc", "a test run's report\r\n");
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    fs::path build() const { return root_ / "build"; }
    fs::path folder() const { return root_ / "home" / "molva"; }

    // A rebuild: every shipped file with new content.
    void shipVersion(const std::string& v) {
        for (const char* program : {"mordavex", "Gardemolle"}) {
            write(build() / "bin" / program, std::string("#!/bin/sh\necho ") + program + " " + v + "\n");
            fs::permissions(build() / "bin" / program, fs::perms::owner_exec, fs::perm_options::add);
        }
        write(build() / "bin" / "readmolva.pdf", "%PDF manual " + v + "\n");
        write(build() / "bin" / "示例.txt", "sample " + v + "\r\nEND\r\n");
        write(build() / "bin" / "功能测试pile.doc", "pile sample " + v + "\r\n");
    }

    ScriptRun install(const fs::path& target) const {
        QProcess p;
        p.start("bash", {QString(MOLVA_SOURCE_DIR "/scripts/install.sh"), QString::fromStdString(build().string()),
                         QString::fromStdString(target.string())});
        ScriptRun r;
        if (!p.waitForStarted() || !p.waitForFinished(60000)) {
            ADD_FAILURE() << "install.sh did not run";
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput().toStdString();
        r.err = p.readAllStandardError().toStdString();
        return r;
    }
    ScriptRun install() const { return install(folder()); }

    fs::path root_;
};

TEST_F(Scratch, AFirstInstallPutsInTheProgramsTheManualAndTheSamplesOnly) {
    const ScriptRun r = install();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"mordavex", "Gardemolle", "readmolva.pdf", "示例.txt", "功能测试pile.doc"})
        EXPECT_EQ(bytes(folder() / name), bytes(build() / "bin" / name)) << name;
    EXPECT_NE(fs::status(folder() / "mordavex").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_FALSE(fs::exists(folder() / "TResult.doc")) << "a file the list does not name";
    for (const auto& e : fs::directory_iterator(folder()))  // no scratch copy left behind
        EXPECT_EQ(e.path().filename().string().rfind(".molva-install", 0), std::string::npos) << e.path();
}

// The user works in the folder between two builds: results, a data file of their own, a link
// to their editor, one sample changed, one left as it was.
TEST_F(Scratch, ARebuildUpdatesProgramsAndUntouchedSamplesAndKeepsTheUsersFiles) {
    ASSERT_EQ(install().exitCode, 0);
    write(folder() / "示例.txt", "my own beam\r\nEND\r\n");
    write(folder() / "TResult.doc", "my results\r\n");
    write(folder() / "桥1.txt", "my model\r\n");
    fs::create_symlink("/usr/bin/gedit", folder() / "WORDPAD.EXE");

    shipVersion("2");
    const ScriptRun r = install();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(bytes(folder() / "mordavex"), "#!/bin/sh\necho mordavex 2\n");
    EXPECT_EQ(bytes(folder() / "readmolva.pdf"), "%PDF manual 2\n");
    EXPECT_EQ(bytes(folder() / "功能测试pile.doc"), "pile sample 2\r\n");
    EXPECT_EQ(bytes(folder() / "示例.txt"), "my own beam\r\nEND\r\n");
    EXPECT_EQ(bytes(folder() / "TResult.doc"), "my results\r\n");
    EXPECT_EQ(bytes(folder() / "桥1.txt"), "my model\r\n");
    EXPECT_EQ(fs::read_symlink(folder() / "WORDPAD.EXE"), "/usr/bin/gedit");
    EXPECT_NE(r.out.find("示例.txt"), std::string::npos) << "the kept sample is named: " << r.out;

    // Changed once, the sample stays the user's through every later build.
    shipVersion("3");
    ASSERT_EQ(install().exitCode, 0);
    EXPECT_EQ(bytes(folder() / "示例.txt"), "my own beam\r\nEND\r\n");
    EXPECT_EQ(bytes(folder() / "功能测试pile.doc"), "pile sample 3\r\n");

    // A sample the user removed comes back.
    fs::remove(folder() / "功能测试pile.doc");
    ASSERT_EQ(install().exitCode, 0);
    EXPECT_EQ(bytes(folder() / "功能测试pile.doc"), "pile sample 3\r\n");
}

// A folder from before the record (filled by hand, or by an older build): a sample that equals
// the shipped one is taken as shipped, any other as the user's.
TEST_F(Scratch, SamplesFoundWithoutARecordAreTheUsersUnlessTheyAreTheShippedOnes) {
    write(folder() / "示例.txt", "an older sample\r\n");
    write(folder() / "功能测试pile.doc", "pile sample 1\r\n");
    ASSERT_EQ(install().exitCode, 0);
    EXPECT_EQ(bytes(folder() / "示例.txt"), "an older sample\r\n");
    shipVersion("2");
    ASSERT_EQ(install().exitCode, 0);
    EXPECT_EQ(bytes(folder() / "示例.txt"), "an older sample\r\n");
    EXPECT_EQ(bytes(folder() / "功能测试pile.doc"), "pile sample 2\r\n");
}

// A program that runs while it is replaced goes on with its own file.
TEST_F(Scratch, ARunningProgramKeepsItsFile) {
    ASSERT_EQ(install().exitCode, 0);
    const int running = ::open((folder() / "Gardemolle").c_str(), O_RDONLY);
    ASSERT_GE(running, 0);
    shipVersion("2");
    ASSERT_EQ(install().exitCode, 0);
    char text[64] = {};
    ASSERT_GT(::pread(running, text, sizeof text - 1, 0), 0);
    ::close(running);
    EXPECT_STREQ(text, "#!/bin/sh\necho Gardemolle 1\n");
    EXPECT_EQ(bytes(folder() / "Gardemolle"), "#!/bin/sh\necho Gardemolle 2\n");
}

TEST_F(Scratch, RefusesWhatItCannotDoAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        fs::path target;
        const char* said;
    };
    const fs::path aFile = root_ / "a-file";
    const Case cases[] = {
        {"the folder's name is a file", [&] { write(aFile, "x"); }, aFile, "不是文件夹"},
        {"a listed file not built", [&] { fs::remove(build() / "bin" / "readmolva.pdf"); }, folder(), "请先构建"},
        {"a build without its list", [&] { fs::remove(build() / "program_folder.txt"); }, folder(), "请先构建"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        const ScriptRun r = install(c.target);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    EXPECT_EQ(bytes(aFile), "x");
    EXPECT_FALSE(fs::exists(folder() / "mordavex")) << "nothing is put in before all is there";
}

}  // namespace
