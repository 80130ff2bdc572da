// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProgramOptions.h"

#include <iostream>
#include <memory>

#include "core/AppInfo.h"

namespace korvel::cli {

namespace {

// Each option shows the name of its value (set with type_name) and, in its
// description, its default and whether it is required; the parser's own notation
// (TEXT, INT:INT in [1 - 86400], REQUIRED) is left out.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* opt) const override {
        if (opt->get_positional() || opt->get_type_size() == 0) return {};
        const std::string type = opt->get_type_name();
        return " " + type.substr(0, type.find(':'));
    }
    std::string make_option_desc(const CLI::Option* opt) const override {
        std::string text = opt->get_description();
        if (opt->get_type_size() != 0 && !opt->get_default_str().empty())
            text += " (default: " + opt->get_default_str() + ")";
        if (opt->get_required() && !opt->get_positional()) text += " (required)";
        return text;
    }
};

}  // namespace

void SetUpProgram(CLI::App& app) {
    app.formatter(std::make_shared<HelpFormatter>());
    app.option_defaults()->always_capture_default();
    app.set_version_flag("--version", VersionLine(app.get_name()), "Print the version and exit");
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        const auto parsed = app.get_subcommands();
        const CLI::App* command = parsed.empty() ? &app : parsed.back();
        std::cerr << app.get_name() << ": " << e.what() << "\n\n" << command->help();
        return kExitUsage;
    }
}

}  // namespace korvel::cli
