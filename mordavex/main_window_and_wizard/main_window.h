#pragma once
// The main window of mordavex: the menu bar into every other window of the program and the
// input transcript Text1, which the input wizard rebuilds and "保存" writes out.
#include <functional>
#include <string>
#include <string_view>

#include "mordavex/main_window_and_wizard/gongneng1.h"
#include "mordavex/main_window_and_wizard/wenjian.h"
#include "mordavex/main_window_and_wizard/wizard_session.h"
#include "platform/ui/form.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/menu.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex {

// The start-up text of the transcript: the files a run rewrites, one a line.
std::string startUpFileList();

class mordavex final : public ui::Form, public Transcript {
public:
    // Windows of other parts of the program, opened by the menu; an item whose window is not
    // given stays present and does nothing.
    struct Windows {
        std::function<void()> drawOriginal;   // draworiginal1, modeless
        std::function<void()> run;            // jisuanvb, modal
        std::function<void()> drawMove;       // drawmove, modeless, failures ignored
        std::function<void()> drawStress;     // drawstress, modeless, failures ignored
        std::function<void()> totalMovement;  // totalmovement, modeless, failures ignored
        std::function<void()> totalForce;     // totalforc, modeless, failures ignored
        std::function<void()> totalStress;    // totalstres, modeless, failures ignored
        std::function<void()> totalSupport;   // totalsup, modeless, failures ignored
        std::function<void()> sectionCalculator;  // sectioncal1, modeless
    };

    explicit mordavex(Windows windows = {});
    ~mordavex() override;

    // The transcript: old text, CR LF, the line; the caret goes to the end.
    void AppendTranscriptLine(std::string_view text);
    std::string transcript() const { return Text1.text(); }

    // Transcript (for the wizard)
    void setTranscriptText(std::string_view text) override;
    void appendTranscriptLine(std::string_view line) override { AppendTranscriptLine(line); }

    ui::TextBox Text1;

    ui::Menu file1;
    ui::MenuItem save, end;
    ui::Menu edit;
    ui::MenuItem makefile, editfile;
    ui::Menu draw;
    ui::MenuItem draworg;
    ui::Menu calculate;
    ui::MenuItem jisuan;
    ui::Menu resultans;
    ui::MenuItem movement, drawstress1, resultwenjian;
    ui::Menu totalforce;
    ui::MenuItem totalmove, totalforce1, totalstress, totalsupport;
    ui::Menu tools;
    ui::MenuItem sectioncal;
    ui::Menu help;
    ui::MenuItem gongneng, readme, wordp;

    // The modeless windows this window owns.
    ui::FormSlot<wenjian> wenjianWindow;
    ui::FormSlot<gongneng1> gongnengWindow;

protected:
    void onLoad() override;
    void onResize() override;
    void onQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void wire(ui::MenuItem& item, const std::function<void()>& open, bool ignoreFailures);
    Windows windows_;
};

}  // namespace molva::mordavex
