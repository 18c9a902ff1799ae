# Writes OUT, a C++ source that holds the bytes of PACK.
file(READ ${PACK} hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR size "${hex_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
string(REGEX REPLACE "(([^,]*,){24})" "\\1\n" body "${body}")
file(WRITE ${OUT} "// Generated from ${PACK}; do not edit.\n"
  "#include \"default_pack.h\"\n\nnamespace sorn {\nnamespace {\n"
  "const char kPack[${size} + 1] = {\n${body}\n};\n}  // namespace\n\n"
  "std::string_view DefaultPackBytes() { return std::string_view(kPack, ${size}); }\n\n"
  "}  // namespace sorn\n")
