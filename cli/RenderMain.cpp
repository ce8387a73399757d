#include "RenderMain.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BitSurface.h"
#include "CommandContent.h"
#include "CommandFile.h"
#include "Form.h"
#include "FormFit.h"
#include "OutOfMemory.h"
#include "OutputFile.h"
#include "PngFile.h"
#include "ProgressLine.h"
#include "Render.h"
#include "RenderArguments.h"
#include "SinkPair.h"
#include "SvgFile.h"

namespace cherepakha {
namespace {

constexpr int kExitReported = 1;
constexpr int kExitUsage = 2;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "cherepakha-render: %s\n", message.c_str());
  return kExitUsage;
}

void PrintLine(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

// A file that cannot be used: its message, and the status of an error report.
int FileError(const std::string& message) {
  std::fprintf(stderr, "cherepakha-render: %s\n", message.c_str());
  return kExitReported;
}

// --list-entries: the collection's entries, one a line, on standard output.
int ListEntries(const std::string& path) {
  const CollectionListing listing = ListCollection(path);
  if (listing.Error) return FileError(*listing.Error);
  for (const std::string& line : listing.Lines) PrintLine(stdout, line);
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    return UsageError("cannot write standard output");
  }
  return 0;
}

// Renders a parsed request: everything RenderMain does after the parsing.
int Render(RenderRequest& request) {
  LoadedActions loaded = LoadActions(std::move(request.Actions));
  if (loaded.Error) return loaded.BadFile ? FileError(*loaded.Error) : UsageError(*loaded.Error);
  // Asked before anything runs, so that a save that cannot be done costs no
  // render. The field starts with an empty text.
  const CommandContent* content = LastContent(loaded.Actions);
  if (request.SaveLSystemPath && (content == nullptr || content->System() == nullptr)) {
    return UsageError("'--save-lsystem' needs an L-system in the command field (--axiom or --lsystem)");
  }

  std::optional<PngFile> image;
  if (request.OutputPath) {
    image.emplace(*request.OutputPath);
    if (std::optional<std::string> error = image->Open()) return UsageError(*error);
  }
  std::optional<OutputFile> savedAlgo;
  if (request.SaveAlgoPath) {
    savedAlgo.emplace(*request.SaveAlgoPath, FileTask::SaveCommands);
    if (std::optional<std::string> error = savedAlgo->Open()) return UsageError(*error);
  }
  std::optional<OutputFile> savedSystem;
  if (request.SaveLSystemPath) {
    savedSystem.emplace(*request.SaveLSystemPath, FileTask::SaveSystem);
    if (std::optional<std::string> error = savedSystem->Open()) return UsageError(*error);
  }

  std::optional<OutputFile> svgFile;
  if (request.SvgOutputPath) {
    svgFile.emplace(*request.SvgOutputPath, FileTask::SavePicture);
    if (std::optional<std::string> error = svgFile->Open()) return UsageError(*error);
  }
  // Made before the form, so that the form, which is told of them, goes
  // first. A surface of another size than the window's is drawn in place of
  // the form's own, or beside it, told every move as the SVG is, when both
  // are written; the 400 x 400 render attaches nothing for it, so it runs
  // as it always has.
  const SurfaceSize size = request.Size;
  std::unique_ptr<SvgFile> svg;
  std::unique_ptr<BitSurface> poster;
  std::unique_ptr<SinkPair> both;

  // The form holds the saved-state stack and the surface; it lives on the heap
  // rather than the stack.
  auto form = NamingOutOfMemory("cannot make the drawing surface",
                                [&] { return std::make_unique<Form>(request.Client); });
  if (size != SurfaceSize{}) {
    poster = NamingOutOfMemory("cannot make the drawing surface", [&] {
      return std::make_unique<BitSurface>(size.Width, size.Height);
    });
  }
  if (svgFile) svg = std::make_unique<SvgFile>(svgFile->File(), size.Width, size.Height);
  // Attached right after start-up, whose reset they are told first.
  if (poster && svg) {
    both = std::make_unique<SinkPair>(*poster, svg->Sink());
    form->AttachSink(both.get());
  } else if (poster) {
    form->DrawOnPoster(poster.get());
  } else if (svg) {
    form->AttachSink(&svg->Sink());
  }
  std::optional<ProgressLine> progress;
  if (isatty(STDERR_FILENO)) progress.emplace(STDERR_FILENO);
  std::vector<std::string> reports;
  try {
    reports = RunActions(*form, std::move(loaded.Actions), progress ? &*progress : nullptr,
                         request.Margin.value_or(DefaultFitMargin(size.Width, size.Height)), size);
  } catch (const CommandFileFailure& failure) {
    return UsageError(failure.what());
  }

  // All files are written in full before either replaces what was at its
  // path, so a failure replaces nothing.
  if (image) {
    const std::optional<std::string> error = NamingOutOfMemory(image->TaskText(), [&] {
      if (!poster) return image->Finish(form->Canvas());
      // A poster takes a while to compress: it shows its progress as a run does.
      if (progress) progress->Start();
      std::optional<std::string> finished = image->Finish(*poster, progress ? &*progress : nullptr);
      if (progress) progress->Finish();
      return finished;
    });
    if (error) return UsageError(*error);
  }
  if (svg) {
    const std::optional<std::string> error = svgFile->Text(svg->Finish());
    if (error) return UsageError(*error);
  }
  if (savedAlgo) {
    const std::optional<std::string> error =
        NamingOutOfMemory(savedAlgo->TaskText(),
                          [&] { return SaveCommandField(*form, *savedAlgo); });
    if (error) return UsageError(*error);
  }
  if (savedSystem) {
    if (std::optional<std::string> error = SaveLSystem(*form, *savedSystem)) {
      return UsageError(*error);
    }
  }
  if (image) {
    if (std::optional<std::string> error = image->Place()) return UsageError(*error);
  }
  if (svgFile) {
    if (std::optional<std::string> error = svgFile->Place()) return UsageError(*error);
  }
  if (savedAlgo) {
    if (std::optional<std::string> error = savedAlgo->Place()) return UsageError(*error);
  }
  if (savedSystem) {
    if (std::optional<std::string> error = savedSystem->Place()) return UsageError(*error);
  }
  for (const std::string& report : reports) PrintLine(stderr, report);
  for (const std::string& panel : form->Panels()) PrintLine(stdout, panel);
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    return UsageError("cannot write standard output");
  }
  return reports.empty() ? 0 : kExitReported;
}

}  // namespace

int RenderMain(std::span<const std::string_view> args) {
  // Memory running out is reported as the renderer's other failures are; the
  // files being written are discarded on the way out, so every path stays as
  // it was.
  try {
    ParsedArguments parsed = ParseRenderArguments(args);
    if (parsed.UsageError) return UsageError(*parsed.UsageError);
    RenderRequest& request = parsed.Request;
    if (request.Mode == RenderMode::Help) {
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    }
    if (request.Mode == RenderMode::Version) {
      PrintLine(stdout, VersionText());
      return 0;
    }
    if (request.Mode == RenderMode::ListEntries) return ListEntries(*request.ListPath);
    return Render(request);
  } catch (const OutOfMemory& failure) {
    std::fprintf(stderr, "cherepakha-render: %s: %s\n", failure.what(), std::strerror(ENOMEM));
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "cherepakha-render: out of memory\n");
  }
  return kExitReported;
}

}  // namespace cherepakha
