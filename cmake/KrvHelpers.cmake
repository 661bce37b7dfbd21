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
  add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
  set(env "QT_QPA_PLATFORM=offscreen" "KRV_TESTDATA=${KRV_TESTDATA_DIR}" "KRV_FIXTURES=${CMAKE_SOURCE_DIR}/tests/fixtures"
          "KRV_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${T_ENV})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# krv_add_test_in_timezone(<test> <zone>) -- runs an existing test's binary a second time with TZ=<zone>
# (test name <test>_<zone with "/" as "_">), same labels and environment: local dates must hold where clocks change.
function(krv_add_test_in_timezone name zone)
  string(REPLACE "/" "_" suffix "${zone}")
  get_test_property(${name} LABELS labels)
  get_test_property(${name} ENVIRONMENT env)
  get_test_property(${name} TIMEOUT timeout)
  add_test(NAME ${name}_${suffix} COMMAND $<TARGET_FILE:${name}>)
  set_tests_properties(${name}_${suffix} PROPERTIES LABELS "${labels}" ENVIRONMENT "${env};TZ=${zone}" TIMEOUT ${timeout})
endfunction()
