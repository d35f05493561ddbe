// SPDX-License-Identifier: GPL-3.0-or-later
// Divides the screen of a virtual X display into monitors, as `xrandr --setmonitor` would:
// Xvfb's own Xinerama stacks all its screens at 0,0, so the end-to-end runs make their
// monitors this way. Each argument is one monitor, WIDTHxHEIGHT+LEFT+TOP; the first takes over
// the screen's one output, so that no monitor of the whole screen stays beside them.
//
// The requests are written by hand (RandR 1.5 SetMonitor): the display's client library is
// there, its RandR headers need not be.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint8_t queryVersion = 0;
constexpr std::uint8_t getScreenResourcesCurrent = 25;
constexpr std::uint8_t setMonitor = 43;

struct Monitor {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
using Reply = std::unique_ptr<std::uint8_t, FreeReply>;

bool parse(const char *text, Monitor &monitor)
{
    char rest = 0;
    return std::sscanf(text, "%dx%d+%d+%d%c", &monitor.width, &monitor.height, &monitor.left, &monitor.top, &rest) ==
               4 &&
           monitor.width > 0 && monitor.height > 0;
}

// Sends one RandR request made of 32-bit words after the 4-byte header; returns its sequence.
unsigned int send(xcb_connection_t *connection, std::uint8_t major, std::uint8_t minor, std::vector<std::uint32_t> body,
                  bool wantsReply)
{
    std::vector<std::uint8_t> request(4 + body.size() * 4);
    const auto words = static_cast<std::uint16_t>(request.size() / 4);
    request[0] = major;
    request[1] = minor;
    std::memcpy(request.data() + 2, &words, 2);
    std::memcpy(request.data() + 4, body.data(), body.size() * 4);
    iovec parts[] = {{request.data(), request.size()}};
    xcb_protocol_request_t protocol{1, nullptr, 0, wantsReply ? std::uint8_t{0} : std::uint8_t{1}};
    const int flags = XCB_REQUEST_RAW | (wantsReply ? 0 : XCB_REQUEST_CHECKED);
    return xcb_send_request(connection, flags, parts, &protocol);
}

Reply waitForReply(xcb_connection_t *connection, unsigned int sequence)
{
    xcb_generic_error_t *error = nullptr;
    Reply reply(static_cast<std::uint8_t *>(xcb_wait_for_reply(connection, sequence, &error)));
    std::free(error);
    return reply;
}

std::uint32_t pack(int low, int high)
{
    return (static_cast<std::uint32_t>(high) << 16) | (static_cast<std::uint32_t>(low) & 0xFFFF);
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<Monitor> monitors;
    for (int i = 1; i < argc; ++i) {
        Monitor monitor;
        if (!parse(argv[i], monitor)) {
            std::fprintf(stderr, "usage: %s WIDTHxHEIGHT+LEFT+TOP...\n", argv[0]);
            return 2;
        }
        monitors.push_back(monitor);
    }
    if (monitors.empty()) {
        std::fprintf(stderr, "usage: %s WIDTHxHEIGHT+LEFT+TOP...\n", argv[0]);
        return 2;
    }

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char extension[] = "RANDR";
    const std::unique_ptr<xcb_query_extension_reply_t, FreeReply> randr(xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof extension - 1, extension), nullptr));
    if (!randr || !randr->present) {
        std::fprintf(stderr, "the display has no RandR\n");
        return 1;
    }
    const std::uint8_t major = randr->major_opcode;

    const Reply version = waitForReply(connection, send(connection, major, queryVersion, {1, 5}, true));
    std::uint32_t versionMajor = 0;
    std::uint32_t versionMinor = 0;
    if (version) {
        std::memcpy(&versionMajor, version.get() + 8, 4);
        std::memcpy(&versionMinor, version.get() + 12, 4);
    }
    if (versionMajor < 1 || (versionMajor == 1 && versionMinor < 5)) {
        std::fprintf(stderr, "the display's RandR has no monitors\n");
        return 1;
    }

    // The reply lists the CRTCs from byte 32 on, then the outputs.
    const Reply resources = waitForReply(connection, send(connection, major, getScreenResourcesCurrent, {root}, true));
    if (!resources) {
        std::fprintf(stderr, "no screen resources\n");
        return 1;
    }
    std::uint16_t crtcs = 0;
    std::uint16_t outputs = 0;
    std::memcpy(&crtcs, resources.get() + 16, 2);
    std::memcpy(&outputs, resources.get() + 18, 2);
    std::uint32_t output = 0;
    if (outputs > 0)
        std::memcpy(&output, resources.get() + 32 + 4 * crtcs, 4);

    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const Monitor &monitor = monitors[i];
        const std::string name = "E2E-" + std::to_string(i + 1);
        const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.c_str()), nullptr));
        const bool withOutput = i == 0 && output != 0;
        // Name; primary (byte), automatic (byte, no), output count; position; size; size in
        // millimetres at 96 pixels per inch; the outputs.
        std::vector<std::uint32_t> body{root,
                                        atom ? atom->atom : 0,
                                        pack(i == 0 ? 1 : 0, withOutput ? 1 : 0),
                                        pack(monitor.left, monitor.top),
                                        pack(monitor.width, monitor.height),
                                        static_cast<std::uint32_t>(monitor.width * 254 / 960),
                                        static_cast<std::uint32_t>(monitor.height * 254 / 960)};
        if (withOutput)
            body.push_back(output);
        xcb_generic_error_t *error = xcb_request_check(connection, {send(connection, major, setMonitor, body, false)});
        if (error) {
            std::fprintf(stderr, "the display refused monitor %s (error %d)\n", argv[i + 1], error->error_code);
            std::free(error);
            return 1;
        }
    }
    xcb_disconnect(connection);
    return 0;
}
