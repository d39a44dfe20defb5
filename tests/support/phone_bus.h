// The phone's services on buses of the test's own: a system and a session
// dbus-daemon with configurations written here, and python3-dbusmock mocks
// of the services: the login and power services from dbusmock's templates,
// the modem and the feedback services as plain mock objects set up here.
// While the object lives, this process's bus addresses name the private
// buses (programs it starts inherit them). The mocks are driven with
// "gdbus call"; values in the arguments are GVariant text.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/background_process.h"
#include "support/scoped_env.h"
#include "support/test_paths.h"

class PhoneBus {
 public:
  enum class Bus { system, session };

  PhoneBus();
  ~PhoneBus();
  PhoneBus(const PhoneBus&) = delete;
  PhoneBus& operator=(const PhoneBus&) = delete;

  std::string address(Bus bus) const;
  // "gdbus call" of `method` (interface.member); its output, or a failed test.
  std::string call(Bus bus, const std::string& destination, const std::string& path, const std::string& method,
                   const std::vector<std::string>& arguments);

  // The modem service with one modem: registered at home with `operator_name`
  // (code "00101"), the signal in percent, no messages and no calls.
  void start_modem(const std::string& operator_name, uint32_t signal);
  // Changes a property of one of the modem's interfaces ("Modem3gpp",
  // "Messaging", "Voice", or "" for the modem's own) and signals it.
  void set_modem(const std::string& interface, const std::string& name, const std::string& value);
  // A new text message of the modem in `state`; its object path.
  std::string add_message(uint32_t state);
  // A new call of the modem; its object path.
  std::string add_call(int32_t direction, int32_t state);
  void set_call_state(const std::string& call, int32_t state);

  // The power service with its display device set to a discharging battery.
  void start_power(double percent);
  void set_battery(const std::string& properties);

  // The login service with one session of this user, `session`.
  void start_login(const std::string& session);
  void add_login_session(const std::string& session);
  // Whether a client asked the login service for its session: from then on
  // that client's subscriptions on the bus are in place (the bus handles one
  // connection's messages in order), so a lock request reaches it.
  bool session_looked_up();
  // Asks the session to lock or unlock (as "loginctl lock-session" does).
  void session_request(const std::string& session, const std::string& member);
  void prepare_for_sleep(bool sleeping);

  // The feedback service with its profile.
  void start_feedback(const std::string& profile);
  std::string feedback_profile();
  void set_feedback_profile(const std::string& profile);

  // A program on the session bus that sends launcher-entry updates under
  // its own connection (`name` is its bus name).
  void start_program(const std::string& name);
  void send_launcher_entry(const std::string& program, const std::string& app_uri, const std::string& properties);

  // Ends a mock ("modem", "power", "login", "feedback" or a program's name):
  // its name leaves the bus.
  void stop(const std::string& service);

 private:
  void start_daemon(Bus bus);
  // Starts python3 -m dbusmock with `arguments` and waits for `name` on `bus`.
  void start_mock(const std::string& key, Bus bus, const std::string& name, const std::vector<std::string>& arguments);
  std::string modem_path() const;

  TempDir folder_;
  std::string gdbus_;
  std::string python_;
  std::vector<std::unique_ptr<BackgroundProcess>> daemons_;
  std::map<std::string, std::unique_ptr<BackgroundProcess>> mocks_;
  std::unique_ptr<ScopedEnv> system_env_;
  std::unique_ptr<ScopedEnv> session_env_;
  std::vector<std::string> messages_;  // the modem's message and call objects
  std::vector<std::string> calls_;
  int objects_ = 0;
};
