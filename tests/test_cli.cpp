// velmora-cli through the real binary: golden sessions, command mode, usage errors.

#include <gtest/gtest.h>

#include <expat.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/session.h"
#include "core/messages.h"
#include "core/version.h"
#include "tests/cli_support.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace velmora::testing;

namespace {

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

namespace {

class Session : public CliScratch {};
class CommandMode : public CliScratch {};

// The golden sessions by name (the file names without .json), sorted.
std::vector<std::string> goldenSessions() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(VELMORA_GOLDEN))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One test per golden session, so that one failure does not hide the others.
class Golden : public CliScratch, public ::testing::WithParamInterface<std::string> {
protected:
    fs::path file() const { return fs::path(VELMORA_GOLDEN) / (GetParam() + ".json"); }
};

// The recorded output of a golden session in a fixed folder.
fs::path recordedOutput(const std::string& name) {
    return fs::path(VELMORA_GOLDEN).parent_path() / "session_bytes" / (name + ".out");
}

}  // namespace

TEST(GoldenFolder, HoldsSessionsAndTheirRecordedOutputs) {
    const auto names = goldenSessions();
    EXPECT_FALSE(names.empty()) << "no golden session found in " << VELMORA_GOLDEN;
    int recorded = 0;
    for (const auto& name : names) recorded += fs::exists(recordedOutput(name));
    EXPECT_GE(recorded, 16) << "recorded outputs in " << recordedOutput("").parent_path();
    // Every recorded output belongs to a golden session.
    for (const auto& entry : fs::directory_iterator(recordedOutput("").parent_path()))
        EXPECT_TRUE(fs::exists(fs::path(VELMORA_GOLDEN) / (entry.path().stem().string() + ".json")))
            << entry.path();
}

TEST_P(Golden, StateHoldsWhatTheSessionExpects) {
    json golden = json::parse(slurp(file()));
    CliRun r = cli("session", golden.at("session").dump());
    ASSERT_EQ(r.exit, 0) << r.err;
    json state = json::parse(r.out);
    expectSubset(golden.at("expect"), state, "state");
}

