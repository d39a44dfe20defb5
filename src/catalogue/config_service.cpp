/*
 * Finds the command configured for the ConfigService role and runs it as a child process. The
 * document goes to its standard input as UTF-8, and its output comes back as the result.
 */
#include "catalogue/config_service.h"

#include "base/log.h"
#include "catalogue/program_roles.h"
#include "platform/process_launcher.h"
#include "base/utf.h"

namespace {

const std::u16string kConfigService = u"ConfigService";

}  // namespace

bool config_service_available() { return !role_command(kConfigService).empty(); }

int32_t process_config_xml(const std::u16string& document, uint32_t flags, std::optional<std::u16string>& result) {
  result.reset();
  std::vector<std::string> argv;
  for (const std::u16string& arg : role_command(kConfigService)) argv.push_back(to_utf8(arg));
  // Only "process" is ever asked for, so the flags need not travel.
  if (argv.empty() || flags != kConfigFlagProcess) return kResultFailed;
  std::string output;
  const std::optional<int> status = platform::run_program(argv, to_utf8(document), output);
  if (!status) log() << "ConfigService could not run\n";
  // Output is kept even when the command exits with an error; a command that could not run (no
  // status) counts as failed.
  if (!output.empty()) result = from_utf8(output);
  return status == 0 ? kResultOk : kResultFailed;
}
