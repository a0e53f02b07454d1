// game-service: the maker's game service for local development (loopback only).
//   game-service --data DIR [--port P] [--port-file FILE]
// Prints "game-service listening on 127.0.0.1:PORT" once serving; --port 0 lets the system pick.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include <CLI/CLI.hpp>

#include "game_service.h"

namespace {

// Set only while main is about to serve or serving; OnSignal does nothing when it is null.
game_service::Server* gServer = nullptr;

void OnSignal(int) {
  if (gServer) gServer->Stop();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Local development server of the game service (127.0.0.1 only)", "game-service"};
  int port = 0;
  std::string dataDir;
  std::string portFile;
  app.add_option("--port", port, "port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
  app.add_option("--data", dataDir, "folder of served documents and stored sessions")->required();
  app.add_option("--port-file", portFile, "also write the chosen port to this file");
  try {
    // CallForHelp derives from ParseError, so its handler has to come first or --help would end as
    // an error with code 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "game-service: %s (try --help)\n", e.what());
    return 2;
  }

  game_service::Server server(dataDir);
  const int bound = server.Bind(port);
  // From here on the real port is in bound: with --port 0 the option itself stays 0.
  if (bound <= 0) {
    std::fprintf(stderr, "game-service: --port %d: cannot listen on 127.0.0.1:%d\n", port, port);
    return 2;
  }
  if (!portFile.empty()) {
    // Written under a temporary name in the same folder and then renamed, so that a script waiting
    // for the file does not find it created but still empty.
    const std::string temp = portFile + ".tmp";
    std::ofstream(temp) << bound << '\n';
    if (std::rename(temp.c_str(), portFile.c_str()) != 0) {
      std::fprintf(stderr, "game-service: --port-file %s: cannot write\n", portFile.c_str());
      return 2;
    }
  }
  // The pointer is set before the handlers are installed, so that a signal arriving at once
  // already finds the server to stop.
  gServer = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("game-service listening on 127.0.0.1:%d\n", bound);
  // Listen blocks, and stdout is buffered when it goes to a pipe; without the flush a waiting
  // parent process would not see the line.
  std::fflush(stdout);
  server.Listen();
  gServer = nullptr;
  return 0;
}
