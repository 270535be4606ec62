#pragma once
// The one error of a staged run: the run window shows runMessage() and stops; where() tells
// which record or equation caused it (for the log and the tests). A run that could not write its
// files, had too little memory or found its result folder held by another calculation is no data
// error: its kind says so, and the window names the file and the reason instead of sending the
// user to the data file.
#include <stdexcept>
#include <string>
#include <string_view>

namespace molva::mordavex {

class RunDataError : public std::runtime_error {
public:
    enum class Kind {
        Data,       // the data file: missing, unreadable, or beyond what the run can take
        Resources,  // a result file that cannot be written, too little memory
        Refused     // another calculation is writing the result files of the folder
    };

    static constexpr std::string_view runMessage() { return "文件不存在或数据文件存在错误，请运行*编辑文件*。"; }

    explicit RunDataError(std::string where_, Kind kind = Kind::Data)
        : std::runtime_error(kind == Kind::Data ? std::string(runMessage()) + "（" + where_ + "）" : where_),
          where_(std::move(where_)),
          kind_(kind) {}
    const std::string& where() const { return where_; }
    Kind kind() const { return kind_; }

private:
    std::string where_;
    Kind kind_;
};

}  // namespace molva::mordavex
