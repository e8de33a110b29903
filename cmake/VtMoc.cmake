# moc follows every #include of a header it reads, only to learn macros. The
# Qt and system headers on its include path define none that our classes
# need, and reading them is nearly all of moc's time (1.7 s of CPU per header
# instead of 0.1 s). So moc runs through a launcher that drops the include
# folders under /usr; the project's own folders stay.
get_target_property(VT_MOC Qt6::moc LOCATION)
set(VT_MOC_LAUNCHER ${CMAKE_BINARY_DIR}/moc-launcher)
file(WRITE ${VT_MOC_LAUNCHER}
"#!/bin/sh
for a do
  shift
  case \"$a\" in
    -I/usr/*) ;;
    *) set -- \"$@\" \"$a\" ;;
  esac
done
exec '${VT_MOC}' \"$@\"
")
file(CHMOD ${VT_MOC_LAUNCHER} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Called once, after every target is defined.
function(vt_moc_all)
  vt_unity_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(automoc ${t} AUTOMOC)
    if(automoc)
      set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${VT_MOC_LAUNCHER})
    endif()
  endforeach()
endfunction()
