# Writes a C++ source that holds files byte for byte, for the verification
# examples built into korven. Run as
#   cmake -DSOURCE_DIR=dir -DOUTPUT=file.cpp -DFILES="a;b" -P embed_files.cmake
set(text "// Made at build time from ${SOURCE_DIR}; do not edit.\n")
string(APPEND text "#include \"verify.h\"\n\nnamespace korven::cli {\n\n")
string(APPEND text "const std::vector<BundledFile>& bundledVerificationFiles() {\n")
string(APPEND text "  static const std::vector<BundledFile> files = {\n")
string(REPLACE "|" ";" FILES "${FILES}")
foreach(name IN LISTS FILES)
  file(READ "${SOURCE_DIR}/${name}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(APPEND text "      {\"${name}\", std::string_view(\"${escaped}\", ${size})},\n")
endforeach()
string(APPEND text "  };\n  return files;\n}\n\n}  // namespace korven::cli\n")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
