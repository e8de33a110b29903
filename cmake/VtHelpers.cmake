# vt_add_library(<name> <sources...>): one shared library per subsystem folder,
# so registries and the global object exist once per process (the sync plug-ins
# load the same libraries as the program).
#
# A library keeps its families in sub-folders (entry/invest/fund/, ui/grid/);
# every folder of it that holds a header is on its include path, so a file is
# included by its name alone ("#include \"VtGrid.h\"") wherever it lives.
function(vt_add_library name)
  add_library(${name} SHARED ${ARGN})
  file(GLOB_RECURSE vt_headers LIST_DIRECTORIES false ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(vt_include_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(h ${vt_headers})
    get_filename_component(d ${h} DIRECTORY)
    list(APPEND vt_include_dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES vt_include_dirs)
  target_include_directories(${name} PUBLIC ${vt_include_dirs})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  # vt_add_schema() embeds the folder's schema files into this library.
  set(VT_CURRENT_LIBRARY ${name} PARENT_SCOPE)
endfunction()

# vt_add_schema(<files...>): SQL files that create one table each (and seed its
# rows) in the empty template book. Every subsystem lists its own files here.
# The files are also embedded into the folder's library under
# :/vantrel/schema/<Table>.sql, so that opening a book made before a table
# existed can create it (VtUpgradeBook).
function(vt_add_schema)
  set(vt_abs_files)
  foreach(f ${ARGN})
    get_filename_component(abs ${f} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY VT_SCHEMA_FILES ${abs})
    list(APPEND vt_abs_files ${abs})
  endforeach()
  if(VT_CURRENT_LIBRARY AND vt_abs_files)
    qt_add_resources(${VT_CURRENT_LIBRARY} "${VT_CURRENT_LIBRARY}_schema"
      PREFIX "/vantrel/schema"
      BASE "${CMAKE_CURRENT_SOURCE_DIR}/schema"
      FILES ${vt_abs_files})
  endif()
endfunction()
