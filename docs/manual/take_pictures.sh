#!/usr/bin/env bash
# Developer tool, not part of the build: retakes the window pictures of the manual
# (docs/manual/images/*.png) from the built programs on a virtual X server.
#
#   docs/manual/take_pictures.sh [BUILD_DIR [PROGRAM...]]
#
# BUILD_DIR defaults to build; PROGRAM is mordavex, quenit, borlund, fenwarik, vantorill or
# Gardemolle (default: all of them).
#
# Needs a complete build (it puts the samples beside the programs), xvfb-run, xdotool and
# ImageMagick's import and convert, and unshare (util-linux) with user namespaces. The programs
# run from a copy of the program folder at /home/用户名/molva, the folder a user has, so that the
# folder lists in the pictures show no scratch folder and the result files stay out of the build:
# a mount namespace of the script's own lays a scratch folder over /home for the programs alone
# (the real /home is not touched). Each picture is one window, cut
# to that window, named after the program and the window; a window that opens maximised is
# given back the size its layout was drawn for first, so that no picture is a whole screen.
# quenit_tendon_ends.png alone is a detail: quenit's plot band at the girder's two ends.
# The manual prints a picture at its screen size where the page allows and fails the build when
# a picture would have to shrink a window's 12-pixel text under 7 pt (about 820 pixels of width).
# The clicks go to the control places of the windows' designs (twips / 15 = pixels), so a
# redesigned window may need its step below adjusted. Look at every picture before committing it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
[ -n "${MOLVA_PICTURES_OUT:-}" ] || build=$(cd "$build" && pwd)  # inside, /home may hide it
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(mordavex quenit borlund fenwarik vantorill Gardemolle)
folder=/home/用户名/molva

if [ -z "${MOLVA_PICTURES_DISPLAY:-}" ]; then
  for tool in xvfb-run xdotool import convert unshare; do
    command -v "$tool" >/dev/null || { echo "take_pictures: $tool is missing" >&2; exit 1; }
  done
  exec env MOLVA_PICTURES_DISPLAY=1 xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$build" "${programs[@]}"
fi

if [ -z "${MOLVA_PICTURES_OUT:-}" ]; then
  # The scratch folder holds the home the programs see, this script and the pictures taken; only
  # the pictures come back into the source tree.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  mkdir -p "$scratch/home/${folder#/home/}" "$scratch/out"
  cp -a "$build/bin/." "$scratch/home/${folder#/home/}/"
  rm -f "$scratch/home/${folder#/home/}"/TResult* "$scratch/home/${folder#/home/}"/Yresult.doc \
        "$scratch/home/${folder#/home/}"/Presult*
  cp "$0" "$scratch/take_pictures.sh"
  unshare --mount --map-root-user bash -c 'mount --bind "$1" /home && shift && exec "$@"' _ "$scratch/home" \
    env MOLVA_PICTURES_OUT="$scratch/out" HOME="${folder%/molva}" bash "$scratch/take_pictures.sh" "$build" \
    "${programs[@]}"
  cp "$scratch/out/"*.png "$here/images/"
  exit 0
fi

out=$MOLVA_PICTURES_OUT
scratch=$(dirname "$out")
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
cd "$folder"
export LC_ALL=C.UTF-8

# --- helpers --------------------------------------------------------------------------------

# The newest visible window whose title is exactly $1.
window() {
  local id="" pattern
  pattern=$(printf '%s' "$1" | sed 's/[][().*^$+?{}|\\]/\\&/g')
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$pattern\$" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && { sleep 1; echo "$id"; return; }
    sleep 0.2
  done
  import -window root "${TMPDIR:-/tmp}/take_pictures_failure.png"
  echo "take_pictures: no window \"$1\" (screen in ${TMPDIR:-/tmp}/take_pictures_failure.png)" >&2
  exit 1
}

# Clicks the middle of a control placed at left, top, width, height twips in the client area
# of window $1; $6 (optional) is the height in pixels above the client area (a menu bar).
click_control() {
  local x=$(( ($2 + $4 / 2) / 15 )) y=$(( ($3 + $5 / 2) / 15 + ${6:-0} ))
  xdotool mousemove --window "$1" "$x" "$y" click 1
  sleep 0.4
}

# Makes window $1 at least $2 x $3 twips, so that controls placed near its design edge can be
# reached even where the window came up smaller than its design.
at_least() {
  local w h
  eval "$(xdotool getwindowgeometry --shell "$1")"
  w=$(( $2 / 15 > WIDTH ? $2 / 15 : WIDTH ))
  h=$(( $3 / 15 > HEIGHT ? $3 / 15 : HEIGHT ))
  xdotool windowsize --sync "$1" "$w" "$h" 2>/dev/null || xdotool windowsize "$1" "$w" "$h"
  sleep 0.5
}

# Gives window $1 the size of $2 x $3 twips: the design size of a window that opens maximised,
# whose layout follows its size.
own_size() {
  local w=$(( $2 / 15 )) h=$(( $3 / 15 ))
  xdotool windowsize --sync "$1" "$w" "$h" 2>/dev/null || xdotool windowsize "$1" "$w" "$h"
  sleep 1
}

