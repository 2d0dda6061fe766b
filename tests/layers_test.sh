#!/usr/bin/env bash
# Each layer includes only the layers beneath it (see README's Layout): a
# project header named in an #include must come from an allowed folder.
# testing/ (what the tests, fuzz targets and benchmarks share) may include
# any product layer but is included by none; tests, fuzz targets and
# benchmarks include the product and testing/, never each other's folders.
set -euo pipefail
cd "${1:?usage: layers_test.sh SOURCE_DIR}"

product="console formats browser terminal headless tools"

allowed() {
  case "$1" in
    console/*) echo "console" ;;
    formats/*) echo "formats" ;;
    browser/*) echo "console formats browser" ;;
    terminal/main.cpp) echo "console formats browser terminal" ;;
    terminal/*) echo "console terminal" ;;
    headless/*) echo "console formats browser headless" ;;
    tools/*) echo "console formats terminal headless tools" ;;
    testing/*) echo "$product testing" ;;
    tests/*) echo "$product testing fidelity web" ;;  # tests/fidelity, tests/web
    fuzz/* | bench/*) echo "$product testing" ;;
  esac
}

status=0
for file in $(find $product testing tests fuzz bench -name '*.h' -o -name '*.cpp' -o -name '*.inc' | sort); do
  layers=$(allowed "$file")
  while IFS= read -r included; do
    folder=${included%%/*}
    [ "$folder" = "$included" ] && continue  # a header beside the file
    if [[ " $layers " != *" $folder "* ]]; then
      echo "$file includes $included: $folder is not beneath ${file%%/*}"
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done
exit $status
