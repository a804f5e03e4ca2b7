// The crash signal handler (async-signal-safe writes only) and the next start's reading of its side file.
#include "engine/platform/crash_handler.h"

#include "engine/platform/log.h"
#include "engine/platform/os.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <fstream>
#include <link.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace razebrook
{

namespace
{
// Everything the handler reads lives in fixed static buffers, filled by ordinary code beforehand.
// Header, context and module table are double-buffered so a crash in the middle of an update reads the
// last complete copy.
template <std::size_t N> struct Buffer
{
    // One slot is live and read by the handler while the other is free to be overwritten; live
    // holds the index of the readable one.
    char bytes[2][N];
    std::size_t size[2] = {0, 0};
    std::atomic<int> live{0};

    // Fills the idle slot first and only then publishes its index; the release store pairs with
    // the acquire load in put_block. With live at 0, slot 1 is written and live becomes 1. Text
    // beyond N bytes is cut off. Two calls for one buffer must not overlap, as both would pick the
    // same slot.
    void set(std::string_view text)
    {
        const int next = 1 - live.load(std::memory_order_relaxed);
        const std::size_t n = text.size() < N ? text.size() : N;
        std::memcpy(bytes[next], text.data(), n);
        size[next] = n;
        live.store(next, std::memory_order_release);
    }
};

// Starts zeroed, and an empty first byte means that no path was set, which write_side_file tests.
char g_side_path[4096];
Buffer<CrashHandler::HEADER_BYTES> g_header;
Buffer<CrashHandler::CONTEXT_BYTES> g_context;
Buffer<CrashHandler::MODULE_BYTES> g_modules;
std::atomic<bool> g_installed{false};
// Saved by the first install and put back by uninstall.
std::terminate_handler g_previous_terminate = nullptr;
// A stack overflow raises SIGSEGV with no room left on the normal stack, so the handler needs a
// stack of its own.
alignas(16) char g_alt_stack[65536];
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// write may take only part of the bytes, so the loop goes on from where it stopped. On an error it
// gives up silently, since a crashing process has nobody to tell.
void put(int fd, const char* bytes, std::size_t n)
{
    while (n > 0)
    {
        const ssize_t w = ::write(fd, bytes, n);
        if (w <= 0)
        {
            return;
        }
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
}

void put(int fd, const char* text) { put(fd, text, std::strlen(text)); }

// Formats by hand because printf is not async-signal-safe. Digits come out lowest first and are
// then reversed: 26 in base 16 yields 'a', '1' and is written as "1a". The do loop makes zero
// print as "0", and 32 places are enough for the 20 decimal digits of a 64-bit value.
void put_unsigned(int fd, std::uint64_t value, unsigned base)
{
    char digits[32];
    std::size_t n = 0;
    do
    {
        const auto d = static_cast<unsigned>(value % base);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10));
        value /= base;
    } while (value != 0 && n < sizeof digits);
    char out[32];
    for (std::size_t i = 0; i < n; ++i)
    {
        out[i] = digits[n - 1 - i];
    }
    put(fd, out, n);
}

// Reads live once, so the size and the bytes come from the same slot. The length goes first so
// that the text may hold line breaks itself: "hello" under header becomes "header 5", then "hello"
// on the next line.
template <std::size_t N> void put_block(int fd, const char* label, const Buffer<N>& b)
{
    const int live = b.live.load(std::memory_order_acquire);
    put(fd, label);
    put(fd, " ");
    put_unsigned(fd, b.size[live], 10);
    put(fd, "\n");
    put(fd, b.bytes[live], b.size[live]);
    put(fd, "\n");
}

// Async-signal-safe: open, write, close and backtrace (preloaded at install) only.
void write_side(int signal, const char* reason, std::size_t reason_len)
{
    // Never through a link planted at the side file's name.
    const int fd = ::open(g_side_path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        return;
    }
    // collect reads these parts in exactly this order and checks the first line and the labels, so
    // a change here needs the same change there.
    put(fd, "razebrook-crash 1\nsignal ");
    put_unsigned(fd, static_cast<std::uint64_t>(signal), 10);
    put(fd, "\nreason ");
    put_unsigned(fd, reason_len, 10);
    put(fd, "\n");
    put(fd, reason, reason_len);
    put(fd, "\n");
    put_block(fd, "header", g_header);
    put_block(fd, "context", g_context);
    put_block(fd, "modules", g_modules);
    // A plain array on the stack, as the heap may be damaged or locked at this point.
    void* frames[CrashHandler::MAX_FRAMES];
    const int n = ::backtrace(frames, static_cast<int>(CrashHandler::MAX_FRAMES));
    for (int i = 0; i < n; ++i)
    {
        put(fd, "frame ");
        put_unsigned(fd, reinterpret_cast<std::uintptr_t>(frames[i]), 16);
        put(fd, "\n");
    }
    // Any word other than "frame" stops the frame loop in collect; this one marks the regular end.
    put(fd, "end\n");
    ::fsync(fd);
    ::close(fd);
}

// Returns literals only, so the handler can call it without formatting or allocating.
const char* signal_reason(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
        return "SIGSEGV (bad memory access)";
    case SIGBUS:
        return "SIGBUS (bad memory access)";
    case SIGFPE:
        return "SIGFPE (arithmetic fault)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGABRT:
        return "SIGABRT (aborted)";
    default:
        return "fatal signal";
    }
}

