// Every text of every distribution diagram reads whole: no two texts cover each other or the
// caption standing on the picture, and none runs out of the picture. Over all the diagrams of the
// shipped sample (7 stages) run through the run core, and over the diagrams of a 30-stage frame.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRect>
#include <QRegularExpression>

#include "mordavex/analysis_run/core/staged_run.h"
#include "mordavex/structure_file/structure_file.h"
#include "tools/models/staged_frame.h"
#include "window_test_support.h"

using namespace distribution_test;
namespace dist = molva::mordavex::distribution;

namespace {

// What a reader sees of each text of a picture, in its pixels: the printed text without its
// blanks. Texts printed twice at the same place (the same figure drawn twice) count once.
struct Seen {
    std::string text;
    QRect area;
};

std::vector<Seen> textsSeen(const ui::PictureBox& picture) {
    std::vector<Seen> seen;
    for (const auto& p : picture.displayList()) {
        const auto* t = std::get_if<ui::draw::TextRec>(&p);
        if (!t) continue;
        const QString text = QString::fromStdString(t->text);
        const qsizetype first = text.indexOf(QRegularExpression(QStringLiteral("[^ ]")));
        if (first < 0) continue;
        const QString shown = text.trimmed();
        const QFontMetrics fm(t->qfont);
        const QRect area(static_cast<int>(t->at.x) + fm.horizontalAdvance(text.left(first)), static_cast<int>(t->at.y),
                         fm.horizontalAdvance(shown), fm.height());
        const bool repeat = std::any_of(seen.begin(), seen.end(),
                                        [&](const Seen& s) { return s.text == t->text && s.area == area; });
        if (!repeat) seen.push_back({t->text, area});
    }
    return seen;
}

// The faults of one picture, each a line naming the texts.
std::vector<std::string> faults(const ui::PictureBox& picture, const QWidget& caption) {
    std::vector<std::string> out;
    const QRect inside(0, 0, picture.clientWidthPx(), picture.clientHeightPx());
    const QRect captionArea = caption.geometry().translated(-picture.clientOffset(), -picture.clientOffset());
    const auto seen = textsSeen(picture);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (!inside.contains(seen[i].area)) out.push_back("\"" + seen[i].text + "\" runs out of the picture");
        if (seen[i].area.intersects(captionArea)) out.push_back("\"" + seen[i].text + "\" covers the caption");
        for (std::size_t j = 0; j < i; ++j)
            if (seen[i].area.intersects(seen[j].area))
                out.push_back("\"" + seen[i].text + "\" covers \"" + seen[j].text + "\"");
    }
    return out;
}

class DiagramLabels : public WindowTest {
protected:
    // The run's result files of a model, in the program folder.
    void run(const molva::mordavex::StructureModel& model) {
        const fs::path data = folder.path() / "model.doc";
        molva::mordavex::writeStructureFile(model, data);
        molva::mordavex::run::RunStagedAnalysis({data, folder.path()});
    }

    // Picks every `stride`-th item of the window's list (and the last) and checks each picture.
    template <class W>
    void checkEveryItem(W* w, std::vector<std::pair<int, const ui::Label*>> pictures, int stride, int& diagrams) {
        ASSERT_NE(w, nullptr);
        const int items = w->Combo1.listCount();
        ASSERT_GT(items, 0);
        for (int i = 0; i < items; i += stride) {
            w->Combo1.setListIndex(i);
            for (const auto& [n, caption] : pictures) {
                const ui::PictureBox& picture = pictureOf(*w, n);
                ASSERT_FALSE(picture.displayList().empty()) << w->name() << " " << w->Combo1.text();
                for (const std::string& f : faults(picture, *caption->widget()))
                    ADD_FAILURE() << w->name() << " " << w->Combo1.text() << ", picture " << n << ": " << f;
                ++diagrams;
            }
            if (i + stride >= items && i != items - 1) i = items - 1 - stride;  // the last one too
        }
    }

    template <class W>
    static const ui::PictureBox& pictureOf(const W& w, int n) {
        if constexpr (std::is_same_v<W, dist::totalsup>) return w.picture();
        else return w.picture(n);
    }

    int checkAllWindows(int stride) {
        int diagrams = 0;
        dist::totalmovement* m = windows.showDisplacements();
        checkEveryItem(m, {{1, &m->Label11}, {2, &m->Label12}, {3, &m->Label13}}, stride, diagrams);
        dist::totalforc* f = windows.showForces();
        checkEveryItem(f, {{1, &f->Label7}, {2, &f->Label8}, {3, &f->Label9}, {4, &f->Label10}, {6, &f->Label11},
                           {7, &f->Label12}},
                       stride, diagrams);
        dist::totalstres* s = windows.showStresses();
        checkEveryItem(s, {{1, &s->Label12}, {2, &s->Label13}, {3, &s->Label14}, {4, &s->Label15}}, stride, diagrams);
        dist::totalsup* r = windows.showSupports();
        checkEveryItem(r, {{1, &r->Label9}}, stride, diagrams);
        return diagrams;
    }
};

TEST_F(DiagramLabels, EveryDiagramOfTheSampleReadsWhole) {
    run(molva::mordavex::readStructureFile(fs::path(MOLVA_SOURCE_DIR) / "examples" / "功能测试trussNew.doc"));
    // 29 nodes x 3, 36 elements x 6 and x 4, 12 supports.
    EXPECT_EQ(checkAllWindows(1), 29 * 3 + 36 * 6 + 36 * 4 + 12);
}

TEST_F(DiagramLabels, TheDiagramsOfAThirtyStageFrameReadWhole) {
    run(molva::models::stagedFrame());
    // Every 13th of the 940 nodes, 1779 elements and 141 supports, and the last of each.
    EXPECT_GT(checkAllWindows(13), 1000);
}

}  // namespace
