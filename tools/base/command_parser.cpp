#include "tools/base/command_parser.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "tools/base/shown_text.h"

namespace bbsdir::tools {

namespace {

// Wide enough for the longest option and its value's name.
constexpr std::size_t kHelpColumn = 22;

// The help of every command: the usage line first, then what the command
// does, its positionals and its options. Each entry shows only its name and,
// for an option, its value's name: the descriptions say what is needed.
class HelpFormatter : public CLI::Formatter {
 public:
  explicit HelpFormatter(std::string synopsis) : synopsis_(std::move(synopsis)) {
    column_width(kHelpColumn);
    label("Usage", "usage");
    label("Positionals", "arguments");
  }

  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    std::string help = make_usage(app, name);
    if (!app->get_description().empty()) help += "\n" + app->get_description() + "\n";
    help += make_positionals(app) + make_groups(app, mode);
    if (!app->get_footer().empty()) help += "\n" + app->get_footer() + "\n";
    return help;
  }

  std::string make_usage(const CLI::App* app, std::string name) const override {
    if (synopsis_.empty()) return CLI::Formatter::make_usage(app, name);
    return get_label("Usage") + ": " + name + " " + synopsis_ + "\n";
  }

  std::string make_option_opts(const CLI::Option* option) const override {
    if (option->get_positional() || option->get_type_size() == 0) return "";
    return " " + option->get_type_name();
  }

 private:
  std::string synopsis_;
};

}  // namespace

CommandParser::CommandParser(std::string command, std::string description)
    : command_(std::move(command)), app_(std::move(description), "bbsdir-data " + command_) {
  app_.option_defaults()->group("options")->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app_.set_help_flag("-h,--help", "show this help and exit");
  set_synopsis("");
}

void CommandParser::set_synopsis(const std::string& synopsis) {
  app_.formatter(std::make_shared<HelpFormatter>(synopsis));
}

std::optional<int> CommandParser::parse(const Arguments& args, std::ostream& out,
                                        std::ostream& err) {
  // CLI11 takes the arguments last first.
  Arguments reversed(args.rbegin(), args.rend());
  try {
    app_.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app_.help();
    return kExitOk;
  } catch (const CLI::ParseError& error) {
    return usage_error(err, message_of(error));
  }
  return std::nullopt;
}

int CommandParser::usage_error(std::ostream& err, const std::string& message) const {
  err << "bbsdir-data " << command_ << ": " << shown(message) << "\nTry 'bbsdir-data " << command_
      << " --help'.\n";
  return kExitUsage;
}

// CLI11's own words, but for arguments left over, which it would report
// only after a missing positional, and all of them last first: the first
// unknown option, or else the first argument too many, says more. Past `--`
// (which CLI11 keeps among them) every argument is a positional.
std::string CommandParser::message_of(const CLI::ParseError& error) const {
  const std::vector<std::string> left_over = app_.remaining();
  const auto options_end = std::find(left_over.begin(), left_over.end(), "--");
  const auto option = std::find_if(left_over.begin(), options_end, [](const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
  });
  if (option != options_end) return "unknown option " + *option;
  const auto extra = std::find_if(left_over.begin(), left_over.end(),
                                  [](const std::string& arg) { return arg != "--"; });
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr && extra != left_over.end())
    return "unexpected argument \"" + *extra + "\"";
  return error.what();
}

}  // namespace bbsdir::tools