// Leaves through _exit, which runs no destructors or atexit functions in the broken process. The
// exit code tells the signal, as EXIT_CODE_BASE plus its number.
extern "C" void razebrook_crash_signal(int signal)
{
    const char* reason = signal_reason(signal);
    write_side(signal, reason, std::strlen(reason));
    ::_exit(CrashHandler::EXIT_CODE_BASE + signal);
}

void on_terminate()
{
    // Not a signal context: ordinary code may format the reason.
    std::string reason = "std::terminate";
    // The type is null when terminate was called with no exception being handled; the reason then
    // stays as it is.
    if (std::type_info* type = abi::__cxa_current_exception_type(); type != nullptr)
    {
        int status = 0;
        // The demangled name is allocated with malloc and must be freed here; on failure the raw
        // type name is used.
        char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        reason += ": uncaught exception of type ";
        reason += status == 0 && demangled != nullptr ? demangled : type->name();
        std::free(demangled);
    }
    // Signal 0 marks a record that came from terminate. The function then exits with the SIGABRT
    // code itself, because calling abort would raise SIGABRT and let the handler overwrite this
    // record.
    CrashHandler::write_side_file(0, reason);
    ::_exit(CrashHandler::EXIT_CODE_BASE + SIGABRT);
}

// Callback for dl_iterate_phdr that appends one line for a loaded module to the string behind
// data. It returns 0 in all cases, because any other value would end the iteration early.
int add_module(dl_phdr_info* info, std::size_t, void* data)
{
    auto* out = static_cast<std::string*>(data);
    std::uint64_t lo = UINT64_MAX;
    std::uint64_t hi = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD)
        {
            // Segment addresses are relative to the load address. Segments at 0 (size 0x500) and
            // 0x1000 (size 0x200) give lo 0 and hi 0x1200; loaded at 0x7000 the module spans
            // 0x7000 to 0x8200.
            lo = std::min<std::uint64_t>(lo, ph.p_vaddr);
            hi = std::max<std::uint64_t>(hi, ph.p_vaddr + ph.p_memsz);
        }
    }
    // With no loadable segment lo is still UINT64_MAX and hi is 0.
    if (lo >= hi)
    {
        return 0;
    }
    std::string path = info->dlpi_name == nullptr ? "" : info->dlpi_name;
    if (path.empty())
    {
        // The executable itself has no name here.
        char exe[4096];
        const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        path = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : "";
    }
    // The table has one module to a line, so a path with a line break would corrupt it.
    if (path.empty() || path.find('\n') != std::string::npos)
    {
        return 0;
    }
    std::ostringstream line;
    // The path stands last because it may contain spaces; readers take the rest of the line for
    // it.
    line << "module " << std::hex << info->dlpi_addr << ' ' << (info->dlpi_addr + lo) << ' '
         << (info->dlpi_addr + hi) << ' ' << path << '\n';
    *out += line.str();
    return 0;
}

// Reads "label N\n" then N bytes and a line break.
bool read_block(std::istream& in, const char* label, std::string& out)
{
    std::string word;
    std::size_t n = 0;
    // The line break must be consumed before the counted read, or the text would be shifted by one
    // byte. The limit of 1048576 bytes keeps a damaged length from asking for a huge allocation.
    if (!(in >> word >> n) || word != label || in.get() != '\n' || n > (1U << 20))
    {
        return false;
    }
    out.assign(n, '\0');
    in.read(out.data(), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount()) == n && in.get() == '\n';
}

// An address belongs to the module when lo <= address < hi; offsets count from load, not from lo.
struct Module
{
    std::uint64_t load = 0;
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    std::string path;
};

