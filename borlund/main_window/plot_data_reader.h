#pragma once
// Reads the pile plot data file Presultd.txt item by item, the way the main window steps through
// it: a number ends at a blank, a comma or a line end; a text item runs from its first non-blank
// character to a comma or the end of its line. Each read hands back the item's own text, or
// nothing once the data has ended. No Qt.
#include <cstddef>
#include <optional>
#include <string>

namespace molva::borlund {

class PlotDataReader {
public:
    PlotDataReader() = default;
    explicit PlotDataReader(std::string utf8) : data_(std::move(utf8)) {}

    // The next number item as written (".002980", "-315.500"); it need not read as a number.
    std::optional<std::string> number();
    // The next text item, trailing blanks left out.
    std::optional<std::string> text();

    bool atEnd() const;

private:
    void skipSpace();      // blanks and line ends before an item
    void endItem();        // blanks, then one comma or one line end
    std::string data_;
    std::size_t pos_ = 0;
};

}  // namespace molva::borlund
