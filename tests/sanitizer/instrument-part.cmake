# Instruments the named targets with ASan and UBSan; the rest are the release
# build's objects (from the compiler cache). Used as
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=Release \
#     -DCMAKE_PROJECT_INCLUDE=$PWD/tests/sanitizer/instrument-part.cmake \
#     -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined \
#     -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined \
#     -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=address,undefined
function(vt_instrument_part)
  foreach(t vantrel_manage vantrel_reports vantrel_planning tst_manage tst_reports tst_planning
            tst_exchange tst_shell tst_plugins tst_plugins_browser vt_test_main vantrel_fixturebook
            vt_import_child vt_sync_child)
    if(TARGET ${t})
      target_compile_options(${t} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                             -fno-omit-frame-pointer -O1 -g1)
    else()
      message(WARNING "no target ${t}")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vt_instrument_part)