# Opens the menu whose title stands at pixel x $2 of window $1's menu bar (measured on the
# pictures: 文件 21, 编辑 59, then 97, 136, 185, 241 for the third to sixth title of mordavex)
# and runs its item $3 (1 for the first).
menu() {
  xdotool mousemove --window "$1" "$2" 10 click 1
  sleep 0.5
  for _ in $(seq 1 "$3"); do xdotool key Down; done
  xdotool key Return
  sleep 0.8
}

# Answers the next message box titled "提示" with its default button.
answer() {
  local id
  id=$(window "提示")
  xdotool windowfocus --sync "$id"
  xdotool key Return
  sleep 0.5
}

# Answers the next file dialog titled $1 with the name it proposes.
take_proposed_file() {
  local id
  id=$(window "$1")
  xdotool windowfocus --sync "$id"
  xdotool key Return
  sleep 1
}

# Starts program $1 from the program folder copy.
start_program() {
  (trap - EXIT; exec "./$1") &
  program_pid=$!
}

# Ends the program started last, whatever windows it has open.
end_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
}

# Saves window $1 as images/$2.png.
shoot() {
  sleep 1
  import -window "$1" "$out/$2.png"
  echo "take_pictures: $2.png"
}

# Moves quenit's plot pan bar (its arrows at pixels 4 to 20 and 700 to 716, 480 to 496 of the
# window at 11055 x 7500 twips) by $2 steps, to the left where $2 is negative.
pan() {
  local x=12 y=488
  [ "$2" -gt 0 ] && x=708
  for _ in $(seq 1 "${2#-}"); do
    xdotool mousemove --window "$1" "$x" "$y" click 1
    sleep 0.05
  done
  sleep 1
}

# Saves quenit's plot band with its pan bar beneath as $2 (713 x 145 pixels from 4, 352 in the
# window at 11055 x 7500 twips, measured on its picture).
plot_band() {
  import -window "$1" -crop 713x145+4+352 +repage "$2"
}

# --- mordavex ---------------------------------------------------------------------------------

mordavex_pictures() {
  start_program mordavex
  main=$(window "结构计算(Norvik企业版)")
  shoot "$main" mordavex_main

  # 绘图 - 绘原结构图: the chooser proposes 功能测试trussNew.doc in the program folder.
  menu "$main" 97 1
  chooser=$(window "输入文件名")
  at_least "$chooser" 8535 4935
  click_control "$chooser" 6600 4400 855 375   # 确认
  answer                                        # 数据文件路径为...
  view=$(window "绘原结构图形")
  own_size "$view" 11840 8500
  shoot "$view" mordavex_original
  xdotool windowclose "$view" 2>/dev/null || true

  # 运算 - 运算: run the sample.
  menu "$main" 136 1
  run=$(window "运行计算程序")
  at_least "$run" 8535 5295
  click_control "$run" 6480 4800 855 375       # 运行
  answer                                        # 数据文件路径为...
  for _ in $(seq 1 100); do
    [ -s TResultc.txt ] && grep -q TEND TResult.doc 2>/dev/null && break
    sleep 0.3
  done
  shoot "$run" mordavex_run
  click_control "$run" 7560 4800 855 375       # 退出

  # 结果分析 - 结构变形图: four stages in per-stage mode.
  menu "$main" 185 1
  move=$(window "结构变形图")
  own_size "$move" 11800 8500
  for _ in 1 2 3 4; do click_control "$move" 60 1740 1035 495; done
  shoot "$move" mordavex_deformation
  xdotool windowclose "$move" 2>/dev/null || true

  # 结果分析 - 构件应力图: six stages. The window writes its values in the colour of the stage
  # shown, and stage 6's green reads well where stage 7's is pale.
  menu "$main" 185 2
  stress=$(window "应力图")
  own_size "$stress" 11700 8500
  for _ in 1 2 3 4 5 6; do click_control "$stress" 60 5520 1575 375; done
  shoot "$stress" mordavex_stress
  xdotool windowclose "$stress" 2>/dev/null || true

  # 分布图 - 内力分布图: element 19, the girder beside the tower.
  menu "$main" 241 2
  forces=$(window "内力分布图")
  click_control "$forces" 1080 120 1455 300
  xdotool type --delay 200 "19"
  shoot "$forces" mordavex_forces
  xdotool windowclose "$forces" 2>/dev/null || true

  # 编辑 - 建立文件: the wizard's first window.
  menu "$main" 59 1
  shoot "$(window "建立文件_步骤1_节点信息")" mordavex_wizard

  end_program
}

# --- quenit -----------------------------------------------------------------------------------

