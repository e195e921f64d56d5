/* trace(text): the line the image's handlers write to trace.log with
   lineTrace, for its driver to read. Include after vx_runtime.h. */
#ifndef TRACE_LINE_H
#define TRACE_LINE_H

static unsigned length_of(const char* s) {
  unsigned n = 0;
  while (s[n]) ++n;
  return n;
}

/* A borrowed string on the stack is enough for lineTrace. */
static void trace(const char* text) {
  unsigned char buffer[128];
  unsigned n = length_of(text);
  if (n > 120) n = 120;
  buffer[0] = (unsigned char)n;
  for (unsigned i = 0; i < n; ++i) buffer[1 + i] = (unsigned char)text[i];
  buffer[1 + n] = 0;
  RuntimeString s = {1000, buffer, n + 2, n};
  lineTrace(&s);
}

#endif
