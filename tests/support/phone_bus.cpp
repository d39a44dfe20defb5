/*
 * Runs two private dbus-daemons from configuration files written into folder_, exports their
 * addresses while the object lives, and starts python3-dbusmock processes on them, keyed by name
 * in mocks_. Every request to a mock goes through call(), which runs "gdbus call" and records a
 * nonzero exit as a test failure instead of throwing, so setup carries on after an error. The
 * modem keeps its own lists of message and call objects and resends each list as a whole property
 * whenever one is added; objects_ numbers both kinds from one counter. The destructor ends the
 * mocks before the daemons.
 */
#include "support/phone_bus.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/run_program.h"

namespace {

constexpr char modem_service[] = "org.freedesktop.ModemManager1";
constexpr char modem_manager[] = "/org/freedesktop/ModemManager1";
const std::string modem_interface = "org.freedesktop.ModemManager1.Modem";
constexpr char power_service[] = "org.freedesktop.UPower";
constexpr char power_manager[] = "/org/freedesktop/UPower";
constexpr char login_service[] = "org.freedesktop.login1";
constexpr char login_manager[] = "/org/freedesktop/login1";
constexpr char feedback_service[] = "org.sigxcpu.Feedback";
constexpr char feedback_object[] = "/org/sigxcpu/Feedback";
constexpr char mock[] = "org.freedesktop.DBus.Mock.";
// An empty method list for AddObject, with its type spelled out because an empty array in GVariant
// text has none otherwise.
constexpr char no_methods[] = "@a(ssss) []";

// The policy lets any connection own any name and send anywhere, so the mocks can take the system
// services' names without special rights.
std::string bus_config(const std::string& type, const std::filesystem::path& socket) {
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>" + type + "</type>\n"
         "  <listen>unix:path=" + socket.string() + "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string path_list(const std::vector<std::string>& paths) {
  // An empty list needs the explicit "@ao" type. Otherwise each path is typed, so {"/a", "/b"}
  // gives "[objectpath '/a', objectpath '/b']": the first element is the only one that finds
  // `text` still at size 1.
  if (paths.empty()) return "@ao []";
  std::string text = "[";
  for (const std::string& path : paths) text += (text.size() > 1 ? ", objectpath " : "objectpath ") + quoted(path);
  return text + "]";
}

// The object path a program's bus name gets: "org.example.Chat" -> "/org/example/Chat".
std::string object_of(const std::string& name) {
  std::string path = "/" + name;
  std::ranges::replace(path, '.', '/');
  return path;
}

}  // namespace

// A failed lookup leaves gdbus_ empty, which the check below reports.
PhoneBus::PhoneBus() : gdbus_(find_program("gdbus")) {
  // dbusmock comes with the system's Python, which another python3 on the
  // PATH may not see.
  python_ = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : find_program("python3");
  // ADD_FAILURE records the failure without leaving the constructor, so the daemons are still
  // started.
  if (gdbus_.empty() || python_.empty()) ADD_FAILURE() << "gdbus and python3 (with python3-dbusmock) are needed";
  start_daemon(Bus::system);
  start_daemon(Bus::session);
  // The ScopedEnv members put the previous addresses back when the object is destroyed.
  system_env_ = std::make_unique<ScopedEnv>("DBUS_SYSTEM_BUS_ADDRESS", address(Bus::system).c_str());
  session_env_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", address(Bus::session).c_str());
}

PhoneBus::~PhoneBus() {
  // Ends every mock and then the daemons inside the body, so all of them are gone before the
  // ScopedEnv members restore the old bus addresses.
  mocks_.clear();
  daemons_.clear();
}

std::string PhoneBus::address(Bus bus) const {
  // The same socket path that start_daemon writes into the configuration, so the address is known
  // before the daemon listens.
  return "unix:path=" + (folder_ / (bus == Bus::system ? "system_bus" : "session_bus")).string();
}

