# Writes a C++ source that adds files to a site: cmake -DOUTPUT=file.cpp
# -DASSETS="name=path;name=path" -P embed_assets.cmake. Each file becomes a
# byte array, so any content (a font, a script) goes in unchanged.
set(body "")
set(adds "")
set(index 0)
foreach(asset IN LISTS ASSETS)
  string(FIND "${asset}" "=" split)
  string(SUBSTRING "${asset}" 0 ${split} name)
  math(EXPR from "${split} + 1")
  string(SUBSTRING "${asset}" ${from} -1 path)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "const char kAsset${index}[] = {${bytes}};\n")
  string(APPEND adds "  files[\"${name}\"] = std::string(kAsset${index}, sizeof kAsset${index});\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by tools/web/embed_assets.cmake; do not edit.
#include \"tools/web/site_assets.h\"

namespace bbsdir::web {

namespace {
${body}}  // namespace

void add_site_assets(SiteFiles& files) {
${adds}}

}  // namespace bbsdir::web
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
