# Writes OUT, a C++ source that holds the bytes of PAGE as PageHtml().
file(READ ${PAGE} hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR size "${hex_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
string(REGEX REPLACE "(([^,]*,){24})" "\\1\n" body "${body}")
file(WRITE ${OUT} "// Generated from ${PAGE}; do not edit.\n"
  "#include \"page.h\"\n\nnamespace sorn::serve {\nnamespace {\n"
  "const char kPage[${size} + 1] = {\n${body}\n};\n}  // namespace\n\n"
  "std::string_view PageHtml() { return std::string_view(kPage, ${size}); }\n\n"
  "}  // namespace sorn::serve\n")