void PhoneBus::start_daemon(Bus bus) {
  const std::string type = bus == Bus::system ? "system" : "session";
  const std::filesystem::path socket = folder_ / (type + "_bus");
  write_bytes(folder_ / (type + ".conf"), bus_config(type, socket));
  daemons_.push_back(std::make_unique<BackgroundProcess>(
      std::vector<std::string>{find_program("dbus-daemon"), "--config-file=" + (folder_ / (type + ".conf")).string(),
                               "--nofork", "--nopidfile", "--nosyslog"},
      folder_ / (type + "_bus.log")));
  // Waits up to 1000 × 10 ms = 10 seconds for the daemon to create its socket, the only sign here
  // that it is listening.
  for (int i = 0; i < 1000 && !std::filesystem::exists(socket); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!std::filesystem::exists(socket)) ADD_FAILURE() << "the " << type << " bus did not start";
}

std::string PhoneBus::call(Bus bus, const std::string& destination, const std::string& path, const std::string& method,
                           const std::vector<std::string>& arguments) {
  // Each call may take at most 10 seconds. The arguments are appended after the method as GVariant
  // text.
  std::vector<std::string> argv{gdbus_,         "call",   "--address", address(bus), "--timeout", "10", "--dest",
                                destination,    "--object-path", path, "--method", method};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const ProgramRun run = run_program(argv);
  // On failure, whatever gdbus printed to standard output is still returned.
  if (run.status != 0) ADD_FAILURE() << method << " on " << path << ": " << run.err;
  return run.out;
}

