// velmora-cli through the real binary: golden sessions, command mode, usage errors.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct CliRun {
    int exit = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path scratch() {
    fs::path dir = fs::temp_directory_path() / ("velmora-cli-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// Runs velmora-cli with arguments (already quoted for the shell) and an optional standard input.
CliRun cli(const std::string& args, const std::string& input = "") {
    fs::path dir = scratch();
    fs::path in = dir / "in", out = dir / "out", err = dir / "err";
    std::ofstream(in, std::ios::binary) << input;
    std::string cmd = std::string("'") + VELMORA_CLI + "' " + args + " <'" + in.string() + "' >'" + out.string() +
                      "' 2>'" + err.string() + "'";
    int status = std::system(cmd.c_str());
    CliRun r;
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

fs::path writeFile(const std::string& name, const std::string& text) {
    fs::path p = scratch() / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

// Every key of `expected` must be in `actual` with the same value; objects are compared recursively.
void expectSubset(const json& expected, const json& actual, const std::string& where) {
    if (expected.is_object()) {
        ASSERT_TRUE(actual.is_object()) << where;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            ASSERT_TRUE(actual.contains(it.key())) << where << "." << it.key();
            expectSubset(it.value(), actual[it.key()], where + "." + it.key());
        }
    } else {
        EXPECT_EQ(expected, actual) << where;
    }
}

}  // namespace

TEST(Golden, Sessions) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(VELMORA_GOLDEN)) {
        if (entry.path().extension() != ".json") continue;
        json golden = json::parse(slurp(entry.path()));
        SCOPED_TRACE(entry.path().filename().string());
        CliRun r = cli("session", golden.at("session").dump());
        ASSERT_EQ(r.exit, 0) << r.err;
        json state = json::parse(r.out);
        expectSubset(golden.at("expect"), state, "state");
        ++count;
    }
    EXPECT_GT(count, 0) << "no golden session found in " << VELMORA_GOLDEN;
}

TEST(Session, FullStateShape) {
    CliRun r = cli("session", R"({"folder": "/data", "events": []})");
    ASSERT_EQ(r.exit, 0) << r.err;
    json s = json::parse(r.out);
    for (const char* form : {"frmMain", "frmC", "frmMatA", "frmMatB", "frmMatC", "frmMe", "frmLoad", "frmSave", "frmGraph"})
        EXPECT_TRUE(s["forms"].contains(form)) << form;
    EXPECT_EQ(s["forms"]["frmMain"]["hidden"], json({"lblN", "picArrow", "txtN"}));
    EXPECT_EQ(s["forms"]["frmMain"]["disabled"], json({"cmdEigenVector", "cmdJordanDec"}));
    EXPECT_EQ(s["forms"]["frmMain"]["texts"], json({{"rtxtA", ""}, {"rtxtB", ""}, {"txtN", ""}}));
    EXPECT_EQ(s["workspace"]["appPath"], "/data");
    EXPECT_EQ(s["workspace"]["stores"]["MatA"], json({200, 200}));
    EXPECT_EQ(s["graph"]["passes"], 0);
    EXPECT_EQ(s["focus"], "frmMain.rtxtA");
}

TEST(Session, UsageErrorsExitTwoWithOneLine) {
    const char* bad[] = {
        "{not json",
        R"({"events": [{"click": "frmMain.cmdNothing"}]})",
        R"({"events": [{"click": "frmC.cmdClose"}]})",
        R"({"events": [{"wiggle": "frmMain.rtxtA"}]})",
        R"({"events": [{"set": "frmMain.rtxtA"}]})",
        R"({"events": [{"key": "frmMain.txtN", "code": "x"}]})",
        R"({"events": [{"set": "frmMain.cmdGauss", "text": "1"}]})",
        R"({"events": "none"})",
        R"([1, 2])",
        R"({"events": [{"click": "frmMain.cmdEnd"}, {"click": "frmMain.cmdClear"}]})",
    };
    for (const char* session : bad) {
        CliRun r = cli("session", session);
        EXPECT_EQ(r.exit, 2) << session;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << session << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << session;
    }
}

