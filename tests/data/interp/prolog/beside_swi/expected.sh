#!/bin/sh
# Writes NAME.swi beside each NAME.pro here: what SWI-Prolog 9 writes for the
# goal "go" of the program, with swi_dialect.pl loaded first. The Prolog tests
# compare zavo's answers with these files byte for byte; they do not run
# SWI-Prolog.
set -e
cd "$(dirname "$0")"
for program in *.pro; do
  name=${program%.pro}
  swipl -q -g "consult(swi_dialect), consult('$program'), go" -t halt > "$name.swi"
done