// Fills in function, source and line by running addr2line once per module with all of that
// module's addresses. Frames without a module are left out and keep only their address.
void symbolise(std::vector<CrashFrame>& frames)
{
    std::map<std::string, std::vector<std::size_t>> by_module;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        if (!frames[i].module.empty())
        {
            by_module[frames[i].module].push_back(i);
        }
    }
    for (const auto& [module, indices] : by_module)
    {
        std::vector<std::string> argv{"addr2line", "-C", "-f", "-e", module};
        for (std::size_t i : indices)
        {
            // A return address points after its call; one byte back lands on the call's line.
            std::ostringstream hex;
            hex << "0x" << std::hex << (frames[i].offset > 0 ? frames[i].offset - 1 : 0);
            argv.push_back(hex.str());
        }
        // If the tool is missing or fails, these frames simply keep their module and offset.
        const CommandResult r = Os::run(argv);
        if (!r.ok())
        {
            continue;
        }
        std::istringstream lines(r.output);
        // addr2line answers with two lines per address, function then place, in the order asked,
        // so walking indices again matches answers to frames.
        for (std::size_t i : indices)
        {
            std::string function;
            std::string where;
            if (!std::getline(lines, function) || !std::getline(lines, where))
            {
                break;
            }
            CrashFrame& f = frames[i];
            f.function = function == "??" ? "" : function;
            const std::size_t space = where.find(' ');
            if (space != std::string::npos)
            {
                where.resize(space); // drops "(discriminator N)"
            }
            const std::size_t colon = where.rfind(':');
            if (colon != std::string::npos)
            {
                const std::string source = where.substr(0, colon);
                f.source = source == "??" ? "" : source;
                f.line = std::atoi(where.c_str() + colon + 1);
            }
        }
    }
}
} // namespace

// Everything the handler depends on is prepared before the signals are hooked: path, unwinder,
// module table and alternate stack. A path that is empty or does not fit with its closing zero
// returns false and changes nothing.
bool CrashHandler::install(const std::filesystem::path& side_file)
{
    const std::string path = side_file.string();
    if (path.empty() || path.size() >= sizeof g_side_path)
    {
        return false;
    }
    std::memcpy(g_side_path, path.c_str(), path.size() + 1);
    // backtrace loads its unwinder on first use; do that now, not inside the handler.
    void* warm[2];
    ::backtrace(warm, 2);
    refresh_modules();
    stack_t alt{};
    alt.ss_sp = g_alt_stack;
    alt.ss_size = sizeof g_alt_stack;
    ::sigaltstack(&alt, nullptr);
    struct sigaction action
    {
    };
    action.sa_handler = razebrook_crash_signal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK runs the handler on g_alt_stack. SA_RESETHAND restores the default action on
    // entry, so a handler that crashes with the same signal ends the process instead of starting
    // over.
    action.sa_flags =
        static_cast<int>(static_cast<unsigned>(SA_ONSTACK) | static_cast<unsigned>(SA_RESETHAND));
    for (int s : CRASH_SIGNALS)
    {
        ::sigaction(s, &action, nullptr);
    }
    // Only the first install saves the old terminate handler. A repeated one would save
    // on_terminate itself, and uninstall would then put that back.
    if (!g_installed.exchange(true))
    {
        g_previous_terminate = std::set_terminate(on_terminate);
    }
    return true;
}

// Does nothing unless installed. The signals go back to the system's default action, not to
// handlers set before install, and the side path stays set, so write_side_file still works
// afterwards.
void CrashHandler::uninstall()
{
    if (!g_installed.exchange(false))
    {
        return;
    }
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : CRASH_SIGNALS)
    {
        ::sigaction(s, &action, nullptr);
    }
    std::set_terminate(g_previous_terminate);
}

bool CrashHandler::installed() { return g_installed.load(); }

void CrashHandler::set_header(std::string_view text) { g_header.set(text); }

void CrashHandler::set_context(std::string_view text) { g_context.set(text); }

// Builds the table ahead of time because walking the modules allocates, which the handler must not
// do. A library loaded after the last call is absent from the table, and collect then finds no
// module for its frames.
void CrashHandler::refresh_modules()
{
    std::string table;
    ::dl_iterate_phdr(add_module, &table);
    if (table.size() > MODULE_BYTES)
    {
        // Cuts after the last line break that fits, so no half line remains. With a limit of 10
        // and breaks at 6 and 13, 7 bytes stay; with no break in range, npos + 1 wraps to 0 and
        // the table is empty.
        table.resize(table.rfind('\n', MODULE_BYTES - 1) + 1);
    }
    g_modules.set(table);
}

void CrashHandler::write_side_file(int signal, std::string_view reason)
{
    if (g_side_path[0] == '\0')
    {
        return;
    }
    write_side(signal, reason.data(), reason.size());
}

