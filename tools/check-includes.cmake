# Fails when a source of src/, tests/ or bench/ includes a path with a ".." part: such an
# include finds a header through the folder's own directory instead of the include views,
# and so walks around the layer fence (CMakeLists.txt, zel_folder_library).
# Usage: cmake -DROOT=<source dir> -P tools/check-includes.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source directory) is not set")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false
     ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
     ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h)
set(found "")
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*[<\"]([^\">]*)[\">]")
      if(CMAKE_MATCH_1 MATCHES "(^|/)\\.\\.(/|$)")
        file(RELATIVE_PATH shown ${ROOT} ${file})
        string(APPEND found "  ${shown}: ${line}\n")
      endif()
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "An include runs through \"..\" around the layer fence; include the "
                      "header by its folder, from a library that uses that folder:\n${found}")
endif()
