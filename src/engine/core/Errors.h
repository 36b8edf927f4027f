// The engine's error kinds. Game code throws them where a fault is found; the engine catches
// them (and any std::exception) around every callback it makes, logs the message and goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NullReferenceError : public EngineError {
public:
    explicit NullReferenceError(
        const std::string& what = "Object reference not set to an instance of an object")
        : EngineError(what) {}
};

class ArgumentOutOfRangeError : public EngineError {
public:
    explicit ArgumentOutOfRangeError(const std::string& what = "Argument out of range")
        : EngineError(what) {}
};

class IndexOutOfRangeError : public EngineError {
public:
    explicit IndexOutOfRangeError(
        const std::string& what = "Index was outside the bounds of the array")
        : EngineError(what) {}
};

class KeyNotFoundError : public EngineError {
public:
    explicit KeyNotFoundError(const std::string& what = "The given key was not present")
        : EngineError(what) {}
};

class FormatError : public EngineError {
public:
    explicit FormatError(const std::string& what = "Input string was not in a correct format")
        : EngineError(what) {}
};

}  // namespace engine