quenit_pictures() {
  start_program quenit
  quenit=$(window "预应力损失及伸长量计算(纵横向索)( vozozevaMolva 之组件)")
  xdotool windowmove --sync "$quenit" 0 0
  own_size "$quenit" 11055 7500
  click_control "$quenit" 3120 120 975 300     # 打开文件: proposes 功能测试quen.doc
  take_proposed_file "打开"
  click_control "$quenit" 60 4920 975 300      # 绘制图形
  # 缩放比例 5.0, the last of the list (forty entries below 1.0): the 100 m girder's tendons lie
  # within 2 m of depth, so at 1.0 they are one band and even at 5.0 they stand apart only where
  # they fan out. The zoom leaves the pan bar in its middle and draws the segment marks.
  click_control "$quenit" 4080 4920 645 300
  for _ in $(seq 1 40); do xdotool key Down; done
  xdotool key Return
  sleep 1
  click_control "$quenit" 2220 4920 975 300    # 隐藏分段
  # At 5.0 each step of the pan bar moves the view 0.82 m, and the view is 20.4 m wide; at 40
  # it shows 31.7 to 52.0 m, over the middle support: tendons 5 and 6 and the crossing 1 to 3.
  pan "$quenit" -10
  shoot "$quenit" quenit_main
  # A detail of the plot band at both girder ends (pan bar at 0 and 100: -1.0 to 19.4 m and
  # 80.6 to 101.0 m), where tendons 1 to 4 fan out to their anchors.
  pan "$quenit" -40
  plot_band "$quenit" "$scratch/quenit_left.png"
  pan "$quenit" 100
  plot_band "$quenit" "$scratch/quenit_right.png"
  convert \( "$scratch/quenit_left.png" -bordercolor "#a0a0a0" -border 1 \) -size 715x8 xc:white \
    \( "$scratch/quenit_right.png" -bordercolor "#a0a0a0" -border 1 \) -append +repage "$out/quenit_tendon_ends.png"
  echo "take_pictures: quenit_tendon_ends.png"

  click_control "$quenit" 10260 4920 735 300   # 运算
  calc=$(window "运算")
  at_least "$calc" 11400 7320
  click_control "$calc" 8640 6500 855 350      # 运算, tendon 1 stressed from both ends
  shoot "$calc" quenit_calculation
  click_control "$calc" 10800 6500 375 775     # 退出
  end_program
}

# --- borlund ----------------------------------------------------------------------------------

# Presses 继续 (left, top, width, height twips) in the window titled $1, which has a client area
# of $2 x $3 twips; with $8, saves a picture of it under that name first.
continue_in() {
  local id
  id=$(window "$1")
  at_least "$id" "$2" "$3"
  [ -n "${8:-}" ] && shoot "$id" "$8"
  click_control "$id" "$4" "$5" "$6" "$7"
}

borlund_pictures() {
  start_program borlund
  borlund=$(window "桩基础计算程序(Norvik企业版)")
  menu "$borlund" 97 1                         # 运算 - 运算: proposes 功能测试pile.doc
  calc=$(window "输入数据文件名")
  at_least "$calc" 7680 5835
  click_control "$calc" 3720 5430 855 300      # 运算
  continue_in "复核数据文件" 9450 4995 5760 4560 1215 375 borlund_review
  continue_in "复核数据文件_第1类桩信息" 7410 2715 5400 2280 975 300
  continue_in "复核数据文件_第2类桩信息" 7410 2715 5400 2280 975 300
  continue_in "复核地震计算信息" 7530 5520 3480 5040 1095 375
  continue_in "复核数据文件_第1质点信息" 5460 1695 4320 360 975 375
  continue_in "复核数据文件_第2质点信息" 5460 1695 4320 360 975 375
  continue_in "输出地震计算结果" 6705 3090 3600 2640 2175 375
  continue_in "输出第1类桩单位变形产生的力或弯矩" 5835 3090 1560 2640 1095 375
  continue_in "输出第2类桩单位变形产生的力或弯矩" 5835 3090 1560 2640 1095 375
  continue_in "输出承台位移" 7335 3555 2040 3120 1215 375 borlund_cap
  shoot "$borlund" borlund_main
  end_program
}

# --- fenwarik ---------------------------------------------------------------------------------

fenwarik_pictures() {
  start_program fenwarik
  cable=$(window "斜拉索长度计算( vozozevaMolva 之组件)")
  at_least "$cable" 11580 6930
  click_control "$cable" 8520 100 240 255       # 计算各点矢度
  click_control "$cable" 9295 6210 700 300      # 运算, default cable
  answer                                        # where the vertex search found the lowest point
  sleep 3
  shoot "$cable" fenwarik_main
  click_control "$cable" 8520 6570 3010 300     # 有集中力作用索的矢度计算
  loads=$(window "有集中力作用索的计算")
  at_least "$loads" 11355 6570
  click_control "$loads" 10740 300 540 300      # 增加
  click_control "$loads" 10740 300 540 300      # 增加
  click_control "$loads" 8400 6210 735 300      # 运算
  shoot "$loads" fenwarik_point_loads
  end_program
}

# --- vantorill and Gardemolle -------------------------------------------------------------------

vantorill_pictures() {
  start_program vantorill
  shoot "$(window "Vonli")" vantorill_palette
  end_program
}

Gardemolle_pictures() {
  start_program Gardemolle
  shoot "$(window "锁屏幕")" gardemolle_lock
  end_program
}

for program in "${programs[@]}"; do "${program}_pictures"; done
