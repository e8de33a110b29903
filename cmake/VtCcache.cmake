# Compiler cache. base_dir is the source root and hash_dir is off, so a fresh
# clone in another folder (CI) hits the entries that an earlier build filled.
# ccache keeps its check that no header changed while a source compiled:
# without it an edit made during a build stores the old object under the new
# text. Depend mode takes the headers a source read from the compiler's own
# dependency file (-MD, which Ninja asks for anyway) instead of running the
# preprocessor once more for every source the cache does not hold yet.
find_program(VT_CCACHE ccache)
if(VT_CCACHE)
  set(VT_CCACHE_LAUNCHER ${CMAKE_BINARY_DIR}/ccache-launcher)
  file(WRITE ${VT_CCACHE_LAUNCHER}
"#!/bin/sh
export CCACHE_BASEDIR='${CMAKE_SOURCE_DIR}'
export CCACHE_NOHASHDIR=1
export CCACHE_DEPEND=1
export CCACHE_SLOPPINESS=time_macros
exec '${VT_CCACHE}' \"$@\"
")
  file(CHMOD ${VT_CCACHE_LAUNCHER} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VT_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VT_CCACHE_LAUNCHER})
endif()
