# Sanitizer settings for every test (read only by a sanitized build, the `asan` preset): the first report ends
# the test with a failure. Leaks are not reported: Qt keeps some allocations until exit by design.
set(KRV_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
# Each test run's own cache folder (XDG_CACHE_HOME) lies under this one; scripts/test starts from an empty tree.
set(KRV_TEST_CACHE_ROOT ${CMAKE_BINARY_DIR}/test-cache)

# Made when the tests are configured: Mesa makes only the last level of its shader cache's path and turns the
# cache off when the folder above is missing; Qt would make it, but after Mesa has looked.
function(krv_test_cache_folder out run)
  set(folder ${KRV_TEST_CACHE_ROOT}/${run})
  file(MAKE_DIRECTORY ${folder})
  set(${out} ${folder} PARENT_SCOPE)
endfunction()
# Sanitized code runs some three times slower; the picture-taking runs are the longest.
set(KRV_TEST_TIMEOUT 300)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(KRV_TEST_TIMEOUT 900)
endif()

# krv_add_test(<name> LABELS <label>... SOURCES <file>... [LIBS <target>...] [QUICK] [ENV <VAR=value>...]
#              [WRAPPER <program>]) -- WRAPPER runs the test binary (given as its arguments), e.g. in a D-Bus session.
# Every test links the test support library (GoogleTest main with an offscreen QGuiApplication).
# QUICK tests also link the UI library; logic tests stay free of Qt Quick.
function(krv_add_test name)
  cmake_parse_arguments(T "QUICK" "WRAPPER" "LABELS;SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE krv_test_support ${T_LIBS})
  if(T_QUICK)
    target_link_libraries(${name} PRIVATE krv_ui krv_test_support_quick)
  endif()
  # A test that draws in a real X display gets a display of its own.
  set(display "")
  if("QT_QPA_PLATFORM=xcb" IN_LIST T_ENV)
    set(display ${CMAKE_SOURCE_DIR}/tests/support/with_display.sh)
  endif()
  add_test(NAME ${name} COMMAND ${display} ${T_WRAPPER} $<TARGET_FILE:${name}>)
  set_property(GLOBAL PROPERTY KRV_TEST_COMMAND_${name} ${display} ${T_WRAPPER} $<TARGET_FILE:${name}>)
  # Tests run in parallel and would share the OpenGL program cache and the shader builder's .qsb files in the
  # home folder's .cache/<program>/: one run reading a file another is writing sees it corrupt and fails. Each
  # run gets a cache folder of its own (the runs of one program too, see krv_add_test_run).
  krv_test_cache_folder(cache ${name})
  set(env "QT_QPA_PLATFORM=offscreen" "QT_DISABLE_SHADER_DISK_CACHE=1" "KRV_TESTDATA=${KRV_TESTDATA_DIR}" "KRV_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures"
          "KRV_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "XDG_CACHE_HOME=${cache}" ${KRV_SANITIZER_ENV} ${T_ENV})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}" TIMEOUT ${KRV_TEST_TIMEOUT})
endfunction()

# krv_add_test_run(<name> <test> [LABELS <label>...] ENV <VAR=value>...) -- runs the binary of an existing test
# again with some variables changed (a theme, a locale): the same program once, however many ways it is run.
# Labels are the first test's unless given.
function(krv_add_test_run name base)
  cmake_parse_arguments(T "" "" "LABELS;ENV" ${ARGN})
  get_property(command GLOBAL PROPERTY KRV_TEST_COMMAND_${base})
  get_test_property(${base} ENVIRONMENT base_env)
  get_test_property(${base} TIMEOUT timeout)
  if(NOT T_LABELS)
    get_test_property(${base} LABELS T_LABELS)
  endif()
  # A changed variable replaces the first test's value rather than coming after it.
  set(env "")
  foreach(entry IN LISTS base_env)
    string(REGEX REPLACE "=.*" "" key "${entry}")
    set(overridden FALSE)
    foreach(change IN LISTS T_ENV)
      if(change MATCHES "^${key}=")
        set(overridden TRUE)
      endif()
    endforeach()
    if(NOT overridden)
      list(APPEND env "${entry}")
    endif()
  endforeach()
  list(APPEND env ${T_ENV})
  list(FILTER env EXCLUDE REGEX "^XDG_CACHE_HOME=")
  krv_test_cache_folder(cache ${name})
  list(APPEND env "XDG_CACHE_HOME=${cache}")
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}" TIMEOUT ${timeout})
endfunction()

# krv_add_test_in_timezone(<test> <zone>) -- runs an existing test's binary a second time with TZ=<zone>
# (test name <test>_<zone with "/" as "_">), same labels and environment: local dates must hold where clocks change.
function(krv_add_test_in_timezone name zone)
  string(REPLACE "/" "_" suffix "${zone}")
  get_test_property(${name} LABELS labels)
  get_test_property(${name} ENVIRONMENT env)
  get_test_property(${name} TIMEOUT timeout)
  add_test(NAME ${name}_${suffix} COMMAND $<TARGET_FILE:${name}>)
  list(FILTER env EXCLUDE REGEX "^XDG_CACHE_HOME=")
  krv_test_cache_folder(cache ${name}_${suffix})
  set_tests_properties(${name}_${suffix} PROPERTIES LABELS "${labels}"
    ENVIRONMENT "${env};TZ=${zone};XDG_CACHE_HOME=${cache}" TIMEOUT ${timeout})
endfunction()
