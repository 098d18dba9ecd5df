// IPv4 and IPv6 addresses as URL hosts write them.
//
// IPv4 hosts accept the forms of the classic address parsers: one to four
// parts, each decimal, octal (leading "0") or hexadecimal ("0x"), the last
// part filling the remaining bytes ("0x7f.1" is 127.0.0.1). IPv6 hosts
// accept "::" compression and a dotted IPv4 tail, and serialise in the
// shortest form: lower-case hexadecimal, the first longest run of two or more
// zero pieces compressed.
//
//   parse_ipv4("0x7f.1")             // 0x7f000001
//   serialize_ipv6(*parse_ipv6("1:0:0:0:0:0:0:1"))   // "1::1"
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marrowin {

using Ipv6Address = std::array<std::uint16_t, 8>;

// Whether a domain's last label (ignoring one trailing dot) is a number,
// which makes the whole domain an IPv4 address or nothing.
bool ends_in_number(std::string_view domain);

std::optional<std::uint32_t> parse_ipv4(std::string_view text);
// `text` is the address without its brackets.
std::optional<Ipv6Address> parse_ipv6(std::string_view text);

std::string serialize_ipv4(std::uint32_t address);
// Without brackets.
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace marrowin
