# Read by CTest after the network tests were listed (their names are in
# vastaron_net_tests_TESTS): they are unit tests and the net group. A label
# list cannot be passed through gtest_discover_tests' PROPERTIES, which splits
# it.
if(vastaron_net_tests_TESTS)
  set_tests_properties(${vastaron_net_tests_TESTS} PROPERTIES LABELS "unit;net")
endif()
