// The plain text of a PDF, as Poppler reads it. Poppler and the libraries it
// brings (NSS, image codecs, font libraries) are loaded with the first PDF
// read, from a module among the program's files, so a command that reads no
// PDF never maps them.
//
//   auto text = read_pdf_text(bytes);
//   if (!text) return Err{"Couldn't read that PDF: " + text.error()};
#pragma once

#include <string>
#include <string_view>

#include "core/base/program_module.h"
#include "core/base/result.h"

namespace marrowin {

// Plain text of every page, in order, or why the bytes do not read as a PDF.
Result<std::string, std::string> read_pdf_text(std::string_view pdf);

// The same text; empty when the bytes do not read as a PDF.
std::string pdf_text(std::string_view pdf);

class PdfTextReader {
 public:
  virtual ~PdfTextReader() = default;
  virtual Result<std::string, std::string> read(std::string_view pdf) = 0;
};

// The module that holds the Poppler reader.
inline constexpr ServiceModule<PdfTextReader> kPdfTextModule{"marrowin_pdf_text.so"};

}  // namespace marrowin
