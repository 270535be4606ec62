#include "quenit/tendon_table/file/tendon_file.h"

#include <optional>

#include "platform/text/cp936.h"
#include "platform/text/errors.h"
#include "platform/text/save_file.h"
#include "platform/text/text_file.h"

namespace molva::quenit {

namespace fs = std::filesystem;

namespace {

constexpr std::array<int, 11> kNarrowColumns = {1, 7, 17, 27, 37, 47, 57, 67, 77, 87, 97};  // columns 0 to 2
constexpr std::array<int, 11> kWideColumns = {1, 9, 19, 29, 39, 49, 59, 69, 79, 89, 99};     // columns 3 on
constexpr std::array<int, 10> kSegmentColumns = {2, 7, 17, 23, 33, 39, 49, 55, 65, 71};

// One record composed item by item at start columns (1-based). An item whose start column the
// line has already passed goes to that column of a new line.
class Record {
public:
    void item(std::string_view text, int start) {
        int next = used_ + 1;
        if (next > start) {
            out_ += "\r\n";
            used_ = 0;
            next = 1;
        }
        out_.append(static_cast<std::size_t>(start - next), ' ');
        used_ = start - 1;
        out_ += text;
        used_ += text::columnCount(text);
    }
    void comma() {
        out_ += ',';
        ++used_;
    }
    std::string finish() { return out_ + "\r\n"; }

private:
    std::string out_;
    int used_ = 0;  // columns on the current physical line
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The items of the file, one after the other: an item ends at a comma or a line end, blanks
// before it are skipped, a quoted item is taken whole. A line end right after a comma whose
// next line begins with a blank continues the record: that is how the writer carries the rest
// of a record that ran past a start column.
class ItemStream {
public:
    explicit ItemStream(std::string_view data) : d_(data) {}

    std::optional<std::string> next() {
        while (p_ < d_.size() && isBlank(d_[p_])) ++p_;
        if (p_ >= d_.size()) return std::nullopt;
        std::string item;
        if (d_[p_] == '"') {
            const std::size_t close = d_.find('"', p_ + 1);
            item = std::string(d_.substr(p_ + 1, close == std::string_view::npos ? std::string_view::npos
                                                                                 : close - p_ - 1));
            p_ = close == std::string_view::npos ? d_.size() : close + 1;
            while (p_ < d_.size() && d_[p_] != ',' && !isLineEnd(d_[p_])) ++p_;
        } else {
            const std::size_t start = p_;
            while (p_ < d_.size() && d_[p_] != ',' && !isLineEnd(d_[p_])) ++p_;
            item = std::string(d_.substr(start, p_ - start));
        }
        separator();
        return item;
    }

private:
    void separator() {
        if (p_ >= d_.size()) return;
        if (d_[p_] == ',') {
            ++p_;
            const std::size_t after = lineEndLength(p_);
            if (after > 0 && p_ + after < d_.size() && isBlank(d_[p_ + after])) p_ += after;
            return;
        }
        p_ += lineEndLength(p_);
    }
    std::size_t lineEndLength(std::size_t at) const {
        if (at >= d_.size()) return 0;
        if (d_[at] == '\r') return at + 1 < d_.size() && d_[at + 1] == '\n' ? 2 : 1;
        return d_[at] == '\n' ? 1 : 0;
    }

    std::string_view d_;
    std::size_t p_ = 0;
};

}  // namespace

std::string trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string formatTendonFile(const TendonTableTexts& t) {
    std::string out = "项目名称," + t.projectName + "\r\n";
    for (int c = 0; c < kFileColumns; ++c) {
        const auto& starts = c <= 2 ? kNarrowColumns : kWideColumns;
        Record r;
        r.item(t.captions[static_cast<std::size_t>(c)], starts[0]);
        for (int k = 0; k < kFileTendons; ++k) {
            r.comma();
            r.item(t.cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)],
                   starts[static_cast<std::size_t>(k) + 1]);
        }
        out += r.finish();
    }
    out += "分段信息\r\n";
    for (int g = 0; g < kFileSegments / 5; ++g) {
        Record r;
        for (int q = 0; q < 5; ++q) {
            const std::size_t i = static_cast<std::size_t>(5 * g + q);
            if (q > 0) r.comma();
            // The first label of a line stands without its sign blank.
            r.item(q == 0 ? trimBlanks(t.labels[i]) : t.labels[i], kSegmentColumns[static_cast<std::size_t>(2 * q)]);
            r.comma();
            r.item(t.lengths[i], kSegmentColumns[static_cast<std::size_t>(2 * q + 1)]);
        }
        out += r.finish();
    }
    return out;
}

void writeTendonFile(const fs::path& path, const TendonTableTexts& texts) {
    text::saveFileCp936(path, formatTendonFile(texts));
}

TendonFileContents parseTendonFile(std::string_view utf8) {
    TendonFileContents out;
    ItemStream items(utf8);
    out.heading = items.next().value_or("");
    out.projectName = trimBlanks(items.next().value_or(""));
    for (auto& column : out.table)
        for (auto& item : column) item = items.next().value_or("");
    (void)items.next();  // "分段信息"
    // The ten values of a segment line go into the same ten places line after line: a line
    // that is not there leaves the values of the line before.
    std::array<std::string, 10> values;
    for (int g = 0; g < kFileSegments / 5; ++g) {
        for (auto& v : values) {
            if (auto item = items.next()) v = std::move(*item);
        }
        for (int q = 0; q < 5; ++q)
            out.lengths[static_cast<std::size_t>(5 * g + q)] = values[static_cast<std::size_t>(2 * q + 1)];
    }
    return out;
}

bool hasTendonFileHeading(const TendonFileContents& contents) {
    return trimBlanks(contents.heading) == kTendonFileHeading;
}

bool breaksItemStream(std::string_view item) {
    if (item.find_first_of(",\r\n") != std::string_view::npos) return true;
    const std::size_t first = item.find_first_not_of(" \t");
    return first != std::string_view::npos && item[first] == '"';
}

std::optional<UnsafeItem> findUnsafeItem(const TendonTableTexts& t) {
    using Kind = UnsafeItem::Kind;
    if (breaksItemStream(t.projectName)) return UnsafeItem{Kind::ProjectName, 0, 0, 0, t.projectName};
    for (int c = 0; c < kFileColumns; ++c) {
        const std::size_t col = static_cast<std::size_t>(c);
        if (breaksItemStream(t.captions[col])) return UnsafeItem{Kind::Caption, 0, c, 0, t.captions[col]};
        for (int k = 0; k < kFileTendons; ++k) {
            const std::string& cell = t.cells[static_cast<std::size_t>(k)][col];
            if (breaksItemStream(cell)) return UnsafeItem{Kind::Cell, k + 1, c, 0, cell};
        }
    }
    for (int i = 0; i < kFileSegments; ++i) {
        const std::size_t b = static_cast<std::size_t>(i);
        if (breaksItemStream(t.labels[b])) return UnsafeItem{Kind::Label, 0, 0, i, t.labels[b]};
        if (breaksItemStream(t.lengths[b])) return UnsafeItem{Kind::Length, 0, 0, i, t.lengths[b]};
    }
    return std::nullopt;
}

TendonFileContents readTendonFile(const fs::path& path) {
    return parseTendonFile(text::readTextFile(path, text::FileKind::TendonData));
}

}  // namespace molva::quenit
