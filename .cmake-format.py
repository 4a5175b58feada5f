# cmake-format's settings for the project's CMake files (checked by tests/checks/lint.sh cmake).
with section("parse"):
    # The project's own functions (tests/CMakeLists.txt), so their keywords lay out as such.
    additional_commands = {
        "test_program": {"pargs": 1, "kwargs": {"LIBRARIES": "+", "PROPERTIES": "+"}},
        "shell_tests": {"pargs": "1+"},
    }
with section("format"):
    line_width = 100
    tab_size = 2
with section("markup"):
    enable_markup = False
