#include <fstream>
#include <mutex>

#include "apps/desktop/src/platform/opener.h"

namespace marrowin {
namespace {

class RecordingOpener final : public Opener {
 public:
  explicit RecordingOpener(std::filesystem::path log_file) : log_file_(std::move(log_file)) {}

  Result<void, std::string> open_url(const std::string& url) override {
    return record("open_url " + url);
  }

  Result<void, std::string> reveal(const std::filesystem::path& file) override {
    return record("reveal " + file.string());
  }

 private:
  Result<void, std::string> record(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::ofstream out(log_file_, std::ios::app);
    out << line << '\n';
    if (!out)
      return Err{"Couldn't write " + log_file_.string()};
    return {};
  }

  std::filesystem::path log_file_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Opener> make_recording_opener(std::filesystem::path log_file) {
  return std::make_unique<RecordingOpener>(std::move(log_file));
}

}  // namespace marrowin
