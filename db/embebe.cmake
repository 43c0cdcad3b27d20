# Writes a C++ source holding a file's bytes: -DENTRADA=file -DSALIDA=source -DSIMBOLO=name
file(READ "${ENTRADA}" contenido HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," contenido "${contenido}")
get_filename_component(nombre "${ENTRADA}" NAME)
file(WRITE "${SALIDA}.tmp"
"// Generated from db/${nombre} at build time.\n#include <cstddef>\nnamespace teska::demo {\nextern const unsigned char ${SIMBOLO}[];\nextern const std::size_t ${SIMBOLO}Largo;\nconst unsigned char ${SIMBOLO}[] = {${contenido}0x00};\nconst std::size_t ${SIMBOLO}Largo = sizeof(${SIMBOLO}) - 1;\n}\n")
file(COPY_FILE "${SALIDA}.tmp" "${SALIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SALIDA}.tmp")
