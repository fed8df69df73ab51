#!/usr/bin/env bash
# Runs a test command whose arguments name reference-corpus files as
# @CORPUS@/relative/path:  with_corpus.sh <configured corpus folder> <command> [args...]
# The folder is PALETTE8_CORPUS_DIR when that is set when the test runs, else
# the configured one. Without its MANIFEST.tsv the test is skipped (exit 77,
# which the test's SKIP_RETURN_CODE names), saying where it looked.
set -euo pipefail
corpus=${PALETTE8_CORPUS_DIR:-$1}
shift
corpus=${corpus%/}
if [ ! -f "$corpus/MANIFEST.tsv" ]; then
  echo "skipped: no reference corpus at $corpus (PALETTE8_CORPUS_DIR names its folder)"
  exit 77
fi
args=()
for arg in "$@"; do
  args+=("${arg//@CORPUS@/$corpus}")
done
exec "${args[@]}"
