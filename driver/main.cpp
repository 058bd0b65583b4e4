// rastertosbpl: the CUPS filter of SATO label printers. It reads CUPS raster
// (1 bit a dot, black 1) and writes SBPL, one label a page.
//
//   rastertosbpl job-id user title copies options [file]
//
// CUPS sets PPD to the queue's PPD, which gives the model's limits; the
// job's settings come in each page's header. Errors go to stderr as
// "ERROR:" lines, which CUPS shows in the queue's status.

#include "driver/filterrun.h"
#include "driver/modellimits.h"
#include "driver/rasterstream.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The only thing a signal changes: the job was cancelled.
volatile std::sig_atomic_t g_cancelled = 0;

void cancelJob(int)
{
    g_cancelled = 1;
}

// Standard output, which CUPS hands to the backend.
class StdoutSink final : public driver::LabelSink
{
public:
    bool send(std::string_view label, long long quantity) override
    {
        for (std::size_t done = 0; done < label.size();) {
            const ssize_t count = ::write(STDOUT_FILENO, label.data() + done, label.size() - done);
            if (count < 0 && errno == EINTR)
                continue; // a label is never cut short, not even by a cancel
            if (count <= 0)
                return false;
            done += static_cast<std::size_t>(count);
        }
        // The page log counts labels with their quantity.
        std::fprintf(stderr, "PAGE: %d %lld\n", ++m_labels, quantity);
        return true;
    }

private:
    int m_labels = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 6 || argc > 7) {
        std::fputs("Usage: rastertosbpl job-id user title copies options [file]\n", stderr);
        return 1;
    }
    int fd = STDIN_FILENO;
    if (argc == 7) {
        fd = ::open(argv[6], O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            std::fprintf(stderr, "ERROR: Cannot open the raster file: %s\n", std::strerror(errno));
            return 1;
        }
    }

    // No SA_RESTART: a read waiting for the next page returns when the job
    // is cancelled.
    struct sigaction action {};
    action.sa_handler = cancelJob;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const driver::ModelLimits limits = driver::readModelLimits(std::getenv("PPD"));
    const int copies = std::atoi(argv[4]);
    driver::FdSource source(fd, g_cancelled);
    driver::RasterStream raster(source);
    StdoutSink sink;
    const driver::FilterResult result = driver::runFilter(raster, limits, copies, sink, g_cancelled);
    if (fd != STDIN_FILENO)
        ::close(fd);
    if (!result.ok) {
        std::fprintf(stderr, "ERROR: %s\n", result.error.c_str());
        return 1;
    }
    if (result.cancelled)
        std::fputs("INFO: The job was cancelled.\n", stderr);
    return 0;
}
