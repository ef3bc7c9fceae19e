// Start-up time and peak memory of desktop programs, side by side. Runs on an X
// display with no window manager and acts as a minimal one itself: it starts each
// program, maps the first window the program asks to map, and then pings that
// window twice through _NET_WM_PING. The second answer means the program has shown
// its window and come back to an idle event loop; the time from the start to
// that answer and the program's peak resident memory (VmHWM) are recorded.
//
// Usage: startup_bench ROUNDS PROGRAM...   One warm-up round, then ROUNDS rounds;
// prints each program's medians and their ratios to the first program, the floor.
#include <xcb/xcb.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One measurement: the milliseconds from just before fork to the second ping answer, and the VmHWM
// value in kilobytes, or 0 if it could not be read.
struct Sample {
    double milliseconds = 0.0;
    long peakKilobytes = 0;
};

class Display {
public:
    // Only one client per display may select SubstructureRedirect on the root, so a failed checked
    // request means another client holds it. Once this succeeds, map requests of new top-level
    // windows come here instead of being carried out.
    Display()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection) != 0) {
            throw std::runtime_error("cannot connect to the X display");
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const xcb_void_cookie_t cookie =
            xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            std::free(error);
            throw std::runtime_error("another window manager runs on this display");
        }
        // The atoms are interned only after the redirect succeeds; a missing reply leaves an atom
        // at XCB_ATOM_NONE.
        m_protocols = Atom("WM_PROTOCOLS");
        m_ping = Atom("_NET_WM_PING");
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Waits for the next event, or returns null once the deadline has passed.
    xcb_generic_event_t* NextEvent(Clock::time_point deadline)
    {
        // Queued events are drained first; the socket is polled only when the queue is empty. The
        // time left is truncated to milliseconds, so a deadline under 1 ms away counts as passed.
        // The poll result is ignored: a timeout or an interrupt just loops back to the deadline
        // check.
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                return event;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(m_connection) != 0) {
                return nullptr;
            }
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&descriptor, 1, static_cast<int>(left.count()));
        }
    }

    // Carries out a redirected map request and flushes, so the server gets it before the next
    // wait.
    void Map(xcb_window_t window)
    {
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
    }

    // The message carries the ping atom, the serial and the window in data32[0..2]. Sent with an
    // empty event mask to the window itself, it goes to the client that created that window.
    void Ping(xcb_window_t window, uint32_t serial)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_protocols;
        message.data.data32[0] = m_ping;
        message.data.data32[1] = serial;
        message.data.data32[2] = window;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

    // The answer to a ping comes back to the root window with the serial it carried.
    bool IsPingAnswer(const xcb_generic_event_t& event, uint32_t serial) const
    {
        // The top bit of response_type marks events delivered through SendEvent, and the client's
        // answer is such an event, so the bit is masked off before comparing.
        if ((event.response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        return message.window == m_root && message.type == m_protocols && message.data.data32[0] == m_ping &&
               message.data.data32[1] == serial;
    }

private:
    xcb_atom_t Atom(std::string_view name)
    {
        const auto cookie = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(name.size()), name.data());
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
        // A missing reply gives XCB_ATOM_NONE, and freeing a null reply does nothing.
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_ping = XCB_ATOM_NONE;
};

// Takes the number after "VmHWM:"; for example, "VmHWM:   12345 kB" gives 12345. It returns 0 when
// the file cannot be read or has no such line, so it must run before the process is reaped.
long PeakKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            const auto digits = line.find_first_of("0123456789");
            long kilobytes = 0;
            std::from_chars(line.data() + digits, line.data() + line.size(), kilobytes);
            return kilobytes;
        }
    }
    return 0;
}

