// The phone services over D-Bus: one thread with a main context of its own
// holds private connections to the system and the session bus and the
// watches of each service. It sleeps in the main loop until a signal or a
// request arrives; nothing in it runs on a timer.
#include "platform/phone_services.h"

#include <pthread.h>

#include <functional>
#include <thread>

#include "base/log.h"
#include "platform/linux/phone_state/battery_watch.h"
#include "platform/linux/phone_state/bus_connection.h"
#include "platform/linux/phone_state/feedback_watch.h"
#include "platform/linux/phone_state/launcher_entry_watch.h"
#include "platform/linux/phone_state/modem_watch.h"
#include "platform/linux/phone_state/session_watch.h"

namespace platform {
namespace {

using namespace phone_state;

std::unique_ptr<BusConnection> open_bus(GBusType type, GCancellable* cancel) {
  std::string error;
  std::unique_ptr<BusConnection> bus = BusConnection::open(type, cancel, error);
  if (!bus) {
    log() << "PhoneState: no " << (type == G_BUS_TYPE_SYSTEM ? "system" : "session") << " bus: " << error << "\n";
  }
  return bus;
}

// Everything that lives on the thread, made and destroyed there.
struct Watches {
  Watches(PhoneServicesListener& listener, GCancellable* cancel)
      : system(open_bus(G_BUS_TYPE_SYSTEM, cancel)), session(open_bus(G_BUS_TYPE_SESSION, cancel)) {
    if (system) {
      modem = std::make_unique<ModemWatch>(*system, listener);
      battery = std::make_unique<BatteryWatch>(*system, listener);
      login = std::make_unique<SessionWatch>(*system, listener);
    }
    if (session) {
      feedback = std::make_unique<FeedbackWatch>(*session, listener);
      entries = std::make_unique<LauncherEntryWatch>(*session, listener);
    }
  }

  // Declared before the watches: the connections outlive them.
  std::unique_ptr<BusConnection> system;
  std::unique_ptr<BusConnection> session;
  std::unique_ptr<ModemWatch> modem;
  std::unique_ptr<BatteryWatch> battery;
  std::unique_ptr<SessionWatch> login;
  std::unique_ptr<FeedbackWatch> feedback;
  std::unique_ptr<LauncherEntryWatch> entries;
};

class LinuxPhoneServices final : public PhoneServices {
 public:
  explicit LinuxPhoneServices(PhoneServicesListener& listener)
      : listener_(listener),
        context_(g_main_context_new()),
        loop_(g_main_loop_new(context_, FALSE)),
        cancel_(g_cancellable_new()),
        thread_([this] { run(); }) {}

  ~LinuxPhoneServices() override {
    // A call in progress returns at once; the loop ends at its next turn.
    g_cancellable_cancel(cancel_);
    invoke([this] { g_main_loop_quit(loop_); });
    thread_.join();
    g_object_unref(cancel_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  void request_profile(const std::string& profile) override {
    invoke([this, profile] {
      if (watches_ && watches_->feedback) watches_->feedback->set_profile(profile);
    });
  }

 private:
  void run() {
    pthread_setname_np(pthread_self(), phone_services_thread_name);
    g_main_context_push_thread_default(context_);
    if (!g_cancellable_is_cancelled(cancel_)) {
      watches_ = std::make_unique<Watches>(listener_, cancel_);
      g_main_loop_run(loop_);
      watches_.reset();
    }
    // Unsubscribing hands the handlers back to this context to be freed.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_context_pop_thread_default(context_);
  }

  // Runs `work` on the thread, from any thread.
  void invoke(std::function<void()> work) {
    GSource* source = g_idle_source_new();
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_source_attach(source, context_);
    g_source_unref(source);
  }

  PhoneServicesListener& listener_;
  GMainContext* context_;
  GMainLoop* loop_;
  GCancellable* cancel_;
  std::unique_ptr<Watches> watches_;  // the thread's own
  std::thread thread_;                // last: starts once the rest is made
};

}  // namespace

std::unique_ptr<PhoneServices> start_phone_services(PhoneServicesListener& listener) {
  return std::make_unique<LinuxPhoneServices>(listener);
}

}  // namespace platform
