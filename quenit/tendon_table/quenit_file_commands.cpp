// The tendon data file commands of the main window: new, open, save, save as and print.
#include <exception>
#include <filesystem>
#include <system_error>

#include "common/document_opener/document_opener.h"
#include "platform/text/errors.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"
#include "quenit/tendon_table/quenit_window.h"

namespace molva::quenit {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOpenFilter = "Files(*.txt;*.doc)|*.txt;*.doc|Files(*.*)|*.*|TXT Files(*.txt)|*.txt|DOC Files(*.doc)|*.doc";
constexpr const char* kSaveFilter = "TXT Files(*.txt)|*.txt|DOC Files(*.doc)|*.doc";

// A read-only file becomes writable again (the other attributes have no meaning here).
void makeNormal(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string segmentLabel(int k) { return " " + std::to_string(k); }
#pragma GCC diagnostic pop

}  // namespace

void quenit::setFileToolTips(const std::string& path) {
    Command3.setToolTip(path);
    Command4.setToolTip(path);
    Command7.setToolTip(path);
    Command2.setToolTip("");
    Command1.setToolTip("");
}

TendonTableTexts quenit::tableTexts() const {
    TendonTableTexts t;
    t.projectName = Text15.text();
    for (int c = 0; c < kTableColumns; ++c) {
        t.captions[static_cast<std::size_t>(c)] = Text1.exists(c) ? Text1[c].text() : std::string();
        for (int k = 1; k <= kTableTendons; ++k)
            t.cells[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(c)] = cellText(k, c);
    }
    for (int i = 0; i < kSegmentBoxCount; ++i) {
        t.labels[static_cast<std::size_t>(i)] = Text82.exists(i) ? Text82[i].text() : std::string();
        t.lengths[static_cast<std::size_t>(i)] = segmentLengthText(i);
    }
    return t;
}

namespace {

// Where the text that cannot go into the file stands, for the message that refuses the save.
std::string unsafeItemPlace(const UnsafeItem& item) {
    switch (item.kind) {
        case UnsafeItem::Kind::ProjectName: return "项目名称";
        case UnsafeItem::Kind::Caption: return "第 " + std::to_string(item.column + 1) + " 列标题";
        case UnsafeItem::Kind::Cell:
            return "第 " + std::to_string(item.tendon) + " 号钢筋第 " + std::to_string(item.column + 1) + " 列数据";
        case UnsafeItem::Kind::Label: return "第 " + std::to_string(item.box + 1) + " 段分段编号";
        case UnsafeItem::Kind::Length: return "第 " + std::to_string(item.box + 1) + " 段分段长度";
    }
    return {};
}

}  // namespace

bool quenit::writeTable(const std::string& path) {
    const TendonTableTexts texts = tableTexts();
    // A comma inside a cell would shift every later item when the file is read back: the
    // file under the name stays as it was until the text is put right.
    if (const std::optional<UnsafeItem> item = findUnsafeItem(texts)) {
        ui::msgBox("文件 " + path + " 保存失败: " + unsafeItemPlace(*item) + "含有逗号或以引号开头!");
        return false;
    }
    return ui::saveOrTell(path, [&] { writeTendonFile(path, texts); });
}

void quenit::newFile() {
    if (ui::msgBox("请确认已保存数据，确认新建文件?", ui::Buttons::YesNo) != ui::Answer::Yes) return;
    clearPlot();
    currentFileName_.clear();
    for (ui::CommandButton* b : {&Command3, &Command4, &Command2, &Command1, &Command7}) b->setToolTip("");
    zeroExtents();
    for (int c = 1; c < kTableColumns; ++c)
        for (int t = 1; t <= kTableTendons; ++t) row(t)[c].setText("");
    for (int c = 1; c <= 2; ++c)
        for (int t = 1; t <= kTableTendons; ++t) row(t)[c].setText("0");
    for (int c = 7; c <= 151; c += 6) {
        for (int t = 1; t <= kTableTendons; ++t) {
            row(t)[c].setText("0.000");
            row(t)[c + 3].setText("1.000");
        }
    }
    for (int k = 1; k <= kSegmentBoxCount; ++k) {
        Text82[k - 1].setText(segmentLabel(k));
        Text83[k - 1].setText("0.500");
    }
}

void quenit::openFile() {
    if (!currentFileName_.empty() &&
        ui::msgBox("请确认已保存数据，确认打开文件?", ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    CommonDialog1.filter = kOpenFilter;
    CommonDialog1.filterIndex = 1;
    CommonDialog1.fileName = "功能测试quen.doc";
    if (!CommonDialog1.showOpen()) return;
    const std::string path = CommonDialog1.fileName;

    // A file that cannot be read leaves the window as it is: the table on screen may hold
    // work that is not saved yet.
    TendonFileContents contents;
    try {
        contents = readTendonFile(path);
    } catch (const std::exception& e) {
        ui::msgBox("文件 " + path + " 无法读取,未打开!" + (text::tellsTheUser(e) ? "\n" + std::string(e.what()) : ""));
        return;
    }
    // Some other file (a result report, say) would fill the table with its words.
    if (!hasTendonFileHeading(contents)) {
        ui::msgBox("文件 " + path + " 不是预应力钢筋数据文件(应以\"项目名称\"开头),未打开!");
        return;
    }

    makeNormal(path);
    ui::enterProgramFolder();
    clearPlot();
    currentFileName_ = path;
    setFileToolTips(path);
    zeroExtents();

    Text15.setText(contents.projectName);
    Text1[0].setText(contents.table[0][0]);
    for (int t = 1; t <= kTableTendons; ++t) row(t)[0].setText(std::to_string(t));
    for (int c = 1; c < kTableColumns; ++c) {
        const auto& items = contents.table[static_cast<std::size_t>(c)];
        Text1[c].setText(items[0]);
        for (int t = 1; t <= kTableTendons; ++t) row(t)[c].setText(items[static_cast<std::size_t>(t)]);
    }
    for (int g = 0; g < kSegmentBoxCount / 5; ++g) {
        for (int k = 5 * g + 1; k <= 5 * g + 5; ++k) Text82[k - 1].setText(segmentLabel(k));
        for (int i = 5 * g; i < 5 * g + 5; ++i) Text83[i].setText(contents.lengths[static_cast<std::size_t>(i)]);
    }
}

void quenit::saveFile() {
    if (currentFileName_.empty()) {
        saveFileAs();
        return;
    }
    if (ui::msgBox("确认覆盖文件 " + currentFileName_ + " ?", ui::Buttons::OkCancel) != ui::Answer::Ok) return;
    writeTable(currentFileName_);
}

void quenit::saveFileAs() {
    CommonDialog1.filter = kSaveFilter;
    CommonDialog1.filterIndex = 1;
    if (!CommonDialog1.showSave()) return;
    const std::string path = CommonDialog1.fileName;
    makeNormal(path);
    ui::enterProgramFolder();
    if (ui::fileExists(path) &&
        ui::msgBox("文件 " + path + " 已经存在，是否覆盖?", ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // A file that could not be written does not become the current file.
    if (!writeTable(path)) return;
    currentFileName_ = path;
    setFileToolTips(path);
}

void quenit::printFile() {
    if (!currentFileName_.empty() && ui::fileExists(currentFileName_)) {
        if (ui::msgBox("打印前应保存文件以更新数据!是否进行数据更新?", ui::Buttons::YesNo) == ui::Answer::Yes) {
            saveFile();
            ui::doEvents(500);
        }
        CommonDialog1.fileName = currentFileName_;
    } else {
        CommonDialog1.filter = kOpenFilter;
        CommonDialog1.filterIndex = 1;
        CommonDialog1.fileName = "";
        if (!CommonDialog1.showOpen()) return;
        makeNormal(CommonDialog1.fileName);
        ui::enterProgramFolder();
    }
    try {
        common::OpenDocument(CommonDialog1.fileName);
    } catch (const std::exception&) {
        // The editor or the desktop that cannot show the file leaves no trace.
    }
}

}  // namespace molva::quenit