// The child runs the program with only its path as argv[0] and no other arguments. If exec fails,
// the child leaves with _exit(127), which skips the parent's atexit handlers and stream buffers.
pid_t Start(const std::string& program)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waiting after SIGKILL reaps the child, so no zombie is left when the next program starts.
void Stop(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::optional<Sample> Measure(Display& display, const std::string& program, uint32_t& serial)
{
    // The clock starts before fork, so the time includes creating the process.
    const Clock::time_point start = Clock::now();
    const pid_t pid = Start(program);
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    xcb_window_t window = 0;
    int answers = 0;
    std::optional<Sample> sample;
    // The loop ends at the 20-second deadline, on a broken connection, or once a sample is taken.
    while (xcb_generic_event_t* event = display.NextEvent(deadline)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_REQUEST) {
            const auto& request = reinterpret_cast<const xcb_map_request_event_t&>(*event);
            display.Map(request.window);
            // Every map request is granted, so extra windows do not block the program, but only
            // the first window is pinged.
            if (window == 0) {
                window = request.window;
                display.Ping(window, ++serial);
            }
        } else if (window != 0 && display.IsPingAnswer(*event, serial)) {
            // The serial grows with every ping, and IsPingAnswer matches only the latest one, so a
            // late answer to an earlier ping is not counted.
            if (++answers < 2) {
                display.Ping(window, ++serial);
            } else {
                const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
                // Peak memory is read while the process is still alive, before Stop reaps it.
                sample = Sample{elapsed.count(), PeakKilobytes(pid)};
            }
        }
        // Events from xcb are heap-allocated and must be freed before the loop can break.
        std::free(event);
        if (sample) {
            break;
        }
    }
    // The program is killed whether or not it answered; on a timeout the result is empty.
    Stop(pid);
    return sample;
}

// Fixed notation with the given decimals; for example, 1234.56 with 1 decimal gives "1234.6".
std::string Fixed(double value, int decimals)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

// Right-aligns text in the width; for example, Column("ab", 5) gives "   ab". Text that already
// fills the width gets one trailing space instead, so columns stay apart.
std::string Column(std::string text, std::size_t width)
{
    return text.size() >= width ? text + ' ' : std::string(width - text.size(), ' ') + text;
}

// Sorts a copy. For example, {3, 1, 2} gives 2, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5. The
// vector must not be empty, which rounds ≥ 1 ensures.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 0;
    // ROUNDS must begin with an integer of at least 1, and at least one program must follow;
    // otherwise exit status 2.
    if (argc < 3 || std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), rounds).ec !=
                        std::errc() || rounds < 1) {
        std::cerr << "usage: startup_bench ROUNDS PROGRAM...\n";
        return 2;
    }
    const std::vector<std::string> programs(argv + 2, argv + argc);
    try {
        Display display;
        // One serial is shared across all measurements, so every ping in the whole run carries a
        // distinct serial.
        uint32_t serial = 0;
        std::vector<std::vector<double>> times(programs.size());
        std::vector<std::vector<double>> peaks(programs.size());
        // Round 0 is the warm-up: every program runs, but its samples are dropped, so the loop
        // makes rounds + 1 passes.
        for (int round = 0; round <= rounds; ++round) {
            for (std::size_t index = 0; index < programs.size(); ++index) {
                const std::optional<Sample> sample = Measure(display, programs[index], serial);
                // A single program that shows no window within 20 s ends the whole benchmark with
                // status 1.
                if (!sample) {
                    std::cerr << programs[index] << " showed no window\n";
                    return 1;
                }
                if (round > 0) {
                    times[index].push_back(sample->milliseconds);
                    peaks[index].push_back(static_cast<double>(sample->peakKilobytes));
                }
            }
        }
        std::cout << "median of " << argv[1] << " rounds" << Column("start ms", 14) << Column("peak KiB", 12)
                  << Column("time x", 9) << Column("memory x", 10) << '\n';
        // The first program is the floor, and each ratio divides by its medians; for example, 300
        // ms against a 150 ms floor prints 2.00.
        const double floorTime = Median(times[0]);
        const double floorPeak = Median(peaks[0]);
        for (std::size_t index = 0; index < programs.size(); ++index) {
            const double time = Median(times[index]);
            const double peak = Median(peaks[index]);
            // Each program's name goes on its own line, and its numbers on the next line behind 16
            // spaces, under the header columns.
            std::cout << programs[index] << '\n'
                      << std::string(16, ' ') << Column(Fixed(time, 1), 14) << Column(Fixed(peak, 0), 12)
                      << Column(Fixed(time / floorTime, 2), 9) << Column(Fixed(peak / floorPeak, 2), 10) << '\n';
        }
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
        return 1;
    }
    return 0;
}
