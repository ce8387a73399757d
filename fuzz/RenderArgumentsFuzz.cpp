// Random argument vectors against the renderer's parser: it never crashes,
// it either gives a request or a one-line usage error, and a request printed
// back as arguments parses to the same request, whose surface size and fit
// margin are ones the renderer can draw with.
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
  // A size and a margin that parse are ones the renderer can draw with.
  const RenderRequest& request = parsed.Request;
  if (request.Size.Width < 1 || request.Size.Width > kMaxSurfaceSide || request.Size.Height < 1 ||
      request.Size.Height > kMaxSurfaceSide ||
      (request.Margin && (*request.Margin < 0 || *request.Margin > MaxFitMargin(request.Size)))) {
    std::abort();
  }
  const std::vector<std::string> printed = RequestArguments(parsed.Request);
  const std::vector<std::string_view> views(printed.begin(), printed.end());
  const ParsedArguments again = ParseRenderArguments(views);
  if (again.UsageError || !(again.Request == parsed.Request)) std::abort();
  return 0;
}
