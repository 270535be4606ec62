#!/usr/bin/env bash
# scripts/install.sh [BUILD_DIR [PROGRAM_FOLDER]]
#
# Puts what a user runs into the program folder (default ~/molva), from a build (default
# build): the six programs, the manual and the samples that BUILD_DIR/program_folder.txt names.
# The program folder is the user's: the programs write their results there and the user keeps
# data files there, so nothing in it is ever deleted, and a rebuild replaces only the programs
# and the manual. A program is replaced by renaming a complete copy over it, so that a program
# that is running goes on with its old file. A sample is a data file: it is put in when missing,
# and replaced by a newer one only while it is still byte for byte what this script put there
# last (.molva-samples records a checksum per sample); a sample the user changed stays as it is.
set -euo pipefail

build=${1:-build}
folder=${2:-$HOME/molva}
list=$build/program_folder.txt
record=$folder/.molva-samples

if [ ! -f "$list" ]; then
  echo "install.sh: 没有 $list：请先构建（scripts/run.sh）。" >&2
  exit 1
fi
if [ -e "$folder" ] && [ ! -d "$folder" ]; then
  echo "install.sh: $folder 已经存在，但不是文件夹：请改名或移走它后再运行。" >&2
  exit 1
fi
while read -r kind name; do
  if [ -n "$name" ] && [ ! -f "$build/bin/$name" ]; then
    echo "install.sh: 构建中没有 $build/bin/$name：请先构建（scripts/run.sh）。" >&2
    exit 1
  fi
done <"$list"
mkdir -p "$folder"

# Copies $1 to $2 through a scratch name in the same folder, then renames it into place.
put() {
  local scratch
  scratch=$(mktemp "$(dirname "$2")/.molva-install.XXXXXX")
  if ! cp -p "$1" "$scratch" || ! mv -fT "$scratch" "$2"; then
    rm -f "$scratch"
    echo "install.sh: 未能写入 $2" >&2
    exit 1
  fi
}

checksum() { sha256sum "$1" | cut -d' ' -f1; }

# The checksum recorded for sample $1 when it was put in last, if any.
recorded() {
  [ -f "$record" ] || return 0
  awk -v name="$1" '{ sum = $1; sub(/^[^ ]+ /, ""); if ($0 == name) print sum }' "$record"
}

new_record=$(mktemp "$folder/.molva-install.XXXXXX")
trap 'rm -f "$new_record"' EXIT
kept=()
while read -r kind name; do
  [ -n "$name" ] || continue
  from=$build/bin/$name
  to=$folder/$name
  case $kind in
    program|document)
      cmp -s "$from" "$to" 2>/dev/null || put "$from" "$to"
      ;;
    sample)
      shipped=$(checksum "$from")
      last=$(recorded "$name")
      if [ ! -e "$to" ]; then
        put "$from" "$to"
        last=$shipped
      elif [ -f "$to" ] && [ "$(checksum "$to")" = "$shipped" ]; then
        last=$shipped
      elif [ -f "$to" ] && [ -n "$last" ] && [ "$(checksum "$to")" = "$last" ]; then
        put "$from" "$to"  # untouched since it was put in: the newer sample replaces it
        last=$shipped
      else
        kept+=("$name")  # the user's now: the record keeps what was put in, if anything
      fi
      [ -z "$last" ] || printf '%s %s\n' "$last" "$name" >>"$new_record"
      ;;
    *)
      echo "install.sh: $list 中有不认识的一行：$kind $name" >&2
      exit 1
      ;;
  esac
done <"$list"
mv -fT "$new_record" "$record"
trap - EXIT

for name in "${kept[@]}"; do
  echo "保留了修改过的示例文件 $folder/$name（新的示例在源代码的 examples 文件夹中）。"
done
