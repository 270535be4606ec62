#pragma once
// Opening documents outside the program: the calculation report, any document for reading or
// editing, and the help document. "WORDPAD.EXE" in the program folder is used as the editor when
// it is there; otherwise the desktop's application for the document's type opens it: the
// reports and data files, code page 936 text whatever their extension, in the one for plain text,
// the help in the PDF reader. When nothing opens a document the user is told which file and what
// to install.
#include <filesystem>
#include <string>

namespace molva::common {

// Opens an existing text document: in "WORDPAD.EXE" from the program folder, started with the
// full path as its one argument (current folder unchanged), or, when there is no such program or
// it does not start, with the desktop's plain-text application, after which the program folder
// becomes the current folder. When that fails too, openTextWithDesktop's message.
void OpenDocument(const std::filesystem::path& document);

// Opens "TResult.doc" of the program folder as OpenDocument does, or says that there is none
// ("未找到TResult.doc文件，请先进行运算。").
void OpenResultReport();

// Opens "readmolva.pdf" of the program folder (else "readmolva.doc") with the desktop's
// application for it; a failure gives one of the two help messages.
void OpenHelpDocument();

// The editor looked for in the program folder: "WORDPAD.EXE", or a file whose name is that in
// other letter case ("wordpad.exe", as the program's own advice spells it). Empty when none.
std::filesystem::path findEditor();

// Hands a text document to the desktop's plain-text application; false, after a "提示" message
// naming the file with its full path and asking for a text editor, when it is not opened.
bool openTextWithDesktop(const std::filesystem::path& document);

// The message when the desktop has no application for a text document.
std::string noTextEditorText(const std::filesystem::path& document);

}  // namespace molva::common