void PhoneBus::start_mock(const std::string& key, Bus bus, const std::string& name,
                          const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{python_, "-m", "dbusmock"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // Starting a key that is already in mocks_ replaces the earlier entry.
  mocks_[key] = std::make_unique<BackgroundProcess>(argv, folder_ / (key + ".log"));
  // "gdbus wait" returns once `name` is owned on the bus, or fails after 20 seconds. On failure,
  // the mock's log goes into the test's message.
  const ProgramRun waited = run_program({gdbus_, "wait", "--address", address(bus), "--timeout", "20", name});
  if (waited.status != 0) ADD_FAILURE() << name << " did not come on the bus: " << read_bytes(folder_ / (key + ".log"));
}

// Erasing a key that is not in mocks_ does nothing.
void PhoneBus::stop(const std::string& service) { mocks_.erase(service); }

std::string PhoneBus::modem_path() const { return std::string(modem_manager) + "/Modem/0"; }

void PhoneBus::start_modem(const std::string& operator_name, uint32_t signal) {
  // The mock owns modem_service and its main object is modem_manager, serving as an object
  // manager, so InterfacesAdded below can announce the modem.
  start_mock("modem", Bus::system, modem_service,
             {"--system", "--is-object-manager", modem_service, modem_manager, modem_service});
  // A new modem starts with no messages or calls, so objects from an earlier modem never reach its
  // Messages and Calls properties.
  messages_.clear();
  calls_.clear();
  // For a signal of 75 this gives "{'SignalQuality': <(uint32 75, true)>}".
  const std::string modem = "{'SignalQuality': <(uint32 " + std::to_string(signal) + ", true)>}";
  const std::string network =
      "{'OperatorName': <" + quoted(operator_name) + ">, 'OperatorCode': <'00101'>, 'RegistrationState': <uint32 1>}";
  const std::pair<std::string, std::string> interfaces[] = {
      {".Modem3gpp", network}, {".Messaging", "{'Messages': <@ao []>}"}, {".Voice", "{'Calls': <@ao []>}"}};
  // The modem object is created with only its own interface. The three others are added to it one
  // at a time below.
  call(Bus::system, modem_service, modem_manager, std::string(mock) + "AddObject",
       {modem_path(), modem_interface, modem, no_methods});
  // `all` gathers every interface's properties into one dictionary for InterfacesAdded. Its
  // closing brace is added in the signal's argument.
  std::string all = "{'" + modem_interface + "': " + modem;
  for (const auto& [suffix, properties] : interfaces) {
    call(Bus::system, modem_service, modem_path(), std::string(mock) + "AddProperties",
         {modem_interface + suffix, properties});
    all += ", '" + modem_interface + suffix + "': " + properties;
  }
  // As the service announces a modem that it has finished setting up.
  call(Bus::system, modem_service, modem_manager, std::string(mock) + "EmitSignal",
       {"org.freedesktop.DBus.ObjectManager", "InterfacesAdded", "oa{sa{sv}}",
        "[<objectpath " + quoted(modem_path()) + ">, <" + all + "}>]"});
}

void PhoneBus::set_modem(const std::string& interface, const std::string& name, const std::string& value) {
  // An empty `interface` names the modem's own interface; "Voice" names modem_interface +
  // ".Voice".
  call(Bus::system, modem_service, modem_path(), "org.freedesktop.DBus.Properties.Set",
       {quoted(modem_interface + (interface.empty() ? "" : "." + interface)), quoted(name), "<" + value + ">"});
}

std::string PhoneBus::add_message(uint32_t state) {
  // Messages and calls share one counter, so a message and then a call get ".../SMS/0" and
  // ".../Call/1".
  const std::string path = std::string(modem_manager) + "/SMS/" + std::to_string(objects_++);
  call(Bus::system, modem_service, modem_manager, std::string(mock) + "AddObject",
       {path, "org.freedesktop.ModemManager1.Sms",
        "{'State': <uint32 " + std::to_string(state) + ">, 'Number': <'+15550100'>, 'Text': <'Hello'>}", no_methods});
  messages_.push_back(path);
  // The Added signal goes out first; then the Messages property is set to the whole list, so a
  // client that follows either one sees the new message.
  call(Bus::system, modem_service, modem_path(), std::string(mock) + "EmitSignal",
       {modem_interface + ".Messaging", "Added", "ob", "[<objectpath " + quoted(path) + ">, <true>]"});
  // The whole list is sent each time, for example "[objectpath '.../SMS/0', objectpath
  // '.../SMS/1']" after two messages.
  set_modem("Messaging", "Messages", path_list(messages_));
  return path;
}

std::string PhoneBus::add_call(int32_t direction, int32_t state) {
  // Takes its number from the same counter as add_message.
  const std::string path = std::string(modem_manager) + "/Call/" + std::to_string(objects_++);
  call(Bus::system, modem_service, modem_manager, std::string(mock) + "AddObject",
       {path, "org.freedesktop.ModemManager1.Call",
        "{'State': <int32 " + std::to_string(state) + ">, 'Direction': <int32 " + std::to_string(direction) +
            ">, 'StateReason': <int32 0>, 'Number': <'+15550101'>}",
        no_methods});
  calls_.push_back(path);
  // Like add_message: first the CallAdded signal, then the whole Calls list as the property.
  call(Bus::system, modem_service, modem_path(), std::string(mock) + "EmitSignal",
       {modem_interface + ".Voice", "CallAdded", "o", "[<objectpath " + quoted(path) + ">]"});
  set_modem("Voice", "Calls", path_list(calls_));
  return path;
}

// The service tells a call's new state both ways: the property and the signal.
void PhoneBus::set_call_state(const std::string& path, int32_t state) {
  const std::string number = std::to_string(state);
  call(Bus::system, modem_service, path, std::string(mock) + "UpdateProperties",
       {"org.freedesktop.ModemManager1.Call", "{'State': <int32 " + number + ">}"});
  // The signal always gives 0 as the old state and 0 as the reason, whatever the call's previous
  // state was.
  call(Bus::system, modem_service, path, std::string(mock) + "EmitSignal",
       {"org.freedesktop.ModemManager1.Call", "StateChanged", "iiu", "[<int32 0>, <int32 " + number + ">, <uint32 0>]"});
}

void PhoneBus::start_power(double percent) {
  // The manager object and the display device come from dbusmock's upower template.
  start_mock("power", Bus::system, power_service, {"--template", "upower"});
  // Kind battery, state discharging, present.
  call(Bus::system, power_service, power_manager, std::string(mock) + "SetupDisplayDevice",
       {"uint32 2", "uint32 2", std::to_string(percent), "50.0", "100.0", "10.0", "int64 3600", "int64 0", "true",
        "'battery'", "uint32 1"});
}

void PhoneBus::set_battery(const std::string& properties) {
  // `properties` is the GVariant text of a dictionary of the display device's properties.
  call(Bus::system, power_service, power_manager, std::string(mock) + "SetDeviceProperties",
       {"objectpath '/org/freedesktop/UPower/devices/DisplayDevice'", properties});
}

void PhoneBus::start_login(const std::string& session) {
  start_mock("login", Bus::system, login_service, {"--template", "logind"});
  add_login_session(session);
}

void PhoneBus::add_login_session(const std::string& session) {
  // The session is owned by this process's uid, so a client asking about its own user's session
  // finds it.
  call(Bus::system, login_service, login_manager, std::string(mock) + "AddSession",
       {quoted(session), "'seat0'", "uint32 " + std::to_string(getuid()), "'user'", "true"});
}

bool PhoneBus::session_looked_up() {
  // GetCalls returns the mock's log of received calls. This is true once any GetSession appears
  // there, whichever client made it.
  return call(Bus::system, login_service, login_manager, std::string(mock) + "GetCalls", {}).find("GetSession") !=
         std::string::npos;
}

void PhoneBus::session_request(const std::string& session, const std::string& member) {
  // For session "c1" and member "Lock", this calls Session.Lock on login_manager + "/session/c1".
  call(Bus::system, login_service, std::string(login_manager) + "/session/" + session,
       "org.freedesktop.login1.Session." + member, {});
}

void PhoneBus::prepare_for_sleep(bool sleeping) {
  call(Bus::system, login_service, login_manager, std::string(mock) + "EmitSignal",
       {"org.freedesktop.login1.Manager", "PrepareForSleep", "b", sleeping ? "[<true>]" : "[<false>]"});
}

void PhoneBus::start_feedback(const std::string& profile) {
  // The feedback service is a plain mock rather than a template: one object, whose interface has
  // the service's name.
  start_mock("feedback", Bus::session, feedback_service,
             {"--session", feedback_service, feedback_object, feedback_service});
  call(Bus::session, feedback_service, feedback_object, std::string(mock) + "AddProperty",
       {"''", "'Profile'", "<" + quoted(profile) + ">"});
  // Heard by a client that asked before the property was there.
  call(Bus::session, feedback_service, feedback_object, std::string(mock) + "UpdateProperties",
       {"''", "{'Profile': <" + quoted(profile) + ">}"});
}

std::string PhoneBus::feedback_profile() {
  const std::string out = call(Bus::session, feedback_service, feedback_object, "org.freedesktop.DBus.Properties.Get",
                               {quoted(feedback_service), "'Profile'"});
  // gdbus prints the property as "(<'quiet'>,)", and the profile is the text between the first and
  // last single quotes. The result is empty when the output has fewer than two quotes.
  const size_t first = out.find('\'');
  const size_t last = out.rfind('\'');
  return first == std::string::npos || last == first ? std::string() : out.substr(first + 1, last - first - 1);
}

void PhoneBus::set_feedback_profile(const std::string& profile) {
  call(Bus::session, feedback_service, feedback_object, "org.freedesktop.DBus.Properties.Set",
       {quoted(feedback_service), "'Profile'", "<" + quoted(profile) + ">"});
}

void PhoneBus::start_program(const std::string& name) {
  // For "org.example.Chat" the mock owns that name, serves /org/example/Chat with an interface of
  // the same name, and is keyed by the name, so stop(name) ends it.
  start_mock(name, Bus::session, name, {"--session", name, object_of(name), name});
}

void PhoneBus::send_launcher_entry(const std::string& program, const std::string& app_uri,
                                   const std::string& properties) {
  // The mock emits the signal, so it comes from that program's own connection and receivers see it
  // as the sender.
  call(Bus::session, program, object_of(program), std::string(mock) + "EmitSignal",
       {"com.canonical.Unity.LauncherEntry", "Update", "sa{sv}", "[<" + quoted(app_uri) + ">, <" + properties + ">]"});
}
