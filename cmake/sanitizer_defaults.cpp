// The default options of the sanitizer build (cmake/SanitizerDefaults.cmake);
// ASAN_OPTIONS and UBSAN_OPTIONS given at run time still override them.
extern "C" {

__attribute__((used)) const char* __asan_default_options() {
  return "detect_leaks=" VASTARON_DETECT_LEAKS ":abort_on_error=0:strict_string_checks=1";
}

__attribute__((used)) const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

}  // extern "C"
