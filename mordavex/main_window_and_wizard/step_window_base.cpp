/*
 * Builds the wizard's fixed-size entry windows, which ask for a single count or for one load
 * record, check the answer and pass it on. A constructor first registers notes, captioned inputs
 * and perhaps a picture, and then calls arrange, which measures the texts and places everything.
 * On loading, a window reads the small hand-over files for its stage and default values. The first
 * button checks and accepts the entry and unloads the window; an exception on that path ends in
 * failed(). The second button ends the whole program through quitWizard, and both kinds of window
 * share one WizardSession.
 */
#include "mordavex/main_window_and_wizard/step_window_base.h"

#include <algorithm>
#include <optional>

#include "mordavex/main_window_and_wizard/hand_over_files.h"
#include "mordavex/main_window_and_wizard/step_pictures.h"
#include "mordavex/main_window_and_wizard/wizard_input.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"
#include "platform/ui/saving.h"

namespace molva::mordavex {

namespace {

// Layout lengths, in the units of scaleWidth() and scaleHeight(). A button with its margin takes
// 1320 of the width.
constexpr int kMargin = 120;
constexpr int kGap = 90;
constexpr int kBoxHeight = 390;
constexpr int kButtonWidth = 1200;
constexpr int kButtonHeight = 450;
constexpr int kPictureMinHeight = 2400;

}  // namespace

StepWindowBase::StepWindowBase(StepWindow kind, WizardSession& session, int width, int height)
    : ui::Form(std::string(stepWindowName(kind))), session_(session) {
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(width, height);
}

void StepWindowBase::refuse() {
    ui::msgBox(kStepRefusal, ui::Buttons::Ok, ui::Icon::Question, "提示");
}

// Called from the catch blocks of the accepting buttons. It tells the two causes apart by the
// session's state, not by the exception: a failed session closes the window, anything else counts
// as a refused entry.
void StepWindowBase::failed() {
    // A data file that cannot be written stops the wizard, which tells it once, naming the file.
    if (session_.failed()) {
        unload();
        return;
    }
    // The window stays open with its texts, so the user can correct the entry and press the button
    // again.
    refuse();
}

// Ends the program from inside a step. The window's own hand-over files go first, then the common
// ones. The session is marked abandoned before the data file is kept and closed, and endProgram
// comes last because nothing after it can be relied on to run.
void StepWindowBase::quitWizard(const std::vector<std::string_view>& ownFiles) {
    for (auto file : ownFiles) handover::remove(file);
    handover::removeAll();
    session_.markAbandoned();
    // After an earlier write failure the data file is not kept, so the user gets no second message
    // about it.
    if (!session_.failed()) ui::saveOrTell(session_.dataFilePath(), [this] { session_.keepDataFile(); });
    session_.closeDataFile();
    ui::endProgram();
}

// The close box is refused, which leaves the window's buttons as the way out. Other unload modes
// pass.
void StepWindowBase::onQueryUnload(bool& cancel, ui::UnloadMode mode) {
    if (mode == ui::UnloadMode::CloseBox) cancel = true;
}

// A font size the control rejects is ignored: the control keeps its font and the window still
// opens.
void StepWindowBase::setFont(ui::Control& control, double points) {
    try {
        control.setFontSize(points);
    } catch (const std::exception&) {
    }
}

// Adds an explanation paragraph; call order is the order from top to bottom. labels_ owns the
// label through a pointer, so the reference returned and the address in notes_ stay valid when the
// vector grows.
ui::Label& StepWindowBase::note(std::string_view caption, double points) {
    labels_.push_back(std::make_unique<ui::Label>(this, caption));
    ui::Label& label = *labels_.back();
    setFont(label, points);
    notes_.push_back(&label);
    return label;
}

// Stores addresses only, so label and control must outlive the window's use of them. The order of
// calls is the order down the first column, then down the second.
void StepWindowBase::addInput(ui::Label& label, ui::Control& control) {
    inputs_.emplace_back(&label, &control);
}

// Must come before arrange, which reserves no room for a picture when picture_ is null.
void StepWindowBase::setPicture(ui::HostedWidget& picture) { picture_ = &picture; }

std::vector<ui::Control*> StepWindowBase::inputControls() const {
    std::vector<ui::Control*> controls;
    for (const auto& [label, control] : inputs_) controls.push_back(control);
    return controls;
}

ui::PictureBox* newIllustration() {
    auto* picture = new ui::PictureBox;
    picture->setBorderStyle(ui::PictureBox::BorderStyle::FixedSingle);
    picture->setBackColor(0xFFFFFF);
    return picture;
}

// The cast is unchecked: the hosted widget must be a PictureBox, such as one from newIllustration.
ui::PictureBox& pictureIn(const ui::HostedWidget& Picture1) {
    return *static_cast<ui::PictureBox*>(Picture1.widget());
}

// Places all that was registered before the call; later notes or inputs get no position. With a
// client width of 9000, the notes get 4260 and the input area 4380, starting at 4500. Buttons are
// placed last, since the window may have to grow first.
void StepWindowBase::arrange(ui::CommandButton& action, ui::CommandButton* quit) {
    action_ = &action;
    const int width = scaleWidth();
    int height = scaleHeight();

    // Left: the explanation, word-wrapped, up to a margin before the inputs.
    const int right = width * 50 / 100;
    const int noteWidth = right - 2 * kMargin;
    int y = kMargin;
    for (ui::Label* label : notes_) {
        label->move(kMargin, y, noteWidth, 300);
        label->setWordWrap(true);
        label->setAutoSize(true);
        y += label->height() + kGap;
    }
    const int notesBottom = y;
    int needed = y;

    // Right: input rows, in two columns when one does not hold them.
    const int areaWidth = width - right - kMargin;
    // A trial layout: it really moves and wraps the captions to learn their heights at this width.
    // The positions at 0, 0 are overwritten by the row loop below.
    auto rowHeight = [&](int columnWidth) {
        int h = 0;
        for (auto [label, control] : inputs_) {
            label->move(0, 0, columnWidth, 300);
            label->setWordWrap(true);
            label->setAutoSize(true);
            h += label->height() + kBoxHeight + kGap * 2;
        }
        return h;
    };
    const int available = height - kButtonHeight - 3 * kMargin;
    const int columns = rowHeight(areaWidth) > available && inputs_.size() > 2 ? 2 : 1;
    const int columnWidth = columns == 1 ? areaWidth : (areaWidth - kMargin) / 2;
    // Rounded up, so the first column takes the odd input. Seven inputs in two columns give (7 +
    // 1) / 2 = 4 rows; in the last row the second column asks for index 7, which does not exist
    // and is skipped.
    const std::size_t perColumn = (inputs_.size() + columns - 1) / columns;
    // The rows of both columns line up: each caption stands right above its box, and a row is as
    // tall as its tallest caption.
    int bottom = kMargin;
    for (std::size_t row = 0; row < perColumn; ++row) {
        int captionHeight = 0;
        for (int c = 0; c < columns; ++c) {
            const std::size_t k = c * perColumn + row;
            if (k >= inputs_.size()) continue;
            ui::Label* label = inputs_[k].first;
            label->move(right + c * (columnWidth + kMargin), bottom, columnWidth, 300);
            label->setWordWrap(true);
            label->setAutoSize(true);
            captionHeight = std::max(captionHeight, label->height());
        }
        const int boxTop = bottom + captionHeight + kGap;
        for (int c = 0; c < columns; ++c) {
            const std::size_t k = c * perColumn + row;
            if (k >= inputs_.size()) continue;
            auto [label, control] = inputs_[k];
            const int x = right + c * (columnWidth + kMargin);
            // Captions are aligned at their bottom edge: a caption of 300 beside one of 600 starts
            // 300 lower, directly above its own box.
            label->move(x, boxTop - kGap - label->height());
            control->move(x, boxTop, columnWidth, kBoxHeight);
        }
        bottom = boxTop + kBoxHeight + kGap * 2;
    }
    needed = std::max(needed, bottom + kButtonHeight + 2 * kMargin);

    // The illustration goes where it is largest: under the inputs, under the explanation, or
    // in the band under both, left of the buttons; when none holds the smallest useful picture,
    // the band does in a taller window.
    struct Place {
        int left, top, width, height;
    };
    std::optional<Place> place;
    if (picture_) {
        // Places are measured against the height the window will have after growing for its texts,
        // not the present one.
        const int h = std::max(needed, height);
        const int buttonsLeft = width - (quit ? 2 : 1) * (kMargin + kButtonWidth);
        const int bandTop = std::max(notesBottom, bottom);
        const Place band{kMargin, bandTop, buttonsLeft - 2 * kMargin, h - kMargin - bandTop};
        const Place candidates[] = {
            {right, bottom, areaWidth, h - kButtonHeight - 2 * kMargin - kGap - bottom},
            {kMargin, notesBottom, noteWidth, h - kMargin - notesBottom},
            band,
        };
        // What a drawing of a wide structure can use of a place.
        auto useful = [](const Place& p) {
            // Width counts up to 2.5 times the height, and height up to the width. A place of 6000
            // by 2400 scores 14.4 million and beats one of 4000 by 3000 with 12 million. On a tie
            // the earlier candidate stays.
            return double(std::min(p.width, 5 * p.height / 2)) * std::min(p.height, p.width);
        };
        for (const Place& c : candidates)
            if (c.width > 0 && c.height >= kPictureMinHeight && (!place || useful(c) > useful(*place))) place = c;
        if (!place) {
            place = band;
            place->height = kPictureMinHeight;
            needed = std::max(needed, bandTop + kPictureMinHeight + kMargin);
        }
        // A picture no taller than it is wide; a wide one no wider than it needs.
        place->height = std::min(place->height, place->width);
        place->width = std::min(place->width, 3 * place->height);
    }

    // The outer height is raised by what the client area lacks, so border and title bar keep their
    // share. The client height is then read again, because the buttons hang from the bottom edge.
    if (needed > height) {
        // Long explanations in a large font: the window grows rather than hiding text.
        setHeight(this->height() + (needed - height));
        height = scaleHeight();
    }
    const int buttonsTop = height - kButtonHeight - kMargin;
    if (place) picture_->move(place->left, place->top, place->width, place->height);
    if (quit) {
        quit->move(width - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight);
        action.move(width - 2 * (kMargin + kButtonWidth), buttonsTop, kButtonWidth, kButtonHeight);
    } else {
        action.move(width - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight);
    }
}

// Only the first number counts, and halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4.
// An empty or unreadable file, or a value that does not convert, gives 0.
int readHandedIndex() {
    try {
        const auto values = handover::readNumbers(handover::kIndex);
        if (values.empty()) return 0;
        return text::toInt32(text::roundHalfEven(values.front()));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string readHandedStageLabel() {
    try {
        const auto lines = handover::readLines(handover::kStageLabel);
        return lines.empty() ? std::string() : lines.front();
    } catch (const std::exception&) {
        return {};
    }
}

// ---------------------------------------------------------------- CountWindow

CountWindow::CountWindow(WizardSession& session, Design design)
    : StepWindowBase(design.kind, session, design.width, design.height),
      Text1(this),
      Label1(this, design.prompt),
      Command1(this, "下一步"),
      Command2(this, "退出"),
      design_(std::move(design)) {
    setCaption(design_.caption);
    Text1.setText(design_.text);
    Text1.setToolTip(design_.toolTip);
    Command2.setToolTip(kQuitToolTip);
    for (auto n : design_.notes) note(n);
    addInput(Label1, Text1);
    arrange(Command1, &Command2);
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
}

// Each step that may throw is caught by itself, so a missing screen position or file does not keep
// the window from opening. The count file is reset to one empty line before the user has answered.
void CountWindow::onLoad() {
    try {
        centerOnScreen();
    } catch (const std::exception&) {
    }
    setFont(Text1, 12);
    try {
        handover::writeLines(design_.countFile, {""});
    } catch (const std::exception&) {
    }
    if (design_.stagePart) {
        try {
            setCaption(stageCountCaption(design_.kind, readHandedStageLabel()));
        } catch (const std::exception&) {
        }
    }
}

void CountWindow::accept(int count) { returnCount(design_.countFile, count); }

void CountWindow::Command1_Click() {
    try {
        // checkCount throws on a bad entry, so neither accept nor unload is reached then.
        accept(checkCount(Text1.text(), design_.minimum));
        unload();
    } catch (const std::exception&) {
        failed();
    }
}

void CountWindow::Command2_Click() {
    if (design_.stagePart) quitWizard({design_.countFile, handover::kStageLabel});
    quitWizard({design_.countFile});
}

// ---------------------------------------------------------------- LoadRecordWindow

LoadRecordWindow::LoadRecordWindow(WizardSession& session, LoadKind kind, int width, int height,
                                   std::string_view designCaption)
    : StepWindowBase(loadKindInfo(kind).recordWindow, session, width, height),
      Command1(this, "继续"),
      Command2(this, "退出"),
      Picture1(this, newIllustration()),
      kind_(kind) {
    // The boxes are members of the derived windows and are constructed after this base, so layout
    // and drawing have to wait for setBoxes.
    setPicture(Picture1);
    setCaption(designCaption);
    Command2.setToolTip(kQuitToolTip);
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
}

// labels and designTexts are read by the index of the box and must have at least as many entries
// as boxes. An empty second string in a label pair means no tooltip.
void LoadRecordWindow::setBoxes(std::vector<ui::TextBox*> boxes,
                                std::vector<std::pair<std::string_view, std::string_view>> labels,
                                std::vector<std::string_view> designTexts) {
    boxes_ = std::move(boxes);
    for (std::size_t k = 0; k < boxes_.size(); ++k) {
        labels_.push_back(std::make_unique<ui::Label>(this, labels[k].first));
        if (!labels[k].second.empty()) boxes_[k]->setToolTip(labels[k].second);
        boxes_[k]->setText(designTexts[k]);
        addInput(*labels_.back(), *boxes_[k]);
    }
    arrange(Command1, &Command2);
    // Drawn after arrange, because the sketch takes its scale from the picture's size at that
    // moment.
    drawLoadPicture(picture(), kind_);
}

void LoadRecordWindow::onLoad() {
    try {
        centerOnScreen();
    } catch (const std::exception&) {
    }
    for (auto* box : boxes_) setFont(*box, 12);
    stage_ = readHandedIndex();
    setCaption(loadRecordCaption(kind_, stage_));
    std::vector<std::string> lines;
    try {
        lines = handover::readLines(loadKindInfo(kind_).defaultsFile);
    } catch (const std::exception&) {
    }
    // Replaces the design texts. With two lines for four boxes, the last two become empty; if the
    // file cannot be read, all do. Surplus lines are ignored.
    for (std::size_t k = 0; k < boxes_.size(); ++k)
        boxes_[k]->setText(k < lines.size() ? boxTextOf(lines[k]) : std::string());
}

void LoadRecordWindow::Command1_Click() {
    try {
        std::vector<std::string> texts;
        // Texts are gathered in box order, the same order in which the default lines were filled
        // in.
        for (auto* box : boxes_) texts.push_back(box->text());
        acceptLoad(session(), kind_, checkLoad(kind_, texts));
        unload();
    } catch (const std::exception&) {
        failed();
    }
}

void LoadRecordWindow::Command2_Click() {
    quitWizard({handover::kIndex, loadKindInfo(kind_).defaultsFile});
}

}  // namespace molva::mordavex
