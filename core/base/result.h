// Result<T, E>: a value or the error of the layer that produced it.
//
// Failures we expect (bad input, a refused host, a missing row) travel as
// values, never as exceptions. Each layer has its own error type; callers
// propagate with TRY, which returns the error early and yields the value:
//
//   Result<Job, DbError> load(Db& db, int64_t id) {
//     auto row = TRY(fetch_row(db, id));
//     return Job{row};
//   }
#pragma once

#include <type_traits>
#include <utility>
#include <variant>

namespace marrowin {

// Reading the value of a failure, or the error of a success, is a
// programmer's mistake that no input can cause: it stops the program with
// the message on stderr, in every build type, rather than reading a variant
// that holds the other alternative.
[[noreturn]] void fail_result_access(const char* message);

namespace result_detail {
inline constexpr const char* kValueOfFailure = "Result: the value of a failure was read";
inline constexpr const char* kErrorOfSuccess = "Result: the error of a success was read";
}  // namespace result_detail

// Wraps an error so that a Result can be built from it unambiguously, also
// when T and E are the same type.
template <class E>
struct Err {
  E error;
};
template <class E>
Err(E) -> Err<E>;

template <class T, class E>
class [[nodiscard]] Result {
 public:
  using value_type = T;
  using error_type = E;

  template <class U = T>
  requires std::is_constructible_v<T, U&&> Result(U&& value)
      : storage_(std::in_place_index<0>, std::forward<U>(value)) {}
  template <class F>
  requires std::is_constructible_v<E, F&&> Result(Err<F> err)
      : storage_(std::in_place_index<1>, std::move(err.error)) {}

  bool has_value() const { return storage_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { return checked_value(); }
  const T& value() const& { return const_cast<Result*>(this)->checked_value(); }
  T&& value() && { return std::move(checked_value()); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(checked_value()); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { return checked_error(); }
  const E& error() const& { return const_cast<Result*>(this)->checked_error(); }
  E&& error() && { return std::move(checked_error()); }

  // Used by TRY: hands the value or the error over.
  T release_value() { return std::move(checked_value()); }
  E release_error() { return std::move(checked_error()); }

 private:
  T& checked_value() {
    if (!has_value())
      fail_result_access(result_detail::kValueOfFailure);
    return *std::get_if<0>(&storage_);
  }
  E& checked_error() {
    if (has_value())
      fail_result_access(result_detail::kErrorOfSuccess);
    return *std::get_if<1>(&storage_);
  }

  std::variant<T, E> storage_;
};

// Result<void, E>: success carries nothing.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  Result() = default;
  template <class F>
  requires std::is_constructible_v<E, F&&> Result(Err<F> err)
      : error_(std::move(err.error)), failed_(true) {}

  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }
  const E& error() const& {
    check_failed();
    return error_;
  }
  E&& error() && {
    check_failed();
    return std::move(error_);
  }
  void release_value() {}
  E release_error() {
    check_failed();
    return std::move(error_);
  }

 private:
  void check_failed() const {
    if (!failed_)
      fail_result_access(result_detail::kErrorOfSuccess);
  }

  E error_{};
  bool failed_ = false;
};

}  // namespace marrowin

// Evaluates a Result; on failure returns its error from the enclosing
// function (converted to that function's Result), else yields the value.
#define TRY(expression)                                    \
  ({                                                       \
    auto&& _try_result = (expression);                     \
    if (!_try_result.has_value())                          \
      return ::marrowin::Err{_try_result.release_error()}; \
    _try_result.release_value();                           \
  })