// Session mode writes the very bytes it wrote before command mode grew its
// options: the golden session (in a fixed folder) against its recorded output,
// in Japanese whatever language the user chose.
TEST_P(Golden, OutputBytesUnchanged) {
    // Golden sessions added later have no recorded output.
    const fs::path expected = recordedOutput(GetParam());
    if (!fs::exists(expected)) GTEST_SKIP() << "no recorded output " << expected;
    json session = json::parse(slurp(file())).at("session");
    if (!session.contains("folder")) session["folder"] = "/velmora";
    const fs::path in = writeFile("session-in", session.dump());
    for (const std::string& way : {"env -u VELMORA_LANG '" + std::string(VELMORA_CLI) + "' session",
                                  "env -u VELMORA_LANG '" + std::string(VELMORA_CLI) + "' --lang en session",
                                  "env VELMORA_LANG=en '" + std::string(VELMORA_CLI) + "' session -",
                                  "env VELMORA_LANG=en '" + std::string(VELMORA_CLI) + "' --lang=ja session"}) {
        SCOPED_TRACE(way);
        CliRun r = runShell(way, in.string());
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out == slurp(expected)) << "session output differs from " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, Golden, ::testing::ValuesIn(goldenSessions()),
                         [](const ::testing::TestParamInfo<std::string>& session) {
                             std::string name = session.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_F(Session, FullStateShape) {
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

TEST_F(Session, UsageErrorsExitTwoWithOneLine) {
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

// The list and window events name what is wrong with their target: each kind
// of event has its own check, and an event of no known kind is unknown.
TEST_F(Session, ListAndWindowEventsOnTheWrongTargetSayWhy) {
    const struct {
        const char* events;
        const char* error;
    } cases[] = {
        {R"([{"path": "frmMain.rtxtA", "value": "/"}])", "velmora-cli: not a folder list or file list: frmMain.rtxtA\n"},
        {R"([{"click": "frmMain.mnuFileLoad"}, {"path": "frmLoad.dirLoad", "value": "/no/such/folder"}])",
         "velmora-cli: no such folder: /no/such/folder\n"},
        {R"([{"path": "frmLoad.dirLoad", "value": "/"}])", "velmora-cli: form is not loaded: frmLoad\n"},
        {R"([{"select": "frmMain.rtxtA", "item": ""}])", "velmora-cli: not a file list: frmMain.rtxtA\n"},
        {R"([{"resize": "frmMain", "width": 9000, "height": 9000}])",
         "velmora-cli: only the graph window can be resized: frmMain\n"},
        {R"([{"resize": "frmGraph", "width": 9000, "height": 9000}])", "velmora-cli: form is not loaded: frmGraph\n"},
        {R"([{"resize": "frmNothing", "width": 9000, "height": 9000}])", "velmora-cli: no such form: frmNothing\n"},
        {R"([{"close": "frmNothing"}])", "velmora-cli: no such form: frmNothing\n"},
        {R"([{"wiggle": "frmMain.rtxtA", "value": "/"}])", "velmora-cli: unknown event: an event with keys {\"value\", \"wiggle\"}\n"},
    };
    for (const auto& c : cases) {
        CliRun r = cli("session", std::string(R"({"events": )") + c.events + "}");
        EXPECT_EQ(r.exit, 2) << c.events;
        EXPECT_EQ(r.err, c.error) << c.events;
        EXPECT_TRUE(r.out.empty()) << c.events;
    }
}

// What cannot be a session, or holds an ambiguous or impossible event, says
// what it is in one line (exit 2), never "bad JSON" or a wrapped-around key.
TEST_F(Session, InputsThatCannotBeASessionSayWhatTheyAre) {
    const std::string exe = quoted(VELMORA_CLI);
    const fs::path folder = scratch() / "a-folder";
    fs::create_directories(folder);
    const fs::path dup = writeFile("dup.json", R"({"events": [{"set": "frmMain.rtxtA", "text": "1", "text": "2"}]})");
    const fs::path dupTop = writeFile("dup-top.json", R"({"folder": "/a", "folder": "/b"})");
    auto key = [](const std::string& code) {
        return writeFile("key-" + code + ".json", R"({"events": [{"click": "frmMain.cmdN"}, {"key": "frmMain.txtN", "code": )" +
                                                      code + "}]}");
    };
    const struct {
        std::string what, line, error;
    } cases[] = {
        {"a folder named", exe + " session " + quoted(folder), "velmora-cli: " + folder.string() + " is a folder, not a session\n"},
        {"a folder on standard input", exe + " session <" + quoted(folder), "velmora-cli: standard input is a folder, not a session\n"},
        {"standard input closed", exe + " session <&-", "velmora-cli: standard input is closed\n"},
        {"a missing file", exe + " session " + quoted(scratch() / "none.json"),
         "velmora-cli: cannot read " + (scratch() / "none.json").string() + ": No such file or directory\n"},
        {"a key twice in an event", exe + " session " + quoted(dup), "velmora-cli: duplicate key in the session: \"text\"\n"},
        {"a key twice in the session", exe + " session " + quoted(dupTop), "velmora-cli: duplicate key in the session: \"folder\"\n"},
        {"a key code of 2^32 + 13", exe + " session " + quoted(key("4294967309")),
         "velmora-cli: a key code must be from 0 to 65535: 4294967309\n"},
        {"a key code of 65536", exe + " session " + quoted(key("65536")), "velmora-cli: a key code must be from 0 to 65535: 65536\n"},
        {"a key code of -1", exe + " session " + quoted(key("-1")), "velmora-cli: a key code must be from 0 to 65535: -1\n"},
        {"a key code of 2^64 - 1", exe + " session " + quoted(key("18446744073709551615")),
         "velmora-cli: a key code must be from 0 to 65535: 18446744073709551615\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = shell(c.line);
        EXPECT_EQ(r.exit, 2) << c.what;
        EXPECT_EQ(r.err, c.error) << c.what;
        EXPECT_TRUE(r.out.empty()) << c.what;
    }
    // the edges of the range are keys
    for (const char* code : {"0", "65535", "13"}) {
        const CliRun r = shell(exe + " session " + quoted(key(code)));
        EXPECT_EQ(r.exit, 0) << code << ": " << r.err;
    }
}

// Running out of memory outside a command (here while reading a session
// under a small address-space limit) gives the program's message.
TEST_F(Session, OutOfMemoryGivesTheProgramsMessage) {
    // 200 MB of address space hold a small session; a sanitizer build, which
    // reserves far more at its start, cannot run under the limit at all.
    const CliRun small = shell(R"(echo '{"events": []}' | ( ulimit -v 200000 && exec timeout 120 )" + quoted(VELMORA_CLI) +
                               " session )");
    if (small.exit != 0) GTEST_SKIP() << "velmora-cli does not start in 200 MB of address space (a sanitizer build?)";
    // a 150 MB text through a pipe does not fit
    const CliRun r = shell(R"({ printf '{"events": [{"set": "frmMain.rtxtA", "text": "'; head -c 150000000 /dev/zero | tr '\0' 7; printf '"}]}'; } | ( ulimit -v 200000 && exec timeout 120 )" +
                           quoted(VELMORA_CLI) + " session )");
    EXPECT_EQ(r.exit, 2) << r.err;
    EXPECT_EQ(r.err, "velmora-cli: メモリを確保できません。\n");
    EXPECT_TRUE(r.out.empty());
}

// Nesting of n arrays around an empty list: [[[]]] for n = 3.
std::string nested(std::size_t n) { return std::string(n, '[') + std::string(n, ']'); }

// Deep or huge values must never crash the driver (the copy, comparison or
// dump of a deep value recurses): they are usage errors with one short line.
TEST_F(Session, DeepAndHugeValuesAreUsageErrorsWithOneShortLine) {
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

TEST_F(Session, NonUtf8TextsDoNotBreakTheOutput) {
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
TEST_F(Session, ASaveOverTheFileSizeLimitIsReportedAndKeepsTheOldFile) {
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
        ASSERT_EQ(state["messages"].size(), 1u) << "linked " << linked;
        EXPECT_EQ(state["messages"][0]["text"], "ファイルエラー\n" + (dir / "keep.mat").string() + ": ファイルが大きすぎます")
            << "linked " << linked;
        EXPECT_EQ(state["messages"][0]["title"], "行列保存");
        EXPECT_EQ(state["messages"][0]["kind"], "error") << "linked " << linked;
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

// The session text is read in pieces as it is parsed, whatever it comes from:
// a file named on the command line, standard input on a file (also one partly
// read before), or a pipe; a text far larger than one read arrives intact and
// the states agree.
TEST_F(Session, TheSameSessionFromAFileStandardInputAndAPipe) {
    std::string big;
    for (int i = 0; big.size() < 300 * 1024; ++i) big += std::to_string(i % 997) + (i % 40 == 39 ? "\r\n" : "\t");
    const std::string session =
        json{{"events", {{{"set", "frmMain.rtxtA"}, {"text", big}}, {{"set", "frmMain.txtN"}, {"text", "実行"}}}}}.dump();
    const fs::path file = writeFile("sized-in", session), skipped = writeFile("sized-skip", "skip me\n" + session);
    const std::string exe = quoted(VELMORA_CLI);
    const CliRun named = shell(exe + " session " + quoted(file));
    ASSERT_EQ(named.exit, 0) << named.err;
    const json state = json::parse(named.out);
    EXPECT_EQ(state["forms"]["frmMain"]["texts"]["rtxtA"], big);
    EXPECT_EQ(state["forms"]["frmMain"]["texts"]["txtN"], "実行");
    const struct {
        const char* what;
        std::string line;
    } ways[] = {
        {"standard input on the file", exe + " session <" + quoted(file)},
        {"a dash for standard input", exe + " session - <" + quoted(file)},
        {"standard input past a first line", "{ head -n 1 >/dev/null; " + exe + " session; } <" + quoted(skipped)},
        {"a pipe", "cat " + quoted(file) + " | " + exe + " session"},
    };
    for (const auto& w : ways) {
        const CliRun r = shell(w.line);
        EXPECT_EQ(r.exit, 0) << w.what << ": " << r.err;
        EXPECT_TRUE(r.out == named.out) << w.what;
    }
}

namespace {

// runSessionFrom on the read end of a pipe that another thread fills in
// pieces of `piece` bytes. What the parser leaves unread is drained, so the
// writer always ends.
json sessionFromPipe(const std::string& text, std::size_t piece) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    std::thread writer([&] {
        for (std::size_t at = 0; at < text.size(); at += piece) {
            const std::size_t n = std::min(piece, text.size() - at);
            for (std::size_t done = 0; done < n;) {
                const ssize_t w = ::write(fds[1], text.data() + at + done, n - done);
                if (w <= 0) break;
                done += static_cast<std::size_t>(w);
            }
        }
        ::close(fds[1]);
    });
    std::exception_ptr failure;
    json state;
    try {
        state = velmora::runSessionFrom(fds[0], "/tmp");
    } catch (...) {
        failure = std::current_exception();
    }
    char sink[4096];
    while (::read(fds[0], sink, sizeof sink) > 0) {
    }
    writer.join();
    ::close(fds[0]);
    if (failure) std::rethrow_exception(failure);
    return state;
}

std::string usageError(const std::function<json()>& run) {
    try {
        run();
    } catch (const velmora::UsageError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

// A session parsed from a pipe in pieces gives the state it gives as one text:
// pieces of one byte, pieces that cut UTF-8 sequences, pieces of the reader's
// own size and larger; a text set from it arrives byte for byte.
TEST_F(Session, ParsedInPiecesAsFromOneText) {
    std::string big;
    for (int i = 0; big.size() < 200 * 1024; ++i) big += (i % 7 == 0 ? "行列" : std::to_string(i)) + (i % 30 == 29 ? "\r\n" : "\t");
    const std::string session =
        json{{"events",
              {{{"set", "frmMain.rtxtB"}, {"text", big}},
               {{"set", "frmMain.txtN"}, {"text", "実行"}},
               {{"set", "frmMain.rtxtA"}, {"text", "2\t1\r\n3\t4"}},
               {{"click", "frmMain.cmdTrans"}}}}}
            .dump();
    const json expected = velmora::runSession(session, "/tmp");
    EXPECT_EQ(expected["forms"]["frmMain"]["texts"]["rtxtB"], big);
    EXPECT_EQ(expected["forms"]["frmMain"]["texts"]["rtxtA"], " 2\t 3\r\n 1\t 4\r\n");
    EXPECT_EQ(expected["forms"]["frmMain"]["texts"]["txtN"], "実行");
    for (std::size_t piece : {std::size_t{1}, std::size_t{4093}, std::size_t{65536}, std::size_t{1} << 20})
        EXPECT_TRUE(sessionFromPipe(session, piece) == expected) << "pieces of " << piece;
}

// The parser that moves texts builds the very value nlohmann's own parser
// builds: the same errors with the same messages, numbers of every kind; only
// a repeated key, which nlohmann lets the last one win, is refused.
TEST_F(Session, ParsedAsNlohmannParsesIt) {
    const char* bad[] = {
        "",
        "{not json",
        R"({"events": [1,]})",
        R"({"events": tru})",
        R"({} x)",
        R"({"events": [{"set": "frmMain.rtxtA", "text": "\ud800"}]})",
        "{\"events\": [{\"set\": \"frmMain.rtxtA\", \"text\": \"\xff\"}]}",
        "{\"events\": [{\"set\": \"frmMain.rtxtA\", \"text\": \"1\t2\"}]}",
    };
    for (const char* text : bad) {
        std::string expected;
        try {
            const json parsed = json::parse(text);
        } catch (const json::parse_error& e) {
            expected = std::string("bad JSON: ") + e.what();
        }
        ASSERT_FALSE(expected.empty()) << text;
        EXPECT_EQ(usageError([&] { return velmora::runSession(text, "/tmp"); }), expected) << text;
        EXPECT_EQ(usageError([&] { return sessionFromPipe(text, 3); }), expected) << text;
    }
    const struct {
        const char* session;
        const char* same;
    } equal[] = {
        {R"({"events": [{"set": "frmMain.txtN", "text": "3"}, {"key": "frmMain.txtN", "code": 13},
                        {"click": "frmMain.cmdClear", "note": [null, true, false, -1, 1e300, 18446744073709551615, {"a": {}}]}]})",
         R"({"events": [{"set": "frmMain.txtN", "text": "3"}, {"key": "frmMain.txtN", "code": 13},
                        {"click": "frmMain.cmdClear"}]})"},
    };
    for (const auto& c : equal)
        EXPECT_TRUE(velmora::runSession(c.session, "/tmp") == velmora::runSession(c.same, "/tmp")) << c.session;
    EXPECT_EQ(usageError([] { return velmora::runSession("[]", "/tmp"); }), "a session must be a JSON object");
    // a repeated key is refused, where nlohmann would keep the last value
    EXPECT_EQ(usageError([] { return velmora::runSession(R"({"events": [{"click": "frmMain.cmdNothing"}], "events": []})", "/tmp"); }),
              "duplicate key in the session: \"events\"");
    EXPECT_EQ(usageError([] { return sessionFromPipe(R"({"events": [{"set": "frmMain.rtxtA", "text": "1", "text": "2"}]})", 3); }),
              "duplicate key in the session: \"text\"");
    EXPECT_EQ(usageError([] { return velmora::runSession(R"({"events": [{"key": "frmMain.txtN", "code": 13.0}]})", "/tmp"); }),
              "a key event needs an integer \"code\"");
}

// With SIGXFSZ ignored, a state that cannot be written whole (standard output
// is a file beyond the size limit) is an error, not a silent success.
TEST_F(Session, AStateBeyondTheFileSizeLimitIsAnError) {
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

TEST_F(CommandMode, HelpListsCommands) {
    CliRun r = cli("--help");
    EXPECT_EQ(r.exit, 0);
    EXPECT_NE(r.out.find("session"), std::string::npos);
    EXPECT_NE(r.out.find("homotopy"), std::string::npos);
    EXPECT_NE(r.out.find("cmdExch"), std::string::npos);
}

TEST_F(CommandMode, RunsACommandOnFiles) {
    fs::path a = writeFile("a.mat", "1\t2\r\n");
    fs::path b = writeFile("b.mat", "3\t4\r\n");
    CliRun r = cli("exch -a '" + a.string() + "' -b '" + b.string() + "'");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "3\t4\n");
    // the homotopy from files and standard input
    fs::path c = writeFile("c.mat", "3\t6\r\n");
    r = cli("homotopy -b - -c '" + c.string() + "' -t 0.5", "1\t2");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, " 2\t 4\n");
}

TEST_F(CommandMode, MessagesGoToStandardErrorWithExitOne) {
    fs::path c = writeFile("c2.mat", "1\t2\t3");
    CliRun r = cli("homotopy -b - -c '" + c.string() + "' -t 1", "1\t2");
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "行列 BC の形が一致しません。\n");
}

TEST_F(CommandMode, UsageErrors) {
    for (const char* args : {"nosuchcommand", "exch -a /nonexistent/file", "exch --bogus", ""}) {
        CliRun r = cli(args);
        EXPECT_EQ(r.exit, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
}

// ---- Command mode as a Unix tool ----

namespace {

std::string num(long long v) { return (v < 0 ? "" : " ") + std::to_string(v); }

// A matrix text with TABs and CR LF, as the application writes it.
template <typename F>
std::string matrixText(int rows, int cols, F value) {
    std::string t;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            if (j) t += '\t';
            t += value(i, j);
        }
        t += "\r\n";
    }
    return t;
}

// The number of elements of each name in an XML document; fails the test when
// the document is not well-formed XML.
std::map<std::string, int> xmlElements(const std::string& xml) {
    std::map<std::string, int> counts;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &counts);
    XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char**) {
        ++(*static_cast<std::map<std::string, int>*>(data))[name];
    });
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    EXPECT_TRUE(ok) << XML_ErrorString(XML_GetErrorCode(parser)) << " at line " << XML_GetCurrentLineNumber(parser);
    XML_ParserFree(parser);
    return counts;
}

int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST_F(CommandMode, AnySizeWithoutOptions) {
    struct Case {
        int rows, cols;
    } cases[] = {{1, 1}, {2, 2}, {200, 200}, {201, 201}, {300, 300}, {3, 1000}, {1000, 1}, {1000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
        auto value = [&](int i, int j) { return static_cast<long long>(i) * c.cols + j; };
        fs::path a = writeFile("size.mat", matrixText(c.rows, c.cols, [&](int i, int j) { return std::to_string(value(i, j)); }));
        CliRun r = cli("trans -a " + quoted(a));
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.err, "");
        std::string expected;
        for (int j = 0; j < c.cols; ++j) {
            for (int i = 0; i < c.rows; ++i) {
                if (i) expected += '\t';
                expected += num(value(i, j));
            }
            expected += '\n';
        }
        EXPECT_TRUE(r.out == expected) << "output differs from the transpose (" << r.out.size() << " bytes)";
    }
}

TEST_F(CommandMode, InverseBeyondTheDefaultCapacity) {
    // Powers of two on the diagonal have exact inverses.
    const char* inverses[] = {" 1", " .5", " .25", " .125"};
    for (int n : {1, 2, 201, 300}) {
        SCOPED_TRACE(n);
        fs::path a = writeFile("diag.mat", matrixText(n, n, [](int i, int j) {
                                   return i == j ? std::to_string(1 << (i % 4)) : std::string("0");
                               }));
        CliRun r = cli("inv -a " + quoted(a));
        ASSERT_EQ(r.exit, 0) << r.err;
        std::string expected = matrixText(n, n, [&](int i, int j) { return std::string(i == j ? inverses[i % 4] : " 0"); });
        expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
        EXPECT_TRUE(r.out == expected) << r.out.substr(0, 200);
    }
    // An explicit capacity that is too small keeps the application's behaviour: the capacity message.
    fs::path a = writeFile("diag3.mat", "1\t0\t0\r\n0\t1\t0\r\n0\t0\t1\r\n");
    CliRun r = cli("trans --capacity 3x3 -a " + quoted(a));
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find(velmora::msg::kEnlargeA), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(velmora::msg::kCliCapacityHint), std::string::npos) << r.err;
    r = cli("trans --capacity 4x4 -a " + quoted(a));
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, " 1\t 0\t 0\n 0\t 1\t 0\n 0\t 0\t 1\n");
}

