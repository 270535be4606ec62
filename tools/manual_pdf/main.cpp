// manual_pdf MANUALFOLDER OUTPUT.pdf [NUMBERSFILE...]: renders the user manual, its {{key}} places
// filled from the NUMBERSFILEs (tools/manual_numbers; the build adds one with the version). Exits non-zero on any missing picture or
// value, a picture too large to print readably, an unreadable chapter or a write failure, so
// the build fails with it.
#include <QGuiApplication>
#include <QTextStream>

#include "tools/manual_pdf/manual_renderer.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        err << "usage: manual_pdf MANUALFOLDER OUTPUT.pdf [NUMBERSFILE...]\n";
        return 2;
    }
    const molva::tools::ManualSource source = molva::tools::manualSourceIn(args[1], args.mid(3));
    const molva::tools::RenderResult result = molva::tools::renderManual(source, args[2]);
    for (const QString& e : result.errors) err << "manual_pdf: " << e << '\n';
    if (!result.ok) return 1;
    QTextStream out(stdout);
    out << "manual_pdf: " << args[2] << ", " << result.pages << " pages";
    if (!result.smallestPicture.isEmpty())
        out << "; smallest window text " << QString::number(result.smallestWindowText, 'f', 1) << " pt ("
            << result.smallestPicture << ")";
    out << '\n';
    return 0;
}
