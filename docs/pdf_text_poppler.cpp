#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <memory>

#include "core/base/module_entry.h"
#include "docs/pdf_text.h"

namespace marrowin {
namespace {

// Poppler writes its complaints about broken PDFs to standard error, which
// the program keeps for its own output; an unreadable PDF already shows as
// an empty text.
void silence_poppler_diagnostics() {
  static const bool silenced = [] {
    poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
    return true;
  }();
  (void)silenced;
}

class PopplerTextReader final : public PdfTextReader {
 public:
  Result<std::string, std::string> read(std::string_view pdf) override {
    // Poppler reports broken input through null results and its own error
    // channel; exceptions are caught here so none reaches the caller.
    silence_poppler_diagnostics();
    try {
      std::unique_ptr<poppler::document> document(
          poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
      if (!document)
        return Err{std::string("the file is not a readable PDF document")};
      if (document->is_locked())
        return Err{std::string("the PDF is protected by a password")};
      std::string text;
      for (int index = 0; index < document->pages(); ++index) {
        std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page)
          continue;
        const poppler::byte_array utf8 = page->text().to_utf8();
        text.append(utf8.begin(), utf8.end());
        text += '\n';
      }
      return text;
    } catch (const std::exception& e) {
      return Err{std::string(e.what())};
    }
  }
};

constexpr ServiceTable<PdfTextReader> kPdfTextTable{
    []() -> PdfTextReader* { return new PopplerTextReader(); }};

}  // namespace
}  // namespace marrowin

const marrowin::ModuleEntry* marrowin_module_entry() {
  return marrowin::module_entry<marrowin::kPdfTextTable>();
}
