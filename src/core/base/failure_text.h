#pragma once

#include <QString>
#include <exception>

namespace holdara {

// What a caught failure says to the user: an Error's description, a standard
// exception's what(), "Unknown error." for anything else.
QString failureDescription(std::exception_ptr failure);

// Why a caught failure happened, for a log line: an Error's logText(), a
// standard exception's what(), a fixed text for anything else.
QString failureLogText(std::exception_ptr failure);

// The same for the exception being handled; only inside a catch block.
QString currentFailureLogText();

}  // namespace holdara
