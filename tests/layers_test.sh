#!/usr/bin/env bash
# Each layer includes only the layers beneath it (see README's Layout): a
# project header named in an #include must come from an allowed folder. The
# toolkit's folders are layers of their own: the commands stand on the
# common base, the source-tree compiler and the board list, never on each
# other. testing/ (what the tests, fuzz targets and benchmarks share) may
# include any product layer but is included by none; tests, fuzz targets
# and benchmarks include the product and testing/, never each other's
# folders. Last, no two files include each other, directly or round a loop.
set -euo pipefail
cd "${1:?usage: layers_test.sh SOURCE_DIR}"

toolkit="tools/base tools/compiler tools/listing tools/composer tools/picture tools/show tools/web tools/export"
toolkit="$toolkit tools/diff tools/import tools/probe tools/program"
product="console formats browser terminal headless $toolkit"

# The folder an included header belongs to: tools/ counts by sub-folder.
layer_of() {
  case "$1" in
    tools/*/*) local rest=${1#tools/}; echo "tools/${rest%%/*}" ;;
    *) echo "${1%%/*}" ;;
  esac
}

allowed() {
  case "$1" in
    console/*) echo "console" ;;
    formats/*) echo "formats" ;;
    browser/*) echo "console formats browser" ;;
    terminal/main.cpp) echo "console formats browser terminal" ;;
    terminal/*) echo "console terminal" ;;
    headless/*) echo "console formats browser headless" ;;
    tools/base/*) echo "console tools/base" ;;
    tools/compiler/*) echo "console formats tools/base tools/compiler" ;;
    tools/listing/*) echo "console formats tools/base tools/compiler tools/listing" ;;
    tools/composer/*) echo "console formats tools/base tools/compiler tools/listing tools/composer" ;;
    tools/picture/*) echo "console tools/picture" ;;
    # show presents a screen on the terminal, through the terminal layer's renderer.
    tools/show/*) echo "console formats terminal tools/base tools/compiler tools/picture tools/show" ;;
    # The web edition's screen parts run the browser through the headless front
    # end; the board list gives it what the boards sent when last called.
    tools/web/*) echo "console formats browser headless tools/base tools/listing tools/picture tools/web" ;;
    tools/export/*) echo "console formats tools/base tools/compiler tools/listing tools/export" ;;
    tools/diff/*) echo "console formats tools/base tools/compiler tools/listing tools/diff" ;;
    tools/import/*) echo "console formats tools/base tools/compiler tools/listing tools/composer tools/import" ;;
    tools/probe/*) echo "console formats tools/base tools/compiler tools/listing tools/composer tools/probe" ;;
    tools/program/*)
      echo "tools/base tools/compiler tools/show tools/web tools/export tools/diff tools/import tools/probe tools/program"
      ;;
    testing/*) echo "$product testing" ;;
    tests/*) echo "$product testing fidelity web" ;;  # tests/fidelity, tests/web
    fuzz/* | bench/*) echo "$product testing" ;;
    *) echo "" ;;
  esac
}

status=0
files=$(find console formats browser terminal headless tools testing tests fuzz bench \
  -name '*.h' -o -name '*.cpp' -o -name '*.inc' | sort)
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for file in $files; do
  layers=$(allowed "$file")
  if [ -z "$layers" ]; then
    echo "$file: in no known layer; name the layers it may include in layers_test.sh"
    status=1
    continue
  fi
  while IFS= read -r included; do
    [ "${included%%/*}" = "$included" ] && continue  # a header beside the file
    echo "${file%.*} ${included%.*}" >>"$edges"
    layer=$(layer_of "$included")
    if [[ " $layers " != *" $layer "* ]]; then
      echo "$file includes $included: $layer is not beneath $(layer_of "$file")"
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done

# A file and its header count as one unit: a.cpp including b.h while
# b.cpp includes a.h is a loop as much as two headers including each other.
if ! sort -u "$edges" | awk '$1 != $2' | tsort >/dev/null 2>"$edges.loop"; then
  echo "includes go round a loop:"
  grep -v '^tsort: -: input contains a loop:$' "$edges.loop" | sed 's/^tsort: /  /'
  status=1
fi
rm -f "$edges.loop"
exit $status
