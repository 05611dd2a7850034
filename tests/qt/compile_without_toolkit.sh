#!/bin/sh
# The lesson, its start-up and every public header of the layer compile with
# no toolkit on the include path: they see only the layer's own words.
#     compile_without_toolkit.sh CXX SOURCE_DIR GENERATED_DIR
set -eu
cxx=$1 src=$2/src generated=$3
compile() { "$cxx" -std=c++20 -fsyntax-only -x c++ -I"$src" -I"$generated" "$1"; }
compile "$src/Unit1.cpp"
compile "$src/main.cpp"
for header in "$src"/platform/*.h; do
    printf '#include "%s"\n' "$header"
done | compile -
echo "the lesson and the layer's interface compile without a toolkit"
