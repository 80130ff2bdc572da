# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz targets replayed over their seed corpora in every test run, compiled
# without libFuzzer (ReplayMain.cpp); included from the test build.
set(KORVEL_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

function(korvel_fuzz_replay name source corpus)
  add_executable(${name} ${KORVEL_FUZZ_DIR}/${source} ${KORVEL_FUZZ_DIR}/ReplayMain.cpp ${ARGN})
  target_link_libraries(${name} PRIVATE korvel_warnings)
  add_test(NAME ${name} COMMAND ${name} ${KORVEL_FUZZ_DIR}/${corpus})
endfunction()

korvel_fuzz_replay(fuzz_corpus_replay FuzzQnd.cpp corpus)
target_link_libraries(fuzz_corpus_replay PRIVATE korvel_test_models korvel_core)

korvel_fuzz_replay(fuzz_serial_replay FuzzSerial.cpp corpus-serial)
target_link_libraries(fuzz_serial_replay PRIVATE korvel_protocol korvel_core)

korvel_fuzz_replay(fuzz_json_replay FuzzModelJson.cpp corpus-json)
target_link_libraries(fuzz_json_replay PRIVATE korvel_model_json korvel_core)

korvel_fuzz_replay(fuzz_editing_replay FuzzEditing.cpp corpus-editing)
target_link_libraries(fuzz_editing_replay PRIVATE korvel_test_models korvel_reorder korvel_editing korvel_core)

korvel_fuzz_replay(fuzz_language_replay FuzzLanguage.cpp corpus-language)
target_link_libraries(fuzz_language_replay PRIVATE korvel_lang korvel_import korvel_protocol korvel_core)

korvel_fuzz_replay(fuzz_tuning_replay FuzzTuningData.cpp corpus-tuning)
target_link_libraries(fuzz_tuning_replay PRIVATE korvel_test_models korvel_import korvel_editing korvel_core)

korvel_fuzz_replay(fuzz_csv_replay FuzzCsv.cpp corpus-csv)
target_link_libraries(fuzz_csv_replay PRIVATE korvel_test_models korvel_csv korvel_charset korvel_lang korvel_core)
