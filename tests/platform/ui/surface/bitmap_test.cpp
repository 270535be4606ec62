// Saving the persistent image as a Windows bitmap.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/ui/surface/bmp_writer.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/picture_controls.h"
#include "support.h"

namespace molva::ui {
namespace {

namespace fs = std::filesystem;
using test::freshFolder;
using test::makePicture;
using test::readAll;
using test::px;

// Bare names, sorted because directory iteration has no fixed order.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// Pixels of a bitmap as read by Python's standard library alone (an independent reader).
QImage readWithPython(const fs::path& bmp) {
    const fs::path ppm = bmp.string() + ".ppm";
    QProcess python;
    python.start("python3", {QString(MOLVA_TEST_DATA_DIR "/read_bmp.py"), QString::fromStdString(bmp.string()),
                             QString::fromStdString(ppm.string())});
    // A timeout, crash or non-zero exit yields a null image besides the recorded failure, so the
    // caller's size check stops before any pixel is compared.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "python reader failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    QImage image;
    image.load(QString::fromStdString(ppm.string()), "PPM");
    return image;
}

// Coordinates run at 15 units to the pixel, so (30, 15) is pixel (2, 1), the corner opposite (0,
// 0). Colours hold red in the low byte: 0x0000FF is red.
TEST(Bitmap, TinyPictureMatchesTheGoldenFileByteForByte) {
    const fs::path dir = freshFolder("tiny");
    auto pic = makePicture(3, 2);
    pic->PSet(0, 0, 0x0000FF);
    pic->PSet(30, 15, 0x00FF00);
    pic->SavePicture(dir / "tiny.bmp");
    EXPECT_EQ(readAll(dir / "tiny.bmp"), readAll(MOLVA_TEST_DATA_DIR "/tiny_3x2.bmp"));
}

// The comparison covers the drawing as well as the file format, so one pixel drawn differently
// fails it.
TEST(Bitmap, EveryKindOfFigureMatchesTheGoldenFileByteForByte) {
    const fs::path dir = freshFolder("figures");
    auto pic = makePicture(160, 120);
    test::drawFigureSampler(*pic);
    pic->SavePicture(dir / "figures.bmp");
    EXPECT_EQ(readAll(dir / "figures.bmp"), readAll(MOLVA_TEST_DATA_DIR "/figures_160x120.bmp"));
}

TEST(Bitmap, SavedPictureReadsBackWithTheSameSizeAndPixels) {
    const fs::path dir = freshFolder("full");
    QWidget frame;
    // The frame shows at most 300 by 200 of the 800 by 600 pixels, and the move shifts the picture
    // 200 left and 100 up, so a save limited to the visible part would fail.
    frame.resize(300, 200);
    auto pic = makePicture(800, 600, &frame);
    pic->moveTo(-3000, -1500);  // most of it outside the frame
    auto* label = new PictureLabel(pic.get());
    // At 15 units to the pixel the label covers columns 10 to 109 and rows 10 to 29, the area
    // searched at the end of the test.
    label->setBounds(150, 150, 1500, 300);
    label->setCaption("not in the image");
    label->setBackColor(0x00FFFF);
    pic->setFontSize(10.5);
    for (int i = 0; i < 60; ++i) {
        // The settings cycle with different periods, so widths, modes and fills meet in many
        // combinations.
        pic->setDrawWidth(1 + i % 5);
        pic->setDrawMode(i % 6 == 5 ? draw::DrawMode::Xor : draw::DrawMode::Copy);
        pic->setFillStyle(i % 4 == 0 ? draw::FillStyle::Solid : draw::FillStyle::Transparent);
        pic->setFillColor(static_cast<OleColour>(0x102030 * (i % 7)));
        // Unsigned multiplication wraps, and the mask keeps 24 bits, giving scattered colours that
        // are the same on every run: i = 1 gives 0x3779B1.
        const OleColour c = static_cast<OleColour>((i * 2654435761u) & 0xFFFFFF);
        pic->Line(i * 200.0, 90, 11900 - i * 150.0, 8900, c);
        pic->Circle(6000 + i * 40.0, 4500 - i * 30.0, 300 + i * 50.0, {.colour = c, .aspect = 0.3 + i * 0.03});
        if (i % 5 == 0) pic->Circle(2000, 7000, 800 + i * 10.0, {.colour = c, .start = -0.3 * i / 10, .end = -(2.0 + i / 20.0)});
        if (i % 3 == 0) pic->Box(i * 100.0, i * 90.0, i * 100.0 + 2500, i * 90.0 + 1700, c);
        if (i % 8 == 0) pic->BoxFilled(9000, i * 100.0, 9600, i * 100.0 + 500, c);
        pic->setForeColor(c);
        pic->setCurrentX(i * 180.0);
        pic->setCurrentY(i * 140.0);
        pic->Print("第" + std::to_string(i) + "号 (" + std::to_string(i * 3) + ")");
    }
    const fs::path file = dir / "结构图.bmp";
    pic->SavePicture(file);
    // The headers take 14 + 40 = 54 bytes. A row of 800 × 3 = 2400 bytes is already a multiple of
    // four and needs no padding.
    EXPECT_EQ(fs::file_size(file), 54u + 800u * 3u * 600u);

    const QImage expected = pic->renderImage();
    const QImage read = readWithPython(file);
    ASSERT_EQ(read.size(), QSize(800, 600));
    ASSERT_EQ(expected.size(), QSize(800, 600));
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) ASSERT_EQ(px(read, x, y), px(expected, x, y)) << x << "," << y;
    // The label over the picture is no part of it: its back colour appears nowhere.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 110; ++x) ASSERT_NE(px(read, x, y), 0xFFFF00u);
}

// The band height is only a way to split the work. With 23 rows, bands of 7 leave a last band of
// 2, which covers the uneven case, and each row of 37 × 3 = 111 bytes needs one byte of padding.
TEST(Bitmap, BandsOfAnyHeightGiveTheSameBytes) {
    auto pic = makePicture(37, 23);
    pic->setDrawWidth(3);
    pic->Line(0, 0, 540, 330, 0xFF);
    pic->Circle(270, 170, 200, {.colour = 0xFF0000});
    pic->Print("Ab");
    const QImage whole = pic->renderImage();
    // Row y of the band comes from picture row first + y and goes to offset y * 37, with no gap
    // between rows.
    auto source = [&](std::int64_t first, std::int64_t rows, std::uint32_t* pixels) {
        for (std::int64_t y = 0; y < rows; ++y)
            for (int x = 0; x < 37; ++x) pixels[y * 37 + x] = px(whole, x, static_cast<int>(first + y));
    };
    std::ostringstream one, seven, all;
    draw::writeBmp(one, 37, 23, source, 1);
    draw::writeBmp(seven, 37, 23, source, 7);
    draw::writeBmp(all, 37, 23, source, 23);
    EXPECT_EQ(one.str(), all.str());
    EXPECT_EQ(seven.str(), all.str());
    const fs::path dir = freshFolder("bands");
    // SavePicture must give these bytes too, whatever band height it uses itself.
    pic->SavePicture(dir / "p.bmp");
    EXPECT_EQ(readAll(dir / "p.bmp"), all.str());
}

// No extension is added, and the blank and the capitals stay as given.
TEST(Bitmap, TheNameIsUsedExactlyAsGiven) {
    const fs::path dir = freshFolder("names");
    auto pic = makePicture(4, 4);
    pic->SavePicture(dir / "picture");
    pic->SavePicture(dir / "two words.BMP");
    EXPECT_EQ(filesIn(dir), (std::vector<fs::path>{"picture", "two words.BMP"}));
}

TEST(Bitmap, SavingOverAnExistingFileReplacesIt) {
    const fs::path dir = freshFolder("replace");
    {
        std::ofstream old(dir / "p.bmp", std::ios::binary);
        // The old file is far longer than the new one, so writing over it without cutting it off
        // would leave a tail and show in the size.
        old << std::string(100000, 'x');
    }
    auto pic = makePicture(5, 5);
    pic->SavePicture(dir / "p.bmp");
    // Five pixels take 15 bytes, padded to 16, so the file has 54 + 80 = 134 bytes.
    EXPECT_EQ(fs::file_size(dir / "p.bmp"), 54u + 16u * 5u);
    EXPECT_EQ(filesIn(dir), std::vector<fs::path>{"p.bmp"});
}

// The targets fail for different reasons: a missing parent folder, a name taken by a folder, a
// file system that refuses new files, and an empty name. Each must end in SaveError, with nothing
// new left in the folder.
TEST(Bitmap, AFailedSaveIsReportedAndLeavesNoFileBehind) {
    const fs::path dir = freshFolder("failures");
    auto pic = makePicture(10, 10);
    EXPECT_THROW(pic->SavePicture(dir / "no such folder" / "p.bmp"), draw::SaveError);
    fs::create_directory(dir / "folder.bmp");
    EXPECT_THROW(pic->SavePicture(dir / "folder.bmp"), draw::SaveError);
    EXPECT_THROW(pic->SavePicture("/proc/molva_surface_test.bmp"), draw::SaveError);
    EXPECT_THROW(pic->SavePicture(""), draw::SaveError);
    EXPECT_EQ(filesIn(dir), std::vector<fs::path>{"folder.bmp"});

    // An empty picture has no bitmap.
    PictureBox empty;
    empty.setBounds(0, 0, 0, 0);
    EXPECT_THROW(empty.SavePicture(dir / "empty.bmp"), draw::SaveError);
    EXPECT_FALSE(fs::exists(dir / "empty.bmp"));
}

// The source throws on its third band, after two have been delivered. The picture must be large
// enough to need three bands, or the failure would never occur. The old contents must survive,
// with no partial file beside them.
TEST(Bitmap, AFailureWhileWritingKeepsTheEarlierFile) {
    const fs::path dir = freshFolder("midway");
    {
        std::ofstream old(dir / "p.bmp", std::ios::binary);
        old << "earlier picture";
    }
    int bands = 0;
    auto failing = [&](std::int64_t, std::int64_t rows, std::uint32_t* pixels) {
        // The buffer holds rows times the width of 4000 pixels.
        std::fill(pixels, pixels + rows * 4000, 0u);
        if (++bands == 3) throw std::runtime_error("out of memory while rendering");
    };
    EXPECT_THROW(draw::saveBmpFile(dir / "p.bmp", 4000, 4000, failing), std::runtime_error);
    EXPECT_EQ(readAll(dir / "p.bmp"), "earlier picture");
    EXPECT_EQ(filesIn(dir), std::vector<fs::path>{"p.bmp"});
}

// 40000 × 40000 × 3 is 4.8 billion bytes, more than the format's 32-bit size field can hold. The
// flag shows that the refusal comes before any pixels are requested.
TEST(Bitmap, APictureTooLargeForTheFormatIsRefusedBeforeAnythingIsWritten) {
    const fs::path dir = freshFolder("huge");
    bool asked = false;
    auto source = [&](std::int64_t, std::int64_t, std::uint32_t*) { asked = true; };
    EXPECT_THROW(draw::saveBmpFile(dir / "p.bmp", 40000, 40000, source), draw::SaveError);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(filesIn(dir).empty());
}

}  // namespace
}  // namespace molva::ui
