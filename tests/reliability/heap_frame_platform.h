// The headless platform with its two pages in a heap block of their own:
// drawing past the end of the last page then lands in AddressSanitizer's
// guard zone and is reported, where inside the platform object it would
// silently overwrite the platform's other members.
#pragma once

#include <memory>
#include <string_view>

#include "platform/headless/headless_platform.h"

namespace lex::test {

class HeapFramePlatform : public HeadlessPlatform {
public:
    HeapFramePlatform() = default;
    explicit HeapFramePlatform(std::string_view script) : HeadlessPlatform(script) {}

    Frame& frame() override { return *frame_; }

private:
    std::unique_ptr<Frame> frame_ = std::make_unique<Frame>();
};

}  // namespace lex::test