// Nesting of n arrays around an empty list: [[[]]] for n = 3.
std::string nested(std::size_t n) { return std::string(n, '[') + std::string(n, ']'); }

// Deep or huge values must never crash the driver (the copy, comparison or
// dump of a deep value recurses): they are usage errors with one short line.
TEST(Session, DeepAndHugeValuesAreUsageErrorsWithOneShortLine) {
    const std::string huge(1 << 20, 'x');
    const struct {
        std::string what, session, errorHas;
    } cases[] = {
        {"an unknown event holding 60000 nested lists", R"({"events": [{"wiggle": )" + nested(60000) + "}]}",
         "nested deeper than 64 levels"},
        {"an event list nested a million deep", R"({"events": )" + nested(1000000) + "}", "nested deeper than 64 levels"},
        {"65 levels", R"({"events": [{"click": "frmMain.cmdClear", "note": )" + nested(62) + "}]}",
         "nested deeper than 64 levels"},
        {"64 levels, but an event that is a list", R"({"events": )" + nested(63) + "}", "an event must be an object"},
        {"64 levels in an unknown event", R"({"events": [{"wiggle": )" + nested(61) + "}]}", "unknown event"},
        {"a megabyte control name", R"({"events": [{"click": ")" + huge + R"("}]})", "no such control"},
        {"a megabyte unknown key", R"({"events": [{")" + huge + R"(": 1}]})", "unknown event"},
        {"a megabyte unknown session key", R"({")" + huge + R"(": 1})", "unknown session key"},
        {"a line break in a name", R"({"events": [{"click": "frmMain.cmdClear\nsecond line"}]})", "no such control"},
        {"a megabyte text that is not closed", "{\"events\": [{\"set\": \"" + huge, "bad JSON"},
    };
    for (const auto& c : cases) {
        CliRun r = cli("session", c.session);
        EXPECT_EQ(r.exit, 2) << c.what;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err.substr(0, 500);
        EXPECT_LT(r.err.size(), 600u) << c.what;
        EXPECT_NE(r.err.find(c.errorHas), std::string::npos) << c.what << ": " << r.err.substr(0, 500);
        EXPECT_TRUE(r.out.empty()) << c.what;
    }
    // 64 levels in a value the event does not use: a valid session
    CliRun ok = cli("session", R"({"events": [{"click": "frmMain.cmdClear", "note": )" + nested(61) + "}]}");
    EXPECT_EQ(ok.exit, 0) << ok.err;
}

TEST(Session, NonUtf8TextsDoNotBreakTheOutput) {
    CliRun r = cli("session", R"({"events": [{"set": "frmMain.rtxtA", "text": "1\t2"}, {"click": "frmMain.cmdAM"}]})");
    ASSERT_EQ(r.exit, 0);
    EXPECT_EQ(json::parse(r.out)["memText"], "1\t2");
    // invalid UTF-8 inside the JSON text itself is bad JSON
    CliRun bad = cli("session", std::string("{\"events\": [{\"set\": \"frmMain.rtxtA\", \"text\": \"\xff\"}]}"));
    EXPECT_EQ(bad.exit, 2);
}

