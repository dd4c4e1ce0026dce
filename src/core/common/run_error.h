#pragma once

#include <stdexcept>
#include <string>

namespace vistrel {

// A file operation of a run failed. Carries the file and the system's reason so that
// every host can name both; what() is the full sentence for the user.
class RunError : public std::runtime_error {
public:
    RunError(const std::string& message, std::string file, std::string reason, int errorNumber = 0)
        : std::runtime_error(message), m_file(std::move(file)), m_reason(std::move(reason)),
          m_errorNumber(errorNumber) {}

    const std::string& file() const { return m_file; }
    const std::string& reason() const { return m_reason; }
    int errorNumber() const { return m_errorNumber; }

private:
    std::string m_file;
    std::string m_reason;
    int m_errorNumber;
};

// The host asked the run to stop; like a failure, it leaves the gallery as it was.
class RunStopped : public std::runtime_error {
public:
    RunStopped() : std::runtime_error("The run was stopped; the gallery is as it was.") {}
};

// The settings do not allow a run to start; nothing has been touched.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vistrel
