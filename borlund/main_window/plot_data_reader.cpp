/*
 * Cuts the plot data text into items from front to back; number() and text() advance one shared
 * position past each item and its separator, so callers must ask for items in file order.
 */
#include "borlund/main_window/plot_data_reader.h"

namespace molva::borlund {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

void PlotDataReader::skipSpace() {
    while (pos_ < data_.size() && (isBlank(data_[pos_]) || isLineEnd(data_[pos_]))) ++pos_;
}

// Takes at most one comma or line end, so "3 ,,5" reads as "3", an empty item, then "5".
void PlotDataReader::endItem() {
    while (pos_ < data_.size() && isBlank(data_[pos_])) ++pos_;
    if (pos_ >= data_.size()) return;
    if (data_[pos_] == ',') {
        ++pos_;
    } else if (data_[pos_] == '\r') {
        ++pos_;
        if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    } else if (data_[pos_] == '\n') {
        ++pos_;
    }
}

// Looks ahead without moving the position; a leftover comma still counts as content.
bool PlotDataReader::atEnd() const {
    for (std::size_t i = pos_; i < data_.size(); ++i)
        if (!isBlank(data_[i]) && !isLineEnd(data_[i])) return false;
    return true;
}

// A blank ends a number, so "1.5 2.5" gives two items; text() would return it whole. Nothing comes
// back once only white space remains.
std::optional<std::string> PlotDataReader::number() {
    skipSpace();
    if (pos_ >= data_.size()) return std::nullopt;
    const std::size_t start = pos_;
    while (pos_ < data_.size() && !isBlank(data_[pos_]) && !isLineEnd(data_[pos_]) && data_[pos_] != ',') ++pos_;
    std::string item = data_.substr(start, pos_ - start);
    endItem();
    return item;
}

std::optional<std::string> PlotDataReader::text() {
    skipSpace();
    if (pos_ >= data_.size()) return std::nullopt;
    const std::size_t start = pos_;
    while (pos_ < data_.size() && !isLineEnd(data_[pos_]) && data_[pos_] != ',') ++pos_;
    std::size_t end = pos_;
    while (end > start && isBlank(data_[end - 1])) --end;
    std::string item = data_.substr(start, end - start);
    if (pos_ < data_.size()) {
        if (data_[pos_] == ',') {
            ++pos_;
        } else {
            // Steps onto the LF of a CR LF pair, which the next increment then passes.
            if (data_[pos_] == '\r' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '\n') ++pos_;
            ++pos_;
        }
    }
    return item;
}

}  // namespace molva::borlund
