#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The sample exported to Moodle XML, read by libxml2: well formed, 12 multichoice questions of
# five answers each with exactly one at fraction 100. Skipped (77) where xmllint is missing.
set -eu
checker=$1
sample=$2
if ! command -v xmllint >/dev/null 2>&1; then
  echo "SKIP: xmllint is not installed (Debian package libxml2-utils)"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$checker" --export moodle-xml "$sample" "$scratch/sample.xml"
xmllint --noout "$scratch/sample.xml"
count() { xmllint --xpath "$1" "$scratch/sample.xml"; }
all=$(count "count(/quiz/question[@type='multichoice'])")
good=$(count "count(/quiz/question[@type='multichoice'][count(answer)=5][count(answer[@fraction='100'])=1][count(answer[@fraction='0'])=4])")
echo "multichoice questions: $all, of them with five answers and one right: $good"
[ "$all" = 12 ] && [ "$good" = 12 ]
