# Writes a Ninja file that checks every source of a build with clang, syntax
# only: each compile command of the build's compile_commands.json with its
# compiler replaced by clang++ and -fsyntax-only in place of its object file.
# The build's own generated files (Qt's moc output) are used as they are, so
# the build must have run first. GCC's own warning options are left to clang
# to ignore; clang's warnings are shown, not errors: what fails is code clang
# does not compile.
#
#   cmake -DBUILD=build/test -DCLANG=clang++ -P scripts/clang_syntax.cmake
#   ninja -C build/test/clang_syntax
cmake_minimum_required(VERSION 3.24)
if(NOT BUILD OR NOT CLANG)
  message(FATAL_ERROR "usage: cmake -DBUILD=<build folder> -DCLANG=<clang++> -P clang_syntax.cmake")
endif()
get_filename_component(BUILD "${BUILD}" ABSOLUTE)
set(out "${BUILD}/clang_syntax")
file(MAKE_DIRECTORY "${out}/stamps")
file(READ "${BUILD}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")

# Ninja's own escape: a dollar sign is doubled.
function(ninja_escaped var text)
  string(REPLACE "$" "$$" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# (After the command's own options, so that they win.)
set(flags "-Wno-unknown-warning-option -Wno-error")
set(rules "# Written by scripts/clang_syntax.cmake from ${BUILD}/compile_commands.json.\n")
string(APPEND rules "rule syntax\n  command = cd \"$dir\" && $cmd -fsyntax-only ${flags} -MD -MF \"$out.d\" && touch \"$out\"\n")
string(APPEND rules "  depfile = $out.d\n  deps = gcc\n  description = clang++ -fsyntax-only $in\n")
set(edges "")
set(stamps "")
set(seen "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON entry GET "${commands}" ${i})
  string(JSON dir GET "${entry}" directory)
  string(JSON file GET "${entry}" file)
  # A source built into two targets (the tests' stand-in) is checked once;
  # a generated one of a target the build leaves out (the tests built only
  # under ThreadSanitizer) is not there to check.
  if(file IN_LIST seen OR NOT EXISTS "${file}")
    continue()
  endif()
  list(APPEND seen "${file}")
  string(JSON cmd ERROR_VARIABLE none GET "${entry}" command)
  if(none)
    message(FATAL_ERROR "${BUILD}/compile_commands.json: entry ${i} has no \"command\"")
  endif()
  # The compiler (after a launcher such as ccache, when the command names
  # one) becomes clang; the object file goes.
  string(REGEX MATCH "^([^ ]*ccache )?[^ ]+ " compiler "${cmd}")
  string(LENGTH "${compiler}" skip)
  string(SUBSTRING "${cmd}" ${skip} -1 cmd)
  set(cmd "${CLANG} ${cmd}")
  string(REGEX REPLACE " -o [^ ]+" "" cmd "${cmd}")
  ninja_escaped(cmd "${cmd}")
  ninja_escaped(dir "${dir}")
  ninja_escaped(file "${file}")
  string(REPLACE ":" "$:" file_path "${file}")
  string(REPLACE " " "$ " file_path "${file_path}")
  set(stamp "${out}/stamps/${i}.ok")
  string(REPLACE ":" "$:" stamp "${stamp}")
  string(REPLACE " " "$ " stamp "${stamp}")
  string(APPEND edges "build ${stamp}: syntax ${file_path}\n  dir = ${dir}\n  cmd = ${cmd}\n")
  string(APPEND stamps " ${stamp}")
endforeach()
string(APPEND edges "build all: phony${stamps}\ndefault all\n")
# Written only when it changes, so that Ninja keeps what it checked before.
set(text "builddir = ${out}\n${rules}${edges}")
set(file "${out}/build.ninja")
if(EXISTS "${file}")
  file(READ "${file}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${file}" "${text}")
