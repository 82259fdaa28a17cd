// velmora-cli: runs Velmora's commands without a window.
//   velmora-cli session [FILE]      JSON events in, JSON state out
//   velmora-cli COMMAND [-a FILE] [-b FILE] [-c FILE] [-n N] [-t T]

#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/headless_desk.h"
#include "cli/session.h"
#include "commands/register_all.h"
#include "core/layout.h"

using namespace velmora;

namespace {

std::string readAll(const std::string& file) {
    if (file == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::ifstream in(file, std::ios::binary);
    if (!in) throw UsageError("cannot read " + file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string commandList(const Registry& registry) {
    std::ostringstream out;
    out << "Commands (control name or alias):\n";
    for (const auto& e : registry.entries()) {
        if (e.aliases.empty()) continue;
        std::string names = e.control.substr(e.control.find('.') + 1);
        for (const auto& a : e.aliases) names += ", " + a;
        out << "  " << names;
        if (!e.summary.empty()) out << "\n      " << e.summary;
        out << "\n";
    }
    return out.str();
}

int runCommand(const Registry& registry, const std::string& name, const std::string& aFile,
               const std::string& bFile, const std::string& cFile, const std::string& n,
               const std::string& t) {
    const Entry* entry = registry.findCommand(name);
    if (!entry) throw UsageError("unknown command: " + name + " (see --help)");
    std::string a, b, c;
    if (!aFile.empty()) a = readAll(aFile);
    if (!bFile.empty()) b = readAll(bFile);
    if (!cFile.empty()) c = readAll(cFile);

    Workspace ws;
    HeadlessDesk desk;
    Program p(ws, desk, registry);
    p.start(executableFolder());
    if (!aFile.empty()) p.setTextA(a);
    if (!bFile.empty()) p.setTextB(b);
    if (!cFile.empty()) p.setTextC(c);

    if (entry->control == "frmMain.txtN") {
        p.dispatch("frmMain.cmdN", Event::Click);
        p.setText("frmMain.txtN", n);
        p.dispatch(entry->control, Event::KeyDown, 13);
    } else if (entry->control == "frmC.txtT") {
        p.loadForm("frmC");
        p.dispatch("frmC.cmdHomotopy", Event::Click);
        p.setText("frmC.txtT", t);
        p.dispatch(entry->control, Event::KeyDown, 13);
    } else {
        p.dispatch(entry->control, entry->event);
    }

    switch (entry->output) {
        case Output::None: break;
        case Output::A: std::cout << p.textA(); break;
        case Output::B: std::cout << p.textB(); break;
        case Output::C: std::cout << p.textC(); break;
        case Output::BC: std::cout << p.textB() << p.textC(); break;
        case Output::CB: std::cout << p.textC() << p.textB(); break;
    }
    std::cout.flush();
    for (const auto& m : desk.messages) std::cerr << m.text << "\n";
    return desk.messages.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the file size limit fails and is reported
    Registry registry;
    registerAll(registry);
    try {
        if (argc >= 2 && std::string(argv[1]) == "session") {
            if (argc > 3) throw UsageError("usage: velmora-cli session [FILE]");
            std::string text = readAll(argc == 3 ? argv[2] : "-");
            nlohmann::json state = runSession(text, executableFolder());
            std::cout << state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n" << std::flush;
            if (!std::cout) throw UsageError("cannot write the state to standard output");
            return 0;
        }

        CLI::App app{"velmora-cli: Velmora の行列計算をウィンドウなしで実行します。"};
        app.footer("       velmora-cli session [FILE]   JSON のイベント列を実行し、状態を JSON で出力\n\n" +
                   commandList(registry) +
                   "\nExit status: 0 done, 1 a message box was shown (messages go to standard error), 2 usage error.");
        std::string command, aFile, bFile, cFile, n, t;
        app.add_option("command", command, "command to run (control name or alias)")->required();
        app.add_option("-a", aFile, "file holding the A text (- for standard input)");
        app.add_option("-b", bFile, "file holding the B text (- for standard input)");
        app.add_option("-c", cFile, "file holding the C text (- for standard input)");
        app.add_option("-n", n, "the exponent N of the N-th power");
        app.add_option("-t", t, "the number t of the homotopy A=tB+(1-t)C");
        try {
            app.parse(argc, argv);
        } catch (const CLI::CallForHelp& e) {
            return app.exit(e);
        } catch (const CLI::ParseError& e) {
            std::string what = e.what();
            throw UsageError(what.empty() ? "bad command line (see --help)" : what);
        }
        return runCommand(registry, command, aFile, bFile, cFile, n, t);
    } catch (const UsageError& e) {
        std::cerr << "velmora-cli: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "velmora-cli: " << e.what() << "\n";
        return 2;
    }
}