// A save beyond the file size limit (ulimit -f) must not kill the driver: the
// failed write shows one file error, the old file stays byte for byte, and no
// temporary file is left. Both ways of saving: a new file renamed over the
// old one, and a hard-linked file rewritten in place.
TEST(Session, ASaveOverTheFileSizeLimitIsReportedAndKeepsTheOldFile) {
    for (const bool linked : {false, true}) {
        const fs::path dir = scratch() / (linked ? "ulimit-linked" : "ulimit-plain");
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string old = " 1\t 2\r\n 3\t 4\r\n";
        std::ofstream(dir / "keep.mat", std::ios::binary) << old;
        if (linked) fs::create_hard_link(dir / "keep.mat", dir / "twin.mat");
        const json session = {{"folder", dir.string()},
                              {"events",
                               {{{"set", "frmMain.rtxtA"}, {"text", std::string(256 * 1024, '7')}},
                                {{"click", "frmMain.mnuFileSave"}},
                                {{"set", "frmSave.txtFname"}, {"text", "keep"}},
                                {{"click", "frmSave.cmdOK"}}}}};
        const fs::path in = dir.parent_path() / "ulimit-in", out = dir.parent_path() / "ulimit-out",
                       err = dir.parent_path() / "ulimit-err";
        std::ofstream(in, std::ios::binary) << session.dump();
        // ulimit counts blocks of 512 or 1024 bytes depending on the shell: 16 to 32 KB. The
        // state goes through a pipe, which the limit does not hold.
        const fs::path code = dir.parent_path() / "ulimit-status";
        const std::string cmd = "( ulimit -f 32 && '" + std::string(VELMORA_CLI) + "' session <'" + in.string() +
                                "' 2>'" + err.string() + "'; echo $? >'" + code.string() + "' ) | cat >'" +
                                out.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        ASSERT_EQ(slurp(code), "0\n") << "153 is death by SIGXFSZ; " << slurp(err);
        const json state = json::parse(slurp(out));
        EXPECT_EQ(state["messages"], json::parse(R"([{"text": "ファイルエラー", "title": "行列保存", "icon": "exclamation"}])"))
            << "linked " << linked;
        EXPECT_EQ(slurp(dir / "keep.mat"), old) << "linked " << linked;
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        const std::vector<std::string> expected =
            linked ? std::vector<std::string>{"keep.mat", "twin.mat"} : std::vector<std::string>{"keep.mat"};
        EXPECT_EQ(names, expected) << "no temporary file is left";
        if (linked) {
            EXPECT_EQ(slurp(dir / "twin.mat"), old);
        }
    }
}

// With SIGXFSZ ignored, a state that cannot be written whole (standard output
// is a file beyond the size limit) is an error, not a silent success.
TEST(Session, AStateBeyondTheFileSizeLimitIsAnError) {
    const fs::path dir = scratch();
    const json session = {{"events", {{{"set", "frmMain.rtxtA"}, {"text", std::string(256 * 1024, '7')}}}}};
    std::ofstream(dir / "big-in", std::ios::binary) << session.dump();
    const std::string cmd = "ulimit -f 32 && exec '" + std::string(VELMORA_CLI) + "' session <'" +
                            (dir / "big-in").string() + "' >'" + (dir / "big-out").string() + "' 2>'" +
                            (dir / "big-err").string() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string err = slurp(dir / "big-err");
    EXPECT_EQ(err, "velmora-cli: cannot write the state to standard output\n");
}

TEST(CommandMode, HelpListsCommands) {
    CliRun r = cli("--help");
    EXPECT_EQ(r.exit, 0);
    EXPECT_NE(r.out.find("session"), std::string::npos);
    EXPECT_NE(r.out.find("homotopy"), std::string::npos);
    EXPECT_NE(r.out.find("cmdExch"), std::string::npos);
}

TEST(CommandMode, RunsACommandOnFiles) {
    fs::path a = writeFile("a.mat", "1\t2\r\n");
    fs::path b = writeFile("b.mat", "3\t4\r\n");
    CliRun r = cli("exch -a '" + a.string() + "' -b '" + b.string() + "'");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "3\t4\r\n");
    // the homotopy from files and standard input
    fs::path c = writeFile("c.mat", "3\t6\r\n");
    r = cli("homotopy -b - -c '" + c.string() + "' -t 0.5", "1\t2");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, " 2\t 4\r\n");
}

TEST(CommandMode, MessagesGoToStandardErrorWithExitOne) {
    fs::path c = writeFile("c2.mat", "1\t2\t3");
    CliRun r = cli("homotopy -b - -c '" + c.string() + "' -t 1", "1\t2");
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "行列 BC の形が一致しません。\n");
}

TEST(CommandMode, UsageErrors) {
    for (const char* args : {"nosuchcommand", "exch -a /nonexistent/file", "exch --bogus", ""}) {
        CliRun r = cli(args);
        EXPECT_EQ(r.exit, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
}
