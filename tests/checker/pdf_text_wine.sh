#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's kvartol-check under Wine exports the sample to PDF, which poppler's tools
# on the host read back: the Cyrillic text in order, A4, every face embedded. Skipped (77)
# where poppler-utils is missing.
set -eu
wine_run=$1
checker=$2
sample=$3
if ! command -v pdftotext >/dev/null 2>&1; then
  echo "SKIP: pdftotext is not installed (Debian package poppler-utils)"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
timeout 120 "$wine_run" "$checker" --export pdf "$sample" "$scratch/sample.pdf"
timeout 60 pdftotext "$scratch/sample.pdf" "$scratch/sample.txt"
# The title, the first question and its first choice, the last question, then the key's heading
# after them and its last line.
order=0
for piece in 'Географія України: природа і населення' '1. Яка вершина є найвищою точкою України?' \
  '1) Петрос' '12. Яке водосховище на Дніпрі' 'Ключ відповідей' '12. варіант 1: Кременчуцьке'; do
  line=$(grep -n -F -m 1 -- "$piece" "$scratch/sample.txt" | cut -d: -f1) || {
    echo "not in the text: $piece"; cat "$scratch/sample.txt"; exit 1; }
  [ "$line" -gt "$order" ] || { echo "out of order: $piece"; exit 1; }
  order=$line
done
timeout 60 pdfinfo "$scratch/sample.pdf" | grep -q '595 x 842 pts (A4)' || { echo "not A4"; exit 1; }
fonts=$(timeout 60 pdffonts "$scratch/sample.pdf" | tail -n +3)
echo "$fonts"
[ -n "$fonts" ] || { echo "no fonts"; exit 1; }
# Columns from the end: gen, object, uni, sub, emb.
if echo "$fonts" | awk '$1 !~ /^LiberationSans/ || $(NF-4) != "yes" { bad = 1 } END { exit !bad }'; then
  echo "a face not embedded, or not Liberation Sans"
  exit 1
fi
