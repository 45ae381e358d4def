# Finds sources by the folder convention and builds the libraries and programs from them.

# Splits the .cpp files below ROOT into the ones this build compiles into a library
# (pure files, plus win/ or posix/ files for this build) and the program entry points.
function(karvo_collect_sources root out_lib out_entries)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${root}/*.cpp)
  set(lib)
  set(entries)
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    if(rel MATCHES "(^|/)win/")
      if(WIN32)
        if(rel MATCHES "_main\\.cpp$")
          list(APPEND entries ${f})
        else()
          list(APPEND lib ${f})
        endif()
      endif()
    elseif(rel MATCHES "(^|/)posix/")
      if(NOT WIN32)
        list(APPEND lib ${f})
      endif()
    else()
      list(APPEND lib ${f})
    endif()
  endforeach()
  set(${out_lib} ${lib} PARENT_SCOPE)
  set(${out_entries} ${entries} PARENT_SCOPE)
endfunction()

function(karvo_add_folder_library name root)
  karvo_collect_sources(${root} sources entries)
  if(NOT sources)
    # A folder with nothing for this build yet still gives a library to link against.
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "// ${root} has no sources for this build yet.\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC karvo_flags)
endfunction()

# A GUI program: the entry points found under ROOT/**/win/ and the resource files given, linked with CORE.
function(karvo_add_program name root core)
  karvo_collect_sources(${root} unused entries)
  add_executable(${name} WIN32 ${entries} ${ARGN})
  target_link_libraries(${name} PRIVATE ${core})
  target_link_options(${name} PRIVATE -municode)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()

# The one resource object of Karvo (karvo/main/win/karvo_resources.rc and the templates it includes).
# windres dependencies are not scanned, so the object depends on every template, ID header and bitmap.
function(karvo_add_resources name)
  set(collection ${CMAKE_SOURCE_DIR}/karvo/main/win/karvo_resources.rc)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/karvo/*.rc ${CMAKE_SOURCE_DIR}/karvo/*_ids.h
       ${CMAKE_SOURCE_DIR}/karvo/*.bmp ${CMAKE_SOURCE_DIR}/editor/*.rc ${CMAKE_SOURCE_DIR}/editor/*.bmp ${CMAKE_SOURCE_DIR}/editor/*_ids.h)
  list(REMOVE_ITEM inputs ${collection})
  add_library(${name} OBJECT ${collection})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set_source_files_properties(${collection} PROPERTIES OBJECT_DEPENDS "${inputs}")
endfunction()

# An archiver DLL of ours: STEM_dll.cpp with its exports, STEM.def naming them (undecorated also in the
# 32-bit build), and the shared shim over the engines; written as NAME.DLL into bin/archivers/ (or
# OUTPUT_DIR).
function(karvo_add_archiver_dll name stem)
  cmake_parse_arguments(arg "" "OUTPUT_DIR" "" ${ARGN})
  set(shipped FALSE)
  if(NOT arg_OUTPUT_DIR)
    set(arg_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin/archivers)
    set(shipped TRUE)
  endif()
  add_library(${name} SHARED ${CMAKE_SOURCE_DIR}/${stem}_dll.cpp ${CMAKE_SOURCE_DIR}/archivers/win/dlls/dll_shim.cpp
                             ${CMAKE_SOURCE_DIR}/${stem}.def)
  target_link_libraries(${name} PRIVATE karvo_archivers)
  target_link_options(${name} PRIVATE -Wl,--enable-stdcall-fixup)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name} SUFFIX ".DLL"
                                           RUNTIME_OUTPUT_DIRECTORY ${arg_OUTPUT_DIR})
  if(shipped)
    add_dependencies(karvo_archiver_dlls ${name})
  endif()
endfunction()
