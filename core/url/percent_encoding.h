// Percent-encoding and -decoding of URL components.
//
// Each part of a URL escapes its own set of ASCII characters; every byte of a
// non-ASCII character (above U+007E) is always escaped. The sets build on one
// another exactly as the URL rules define them:
//
//   std::string out;
//   append_percent_encoded(out, "a b/é", kPathSet);   // "a%20b/%C3%A9"
//   percent_decode("a%20b%zz");                        // "a b%zz"
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace marrowin {

// A set of ASCII characters to escape; bytes of 0x7F and above are always in.
class EncodeSet {
 public:
  constexpr bool contains(unsigned char c) const { return c >= 0x7F || escaped_[c]; }

  // This set and the given characters.
  constexpr EncodeSet with(std::string_view characters) const {
    EncodeSet result = *this;
    for (const char c : characters)
      result.escaped_[static_cast<unsigned char>(c)] = true;
    return result;
  }

  // The control characters U+0000 to U+001F and everything above U+007E.
  static constexpr EncodeSet c0_controls() {
    EncodeSet result;
    for (unsigned char c = 0; c < 0x20; ++c)
      result.escaped_[c] = true;
    return result;
  }

 private:
  std::array<bool, 0x80> escaped_{};
};

inline constexpr EncodeSet kC0ControlSet = EncodeSet::c0_controls();
inline constexpr EncodeSet kFragmentSet = kC0ControlSet.with(" \"<>`");
inline constexpr EncodeSet kQuerySet = kC0ControlSet.with(" \"#<>");
inline constexpr EncodeSet kSpecialQuerySet = kQuerySet.with("'");
inline constexpr EncodeSet kPathSet = kQuerySet.with("?^`{}");
inline constexpr EncodeSet kUserinfoSet = kPathSet.with("/:;=@[\\]|");
inline constexpr EncodeSet kComponentSet = kUserinfoSet.with("$%&+,");
// Leaves only ASCII letters, digits and "*-._" as they are.
inline constexpr EncodeSet kFormUrlencodedSet = kComponentSet.with("!'()~");

enum class SpaceAs { PercentTwenty, Plus };

// Appends `text` (UTF-8) with every byte of `set` written as "%" and two
// upper-case hexadecimal digits.
void append_percent_encoded(std::string& out, std::string_view text, const EncodeSet& set,
                            SpaceAs space = SpaceAs::PercentTwenty);

// Replaces every "%" followed by two hexadecimal digits with the byte they
// name; any other "%" stays as it is. The result may be ill-formed UTF-8.
std::string percent_decode(std::string_view text);

}  // namespace marrowin
