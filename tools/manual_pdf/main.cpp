// manual_pdf MANUALFOLDER OUTPUT.pdf: renders the user manual. Exits non-zero on any missing
// picture, unreadable chapter or write failure, so the build fails with it.
#include <QGuiApplication>
#include <QTextStream>

#include "tools/manual_pdf/manual_renderer.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: manual_pdf MANUALFOLDER OUTPUT.pdf\n";
        return 2;
    }
    const molva::tools::ManualSource source = molva::tools::manualSourceIn(args[1]);
    const molva::tools::RenderResult result = molva::tools::renderManual(source, args[2]);
    for (const QString& e : result.errors) err << "manual_pdf: " << e << '\n';
    if (!result.ok) return 1;
    QTextStream(stdout) << "manual_pdf: " << args[2] << ", " << result.pages << " pages\n";
    return 0;
}
