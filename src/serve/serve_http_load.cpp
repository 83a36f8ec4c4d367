// ServeServer in the programs: the HTTP module is loaded on first use, from
// beside an installed program (YAGI_SERVE_HTTP_INSTALLED, relative to the
// program's folder) or else from the build tree (YAGI_SERVE_HTTP_BUILT).
#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "serve/serve_http_module.h"

namespace yagi {

namespace {

using Factory = ServeServer::Impl* (*)(ServeSession&, const char*, YagiServeRoutesMaker);

Factory LoadFactory(std::string& why) {
  static std::once_flag once;
  static Factory factory = nullptr;
  static std::string failure;
  std::call_once(once, [] {
    std::vector<std::filesystem::path> candidates;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) candidates.push_back(self.parent_path() / YAGI_SERVE_HTTP_INSTALLED);
    candidates.push_back(YAGI_SERVE_HTTP_BUILT);
    failure = "no HTTP module at " + candidates.front().string();
    for (const auto& path : candidates) {
      if (!std::filesystem::exists(path, ec)) continue;
      // Never closed: its threads and exit handlers live as long as the program.
      void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) {
        failure = dlerror();
        continue;
      }
      factory = reinterpret_cast<Factory>(dlsym(module, "YagiServeHttpNew"));
      if (factory != nullptr) return;
      failure = dlerror();
    }
  });
  why = failure;
  return factory;
}

}  // namespace

ServeServer::ServeServer(ServeSession& session, std::string token) {
  if (const Factory make = LoadFactory(unloaded_))
    impl_.reset(make(session, token.c_str(), &ServeRoutesOf));
}

ServeServer::~ServeServer() = default;

int ServeServer::Bind(const std::string& host, int port, std::string& why) {
  if (!impl_) {
    why = "the HTTP server cannot be loaded: " + unloaded_;
    return -1;
  }
  return impl_->Bind(host, port, why);
}

bool ServeServer::Run() { return impl_ && impl_->Run(); }

void ServeServer::Stop() {
  if (impl_) impl_->Stop();
}

std::string ServeServer::Address() const { return impl_ ? impl_->Address() : std::string(); }

std::string ServeServer::Url() const { return impl_ ? impl_->Url() : std::string(); }

}  // namespace yagi
