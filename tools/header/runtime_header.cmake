# Writes vx_runtime.h, the C declarations of every built runtime routine, from
# the entry-point table: cmake -DTABLE=entry_points.def -DOUT=vx_runtime.h -P runtime_header.cmake
# Missing routines are left out, so a call of one does not compile.
file(STRINGS ${TABLE} lines)
set(body "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^VX_FAMILY\\(\"(.*)\"\\)")
    string(APPEND body "\n/* ${CMAKE_MATCH_1} */\n")
  elseif(line MATCHES "^VX_BUILT(_WIN32)?\\(([A-Za-z0-9_$]+), ([^,]+), (\\(.*\\))\\)[ \t]*(//.*)?$")
    string(APPEND body "${CMAKE_MATCH_3} ${CMAKE_MATCH_2}${CMAKE_MATCH_4};\n")
    math(EXPR count "${count} + 1")
  elseif(line MATCHES "^VX_BUILT(_WIN32)?\\(([A-Za-z0-9_$]+)[,)]")
    message(FATAL_ERROR "${TABLE}: ${CMAKE_MATCH_2} is built but its line has no prototype")
  endif()
endforeach()
string(REPLACE "\n\n/*" "\n/*" body "${body}")
file(WRITE ${OUT}.tmp "/* vx_runtime.h: the prototypes of the ${count} routines the runtime has built,
   made from its entry-point table when the tools are built; do not edit.
   Include it in application code (C, compiled with the application flags):
   it includes vxapp.h and vx_classes.h. Every routine is cdecl. Booleans are
   uint32_t (0 or 1); strings and objects passed in are borrowed, those
   returned carry one reference for the caller; property accessors take
   (object, parameter) and (object, parameter, value). */
#ifndef VX_RUNTIME_H
#define VX_RUNTIME_H
#include <stdint.h>

#include \"vxapp.h\"
#include \"vx_classes.h\"

typedef struct ArrayDescriptor ArrayDescriptor;       /* an array of the language */
typedef struct BooleanArray BooleanArray;             /* a Boolean array */
typedef struct EventDescriptor EventDescriptor;       /* an event of a class */
typedef struct DBCursorDefinition DBCursorDefinition; /* a database engine's cursor entries */
typedef struct DBEngineDefinition DBEngineDefinition; /* a database engine's entries */
typedef void* CodeAddress;
${body}
#endif
")
# Touch the header only when it changes, so applications are not rebuilt for nothing.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
file(REMOVE ${OUT}.tmp)
