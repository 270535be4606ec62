#pragma once
// The file chooser lists of the windows: drives, folders and files. A window wires them as its
// text says: a drive change sets the folder list to the drive (a failure is passed over), a folder
// change sets the file list's folder, a file click hands over the bare name. On Linux the drive
// list holds the root "/" and the mounted volumes.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/control.h"

class QComboBox;
class QListWidget;

namespace molva::ui {

// The volumes a drive list shows: "/" first, then the mounted volumes a user keeps files on.
std::vector<std::string> listDrives();

class DriveListBox final : public Control {
public:
    explicit DriveListBox(Parent parent);  // at the drive of the current folder
    ~DriveListBox() override;
    QComboBox* combo() const;

    // The chosen drive: the root folder of its volume ("/", "/media/usb").
    std::string drive() const;
    // The drive holding the given folder (a drive root, or any folder on it). PathError when it
    // does not exist or cannot be read; the drive stays. Runs Change when the drive changes.
    void setDrive(std::string_view path);
    int listCount() const;
    std::string item(int index) const;  // as shown: the root, and the volume name in brackets
    void refresh();

    std::function<void()> onChange;

private:
    void fill();
    void pick(int index);
    std::vector<std::string> roots_;
    int current_ = 0;
};

// The folder and its ancestors, each level indented under its parent (less so in a deep folder),
// then its subfolders; a name too long for its row loses its middle ("wind…ery"), and each row
// shows its whole path as a tool tip.
class DirListBox final : public Control {
public:
    explicit DirListBox(Parent parent);  // at the current folder
    ~DirListBox() override;
    QListWidget* list() const;

    std::string path() const;
    // PathError when the folder does not exist or cannot be read (the list stays). A relative
    // path is taken from the current folder. Runs Change when the folder changes.
    void setPath(std::string_view path);
    // The subfolders of the folder: 0..listCount-1. item(-1) is the folder itself, item(-2) its
    // parent and so on up to the root; items are full paths.
    int listCount() const;
    std::string item(int index) const;
    int listIndex() const;
    void setListIndex(int index);  // Click when it changes
    void refresh();

    std::function<void()> onChange;
    std::function<void()> onClick;

private:
    void fill();
    void indent();
    int rowOf(int index) const;
    int indexOfRow(int row) const;
    std::filesystem::path path_;
    std::vector<std::filesystem::path> ancestors_;  // root first, the folder itself last
    std::vector<std::string> subfolders_;
};

class FileListBox final : public Control {
public:
    explicit FileListBox(Parent parent);  // the current folder, pattern "*.*"
    ~FileListBox() override;
    QListWidget* list() const;

    std::string path() const;
    // PathError when the folder does not exist or cannot be read; the list is refreshed.
    void setPath(std::string_view path);
    std::string pattern() const { return pattern_; }
    // Patterns separated by ";" ("*.doc;*.txt"), letter case ignored; "*.*" is every file.
    void setPattern(std::string_view pattern);
    void refresh();

    int listCount() const;
    std::string item(int index) const;  // bare file names
    int listIndex() const;
    void setListIndex(int index);      // Click when it changes
    std::string fileName() const;      // the chosen bare name, "" when none

    std::function<void()> onClick;
    std::function<void()> onDblClick;

private:
    std::filesystem::path path_;
    std::string pattern_ = "*.*";
};

class TextBox;

// Wires a file chooser as every chooser window does: a drive that cannot be read is passed over
// (the folder list stays), a folder change shows that folder's files, a file click (and a double
// click when asked) copies the bare name into the name box. The controls must outlive the wiring.
void linkFileChooser(DriveListBox& drive, DirListBox& dir, FileListBox& files, TextBox& name,
                     bool doubleClickToo);

}  // namespace molva::ui
