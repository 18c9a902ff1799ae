# Writes OUT, a C++ source that holds the bytes of IN and gives them through
# FUNCTION (a `std::string_view FUNCTION()` in NAMESPACE, declared in
# HEADER). Run with cmake -P, by the rules of sorn_embed_bytes
# (cmake/embed.cmake): the default pack, sorn serve's page and its script.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR size "${hex_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
string(REGEX REPLACE "(([^,]*,){24})" "\\1\n" body "${body}")
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.\n"
  "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\nnamespace {\n"
  "const char kBytes[${size} + 1] = {\n${body}\n};\n}  // namespace\n\n"
  "std::string_view ${FUNCTION}() { return std::string_view(kBytes, ${size}); }\n\n"
  "}  // namespace ${NAMESPACE}\n")
