/*
 * Gives each severity the lowercase word scripts read, naming anything that is neither an error
 * nor a warning "info", and tells whether a list of findings holds any error.
 */
#include "check/finding.h"

#include <algorithm>

namespace check {

QString severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return QStringLiteral("error");
    case Severity::Warning:
        return QStringLiteral("warning");
    case Severity::Info:
        break;
    }
    return QStringLiteral("info");
}

bool hasError(const QList<Finding> &findings)
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding &f) { return f.severity == Severity::Error; });
}

} // namespace check
