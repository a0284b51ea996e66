#pragma once

#include <string>
#include <string_view>

#include "engine/ui/translator.h"

class Input;
class Os;

// Which buttons the legends name: the pad's, the keyboard's or the touch layer's.
enum class KeyPlatform { PAD, KBD, TOUCH };

// Rewrites the pad legends of on-screen hints ("A = sari") for keyboard or touch play.
class Keys {
public:
    // TOUCH when the touch layer is on; KBD on a desktop system without a pad; else PAD.
    [[nodiscard]] static KeyPlatform platform(std::string_view os_name, int pad_count, bool touch_on);
    [[nodiscard]] static KeyPlatform platform(const Os& os, const Input& input, bool touch_on);

    // The hint with its legends rewritten for `platform`; `tr` is applied to the whole text once
    // more and to every table word.
    [[nodiscard]] static std::string t(std::string_view text, KeyPlatform platform,
                                       const Translator& tr = PASS_THROUGH_TRANSLATOR);
};
