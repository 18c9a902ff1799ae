# sorn_embed_bytes(OUT IN HEADER NAMESPACE FUNCTION): a rule that writes the
# C++ source OUT holding the bytes of IN, given by `std::string_view
# FUNCTION()` in NAMESPACE (declared in HEADER), made again when IN changes.
function(sorn_embed_bytes out in header namespace function)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${out} -DHEADER=${header}
            -DNAMESPACE=${namespace} -DFUNCTION=${function}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake
    DEPENDS ${in} ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake
    COMMENT "Embedding ${in}"
    VERBATIM)
endfunction()
