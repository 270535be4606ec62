#pragma once
// Opening documents outside the program: the calculation report, any document for reading or
// editing, and the help document. "WORDPAD.EXE" in the program folder is used as the editor when
// it is there; otherwise the desktop's default application opens the document.
#include <filesystem>

namespace molva::common {

// Opens an existing document: in "WORDPAD.EXE" from the program folder, started with the full
// path as its one argument (current folder unchanged), or, when there is no such program or it
// does not start, with the desktop's default application, after which the program folder becomes
// the current folder. Reports nothing.
void OpenDocument(const std::filesystem::path& document);

// Opens "TResult.doc" of the program folder as OpenDocument does, or says that there is none
// ("未找到TResult.doc文件，请先进行运算。").
void OpenResultReport();

// Opens "readmolva.pdf" of the program folder (else "readmolva.doc") with the desktop's default
// application; a failure gives one of the two help messages.
void OpenHelpDocument();

// The editor looked for in the program folder: "WORDPAD.EXE", or a file whose name is that in
// other letter case ("wordpad.exe", as the program's own advice spells it). Empty when none.
std::filesystem::path findEditor();

}  // namespace molva::common
