#include "apps/desktop/src/platform/opener.h"

namespace marrowin {
namespace {

// GIO is loaded with the first link or file to show.
class SystemOpenerOnFirstUse final : public Opener {
 public:
  Result<void, std::string> open_url(const std::string& url) override {
    auto opener = module_.get();
    if (!opener)
      return Err{"Couldn't open the link: " + opener.error()};
    return (*opener)->open_url(url);
  }

  Result<void, std::string> reveal(const std::filesystem::path& file) override {
    auto opener = module_.get();
    if (!opener)
      return Err{"Couldn't show the file: " + opener.error()};
    return (*opener)->reveal(file);
  }

 private:
  ServiceOnFirstUse<Opener> module_{kOpenerModule};
};

}  // namespace

std::unique_ptr<Opener> make_system_opener() {
  return std::make_unique<SystemOpenerOnFirstUse>();
}

}  // namespace marrowin
