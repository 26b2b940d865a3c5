# Reading a `--dump` document in the end-to-end scripts.

# Runs the binary headless with the given arguments; fails unless it exits with `expect`.
function(run_game expect)
  execute_process(COMMAND ${BIN} --headless --seed 3 ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL ${expect})
    message(FATAL_ERROR "spinwood ${ARGN}: exit ${rc}, expected ${expect}\n${out}${err}")
  endif()
  set(run_output "${out}${err}" PARENT_SCOPE)
endfunction()

# Sets `out` to the field `key` of the object at `path` in the dump text (or the JSON text of
# arrays), "NOTFOUND" when the object or the field is missing.
function(dump_field dump path key out)
  set(value NOTFOUND)
  string(JSON count LENGTH "${dump}" objects)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON p GET "${dump}" objects ${i} path)
    if(p STREQUAL path)
      string(JSON value ERROR_VARIABLE missing GET "${dump}" objects ${i} ${key})
      if(missing)
        set(value NOTFOUND)
      endif()
      break()
    endif()
  endforeach()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(expect_field dump path key expected)
  dump_field("${dump}" "${path}" "${key}" value)
  if(NOT value STREQUAL expected)
    message(FATAL_ERROR "${path} ${key}: expected '${expected}', the dump says '${value}'")
  endif()
endfunction()
