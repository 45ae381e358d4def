# The default key file beside karvo.exe: the program name with ".def", converted from the UTF-8 source
# karvo/main/default_keys.ini to Shift-JIS (code page 932), as the key sections are stored.
find_program(KARVO_ICONV iconv REQUIRED)
set(KARVO_DEFAULT_KEYS_SOURCE ${CMAKE_SOURCE_DIR}/karvo/main/default_keys.ini)
set(KARVO_DEFAULT_KEYS_FILE ${CMAKE_BINARY_DIR}/bin/karvo.def)
add_custom_command(OUTPUT ${KARVO_DEFAULT_KEYS_FILE}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
                   COMMAND ${KARVO_ICONV} -f UTF-8 -t CP932 -o ${KARVO_DEFAULT_KEYS_FILE} ${KARVO_DEFAULT_KEYS_SOURCE}
                   DEPENDS ${KARVO_DEFAULT_KEYS_SOURCE}
                   COMMENT "Default key file karvo.def (Shift-JIS)"
                   VERBATIM)
add_custom_target(karvo_default_keys ALL DEPENDS ${KARVO_DEFAULT_KEYS_FILE})
add_dependencies(karvo karvo_default_keys)
