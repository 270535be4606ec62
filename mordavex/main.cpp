// mordavex: planar frame, truss and cable structures analysed in construction stages.
#include <QApplication>

#include "platform/ui/classic_look.h"
#include "mordavex/analysis_run/window/jisuanvb.h"
#include "mordavex/deformation_plot/deformation_plot.h"
#include "mordavex/distribution_diagrams/distribution_windows.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "mordavex/original_view/original_view.h"
#include "mordavex/section_calculator/section_calculator.h"
#include "mordavex/stress_plot/stress_plot.h"

int main(int argc, char** argv) {
    molva::ui::Application app(argc, argv);
    // Windows of the program reached from the main window's menu; an item whose window is not
    // listed here stays present and does nothing.
    molva::mordavex::mordavex::Windows windows;
    windows.drawOriginal = [] { molva::mordavex::showOriginalStructureChooser(); };
    windows.run = [] { molva::mordavex::showRunWindow(); };
    windows.drawMove = [] { molva::mordavex::showDeformationPlot(); };
    windows.drawStress = [] { molva::mordavex::stress::showStressPlot(); };
    windows.totalMovement = [] { molva::mordavex::distribution::showDisplacementDistribution(); };
    windows.totalForce = [] { molva::mordavex::distribution::showForceDistribution(); };
    windows.totalStress = [] { molva::mordavex::distribution::showStressDistribution(); };
    windows.totalSupport = [] { molva::mordavex::distribution::showSupportDistribution(); };
    windows.sectionCalculator = [] { molva::mordavex::section::showSectionCalculator(); };
    molva::mordavex::mordavex mainWindow(std::move(windows));
    mainWindow.show();
    return app.exec();
}
