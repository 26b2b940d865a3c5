# A bad script stops the binary with exit code 2 and a message naming the file and the step,
# before any scene starts.
include(${CMAKE_CURRENT_LIST_DIR}/dump_lookup.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/typo.json "[{\"at\": 1, \"key\": \"Escape\"}, {\"after\": 1, \"tapp\": [10, 10]}]")
file(WRITE ${WORK}/key.jsonl "{\"at\": 1, \"key\": \"Escap\"}\n")
# Outside input without bounds: nesting a recursive walk would overflow on, and files that never end.
string(REPEAT "[" 100000 open)
string(REPEAT "]" 100000 close)
file(WRITE ${WORK}/deep.json "${open}${close}")
file(WRITE ${WORK}/deep.jsonl "{\"tap\": ${open}${close}}\n")
execute_process(COMMAND mkfifo ${WORK}/fifo.json)
file(CREATE_LINK /dev/zero ${WORK}/zero.json SYMBOLIC)
set(cases
  "typo.json|typo.json: step 2: unknown key \"tapp\""
  "key.jsonl|key.jsonl: step 1 \\(line 1\\): unknown key name \"Escap\""
  "missing.json|missing.json: cannot read the script file"
  "deep.json|deep.json: nested more than 100 levels deep"
  "deep.jsonl|deep.jsonl: step 1 \\(line 1\\): nested more than 100 levels deep"
  "fifo.json|fifo.json: cannot read the script file \\(not a regular file\\)"
  "zero.json|zero.json: cannot read the script file \\(not a regular file\\)")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 expected)
  run_game(2 --frames 10 --script ${WORK}/${file} --dump ${WORK}/${file}.out --data-dir ${WORK}/data)
  if(NOT run_output MATCHES "${expected}")
    message(FATAL_ERROR "${file}: expected a message matching '${expected}', got:\n${run_output}")
  endif()
  if(EXISTS ${WORK}/${file}.out OR EXISTS ${WORK}/data)
    message(FATAL_ERROR "${file}: the game started")
  endif()
endforeach()
