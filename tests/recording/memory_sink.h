// An AVI sink in memory for tests: it can refuse bytes past a size (a full
// volume), fail one chosen call, keep a copy of the file after each call so
// that every state a crash could leave behind can be checked, and stop taking
// bytes (as if the process died) once the file is in a chosen state.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "recording/avi_sink.h"

namespace zvp::recording::testing {

class MemorySink final : public AviSink {
public:
    std::vector<std::uint8_t> file;
    std::vector<std::vector<std::uint8_t>> states;  // after each call, when keepStates
    bool keepStates = false;
    std::uint64_t sizeLimit = ~std::uint64_t{0};
    int failCall = -1;  // this call (counted from 0) fails, after landing half its bytes
    int calls = 0;
    // Once this says yes of the file, later calls change nothing.
    std::function<bool(const std::vector<std::uint8_t>&)> dieWhen;
    bool died = false;

    bool WriteAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) override {
        const bool failNow = calls++ == failCall;
        if (died) {
            return true;
        }
        const std::uint64_t room = offset >= sizeLimit ? 0 : sizeLimit - offset;
        std::size_t landed = static_cast<std::size_t>(std::min<std::uint64_t>(size, room));
        if (failNow) {
            landed /= 2;
        }
        if (landed > 0) {
            if (file.size() < offset + landed) {
                file.resize(offset + landed);
            }
            std::memcpy(file.data() + offset, data, landed);
        }
        Keep();
        return !failNow && landed == size;
    }
    bool Truncate(std::uint64_t size) override {
        ++calls;
        if (died) {
            return true;
        }
        file.resize(size);
        Keep();
        return true;
    }

private:
    void Keep() {
        died = dieWhen && dieWhen(file);
        if (keepStates) {
            states.push_back(file);
        }
    }
};

}  // namespace zvp::recording::testing
