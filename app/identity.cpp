/*
 * Answers the command line before any window system is opened, sets the application's names and
 * icon on Qt, and delivers events so that running out of memory is reported rather than ending the
 * program. earlyCommandLine runs before QApplication exists and stops the program on --version,
 * --help, a bad --lang or a missing display. languageOption then reads --lang again once those are
 * settled. applyNames needs a QApplication, and applyWindowIcon must register the icon resource
 * before it loads the icon.
 */
#include "app/identity.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "core/messages.h"
#include "core/program.h"
#include "core/version.h"

// The icon is a resource of this static library; register it explicitly.
static void initIconResource() { Q_INIT_RESOURCE(velmora); }

namespace velmora {

namespace {

bool hasEnv(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v;
}

// The value of --lang at argv[i] ("--lang CODE" or "--lang=CODE"), advancing i
// past it; nullptr when argv[i] is not --lang, "" when its value is missing.
const char* langValue(int argc, char** argv, int& i) {
    const char* a = argv[i];
    if (std::strncmp(a, "--lang=", 7) == 0) return a + 7;
    if (std::strcmp(a, "--lang") != 0) return nullptr;
    // "--lang" as the last argument gives "" with i unchanged. "--lang=" also gives "", through
    // the prefix check.
    if (i + 1 >= argc) return "";
    return argv[++i];
}

}  // namespace

std::optional<int> earlyCommandLine(int argc, char** argv) {
    bool platformGiven = hasEnv("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--version") == 0) {
            std::printf("velmora %s\n", kVersion);
            return 0;
        }
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::printf("usage: velmora [--version] [--help] [--lang ja|en] [Qt options such as -platform NAME]\n"
                        "Velmora: a matrix calculator with a Japanese user interface; --lang en (or\n"
                        "VELMORA_LANG=en, or the Language menu) shows it in English.\n"
                        "Commands without a window: velmora-cli --help; manual: man velmora\n");
            return 0;
        }
        // langValue has already moved i past the code, so a code such as "en" is never examined as
        // an option of its own.
        if (const char* code = langValue(argc, argv, i)) {
            if (!*code) {
                std::fputs("velmora: --lang: no language given (use ja or en)\n", stderr);
                return 2;
            }
            if (!parseLanguage(code)) {
                std::fprintf(stderr, "velmora: --lang: unknown language \"%s\" (use ja or en)\n", code);
                return 2;
            }
            continue;
        }
        // This only records the option. The display check waits until after the loop, so --version
        // and --help still answer when there is no display.
        if (std::strcmp(a, "-platform") == 0 || std::strncmp(a, "-platform=", 10) == 0) platformGiven = true;
    }
    if (!platformGiven && !hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "velmora: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)\n");
        return 2;
    }
    return std::nullopt;
}

std::optional<Language> languageOption(int argc, char** argv) {
    std::optional<Language> language;
    for (int i = 1; i < argc; ++i)
        if (const char* code = langValue(argc, argv, i)) language = parseLanguage(code);
    return language;
}

void applyNames() {
    QApplication::setApplicationName(QString::fromUtf8(msg::kTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kAppId));
}

void applyWindowIcon() {
    // The resource must be registered before QIcon looks up the ":/" path.
    initIconResource();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.velmora.Velmora.svg")));
}

void applyIdentity() {
    applyNames();
    applyWindowIcon();
}

namespace {

void outOfMemory(Program* program) {
    std::fputs("velmora: ", stderr);
    std::fputs(msg::kOutOfMemory, stderr);
    std::fputs("\n", stderr);
    // The message box may itself allocate, so its failure is swallowed here.
    try {
        if (program) program->message(msg::kOutOfMemory);
    } catch (const std::exception&) {
        // no memory for the box either: the line on standard error stays
    }
}

}  // namespace

// Only std::bad_alloc and std::length_error are caught, and they make the event count as not
// handled (false). Any other exception passes through.
bool deliverGuarded(const std::function<bool()>& deliver, Program* program) {
    try {
        return deliver();
    } catch (const std::bad_alloc&) {
        outOfMemory(program);
    } catch (const std::length_error&) {
        outOfMemory(program);
    }
    return false;
}

}  // namespace velmora
