#include "product/association_list.h"

#include "platform/core/text.h"
#include "platform/dos/dos.h"
#include "product/list_rewrite.h"

namespace product {

namespace dos = platform::dos;

namespace {

std::string Cut(std::string text) {
  if (text.size() > kListLineCapacity) text.resize(kListLineCapacity);
  return text;
}

}  // namespace

std::string EncodeCommand(const std::string& typed) {
  const std::string text = Cut(typed);
  const size_t blank = text.find(' ');
  // A bare program name gets no markers: FILE or WAIT in it are part of the path.
  if (blank == std::string::npos) return text;

  const std::string program = text.substr(0, blank);
  std::string parameters = text.substr(blank);  // begins with the blank
  const size_t file = parameters.find("FILE");
  const size_t wait = parameters.find("WAIT");
  const bool has_file = file != std::string::npos;
  const bool has_wait = wait != std::string::npos;

  if (has_file && has_wait) {
    // The file manager knows only "wait, then the file's place": whatever stood after WAIT
    // is dropped, and a WAIT before FILE stays as text ahead of the markers.
    const std::string between = wait > file ? parameters.substr(file + 4, wait - file - 4) : "";
    parameters = parameters.substr(0, file) + WaitMarker + FileMarker + between;
  } else if (has_file) {
    parameters = parameters.substr(0, file) + FileMarker + parameters.substr(file + 4);
  } else if (has_wait) {
    parameters = parameters.substr(0, wait) + WaitMarker;
  }
  return program + parameters;
}

std::string ExtensionField(const std::string& extension) {
  std::string field = platform::text::AsciiUpper(extension.substr(0, kExtensionWidth));
  field.resize(kExtensionWidth, ' ');
  return field;
}

std::string ProgramPart(const std::string& command) {
  return command.substr(0, command.find(' '));
}

std::string AssociationLine(const std::string& extension, const std::string& stored_command) {
  return Cut(ExtensionField(extension) + stored_command);
}

std::string FourDosViewer(const std::string& comspec, bool wait) {
  return Cut(wait ? comspec + " /C LIST " + WaitMarker : comspec + " /C LIST");
}

std::string DisplayedExtension(const std::string& line) {
  return line.substr(0, kExtensionWidth);
}

std::string DisplayedProgram(const std::string& line) {
  if (line.size() <= kExtensionWidth) return "";
  const std::string rest = line.substr(kExtensionWidth);
  const size_t blank = rest.find(' ');
  return blank == std::string::npos ? rest : rest.substr(0, blank + 1);
}

void AppendLine(const std::string& program_dir, const std::string& line) {
  // Through the rewrite rather than by appending to the file: a list whose last line has
  // no line end would have the new line joined onto it, and an empty list would take the
  // new association for its default viewer. The rewrite writes line 1 (empty when the list
  // has none) and every line a reader sees, each with its line end, then the new one.
  RewritePlan plan;
  plan.lines_read = 1;
  plan.output = [](size_t, std::string_view old) -> std::optional<std::string_view> { return old; };
  plan.appended = {line};
  RewriteList(program_dir, kAssociationListName, plan);
}

void ReplaceLineOne(const std::string& program_dir, const std::string& line) {
  RewritePlan plan;
  plan.lines_read = 1;
  plan.output = [&line](size_t number, std::string_view old) -> std::optional<std::string_view> {
    return number == 1 ? line : old;
  };
  RewriteList(program_dir, kAssociationListName, plan);
}

void DeleteLine(const std::string& program_dir, size_t k) {
  RewritePlan plan;  // copied to the end, so a line k beyond the end changes nothing
  plan.output = [k](size_t number, std::string_view old) -> std::optional<std::string_view> {
    if (number == k) return std::nullopt;
    return old;
  };
  RewriteList(program_dir, kAssociationListName, plan);
}

}  // namespace product
