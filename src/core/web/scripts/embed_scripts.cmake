# Writes the page scripts into a header as raw string constants, one per
# file, named after the file (hook.js -> hook). Called with SCRIPT_DIR and OUTPUT.
file(GLOB scripts "${SCRIPT_DIR}/*.js")
list(SORT scripts)
set(content "// Generated from src/core/web/scripts/*.js at build time; edit those files.\n#pragma once\n\nnamespace holdara::page_scripts {\n")
foreach(script IN LISTS scripts)
  get_filename_component(name "${script}" NAME_WE)
  string(MAKE_C_IDENTIFIER "${name}" id)
  file(READ "${script}" text)
  string(APPEND content "inline constexpr char ${id}[] = R\"holdara_js(${text})holdara_js\";\n")
endforeach()
string(APPEND content "}  // namespace holdara::page_scripts\n")
file(WRITE "${OUTPUT}" "${content}")
