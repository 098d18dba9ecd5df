#include "sources/text/entities.h"

#include <cstring>

#include "core/base/utf8.h"
#include "sources/text/byte_scan.h"
#include "sources/text/entity_parts.h"

namespace marrowin {
namespace {

constexpr std::string_view kAmp = "&amp;";

// Decodes `source` to the end of `out`. "&amp;" is decoded last, over what
// the other steps give, also where they made it: "&#38;amp;" decodes to
// "&amp;" and then to "&".
class Decoder {
 public:
  Decoder(std::string_view source, std::string& out) : source_(source), out_(out) {}

  void run() {
    using namespace byte_scan;
    const std::size_t start = out_.size();
    // Room for whole words copied past the end of the last stretch.
    out_.resize(start + source_.size() + sizeof(Word));
    dest_ = out_.data();
    write_ = start;
    std::size_t read = 0;
    while (read < source_.size()) {
      // Only a partly seen "&amp;" needs a look at the text between entities.
      while (amp_matched_ > 0 && read < source_.size() && source_[read] != '&')
        put(source_[read++]);
      read = copy_until_ampersand(read);
      if (read < source_.size())
        read += decode_at(read);
    }
    out_.resize(write_);
  }

 private:
  // Copies the text up to the next "&" a word at a time; returns where it is.
  std::size_t copy_until_ampersand(std::size_t read) {
    using namespace byte_scan;
    while (read + sizeof(Word) <= source_.size()) {
      const Word word = load(source_.data() + read);
      std::memcpy(dest_ + write_, &word, sizeof word);
      if (const Word amps = equal_to(word, '&')) {
        const std::size_t plain = first_marked(amps);
        write_ += plain;
        return read + plain;
      }
      write_ += sizeof word;
      read += sizeof word;
    }
    while (read < source_.size() && source_[read] != '&')
      dest_[write_++] = source_[read++];
    return read;
  }

  // Decodes what starts at the "&" at `at`; returns the bytes read.
  std::size_t decode_at(std::size_t at) {
    const std::string_view rest = source_.substr(at);
    if (const auto entity = named_entity_at(rest)) {
      for (const char c : entity->text)
        put(c);
      return entity->name.size();
    }
    if (rest.size() > 1 && rest[1] == '#') {
      if (const auto reference = numeric_reference_at(rest)) {
        if (reference->value) {
          std::string character;
          append_utf8(character, *reference->value);
          for (const char c : character)
            put(c);
        }
        return reference->length;
      }
    }
    // What the last step makes of an "&amp;" that stands as it is.
    if (rest.starts_with(kAmp)) {
      amp_matched_ = 0;
      dest_[write_++] = '&';
      return kAmp.size();
    }
    put('&');
    return 1;
  }

  // Writes one byte of the text before its last step, "&amp;" -> "&".
  void put(char c) {
    dest_[write_++] = c;
    if (c == kAmp[amp_matched_]) {
      if (++amp_matched_ == kAmp.size()) {
        write_ -= kAmp.size() - 1;  // keeps the "&"
        amp_matched_ = 0;
      }
      return;
    }
    // "&amp;" overlaps itself nowhere: a broken match restarts only at "&".
    amp_matched_ = c == '&' ? 1 : 0;
  }

  std::string_view source_;
  std::string& out_;
  char* dest_ = nullptr;
  std::size_t write_ = 0;
  std::size_t amp_matched_ = 0;
};

}  // namespace

void append_decoded_entities(std::string& out, std::string_view text) {
  Decoder(text, out).run();
}

std::string decode_entities(std::string text) {
  // Every entity starts with "&": most descriptions have none to decode.
  if (text.find('&') == std::string::npos)
    return text;
  std::string decoded;
  append_decoded_entities(decoded, text);
  return decoded;
}

}  // namespace marrowin
