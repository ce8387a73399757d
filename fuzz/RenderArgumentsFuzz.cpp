// Random argument vectors against the renderer's parser: it never crashes,
// it either gives a request or a one-line usage error, and a request printed
// back as arguments parses to the same request.
//
// The input is the arguments separated by zero bytes, which no argument can
// hold.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "RenderArguments.h"
#include "RequestArguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cherepakha;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\0');
    args.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }

  const ParsedArguments parsed = ParseRenderArguments(args);
  if (parsed.UsageError) {
    const std::string& error = *parsed.UsageError;
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const std::vector<std::string> printed = RequestArguments(parsed.Request);
  const std::vector<std::string_view> views(printed.begin(), printed.end());
  const ParsedArguments again = ParseRenderArguments(views);
  if (again.UsageError || !(again.Request == parsed.Request)) std::abort();
  return 0;
}
