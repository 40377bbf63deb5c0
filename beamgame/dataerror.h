// The error raised when a data file beside the program is missing or malformed.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvex {

// Carries a message that names the file and what is wrong with it; GameMain reports it and exits.
class TDataError : public std::runtime_error {
public:
    explicit TDataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quorvex
