#include "docs/pdf_text.h"

namespace marrowin {

Result<std::string, std::string> read_pdf_text(std::string_view pdf) {
  static ServiceOnFirstUse<PdfTextReader> module{kPdfTextModule};
  PdfTextReader* reader = TRY(module.get());
  return reader->read(pdf);
}

std::string pdf_text(std::string_view pdf) {
  auto text = read_pdf_text(pdf);
  return text ? std::move(*text) : std::string();
}

}  // namespace marrowin
