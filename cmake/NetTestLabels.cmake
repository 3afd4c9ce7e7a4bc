# Read by CTest after the network tests were listed (their names are in
# vastaron_net_tests_TESTS): they are unit tests and the net group. A label
# list cannot be passed through gtest_discover_tests' PROPERTIES, which splits
# it. The large hostile runs (a thousand sockets, a minute of wrong codes) are
# the long group alone; the net group has smaller versions of each.
foreach(test IN LISTS vastaron_net_tests_TESTS)
  if(test MATCHES "^NetHostileLong\\.")
    set_tests_properties(${test} PROPERTIES LABELS "long")
  else()
    set_tests_properties(${test} PROPERTIES LABELS "unit;net")
  endif()
endforeach()
