/* The chat example: a server and a client in one application, talking over
   the loopback interface. The window opens; the server socket listens and the
   client connects to it. The client says its first prepared line once
   connected, the next one at each click of "Say the next line", and what is
   typed in the field at each click of "Send"; the server answers every line
   it hears. Both sides write what they see into the conversation, which the
   canvas draws. Lines travel ending in a line feed, and a side keeps what it
   has received until the line is whole. The server takes the first free
   port from the one its description names. */
#include "vx_runtime.h"

extern const unsigned char chat_description[];

VX_STRING(window_name, "Window");
VX_STRING(push_button_name, "PushButton");
VX_STRING(static_text_name, "StaticText");
VX_STRING(canvas_name, "Canvas");
VX_STRING(socket_name, "Socket");
VX_STRING(edit_field_name, "EditField");
VX_STRING(chat_window_name, "ChatWindow");
VX_STRING(chat_server_name, "ChatServer");
VX_STRING(chat_client_name, "ChatClient");
VX_STRING(ev_open, "Open");
VX_STRING(ev_action, "Action");
VX_STRING(ev_paint, "Paint");
VX_STRING(ev_connected, "Connected");
VX_STRING(ev_data_available, "DataAvailable");
VX_STRING(ev_error, "Error");

VX_STRING(server_key, "Server");
VX_STRING(client_key, "Client");
VX_STRING(status_key, "Status");
VX_STRING(talk_key, "Talk");
VX_STRING(message_key, "Message");
VX_STRING(line_feed, "\n");
VX_STRING(listening_text, "The server listens; the client connects");
VX_STRING(connected_text, "Connected: click the button to talk");
VX_STRING(accepted_text, "server: a client connected");
VX_STRING(client_says, "client says: ");
VX_STRING(server_hears, "server hears: ");
VX_STRING(client_hears, "client hears: ");
VX_STRING(reply_prefix, "You said \"");
VX_STRING(reply_suffix, "\"\n");
VX_STRING(error_text, "Socket error ");
VX_STRING(said_everything, "The client has said everything it knows");
VX_STRING(answers_text, "Answers heard: ");
VX_STRING(title_text, "vxrt chat, answers heard: ");
VX_STRING(client_word, "client");
VX_STRING(no_port_text, "No free port for the server");

VX_STRING(line1, "Hello, server!\n");
VX_STRING(line2, "Lines go out through SocketWrite.\n");
VX_STRING(line3, "And come back in DataAvailable.\n");
VX_STRING(line4, "Goodbye.\n");
static RuntimeString* const client_lines[] = {&line1, &line2, &line3, &line4};
enum { CLIENT_LINE_COUNT = 4, TALK_LINES = 12 };

static RuntimeObject* the_window;
static RuntimeString* talk[TALK_LINES]; /* the conversation, oldest first */
static int talk_count;
static int next_line;
static RuntimeString* server_pending; /* received, not yet a whole line */
static RuntimeString* client_pending;
static int answers;

/* Port, a plain field of Socket that compiled code reads and writes. */
static int* port_of(RuntimeObject* socket) { return (int*)((char*)socket + 32); }

static RuntimeObject* member(RuntimeString* name) {
  RuntimeObject* o = RuntimeControlReference(the_window, name);
  RuntimeUnlockObject(o); /* the window keeps it */
  return o;
}

static void set_status(RuntimeString* text) { staticCaptionSetter(member(&status_key), 0, text); }

/* Adds prefix + line to the conversation (the line without its line feed). */
static void add_talk(RuntimeString* prefix, RuntimeString* line) {
  RuntimeString* joined = RuntimeAddString(prefix, line);
  int i;
  if (talk_count == TALK_LINES) {
    RuntimeUnlockString(talk[0]);
    for (i = 1; i < TALK_LINES; ++i) talk[i - 1] = talk[i];
    --talk_count;
  }
  talk[talk_count++] = joined;
  RuntimeControlRefresh(member(&talk_key));
}

static void server_take(RuntimeObject* server, RuntimeString* line);
static void client_take(RuntimeObject* client, RuntimeString* line);

/* Appends what arrived to the side's pending text and hands each whole line
   to the side. (An image cannot hold code addresses in its code, so the side
   is a flag rather than a routine.) */
static void take_lines(RuntimeObject* socket, int server_side) {
  RuntimeString** pending = server_side ? &server_pending : &client_pending;
  RuntimeString* got = SocketReadAll(socket);
  RuntimeString* all = RuntimeAddString(*pending, got);
  int at;
  RuntimeUnlockString(got);
  RuntimeUnlockString(*pending);
  while ((at = StringInStr(1, all, &line_feed)) > 0) {
    RuntimeString* line = StringLeft(all, at - 1);
    RuntimeString* rest = StringMid2(all, at + 1);
    if (server_side) server_take(socket, line);
    else client_take(socket, line);
    RuntimeUnlockString(line);
    RuntimeUnlockString(all);
    all = rest;
  }
  *pending = all;
}

static void client_say_next(void) {
  RuntimeString* line;
  if (next_line >= CLIENT_LINE_COUNT) {
    set_status(&said_everything);
    return;
  }
  line = client_lines[next_line++];
  SocketWrite(member(&client_key), line);
  {
    RuntimeString* shown = StringLeft(line, line->length - 1);
    add_talk(&client_says, shown);
    RuntimeUnlockString(shown);
  }
}

static void show_error(RuntimeObject* socket) {
  RuntimeString* code = StringStr(socketLastErrorCode(socket, 0));
  RuntimeString* text = RuntimeAddString(&error_text, code);
  set_status(text);
  RuntimeUnlockString(text);
  RuntimeUnlockString(code);
}

/* ---- the window, the button and the canvas ---- */