TEST_F(CommandMode, InputLayouts) {
    const std::string numpy =
        "1.000000000000000000e+00 2.000000000000000000e+00 3.000000000000000000e+00\n"
        "4.000000000000000000e+00 5.000000000000000000e+00 6.000000000000000000e+00\n";
    const std::string csv = "x,y,z\r\n1,2,3\r\n\"4\", 5 ,\"6\"\r\n";
    const std::string aligned = "   1    2    3\n  10   20   30\n";
    const std::string fullWidthTab = "１\t２\t３\r\n";
    const std::string fullWidthBlanks = "１　２　３\r\n－１　－２　－３\r\n";
    const std::string tabHeader = "x\ty\tz\r\n1\t2\t3\r\n.5\t.25\t.75\r\n";
    const std::string headerThenBlanks = "x\n\n1 2\n" + csv;
    struct Case {
        const char* what;
        const std::string& input;
        std::string options;
        int exit;
        std::string out;       // expected standard output; "?" for not checked
        std::string errHas;    // a piece standard error must hold; "" for nothing on standard error
    } cases[] = {
        {"numpy, space", numpy, "--sep space", 0, " 2\n 5\n", ""},
        {"numpy, auto", numpy, "--sep auto", 0, " 2\n 5\n", "区切りを space と判断しました"},
        {"numpy, comma", numpy, "--sep comma", 2, "", "は数値ではありません"},
        {"numpy, tab warns", numpy, "", 0, "?", "1 行 1 列目「1.000000000000000000e+00 2.000000000000000000e+00 "
                                                 "3.000000000000000000e+00」は空白を含み、一つの値として読みました。--sep space"},
        {"csv, comma with header", csv, "--sep comma --header", 0, " 2\n 5\n", ""},
        {"csv, auto", csv, "--sep auto", 0, " 2\n 5\n", "区切りを comma と判断し、1 行目を見出しとして"},
        {"csv, comma without header", csv, "--sep comma", 2, "", "--header を付けてください"},
        {"csv, tab warns", csv, "", 0, "?", "--sep comma で読めます"},
        {"aligned, space", aligned, "--sep space", 0, " 2\n 20\n", ""},
        {"aligned, auto", aligned, "--sep auto", 0, " 2\n 20\n", "space"},
        {"full-width, tab warns", fullWidthTab, "", 0, "?", "1 行 1 列目「１」は全角文字を含み"},
        {"full-width, space", fullWidthBlanks, "--sep space", 0, " 2\n-2\n", ""},
        {"tab, plain", fullWidthTab, "--sep TAB", 0, "?", "全角文字"},
        {"full-width, auto", fullWidthBlanks, "--sep auto", 0, " 2\n-2\n", "区切りを space と判断しました"},
        {"tab with header", tabHeader, "--header", 0, " 2\n .5\n", ""},
        {"tab, auto header", tabHeader, "--sep auto", 0, " 2\n .5\n", "区切りを tab と判断し、1 行目を見出しとして"},
        {"tab, header read as numbers warns", tabHeader, "", 0, " 0\n 2\n .5\n",
         "1 行 1 列目「x」は数値ではなく、0 (または先頭の数字) として読みました。見出しの行なら --header"},
        {"tab with header, warning counts the header line", headerThenBlanks, "--header", 0, "?",
         "3 行 1 列目「1 2」は空白を含み"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path f = writeFile("layout.txt", c.input);
        CliRun r = cli("mean " + c.options + " -a " + quoted(f));
        EXPECT_EQ(r.exit, c.exit) << r.err;
        if (c.out != "?") {
            EXPECT_EQ(r.out, c.out);
        }
        if (c.errHas.empty())
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        // A warning or a note is one line before any message of the command.
        if (!c.errHas.empty() && c.exit != 2) {
            EXPECT_EQ(r.err.rfind("velmora-cli: ", 0), 0u) << r.err;
        }
    }
    // Standard input is read the same way.
    CliRun r = cli("mean --sep space -a -", "1 2 3\n");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, " 2\n");
}

