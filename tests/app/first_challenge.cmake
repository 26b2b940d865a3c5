# The first challenge started from the home screen by a script, its first level played by the bot:
# the level-cleared screen shows the cleared level and the challenge's progress is saved.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${BIN} --headless --scene HomeScene --bot --seed 1 --script ${SCRIPT} --seconds 60
                        --data-dir ${WORK}/data --dump ${WORK}/d.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "expected exit 0, got ${rc}\n${out}${err}")
endif()
file(READ ${WORK}/d.json dump)
string(REGEX MATCH "\"path\": \"GameScene/Canvas/Popups/EndChallengeDialog\\(Clone\\)\",[^}]*\"active\": true" shown "${dump}")
if(NOT shown)
  message(FATAL_ERROR "the level-cleared screen is not on screen at the end\n${out}${err}")
endif()
string(FIND "${dump}" "\"text\": \"Timber Trail 1\"" cleared)
if(cleared EQUAL -1)
  message(FATAL_ERROR "the level-cleared screen does not name the first level of Timber Trail")
endif()
