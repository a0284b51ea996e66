#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// The claim of an object on the answers it waits for (HTTP replies, timers): a callback bound
// through the handle runs only while the handle lives and has not been cancelled since, so an
// answer that comes after its asker has gone finds nothing to call. Move-only.
class AnswerHandle {
public:
    AnswerHandle() = default;
    AnswerHandle(AnswerHandle&&) noexcept = default;
    AnswerHandle& operator=(AnswerHandle&& other) noexcept {
        _token = std::move(other._token);
        return *this;
    }
    AnswerHandle(const AnswerHandle&) = delete;
    AnswerHandle& operator=(const AnswerHandle&) = delete;
    ~AnswerHandle() = default;

    // `f` as a callback that does nothing once this handle is cancelled or gone.
    template <class... A>
    std::function<void(A...)> bind(std::type_identity_t<std::function<void(A...)>> f) {
        if (!_token) _token = std::make_shared<char>(0);
        return [weak = std::weak_ptr<char>(_token), f = std::move(f)](A... args) {
            if (!weak.expired()) f(std::forward<A>(args)...);
        };
    }
    // Drops every callback bound so far; later binds start a new claim.
    void cancel() { _token.reset(); }
    [[nodiscard]] bool is_waiting() const { return _token != nullptr; }

private:
    std::shared_ptr<char> _token;
};
