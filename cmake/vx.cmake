# Helpers that every folder's CMakeLists.txt uses.

# vx_sources(PORTABLE a.cpp ... WIN32 b.cpp ... POSIX c.cpp ...)
# PORTABLE sources go into both builds; WIN32 ones only into the product;
# POSIX ones only into the host build (the other side of an OS seam).
function(vx_sources)
  cmake_parse_arguments(S "" "" "PORTABLE;WIN32;POSIX" ${ARGN})
  foreach(f ${S_PORTABLE})
    target_sources(vxrt PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  if(VX_WIN32)
    foreach(f ${S_WIN32})
      target_sources(vxrt PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
  else()
    foreach(f ${S_POSIX})
      target_sources(vxrt PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
  endif()
endfunction()

# vx_test(name src... [WIN32_ONLY] [HOST_ONLY] [LIBS lib...])
# One GoogleTest executable, one ctest entry; under Wine in the product build.
function(vx_test name)
  cmake_parse_arguments(T "WIN32_ONLY;HOST_ONLY" "" "LIBS" ${ARGN})
  if(VX_BENCH OR VX_FUZZ)
    return()
  endif()
  if((T_WIN32_ONLY AND NOT VX_WIN32) OR (T_HOST_ONLY AND VX_WIN32))
    return()
  endif()
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE vxrt gtest_main ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  # A test passes when GoogleTest says so at its end, not by its exit code
  # alone: the runtime ends the process with code 0 (an unhandled exception, a
  # missing routine, a quit assertion), which must not pass a test cut short.
  # A failure, a sanitizer report or a crash after the summary still fails it.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "VX_MESSAGEBOX=log:continue"
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]"
    FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]|ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|wine: Unhandled")
endfunction()

# vx_bench(name src...): a benchmark of the optimised host build.
function(vx_bench name)
  if(NOT VX_BENCH)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vxrt)
endfunction()

# vx_fuzz(name src... [CORPUS dir])
# With VX_FUZZ a libFuzzer binary fuzz_<name>; in the sanitized host build a test
# that runs the seed corpus and a fixed number of deterministic mutations of it.
function(vx_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "" ${ARGN})
  if(NOT F_CORPUS)
    set(F_CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
  if(VX_FUZZ)
    add_executable(fuzz_${name} ${F_UNPARSED_ARGUMENTS})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE vxrt)
  elseif(VX_HOST AND NOT VX_BENCH)
    add_executable(fuzz_${name} ${F_UNPARSED_ARGUMENTS} ${CMAKE_SOURCE_DIR}/fuzz/corpus_runner.cpp)
    target_link_libraries(fuzz_${name} PRIVATE vxrt)
    add_test(NAME fuzz_${name} COMMAND fuzz_${name} ${F_CORPUS})
    set_tests_properties(fuzz_${name} PROPERTIES ENVIRONMENT "VX_MESSAGEBOX=log:continue")
  endif()
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, so a
# subsystem's tests, benchmarks or fuzz targets need no line here.
function(vx_add_subfolders)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(d ${dirs})
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()