// Must stay a real call: if it were inlined, the return address read below would belong to another
// function. skip drops further callers, so 1 starts at the caller's caller, and a negative skip
// counts as 0.
[[gnu::noinline]] std::vector<CrashFrame> CrashHandler::current_stack(int skip, bool symbolise_frames)
{
    void* raw[MAX_FRAMES];
    const int n = ::backtrace(raw, static_cast<int>(MAX_FRAMES));
    // Takes a new module table instead of g_modules, so libraries loaded since the last refresh
    // are found too.
    std::string table;
    ::dl_iterate_phdr(add_module, &table);
    std::vector<Module> modules;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        std::string word;
        Module m;
        if (fields >> word >> std::hex >> m.load >> m.lo >> m.hi)
        {
            // Drops the one space before the path; getline then keeps any spaces inside it.
            fields.get();
            std::getline(fields, m.path);
            modules.push_back(m);
        }
    }
    // Start at the caller's frame: found by our own return address, since sanitizer builds wrap backtrace
    // in frames of their own.
    int first = 1;
    void* const caller = __builtin_return_address(0);
    for (int i = 0; i < n; ++i)
    {
        if (raw[i] == caller)
        {
            first = i;
            break;
        }
    }
    std::vector<CrashFrame> frames;
    for (int i = first + std::max(skip, 0); i < n; ++i)
    {
        CrashFrame f;
        f.address = reinterpret_cast<std::uintptr_t>(raw[i]);
        for (const Module& m : modules)
        {
            if (f.address >= m.lo && f.address < m.hi)
            {
                f.module = m.path;
                // With load 0x7000, address 0x7f10 gives offset 0xf10, the form symbolise passes
                // on.
                f.offset = f.address - m.load;
                break;
            }
        }
        frames.push_back(f);
    }
    if (symbolise_frames)
    {
        symbolise(frames);
    }
    return frames;
}

// Reads the side file and removes it, whether or not it could be read, so one crash is reported
// once. Returns nullopt when there is no file or no usable record.
std::optional<CrashRecord> CrashHandler::collect(const std::filesystem::path& side_file,
                                                 bool symbolise_frames)
{
    std::error_code ec;
    const std::filesystem::file_status kind = std::filesystem::status(side_file, ec);
    if (!std::filesystem::exists(kind))
    {
        return std::nullopt;
    }
    // A pipe or device in its place would block or never end; it was never ours, so it goes.
    if (!std::filesystem::is_regular_file(kind))
    {
        std::filesystem::remove(side_file, ec);
        Log::error("Something other than a file stood where the crash side file goes; it was removed: " +
                   side_file.string());
        return std::nullopt;
    }
    std::ifstream in(side_file, std::ios::binary);
    std::string magic;
    std::string word;
    CrashRecord record;
    std::string modules;
    // The chain stops at the first part that does not match, and on success leaves the stream
    // right before the frames.
    const bool ok = in && std::getline(in, magic) && magic == "razebrook-crash 1" &&
                    (in >> word >> record.signal) && word == "signal" && in.get() == '\n' &&
                    read_block(in, "reason", record.reason) && read_block(in, "header", record.header) &&
                    read_block(in, "context", record.context) && read_block(in, "modules", modules);
    std::vector<Module> table;
    std::istringstream mods(modules);
    for (std::string line; std::getline(mods, line);)
    {
        std::istringstream fields(line);
        Module m;
        if (fields >> word >> std::hex >> m.load >> m.lo >> m.hi && word == "module")
        {
            fields.get();
            std::getline(fields, m.path);
            table.push_back(m);
        }
    }
    // The handler writes at most MAX_FRAMES; anything past that is damage and is not read.
    while (ok && record.frames.size() < MAX_FRAMES && in >> word && word == "frame")
    {
        // The loop ends at the "end" line or where the text stops, so a record cut off among its
        // frames still counts.
        CrashFrame f;
        in >> std::hex >> f.address >> std::dec;
        for (const Module& m : table)
        {
            if (f.address >= m.lo && f.address < m.hi)
            {
                f.module = m.path;
                f.offset = f.address - m.load;
                break;
            }
        }
        record.frames.push_back(f);
    }
    in.close();
    std::filesystem::remove(side_file, ec);
    // Tested only after the removal, so a damaged file is not reported again at the next start.
    if (!ok)
    {
        Log::error("A crash side file was found but could not be read; it was removed: " +
                   side_file.string());
        return std::nullopt;
    }
    // The first frames are the handler itself and the signal trampoline; the crash site follows them.
    if (symbolise_frames)
    {
        // Running a tool is possible here because this is ordinary code in a later process, not
        // the handler.
        symbolise(record.frames);
    }
    return record;
}

} // namespace razebrook
