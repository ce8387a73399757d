find_program(GZIP_PROGRAM gzip REQUIRED)

# cherepakha_install_gzipped(FILE DESTINATION DIR) compresses FILE at build
# time and installs it as DIR/<name of FILE>.gz. "gzip -9n" is what Debian
# asks for: the best compression and no name or time stamp in the header, so
# the same text always gives the same bytes.
function(cherepakha_install_gzipped file)
  cmake_parse_arguments(ARG "" "DESTINATION" "" ${ARGN})
  get_filename_component(name "${file}" NAME)
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/gzip/${name}")
  add_custom_command(
    OUTPUT "${copy}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/gzip"
    COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${copy}"
    COMMAND ${GZIP_PROGRAM} -9nf "${copy}"
    DEPENDS "${file}"
    COMMENT "Compressing ${name}"
    VERBATIM)
  add_custom_target(gzip-${name} ALL DEPENDS "${copy}.gz")
  install(FILES "${copy}.gz" DESTINATION "${ARG_DESTINATION}")
endfunction()
