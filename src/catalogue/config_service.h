// The configuration service that uninstalls programs: the in-process entry
// that hands a provisioning document to the command configured as
// "ConfigService" (model/program_roles.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

constexpr uint32_t kConfigFlagProcess = 1;        // CFGFLAG_PROCESS
constexpr int32_t kResultOk = 0;                  // S_OK
constexpr int32_t kResultFailed = static_cast<int32_t>(0x80004005);  // E_FAIL

// Present when a command is configured.
bool config_service_available();

// Runs the configured command with the document (UTF-8) on its standard
// input; its standard output, when not empty, becomes `result`. kResultOk
// when it exits with 0, else kResultFailed (also for flags other than
// kConfigFlagProcess).
int32_t process_config_xml(const std::u16string& document, uint32_t flags, std::optional<std::u16string>& result);
