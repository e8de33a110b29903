# Compiler cache. base_dir is the source root and hash_dir is off, so a fresh
# clone in another folder (CI) hits the entries that an earlier build filled.
#
# Precompiled headers are 100+ MB images; hashing one for every source file
# that uses it would cost more than compiling. So next to each image the
# launcher writes "<image>.sum", a digest of what the image is made from (its
# command line and every header it read), and ccache hashes that instead.
find_program(VT_CCACHE ccache)
if(VT_CCACHE)
  set(VT_CCACHE_LAUNCHER ${CMAKE_BINARY_DIR}/ccache-launcher)
  file(WRITE ${VT_CCACHE_LAUNCHER}
"#!/bin/sh
export CCACHE_BASEDIR='${CMAKE_SOURCE_DIR}'
export CCACHE_NOHASHDIR=1
export CCACHE_PCH_EXTSUM=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
out=
dep=
prev=
for a in \"$@\"; do
  case \"$prev\" in
    -o) out=$a ;;
    -MF) dep=$a ;;
  esac
  prev=$a
done
'${VT_CCACHE}' \"$@\" || exit $?
case \"$out\" in
  *.gch)
    if [ -n \"$dep\" ] && [ -f \"$dep\" ]; then
      {
        printf '%s\\n' \"$@\" | sed \"s#$CCACHE_BASEDIR##g\"
        sed -e 's/\\\\$//' -e 's/^[^:]*://' \"$dep\" | tr ' ' '\\n' | grep -v '^$' | sort -u | tr '\\n' '\\0' | xargs -0 -r cat --
      } | sha256sum > \"$out.sum\"
    else
      rm -f \"$out.sum\"
    fi
    ;;
esac
")
  file(CHMOD ${VT_CCACHE_LAUNCHER} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VT_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VT_CCACHE_LAUNCHER})
endif()
