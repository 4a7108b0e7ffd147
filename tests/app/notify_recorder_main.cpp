// A desktop notification service for the tests: owns org.freedesktop.Notifications on the
// session bus, appends each Notify call to a file (one line: sender, title, text, channel hint,
// tab-separated) and answers with a new id. It then runs the command after "--" and exits with
// its code, so a test can run both inside one private bus:
//   dbus-run-session -- notify_recorder OUT -- rollamarble ...

#include <gio/gio.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// GDBus checks each incoming call against this description before OnCall runs, so OnCall can read
// parameters by position without checking their types. Positions 0, 3, 4 and 6 of Notify are the
// ones it reads.
constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// Shared by main and both callbacks through their user data pointer. It lives on main's stack,
// which outlasts the main loop that runs the callbacks, so no locking or freeing is needed.
struct State {
  std::string out;
  guint32 lastId = 0;
  int exitCode = 1;
  GMainLoop* loop = nullptr;
};

// Answers every method of the interface, since a caller left without a reply would wait until its
// timeout.
void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* params, GDBusMethodInvocation* call, gpointer data) {
  auto* state = static_cast<State*>(data);
  if (std::strcmp(method, "Notify") == 0) {
    const gchar* app = nullptr;
    const gchar* title = nullptr;
    const gchar* text = nullptr;
    GVariant* hints = nullptr;
    // The "&s" format lends a pointer into params, so these strings are not freed. "@a{sv}" hands
    // out a new reference, which is why hints is released below.
    g_variant_get_child(params, 0, "&s", &app);
    g_variant_get_child(params, 3, "&s", &title);
    g_variant_get_child(params, 4, "&s", &text);
    g_variant_get_child(params, 6, "@a{sv}", &hints);
    // The lookup leaves this untouched when the hint is absent or not a string, so the line then
    // ends in an empty last column.
    const gchar* channel = "";
    g_variant_lookup(hints, "x-rollamarble-channel", "&s", &channel);
    // The temporary stream is closed at the end of the statement, so the line is written before
    // the reply goes out. Once the sender has its answer, the file can be read.
    std::ofstream(state->out, std::ios::app)
        << app << '\t' << title << '\t' << text << '\t' << channel << '\n';
    g_variant_unref(hints);
    // Counting up before use makes the first id 1; the notification protocol does not hand out 0.
    g_dbus_method_invocation_return_value(call, g_variant_new("(u)", ++state->lastId));
  } else if (std::strcmp(method, "GetCapabilities") == 0) {
    const gchar* caps[] = {"body", nullptr};
    g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", caps));
  } else if (std::strcmp(method, "GetServerInformation") == 0) {
    g_dbus_method_invocation_return_value(call,
                                          g_variant_new("(ssss)", "recorder", "test", "1", "1.2"));
  } else {
    // Reached by CloseNotification, which has no out arguments; a null value sends an empty reply.
    g_dbus_method_invocation_return_value(call, nullptr);
  }
}

// Runs on the main loop once the command has ended. A command that exits with 0 gives 0 and one
// that exits with 3 gives 3; quitting the loop then lets main return that code.
void OnChildExit(GPid pid, gint status, gpointer data) {
  auto* state = static_cast<State*>(data);
  state->exitCode = g_spawn_check_wait_status(status, nullptr) ? 0 : WEXITSTATUS(status);
  g_spawn_close_pid(pid);
  g_main_loop_quit(state->loop);
}

}  // namespace

int main(int argc, char** argv) {
  // The shortest valid call has four arguments: the program, OUT, "--" and the command. The count
  // is tested first so that argv[2] exists. Code 2 is used for the recorder's own failures.
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
    std::fprintf(stderr, "usage: notify_recorder OUT -- COMMAND [ARGS...]\n");
    return 2;
  }
  State state;
  state.out = argv[1];
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    std::fprintf(stderr, "notify_recorder: no session bus: %s\n", error->message);
    return 2;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  const GDBusInterfaceVTable vtable{OnCall, nullptr, nullptr, {}};
  // The object is registered before the name is requested, so whoever finds the name also finds
  // the object behind it.
  g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0],
                                    &vtable, &state, nullptr, nullptr);
  // Owned before the command starts, so its first notice already finds the service.
  GVariant* owned = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", "org.freedesktop.Notifications", 4U), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  // Stays 0 when the request itself failed, so one test covers both a failed call and a name held
  // by someone else; 1 means this connection is now the owner.
  guint32 reply = 0;
  if (owned != nullptr) g_variant_get(owned, "(u)", &reply);
  if (reply != 1) {
    std::fprintf(stderr, "notify_recorder: cannot own org.freedesktop.Notifications\n");
    return 2;
  }
  g_variant_unref(owned);

  // For "notify_recorder out.txt -- prog a" this holds prog, a and the closing null that
  // g_spawn_async needs.
  std::vector<gchar*> command(argv + 3, argv + argc);
  command.push_back(nullptr);
  GPid child = 0;
  // Without the do-not-reap flag GLib would collect the child itself, and the watch below could
  // not get its exit status.
  if (!g_spawn_async(nullptr, command.data(), nullptr,
                     static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                              G_SPAWN_CHILD_INHERITS_STDIN),
                     nullptr, nullptr, &child, &error)) {
    std::fprintf(stderr, "notify_recorder: cannot start %s: %s\n", argv[3], error->message);
    return 2;
  }
  // The loop must be in state before the watch can fire, because OnChildExit quits it. Calls that
  // arrive before the loop runs wait in the main context, and a child that has already ended still
  // triggers the watch.
  state.loop = g_main_loop_new(nullptr, FALSE);
  g_child_watch_add(child, OnChildExit, &state);
  g_main_loop_run(state.loop);
  g_main_loop_unref(state.loop);
  g_dbus_node_info_unref(node);
  g_object_unref(bus);
  return state.exitCode;
}
