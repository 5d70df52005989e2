#!/usr/bin/env bash
# The portable zip is the deployed folder: the same files, byte for byte,
# under one top folder; and its published SHA-256 sum is its own.
#   zip_test.sh PACKAGE.zip DEPLOY_DIR
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"
zip=$1 deploy=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
top=$(basename "$zip" .zip)
[[ -d $work/$top ]] || fail "no top folder $top in the zip"
diff -r "$deploy" "$work/$top" || fail "the zip differs from $deploy"
echo "$(find "$work/$top" -type f | wc -l) files, the same as $deploy"
(cd "$(dirname "$zip")" && sha256sum --check --strict "$(basename "$zip").sha256") || fail "the zip's SHA-256 sum does not match"