void chat_window_open(RuntimeObject* window) {
  RuntimeObject* server = member(&server_key);
  RuntimeObject* client = member(&client_key);
  int tries;
  /* A failed listen reports itself at once: the port is taken. Closing
     gives the socket a fresh connection, its error code 0. */
  for (tries = 0; tries < 50; ++tries) {
    socketClose(server);
    SocketListen(server);
    if (socketLastErrorCode(server, 0) == 0) break;
    ++*port_of(server);
  }
  if (tries == 50) {
    set_status(&no_port_text);
    return;
  }
  *port_of(client) = *port_of(server);
  SocketConnect(client);
  set_status(&listening_text);
}

void say_action(RuntimeObject* button) { client_say_next(); }

/* Sends what is typed in the field as one line, and empties the field. */
void send_action(RuntimeObject* button) {
  RuntimeObject* field = member(&message_key);
  RuntimeString* typed = editTextGetter(field, 0);
  RuntimeString* line;
  if (!typed) return;
  line = RuntimeAddString(typed, &line_feed);
  SocketWrite(member(&client_key), line);
  add_talk(&client_says, typed);
  editTextSetter(field, 0, 0);
  RuntimeUnlockString(line);
  RuntimeUnlockString(typed);
}

void talk_paint(RuntimeObject* canvas, RuntimeObject* g) {
  int i;
  graphicsForeColorSetter(g, 0, 0xFFFFF0);
  RuntimeGraphicsFillRect(g, 0, 0, 440, 244);
  for (i = 0; i < talk_count; ++i) {
    graphicsForeColorSetter(g, 0, StringInStr(1, talk[i], &client_word) == 1 ? 0x000080 : 0x006000);
    RuntimeGraphicsDrawString(g, talk[i], 8, 18 + 19 * i, 0);
  }
}

/* ---- the server: answers every line it hears ---- */

static void server_take(RuntimeObject* server, RuntimeString* line) {
  RuntimeString* a;
  RuntimeString* b;
  add_talk(&server_hears, line);
  a = RuntimeAddString(&reply_prefix, line);
  b = RuntimeAddString(a, &reply_suffix);
  SocketWrite(server, b);
  RuntimeUnlockString(b);
  RuntimeUnlockString(a);
}

void server_connected(RuntimeObject* server) { add_talk(&accepted_text, 0); }
void server_data(RuntimeObject* server) { take_lines(server, 1); }
void server_error(RuntimeObject* server) { show_error(server); }

/* ---- the client: says its lines, shows the answers ---- */

static void client_take(RuntimeObject* client, RuntimeString* line) {
  RuntimeString* n;
  RuntimeString* text;
  add_talk(&client_hears, line);
  n = StringStr(++answers);
  text = RuntimeAddString(&answers_text, n);
  set_status(text);
  RuntimeUnlockString(text);
  /* The title counts them too, where other programs can read it. */
  text = RuntimeAddString(&title_text, n);
  windowTitleSetter(the_window, 0, text);
  RuntimeUnlockString(text);
  RuntimeUnlockString(n);
}

void client_connected(RuntimeObject* client) {
  set_status(&connected_text);
  client_say_next();
}
void client_data(RuntimeObject* client) { take_lines(client, 0); }
void client_error(RuntimeObject* client) { show_error(client); }

VX_NAMED_CLASS(window_entry, &window_name);                 /* 0 */
VX_CLASS(chat_window_entry, 120, &chat_window_name, 0,      /* 1 */
         0, 0, (), (), (VX_HOOK(&ev_open, chat_window_open, 1)), (), ());
VX_NAMED_CLASS(push_button_entry, &push_button_name);       /* 2 */
VX_CLASS(say_button_entry, 116, 0, 2,                       /* 3 */
         0, 0, (), (), (VX_HOOK(&ev_action, say_action, 1)), (), ());
VX_NAMED_CLASS(static_text_entry, &static_text_name);       /* 4 */
VX_NAMED_CLASS(canvas_entry, &canvas_name);                 /* 5 */
VX_CLASS(talk_canvas_entry, 100, 0, 5,                      /* 6 */
         0, 0, (), (), (VX_HOOK(&ev_paint, talk_paint, 1)), (), ());
VX_NAMED_CLASS(socket_entry, &socket_name);                 /* 7 */
VX_CLASS(chat_server_entry, 36, &chat_server_name, 7,       /* 8 */
         0, 0, (), (),
         (VX_HOOK(&ev_connected, server_connected, 1), VX_HOOK(&ev_data_available, server_data, 2),
          VX_HOOK(&ev_error, server_error, 3)),
         (), ());
VX_CLASS(chat_client_entry, 36, &chat_client_name, 7,       /* 9 */
         0, 0, (), (),
         (VX_HOOK(&ev_connected, client_connected, 1), VX_HOOK(&ev_data_available, client_data, 2),
          VX_HOOK(&ev_error, client_error, 3)),
         (), ());
VX_NAMED_CLASS(edit_field_entry, &edit_field_name);         /* 10 */
VX_CLASS(send_button_entry, 116, 0, 2,                      /* 11 */
         0, 0, (), (), (VX_HOOK(&ev_action, send_action, 1)), (), ());
VX_SETTINGS(settings, 0, "Chat", "An exception of class %1 was not handled.");
VX_APPLICATION((&window_entry, &chat_window_entry, &push_button_entry, &say_button_entry, &static_text_entry,
                &canvas_entry, &talk_canvas_entry, &socket_entry, &chat_server_entry, &chat_client_entry,
                &edit_field_entry, &send_button_entry),
               (&settings));

void vx_main(void) {
  RuntimeInit(vx_application);
  RuntimeUnlockObject(RuntimeCreateWindow(chat_description, &the_window));
  RuntimeRun();
}
