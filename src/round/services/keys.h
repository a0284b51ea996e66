#pragma once

#include <functional>
#include <string>
#include <string_view>

class Input;
class Os;

// Rewrites the pad legends of on-screen hints ("A = sari") for keyboard or touch play.
class Keys {
public:
    using Translate = std::function<std::string(std::string_view)>;

    // "touch" when the touch layer is on; "kbd" on a desktop system without a pad; else "pad".
    [[nodiscard]] static std::string_view platform(std::string_view os_name, int pad_count, bool touch_on);
    [[nodiscard]] static std::string_view platform(const Os& os, const Input& input, bool touch_on);

    // The hint with its legends rewritten for `platform`; `translate` (pass-through when empty)
    // is applied to the whole text once more and to every table word.
    [[nodiscard]] static std::string t(std::string_view text, std::string_view platform, const Translate& translate = {});
};
