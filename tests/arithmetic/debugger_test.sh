#!/usr/bin/env bash
# gdb, started in the folder from which the build's recorded source paths
# lead to the sources (the build folder, where an IDE starts it, when the
# paths are real; the checkout when they are relative), sets a breakpoint by
# a source file's full path and line and lists that line.
# Usage: debugger_test.sh PROGRAM SOURCE-FILE START-FOLDER
set -euo pipefail
program=$1 source_file=$2 start=$3

# The rounding's first statement, found by its text rather than a line
# number that the next edit above it would move.
statement='std::nearbyint(r)'
line=$(grep -n -m 1 -F "$statement" "$source_file" | cut -d: -f1)
[[ -n $line ]] || { echo "FAULT: $source_file holds no '$statement'"; exit 1; }

cd "$start"
output=$(gdb -nx -batch -ex "break $source_file:$line" -ex "list $source_file:$line,$line" "$program" 2>&1) || true
echo "$output"
failed=0
# One location reads "file F, line L.", an inlined one's several "F:L.".
grep -Eq "^Breakpoint 1 at .*${source_file##*/}(, line |:)$line\." <<<"$output" ||
    { echo "FAULT: gdb in $start sets no breakpoint at ${source_file##*/}:$line"; failed=1; }
grep -Eq "^${line}[[:space:]].*$(sed 's/[][().*]/\\&/g' <<<"$statement")" <<<"$output" ||
    { echo "FAULT: gdb in $start does not list line $line of ${source_file##*/}"; failed=1; }
exit "$failed"
