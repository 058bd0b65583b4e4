#include "driver/sbplcommands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace driver {
namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kEsc = 0x1b;

// `value` with `digits` digits and leading zeros.
std::string digits(int value, int count)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", count, std::clamp(value, 0, 999999));
    return text;
}

std::string signedDigits(int value)
{
    return (value < 0 ? "-" : "+") + digits(std::min(std::abs(value), kMaxReferenceOffset), 4);
}

std::string command(const char *name)
{
    return std::string(1, kEsc) + name;
}

} // namespace

LabelCommands::LabelCommands(int lengthDots, int widthDots, const LabelOptions &options)
{
    m_body += kStx;
    m_body += command("A");
    // Label size: ESC A1, length along the feed, then width across the head.
    m_body += command("A1") + digits(lengthDots, 4) + digits(widthDots, 4);
    // Print darkness and speed are kept by the printer until changed, so
    // they are sent only when the queue asks for them.
    if (options.darkness > 0)
        m_body += command("#E") + std::to_string(options.darkness);
    if (options.speed > 0)
        m_body += command("CS") + std::to_string(options.speed);
    // Base reference point: the printer keeps it too, so it is always sent
    // and the queue alone decides where the picture lands.
    m_body += command("A3") + "H" + signedDigits(options.referenceH) + "V" + signedDigits(options.referenceV);
}

void LabelCommands::addPicture(int across, int down, int widthBytes, int heightBlocks, std::span<const std::uint8_t> rows)
{
    // Vertical and horizontal print position, then binary graphics.
    m_body += command("V") + digits(down, 4);
    m_body += command("H") + digits(across, 4);
    m_body += command("GB") + digits(widthBytes, 3) + digits(heightBlocks, 3);
    m_body.append(reinterpret_cast<const char *>(rows.data()), rows.size());
}

std::string labelEnd(int quantity)
{
    // Print quantity, end of the label, end of the data.
    return command("Q") + std::to_string(std::clamp(quantity, 1, kMaxQuantity)) + command("Z") + kEtx;
}

} // namespace driver
