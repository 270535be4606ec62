#pragma once
// The fixed illustrations of the input wizard's windows: small line drawings of the example
// each window's explanation refers to ("如下图"), drawn on a picture box of whatever size the
// window's layout gives it. Nodes carry their numbers, elements a circled number, supports and
// loads their symbols, and every value of the example is printed beside what it stands for.
#include "mordavex/main_window_and_wizard/wizard_steps.h"
#include "platform/ui/surface/picture_box.h"

namespace molva::mordavex {

// wenjian: 6 nodes, 9 elements, 3 supports.
void drawFirstWindowSketch(ui::PictureBox& picture);
// wenjianelement1: a cable-stayed girder whose cable elements are numbered first.
void drawElementCountPicture(ui::PictureBox& picture);
// wenjianelement: numbered elements with their cross-section numbers; element 4 uses section 003.
void drawElementPicture(ui::PictureBox& picture);
// wenjianinstall: elements 2 and 7 installed in stage 2 and removed in stage 3.
void drawElementStagePicture(ui::PictureBox& picture);
// wenjiansupport2: a structure held by three supports (two at one node).
void drawSupportCountPicture(ui::PictureBox& picture);
// wenjiansupport: supports labelled with their codes (node.direction type).
void drawSupportPicture(ui::PictureBox& picture);
// The load record windows: the example record of each ("2，100，100，100" and "4，0，100，0";
// "6,1.5,-100,100，100"; "6,0.5,1.5,10,5,8,15"; "6,0,-5,0"; "2,500"; "1,5,-5").
void drawLoadPicture(ui::PictureBox& picture, LoadKind kind);

}  // namespace molva::mordavex
