#include "cli/session_json.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "cli/cli_errors.h"

namespace velmora {

using nlohmann::json;

namespace {

// Sessions nest three levels deep (session, event list, event); anything far
// deeper is refused while parsing, before it can exhaust the stack of the
// recursive copy, comparison or dump of a value.
constexpr int kMaxDepth = 64;

}  // namespace

std::string shownValue(std::string_view s, std::size_t max) {
    std::string out;
    std::size_t i = 0;
    for (; i < s.size() && out.size() < max; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
        else out += static_cast<char>(c);
    }
    if (i < s.size()) {
        // Do not end inside a UTF-8 sequence.
        while (i > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) {
            --i;
            out.pop_back();
        }
        out += "...";
    }
    return out;
}

namespace {

// Builds the session's value from the parser's events. Texts are moved out of
// the parser's buffer instead of copied (a large text is held once), and
// nesting deeper than kMaxDepth is refused before it is built.
class SessionBuilder {
public:
    explicit SessionBuilder(json& root) : root_(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const std::string&) { return put(v); }
    bool string(std::string& v) { return put(std::move(v)); }
    bool binary(json::binary_t& v) { return put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& k) {
        json& object = *open_.back();
        // Which of two values would count is anyone's guess: refuse both.
        if (object.contains(k)) throw UsageError("duplicate key in the session: \"" + shownValue(k) + "\"");
        key_ = &object[std::move(k)];
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

private:
    // The place of the next value: the root, a new element of the innermost
    // list or the member whose key came last.
    json& slot() {
        if (open_.empty()) return root_;
        json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(nullptr);
            return top.back();
        }
        return *key_;
    }
    template <class V>
    bool put(V&& v) {
        slot() = json(std::forward<V>(v));
        return true;
    }
    bool open(json::value_t t) {
        if (open_.size() >= static_cast<std::size_t>(kMaxDepth))
            throw UsageError("bad JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
        json& v = slot();
        v = json(t);
        open_.push_back(&v);  // stays valid: a list grows only while it is the innermost one
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    std::vector<json*> open_;
    json* key_ = nullptr;
};

template <class... Input>
json parse(Input&&... input) {
    json session;
    SessionBuilder builder(session);
    try {
        json::sax_parse(std::forward<Input>(input)..., &builder);
    } catch (const json::exception& e) {
        throw UsageError("bad JSON: " + shownValue(e.what(), 400));
    }
    return session;
}

// The characters of a file descriptor, read in pieces as the parser asks for
// them: the session's text is never held whole. A read error ends the text
// where it stopped, as an end of file would, and is kept for the message.
class FdReader {
public:
    explicit FdReader(int fd) : fd_(fd), buf_(1 << 16) {}
    int error() const { return error_; }
    bool atEnd() {
        if (pos_ < len_) return false;
        if (done_) return true;
        for (;;) {
            const ssize_t got = ::read(fd_, buf_.data(), buf_.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (got < 0) error_ = errno;
                done_ = true;
                return true;
            }
            pos_ = 0;
            len_ = static_cast<std::size_t>(got);
            return false;
        }
    }
    const char& current() const { return buf_[pos_]; }
    void next() { ++pos_; }

private:
    int fd_;
    std::vector<char> buf_;
    std::size_t pos_ = 0, len_ = 0;
    bool done_ = false;
    int error_ = 0;
};

// An input iterator over an FdReader; the default one is the end.
class FdIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    FdIterator() = default;
    explicit FdIterator(FdReader& r) : r_(&r) {}
    reference operator*() const { return r_->current(); }
    FdIterator& operator++() {
        r_->next();
        return *this;
    }
    bool operator==(const FdIterator& o) const { return atEnd() == o.atEnd(); }
    bool operator!=(const FdIterator& o) const { return !(*this == o); }

private:
    bool atEnd() const { return !r_ || r_->atEnd(); }
    FdReader* r_ = nullptr;
};

}  // namespace

json parseSessionText(std::string_view text) { return parse(text); }

json parseSessionFrom(int fd, const std::string& source) {
    // What cannot hold a session says what it is, rather than "bad JSON".
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw UsageError(errno == EBADF ? source + " is closed" : "cannot read " + source + ": " + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw UsageError(source + " is a folder, not a session");
    FdReader reader(fd);
    json session;
    try {
        session = parse(FdIterator(reader), FdIterator());
    } catch (const UsageError&) {
        if (reader.error()) throw UsageError("cannot read " + source + ": " + std::strerror(reader.error()));
        throw;
    }
    if (reader.error()) throw UsageError("cannot read " + source + ": " + std::strerror(reader.error()));
    return session;
}

}  // namespace velmora