TEST_F(CommandMode, BadInputIsOneLineAndExitTwo) {
    fs::path dir = scratch();
    fs::path big = dir / "big.mat";
    std::ofstream(big).close();
    fs::resize_file(big, std::uintmax_t(2) << 30);  // sparse: takes no disk space
    fs::path binary = writeFile("binary.mat", std::string("1\t2\r\n\0\x01\x02\xff", 9));
    fs::path ragged = writeFile("ragged.csv", "1,2,3\n4,5\n");
    fs::path headerOnly = writeFile("header.csv", "x,y,z\n");
    fs::path folder = dir / "folder.mat";
    fs::create_directories(folder);
    fs::path fifo = dir / "fifo.mat";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::path ok = writeFile("ok.mat", "1\t2\r\n3\t4\r\n");
    struct Case {
        std::string args, errHas;
    } cases[] = {
        {"inv -a " + quoted(big), "大きすぎます"},
        {"inv -a " + quoted(binary), "バイナリ"},
        {"mean --sep comma -a " + quoted(ragged), "2 行目の値は 2 個で、最初の行の 3 個と合いません"},
        {"mean --sep comma --header -a " + quoted(headerOnly), "データの行がありません"},
        {"inv -a " + quoted(folder), "Is a directory"},
        {"inv -a " + quoted(fifo), "名前付きパイプ"},
        {"inv -a /nonexistent/velmora.mat", "No such file or directory"},
        {"sum -a - -b -", "一つの入力だけ"},
        {"inv --sep colon -a " + quoted(ok), "--sep には"},
        {"inv --capacity 2000000000x2000000000 -a " + quoted(ok), "確保できません"},
        {"inv --capacity 10by10 -a " + quoted(ok), "--capacity には"},
        {"inv --eol cr -a " + quoted(ok), "--eol には"},
        {"inv --format xml -a " + quoted(ok), "--format には"},
        {"inv --print D -a " + quoted(ok), "--print には"},
        {"inv --bogus -a " + quoted(ok), "コマンド行が正しくありません"},
        {"graph --image " + quoted(dir / "g.gif") + " -a " + quoted(ok), ".svg か .png"},
        {"inv --image " + quoted(dir / "g.svg") + " -a " + quoted(ok), "グラフのコマンド"},
        {"inv --out " + quoted(dir / "missing" / "x.mat") + " -a " + quoted(ok), "書き込めません (No such file or directory)"},
        {"inv --out " + quoted(dir / "x.mat") + " --eol lf -a " + quoted(ok), "--eol lf"},
        {"", "コマンドを指定してください"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        CliRun r = cli(c.args);
        EXPECT_EQ(r.exit, 2);
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    fs::remove(fifo);
}

TEST_F(CommandMode, LineEndsAndTextsShown) {
    fs::path a = writeFile("eig.mat", "4\t1\r\n2\t3\r\n");
    CliRun lf = cli("det -a " + quoted(a));
    EXPECT_EQ(lf.exit, 0) << lf.err;
    EXPECT_EQ(lf.out, " 10\n");
    CliRun crlf = cli("det --eol crlf -a " + quoted(a));
    EXPECT_EQ(crlf.out, " 10\r\n");

    // eig shows its eigenvalue list by default; --print chooses texts and their order.
    CliRun b = cli("eig -a " + quoted(a));
    ASSERT_EQ(b.exit, 0) << b.err;
    EXPECT_EQ(b.out.rfind(" 5\t 0\n 2\t 0\n", 0), 0u) << b.out;
    CliRun c = cli("eig --print C -a " + quoted(a));
    ASSERT_FALSE(c.out.empty());
    EXPECT_EQ(c.out.find("\t 0\n"), std::string::npos) << "C holds the equation, not the list";
    CliRun cb = cli("eig --print c,B -a " + quoted(a));
    EXPECT_EQ(cb.out, c.out + "\n" + b.out);
    CliRun all = cli("exch --print A,B -a " + quoted(a) + " -b -", "7\r\n");
    EXPECT_EQ(all.out, "7\n\n4\t1\n2\t3\n");
    EXPECT_EQ(lf.out.find('\r'), std::string::npos);
}

TEST_F(CommandMode, JsonAndCsv) {
    fs::path a = writeFile("inv.mat", "2\t0\r\n0\t4\r\n");
    CliRun r = cli("inv --format json -a " + quoted(a));
    ASSERT_EQ(r.exit, 0) << r.err;
    json j = json::parse(r.out);
    EXPECT_EQ(j["command"], "cmdInverse");
    EXPECT_EQ(j["texts"], json({{"B", " .5\t 0\n 0\t .25\n"}}));
    EXPECT_EQ(j["matrix"], json::parse("[[0.5, 0], [0, 0.25]]"));
    EXPECT_TRUE(j["matrix"][0][0].is_number());
    EXPECT_EQ(j["messages"], json::array());

    fs::path singular = writeFile("singular.mat", "1\t2\r\n2\t4\r\n");
    r = cli("inv --format json -a " + quoted(singular));
    EXPECT_EQ(r.exit, 1);
    j = json::parse(r.out);
    EXPECT_EQ(j["messages"], json::parse(std::string(R"([{"text": ")") + velmora::msg::kNoInverse +
                                         R"(", "kind": "error"}])"));
    EXPECT_EQ(r.err, std::string(velmora::msg::kNoInverse) + "\n");

    // Texts that are not numbers only: no matrix.
    fs::path e = writeFile("eig.mat", "4\t1\r\n2\t3\r\n");
    r = cli("eigvec --format json -a " + quoted(e) + " -b -", " 5\t 0\r\n 2\t 0\r\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    j = json::parse(r.out);
    EXPECT_TRUE(j["matrix"].is_null());
    EXPECT_NE(j["texts"]["C"].get<std::string>().find("固有値"), std::string::npos);
    // ... but the blocks in structure: each eigenvalue with its vectors.
    EXPECT_EQ(j["result"]["C"], json::parse(R"([{"eigenvalue": 5, "vectors": [[1, 1]]},
                                                {"eigenvalue": 2, "vectors": [[-0.5, 1]]}])"));

    // CSV numbers have their zero before the point.
    r = cli("inv --format csv -a " + quoted(a));
    EXPECT_EQ(r.out, "0.5,0\n0,0.25\n");
    r = cli("inv --format csv --eol crlf -a " + quoted(a));
    EXPECT_EQ(r.out, "0.5,0\r\n0,0.25\r\n");
}

// The report forms of the right-click menu and the elimination's steps, through the binary.
TEST_F(CommandMode, ReportFormsAndSteps) {
    fs::path a = writeFile("report.mat", "2\t1\r\n1\t3\r\n");
    fs::path roots = writeFile("roots.mat", "1\t0\t1\r\n");  // x^2 + 1 = 0
    struct Case {
        std::string args;
        int exit;
        std::string out;  // exact standard output
    } cases[] = {
        {"inv --format fraction -a " + quoted(a), 0, " 3/5  -1/5\n-1/5   2/5\n"},
        {"inv --format latex -a " + quoted(a), 0,
         "\\begin{bmatrix}\n\\frac{3}{5} & -\\frac{1}{5} \\\\\n-\\frac{1}{5} & \\frac{2}{5}\n\\end{bmatrix}\n"},
        {"inv --format markdown --eol crlf -a " + quoted(a), 0,
         "| 1 | 2 |\r\n|---:|---:|\r\n| 3/5 | -1/5 |\r\n| -1/5 | 2/5 |\r\n"},
        // Nothing to render: the message goes to standard error, exit 1.
        {"inv --format fraction -a " + quoted(writeFile("singular2.mat", "1\t2\r\n2\t4\r\n")), 1, ""},
        {"det --steps -a " + quoted(a), 2, ""},
        {"inv --format fractions -a " + quoted(a), 2, ""},
    };
    for (const auto& c : cases) {
        CliRun r = cli(c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args << "\n" << r.err;
        if (!c.out.empty()) {
            EXPECT_EQ(r.out, c.out) << c.args;
        }
        if (c.exit == 2) {
            EXPECT_TRUE(r.out.empty()) << c.args;
        }
    }
    // A root list is a column of complex numbers in LaTeX.
    CliRun r = cli("aeq --format latex -a " + quoted(roots));
    EXPECT_NE(r.out.find("\\mathrm{i}"), std::string::npos) << r.out;

    // The steps end with the matrix the command writes.
    r = cli("inv --steps -a " + quoted(a));
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("第 1 行の 2 をピボットに選ぶ"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("3/5  -1/5"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
    r = cli("axb --steps -a " + quoted(a) + " -b -", "1\r\n2\r\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_FALSE(r.out.empty());
}

TEST_F(CommandMode, OutWritesTheFileAsTheSaveDoes) {
    fs::path a = writeFile("out_a.mat", "2\t0\r\n0\t4\r\n");
    fs::path target = scratch() / "result.mat";
    fs::remove(target);
    CliRun r = cli("inv --out " + quoted(target) + " -a " + quoted(a));
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(slurp(target), " .5\t 0\r\n 0\t .25\r\n");
    EXPECT_EQ(slurp(target), cli("inv --eol crlf -a " + quoted(a)).out);
    // JSON goes to the file the same way.
    r = cli("inv --format json --out " + quoted(target) + " -a " + quoted(a));
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(json::parse(slurp(target))["matrix"], json::parse("[[0.5, 0], [0, 0.25]]"));
    // A command that gives no result leaves the file as it was.
    fs::path singular = writeFile("out_s.mat", "1\t2\r\n2\t4\r\n");
    std::ofstream(target, std::ios::binary) << "keep\r\n";
    r = cli("inv --out " + quoted(target) + " -a " + quoted(singular));
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(slurp(target), "keep\r\n");
    EXPECT_NE(r.err.find("書きませんでした"), std::string::npos) << r.err;
}

TEST_F(CommandMode, EigenvaluesPipeIntoEigenvectors) {
    fs::path a = writeFile("pipe.mat", "4\t1\r\n2\t3\r\n");
    const std::string cli = std::string("'") + VELMORA_CLI + "'";
    CliRun piped = shell(cli + " eig -a " + quoted(a) + " | " + cli + " eigvec -a " + quoted(a) + " -b -");
    ASSERT_EQ(piped.exit, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    // The same as eigvec given the eigenvalue list as the application writes it.
    fs::path list = writeFile("list.mat", " 5\t 0\r\n 2\t 0\r\n");
    CliRun direct = ::cli("eigvec -a " + quoted(a) + " -b " + quoted(list));
    EXPECT_EQ(piped.out, direct.out);
    EXPECT_NE(piped.out.find("固有値  5\n 1\n 1\n"), std::string::npos) << piped.out;
    EXPECT_NE(piped.out.find("固有値  2\n-.5\n 1\n"), std::string::npos) << piped.out;
}

TEST_F(CommandMode, GraphsAsSvg) {
    struct Case {
        const char* command;
        std::string a, b;
        const char* sessionControl;
        int points;
    } cases[] = {
        {"graphab", "1\r\n2\r\n3\r\n5\r\n", "2\r\n3\r\n4\r\n4\r\n", "frmMain.mnuGraphAB", 4},
        {"graphc", "1\t1\r\n-2\t0.5\r\n0\t-3\r\n", "", "frmMain.mnuGraphComplex", 3},
        {"graph", "1\t4\t2\t8\t5\r\n", "", "frmMain.mnuGraphA", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        fs::path a = writeFile("ga.mat", c.a), b = writeFile("gb.mat", c.b);
        fs::path svg = scratch() / "graph.svg";
        fs::remove(svg);
        std::string args = std::string(c.command) + " -a " + quoted(a) + " --image " + quoted(svg);
        if (!c.b.empty()) args += " -b " + quoted(b);
        CliRun r = cli(args);
        ASSERT_EQ(r.exit, 0) << r.err;
        // The same drawing operations as the window's last pass, seen through session mode.
        json events = json::array();
        events.push_back(json::object({{"set", "frmMain.rtxtA"}, {"text", c.a}}));
        if (!c.b.empty()) events.push_back(json::object({{"set", "frmMain.rtxtB"}, {"text", c.b}}));
        events.push_back(json::object({{"click", c.sessionControl}}));
        CliRun s = cli("session", json({{"events", events}}).dump());
        ASSERT_EQ(s.exit, 0) << s.err;
        std::map<std::string, int> ops;
        const json state = json::parse(s.out);
        for (const auto& op : state["graph"]["ops"]) ++ops[op["op"].get<std::string>()];
        auto elements = xmlElements(slurp(svg));
        EXPECT_EQ(elements["svg"], 1);
        EXPECT_EQ(elements["circle"], ops["dot"]);
        EXPECT_EQ(elements["line"], ops["line"]);
        EXPECT_EQ(elements["text"], ops["text"]);
        EXPECT_EQ(elements["circle"], c.points);
        EXPECT_GT(elements["line"], 0);
    }
    // PNG through the application's renderer where it was built, otherwise one line saying so.
    {
        fs::path a = writeFile("ga.mat", cases[0].a), b = writeFile("gb.mat", cases[0].b);
        fs::path svg = scratch() / "size.svg", png = scratch() / "graph.png";
        fs::remove(png);
        const std::string args = "graphab -a " + quoted(a) + " -b " + quoted(b) + " --image ";
        ASSERT_EQ(cli(args + quoted(svg)).exit, 0);
        CliRun r = cli(args + quoted(png));
        if (fs::exists(fs::path(VELMORA_CLI).parent_path() / "velmora-graph-png")) {
            ASSERT_EQ(r.exit, 0) << r.err;
            const std::string bytes = slurp(png);
            ASSERT_GT(bytes.size(), 24u);
            EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
            auto be32 = [&](std::size_t at) {
                return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                       (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
            };
            // The same surface size as the SVG: 6495 x 6015 twips at 15 twips a pixel.
            const std::string doc = slurp(svg);
            EXPECT_NE(doc.find("width=\"" + std::to_string(be32(16)) + "\" height=\"" + std::to_string(be32(20)) + "\""),
                      std::string::npos)
                << be32(16) << "x" << be32(20);
            EXPECT_EQ(be32(16), 433u);
            EXPECT_EQ(be32(20), 401u);
            r = cli(args + quoted(scratch() / "missing" / "g.png"));
            EXPECT_EQ(r.exit, 2);
            EXPECT_NE(r.err.find("PNG の画像を書けませんでした"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.exit, 2);
            EXPECT_EQ(lines(r.err), 1) << r.err;
            EXPECT_NE(r.err.find("Qt"), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(png));
        }
    }
    // The correlation diagram prints its regression lines; the others say how to get an image.
    fs::path a = writeFile("ga.mat", "1\r\n2\r\n3\r\n"), b = writeFile("gb.mat", "2\r\n4\r\n6\r\n");
    CliRun r = cli("graphab -a " + quoted(a) + " -b " + quoted(b));
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("B= 2*A"), std::string::npos) << r.out;
    r = cli("graph -a " + quoted(a));
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("--image FILE.svg"), std::string::npos) << r.err;
}

TEST_F(CommandMode, Conventions) {
    CliRun v = cli("--version");
    EXPECT_EQ(v.exit, 0);
    EXPECT_EQ(v.out, std::string("velmora-cli ") + velmora::kVersion + "\n");

    CliRun h = cli("--help");
    EXPECT_EQ(h.exit, 0);
    EXPECT_EQ(h.out.rfind("使い方: velmora-cli コマンド", 0), 0u) << h.out.substr(0, 200);
    EXPECT_EQ(h.out.find(fs::path(VELMORA_CLI).parent_path().string()), std::string::npos);
    for (const char* piece : {"入力の形式", "例:", "終了コード", "--sep tab|space|comma|semicolon|auto", "--decimal point|comma", "--row-names", "--capacity ROWSxCOLS",
                              "--print A,B,C", "--format text|json|csv", "--eol lf|crlf", "--out FILE", "--image FILE.svg"})
        EXPECT_NE(h.out.find(piece), std::string::npos) << piece;

    fs::path a = writeFile("conv.mat", "2\t0\r\n0\t4\r\n");
    CliRun upper = cli("INV -a " + quoted(a));
    EXPECT_EQ(upper.exit, 0) << upper.err;
    EXPECT_EQ(upper.out, " .5\t 0\n 0\t .25\n");
    EXPECT_EQ(cli("CmdInverse -a " + quoted(a)).out, upper.out);

    struct Case {
        const char* typed;
        const char* suggestion;
    } misses[] = {{"invrse", "もしかして: inverse"}, {"tarns", "もしかして: trans"}, {"eigvc", "もしかして: eigvec"}};
    for (const auto& m : misses) {
        CliRun r = cli(std::string(m.typed) + " -a " + quoted(a));
        EXPECT_EQ(r.exit, 2) << m.typed;
        EXPECT_EQ(lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(m.suggestion), std::string::npos) << r.err;
    }
    CliRun far = cli("xyzzyplugh -a " + quoted(a));
    EXPECT_EQ(far.exit, 2);
    EXPECT_EQ(far.err.find("もしかして"), std::string::npos) << far.err;
}

// Ctrl+C stops a long command: exit 130, one line on standard error, nothing
// on standard output, and the --out file as it was.
TEST_F(CommandMode, InterruptStopsTheCommandAndWritesNothing) {
    fs::path a = writeFile("int_a.mat", "1\t1\r\n0\t1\r\n");  // its powers never repeat: minutes of work
    fs::path target = scratch() / "int_result.mat";
    std::ofstream(target, std::ios::binary) << "keep\r\n";
    const fs::path out = scratch() / "int_out", err = scratch() / "int_err";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::freopen(out.c_str(), "wb", stdout);
        std::freopen(err.c_str(), "wb", stderr);
        ::execl(VELMORA_CLI, VELMORA_CLI, "npow", "-n", "2147483647", "-a", a.c_str(), "--out", target.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Interrupt once the program catches SIGINT, that is once the command runs.
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    bool catching = false;
    for (int i = 0; i < 1000 && !catching; ++i) {
        const std::string s = slurp(status);
        const auto at = s.find("SigCgt:\t");
        if (at != std::string::npos) catching = (std::stoull(s.substr(at + 8, 16), nullptr, 16) >> (SIGINT - 1)) & 1;
        if (!catching) ::usleep(10000);
    }
    ::kill(pid, SIGINT);
    int result = 0;
    ASSERT_EQ(::waitpid(pid, &result, 0), pid);
    ASSERT_TRUE(catching);
    ASSERT_TRUE(WIFEXITED(result));
    EXPECT_EQ(WEXITSTATUS(result), 130);
    EXPECT_EQ(slurp(out), "");
    EXPECT_EQ(slurp(err), std::string("velmora-cli: ") + velmora::msg::kCliInterrupted + "\n");
    EXPECT_EQ(slurp(target), "keep\r\n");
    std::vector<std::string> left;  // no temporary file of the save either
    for (const auto& e : fs::directory_iterator(target.parent_path()))
        if (e.path().filename().string().rfind("int_result", 0) == 0) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"int_result.mat"});
}

// A note comes with a result: exit 0 and the note on standard error after
// "注意: "; an error means no result: exit 1. --strict makes a note exit 1 too.
TEST_F(CommandMode, NotesDoNotFailScripts) {
    const fs::path tiny = writeFile("tiny.mat", "1E-11\t0\r\n0\t1E-11\r\n");
    const fs::path tinier = writeFile("tinier.mat", "1E-16\t0\r\n0\t1E-16\r\n");
    const fs::path singular = writeFile("singular3.mat", "1\t2\r\n2\t4\r\n");
    const fs::path hilbert = writeFile("hilbert.mat", [] {
        std::string t;
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < 12; ++j) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.17g", 1.0 / (i + j + 1));
                t += (j ? "\t" : "") + std::string(buf);
            }
            t += "\r\n";
        }
        return t;
    }());
    const std::string note = std::string("注意: ") + velmora::msg::kCheckScaled + "\n";
    struct Case {
        std::string args;
        int exit;
        std::string err;  // its beginning
        std::string kinds;
    } cases[] = {
        {"inv -a " + quoted(tiny), 0, note, "note"},
        {"inv --strict -a " + quoted(tiny), 1, note, "note"},
        {"inv -a " + quoted(singular), 1, std::string(velmora::msg::kNoInverse) + "\n", "error"},
        {"inv --strict -a " + quoted(singular), 1, std::string(velmora::msg::kNoInverse) + "\n", "error"},
        {"inv -a " + quoted(hilbert), 0, std::string("注意: ") + velmora::msg::kIllConditionedHead, "note"},
        {"det -a " + quoted(tinier), 0, note, "note"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        CliRun r = cli(c.args);
        EXPECT_EQ(r.exit, c.exit) << r.err;
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_FALSE(r.out.empty() && c.kinds == "note");
        r = cli(c.args + " --format json");
        const json j = json::parse(r.out);
        ASSERT_FALSE(j["messages"].empty());
        for (const auto& m : j["messages"]) EXPECT_EQ(m["kind"], c.kinds) << m;
    }
}

namespace {

// Rows and the most fields of a line (TABs + 1) of a matrix text, counted as
// command mode counts them to size its stores.
std::pair<long long, long long> textShape(const std::string& text) {
    long long rows = 0, cols = 0, fields = 1;
    bool any = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '\t') {
            ++fields;
        } else if (c == '\r' || c == '\n') {
            if (any) {
                ++rows;
                cols = std::max(cols, fields);
            }
            fields = 1;
            any = false;
        } else if (c != ' ') {
            any = true;
        }
    }
    return {rows, cols};
}

}  // namespace

// Each store of a command-mode run is sized by what its own input and the
// command need; the outputs, messages and exit codes are those of one capacity
// for all three stores, (largest rows + 1) x (2 x most columns + 1), at least
// 200 x 200, as command mode gave before.
TEST_F(CommandMode, StoresByNeedGiveWhatOneCapacityForAllGave) {
    auto dense = [](int rows, int cols, int seed) {
        return matrixText(rows, cols, [&](int i, int j) {
            const int v = ((i + 2) * 37 + (j + 1) * 11 + seed * 7) % 19 - 9;
            return std::to_string(i == j ? v + 40 : v);
        });
    };
    const std::map<std::string, std::string> texts = {
        {"sq3", "2\t1\t0\r\n1\t3\t1\r\n0\t1\t4\r\n"},
        {"sq3b", dense(3, 3, 2)},
        {"wide", dense(2, 5, 3)},
        {"tall", dense(5, 2, 4)},
        {"col", dense(8, 1, 5)},
        {"row", dense(1, 8, 6)},
        {"pair", dense(8, 2, 7)},
        {"ragged", "1\t2\t3\r\n4\t5\r\n"},
        {"tabs", "1\t2\t\r\n\t3\t4\t\t\r\n"},
        {"big", dense(210, 210, 8)},
        {"bigwide", dense(3, 260, 9)},
        {"bigtall", dense(260, 3, 10)},
        {"roots", "2\t0\r\n3\t0\r\n5\t0\r\n"},
        {"diag", "2\t0\t0\r\n0\t3\t0\r\n0\t0\t5\r\n"},
    };
    std::map<std::string, fs::path> files;
    for (const auto& [name, text] : texts) files[name] = writeFile(name + ".mat", text);
    struct Case {
        std::string command, a, b, c, options;
    };
    std::vector<Case> cases;
    const char* linear[] = {"gauss", "inv", "det", "trans", "npow", "orth", "normal", "eig", "mean", "var", "std", "fluc",
                            "fft", "ifft", "power", "aeq", "graph", "graphc"};
    for (const char* command : linear)
        for (const char* a : {"sq3", "wide", "col", "row", "pair", "ragged", "big", "bigwide"}) {
            const std::string name = a;
            if (std::string(command) == "eig" && name.rfind("big", 0) == 0) continue;  // its sampling is slow
            cases.push_back({command, name, "", "", std::string(command) == "npow" ? "-n 3" : ""});
        }
    const char* paired[] = {"axb", "aba", "sum", "diff", "prod", "hermite", "gram", "cov", "cor", "reg", "corfunc", "graphab",
                            "exch", "lp"};
    const std::pair<const char*, const char*> pairs[] = {
        {"sq3", "sq3b"}, {"wide", "tall"}, {"col", "col"}, {"row", "col"},
        {"pair", "pair"}, {"tabs", "tabs"}, {"big", "big"}, {"bigwide", "bigtall"}};
    for (const char* command : paired)
        for (const auto& [a, b] : pairs) cases.push_back({command, a, b, "", ""});
    cases.push_back({"eigvec", "diag", "roots", "", ""});
    cases.push_back({"eigvec", "sq3", "roots", "", ""});
    for (const auto& [b, c] : pairs) cases.push_back({"homotopy", "", b, c, "-t 0.25"});

    for (const auto& k : cases) {
        std::string args = k.command + " " + k.options;
        long long rows = 0, cols = 0;
        for (const auto& [flag, name] : {std::pair{"-a", &k.a}, std::pair{"-b", &k.b}, std::pair{"-c", &k.c}}) {
            if (name->empty()) continue;
            args += std::string(" ") + flag + " " + quoted(files[*name]);
            const auto [r, c] = textShape(texts.at(*name));
            rows = std::max(rows, r);
            cols = std::max(cols, c);
        }
        const std::string oneForAll =
            " --capacity " + std::to_string(std::max(200LL, rows + 1)) + "x" + std::to_string(std::max(200LL, 2 * cols + 1));
        SCOPED_TRACE(args + oneForAll);
        const CliRun byNeed = cli(args);
        const CliRun before = cli(args + oneForAll);
        EXPECT_EQ(byNeed.exit, before.exit) << byNeed.err;
        EXPECT_TRUE(byNeed.out == before.out) << byNeed.out.substr(0, 300) << "\n---\n" << before.out.substr(0, 300);
        EXPECT_EQ(byNeed.err, before.err);
    }
}

// Sizes one capacity for all three stores could never hold: 100 x 20000 by
// 20000 x 100 (it would be 20001 x 40001 cells each).
TEST_F(CommandMode, CovarianceOfLongSeriesFitsItsStores) {
    constexpr int n = 20000;
    // A(i, k) = (i + 1) for odd k, 0 for even k; B(k, j) likewise with j + 1:
    // every covariance is (i + 1)(j + 1) / 4 exactly, every correlation 1.
    const fs::path a = writeFile("a.mat", matrixText(100, n, [](int i, int k) { return k % 2 ? std::to_string(i + 1) : "0"; }));
    const fs::path b = writeFile("b.mat", matrixText(n, 100, [](int k, int j) { return k % 2 ? std::to_string(j + 1) : "0"; }));
    CliRun r = cli("cov -a " + quoted(a) + " -b " + quoted(b));
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j) {
            const double v = (i + 1.0) * (j + 1.0) / 4;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.15g", v);
            const std::string text = buf;
            expected += (j ? "\t " : " ") + (text.rfind("0.", 0) == 0 ? text.substr(1) : text);
        }
        expected += "\n";
    }
    EXPECT_TRUE(r.out == expected) << r.out.substr(0, 200);
    r = cli("cor -a " + quoted(a) + " -b " + quoted(b));
    ASSERT_EQ(r.exit, 0) << r.err;
    std::string ones;
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j) ones += j ? "\t 1" : " 1";
        ones += "\n";
    }
    EXPECT_TRUE(r.out == ones) << r.out.substr(0, 200);
}

// A store too large for the machine is one line and exit 2, naming --capacity
// and the size.
TEST_F(CommandMode, NoRoomNamesTheCapacity) {
    const fs::path ok = writeFile("ok.mat", "1\t2\r\n3\t4\r\n");
    CliRun r = cli("inv --capacity 2000000000x2000000000 -a " + quoted(ok));
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "velmora-cli: --capacity 2000000000x2000000000 のメモリを A, B, C に確保できません。\n");
    // A column of 20000 by a row of 20000: C would hold 20000 x 20000 cells.
    std::string row = "1";
    for (int i = 1; i < 20000; ++i) row += "\t" + std::to_string(i % 3);
    const fs::path column = writeFile("column.mat", matrixText(20000, 1, [](int i, int) { return std::to_string(i % 5); }));
    const fs::path line = writeFile("row.mat", row + "\n");
    r = cli("cov -a " + quoted(column) + " -b " + quoted(line));
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("行列 C"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--capacity 20000x20000"), std::string::npos) << r.err;
}
